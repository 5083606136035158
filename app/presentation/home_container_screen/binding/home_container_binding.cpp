#include "presentation/home_container_screen/binding/home_container_binding.h"

#include "presentation/home_container_screen/controller/home_container_controller.h"
#include "toolkit/dependency_registry.h"

void HomeContainerBinding::dependencies()
{
    toolkit::DependencyRegistry::instance().lazyPut<HomeContainerController>(
        [] { return std::make_shared<HomeContainerController>(HomeContainerModel()); });
}

toolkit::RouteBinding HomeContainerBinding::routeBinding()
{
    return toolkit::RouteBinding{QStringLiteral("HomeContainerBinding"), [] { HomeContainerBinding().dependencies(); }};
}
