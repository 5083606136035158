#include "ble_test_fixture.h"

#include "presentation/tracker/services/team_action_tracker_ble_pool.h"
#include "tests/support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace bletest;
using platform::BleErrorCode;
using Encoding = SimulatedGpsTracker::FileEncoding;

namespace {

const QString idA = QStringLiteral("C0:11:22:33:44:0A");
const QString idB = QStringLiteral("C0:11:22:33:44:0B");

ActionTrackerDevice deviceA()
{
    return ActionTrackerDevice{idA, QStringLiteral("$ATP-000A1"), -50};
}

ActionTrackerDevice deviceB()
{
    return ActionTrackerDevice{idB, QStringLiteral("$ATP-000B2"), -60};
}

// The pool's log lines with the tracker they name.
class PoolLog
{
public:
    explicit PoolLog(TeamActionTrackerBlePool &pool)
    {
        QObject::connect(&pool, &TeamActionTrackerBlePool::logReceived, &pool,
                         [this](const TeamTrackerBleLog &line) { m_lines.append(line.deviceUuid + QStringLiteral(" | ") + line.message); });
    }
    int count(const QString &fragment) const
    {
        int n = 0;
        for (const QString &line : m_lines)
            n += line.contains(fragment) ? 1 : 0;
        return n;
    }
    bool contains(const QString &fragment) const { return count(fragment) > 0; }
    QString all() const { return m_lines.join(QLatin1Char('\n')); }

private:
    QStringList m_lines;
};

QList<TeamTrackerBleEvent> events(const QSignalSpy &spy)
{
    QList<TeamTrackerBleEvent> list;
    for (const auto &arguments : spy)
        list.append(arguments.at(0).value<TeamTrackerBleEvent>());
    return list;
}

} // namespace

class TrackerPoolTest : public QObject
{
    Q_OBJECT

private:
    // A pool with the given trackers linked.
    static void link(Radio &radio, TeamActionTrackerBlePool &pool, const QList<ActionTrackerDevice> &devices)
    {
        for (const auto &device : devices) {
            const auto linked = radio.run(pool.connect(device));
            QVERIFY(linked);
            QVERIFY2(linked->ok(), qPrintable(linked->error()));
        }
        radio.advance(300ms);
    }

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<TeamTrackerBleEvent>();
        qRegisterMetaType<TeamTrackerBleLog>();
    }

    void sharedPoolsAreCountedPerTrimmedKey()
    {
        Radio radio;
        const QString key = QStringLiteral("7:12");
        auto *pool = TeamActionTrackerBlePool::acquireShared(key);
        QCOMPARE(TeamActionTrackerBlePool::acquireShared(QStringLiteral(" 7:12 ")), pool);
        QCOMPARE(TeamActionTrackerBlePool::sharedUserCount(key), 2);

        QVERIFY(radio.runVoid(TeamActionTrackerBlePool::releaseShared(key)));
        QCOMPARE(TeamActionTrackerBlePool::sharedPool(key), pool);

        // The last release waits for background work; a screen that comes back keeps the pool.
        pool->retainBackgroundWork();
        RunningVoid releasing(TeamActionTrackerBlePool::releaseShared(key));
        radio.advance(2s, 50ms);
        QVERIFY(!releasing.done());
        QCOMPARE(TeamActionTrackerBlePool::acquireShared(key), pool);
        QVERIFY(radio.advanceUntil([&] { return releasing.done(); }, 1s));
        QCOMPARE(TeamActionTrackerBlePool::sharedPool(key), pool);
        QVERIFY(!pool->isDisposed());

        RunningVoid last(TeamActionTrackerBlePool::releaseShared(key));
        radio.advance(1s, 50ms);
        QVERIFY(!last.done());
        pool->releaseBackgroundWork();
        pool->releaseBackgroundWork(); // never below zero
        QCOMPARE(pool->backgroundWorkHolds(), 0);
        QVERIFY(radio.advanceUntil([&] { return last.done(); }, 1s));
        QCOMPARE(TeamActionTrackerBlePool::sharedPool(key), nullptr);
        QCOMPARE(TeamActionTrackerBlePool::sharedUserCount(key), 0);
    }

    void connectAttemptsAndTheirPauses_data()
    {
        QTest::addColumn<int>("maxAttempts");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QList<qint64>>("pauses");
        QTest::newRow("0 attempts make one") << 0 << QStringLiteral("GATT connect failed") << QList<qint64>{};
        QTest::newRow("9 attempts make four") << 9 << QStringLiteral("GATT connect failed") << QList<qint64>{900, 1800, 2700};
        QTest::newRow("android gatt 133") << 4 << QStringLiteral("PlatformException(GATT_ERROR, android-code: 133)")
                                          << QList<qint64>{1800, 3600, 5400};
    }

    void connectAttemptsAndTheirPauses()
    {
        QFETCH(int, maxAttempts);
        QFETCH(QString, error);
        QFETCH(QList<qint64>, pauses);
        Radio radio;
        const auto tracker = radio.addTracker(idA, QStringLiteral("$ATP-000A1"));
        tracker->setConnectAnswer(testing::SimulatedBlePeripheral::Answer::refuses, BleErrorCode::operationFailed, error);
        TeamActionTrackerBlePool pool;
        PoolLog log(pool);

        const auto result = radio.run(pool.connect(deviceA(), maxAttempts), 60s);
        QVERIFY(result && !result->ok());
        QCOMPARE(result->error(), error);
        const int attempts = int(pauses.size()) + 1;
        QCOMPARE(radio.central->journalMatching(QStringLiteral("connect:") + idA).size(), attempts);
        for (int i = 1; i < attempts; ++i) {
            const qint64 previous = radio.central->timeOf(QStringLiteral("connect:") + idA, i - 1);
            const qint64 next = radio.central->timeOf(QStringLiteral("connect:") + idA, i);
            // 300 ms of refused connect, then the pause before the next attempt.
            QVERIFY2(qAbs(next - previous - 300 - pauses.at(i - 1)) <= 60,
                     qPrintable(QStringLiteral("%1 -> %2").arg(previous).arg(next)));
        }
        QVERIFY(log.contains(QStringLiteral("Подключение %1/%1 не прошло").arg(attempts)));
        if (error.contains(QLatin1String("133")))
            QVERIFY(log.contains(QStringLiteral("не прошло (Android GATT 133): ")));
        QVERIFY(pool.deviceIds().isEmpty());
        QVERIFY(!pool.serviceFor(idA));
    }

    void connectOfAReadyTrackerTouchesNothing()
    {
        Radio radio;
        const auto tracker = radio.addTracker(idA, QStringLiteral("$ATP-000A1"));
        TeamActionTrackerBlePool pool;
        QSignalSpy state(&pool, &TeamActionTrackerBlePool::stateChanged);
        link(radio, pool, {deviceA()});
        QCOMPARE(state.last().at(0).toInt(), 1);
        const int entries = int(radio.central->journal().size());
        QVERIFY(radio.run(pool.connect(deviceA()))->ok());
        QCOMPARE(int(radio.central->journal().size()), entries);
        QCOMPARE(tracker->connectCount(), 1);
        QCOMPARE(pool.connectedInfos(), (QList<ActionTrackerDevice>{deviceA()}));
        // Linked as the pool links: balanced priority, no record list.
        QCOMPARE(radio.central->journalMatching(QStringLiteral("priority:")), QStringList{QStringLiteral("priority:") + idA + QStringLiteral(":balanced")});
        QCOMPARE(tracker->commandCount(0x30), 0);
    }

    void currentPositionIsMatchedByTracker()
    {
        Radio radio;
        const auto a = radio.addTracker(idA, QStringLiteral("$ATP-000A1"));
        const auto b = radio.addTracker(idB, QStringLiteral("$ATP-000B2"));
        a->setPosition(55.7558, 37.6173);
        TeamActionTrackerBlePool pool;
        PoolLog log(pool);
        link(radio, pool, {deviceA(), deviceB()});
        QSignalSpy data(&pool, &TeamActionTrackerBlePool::dataReceived);

        QVERIFY(radio.run(pool.requestCurrentGps(idA))->ok());
        QCOMPARE(data.count(), 1);
        const auto event = events(data).first();
        QCOMPARE(event.deviceUuid, idA);
        QCOMPARE(event.deviceName, QStringLiteral("$ATP-000A1"));
        QCOMPARE(event.result.kind, 0x3B);
        QCOMPARE(event.result.gps->points.size(), 1);
        QVERIFY(std::abs(event.result.gps->points.first().latitude - 55.7558) < 1e-6);

        // Another tracker's reply is dropped and the request runs into its 350 ms window.
        data.clear();
        a->setSilent(0x3A);
        Running<Status> asking(pool.requestCurrentGps(idA));
        radio.advance(100ms, 10ms);
        b->sendRaw(SimulatedGpsTracker::currentPositionReply(55.0, 37.0, 1000));
        const qint64 askedAt = radio.elapsedMs();
        QVERIFY(radio.advanceUntil([&] { return asking.done(); }, 1s, 10ms));
        QVERIFY(asking.value().ok());
        QVERIFY(radio.elapsedMs() - askedAt <= 350);
        QCOMPARE(data.count(), 0);
        QVERIFY2(log.contains(idB + QStringLiteral(" | RX DROP cross-routed #1: owner=") + idA + QStringLiteral(" source=") + idB),
                 qPrintable(log.all()));
        QVERIFY(log.contains(QStringLiteral("ответ 3B/44/45 не пришёл за 350 ms")));

        // A reply later than the window arrives after the request ended: an orphan.
        a->setSilent(0x3A, false);
        a->setCommandReplyDelay(0x3A, 600ms);
        QVERIFY(radio.run(pool.requestCurrentGps(idA), 2s, 10ms)->ok());
        radio.advance(600ms, 10ms);
        QCOMPARE(data.count(), 0);
        QVERIFY(log.contains(QStringLiteral("RX DROP orphan live packet #1 type=3B")));
        QCOMPARE(pool.orphanLivePackets(), 1);

        // A compressed live packet of the polled tracker answers the request; a battery reply always passes.
        a->setSilent(0x3A);
        Running<Status> compressed(pool.requestCurrentGps(idA));
        radio.advance(50ms, 10ms);
        a->sendRaw(QByteArray::fromHex("440000c0f0f8130aa6730d0000"));
        QVERIFY(radio.advanceUntil([&] { return compressed.done(); }, 1s, 10ms));
        QCOMPARE(data.count(), 1);
        QCOMPARE(events(data).first().result.kind, 0x44);
        a->sendRaw(SimulatedGpsTracker::batteryReply(3.9, false));
        radio.advance(100ms);
        QCOMPARE(data.count(), 2);
        QCOMPARE(events(data).last().result.kind, 0x21);
    }

    void orphanLogsAreThinned()
    {
        Radio radio;
        const auto a = radio.addTracker(idA, QStringLiteral("$ATP-000A1"));
        TeamActionTrackerBlePool pool;
        PoolLog log(pool);
        link(radio, pool, {deviceA()});
        for (int i = 0; i < 201; ++i)
            a->sendRaw(SimulatedGpsTracker::currentPositionReply(55.0, 37.0, 1000));
        radio.advance(200ms);
        QCOMPARE(pool.orphanLivePackets(), 201);
        QCOMPARE(log.count(QStringLiteral("RX DROP orphan live packet #")), 7);
        QVERIFY(log.contains(QStringLiteral("#100 type=3B")));
        QVERIFY(log.contains(QStringLiteral("#200 type=3B")));
    }

    void downloadsFinishedRecords_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("firstTick");
        QTest::addColumn<int>("gapEvery");
        QTest::addColumn<int>("mtu");
        QTest::newRow("absolute chunks") << int(Encoding::absolute) << 0 << 0 << 247;
        QTest::newRow("absolute chunks, small mtu") << int(Encoding::absolute) << 0 << 0 << 40;
        QTest::newRow("C: 500 ms ticks with gaps") << int(Encoding::compressed500ms) << 4 << 7 << 247;
        QTest::newRow("C: small mtu") << int(Encoding::compressed500ms) << 0 << 5 << 30;
        QTest::newRow("D: 100 ms ticks") << int(Encoding::compressed100ms) << 10 << 9 << 100;
        QTest::newRow("E: past 65535 ticks") << int(Encoding::compressed100ms) << 65'540 << 0 << 60;
        QTest::newRow("D then E across 65535 ticks") << int(Encoding::compressed100ms) << 65'500 << 11 << 40;
    }

    void downloadsFinishedRecords()
    {
        QFETCH(int, encoding);
        QFETCH(int, firstTick);
        QFETCH(int, gapEvery);
        QFETCH(int, mtu);
        Radio radio;
        const auto a = radio.addTracker(idA, QStringLiteral("$ATP-000A1"));
        a->setMtu(mtu);
        SimulatedGpsTracker::RecordSpec spec;
        spec.fileId = 4;
        spec.encoding = Encoding(encoding);
        spec.pointCount = 120;
        spec.firstTick = firstTick;
        spec.gapEvery = gapEvery;
        a->addRecord(spec);
        a->addRecord({5, 1503, 40'000'000, 41'000'000, 1});
        TeamActionTrackerBlePool pool;
        link(radio, pool, {deviceA()});
        QSignalSpy data(&pool, &TeamActionTrackerBlePool::dataReceived);

        const auto records = radio.run(pool.requestRecordListFor(idA));
        QVERIFY(records && records->ok());
        QVERIFY(!records->value().isEmpty());
        const ActionTrackerRecord record = records->value().first();
        QCOMPARE(record.fileId, 4);
        QCOMPARE(record.state, ActionTrackerRecordState::finished);
        data.clear();

        const auto points = radio.run(pool.downloadFinishedRecord(idA, record), 60s);
        QVERIFY(points);
        QVERIFY2(points->ok(), qPrintable(points->error()));
        const auto expected = a->recordedPoints(4);
        QCOMPARE(points->value().size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(points->value().at(i).timeMs, expected.at(i).timeMs);
            QVERIFY(std::abs(points->value().at(i).latitude - expected.at(i).latitude) < 1e-9);
            QVERIFY(std::abs(points->value().at(i).longitude - expected.at(i).longitude) < 1e-9);
        }
        QCOMPARE(data.count(), 0); // nothing of a tracker in transfer reaches the data stream
        QVERIFY(!pool.offlineTransferActive());
        QVERIFY(!pool.serviceFor(idA)->selectedRecord());
    }

    void downloadRefusals()
    {
        Radio radio;
        const auto a = radio.addTracker(idA, QStringLiteral("$ATP-000A1"));
        a->addRecord({3, 1503, 40'000'000, 41'000'000, 1});
        TeamActionTrackerBlePool pool;
        link(radio, pool, {deviceA()});
        const auto records = radio.run(pool.requestRecordListFor(idA));
        const ActionTrackerRecord recording = records->value().first();

        QCOMPARE(radio.run(pool.downloadFinishedRecord(idA, recording))->error(),
                 QStringLiteral("Файл 3 ещё не finished (recording)"));
        ActionTrackerRecord finished = recording;
        finished.state = ActionTrackerRecordState::finished;
        QCOMPARE(radio.run(pool.downloadFinishedRecord(idB, finished))->error(),
                 QStringLiteral("GPS ") + idB + QStringLiteral(" не найден в командном pool"));
        QCOMPARE(radio.run(pool.requestRecordListFor(idB))->error(),
                 QStringLiteral("GPS ") + idB + QStringLiteral(" не найден в командном pool"));

        pool.setLivePolling(true);
        QCOMPARE(radio.run(pool.downloadFinishedRecord(idA, finished))->error(),
                 QStringLiteral("Офлайн-файл нельзя скачивать во время Team Live"));
        QCOMPARE(radio.run(pool.requestRecordListFor(idA))->error(),
                 QStringLiteral("Полный запрос списка записей выполняется только вне Team Live"));
        pool.setLivePolling(false);

        a->setSilent(0x30);
        const qint64 start = radio.elapsedMs();
        const auto silent = radio.run(pool.requestRecordListFor(idA), 20s, 100ms);
        QVERIFY(silent && !silent->ok());
        QVERIFY(silent->error().contains(QStringLiteral("Истекло время ожидания BLE")));
        QVERIFY(radio.elapsedMs() - start >= 12'000);
    }

    void silentDownloadEndsAfter35Seconds_data()
    {
        QTest::addColumn<bool>("stall");
        QTest::newRow("transfer stalls") << true;
        QTest::newRow("end of file never comes") << false;
    }

    void silentDownloadEndsAfter35Seconds()
    {
        QFETCH(bool, stall);
        Radio radio;
        const auto a = radio.addTracker(idA, QStringLiteral("$ATP-000A1"));
        a->addRecord({1, 1503, 36'000'000, 39'600'000, 2, Encoding::compressed500ms, 200});
        a->setMtu(30);
        if (stall)
            a->stallFileAfterPackets(3);
        else
            a->setOmitEndOfFile(true);
        TeamActionTrackerBlePool pool;
        link(radio, pool, {deviceA()});
        const ActionTrackerRecord record = radio.run(pool.requestRecordListFor(idA))->value().first();

        const qint64 start = radio.elapsedMs();
        const auto points = radio.run(pool.downloadFinishedRecord(idA, record), 60s, 100ms);
        QVERIFY(points && !points->ok());
        QVERIFY2(points->error().startsWith(QStringLiteral("file 1: нет новых BLE-данных 35s · получено ")),
                 qPrintable(points->error()));
        QVERIFY(points->error().endsWith(QStringLiteral(" точек; повтор после reconnect")));
        const qint64 took = radio.elapsedMs() - start;
        QVERIFY2(took >= 35'000 && took <= 41'000, qPrintable(QString::number(took)));
        QVERIFY(!pool.offlineTransferActive());
    }

    void longDownloadEndsAfter900Seconds()
    {
        Radio radio;
        const auto a = radio.addTracker(idA, QStringLiteral("$ATP-000A1"));
        a->setMtu(30); // 9 pairs a packet
        a->setPacketInterval(20s);
        a->addRecord({1, 1503, 36'000'000, 39'600'000, 2, Encoding::compressed500ms, 600});
        TeamActionTrackerBlePool pool;
        link(radio, pool, {deviceA()});
        const ActionTrackerRecord record = radio.run(pool.requestRecordListFor(idA))->value().first();

        const qint64 start = radio.elapsedMs();
        const auto points = radio.run(pool.downloadFinishedRecord(idA, record), 1000s, 250ms);
        QVERIFY(points && !points->ok());
        QVERIFY2(points->error().startsWith(QStringLiteral("file 1: общий timeout · получено ")), qPrintable(points->error()));
        const qint64 took = radio.elapsedMs() - start;
        QVERIFY2(took >= 900'000 && took <= 906'000, qPrintable(QString::number(took)));
    }

    void linkLostDuringADownload()
    {
        Radio radio;
        const auto a = radio.addTracker(idA, QStringLiteral("$ATP-000A1"));
        a->addRecord({1, 1503, 36'000'000, 39'600'000, 2, Encoding::compressed500ms, 400});
        a->setMtu(40);
        TeamActionTrackerBlePool pool;
        PoolLog log(pool);
        link(radio, pool, {deviceA()});
        const ActionTrackerRecord record = radio.run(pool.requestRecordListFor(idA))->value().first();
        a->dropLinkAtPacket(4);

        const qint64 start = radio.elapsedMs();
        const auto points = radio.run(pool.downloadFinishedRecord(idA, record), 20s, 50ms);
        QVERIFY(points && !points->ok());
        QVERIFY2(points->error().startsWith(QStringLiteral("BLE оборвался при чтении offline-файла · получено ")),
                 qPrintable(points->error()));
        QVERIFY(radio.elapsedMs() - start <= 6'000);
        QVERIFY(!pool.isConnected(idA));
        QCOMPARE(pool.deviceIds(), QStringList{idA}); // the tracker stays registered for a reconnect
    }

    void newLiveBreaksOffRecovery()
    {
        Radio radio;
        const auto a = radio.addTracker(idA, QStringLiteral("$ATP-000A1"));
        a->addRecord({1, 1503, 36'000'000, 39'600'000, 2, Encoding::compressed500ms, 300});
        a->setMtu(30);
        a->setPacketInterval(500ms);
        TeamActionTrackerBlePool pool;
        PoolLog log(pool);
        link(radio, pool, {deviceA()});
        const ActionTrackerRecord record = radio.run(pool.requestRecordListFor(idA))->value().first();

        Running<Result<QList<ActionTrackerGpsPoint>>> download(pool.downloadFinishedRecord(idA, record));
        radio.advance(3s);
        QVERIFY(pool.offlineTransferActive());
        const auto paused = radio.run(pool.pauseOfflineRecoveryForLive(), 10s);
        QVERIFY(paused && paused->ok());
        QCOMPARE(paused->value(), QList<ActionTrackerDevice>{deviceA()});
        QVERIFY(radio.advanceUntil([&] { return download.done(); }, 1s));
        QVERIFY(download.value().ok());
        QVERIFY(download.value().value().isEmpty());
        QVERIFY(log.contains(QStringLiteral("OFFLINE RECOVERY PAUSE · приоритет новому Team Live")));
        QVERIFY(!pool.isConnected(idA));
        QCOMPARE(pool.deviceIds(), QStringList{idA});

        // Nothing busy: nothing to pause.
        const auto idle = radio.run(pool.pauseOfflineRecoveryForLive());
        QVERIFY(idle->ok() && idle->value().isEmpty());
    }

    void keepAlivePingsReadyTrackersAndRevivesLostOnes()
    {
        Radio radio;
        const auto a = radio.addTracker(idA, QStringLiteral("$ATP-000A1"));
        TeamActionTrackerBlePool pool;
        PoolLog log(pool);
        QSignalSpy state(&pool, &TeamActionTrackerBlePool::stateChanged);
        link(radio, pool, {deviceA()});
        QCOMPARE(a->commandCount(0x20), 1); // the link's own request at connect

        radio.advance(20s, 100ms);
        QCOMPARE(a->commandCount(0x20), 3); // a ping when 8 whole seconds passed, twice

        pool.setLivePolling(true);
        radio.advance(20s, 100ms);
        QCOMPARE(a->commandCount(0x20), 3); // the keep-alive rests during a Live
        pool.setLivePolling(false);

        // A lost tracker is tried again at most every 30 s, without scanning.
        a->setInRange(false);
        radio.advance(100ms);
        const int before = int(radio.central->journalMatching(QStringLiteral("connect:") + idA).size());
        radio.advance(50s, 100ms);
        QCOMPARE(int(radio.central->journalMatching(QStringLiteral("connect:") + idA).size()) - before, 2);
        QCOMPARE(radio.central->scanStartCount(), 0);
        a->setInRange(true);
        const int emitted = int(state.count());
        QVERIFY(radio.advanceUntil([&] { return pool.isConnected(idA); }, 40s, 100ms));
        QVERIFY(log.contains(QStringLiteral("Предстартовый BLE-канал восстановлен автоматически")));
        QVERIFY(state.count() > emitted);
        QCOMPARE(state.last().at(0).toInt(), 1);
    }

    void livePollingRules()
    {
        Radio radio;
        const auto a = radio.addTracker(idA, QStringLiteral("$ATP-000A1"));
        radio.addTracker(idB, QStringLiteral("$ATP-000B2"));
        TeamActionTrackerBlePool pool;
        link(radio, pool, {deviceA()});

        pool.setLivePolling(true);
        pool.setLivePolling(true);
        QCOMPARE(ActionTrackerBleService::teamLiveGuardCount(), 1);
        QVERIFY(pool.serviceFor(idA)->livePollingActive());
        QCOMPARE(radio.run(pool.connect(deviceB()))->error(),
                 QStringLiteral("Новый BLE-канал нельзя открывать во время Team Live. Дождитесь Stop."));

        a->dropLink();
        radio.advance(50ms);
        const int writes = int(radio.central->journalMatching(QStringLiteral("write:")).size());
        QCOMPARE(radio.run(pool.requestCurrentGps(idA))->error(),
                 QStringLiteral("TX/RX GPS ") + idA + QStringLiteral(" не готов · ожидаю BLE watchdog"));
        QVERIFY(radio.run(pool.requestBattery(idA))->ok());
        QCOMPARE(int(radio.central->journalMatching(QStringLiteral("write:")).size()), writes);
        QCOMPARE(radio.run(pool.requestCurrentGps(idB))->error(), QStringLiteral("GPS ") + idB + QStringLiteral(" не подключён"));
        QVERIFY(!radio.run(pool.ensureRecoveryConnection(idA, QStringLiteral("$ATP-000A1"))).value_or(true));

        pool.setLivePolling(false);
        pool.setLivePolling(false);
        QCOMPARE(ActionTrackerBleService::teamLiveGuardCount(), 0);
        QVERIFY(!pool.serviceFor(idA)->livePollingActive());
    }

    void watchdogReconnectIsSingleFlight()
    {
        Radio radio;
        const auto a = radio.addTracker(idA, QStringLiteral("$ATP-000A1"));
        const auto b = radio.addTracker(idB, QStringLiteral("$ATP-000B2"));
        TeamActionTrackerBlePool pool;
        PoolLog log(pool);
        link(radio, pool, {deviceA(), deviceB()});
        pool.setLivePolling(true);
        a->dropLink();
        radio.advance(50ms);
        const int batteryBefore = a->commandCount(0x20);

        Running<bool> first(pool.recoverConnection(idA, QStringLiteral("нет GPS 12s")));
        Running<bool> second(pool.recoverConnection(idB, QStringLiteral("нет GPS 12s")));
        radio.advance(20ms);
        QVERIFY(second.done());
        QVERIFY(!second.value());
        QVERIFY(pool.watchdogRecoveryActive());
        QVERIFY(log.contains(QStringLiteral("BLE watchdog: восстановление ") + idA
                             + QStringLiteral(" уже идёт · новый reconnect не ставлю в очередь")));
        const int bWrites = b->commandCount(0x3A);
        QVERIFY(radio.run(pool.requestCurrentGps(idB))->ok()); // skipped while the watchdog works
        QCOMPARE(b->commandCount(0x3A), bWrites);

        QVERIFY(radio.advanceUntil([&] { return first.done(); }, 20s));
        QVERIFY(first.value());
        QVERIFY(!pool.watchdogRecoveryActive());
        QVERIFY(pool.isConnected(idA));
        QVERIFY(log.contains(QStringLiteral("BLE watchdog: канал восстановлен · Live GPS продолжен")));
        QCOMPARE(a->commandCount(0x20), batteryBefore + 1);
        QCOMPARE(radio.central->scanStartCount(), 0);
        pool.setLivePolling(false);
    }

    void watchdogRescueScanAtMostEvery90Seconds()
    {
        Radio radio;
        const auto a = radio.addTracker(idA, QStringLiteral("$ATP-000A1"));
        TeamActionTrackerBlePool pool;
        PoolLog log(pool);
        link(radio, pool, {deviceA()});
        pool.setLivePolling(true);
        a->setInRange(false);
        radio.advance(50ms);

        QVERIFY(!radio.run(pool.recoverConnection(idA, QStringLiteral("нет GPS")), 40s, 100ms).value_or(true));
        QCOMPARE(radio.central->scanStartCount(), 1);
        QVERIFY(log.contains(QStringLiteral("BLE watchdog: общий rescue scan выполнен · следующий не раньше 90s")));
        QVERIFY(log.contains(QStringLiteral("BLE watchdog: датчик пока далеко · Live не останавливаю")));

        QVERIFY(!radio.run(pool.recoverConnection(idA, QStringLiteral("нет GPS")), 40s, 100ms).value_or(true));
        QCOMPARE(radio.central->scanStartCount(), 1);
        QVERIFY(log.contains(QStringLiteral("BLE reconnect direct wait: scan во время Team Live запрещён")));
        pool.setLivePolling(false);
    }

    void hungTrackerDoesNotHoldThePool()
    {
        Radio radio;
        const auto a = radio.addTracker(idA, QStringLiteral("$ATP-000A1"));
        const auto b = radio.addTracker(idB, QStringLiteral("$ATP-000B2"));
        TeamActionTrackerBlePool pool;
        link(radio, pool, {deviceA(), deviceB()});
        pool.setLivePolling(true);
        a->setWriteAnswer(testing::SimulatedBlePeripheral::Answer::hangs);
        QSignalSpy data(&pool, &TeamActionTrackerBlePool::dataReceived);

        Running<Status> stuck(pool.requestCurrentGps(idA));
        Running<Status> next(pool.requestCurrentGps(idB));
        QVERIFY(radio.advanceUntil([&] { return stuck.done() && next.done(); }, 20s, 100ms));
        QVERIFY(!stuck.value().ok());
        QVERIFY(stuck.value().error().contains(QStringLiteral("запись команды")));
        QVERIFY(next.value().ok());
        QCOMPARE(b->commandCount(0x3A), 1);
        QCOMPARE(events(data).size(), 1);
        QCOMPARE(events(data).first().deviceUuid, idB);
        QVERIFY(radio.elapsedMs() < 30'000);
        pool.setLivePolling(false);
    }

    void disconnectBreaksOffOutstandingRequests()
    {
        Radio radio;
        const auto a = radio.addTracker(idA, QStringLiteral("$ATP-000A1"));
        radio.addTracker(idB, QStringLiteral("$ATP-000B2"));
        a->setSilent(0x30);
        TeamActionTrackerBlePool pool;
        PoolLog log(pool);
        link(radio, pool, {deviceA(), deviceB()});

        Running<Result<QList<ActionTrackerRecord>>> records(pool.requestRecordListFor(idA));
        radio.advance(200ms);
        QVERIFY(radio.runVoid(pool.disconnect(idA)));
        QVERIFY(radio.advanceUntil([&] { return records.done(); }, 1s));
        QCOMPARE(records.value().error(), QStringLiteral("BLE ") + idA + QStringLiteral(" отключён"));
        QCOMPARE(pool.deviceIds(), QStringList{idB});

        link(radio, pool, {deviceA()});
        const auto dropped = radio.run(pool.disconnectExcept({idA}));
        QCOMPARE(*dropped, QList<ActionTrackerDevice>{deviceB()});
        QVERIFY(log.contains(idB + QStringLiteral(" | BLE LIVE CAPACITY: отключаю канал вне текущего состава")));
        QCOMPARE(pool.deviceIds(), QStringList{idA});

        QSignalSpy state(&pool, &TeamActionTrackerBlePool::stateChanged);
        QVERIFY(radio.runVoid(pool.dispose()));
        QVERIFY(pool.deviceIds().isEmpty());
        QCOMPARE(radio.run(pool.connect(deviceA()))->error(), QStringLiteral("Team BLE pool уже закрыт"));
        QCOMPARE(state.count(), 0);
    }

    void recoveryConnectAfterStop()
    {
        Radio radio;
        const auto a = radio.addTracker(idA, QStringLiteral("$ATP-000A1"));
        TeamActionTrackerBlePool pool;
        PoolLog log(pool);

        QVERIFY(*radio.run(pool.ensureRecoveryConnection(idA, QStringLiteral("  $ATP-000A1 "))));
        QCOMPARE(pool.connectedInfos().first().name, QStringLiteral("$ATP-000A1"));
        QCOMPARE(pool.connectedInfos().first().rssi, -100);
        QVERIFY(*radio.run(pool.ensureRecoveryConnection(idA, QString())));

        radio.addTracker(idB, QStringLiteral("$ATP-000B2"))->setInRange(false);
        QVERIFY(!*radio.run(pool.ensureRecoveryConnection(idB, QString()), 40s, 100ms));
        QCOMPARE(radio.central->journalMatching(QStringLiteral("connect:") + idB).size(), 1);
        QVERIFY(log.contains(idB + QStringLiteral(" | POST-STOP AUTO RECOVERY: GPS пока не переподключён: ")));
        Q_UNUSED(a)
    }
};

VELMORANDA_TEST(TrackerPoolTest)
#include "tracker_pool_test.moc"
