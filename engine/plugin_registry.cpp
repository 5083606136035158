#include "engine/plugin_registry.h"

#include "engine/method_channel.h"

namespace engine {

PluginRegistrar::PluginRegistrar(QString key, PluginRegistry &registry)
    : m_key(std::move(key))
    , m_registry(registry)
{
}

MethodChannelMessenger &PluginRegistrar::messenger() const
{
    return m_registry.messenger();
}

PluginRegistry::PluginRegistry()
    : m_messenger(std::make_unique<MethodChannelMessenger>())
{
}

PluginRegistry::~PluginRegistry() = default;

PluginRegistry &PluginRegistry::instance()
{
    static PluginRegistry registry;
    return registry;
}

PluginRegistrar PluginRegistry::registrarFor(const QString &pluginKey)
{
    if (!m_pluginKeys.contains(pluginKey))
        m_pluginKeys.append(pluginKey);
    return PluginRegistrar(pluginKey, *this);
}

MethodChannelMessenger &PluginRegistry::messenger()
{
    return *m_messenger;
}

void PluginRegistry::reset()
{
    m_pluginKeys.clear();
    m_facilities.clear();
    m_messenger->clear();
}

} // namespace engine
