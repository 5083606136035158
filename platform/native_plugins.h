#pragma once

namespace engine {
class PluginRegistrar;
}

namespace platform {

// The native plugins of this platform. Each registers under its own key and publishes the
// facility it implements; the host calls them in its fixed order.

// The Bluetooth LE central over Qt Bluetooth (BlueZ).
struct BluetoothLowEnergyCentralPlugin
{
    static constexpr const char *key = "BluetoothLowEnergyCentralPlugin";
    static void registerWith(engine::PluginRegistrar &registrar);
};

struct KeyValuePreferencesPlugin
{
    static constexpr const char *key = "KeyValuePreferencesPlugin";
    static void registerWith(engine::PluginRegistrar &registrar);
};

// Push messaging, core initialisation: the push client's set-up for this application.
struct PushCorePlugin
{
    static constexpr const char *key = "PushCorePlugin";
    static void registerWith(engine::PluginRegistrar &registrar);
};

// Push messaging, messages and token.
struct PushMessagingPlugin
{
    static constexpr const char *key = "PushMessagingPlugin";
    static void registerWith(engine::PluginRegistrar &registrar);
};

// Notifications the application shows itself.
struct LocalNotificationsPlugin
{
    static constexpr const char *key = "LocalNotificationsPlugin";
    static void registerWith(engine::PluginRegistrar &registrar);
};

struct UrlOpenerPlugin
{
    static constexpr const char *key = "UrlOpenerPlugin";
    static void registerWith(engine::PluginRegistrar &registrar);
};

// The system clipboard's text.
struct ClipboardPlugin
{
    static constexpr const char *key = "ClipboardPlugin";
    static void registerWith(engine::PluginRegistrar &registrar);
};

// The system's file dialogs: picking a file and saving one where the user chooses.
struct FileDialogsPlugin
{
    static constexpr const char *key = "FileDialogsPlugin";
    static void registerWith(engine::PluginRegistrar &registrar);
};

// Web views over Qt WebEngine, from the web view library beside the program, loaded when
// the first view is made.
struct WebViewPlugin
{
    static constexpr const char *key = "WebViewPlugin";
    static void registerWith(engine::PluginRegistrar &registrar);
};

} // namespace platform
