#include "presentation/sign_up_screen/binding/sign_up_binding.h"

#include "presentation/sign_up_screen/controller/sign_up_controller.h"
#include "toolkit/dependency_registry.h"

void SignUpBinding::dependencies()
{
    toolkit::DependencyRegistry::instance().lazyPut<SignUpController>(
        [] { return std::make_shared<SignUpController>(); });
}

toolkit::RouteBinding SignUpBinding::routeBinding()
{
    return toolkit::RouteBinding{QStringLiteral("SignUpBinding"), [] { SignUpBinding().dependencies(); }};
}
