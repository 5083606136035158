#include "widgets/kit_assets.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function of the global namespace, so it cannot sit in a class.
static bool registerKitAssets()
{
    Q_INIT_RESOURCE(assets);
    return true;
}

void KitAssets::ensureRegistered()
{
    static const bool registered = registerKitAssets();
    Q_UNUSED(registered);
}
