#include "presentation/tracking_setup/polar_h10_record_store.h"

#include "core/json/ordered_json.h"
#include "platform/sqlite_key_value_store.h"
#include "tests/support/manual_clock.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"

#include <QCborArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

QVariantMap fetchReply(const QVariant &entryId, const QVariant &samples, const QVariant &interval)
{
    QVariantMap reply;
    if (entryId.isValid())
        reply.insert(QStringLiteral("entry_id"), entryId);
    if (samples.isValid())
        reply.insert(QStringLiteral("samples"), samples);
    if (interval.isValid())
        reply.insert(QStringLiteral("interval_sec"), interval);
    return reply;
}

const QVariantList someSamples{120, 121, 125};

QCborMap readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return OrderedJson::parse(file.readAll()).value_or(QCborValue()).toMap();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class PolarRecordStoreTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testing::TemporaryPreferences> m_prefs;
    std::unique_ptr<testing::ManualClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_documents;

    QString bindStart(const QString &polar, const QString &exercise, qint64 team = 12)
    {
        PolarH10RecordStore::saveStart(exercise, 345, QStringLiteral("Иван Петров"), polar,
                                       QDateTime(QDate(2026, 1, 15), QTime(8, 0), Qt::UTC), team);
        return exercise;
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_prefs = std::make_unique<testing::TemporaryPreferences>();
        m_clock = std::make_unique<testing::ManualClock>();
        m_documents = std::make_unique<QTemporaryDir>();
        PolarH10RecordStore::setDocumentsRoot(m_documents->path());
    }

    void cleanup()
    {
        PolarH10RecordStore::setDocumentsRoot({});
        m_documents.reset();
        m_clock.reset();
        m_prefs.reset();
    }

    void startBindingKeepsIdsUnchangedInKey()
    {
        const QDateTime started(QDate(2026, 1, 15), QTime(8, 0, 1, 250), Qt::UTC);
        QVERIFY(PolarH10RecordStore::saveStart(QStringLiteral("st12_345_1"), 345, QStringLiteral("Иван"),
                                               QStringLiteral("A1:B2 C3"), started, 12)
                    .ok());
        const std::optional<QString> raw = m_prefs->store().value(QStringLiteral("velmoranda_h10_A1:B2 C3_st12_345_1")).toString();
        QVERIFY(raw && !raw->isEmpty());
        const auto binding = PolarH10RecordStore::loadStart(QStringLiteral("A1:B2 C3"), QStringLiteral("st12_345_1"));
        QVERIFY(binding);
        QCOMPARE(binding->value(QStringLiteral("player_id")).toInteger(), 345);
        QCOMPARE(binding->value(QStringLiteral("team_id")).toInteger(), 12);
        QCOMPARE(binding->value(QStringLiteral("started_at_utc")).toString(), QStringLiteral("2026-01-15T08:00:01.250Z"));
        QCOMPARE(binding->value(QStringLiteral("source")).toString(), QStringLiteral("velmoranda_h10_sdk"));
        QCOMPARE(binding->value(QStringLiteral("time_quality")).toString(), QStringLiteral("estimated_at_ack"));
        QVERIFY(!PolarH10RecordStore::loadStart(QStringLiteral("A1:B2 C3"), QStringLiteral("other")));
    }

    void boundSaveChecks_data()
    {
        QTest::addColumn<bool>("bound");
        QTest::addColumn<QVariantMap>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("no binding") << false << fetchReply(QStringLiteral("ex1"), someSamples, 1)
                                    << QStringLiteral("Нет сохранённого назначения датчика к игроку.");
        QTest::newRow("other entry") << true << fetchReply(QStringLiteral("ex2"), someSamples, 1)
                                     << QStringLiteral("Получена другая запись из памяти датчика.");
        QTest::newRow("entry absent") << true << fetchReply({}, someSamples, 1)
                                      << QStringLiteral("Получена другая запись из памяти датчика.");
        QTest::newRow("no samples") << true << fetchReply(QStringLiteral("ex1"), {}, 1)
                                    << QStringLiteral("Датчик не вернул измерений");
        QTest::newRow("empty samples") << true << fetchReply(QStringLiteral("ex1"), QVariantList(), 1)
                                       << QStringLiteral("Датчик не вернул измерений");
        QTest::newRow("zero interval") << true << fetchReply(QStringLiteral("ex1"), someSamples, 0)
                                       << QStringLiteral("Датчик вернул неверный интервал записи");
        QTest::newRow("interval absent") << true << fetchReply(QStringLiteral("ex1"), someSamples, {})
                                         << QStringLiteral("Датчик вернул неверный интервал записи");
        QTest::newRow("saved") << true << fetchReply(QStringLiteral("ex1"), someSamples, 1) << QString();
    }

    void boundSaveChecks()
    {
        QFETCH(bool, bound);
        QFETCH(QVariantMap, reply);
        QFETCH(QString, error);
        if (bound)
            bindStart(QStringLiteral("A1B2C3D4"), QStringLiteral("ex1"));
        const Result<QString> saved = PolarH10RecordStore::saveSamples(QStringLiteral("ex1"), QStringLiteral("A1B2C3D4"), reply);
        QCOMPARE(saved.error(), error);
        const QStringList written = QDir(PolarH10RecordStore::backupFolder()).entryList(QDir::Files);
        if (!error.isEmpty()) {
            QVERIFY(written.isEmpty());
            return;
        }
        QCOMPARE(written, QStringList{QStringLiteral("A1B2C3D4_ex1.json")});
        const QCborMap record = readJson(*saved);
        QCOMPARE(record.value(QStringLiteral("player_name")).toString(), QStringLiteral("Иван Петров"));
        QCOMPARE(record.value(QStringLiteral("sample_count")).toInteger(), 3);
        QCOMPARE(record.value(QStringLiteral("samples")).toArray().toVariantList(), someSamples);
        QCOMPARE(record.value(QStringLiteral("server_import_status")).toString(), QStringLiteral("not_uploaded"));
        QCOMPARE(record.value(QStringLiteral("source_file_retained_on_sensor")).toBool(), true);
        QCOMPARE(record.value(QStringLiteral("saved_at_utc")).toString(), QStringLiteral("2026-01-15T09:00:00.000Z"));
    }

    void unassignedSaveChecks_data()
    {
        QTest::addColumn<QVariantMap>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("no samples") << fetchReply(QStringLiteral("ex1"), {}, 1) << QStringLiteral("Датчик не вернул измерения.");
        QTest::newRow("samples not a list") << fetchReply(QStringLiteral("ex1"), 5, 1)
                                            << QStringLiteral("Датчик не вернул измерения.");
        QTest::newRow("zero interval") << fetchReply(QStringLiteral("ex1"), someSamples, 0)
                                       << QStringLiteral("Неверный интервал записи.");
        QTest::newRow("other entry") << fetchReply(QStringLiteral("ex9"), someSamples, 2)
                                     << QStringLiteral("ID данных не совпадает с ID записи.");
        QTest::newRow("numeric entry id matches digits") << fetchReply(777, someSamples, 2) << QString();
    }

    void unassignedSaveChecks()
    {
        QFETCH(QVariantMap, reply);
        QFETCH(QString, error);
        const QString exercise = reply.value(QStringLiteral("entry_id")).typeId() == QMetaType::Int
            ? QStringLiteral("777")
            : QStringLiteral("ex1");
        const Result<QString> saved = PolarH10RecordStore::saveUnassignedSamples(exercise, QStringLiteral("A1"), reply);
        QCOMPARE(saved.error(), error);
        if (error.isEmpty()) {
            QVERIFY(saved->endsWith(QStringLiteral("/A1_777_unassigned.json")));
            QCOMPARE(readJson(*saved).value(QStringLiteral("time_quality")).toString(), QStringLiteral("unknown"));
            QVERIFY(!readJson(*saved).contains(QStringLiteral("team_id")));
        }
    }

    void secondSaveKeepsFirstSavedAt()
    {
        bindStart(QStringLiteral("A1"), QStringLiteral("ex1"));
        const auto first = PolarH10RecordStore::saveSamples(QStringLiteral("ex1"), QStringLiteral("A1"),
                                                            fetchReply(QStringLiteral("ex1"), someSamples, 1));
        QVERIFY(first.ok());
        m_clock->advance(10min);
        const auto second = PolarH10RecordStore::saveSamples(QStringLiteral("ex1"), QStringLiteral("A1"),
                                                             fetchReply(QStringLiteral("ex1"), QVariantList{60, 61}, 1));
        QCOMPARE(*second, *first);
        const QCborMap record = readJson(*first);
        QCOMPARE(record.value(QStringLiteral("saved_at_utc")).toString(), QStringLiteral("2026-01-15T09:00:00.000Z"));
        QCOMPARE(record.value(QStringLiteral("sample_count")).toInteger(), 3);
    }

    void existingBackupWithoutSamplesRefusesEverySave()
    {
        QDir().mkpath(PolarH10RecordStore::backupFolder());
        const QString path = PolarH10RecordStore::backupFolder() + QStringLiteral("/A1_ex1_unassigned.json");
        writeFile(path, R"({"source":"velmoranda_h10_sdk","samples":[]})");
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto saved = PolarH10RecordStore::saveUnassignedSamples(QStringLiteral("ex1"), QStringLiteral("A1"),
                                                                          fetchReply(QStringLiteral("ex1"), someSamples, 1));
            QCOMPARE(saved.error(), QStringLiteral("Резервная копия повреждена: ") + path);
        }
        QCOMPARE(readJson(path).value(QStringLiteral("samples")).toArray().size(), 0);
    }

    void sanitizedFileNamesKeepKeysUnchanged()
    {
        bindStart(QStringLiteral("A1:B2 C3"), QStringLiteral("ex/1"));
        const auto saved = PolarH10RecordStore::saveSamples(QStringLiteral("ex/1"), QStringLiteral("A1:B2 C3"),
                                                            fetchReply(QStringLiteral("ex/1"), someSamples, 1));
        QVERIFY(saved.ok());
        QVERIFY(saved->endsWith(QStringLiteral("/A1_B2_C3_ex_1.json")));
    }

    void assignmentChecks_data()
    {
        QTest::addColumn<QByteArray>("backup");
        QTest::addColumn<qint64>("team");
        QTest::addColumn<qint64>("player");
        QTest::addColumn<int>("startOffsetSec");
        QTest::addColumn<QString>("error");
        const QByteArray unassigned = R"({"polar_id":"A1","exercise_id":"ex1","source":"velmoranda_h10_sdk","interval_sec":1,"samples":[90,91]})";
        QTest::newRow("no team") << unassigned << qint64(0) << qint64(5) << -600 << QStringLiteral("Нужно указать команду и игрока.");
        QTest::newRow("no player") << unassigned << qint64(12) << qint64(0) << -600 << QStringLiteral("Нужно указать команду и игрока.");
        QTest::newRow("119 s ahead accepted") << unassigned << qint64(12) << qint64(5) << 119 << QString();
        QTest::newRow("121 s ahead refused") << unassigned << qint64(12) << qint64(5) << 121
                                             << QStringLiteral("Начало записи не может быть в будущем.");
        QTest::newRow("no samples") << QByteArray(R"({"source":"velmoranda_h10_sdk","interval_sec":1,"samples":[]})") << qint64(12)
                                    << qint64(5) << -600 << QStringLiteral("Резервная копия неполная.");
        QTest::newRow("interval as text") << QByteArray(R"({"source":"velmoranda_h10_sdk","interval_sec":"1","samples":[90]})")
                                          << qint64(12) << qint64(5) << -600 << QStringLiteral("Резервная копия неполная.");
        QTest::newRow("other team") << QByteArray(R"({"source":"velmoranda_h10_sdk","team_id":"7","interval_sec":1,"samples":[90]})")
                                    << qint64(12) << qint64(5) << -600 << QStringLiteral("Запись уже назначена другой команде.");
        QTest::newRow("foreign source") << QByteArray(R"({"source":"garmin","interval_sec":1,"samples":[90]})") << qint64(12)
                                        << qint64(5) << -600 << QStringLiteral("Неизвестный источник резервной копии.");
    }

    void assignmentChecks()
    {
        QFETCH(QByteArray, backup);
        QFETCH(qint64, team);
        QFETCH(qint64, player);
        QFETCH(int, startOffsetSec);
        QFETCH(QString, error);
        QDir().mkpath(PolarH10RecordStore::backupFolder());
        const QString source = PolarH10RecordStore::backupFolder() + QStringLiteral("/A1_ex1_unassigned.json");
        writeFile(source, backup);
        const QDateTime start = m_clock->now().addSecs(startOffsetSec);
        const auto assigned = PolarH10RecordStore::bindBackupToPlayer(source, player, QStringLiteral("Игрок"), start, team);
        QCOMPARE(assigned.error(), error);
        QCOMPARE(QDir(PolarH10RecordStore::backupFolder()).entryList(QDir::Files).size(), error.isEmpty() ? 2 : 1);
        if (!error.isEmpty())
            return;
        QVERIFY(assigned->endsWith(QStringLiteral("/A1_ex1_team12_player5_%1_assigned.json").arg(start.toMSecsSinceEpoch())));
        const QCborMap record = readJson(*assigned);
        QCOMPARE(record.value(QStringLiteral("time_quality")).toString(), QStringLiteral("operator_confirmed"));
        QCOMPARE(record.value(QStringLiteral("assignment_origin")).toString(), QStringLiteral("manual_after_download"));
        QCOMPARE(record.value(QStringLiteral("source_backup")).toString(), source);
        QCOMPARE(readJson(source), OrderedJson::parse(backup)->toMap());
    }

    void listingFiltersByTeamAndSortsDescending()
    {
        const QString folder = PolarH10RecordStore::backupFolder();
        QDir().mkpath(folder + QStringLiteral("/nested.json"));
        writeFile(folder + QStringLiteral("/a_unassigned.json"), R"({"source":"velmoranda_h10_sdk","samples":[1]})");
        writeFile(folder + QStringLiteral("/b_team7.json"), R"({"source":"velmoranda_h10_sdk","team_id":7,"samples":[1]})");
        writeFile(folder + QStringLiteral("/c_team8.json"), R"({"source":"velmoranda_h10_sdk","team_id":"8","samples":[1]})");
        writeFile(folder + QStringLiteral("/d_empty.json"), R"({"source":"velmoranda_h10_sdk","samples":[]})");
        writeFile(folder + QStringLiteral("/e_broken.json"), "{not json");
        writeFile(folder + QStringLiteral("/f_other.json"), R"({"source":"other","samples":[1]})");
        writeFile(folder + QStringLiteral("/g_text.txt"), R"({"source":"velmoranda_h10_sdk","samples":[1]})");
        QCOMPARE(PolarH10RecordStore::listLocalBackups(7),
                 (QStringList{folder + QStringLiteral("/b_team7.json"), folder + QStringLiteral("/a_unassigned.json")}));
        QCOMPARE(PolarH10RecordStore::listLocalBackups(8),
                 (QStringList{folder + QStringLiteral("/c_team8.json"), folder + QStringLiteral("/a_unassigned.json")}));
    }

    void readingRefusesWhatIsNoRecord_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not json") << QByteArray("hello");
        QTest::newRow("json list") << QByteArray("[1,2]");
        QTest::newRow("bad utf-8") << QByteArray("{\"a\":\"\xff\"}");
        QTest::newRow("huge") << QByteArray(17 * 1024 * 1024, ' ');
    }

    void readingRefusesWhatIsNoRecord()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_documents->filePath(QStringLiteral("pick.json"));
        writeFile(path, bytes);
        QVERIFY(!PolarH10RecordStore::readBackup(path).ok());
        QVERIFY(!PolarH10RecordStore::readBackup(m_documents->filePath(QStringLiteral("missing.json"))).ok());
    }
};

VELMORANDA_TEST(PolarRecordStoreTest)
#include "polar_record_store_test.moc"
