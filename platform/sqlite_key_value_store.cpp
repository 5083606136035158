#include "platform/sqlite_key_value_store.h"

#include <QAbstractEventDispatcher>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <optional>

namespace platform {

namespace {

// One row per key ever stored. `kind` names the value's type, because SQLite alone would give
// a truth value back as an integer; `value` has no declared type, so SQLite keeps a real 3.0
// a real and a text "12" a text. A removed key stays as a tombstone (kind "removed"), so that
// another store can learn of the removal by reading only the rows written since it last
// looked: `revision` grows by one with every committed write.
const QString createTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL,"
    " value,"
    " revision INTEGER NOT NULL,"
    " CONSTRAINT value_matches_kind CHECK (CASE kind"
    "  WHEN 'integer' THEN typeof(value) = 'integer'"
    "  WHEN 'real' THEN typeof(value) = 'real'"
    "  WHEN 'boolean' THEN typeof(value) = 'integer' AND value IN (0, 1)"
    "  WHEN 'text' THEN typeof(value) = 'text'"
    "  WHEN 'removed' THEN value IS NULL"
    "  ELSE 0 END))");
const QString createRevisionIndex =
    QStringLiteral("CREATE INDEX IF NOT EXISTS preferences_by_revision ON preferences (revision)");

// How long a write waits for another program's write to finish before it fails.
const QString connectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000");

bool isStorable(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Double:
    case QMetaType::QString:
        return true;
    default:
        return false;
    }
}

QVariant normalised(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
        return QVariant::fromValue<qlonglong>(value.toLongLong());
    default:
        return value;
    }
}

QString kindOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QStringLiteral("boolean");
    case QMetaType::LongLong:
        return QStringLiteral("integer");
    case QMetaType::Double:
        return QStringLiteral("real");
    case QMetaType::QString:
        return QStringLiteral("text");
    default:
        return QStringLiteral("removed");
    }
}

// The value as bound to the statement. Qt SQL binds a null QString as SQL NULL, and an empty
// text is a text.
QVariant boundValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QVariant(QStringLiteral(""));
    if (value.typeId() == QMetaType::Bool)
        return QVariant::fromValue<qlonglong>(value.toBool() ? 1 : 0);
    return value;
}

// The stored value back in its own type; an invalid QVariant for a removed key.
QVariant decoded(const QString &kind, const QVariant &stored)
{
    if (kind == u"integer")
        return QVariant::fromValue<qlonglong>(stored.toLongLong());
    if (kind == u"real")
        return QVariant(stored.toDouble());
    if (kind == u"boolean")
        return QVariant(stored.toLongLong() != 0);
    if (kind == u"text")
        return QVariant(stored.toString());
    return QVariant();
}

// SQLITE_CORRUPT and SQLITE_NOTADB, with or without an extended code: the file itself is bad.
// Anything else (a lock held too long, a folder that cannot be written) says nothing about it.
bool isDamage(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == 11 || code == 26);
}

QString describe(const QSqlError &error)
{
    return error.text() + QStringLiteral(" (") + error.nativeErrorCode() + QStringLiteral(")");
}

// Renames the database and its journal files so that the damaged copy stays whole for a look
// later and SQLite cannot replay its old journal into the new file.
void moveAside(const QString &path)
{
    const QString suffix = QStringLiteral(".damaged-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    for (const QString &sidecar : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (!QFile::exists(path + sidecar))
            continue;
        if (!QFile::rename(path + sidecar, path + suffix + sidecar))
            qWarning().noquote() << "[PREFS] cannot move aside" << path + sidecar;
    }
    qWarning().noquote() << "[PREFS] damaged preferences database moved aside to" << path + suffix
                         << "- starting with empty preferences";
}

QString nextConnectionName()
{
    static std::atomic<quint64> counter = 0;
    return QStringLiteral("velmoranda-preferences-%1").arg(counter++);
}

} // namespace

// One key's part of a write: the new value, or an invalid QVariant for a removal.
struct SqliteKeyValueStore::Change
{
    QString key;
    QVariant value;
};

// The SQL side: one Qt SQL connection of its own, its prepared statements, the schema.
class SqliteKeyValueStore::Database
{
public:
    enum class Opened { Ready, Damaged, Unavailable };

    struct Row
    {
        QString key;
        QVariant value; // invalid for a removed key
        qint64 revision = 0;
    };

    explicit Database(const QString &path)
        : m_connectionName(nextConnectionName())
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        m_db.setDatabaseName(path);
        m_db.setConnectOptions(connectOptions);
    }

    ~Database()
    {
        close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }

    Opened open()
    {
        if (!m_db.isValid()) {
            qWarning().noquote() << "[PREFS] the SQLite driver of Qt SQL is missing - preferences are not kept";
            return Opened::Unavailable;
        }
        QDir().mkpath(QFileInfo(m_db.databaseName()).absolutePath());
        if (!m_db.open())
            return failedToOpen(m_db.lastError());
        for (const QString &statement : {// In WAL mode a commit stays whole after a crash; only
                                         // the file sync waits for the next checkpoint.
                                         QStringLiteral("PRAGMA synchronous=NORMAL"),
                                         QStringLiteral("PRAGMA journal_mode=WAL")}) {
            QSqlQuery query(m_db);
            if (!query.exec(statement))
                return failedToOpen(query.lastError());
        }
        QSqlQuery check(m_db);
        if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next())
            return failedToOpen(check.lastError());
        if (const QString verdict = check.value(0).toString(); verdict != u"ok") {
            qWarning().noquote() << "[PREFS] preferences database failed its integrity check:" << verdict;
            return Opened::Damaged;
        }
        check.finish();
        for (const QString &statement : {createTable, createRevisionIndex}) {
            QSqlQuery query(m_db);
            if (!query.exec(statement))
                return failedToOpen(query.lastError());
        }
        m_dataVersion.emplace(m_db);
        m_rowsSince.emplace(m_db);
        m_write.emplace(m_db);
        m_dataVersion->setForwardOnly(true);
        m_rowsSince->setForwardOnly(true);
        if (!m_dataVersion->prepare(QStringLiteral("PRAGMA data_version"))
            || !m_rowsSince->prepare(QStringLiteral(
                "SELECT key, kind, value, revision FROM preferences WHERE revision > ?"))
            || !m_write->prepare(QStringLiteral(
                "INSERT OR REPLACE INTO preferences (key, kind, value, revision) VALUES (?, ?, ?, ?)"))) {
            qWarning().noquote() << "[PREFS] cannot prepare the preferences statements";
            return Opened::Unavailable;
        }
        return Opened::Ready;
    }

    void close()
    {
        m_dataVersion.reset();
        m_rowsSince.reset();
        m_write.reset();
        m_db.close();
    }

    bool isOpen() const { return m_write.has_value(); }

    // A number that changes whenever another connection commits to the file. SQLite answers
    // it from the shared WAL index without reading a page, but it takes a read transaction: a
    // few microseconds, which is why reads ask it once per turn of the event loop.
    std::optional<qint64> dataVersion()
    {
        if (!m_dataVersion->exec() || !m_dataVersion->next()) {
            qWarning().noquote() << "[PREFS] cannot read the data version:" << describe(m_dataVersion->lastError());
            return std::nullopt;
        }
        const qint64 version = m_dataVersion->value(0).toLongLong();
        m_dataVersion->finish();
        return version;
    }

    std::optional<QList<Row>> rowsSince(qint64 revision)
    {
        m_rowsSince->addBindValue(revision);
        if (!m_rowsSince->exec()) {
            qWarning().noquote() << "[PREFS] cannot read preferences:" << describe(m_rowsSince->lastError());
            return std::nullopt;
        }
        QList<Row> rows;
        while (m_rowsSince->next()) {
            rows.append({m_rowsSince->value(0).toString(),
                         decoded(m_rowsSince->value(1).toString(), m_rowsSince->value(2)),
                         m_rowsSince->value(3).toLongLong()});
        }
        const QSqlError error = m_rowsSince->lastError();
        m_rowsSince->finish();
        if (error.isValid()) {
            qWarning().noquote() << "[PREFS] cannot read preferences:" << describe(error);
            return std::nullopt;
        }
        return rows;
    }

    // Takes the file's write lock at once, so that nobody commits between catching up and
    // writing.
    bool begin() { return exec(QStringLiteral("BEGIN IMMEDIATE")); }
    bool commit() { return exec(QStringLiteral("COMMIT")); }
    void rollback() { exec(QStringLiteral("ROLLBACK")); }

    bool write(const Change &change, qint64 revision)
    {
        m_write->addBindValue(change.key);
        m_write->addBindValue(kindOf(change.value));
        m_write->addBindValue(change.value.isValid() ? boundValue(change.value) : QVariant());
        m_write->addBindValue(revision);
        if (m_write->exec())
            return true;
        qWarning().noquote() << "[PREFS] cannot write" << change.key << "-" << describe(m_write->lastError());
        return false;
    }

private:
    Opened failedToOpen(const QSqlError &error)
    {
        qWarning().noquote() << "[PREFS] cannot open the preferences database" << m_db.databaseName() << "-"
                             << describe(error);
        return isDamage(error) ? Opened::Damaged : Opened::Unavailable;
    }

    bool exec(const QString &statement)
    {
        QSqlQuery query(m_db);
        if (query.exec(statement))
            return true;
        qWarning().noquote() << "[PREFS]" << statement << "failed:" << describe(query.lastError());
        return false;
    }

    QString m_connectionName;
    QSqlDatabase m_db;
    std::optional<QSqlQuery> m_dataVersion;
    std::optional<QSqlQuery> m_rowsSince;
    std::optional<QSqlQuery> m_write;
};

// Whether the cache has been checked against the file during this turn of the event loop, with
// no commit by another store of this program since. Without an event loop every read checks.
class SqliteKeyValueStore::Freshness
{
public:
    Freshness()
    {
        if (auto *dispatcher = QAbstractEventDispatcher::instance()) {
            m_newTurn = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher,
                                         [this] { m_checkedThisTurn = false; });
        }
    }
    ~Freshness() { QObject::disconnect(m_newTurn); }
    Freshness(const Freshness &) = delete;
    Freshness &operator=(const Freshness &) = delete;

    bool isCurrent() const { return m_checkedThisTurn && m_seenCommits == commitsInThisProgram(); }
    void checked()
    {
        m_checkedThisTurn = bool(m_newTurn);
        m_seenCommits = commitsInThisProgram();
    }
    static void countCommit() { ++commitCounter(); }

private:
    static std::atomic<quint64> &commitCounter()
    {
        static std::atomic<quint64> count = 0;
        return count;
    }
    static quint64 commitsInThisProgram() { return commitCounter().load(std::memory_order_relaxed); }

    QMetaObject::Connection m_newTurn;
    bool m_checkedThisTurn = false;
    quint64 m_seenCommits = 0;
};

SqliteKeyValueStore::SqliteKeyValueStore(QString databasePath)
    : m_databasePath(std::move(databasePath))
    , m_database(std::make_unique<Database>(m_databasePath))
    , m_freshness(std::make_unique<Freshness>())
{
    open();
}

SqliteKeyValueStore::~SqliteKeyValueStore() = default;

QString SqliteKeyValueStore::defaultDatabasePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .absoluteFilePath(QStringLiteral("preferences.sqlite"));
}

void SqliteKeyValueStore::open()
{
    Database::Opened opened = m_database->open();
    if (opened == Database::Opened::Damaged) {
        m_damaged = true;
        m_database->close();
        moveAside(m_databasePath);
        opened = m_database->open();
    }
    if (opened != Database::Opened::Ready || !loadRowsSince(0)) {
        m_database->close();
        qWarning().noquote() << "[PREFS] preferences are not kept in this run";
    }
}

bool SqliteKeyValueStore::loadRowsSince(qint64 revision) const
{
    // The data version is taken before the rows, so a commit in between is read again next
    // time rather than missed. The rows are applied only once all of them have been read.
    const std::optional<qint64> version = m_database->dataVersion();
    const auto rows = version ? m_database->rowsSince(revision) : std::nullopt;
    if (!rows)
        return false;
    if (m_values.isEmpty())
        m_values.reserve(rows->size());
    for (const Database::Row &row : *rows) {
        if (row.value.isValid())
            m_values.insert(row.key, row.value);
        else
            m_values.remove(row.key);
        m_revision = std::max(m_revision, row.revision);
    }
    m_seenDataVersion = *version;
    m_freshness->checked();
    return true;
}

bool SqliteKeyValueStore::catchUp(Check check) const
{
    if (!m_database->isOpen())
        return false;
    if (check == Check::WhenStale && m_freshness->isCurrent())
        return true;
    const std::optional<qint64> version = m_database->dataVersion();
    if (!version)
        return false;
    if (*version != m_seenDataVersion)
        return loadRowsSince(m_revision);
    m_freshness->checked();
    return true;
}

QVariant SqliteKeyValueStore::value(const QString &key) const
{
    catchUp();
    return m_values.value(key);
}

bool SqliteKeyValueStore::contains(const QString &key) const
{
    catchUp();
    return m_values.contains(key);
}

QStringList SqliteKeyValueStore::keys() const
{
    catchUp();
    QStringList names = m_values.keys();
    std::sort(names.begin(), names.end());
    return names;
}

bool SqliteKeyValueStore::setValue(const QString &key, const QVariant &value)
{
    return update({{key, value}}, {});
}

bool SqliteKeyValueStore::remove(const QString &key)
{
    return update({}, {key});
}

QList<SqliteKeyValueStore::Change> SqliteKeyValueStore::effectiveChanges(const QVariantMap &values,
                                                                          const QStringList &removals) const
{
    QList<Change> changes;
    for (const QString &key : removals) {
        // Removing an absent key writes nothing; a key also given a value is simply replaced.
        if (m_values.contains(key) && !values.contains(key))
            changes.append({key, QVariant()});
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        changes.append({it.key(), normalised(it.value())});
    return changes;
}

bool SqliteKeyValueStore::update(const QVariantMap &values, const QStringList &removals)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!isStorable(it.value())) {
            qWarning().noquote() << "[PREFS] refusing to store a value of type" << it.value().typeName()
                                 << "under" << it.key();
            return false;
        }
    }
    if (!m_database->isOpen()) {
        qWarning().noquote() << "[PREFS] preferences are not open; nothing is written";
        return false;
    }
    if (catchUp() && effectiveChanges(values, removals).isEmpty())
        return true;
    return writeInOneTransaction(values, removals);
}

bool SqliteKeyValueStore::writeInOneTransaction(const QVariantMap &values, const QStringList &removals)
{
    if (!m_database->begin())
        return false;
    // Under the write lock the cache can be brought up to date for good: what this write
    // removes or replaces is decided against every commit before it.
    if (!catchUp(Check::Always)) {
        m_database->rollback();
        return false;
    }
    const QList<Change> changes = effectiveChanges(values, removals);
    const qint64 revision = m_revision + 1;
    for (const Change &change : changes) {
        if (!m_database->write(change, revision)) {
            m_database->rollback();
            return false;
        }
    }
    if (!m_database->commit()) {
        m_database->rollback();
        return false;
    }
    for (const Change &change : changes) {
        if (change.value.isValid())
            m_values.insert(change.key, change.value);
        else
            m_values.remove(change.key);
    }
    m_revision = revision;
    Freshness::countCommit();
    m_freshness->checked();
    return true;
}

} // namespace platform
