#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <typeinfo>

namespace toolkit {

// Shared objects looked up by type. An object registered while a route's bindings run
// belongs to that route and is released with it; others live until removed.
class DependencyRegistry
{
public:
    static DependencyRegistry &instance();

    template <class T>
    void put(std::shared_ptr<T> object)
    {
        Entry entry;
        entry.instance = std::static_pointer_cast<void>(std::move(object));
        insert(key<T>(), std::move(entry));
    }

    // Registers a factory; the object is created on its first lookup.
    template <class T>
    void lazyPut(std::function<std::shared_ptr<T>()> factory)
    {
        Entry entry;
        entry.factory = [factory = std::move(factory)] { return std::static_pointer_cast<void>(factory()); };
        insert(key<T>(), std::move(entry));
    }

    // The registered object of type T (created now if it was registered lazily), or null.
    template <class T>
    T *find()
    {
        return static_cast<T *>(resolve(key<T>()));
    }

    template <class T>
    bool isRegistered() const
    {
        return m_entries.contains(key<T>());
    }

    template <class T>
    bool isCreated() const
    {
        const auto it = m_entries.constFind(key<T>());
        return it != m_entries.cend() && it->instance != nullptr;
    }

    template <class T>
    void remove()
    {
        m_entries.remove(key<T>());
    }

    // Registrations between these two calls belong to the route with this id.
    void beginRouteScope(int routeId) { m_scopeRouteId = routeId; }
    void endRouteScope() { m_scopeRouteId = 0; }
    void releaseRoute(int routeId);

    void reset() { m_entries.clear(); }

private:
    struct Entry
    {
        std::function<std::shared_ptr<void>()> factory;
        std::shared_ptr<void> instance;
        int ownerRouteId = 0;
    };

    template <class T>
    static QString key()
    {
        return QString::fromLatin1(typeid(T).name());
    }

    void insert(const QString &key, Entry entry);
    void *resolve(const QString &key);

    QHash<QString, Entry> m_entries;
    int m_scopeRouteId = 0;
};

} // namespace toolkit
