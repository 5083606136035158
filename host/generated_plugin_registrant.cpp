#include "generated_plugin_registrant.h"

#include "engine/plugin_registry.h"
#include "platform/native_plugins.h"

#include <QString>

namespace {

template <class Plugin>
void registerPlugin(engine::PluginRegistry &registry)
{
    auto registrar = registry.registrarFor(QString::fromLatin1(Plugin::key));
    Plugin::registerWith(registrar);
}

} // namespace

void RegisterGeneratedPlugins(engine::PluginRegistry &registry)
{
    registerPlugin<platform::KeyValuePreferencesPlugin>(registry); // 26: key-value preferences
    registerPlugin<platform::UrlOpenerPlugin>(registry);           // 30: URL opener
}
