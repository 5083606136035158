#pragma once

namespace engine {
class PluginRegistry;
}

// Registers this platform's native plugins with the engine, each under its own key, in the
// fixed order of the plugin table (kinds this platform does not provide are skipped).
void RegisterGeneratedPlugins(engine::PluginRegistry &registry);
