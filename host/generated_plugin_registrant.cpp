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
    registerPlugin<platform::PushCorePlugin>(registry);            // 11: push messaging, core initialisation
    registerPlugin<platform::PushMessagingPlugin>(registry);       // 12: push messaging, messages and token
    registerPlugin<platform::BluetoothLowEnergyCentralPlugin>(registry); // 14: Bluetooth LE central (first implementation)
    registerPlugin<platform::LocalNotificationsPlugin>(registry);  // 15: local notifications
    registerPlugin<platform::KeyValuePreferencesPlugin>(registry); // 26: key-value preferences
    registerPlugin<platform::UrlOpenerPlugin>(registry);           // 30: URL opener
    registerPlugin<platform::ClipboardPlugin>(registry);           // clipboard
    registerPlugin<platform::FileDialogsPlugin>(registry);         // file pickers and the save dialog
    registerPlugin<platform::WebViewPlugin>(registry);             // 33: web view
}
