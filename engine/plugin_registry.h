#pragma once

#include "engine/engine_export.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace engine {

class MethodChannelMessenger;
class PluginRegistry;

// What one native plugin receives when it registers: its key, the messenger on which it
// opens its named channels, and the place where it publishes the facility it implements.
class VELMORANDA_ENGINE_EXPORT PluginRegistrar
{
public:
    PluginRegistrar(QString key, PluginRegistry &registry);

    QString key() const { return m_key; }
    MethodChannelMessenger &messenger() const;

    // Publishes the facility T (an interface of platform/ that names itself with
    // `static QString facilityName()`); a later publication of the same kind replaces it.
    template <class T>
    void publish(std::shared_ptr<T> facility);

private:
    QString m_key;
    PluginRegistry &m_registry;
};

// The engine's registry of native plugins and the facilities they publish. One per process:
// the host fills it before the application library runs; tests fill it with doubles.
class VELMORANDA_ENGINE_EXPORT PluginRegistry
{
public:
    static PluginRegistry &instance();

    PluginRegistrar registrarFor(const QString &pluginKey);
    QStringList pluginKeys() const { return m_pluginKeys; }
    bool hasPlugin(const QString &pluginKey) const { return m_pluginKeys.contains(pluginKey); }

    template <class T>
    void publish(std::shared_ptr<T> facility)
    {
        m_facilities.insert(T::facilityName(), std::static_pointer_cast<void>(facility));
    }

    // The facility of kind T, or null when no plugin published one.
    template <class T>
    T *facility() const
    {
        return static_cast<T *>(m_facilities.value(T::facilityName()).get());
    }

    template <class T>
    std::shared_ptr<T> sharedFacility() const
    {
        return std::static_pointer_cast<T>(m_facilities.value(T::facilityName()));
    }

    MethodChannelMessenger &messenger();

    // Forgets every plugin and facility (tests start each case from a clean registry).
    void reset();

private:
    PluginRegistry();
    ~PluginRegistry();

    QStringList m_pluginKeys;
    QHash<QString, std::shared_ptr<void>> m_facilities;
    std::unique_ptr<MethodChannelMessenger> m_messenger;
};

template <class T>
void PluginRegistrar::publish(std::shared_ptr<T> facility)
{
    m_registry.publish<T>(std::move(facility));
}

} // namespace engine
