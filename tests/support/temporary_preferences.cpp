#include "tests/support/temporary_preferences.h"

#include "core/utils/pref_utils.h"
#include "engine/plugin_registry.h"
#include "platform/sqlite_key_value_store.h"

namespace testing {

TemporaryPreferences::TemporaryPreferences()
    : m_store(std::make_shared<platform::SqliteKeyValueStore>(m_dir.filePath(QStringLiteral("preferences.sqlite"))))
{
    engine::PluginRegistry::instance().publish<platform::KeyValueStore>(m_store);
    PrefUtils::releaseStore();
}

TemporaryPreferences::~TemporaryPreferences()
{
    engine::PluginRegistry::instance().publish<platform::KeyValueStore>(
        std::shared_ptr<platform::KeyValueStore>());
    PrefUtils::releaseStore();
}

QString TemporaryPreferences::filePath() const
{
    return m_store->databasePath();
}

void TemporaryPreferences::set(const QString &key, const QVariant &value)
{
    m_store->setValue(key, value);
}

void TemporaryPreferences::reload()
{
    m_store = std::make_shared<platform::SqliteKeyValueStore>(m_store->databasePath());
    engine::PluginRegistry::instance().publish<platform::KeyValueStore>(m_store);
    PrefUtils::releaseStore();
}

} // namespace testing
