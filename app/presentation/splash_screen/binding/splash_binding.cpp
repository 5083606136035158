#include "presentation/splash_screen/binding/splash_binding.h"

#include "presentation/splash_screen/controller/splash_controller.h"
#include "toolkit/dependency_registry.h"

void SplashBinding::dependencies()
{
    toolkit::DependencyRegistry::instance().lazyPut<SplashController>(
        [] { return std::make_shared<SplashController>(SplashModel()); });
}

toolkit::RouteBinding SplashBinding::routeBinding()
{
    return toolkit::RouteBinding{QStringLiteral("SplashBinding"), [] { SplashBinding().dependencies(); }};
}
