#include "presentation/tracker/services/tracker_permissions.h"

#include "engine/plugin_registry.h"
#include "platform/ble_central.h"

#include <QStringList>

QString TrackerPermissions::diagnostics()
{
    QStringList entries{QStringLiteral("platform=linux")};
    const auto central = engine::PluginRegistry::instance().sharedFacility<platform::BleCentral>();
    if (!central)
        entries.append(QStringLiteral("bluetooth=unknown(BLE-модуль платформы не зарегистрирован)"));
    else
        entries.append(QStringLiteral("bluetooth=") + central->permissionStatus());
    return entries.join(QStringLiteral(" · "));
}
