#include "engine/plugin_registry.h"
#include "platform/legacy_preferences_import.h"
#include "platform/native_plugins.h"
#include "platform/sqlite_key_value_store.h"
#include "tests/support/platform_doubles.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using platform::LegacyImport;
using platform::SqliteKeyValueStore;

Q_DECLARE_METATYPE(platform::LegacyImport)

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Another program's connection to the same file, holding the write lock while it lives.
class WriteLockHolder
{
public:
    explicit WriteLockHolder(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE")));
    }
    ~WriteLockHolder()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name());
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name());
    }

private:
    static QString name() { return QStringLiteral("test-write-lock-holder"); }
};

} // namespace

class SqliteKeyValueStoreTest : public QObject
{
    Q_OBJECT

private:
    // A fresh folder for each test; the database lives in a folder of its own inside it.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_path;

    QString inFolder(const QString &name) const { return m_folder->filePath(name); }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        m_path = inFolder(QStringLiteral("prefs/preferences.sqlite"));
    }

    void keepsEachTypeExactly_data()
    {
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<QVariant>("expected");
        const auto integer = [](qint64 n) { return QVariant::fromValue<qlonglong>(n); };
        QTest::newRow("whole real stays a real") << QVariant(3.0) << QVariant(3.0);
        QTest::newRow("real") << QVariant(-2.5) << QVariant(-2.5);
        QTest::newRow("real with many digits") << QVariant(0.1 + 0.2) << QVariant(0.1 + 0.2);
        QTest::newRow("int") << QVariant(42) << integer(42);
        QTest::newRow("unsigned int") << QVariant(4000000000u) << integer(4000000000);
        QTest::newRow("integer past a double's precision") << integer(9007199254740993) << integer(9007199254740993);
        QTest::newRow("largest integer") << integer(std::numeric_limits<qint64>::max())
                                         << integer(std::numeric_limits<qint64>::max());
        QTest::newRow("smallest integer") << integer(std::numeric_limits<qint64>::min())
                                          << integer(std::numeric_limits<qint64>::min());
        QTest::newRow("true") << QVariant(true) << QVariant(true);
        QTest::newRow("false") << QVariant(false) << QVariant(false);
        QTest::newRow("text with blanks") << QVariant(QStringLiteral("  два  слова ")) << QVariant(QStringLiteral("  два  слова "));
        QTest::newRow("emoji") << QVariant(QStringLiteral("мяч ⚽ 🏆")) << QVariant(QStringLiteral("мяч ⚽ 🏆"));
        QTest::newRow("text of digits") << QVariant(QStringLiteral("0012")) << QVariant(QStringLiteral("0012"));
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << QVariant(QStringLiteral(""));
        QTest::newRow("null text") << QVariant(QString()) << QVariant(QStringLiteral(""));
    }

    void keepsEachTypeExactly()
    {
        QFETCH(QVariant, given);
        QFETCH(QVariant, expected);
        const QString key = QStringLiteral("k");
        {
            SqliteKeyValueStore store(m_path);
            SqliteKeyValueStore other(m_path);
            QVERIFY(store.setValue(key, given));
            for (const SqliteKeyValueStore *reader : {&store, &other}) {
                QCOMPARE(reader->value(key).typeId(), expected.typeId());
                QCOMPARE(reader->value(key), expected);
            }
        }
        const SqliteKeyValueStore reopened(m_path);
        QCOMPARE(reopened.value(key).typeId(), expected.typeId());
        QCOMPARE(reopened.value(key), expected);
    }

    void refusesOtherTypes_data()
    {
        QTest::addColumn<QVariant>("given");
        QTest::newRow("bytes") << QVariant(QByteArray("abc"));
        QTest::newRow("list") << QVariant(QVariantList{1, 2});
        QTest::newRow("date") << QVariant(QDateTime::fromSecsSinceEpoch(0));
        QTest::newRow("invalid") << QVariant();
    }

    void refusesOtherTypes()
    {
        QFETCH(QVariant, given);
        SqliteKeyValueStore store(m_path);
        QVERIFY(!store.update({{QStringLiteral("good"), 1}, {QStringLiteral("bad"), given}}, {}));
        QVERIFY(store.keys().isEmpty());
        QVERIFY(SqliteKeyValueStore(m_path).keys().isEmpty());
    }

    void failedWriteLeavesEveryKeyAsItWas_data()
    {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<bool>("lockedByAnotherProgram");
        // The not-a-number is bound as NULL, which the table's check refuses after the other
        // rows of the same write went in.
        QTest::newRow("a value the table refuses")
            << QVariantMap{{QStringLiteral("a"), 2}, {QStringLiteral("d"), QStringLiteral("new")},
                           {QStringLiteral("z"), std::numeric_limits<double>::quiet_NaN()}}
            << false;
        QTest::newRow("another program holds the write lock")
            << QVariantMap{{QStringLiteral("a"), 2}, {QStringLiteral("d"), QStringLiteral("new")}} << true;
    }

    void failedWriteLeavesEveryKeyAsItWas()
    {
        QFETCH(QVariantMap, values);
        QFETCH(bool, lockedByAnotherProgram);
        const QVariantMap before{{QStringLiteral("a"), QVariant::fromValue<qlonglong>(1)},
                                 {QStringLiteral("b"), QStringLiteral("x")},
                                 {QStringLiteral("c"), true}};
        {
            SqliteKeyValueStore store(m_path);
            QVERIFY(store.update(before, {}));
            std::optional<WriteLockHolder> lock;
            if (lockedByAnotherProgram)
                lock.emplace(m_path);

            QVERIFY(!store.update(values, {QStringLiteral("b")}));

            QCOMPARE(testing::storeValues(store), before);
        }
        QCOMPARE(testing::storeValues(SqliteKeyValueStore(m_path)), before);
    }

    void twoStoresOnOneFileKeepAndSeeEachOthersWrites()
    {
        {
            SqliteKeyValueStore first(m_path);
            SqliteKeyValueStore second(m_path);
            // Each writes before reading anything the other wrote: neither may write back a
            // stale copy of the other's keys.
            QVERIFY(first.setValue(QStringLiteral("a"), 1));
            QVERIFY(second.setValue(QStringLiteral("b"), 2));
            QVERIFY(first.setValue(QStringLiteral("c"), QStringLiteral("три")));

            QCOMPARE(second.value(QStringLiteral("a")), QVariant::fromValue<qlonglong>(1));
            QCOMPARE(second.value(QStringLiteral("c")), QVariant(QStringLiteral("три")));
            QCOMPARE(first.value(QStringLiteral("b")), QVariant::fromValue<qlonglong>(2));

            QVERIFY(second.update({{QStringLiteral("a"), 10}}, {QStringLiteral("c")}));
            QCOMPARE(first.value(QStringLiteral("a")), QVariant::fromValue<qlonglong>(10));
            QVERIFY(!first.contains(QStringLiteral("c")));
            QCOMPARE(first.keys(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));

            // A key removed by the other store and written again comes back.
            QVERIFY(first.setValue(QStringLiteral("c"), false));
            QCOMPARE(second.value(QStringLiteral("c")), QVariant(false));
        }
        const SqliteKeyValueStore reopened(m_path);
        QCOMPARE(testing::storeValues(reopened),
                 (QVariantMap{{QStringLiteral("a"), QVariant::fromValue<qlonglong>(10)},
                              {QStringLiteral("b"), QVariant::fromValue<qlonglong>(2)},
                              {QStringLiteral("c"), false}}));
    }

    void anotherProgramsWritesAreSeenAndKept()
    {
        const auto runWriter = [this](const QStringList &arguments) {
            QProcess writer;
            writer.start(QStringLiteral(PREFS_WRITER), QStringList{m_path} + arguments);
            return writer.waitForFinished(30000) && writer.exitStatus() == QProcess::NormalExit
                && writer.exitCode() == 0;
        };
        SqliteKeyValueStore store(m_path);
        QVERIFY(store.update({{QStringLiteral("mine"), 1}, {QStringLiteral("shared"), 1}}, {}));
        QVERIFY(!store.contains(QStringLiteral("theirs")));

        QVERIFY(runWriter({QStringLiteral("theirs"), QStringLiteral("из другой программы")}));
        QTRY_COMPARE(store.value(QStringLiteral("theirs")), QVariant(QStringLiteral("из другой программы")));

        QVERIFY(runWriter({QStringLiteral("shared")}));
        // Written before this store has read that removal: it must neither be lost nor undone.
        QVERIFY(store.setValue(QStringLiteral("mine"), 2));
        QVERIFY(!store.contains(QStringLiteral("shared")));
        QCOMPARE(testing::storeValues(SqliteKeyValueStore(m_path)),
                 (QVariantMap{{QStringLiteral("mine"), QVariant::fromValue<qlonglong>(2)},
                              {QStringLiteral("theirs"), QStringLiteral("из другой программы")}}));
    }

    void eachStoreHasItsOwnConnectionUntilItIsGone()
    {
        const QStringList before = QSqlDatabase::connectionNames();
        {
            SqliteKeyValueStore first(m_path);
            SqliteKeyValueStore second(m_path);
            QCOMPARE(QSqlDatabase::connectionNames().size(), before.size() + 2);
        }
        QCOMPARE(QSqlDatabase::connectionNames(), before);
    }

    void removingAnAbsentKeySucceedsAndChangesNothing()
    {
        SqliteKeyValueStore store(m_path);
        QVERIFY(store.setValue(QStringLiteral("kept"), QStringLiteral("v")));
        QVERIFY(store.remove(QStringLiteral("absent")));
        QVERIFY(store.update({}, {QStringLiteral("absent"), QStringLiteral("also absent")}));
        QVERIFY(store.remove(QStringLiteral("kept")));
        QVERIFY(store.remove(QStringLiteral("kept")));
        QVERIFY(store.keys().isEmpty());
        QVERIFY(SqliteKeyValueStore(m_path).keys().isEmpty());
    }

    void aValueAndARemovalOfOneKeyKeepTheValue()
    {
        SqliteKeyValueStore store(m_path);
        QVERIFY(store.setValue(QStringLiteral("k"), 1));
        QVERIFY(store.update({{QStringLiteral("k"), 2}}, {QStringLiteral("k")}));
        QCOMPARE(SqliteKeyValueStore(m_path).value(QStringLiteral("k")), QVariant::fromValue<qlonglong>(2));
    }

    void damagedDatabaseIsMovedAsideAndTheStoreStartsEmpty_data()
    {
        QTest::addColumn<bool>("overwritePages");
        QTest::newRow("not a SQLite file") << false;
        QTest::newRow("pages overwritten") << true;
    }

    void damagedDatabaseIsMovedAsideAndTheStoreStartsEmpty()
    {
        QFETCH(bool, overwritePages);
        if (overwritePages) {
            {
                SqliteKeyValueStore store(m_path);
                for (int i = 0; i < 200; ++i)
                    QVERIFY(store.setValue(QStringLiteral("key %1").arg(i), QString(300, QChar(u'a' + i % 26))));
            }
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.size() > 8 * 4096);
            QVERIFY(file.seek(4096));
            file.write(QByteArray(4 * 4096, '\x5a'));
        } else {
            QDir().mkpath(QFileInfo(m_path).absolutePath());
            writeFile(m_path, QByteArrayLiteral("{\"com.velmoranda.app.signIn\": tru"));
        }
        const QByteArray damaged = readAll(m_path);

        testing::LogCapture log;
        SqliteKeyValueStore store(m_path);

        QVERIFY(store.loadedDamagedFile());
        QVERIFY(store.keys().isEmpty());
        QVERIFY(!log.matching(QStringLiteral("[PREFS]")).filter(QStringLiteral("moved aside")).isEmpty());
        const QStringList movedAside = QDir(QFileInfo(m_path).absolutePath())
                                           .entryList({QStringLiteral("preferences.sqlite.damaged-*")}, QDir::Files);
        QCOMPARE(movedAside.size(), 1);
        QCOMPARE(readAll(QFileInfo(m_path).absolutePath() + u'/' + movedAside.first()), damaged);

        QVERIFY(store.remove(QStringLiteral("anything")));
        QVERIFY(store.setValue(QStringLiteral("k"), QStringLiteral("v")));
        const SqliteKeyValueStore reopened(m_path);
        QVERIFY(!reopened.loadedDamagedFile());
        QCOMPARE(reopened.value(QStringLiteral("k")), QVariant(QStringLiteral("v")));
    }

    void aDatabaseThatCannotBeOpenedReadsEmptyAndRefusesWrites()
    {
        // The database's folder would have to be where a plain file is.
        writeFile(inFolder(QStringLiteral("prefs")), "not a folder");
        SqliteKeyValueStore store(m_path);
        QVERIFY(!store.loadedDamagedFile());
        QVERIFY(store.keys().isEmpty());
        QVERIFY(!store.setValue(QStringLiteral("k"), 1));
        QVERIFY(!store.contains(QStringLiteral("k")));
    }

    void importsAnOldJsonFileOnce()
    {
        const QString json = inFolder(QStringLiteral("preferences.json"));
        writeFile(json, QByteArrayLiteral(R"({"com.velmoranda.app.userId": 42, "com.velmoranda.app.signIn": true,
            "com.velmoranda.app.userFirstName": "Анна", "ratio": 2.5, "empty": "",
            "nested": {"a": 1}, "nothing": null})"));
        SqliteKeyValueStore store(m_path);
        QVERIFY(store.setValue(QStringLiteral("ratio"), 1.0));

        QCOMPARE(platform::importLegacyPreferences(store, json), LegacyImport::Imported);

        const QVariantMap imported{
            {QStringLiteral("com.velmoranda.app.userId"), QVariant::fromValue<qlonglong>(42)},
            {QStringLiteral("com.velmoranda.app.signIn"), true},
            {QStringLiteral("com.velmoranda.app.userFirstName"), QStringLiteral("Анна")},
            {QStringLiteral("ratio"), 2.5},
            {QStringLiteral("empty"), QStringLiteral("")}};
        QCOMPARE(testing::storeValues(store), imported);
        QVERIFY(!QFile::exists(json));
        QVERIFY(QFile::exists(json + QStringLiteral(".bak")));

        // The next run opens the database and finds nothing left to import.
        QVERIFY(store.setValue(QStringLiteral("ratio"), 3.5));
        SqliteKeyValueStore nextRun(m_path);
        QCOMPARE(platform::importLegacyPreferences(nextRun, json), LegacyImport::NoFile);
        QCOMPARE(nextRun.value(QStringLiteral("ratio")), QVariant(3.5));
        QVERIFY(QFile::exists(json + QStringLiteral(".bak")));
    }

    void theProgramsStoreLivesInTheDataFolderAndTakesInTheOldFile()
    {
        QVERIFY(QStandardPaths::isTestModeEnabled());
        const QString database = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            + QStringLiteral("/preferences.sqlite");
        const QString configFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        const QString json = configFolder + QStringLiteral("/preferences.json");
        const auto removeFiles = [&] {
            for (const QString &file : {database, database + QStringLiteral("-wal"), database + QStringLiteral("-shm"),
                                        json, json + QStringLiteral(".bak")})
                QFile::remove(file);
        };
        removeFiles();
        QDir().mkpath(configFolder);
        writeFile(json, QByteArrayLiteral(R"({"com.velmoranda.app.userId": 5})"));

        auto &registry = engine::PluginRegistry::instance();
        auto registrar = registry.registrarFor(QString::fromLatin1(platform::KeyValuePreferencesPlugin::key));
        platform::KeyValuePreferencesPlugin::registerWith(registrar);
        auto store = registry.sharedFacility<platform::KeyValueStore>();

        QVERIFY(store);
        QCOMPARE(store->value(QStringLiteral("com.velmoranda.app.userId")), QVariant::fromValue<qlonglong>(5));
        QVERIFY(QFile::exists(database));
        QVERIFY(QFile::exists(json + QStringLiteral(".bak")));
        QVERIFY(!QFile::exists(json));

        registry.publish<platform::KeyValueStore>(std::shared_ptr<platform::KeyValueStore>());
        store.reset();
        removeFiles();
    }

    void oldJsonFileIsKeptWhenItCannotBeImported_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("storeRefuses");
        QTest::addColumn<LegacyImport>("outcome");
        QTest::newRow("cut short") << QByteArrayLiteral("{\"com.velmoranda.app.signIn\": tru") << false
                                   << LegacyImport::Damaged;
        QTest::newRow("not an object") << QByteArrayLiteral("[1, 2]") << false << LegacyImport::Damaged;
        QTest::newRow("store refuses the write") << QByteArrayLiteral("{\"a\": 1, \"b\": \"x\"}") << true
                                                 << LegacyImport::WriteFailed;
    }

    void oldJsonFileIsKeptWhenItCannotBeImported()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, storeRefuses);
        QFETCH(LegacyImport, outcome);
        const QString json = inFolder(QStringLiteral("preferences.json"));
        writeFile(json, contents);
        testing::RefusingStore refusing;
        SqliteKeyValueStore sqlite(m_path);
        platform::KeyValueStore &store = storeRefuses ? static_cast<platform::KeyValueStore &>(refusing) : sqlite;
        testing::LogCapture log;

        QCOMPARE(platform::importLegacyPreferences(store, json), outcome);

        QVERIFY(store.keys().isEmpty());
        QCOMPARE(readAll(json), contents);
        QVERIFY(!QFile::exists(json + QStringLiteral(".bak")));
        QVERIFY(!log.matching(QStringLiteral("[PREFS]")).isEmpty());
    }
};

VELMORANDA_TEST(SqliteKeyValueStoreTest)

#include "sqlite_key_value_store_test.moc"
