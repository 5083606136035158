#include "core/utils/initial_bindings.h"

#include "core/utils/pref_utils.h"
#include "toolkit/dependency_registry.h"

void InitialBindings::dependencies()
{
    toolkit::DependencyRegistry::instance().put(std::make_shared<PrefUtils>());
}
