#include "presentation/settings_screen/binding/settings_binding.h"

#include "presentation/settings_screen/controller/settings_controller.h"
#include "toolkit/dependency_registry.h"

void SettingsBinding::dependencies()
{
    toolkit::DependencyRegistry::instance().lazyPut<SettingsController>([] { return std::make_shared<SettingsController>(); });
}

toolkit::RouteBinding SettingsBinding::routeBinding()
{
    return toolkit::RouteBinding{QStringLiteral("SettingsBinding"), [] { SettingsBinding().dependencies(); }};
}
