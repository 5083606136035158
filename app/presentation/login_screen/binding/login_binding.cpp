#include "presentation/login_screen/binding/login_binding.h"

#include "presentation/login_screen/controller/login_controller.h"
#include "toolkit/dependency_registry.h"

void LoginBinding::dependencies()
{
    toolkit::DependencyRegistry::instance().lazyPut<LoginController>(
        [] { return std::make_shared<LoginController>(); });
}

toolkit::RouteBinding LoginBinding::routeBinding()
{
    return toolkit::RouteBinding{QStringLiteral("LoginBinding"), [] { LoginBinding().dependencies(); }};
}
