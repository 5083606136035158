#include "platform/native_plugins.h"

#include "engine/plugin_registry.h"
#include "platform/desktop_url_opener.h"
#include "platform/file_key_value_store.h"

namespace platform {

void KeyValuePreferencesPlugin::registerWith(engine::PluginRegistrar &registrar)
{
    registrar.publish<KeyValueStore>(
        std::make_shared<FileKeyValueStore>(FileKeyValueStore::defaultFilePath()));
}

void UrlOpenerPlugin::registerWith(engine::PluginRegistrar &registrar)
{
    registrar.publish<UrlOpener>(std::make_shared<DesktopUrlOpener>());
}

} // namespace platform
