#include "presentation/app_navigation_screen/binding/app_navigation_binding.h"

#include "presentation/app_navigation_screen/controller/app_navigation_controller.h"
#include "toolkit/dependency_registry.h"

void AppNavigationBinding::dependencies()
{
    toolkit::DependencyRegistry::instance().lazyPut<AppNavigationController>(
        [] { return std::make_shared<AppNavigationController>(); });
}

toolkit::RouteBinding AppNavigationBinding::routeBinding()
{
    return toolkit::RouteBinding{QStringLiteral("AppNavigationBinding"), [] { AppNavigationBinding().dependencies(); }};
}
