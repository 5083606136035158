#include "presentation/tracker/services/tracker_cardio_import_ledger.h"
#include "presentation/tracker/services/tracker_cardio_segment_store.h"
#include "core/utils/pref_utils.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QDateTime utc(int hour, int minute)
{
    return QDateTime(QDate(2026, 3, 15), QTime(hour, minute), Qt::UTC);
}

} // namespace

class CardioLedgerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fingerprintIsFnv1a32_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fingerprint");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("811c9dc5");
        QTest::newRow("a") << QByteArray("a") << QStringLiteral("e40c292c");
        QTest::newRow("foobar") << QByteArray("foobar") << QStringLiteral("bf9cf968");
        QTest::newRow("leading zeros dropped") << QByteArray::fromHex("00000000") << QStringLiteral("4b95f515");
    }

    void fingerprintIsFnv1a32()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fingerprint);
        QTemporaryDir dir;
        const QString backup = dir.filePath(QStringLiteral("h10_backup.json"));
        writeFile(backup, bytes);
        TrackerCardioImportLedger ledger(backup);
        QVERIFY(ledger.load().ok());
        QCOMPARE(*ledger.backupFingerprint(), fingerprint);
    }

    void planAndAcknowledgementsSurviveARestart()
    {
        QTemporaryDir dir;
        const QString backup = dir.filePath(QStringLiteral("h10_backup.json"));
        writeFile(backup, "samples: 72 73 74");
        {
            TrackerCardioImportLedger ledger(backup);
            QVERIFY(ledger.load().ok());
            QVERIFY(ledger.planned().isEmpty());
            QVERIFY(ledger.recordPlan({{0, 501}, {1, 501}, {2, 502}}).ok());
            QVERIFY(ledger.acknowledge(0, 501).ok());
        }
        QCOMPARE(TrackerCardioImportLedger(backup).filePath(), backup + QStringLiteral(".velmoranda_import_v7.json"));
        QVERIFY(!QFile::exists(backup + QStringLiteral(".velmoranda_import_v7.json.tmp")));
        const QByteArray text = readFile(backup + QStringLiteral(".velmoranda_import_v7.json"));
        const qsizetype version = text.indexOf("\"version\"");
        const qsizetype fingerprint = text.indexOf("\"backup_fingerprint\"");
        const qsizetype acknowledged = text.indexOf("\"acknowledged\"");
        const qsizetype planned = text.indexOf("\"planned\"");
        QVERIFY(version >= 0 && version < fingerprint && fingerprint < acknowledged && acknowledged < planned);
        const QJsonObject json = QJsonDocument::fromJson(text).object();
        QCOMPARE(json.value(QStringLiteral("version")).toInt(), 1);
        QCOMPARE(json.value(QStringLiteral("planned")).toObject().value(QStringLiteral("2")).toInt(), 502);

        TrackerCardioImportLedger again(backup);
        QVERIFY(again.load().ok());
        QCOMPARE(again.planned(), (QMap<qint64, qint64>{{0, 501}, {1, 501}, {2, 502}}));
        QCOMPARE(again.acknowledged(), (QMap<qint64, qint64>{{0, 501}}));
        QVERIFY(again.isAcknowledged(0));
        QVERIFY(!again.isAcknowledged(1));
    }

    void changedBackupIsRefused()
    {
        QTemporaryDir dir;
        const QString backup = dir.filePath(QStringLiteral("h10_backup.json"));
        writeFile(backup, "samples: 72 73 74");
        TrackerCardioImportLedger ledger(backup);
        QVERIFY(ledger.load().ok());
        QVERIFY(ledger.recordPlan({{0, 501}}).ok());
        const QByteArray before = readFile(ledger.filePath());

        writeFile(backup, "samples: 72 73 75");
        TrackerCardioImportLedger reloaded(backup);
        const Status loaded = reloaded.load();
        QCOMPARE(loaded.error(), QStringLiteral("Файл записи изменён после выгрузки. Сохраните оригинал и проверьте привязку."));
        QCOMPARE(readFile(ledger.filePath()), before);
    }

    void changedBindingIsRefusedBeforeWriting()
    {
        QTemporaryDir dir;
        const QString backup = dir.filePath(QStringLiteral("h10_backup.json"));
        writeFile(backup, "samples");
        TrackerCardioImportLedger ledger(backup);
        QVERIFY(ledger.load().ok());
        QVERIFY(ledger.recordPlan({{4, 501}, {5, 501}}).ok());
        const QByteArray before = readFile(ledger.filePath());

        QCOMPARE(ledger.recordPlan({{6, 501}, {5, 777}}).error(),
                 QStringLiteral("Привязка измерения к сессии изменилась. Проверьте запись."));
        QCOMPARE(readFile(ledger.filePath()), before);
        QCOMPARE(ledger.planned(), (QMap<qint64, qint64>{{4, 501}, {5, 501}}));

        // The same pairs again: written again, same content.
        QVERIFY(ledger.recordPlan({{4, 501}}).ok());
        QCOMPARE(readFile(ledger.filePath()), before);
        QVERIFY(ledger.acknowledge(4, 501).ok());
        const QByteArray once = readFile(ledger.filePath());
        QVERIFY(ledger.acknowledge(4, 501).ok());
        QCOMPARE(readFile(ledger.filePath()), once);
    }

    void ledgerFileShapes_data()
    {
        QTest::addColumn<QByteArray>("ledger");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("plannedCount");
        QTest::addColumn<int>("acknowledgedSession");
        QTest::newRow("planned missing") << QByteArray("{\"version\":1,\"backup_fingerprint\":null,\"acknowledged\":{\"3\":9}}")
                                         << true << 0 << 9;
        QTest::newRow("planned null") << QByteArray("{\"version\":1,\"acknowledged\":{\"3\":9},\"planned\":null}") << true << 0 << 9;
        QTest::newRow("acknowledged missing") << QByteArray("{\"version\":1,\"planned\":{}}") << false << 0 << 0;
        QTest::newRow("not json") << QByteArray("{broken") << false << 0 << 0;
        QTest::newRow("real session ids") << QByteArray("{\"acknowledged\":{\"3\":9.0},\"planned\":{\"3\":9.0,\"4\":10}}")
                                          << true << 2 << 9;
        QTest::newRow("index that is not a number") << QByteArray("{\"acknowledged\":{\"x\":9}}") << false << 0 << 0;
        QTest::newRow("session id as text") << QByteArray("{\"acknowledged\":{\"3\":\"9\"}}") << false << 0 << 0;
        QTest::newRow("planned not an object") << QByteArray("{\"acknowledged\":{},\"planned\":5}") << false << 0 << 0;
        QTest::newRow("a list") << QByteArray("[]") << false << 0 << 0;
    }

    void ledgerFileShapes()
    {
        QFETCH(QByteArray, ledger);
        QFETCH(bool, ok);
        QFETCH(int, plannedCount);
        QFETCH(int, acknowledgedSession);
        QTemporaryDir dir;
        const QString backup = dir.filePath(QStringLiteral("h10_backup.json"));
        writeFile(backup, "samples");
        writeFile(backup + QStringLiteral(".velmoranda_import_v7.json"), ledger);
        TrackerCardioImportLedger loaded(backup);
        const Status status = loaded.load();
        QCOMPARE(status.ok(), ok);
        if (!ok) {
            QVERIFY(!status.error().isEmpty());
            QVERIFY(loaded.acknowledged().isEmpty());
            return;
        }
        QCOMPARE(int(loaded.planned().size()), plannedCount);
        QCOMPARE(loaded.acknowledged().value(3), qint64(acknowledgedSession));
    }

    void failedWriteChangesNothingInMemory()
    {
        QTemporaryDir dir;
        const QString backup = dir.filePath(QStringLiteral("h10_backup.json"));
        writeFile(backup, "samples");
        TrackerCardioImportLedger ledger(backup);
        QVERIFY(ledger.load().ok());
        QVERIFY(ledger.recordPlan({{0, 501}}).ok());
        // A folder where the temporary file should go makes every write fail.
        QVERIFY(QDir(dir.path()).mkdir(QFileInfo(ledger.filePath()).fileName() + QStringLiteral(".tmp")));

        const Status planned = ledger.recordPlan({{1, 501}});
        QVERIFY(!planned.ok());
        QVERIFY2(planned.error().contains(QStringLiteral("Не удалось записать файл выгрузки")), qPrintable(planned.error()));
        QCOMPARE(ledger.planned(), (QMap<qint64, qint64>{{0, 501}}));
        QVERIFY(!ledger.acknowledge(0, 501).ok());
        QVERIFY(ledger.acknowledged().isEmpty());

        TrackerCardioImportLedger fromDisk(backup);
        QVERIFY(fromDisk.load().ok());
        QCOMPARE(fromDisk.planned(), (QMap<qint64, qint64>{{0, 501}}));
    }

    void missingBackupIsAnError()
    {
        QTemporaryDir dir;
        TrackerCardioImportLedger ledger(dir.filePath(QStringLiteral("gone.json")));
        const Status loaded = ledger.load();
        QVERIFY(!loaded.ok());
        QVERIFY(loaded.error().contains(QStringLiteral("Не удалось прочитать файл записи")));
    }

    void cardioWindowsAreKeptPerTeam()
    {
        testing::TemporaryPreferences preferences;
        QVERIFY(TrackerCardioSegmentStore::add(12, {7, 301, utc(10, 0), utc(11, 0)}).ok());
        QVERIFY(TrackerCardioSegmentStore::add(12, {8, 302, utc(9, 0), utc(9, 30)}).ok());
        QVERIFY(TrackerCardioSegmentStore::add(13, {7, 303, utc(12, 0), utc(12, 30)}).ok());
        // Same session again: replaces the window.
        QVERIFY(TrackerCardioSegmentStore::add(12, {7, 301, utc(10, 0), utc(11, 15)}).ok());

        const auto windows = TrackerCardioSegmentStore::load(12);
        QCOMPARE(windows.size(), 2);
        QCOMPARE(windows.at(0).sessionId, 302); // oldest stop first
        QCOMPARE(windows.at(1).stoppedAt, utc(11, 15));
        QCOMPARE(TrackerCardioSegmentStore::key(12), QStringLiteral("velmoranda_cardio_final_windows_team_12"));
        const QJsonArray stored = QJsonDocument::fromJson(PrefUtils::getStringValue(TrackerCardioSegmentStore::key(12))->toUtf8()).array();
        QCOMPARE(stored.at(1).toObject().value(QStringLiteral("stopped_at")).toString(), QStringLiteral("2026-03-15T11:15:00.000Z"));

        QVERIFY(windows.at(1).covers(7, utc(10, 0)));
        QVERIFY(windows.at(1).covers(7, utc(11, 14)));
        QVERIFY(!windows.at(1).covers(7, utc(11, 15)));
        QVERIFY(!windows.at(1).covers(8, utc(10, 30)));
    }

    void invalidWindowsAreNotStored_data()
    {
        QTest::addColumn<qint64>("team");
        QTest::addColumn<qint64>("player");
        QTest::addColumn<qint64>("session");
        QTest::addColumn<int>("minutes");
        QTest::newRow("team 0") << qint64(0) << qint64(7) << qint64(301) << 30;
        QTest::newRow("player 0") << qint64(12) << qint64(0) << qint64(301) << 30;
        QTest::newRow("session 0") << qint64(12) << qint64(7) << qint64(0) << 30;
        QTest::newRow("stop equals start") << qint64(12) << qint64(7) << qint64(301) << 0;
    }

    void invalidWindowsAreNotStored()
    {
        QFETCH(qint64, team);
        QFETCH(qint64, player);
        QFETCH(qint64, session);
        QFETCH(int, minutes);
        testing::TemporaryPreferences preferences;
        QVERIFY(TrackerCardioSegmentStore::add(team, {player, session, utc(10, 0), utc(10, 0).addSecs(minutes * 60)}).ok());
        QVERIFY(!PrefUtils::getStringValue(TrackerCardioSegmentStore::key(team)));
    }

    void at500WindowsTheOldestStopGoes()
    {
        testing::TemporaryPreferences preferences;
        for (int i = 0; i < 500; ++i)
            QVERIFY(TrackerCardioSegmentStore::add(12, {7, 1000 + i, utc(0, 0).addSecs(i * 60), utc(0, 0).addSecs(i * 60 + 30)}).ok());
        QVERIFY(TrackerCardioSegmentStore::add(12, {7, 5000, utc(23, 0), utc(23, 30)}).ok());
        const auto windows = TrackerCardioSegmentStore::load(12);
        QCOMPARE(windows.size(), 500);
        QCOMPARE(windows.first().sessionId, 1001);
        QCOMPARE(windows.last().sessionId, 5000);
    }

    void storedWindowsAreReadLeniently()
    {
        testing::TemporaryPreferences preferences;
        const QString key = TrackerCardioSegmentStore::key(12);
        PrefUtils::setStringValue(key, QStringLiteral(
            "[{\"player_id\":\"7\",\"session_id\":\"301\",\"started_at\":\"2026-03-15T10:00:00Z\",\"stopped_at\":\"2026-03-15T11:00:00Z\"},"
            "{\"player_id\":0,\"session_id\":302,\"started_at\":\"2026-03-15T10:00:00Z\",\"stopped_at\":\"2026-03-15T11:00:00Z\"},"
            "{\"player_id\":7,\"session_id\":303,\"started_at\":\"yesterday\",\"stopped_at\":\"2026-03-15T11:00:00Z\"},"
            "{\"player_id\":7,\"session_id\":304,\"started_at\":\"2026-03-15T12:00:00Z\",\"stopped_at\":\"2026-03-15T11:00:00Z\"},"
            "5,"
            "{\"player_id\":7.0,\"session_id\":306,\"started_at\":\"2026-03-15T10:00:00Z\",\"stopped_at\":\"2026-03-15T11:00:00Z\"},"
            "{\"player_id\":7,\"session_id\":305,\"started_at\":\"2026-03-15T13:00:00+03:00\",\"stopped_at\":\"2026-03-15T11:00:00Z\"}]"));
        const auto windows = TrackerCardioSegmentStore::load(12);
        QCOMPARE(windows.size(), 2);
        QCOMPARE(windows.at(0).playerId, 7);
        QCOMPARE(windows.at(0).sessionId, 301);
        QCOMPARE(windows.at(1).sessionId, 305);
        QCOMPARE(windows.at(1).startedAt, utc(10, 0));

        PrefUtils::setStringValue(key, QStringLiteral("{not a list"));
        QVERIFY(TrackerCardioSegmentStore::load(12).isEmpty());
    }
};

VELMORANDA_TEST(CardioLedgerTest)
#include "cardio_ledger_test.moc"
