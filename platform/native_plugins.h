#pragma once

namespace engine {
class PluginRegistrar;
}

namespace platform {

// The native plugins of this platform. Each registers under its own key and publishes the
// facility it implements; the host calls them in its fixed order.
struct KeyValuePreferencesPlugin
{
    static constexpr const char *key = "KeyValuePreferencesPlugin";
    static void registerWith(engine::PluginRegistrar &registrar);
};

struct UrlOpenerPlugin
{
    static constexpr const char *key = "UrlOpenerPlugin";
    static void registerWith(engine::PluginRegistrar &registrar);
};

} // namespace platform
