#pragma once

#include "platform/key_value_store.h"

#include <QHash>

#include <memory>

namespace platform {

// The preferences in one SQLite database (Qt SQL, WAL journal), answered from memory.
//
// - Every write is one transaction touching only its own keys: all of it is kept or none, in
//   memory and on disk, and the other keys are never rewritten.
// - Integers (qint64), reals, truth values and texts read back as the type they were stored
//   with (a real 3.0 stays a real); any other type is refused.
// - Several stores on one file, in this program or another, lose none of each other's writes:
//   a write first catches up, under the file's write lock, with every commit before it.
// - Reads see the other stores' commits. The first read of each turn of the event loop, and
//   the first after another store of this program committed, asks SQLite whether anyone has
//   committed since (`PRAGMA data_version`: no page is read, but it costs a read transaction,
//   a few microseconds) and if so reads back only the rows written since. Later reads of the
//   same turn are served from memory: another program's commit during this turn could not
//   have caused anything this turn has seen, so it is taken in on the next one.
// - A file that is not a database, or fails the integrity check on open, is moved aside
//   (".damaged-<time>" appended to its name) and the store starts empty. A database that
//   cannot be opened at all (no driver, a folder that cannot be written) reads as empty and
//   refuses every write.
class SqliteKeyValueStore final : public KeyValueStore
{
public:
    explicit SqliteKeyValueStore(QString databasePath);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore &) = delete;
    SqliteKeyValueStore &operator=(const SqliteKeyValueStore &) = delete;

    // preferences.sqlite in the user's data folder.
    static QString defaultDatabasePath();

    QString databasePath() const { return m_databasePath; }
    // Whether the database found on open was damaged and moved aside.
    bool loadedDamagedFile() const { return m_damaged; }

    QVariant value(const QString &key) const override;
    bool contains(const QString &key) const override;
    QStringList keys() const override;
    bool setValue(const QString &key, const QVariant &value) override;
    bool remove(const QString &key) override;
    bool update(const QVariantMap &values, const QStringList &removals) override;

private:
    class Database;
    class Freshness;
    struct Change;
    enum class Check { WhenStale, Always };

    void open();
    // Brings the cache up to what is committed; false when the database could not be asked.
    bool catchUp(Check check = Check::WhenStale) const;
    bool loadRowsSince(qint64 revision) const;
    QList<Change> effectiveChanges(const QVariantMap &values, const QStringList &removals) const;
    bool writeInOneTransaction(const QVariantMap &values, const QStringList &removals);

    QString m_databasePath;
    std::unique_ptr<Database> m_database;
    std::unique_ptr<Freshness> m_freshness;
    // The cache: every stored key with its value, as of revision m_revision.
    mutable QHash<QString, QVariant> m_values;
    mutable qint64 m_revision = 0;
    mutable qint64 m_seenDataVersion = -1;
    bool m_damaged = false;
};

} // namespace platform
