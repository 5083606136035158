#pragma once

#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace platform {
class SqliteKeyValueStore;
}

namespace testing {

// Fresh preferences in a temporary folder, published as the platform's store for as long as
// this object lives; the preferences store is made to ask the platform again.
class TemporaryPreferences
{
public:
    TemporaryPreferences();
    ~TemporaryPreferences();

    platform::SqliteKeyValueStore &store() { return *m_store; }
    QString filePath() const;

    void set(const QString &key, const QVariant &value);
    // Opens the database again, as the next run of the program would.
    void reload();

private:
    QTemporaryDir m_dir;
    std::shared_ptr<platform::SqliteKeyValueStore> m_store;
};

} // namespace testing
