#include "toolkit/dependency_registry.h"

namespace toolkit {

DependencyRegistry &DependencyRegistry::instance()
{
    static DependencyRegistry registry;
    return registry;
}

void DependencyRegistry::insert(const QString &key, Entry entry)
{
    entry.ownerRouteId = m_scopeRouteId;
    m_entries.insert(key, std::move(entry));
}

void *DependencyRegistry::resolve(const QString &key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    if (!it->instance && it->factory)
        it->instance = it->factory();
    return it->instance.get();
}

void DependencyRegistry::releaseRoute(int routeId)
{
    if (routeId == 0)
        return;
    m_entries.removeIf([routeId](const auto &item) { return item.value().ownerRouteId == routeId; });
}

} // namespace toolkit
