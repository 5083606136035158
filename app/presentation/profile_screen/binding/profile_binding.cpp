#include "presentation/profile_screen/binding/profile_binding.h"

#include "presentation/profile_screen/controller/profile_controller.h"
#include "toolkit/dependency_registry.h"

void ProfileBinding::dependencies()
{
    toolkit::DependencyRegistry::instance().lazyPut<ProfileController>(
        [] { return std::make_shared<ProfileController>(); });
}

toolkit::RouteBinding ProfileBinding::routeBinding()
{
    return toolkit::RouteBinding{QStringLiteral("ProfileBinding"), [] { ProfileBinding().dependencies(); }};
}
