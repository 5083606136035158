#include "ble_test_fixture.h"

#include "presentation/tracker/services/tracker_permissions.h"

#include "tests/support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

using namespace bletest;
using platform::BleErrorCode;
using Profile = SimulatedGpsTracker::Profile;
using Answer = testing::SimulatedBlePeripheral::Answer;

namespace {

const QString trackerId = QStringLiteral("C0:11:22:33:44:01");
const QString otherId = QStringLiteral("C0:11:22:33:44:02");
const QString nusNotify = QStringLiteral("6E400003-B5A3-F393-E0A9-E50E24DCCA9E");

ActionTrackerDevice target(const QString &id = trackerId, const QString &name = QStringLiteral("$ATP-00123"))
{
    return ActionTrackerDevice{id, name, -55};
}

QList<ActionTrackerParseResult> results(const QSignalSpy &spy)
{
    QList<ActionTrackerParseResult> list;
    for (const auto &arguments : spy)
        list.append(arguments.at(0).value<ActionTrackerParseResult>());
    return list;
}

} // namespace

class TrackerLinkTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<ActionTrackerParseResult>();
        qRegisterMetaType<QList<ActionTrackerDevice>>();
    }

    void connectsOverNordicUartAndAsksForStateAndRecords()
    {
        Radio radio;
        const auto tracker = radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        ActionTrackerBleService link;
        LogCollector logs(link);
        QSignalSpy data(&link, &ActionTrackerBleService::dataReceived);

        QVERIFY(radio.run(link.init())->ok());
        const auto connected = radio.run(link.connect(target()));
        QVERIFY(connected);
        QVERIFY2(connected->ok(), qPrintable(connected->error()));
        radio.advance(200ms);

        QVERIFY(link.isCommandChannelOpen());
        QVERIFY(link.commandPairIsOfficial());
        QCOMPARE(link.connectedInfo()->id, trackerId);
        QCOMPARE(radio.central->journal(),
                 (QStringList{QStringLiteral("connect:") + trackerId, QStringLiteral("connected:") + trackerId,
                              QStringLiteral("discover:") + trackerId, QStringLiteral("notify:") + trackerId + ':' + nusNotify,
                              QStringLiteral("priority:") + trackerId + QStringLiteral(":high"),
                              QStringLiteral("write:") + trackerId + QStringLiteral(":20"),
                              QStringLiteral("write:") + trackerId + QStringLiteral(":30")}));
        QVERIFY(logs.contains(QStringLiteral("BLE TX/RX найден (official/NUS): TX=6E400002-B5A3-F393-E0A9-E50E24DCCA9E "
                                             "RX=6E400003-B5A3-F393-E0A9-E50E24DCCA9E")));
        const auto decoded = results(data);
        QVERIFY(!decoded.isEmpty());
        QCOMPARE(decoded.first().kind, 0x21);
        QVERIFY(decoded.first().battery);
        QCOMPARE(decoded.first().battery->voltage, 4.12);
        QVERIFY(logs.contains(QStringLiteral("RX 21 00 9C 01 01")));
        QCOMPARE(tracker->commandCount(0x30), 1);
    }

    void choosesTheCommandPair_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("official");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nordic uart") << int(Profile::nordicUart) << true << true << QStringLiteral("official/NUS");
        QTest::newRow("nordic uart after another service")
            << int(Profile::nordicUartAfterOtherService) << true << true << QStringLiteral("official/NUS");
        QTest::newRow("auto profile") << int(Profile::autoProfile) << true << false
                                      << QStringLiteral("BLE AUTO PROFILE: service=0000FFE0-0000-1000-8000-00805F9B34FB "
                                                        "notify=0000FFE1-0000-1000-8000-00805F9B34FB "
                                                        "write=0000FFE1-0000-1000-8000-00805F9B34FB");
        QTest::newRow("notify and write in different services")
            << int(Profile::splitAcrossServices) << false << false
            << QStringLiteral("0000FFE0-0000-1000-8000-00805F9B34FB [  0000FFE1-0000-1000-8000-00805F9B34FB(read,notify)]"
                              " | 0000FFF0-0000-1000-8000-00805F9B34FB [  0000FFF2-0000-1000-8000-00805F9B34FB(write)]");
        QTest::newRow("no command characteristics")
            << int(Profile::noCommandPair) << false << false
            << QStringLiteral("Services: 0000180A-0000-1000-8000-00805F9B34FB [  00002A29-0000-1000-8000-00805F9B34FB(read)]");
    }

    void choosesTheCommandPair()
    {
        QFETCH(int, profile);
        QFETCH(bool, linked);
        QFETCH(bool, official);
        QFETCH(QString, expected);
        Radio radio;
        radio.addTracker(trackerId, QStringLiteral("$ATP-00123"), Profile(profile));
        ActionTrackerBleService link;
        LogCollector logs(link);

        const auto result = radio.run(link.connect(target(), false));
        QVERIFY(result);
        QCOMPARE(result->ok(), linked);
        if (linked) {
            QCOMPARE(link.commandPairIsOfficial(), official);
            QVERIFY2(logs.contains(expected), qPrintable(logs.lines().join('\n')));
        } else {
            QVERIFY(result->error().startsWith(
                QStringLiteral("Это BLE-устройство найдено, но не похоже на GPS-датчик: не найдены RX/TX характеристики. "
                               "Services: ")));
            QVERIFY2(result->error().contains(expected), qPrintable(result->error()));
            QVERIFY(!link.isCommandChannelOpen());
            QVERIFY(radio.central->journalMatching(QStringLiteral("write:")).isEmpty());
        }
    }

    void autoProfileTakesCommandsOnlyAfterAValidBatteryReply()
    {
        Radio radio;
        const auto device = radio.addTracker(trackerId, QStringLiteral("Beacon 7"), Profile::autoProfile);
        device->truncateNextReply(0x21, 4); // the first answer to 0x20 is not a battery reply
        ActionTrackerBleService link;
        LogCollector logs(link);

        QVERIFY(radio.run(link.connect(target(trackerId, QStringLiteral("Beacon 7")), false))->ok());
        radio.advance(200ms);
        const auto refused = radio.run(link.requestRecordList());
        QVERIFY(refused && !refused->ok());
        QVERIFY(refused->error().contains(QStringLiteral("не подтвердило протокол GPS-датчика")));
        QCOMPARE(device->commandCount(0x30), 0);
        QCOMPARE(device->commandCount(0x3A), 0);

        QVERIFY(radio.run(link.requestBatteryAndGpsState())->ok());
        radio.advance(200ms);
        QVERIFY(logs.contains(QStringLiteral("BLE AUTO PROFILE подтверждён")));
        QVERIFY(radio.run(link.requestRecordList())->ok());
        QCOMPARE(device->commandCount(0x30), 1);
    }

    void alreadyLinkedTrackerIsNotWrittenAgain()
    {
        Radio radio;
        const auto tracker = radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        ActionTrackerBleService link;
        LogCollector logs(link);
        QVERIFY(radio.run(link.connect(target(), false))->ok());
        radio.advance(200ms);
        const int writes = radio.central->journalMatching(QStringLiteral("write:")).size();

        QVERIFY(radio.run(link.connect(target(), true))->ok());
        radio.advance(1s);
        QVERIFY(logs.contains(QStringLiteral("GPS-датчик уже подключён: $ATP-00123")));
        QCOMPARE(radio.central->journalMatching(QStringLiteral("write:")).size(), writes);
        QCOMPARE(tracker->connectCount(), 1);
    }

    void connectionQueueRunsOneConnectAtATime_data()
    {
        QTest::addColumn<bool>("firstFails");
        QTest::newRow("first succeeds") << false;
        QTest::newRow("first fails") << true;
    }

    void connectionQueueRunsOneConnectAtATime()
    {
        QFETCH(bool, firstFails);
        Radio radio;
        const auto first = radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        radio.addTracker(otherId, QStringLiteral("$ATP-00456"));
        if (firstFails)
            first->setConnectAnswer(Answer::refuses, BleErrorCode::operationFailed, QStringLiteral("GATT_ERROR 133"));
        ActionTrackerBleService a;
        ActionTrackerBleService b;

        Running<Status> runA(a.connect(target(), false));
        Running<Status> runB(b.connect(target(otherId, QStringLiteral("$ATP-00456")), false));
        QVERIFY(radio.advanceUntil([&] { return runA.done() && runB.done(); }, 30s));
        QCOMPARE(runA.value().ok(), !firstFails);
        QVERIFY2(runB.value().ok(), qPrintable(runB.value().error()));
        QCOMPARE(radio.central->maxConcurrentConnects(), 1);

        const QStringList journal = radio.central->journal();
        const qsizetype secondStarts = journal.indexOf(QStringLiteral("connect:") + otherId);
        QVERIFY(secondStarts > 0);
        for (qsizetype i = secondStarts; i < journal.size(); ++i)
            QVERIFY2(!journal.at(i).contains(trackerId) || journal.at(i).startsWith(QStringLiteral("write:")),
                     qPrintable(journal.join('\n')));
        if (!firstFails)
            QVERIFY(journal.indexOf(QStringLiteral("notify:") + trackerId + ':' + nusNotify) < secondStarts);
    }

    // Each step ends 15 s after it began, not before. Bug caught in each row: that step
    // awaited without its limit, or with another one.
    void hungStepEndsByItsTimeLimitAndReleasesTheQueue_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("began"); // the journal entry of the step
        QTest::newRow("connect never answers") << QStringLiteral("connect") << QStringLiteral("подключение к $ATP-00123")
                                               << QStringLiteral("connect:") + trackerId;
        QTest::newRow("discovery never answers") << QStringLiteral("discovery") << QStringLiteral("обнаружение сервисов")
                                                 << QStringLiteral("discover:") + trackerId;
        QTest::newRow("notification set-up never answers")
            << QStringLiteral("notify") << QStringLiteral("включение уведомлений RX") << QStringLiteral("notify:") + trackerId;
    }

    void hungStepEndsByItsTimeLimitAndReleasesTheQueue()
    {
        QFETCH(QString, step);
        QFETCH(QString, message);
        QFETCH(QString, began);
        Radio radio;
        const auto hung = radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        radio.addTracker(otherId, QStringLiteral("$ATP-00456"));
        if (step == QStringLiteral("connect"))
            hung->setConnectAnswer(Answer::hangs);
        else if (step == QStringLiteral("discovery"))
            hung->setDiscoveryAnswer(Answer::hangs);
        else
            hung->setNotifyAnswer(Answer::hangs);
        ActionTrackerBleService a;
        ActionTrackerBleService b;

        Running<Status> runA(a.connect(target(), false));
        Running<Status> runB(b.connect(target(otherId, QStringLiteral("$ATP-00456")), false));
        QVERIFY(radio.advanceUntilRecorded(began));
        radio.advanceToAfter(began, 14900ms);
        QVERIFY(!runA.done());
        QVERIFY(radio.central->journalMatching(QStringLiteral("connect:") + otherId).isEmpty());
        radio.advanceToAfter(began, 15100ms);
        QVERIFY(runA.done());
        QVERIFY(!runA.value().ok());
        QCOMPARE(runA.value().error(), QStringLiteral("Истекло время ожидания BLE: %1 (15 с)").arg(message));
        QVERIFY(!a.isCommandChannelOpen());
        QVERIFY(!a.isConnecting());

        QVERIFY(radio.advanceUntil([&] { return runB.done(); }, 5s));
        QVERIFY2(runB.value().ok(), qPrintable(runB.value().error()));
        QVERIFY(b.isCommandChannelOpen());
    }

    void dropsForeignPacketsAndKeepsTruncatedOnesBare()
    {
        Radio radio;
        const auto tracker = radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        ActionTrackerBleService link;
        LogCollector logs(link);
        QVERIFY(radio.run(link.connect(target(), false))->ok());
        radio.advance(200ms);
        QSignalSpy data(&link, &ActionTrackerBleService::dataReceived);

        tracker->sendNextReplyFrom(0x21, QStringLiteral("AA:BB:CC:DD:EE:99"));
        QVERIFY(radio.run(link.requestBatteryAndGpsState())->ok());
        radio.advance(200ms);
        QCOMPARE(data.count(), 0);
        QVERIFY(logs.contains(QStringLiteral("RX DROP foreign characteristic: expected=") + trackerId
                              + QStringLiteral(" source=AA:BB:CC:DD:EE:99")));

        tracker->truncateNextReply(0x21, 4);
        QVERIFY(radio.run(link.requestBatteryAndGpsState())->ok());
        radio.advance(200ms);
        QCOMPARE(data.count(), 1);
        const auto bare = results(data).first();
        QCOMPARE(bare.kind, 0x21);
        QVERIFY(!bare.battery);
        QCOMPARE(bare.rawHex(), QStringLiteral("21 00 9C 01"));
    }

    void recordListFollowsTheMtu_data()
    {
        QTest::addColumn<int>("mtu");
        QTest::addColumn<QList<int>>("perPacket");
        QTest::newRow("mtu 247: one packet") << 247 << QList<int>{3};
        QTest::newRow("mtu 48: two entries a packet") << 48 << QList<int>{2, 1};
        QTest::newRow("mtu 25: one entry a packet") << 25 << QList<int>{1, 1, 1};
    }

    void recordListFollowsTheMtu()
    {
        QFETCH(int, mtu);
        QFETCH(QList<int>, perPacket);
        Radio radio;
        const auto tracker = radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        tracker->setMtu(mtu);
        for (int fileId = 1; fileId <= 3; ++fileId)
            tracker->addRecord({fileId, 1503, 36'000'000 + fileId * 1000, 39'600'000, 2});
        ActionTrackerBleService link;
        QVERIFY(radio.run(link.connect(target(), false))->ok());
        radio.advance(200ms);
        QSignalSpy data(&link, &ActionTrackerBleService::dataReceived);

        QVERIFY(radio.run(link.requestRecordList())->ok());
        radio.advance(500ms);
        QList<int> counts;
        QList<int> fileIds;
        for (const auto &result : results(data)) {
            QCOMPARE(result.kind, 0x31);
            counts.append(int(result.records.size()));
            for (const auto &record : result.records)
                fileIds.append(record.fileId);
        }
        QCOMPARE(counts, perPacket);
        QCOMPARE(fileIds, (QList<int>{1, 2, 3}));
    }

    void endOfFileClearsTheSelectedRecord()
    {
        Radio radio;
        const auto tracker = radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        tracker->addRecord({7, 1503, 36'000'000, 39'600'000, 2, SimulatedGpsTracker::FileEncoding::compressed500ms, 30});
        ActionTrackerBleService link;
        LogCollector logs(link);
        QVERIFY(radio.run(link.connect(target(), false))->ok());
        radio.advance(200ms);
        QSignalSpy data(&link, &ActionTrackerBleService::dataReceived);
        QVERIFY(radio.run(link.requestRecordList())->ok());
        radio.advance(300ms);
        const ActionTrackerRecord record = results(data).last().records.first();
        data.clear();

        QVERIFY(radio.run(link.requestGpsRecord(record))->ok());
        QCOMPARE(link.selectedRecord()->fileId, 7);
        radio.advance(1s);
        QVERIFY(!link.selectedRecord());
        QVERIFY(logs.contains(QStringLiteral("GPS record transfer finished · file=7 · selectedRecord cleared")));
        QList<ActionTrackerGpsPoint> points;
        for (const auto &result : results(data)) {
            if (result.gps)
                points.append(result.gps->points);
        }
        QCOMPARE(points.size(), 30);
        QCOMPARE(results(data).last().kind, 0x48);

        // Without a selected record a compressed 500 ms packet is not a track any more.
        data.clear();
        QByteArray packet = QByteArray::fromHex("43000000a0c3e613e0a0f40c0102");
        tracker->sendRaw(packet);
        radio.advance(200ms);
        QCOMPARE(data.count(), 1);
        QCOMPARE(results(data).first().kind, 0x43);
        QVERIFY(!results(data).first().gps);
    }

    void lostLinkReconnectsDirectlyBeforeTheNextWrite()
    {
        Radio radio;
        const auto tracker = radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        ActionTrackerBleService link;
        LogCollector logs(link);
        QVERIFY(radio.run(link.connect(target(), false))->ok());
        radio.advance(200ms);

        tracker->dropLink();
        radio.advance(50ms);
        QVERIFY(!link.isCommandChannelOpen());
        QCOMPARE(link.connectedInfo()->id, trackerId);
        QVERIFY(logs.contains(QStringLiteral("BLE вне зоны: $ATP-00123. Канал TX/RX закрыт, Live не останавливаю")));

        const auto written = radio.run(link.requestCurrentGpsCandidate());
        QVERIFY(written && written->ok());
        QCOMPARE(tracker->connectCount(), 2);
        QCOMPARE(tracker->commandCount(0x3A), 1);
        QCOMPARE(radio.central->scanStartCount(), 0);
        QVERIFY(logs.indexOf(QStringLiteral("BLE reconnect direct: $ATP-00123")) < logs.indexOf(QStringLiteral("BLE reconnect OK")));
        QVERIFY(logs.indexOf(QStringLiteral("BLE reconnect OK")) < logs.indexOf(QStringLiteral("TX 3A")));
    }

    void trackerOutOfRangeIsLookedForByAShortScan()
    {
        Radio radio;
        const auto tracker = radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        ActionTrackerBleService link;
        LogCollector logs(link);
        QVERIFY(radio.run(link.connect(target(), false))->ok());
        radio.advance(200ms);
        tracker->setInRange(false);
        radio.advance(50ms);

        const qint64 start = radio.elapsedMs();
        const auto written = radio.run(link.requestCurrentGpsCandidate(), 40s, 100ms);
        QVERIFY(written);
        QVERIFY(!written->ok());
        QCOMPARE(written->error(), QStringLiteral("GPS-датчик не подключён. Нажмите «Сменить» и выберите датчик заново."));
        QVERIFY(logs.contains(QStringLiteral("BLE reconnect direct error: ")));
        QCOMPARE(radio.central->scanDurations(), (QList<std::chrono::milliseconds>{4000ms}));
        QVERIFY(logs.contains(QStringLiteral("BLE reconnect wait: GPS-датчик пока вне зоны · быстрый 4s scan")));
        QVERIFY(radio.elapsedMs() - start >= 19'000);
        QVERIFY(!link.connectedInfo());
        QCOMPARE(link.lastKnownInfo()->id, trackerId);
        QVERIFY(ActionTrackerBleService::lastReconnectScanAt().isValid());
    }

    void rescueScanNeverLinksAnotherTracker()
    {
        Radio radio;
        const auto tracker = radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        ActionTrackerBleService link;
        LogCollector logs(link);
        QVERIFY(radio.run(link.connect(target(), false))->ok());
        radio.advance(200ms);
        tracker->setInRange(false);
        radio.addTracker(otherId, QStringLiteral("$ATP-00999")); // same family, another serial

        const auto ready = radio.run(link.ensureCommandChannel(), 40s, 100ms);
        QVERIFY(ready);
        QVERIFY(!*ready);
        QVERIFY(logs.contains(QStringLiteral("BLE reconnect safety: точный UUID/имя $ATP-00123 не найден; чужой ATP/GPS-кандидат "
                                             "не подключаю.")));
        QVERIFY(radio.central->journalMatching(QStringLiteral("connect:") + otherId).isEmpty());
    }

    void rescueScanFindsTheSameTrackerAgain()
    {
        Radio radio;
        const auto tracker = radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        ActionTrackerBleService link;
        LogCollector logs(link);
        QVERIFY(radio.run(link.connect(target(), false))->ok());
        radio.advance(200ms);
        tracker->setInRange(false);
        radio.advance(50ms);
        // Back in range only after the direct attempt ran into its time limit.
        Running<bool> ready(link.ensureCommandChannel());
        radio.advance(15'500ms, 100ms);
        tracker->setInRange(true);
        QVERIFY(radio.advanceUntil([&] { return ready.done(); }, 30s, 100ms));
        QVERIFY(ready.value());
        QVERIFY(logs.contains(QStringLiteral("BLE reconnect OK: $ATP-00123 / ") + trackerId
                              + QStringLiteral(" · можно выгружать офлайн-записи")));
        QVERIFY(link.isCommandChannelOpen());
    }

    void writeFailingAsNotConnectedIsWrittenAgainAfterReconnect()
    {
        Radio radio;
        const auto tracker = radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        ActionTrackerBleService link;
        LogCollector logs(link);
        QVERIFY(radio.run(link.connect(target(), false))->ok());
        radio.advance(200ms);
        tracker->failNextWrites(1, BleErrorCode::notConnected, QStringLiteral("device is not connected"));

        const auto written = radio.run(link.requestCurrentGpsCandidate());
        QVERIFY(written);
        QVERIFY2(written->ok(), qPrintable(written->error()));
        QVERIFY(logs.contains(QStringLiteral("TX ошибка: device is not connected. Повторное переподключение...")));
        QVERIFY(logs.contains(QStringLiteral("TX retry 3A")));
        QCOMPARE(radio.central->journalMatching(QStringLiteral("write:") + trackerId + QStringLiteral(":3A")).size(), 2);
        QCOMPARE(tracker->commandCount(0x3A), 1); // the first write never reached the tracker
    }

    void otherWriteErrorsReachTheCaller()
    {
        Radio radio;
        const auto tracker = radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        ActionTrackerBleService link;
        LogCollector logs(link);
        QVERIFY(radio.run(link.connect(target(), false))->ok());
        radio.advance(200ms);
        tracker->failNextWrites(1, BleErrorCode::operationFailed, QStringLiteral("GATT write rejected (0x80)"));

        const auto written = radio.run(link.requestCurrentGpsCandidate());
        QVERIFY(written && !written->ok());
        QCOMPARE(written->error(), QStringLiteral("GATT write rejected (0x80)"));
        QVERIFY(!logs.contains(QStringLiteral("TX retry")));
        QVERIFY(link.isCommandChannelOpen());
    }

    void writeThatNeverAnswersEndsAndTheChainGoesOn()
    {
        Radio radio;
        const auto tracker = radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        ActionTrackerBleService link;
        QVERIFY(radio.run(link.connect(target(), false))->ok());
        radio.advance(200ms);
        tracker->setWriteAnswer(Answer::hangs);

        Running<Status> first(link.requestCurrentGpsCandidate());
        Running<Status> second(link.requestBatteryAndGpsState());
        radio.advance(1s);
        tracker->setWriteAnswer(Answer::normally);
        QVERIFY(radio.advanceUntil([&] { return first.done() && second.done(); }, 20s, 100ms));
        QVERIFY(!first.value().ok());
        QVERIFY(first.value().error().contains(QStringLiteral("запись команды")));
        QVERIFY2(second.value().ok(), qPrintable(second.value().error()));
    }

    void teamLiveRules()
    {
        Radio radio;
        const auto tracker = radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        radio.addTracker(otherId, QStringLiteral("$ATP-00456"));
        ActionTrackerBleService liveLink;
        LogCollector logs(liveLink);
        QVERIFY(radio.run(liveLink.connect(target(), false))->ok());
        radio.advance(200ms);

        ActionTrackerBleService::setTeamLiveGuard(true);
        liveLink.setLivePollingActive(true);
        ActionTrackerBleService outsider;
        const auto refused = radio.run(outsider.connect(target(otherId, QStringLiteral("$ATP-00456"))));
        QCOMPARE(refused->error(), QStringLiteral("Командный Live уже идёт: новый BLE-канал подключается после Stop."));

        tracker->failNextWrites(1, BleErrorCode::notConnected, QStringLiteral("device is not connected"));
        const auto lost = radio.run(liveLink.requestCurrentGpsCandidate());
        QCOMPARE(lost->error(), QStringLiteral("TX/RX GPS отключился · автоматический reconnect выполнит BLE watchdog"));

        const int connects = tracker->connectCount();
        const auto notReady = radio.run(liveLink.requestCurrentGpsCandidate());
        QCOMPARE(notReady->error(), QStringLiteral("TX/RX GPS не готов · ожидаю автоматический reconnect"));
        QVERIFY(logs.contains(QStringLiteral("TX пропущен: Live-канал не готов, ожидаю BLE watchdog")));
        QCOMPARE(tracker->connectCount(), connects);

        ActionTrackerBleService::setTeamLiveGuard(false);
        ActionTrackerBleService::setTeamLiveGuard(false);
        QCOMPARE(ActionTrackerBleService::teamLiveGuardCount(), 0);
    }

    void watchdogRebuildsTheLink()
    {
        Radio radio;
        const auto tracker = radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        ActionTrackerBleService link;
        LogCollector logs(link);
        QVERIFY(radio.run(link.connect(target(), false))->ok());
        radio.advance(200ms);

        const auto restored = radio.run(link.forceReconnectCommandChannel(false, false));
        QVERIFY(restored && *restored);
        QVERIFY(logs.contains(QStringLiteral("BLE reconnect cleanup: закрываю старый GATT перед повторным подключением")));
        QVERIFY(logs.contains(QStringLiteral("BLE watchdog: GATT/TX/RX восстановлен")));
        QCOMPARE(tracker->connectCount(), 2);
        QVERIFY(link.isCommandChannelOpen());

        ActionTrackerBleService lonely;
        LogCollector lonelyLogs(lonely);
        const auto nothing = radio.run(lonely.forceReconnectCommandChannel(true, true));
        QVERIFY(nothing && !*nothing);
        QVERIFY(lonelyLogs.contains(QStringLiteral("BLE watchdog: нет сохранённой цели для переподключения")));
        const auto skipped = radio.run(lonely.ensureCommandChannel());
        QVERIFY(skipped && !*skipped);
        QVERIFY(lonelyLogs.contains(QStringLiteral("BLE reconnect skipped: нет connectedInfo/lastKnownInfo")));
    }

    void adapterProbe_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no bluetooth le") << QStringLiteral("unsupported") << false
                                         << QStringLiteral("Bluetooth не поддерживается на этом устройстве");
        QTest::newRow("no platform channel") << QStringLiteral("missing") << false
                                             << QStringLiteral("Нужен полный перезапуск приложения.");
        QTest::newRow("adapter off") << QStringLiteral("off") << true
                                     << QStringLiteral("Bluetooth выключен. Включите Bluetooth и повторите поиск.");
    }

    void adapterProbe()
    {
        QFETCH(QString, setup);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        Radio radio;
        if (setup == QStringLiteral("unsupported"))
            radio.central->setSupported(false);
        else if (setup == QStringLiteral("missing"))
            SimulatedBleCentral::uninstall();
        else
            radio.central->setAdapterState(platform::BleAdapterState::off);
        ActionTrackerBleService link;
        LogCollector logs(link);

        const auto initialised = radio.run(link.init());
        QVERIFY(initialised);
        QCOMPARE(initialised->ok(), ok);
        if (ok)
            QVERIFY(logs.contains(expected));
        else
            QVERIFY2(initialised->error().contains(expected), qPrintable(initialised->error()));
    }

    void silentAdapterReadsAsUnknownAfterTwoSeconds()
    {
        Radio radio;
        radio.central->setAdapterState(std::nullopt);
        Running<Result<platform::BleAdapterState>> first(ActionTrackerBleService::ensureBluetoothRuntimeReady());
        Running<Result<platform::BleAdapterState>> joined(ActionTrackerBleService::ensureBluetoothRuntimeReady());
        radio.advance(1900ms);
        QVERIFY(!first.done());
        QVERIFY(radio.advanceUntil([&] { return first.done() && joined.done(); }, 1s));
        QCOMPARE(first.value().value(), platform::BleAdapterState::unknown);
        QCOMPARE(joined.value().value(), platform::BleAdapterState::unknown);

        // A state reported while waiting ends the wait at once.
        Running<Result<platform::BleAdapterState>> again(ActionTrackerBleService::readAdapterState());
        radio.advance(100ms);
        radio.central->setAdapterState(platform::BleAdapterState::on);
        QVERIFY(radio.advanceUntil([&] { return again.done(); }, 200ms));
        QCOMPARE(again.value().value(), platform::BleAdapterState::on);
    }

    void permissionDiagnosticsNameThisPlatform()
    {
        Radio radio;
        radio.central->setPermissionStatus(QStringLiteral("denied"));
        QCOMPARE(TrackerPermissions::diagnostics(), QStringLiteral("platform=linux · bluetooth=denied"));
        SimulatedBleCentral::uninstall();
        QCOMPARE(TrackerPermissions::diagnostics(),
                 QStringLiteral("platform=linux · bluetooth=unknown(BLE-модуль платформы не зарегистрирован)"));
        QVERIFY(!ActionTrackerBleService::setTrackerKeepScreenOn(true));
    }

    void disposeClosesOnceAndRefusesLaterConnects()
    {
        Radio radio;
        radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        ActionTrackerBleService link;
        LogCollector logs(link);
        QVERIFY(radio.run(link.connect(target(), false))->ok());
        radio.advance(200ms);

        QVERIFY(radio.runVoid(link.dispose()));
        QVERIFY(radio.runVoid(link.dispose()));
        QCOMPARE(radio.central->journalMatching(QStringLiteral("disconnect:")).size(), 1);
        logs.clear();
        const auto refused = radio.run(link.connect(target(), false));
        QCOMPARE(refused->error(), QStringLiteral("GPS service закрыт"));
        QVERIFY(logs.lines().isEmpty());
    }
};

VELMORANDA_TEST(TrackerLinkTest)
#include "tracker_link_test.moc"
