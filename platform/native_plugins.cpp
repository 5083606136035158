#include "platform/native_plugins.h"

#include "engine/plugin_registry.h"
#include "platform/desktop_push_client.h"
#include "platform/desktop_url_opener.h"
#include "platform/legacy_preferences_import.h"
#include "platform/qt_clipboard.h"
#include "platform/qt_file_dialogs.h"
#include "platform/qt_ble_central.h"
#include "platform/sqlite_key_value_store.h"
#include "platform/freedesktop_notifications.h"
#include "platform/webview/web_view_loader.h"

#include <QDebug>

namespace platform {

void BluetoothLowEnergyCentralPlugin::registerWith(engine::PluginRegistrar &registrar)
{
    registrar.publish<BleCentral>(std::make_shared<QtBleCentral>());
}

void KeyValuePreferencesPlugin::registerWith(engine::PluginRegistrar &registrar)
{
    auto store = std::make_shared<SqliteKeyValueStore>(SqliteKeyValueStore::defaultDatabasePath());
    importLegacyPreferences(*store, legacyPreferencesPath());
    registrar.publish<KeyValueStore>(store);
}

void PushCorePlugin::registerWith(engine::PluginRegistrar &registrar)
{
    auto core = std::make_shared<DesktopPushCore>();
    const PlatformStatus initialised = core->initializeApp();
    if (!initialised.ok())
        qDebug().noquote() << "[PUSH] push client not initialised:" << initialised.error();
    registrar.publish<PushCore>(core);
}

void PushMessagingPlugin::registerWith(engine::PluginRegistrar &registrar)
{
    registrar.publish<PushClient>(std::make_shared<DesktopPushClient>());
}

void LocalNotificationsPlugin::registerWith(engine::PluginRegistrar &registrar)
{
    registrar.publish<LocalNotifications>(std::make_shared<FreedesktopNotifications>());
}

void UrlOpenerPlugin::registerWith(engine::PluginRegistrar &registrar)
{
    registrar.publish<UrlOpener>(std::make_shared<DesktopUrlOpener>());
}

void ClipboardPlugin::registerWith(engine::PluginRegistrar &registrar)
{
    registrar.publish<Clipboard>(std::make_shared<QtClipboard>());
}

void FileDialogsPlugin::registerWith(engine::PluginRegistrar &registrar)
{
    registrar.publish<FileDialogs>(std::make_shared<QtFileDialogs>());
}

void WebViewPlugin::registerWith(engine::PluginRegistrar &registrar)
{
    registrar.publish<WebViewFactory>(std::make_shared<LibraryWebViewFactory>());
}

} // namespace platform
