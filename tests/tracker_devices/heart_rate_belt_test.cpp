#include "ble_test_fixture.h"

#include "presentation/tracker/services/polar_heart_rate_ble_service.h"
#include "tests/support/test_registry.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace bletest;
using Options = SimulatedHeartRateBelt::Options;

namespace {

const QString beltId = QStringLiteral("E0:11:22:33:44:01");
const QString trackerId = QStringLiteral("C0:11:22:33:44:01");

ActionTrackerDevice trackerTarget()
{
    return ActionTrackerDevice{trackerId, QStringLiteral("$ATP-00123"), -50};
}

HeartRateBleDevice belt(const QString &id = beltId, const QString &name = QStringLiteral("Polar H10 1234"))
{
    return HeartRateBleDevice{id, name, -60, true, false};
}

QList<HeartRateSample> samples(const QSignalSpy &spy)
{
    QList<HeartRateSample> list;
    for (const auto &arguments : spy)
        list.append(arguments.at(0).value<HeartRateSample>());
    return list;
}

QStringList names(const QList<HeartRateBleDevice> &devices)
{
    QStringList list;
    for (const auto &device : devices)
        list.append(device.name);
    return list;
}

} // namespace

class HeartRateBeltTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<HeartRateSample>();
        qRegisterMetaType<QList<HeartRateBleDevice>>();
    }

    // Every flag combination of the Heart Rate Measurement, sent by a belt over the air.
    void measurementFlags_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("sample");
        QTest::addColumn<int>("bpm");
        QTest::addColumn<int>("contact"); // -1 none, 0 false, 1 true
        QTest::addColumn<QList<int>>("rr");
        QTest::newRow("8-bit value") << QByteArray::fromHex("0048") << true << 72 << -1 << QList<int>{};
        QTest::newRow("16-bit value clamped") << QByteArray::fromHex("012c01") << true << 260 << -1 << QList<int>{};
        QTest::newRow("16-bit value cut short") << QByteArray::fromHex("0148") << false << 0 << -1 << QList<int>{};
        QTest::newRow("one byte") << QByteArray::fromHex("00") << false << 0 << -1 << QList<int>{};
        QTest::newRow("contact detected") << QByteArray::fromHex("0648") << true << 72 << 1 << QList<int>{};
        QTest::newRow("contact lost") << QByteArray::fromHex("0448") << true << 72 << 0 << QList<int>{};
        QTest::newRow("contact bit without support") << QByteArray::fromHex("0248") << true << 72 << -1 << QList<int>{};
        QTest::newRow("energy skipped, rr") << QByteArray::fromHex("185010000004") << true << 80 << -1 << QList<int>{1000};
        QTest::newRow("energy without rr bytes") << QByteArray::fromHex("18501000") << true << 80 << -1 << QList<int>{};
        QTest::newRow("rr rounding") << QByteArray::fromHex("1048010000023403") << true << 72 << -1 << QList<int>{1, 500, 801};
        QTest::newRow("rr with odd trailing byte") << QByteArray::fromHex("1048000407") << true << 72 << -1 << QList<int>{1000};
        QTest::newRow("everything, 16-bit")
            << SimulatedHeartRateBelt::measurement(300, true, true, 5, {1024}) << true << 260 << 1 << QList<int>{1000};
        QTest::newRow("8-bit with energy and contact")
            << SimulatedHeartRateBelt::measurement(61, false, false, 77) << true << 61 << 0 << QList<int>{};
    }

    void measurementFlags()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, sample);
        QFETCH(int, bpm);
        QFETCH(int, contact);
        QFETCH(QList<int>, rr);
        Radio radio;
        const auto device = radio.addBelt(beltId, QStringLiteral("Polar H10 1234"));
        HeartRateBleService service;
        QSignalSpy received(&service, &HeartRateBleService::sampleReceived);
        QVERIFY(radio.run(service.connect(belt()))->ok());

        device->sendMeasurement(bytes);
        radio.advance(100ms);
        QCOMPARE(received.count(), sample ? 1 : 0);
        if (!sample) {
            QVERIFY(!service.lastSampleForDevice(beltId));
            return;
        }
        const HeartRateSample got = samples(received).first();
        QCOMPARE(got.bpm, bpm);
        QCOMPARE(got.sensorContact.has_value(), contact >= 0);
        if (contact >= 0)
            QCOMPARE(*got.sensorContact, contact == 1);
        QCOMPARE(got.rrIntervalsMs, rr);
        QCOMPARE(got.deviceId, beltId);
        QCOMPARE(got.deviceName, QStringLiteral("Polar H10 1234"));
        QCOMPARE(got.batteryPercent, std::optional<int>(87));
        QCOMPARE(service.lastSampleForDevice(beltId)->bpm, bpm);
    }

    void sampleJson()
    {
        HeartRateSample bare;
        bare.deviceId = beltId;
        bare.deviceName = QStringLiteral("Polar H10 1234");
        bare.bpm = 72;
        bare.measuredAt = QDateTime(QDate(2026, 3, 15), QTime(10, 0, 1, 250), Qt::UTC);
        const QJsonObject json = bare.toJson();
        QStringList keys = json.keys();
        keys.sort();
        QCOMPARE(keys, (QStringList{QStringLiteral("heart_rate_bpm"), QStringLiteral("heart_rate_device_id"),
                                    QStringLiteral("heart_rate_device_name"), QStringLiteral("heart_rate_device_uuid"),
                                    QStringLiteral("heart_rate_measured_at")}));
        QCOMPARE(json.value(QStringLiteral("heart_rate_device_uuid")).toString(), beltId);
        QCOMPARE(json.value(QStringLiteral("heart_rate_measured_at")).toString(), QStringLiteral("2026-03-15T10:00:01.250"));

        HeartRateSample full = bare;
        full.batteryPercent = 40;
        full.sensorContact = false;
        full.rrIntervalsMs = {800, 810};
        const QJsonObject all = full.toJson();
        QCOMPARE(all.size(), 8);
        QCOMPARE(all.value(QStringLiteral("heart_rate_contact")).toBool(true), false);
        QCOMPARE(all.value(QStringLiteral("heart_rate_rr_intervals_ms")).toArray(), (QJsonArray{800, 810}));
    }

    void uuidsAreComparedAsFullValues_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("180D, full heart rate") << QStringLiteral("180D") << QStringLiteral("0000180D-0000-1000-8000-00805F9B34FB") << true;
        QTest::newRow("2a37, full measurement") << QStringLiteral("2a37") << QStringLiteral("00002A37-0000-1000-8000-00805F9B34FB") << true;
        QTest::newRow("0x180F") << QStringLiteral("0x180F") << QStringLiteral("0000180f-0000-1000-8000-00805f9b34fb") << true;
        QTest::newRow("vendor uuid holding 180D") << QStringLiteral("6E40180D-B5A3-F393-E0A9-E50E24DCCA9E")
                                                  << QStringLiteral("180D") << false;
        QTest::newRow("battery is not heart rate") << QStringLiteral("180F") << QStringLiteral("180D") << false;
    }

    void uuidsAreComparedAsFullValues()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(HeartRateBleService::sameUuid(a, b), same);
    }

    void connectReadsBatteryOnceAndSetsUpNotifications_data()
    {
        QTest::addColumn<bool>("indicates");
        QTest::addColumn<bool>("batteryFails");
        QTest::newRow("notify") << false << false;
        QTest::newRow("indicate only") << true << false;
        QTest::newRow("battery read fails") << false << true;
    }

    void connectReadsBatteryOnceAndSetsUpNotifications()
    {
        QFETCH(bool, indicates);
        QFETCH(bool, batteryFails);
        Radio radio;
        Options options;
        options.measurementIndicates = indicates;
        const auto device = radio.addBelt(beltId, QStringLiteral("Polar H10 1234"), options);
        if (batteryFails)
            device->setReadAnswer(testing::SimulatedBlePeripheral::Answer::refuses, QStringLiteral("read not permitted"));
        HeartRateBleService service;
        LogCollector logs(service);
        QSignalSpy received(&service, &HeartRateBleService::sampleReceived);

        QVERIFY(radio.run(service.init())->ok());
        const auto connected = radio.run(service.connect(belt()));
        QVERIFY2(connected->ok(), qPrintable(connected->error()));
        QVERIFY(logs.contains(QStringLiteral("Подключение пульсометра: Polar H10 1234 / ") + beltId
                              + QStringLiteral(" · команда 0/12...")));
        QVERIFY(logs.contains(QStringLiteral("Пульсометр подключён: Polar H10 1234. Ожидаю bpm · всего 1/12")));
        QVERIFY(service.isConnected(beltId));
        QCOMPARE(service.connectedInfo()->id, beltId);
        QVERIFY(service.heartRateReady());
        QCOMPARE(radio.central->journalMatching(QStringLiteral("notify:")),
                 QStringList{QStringLiteral("notify:") + beltId + QStringLiteral(":00002A37-0000-1000-8000-00805F9B34FB")});
        QCOMPARE(radio.central->journalMatching(QStringLiteral("read:")).size(), 1);
        QCOMPARE(radio.central->journalMatching(QStringLiteral("priority:")),
                 QStringList{QStringLiteral("priority:") + beltId + QStringLiteral(":balanced")});
        if (batteryFails) {
            QVERIFY(logs.contains(QStringLiteral("Battery read skipped Polar H10 1234: read not permitted")));
            QVERIFY(!service.batteryPercent());
        } else {
            QCOMPARE(service.batteryPercent(), std::optional<int>(87));
        }
        device->sendMeasurement(SimulatedHeartRateBelt::measurement(65));
        radio.advance(100ms);
        QCOMPARE(received.count(), 1);
        QCOMPARE(samples(received).first().batteryPercent.has_value(), !batteryFails);

        // Connecting again to a linked belt changes nothing.
        QVERIFY(radio.run(service.connect(belt()))->ok());
        QVERIFY(logs.contains(QStringLiteral("Пульсометр уже подключён: Polar H10 1234 · всего 1/12")));
        QCOMPARE(device->connectCount(), 1);
    }

    void deviceWithoutHeartRateIsRefused()
    {
        Radio radio;
        Options options;
        options.hasHeartRateService = false;
        radio.addBelt(beltId, QStringLiteral("HRM look-alike"), options);
        HeartRateBleService service;
        const auto connected = radio.run(service.connect(belt(beltId, QStringLiteral("HRM look-alike"))));
        QVERIFY(connected && !connected->ok());
        QCOMPARE(connected->error(),
                 QStringLiteral("Это BLE-устройство не отдаёт Heart Rate 180D/2A37. Services: "
                                "0000180A-0000-1000-8000-00805F9B34FB [00002A29-0000-1000-8000-00805F9B34FB(read)] | "
                                "0000180F-0000-1000-8000-00805F9B34FB [00002A19-0000-1000-8000-00805F9B34FB(read,notify)]"));
        QVERIFY(!service.connectedDevice(beltId));
        QVERIFY(!service.isConnected(beltId));
        QCOMPARE(service.connectedInfo()->id, beltId); // the current belt stays selected
        QVERIFY(radio.central->journalMatching(QStringLiteral("notify:")).isEmpty());

        // The entry was released: a second try runs again instead of reporting a busy connect.
        const auto again = radio.run(service.connect(belt(beltId, QStringLiteral("HRM look-alike"))));
        QVERIFY(again->error().startsWith(QStringLiteral("Это BLE-устройство не отдаёт Heart Rate")));
    }

    void droppedBeltKeepsItsEntry()
    {
        Radio radio;
        const auto first = radio.addBelt(beltId, QStringLiteral("Polar H10 A"));
        const auto second = radio.addBelt(QStringLiteral("E0:11:22:33:44:02"), QStringLiteral("Polar H10 B"));
        HeartRateBleService service;
        LogCollector logs(service);
        QVERIFY(radio.run(service.connect(belt(beltId, QStringLiteral("Polar H10 A"))))->ok());
        QVERIFY(radio.run(service.connect(belt(QStringLiteral("E0:11:22:33:44:02"), QStringLiteral("Polar H10 B"))))->ok());
        first->sendMeasurement(SimulatedHeartRateBelt::measurement(70));
        radio.advance(100ms);
        QVERIFY(radio.run(service.connect(belt(beltId, QStringLiteral("Polar H10 A"))))->ok()); // current belt: A
        QCOMPARE(service.connectedInfo()->id, beltId);

        first->dropLink();
        radio.advance(50ms);
        QVERIFY(!service.isConnected(beltId));
        QCOMPARE(service.connectedDevice(beltId)->name, QStringLiteral("Polar H10 A"));
        QVERIFY(!service.lastSampleForDevice(beltId));
        QCOMPARE(service.connectedInfo()->id, QStringLiteral("E0:11:22:33:44:02"));
        QCOMPARE(service.connectedCount(), 1);
        QVERIFY(logs.contains(QStringLiteral("Пульсометр отключился: Polar H10 A. Осталось подключено 1/12.")));

        QVERIFY(radio.runVoid(service.disconnect(std::nullopt)));
        QVERIFY(!service.connectedDevice(beltId));
        QVERIFY(!service.connectedInfo());
        Q_UNUSED(second)
    }

    void thirteenthBeltIsNotRefused()
    {
        Radio radio;
        HeartRateBleService service;
        LogCollector logs(service);
        for (int i = 1; i <= 13; ++i) {
            const QString id = QStringLiteral("E0:11:22:33:44:%1").arg(i, 2, 10, QLatin1Char('0'));
            radio.addBelt(id, QStringLiteral("Polar H10 %1").arg(i));
            QVERIFY(radio.run(service.connect(belt(id, QStringLiteral("Polar H10 %1").arg(i))))->ok());
        }
        QCOMPARE(service.connectedCount(), 13);
        QVERIFY(logs.contains(QStringLiteral("Ожидаю bpm · всего 13/12")));
    }

    void scanListsBeltsAndCandidates_data()
    {
        QTest::addColumn<bool>("diagnostic");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QList<std::chrono::milliseconds>>("stages");
        QTest::newRow("heart-rate-only")
            << false
            << QStringList{QStringLiteral("Polar H10 1234"), QStringLiteral("Пульсометр E0:00:00"), QStringLiteral("Speaker")}
            << QList<std::chrono::milliseconds>{12s};
        QTest::newRow("all-ble-diagnostic")
            << true
            << QStringList{QStringLiteral("Polar H10 1234"), QStringLiteral("Пульсометр E0:00:00"),
                           QStringLiteral("BLE E0:00:00 · проверить"), QStringLiteral("Speaker")}
            << QList<std::chrono::milliseconds>{12s, 15s};
    }

    void scanListsBeltsAndCandidates()
    {
        QFETCH(bool, diagnostic);
        QFETCH(QStringList, listed);
        QFETCH(QList<std::chrono::milliseconds>, stages);
        Radio radio;
        radio.addBelt(QStringLiteral("E0:00:00:00:00:01"), QStringLiteral("Polar H10 1234"))->setRssi(-80);
        radio.addBelt(QStringLiteral("E0:00:00:00:00:02"), QString())->setRssi(-75);
        auto speaker = radio.addTracker(QStringLiteral("E0:00:00:00:00:03"), QStringLiteral("Speaker"));
        speaker->setAdvertisedServices({});
        speaker->setRssi(-98);
        auto lamp = radio.addTracker(QStringLiteral("E0:00:00:00:00:04"), QStringLiteral("Lamp"));
        lamp->setAdvertisedServices({});
        lamp->setRssi(-99);
        auto nameless = radio.addTracker(QStringLiteral("E0:00:00:00:00:05"), QString());
        nameless->setAdvertisedServices({});
        nameless->setRssi(-90);
        HeartRateBleService service;
        LogCollector logs(service);
        QSignalSpy lists(&service, &HeartRateBleService::devicesChanged);

        QVERIFY(radio.run(service.scan(diagnostic), 60s, 100ms));
        QCOMPARE(radio.central->scanDurations(), stages);
        QCOMPARE(names(lists.last().at(0).value<QList<HeartRateBleDevice>>()), listed);
        QVERIFY(logs.contains(QStringLiteral("HEART TEAM SCAN START: adapter=on · mode=")
                              + (diagnostic ? QStringLiteral("all-ble-diagnostic") : QStringLiteral("heart-rate-only"))
                              + QStringLiteral(" · connected=0/12 · service=Heart Rate 180D")));
        QVERIFY(logs.contains(QStringLiteral("HEART SENSOR? [normal] Polar H10 1234 / E0:00:00:00:00:01 / RSSI -80 / "
                                             "0000180D-0000-1000-8000-00805F9B34FB")));
        QVERIFY(logs.contains(QStringLiteral("BLE DIAG? [normal] Speaker / E0:00:00:00:00:03 / RSSI -98 / services=нет")));
        QVERIFY(logs.contains(QStringLiteral("HEART SCAN STAGE[normal] END: raw_seen=5")));
        QVERIFY(logs.contains(QStringLiteral("HEART SCAN END: показано ") + QString::number(listed.size())));
        const auto all = service.discoveredDevices();
        const auto speakerEntry = std::find_if(all.cbegin(), all.cend(), [](const auto &d) { return d.name == QStringLiteral("Speaker"); });
        QVERIFY(speakerEntry != all.cend());
        QVERIFY(speakerEntry->isBleCandidate);
        QVERIFY(!speakerEntry->hasHeartRateService);
    }

    void secondWindowJoinsAndTeamLiveCancels()
    {
        Radio radio;
        radio.addBelt(QStringLiteral("E0:00:00:00:00:01"), QStringLiteral("Polar H10 1234"));
        HeartRateBleService first;
        HeartRateBleService second;
        LogCollector firstLogs(first);
        LogCollector secondLogs(second);
        Running<Status> a(first.scan(false));
        radio.advance(3s);
        Running<Status> b(second.scan(false));
        radio.advance(1s);
        ActionTrackerBleService::setTeamLiveGuard(true);
        QVERIFY(radio.advanceUntil([&] { return a.done() && b.done(); }, 2s));
        QVERIFY(secondLogs.contains(QStringLiteral("HEART SCAN JOIN: общий поиск уже выполняется в другом окне")));
        QVERIFY(firstLogs.contains(QStringLiteral("HEART SCAN CANCELLED: начался Team Live")));
        QCOMPARE(radio.central->scanStartCount(), 1);
        QCOMPARE(names(second.discoveredDevices()), QStringList{QStringLiteral("Polar H10 1234")});

        QVERIFY(radio.run(first.scan(false)));
        QVERIFY(firstLogs.contains(QStringLiteral("HEART SCAN BLOCKED: командный GPS Live уже идёт")));
        // Connecting a belt during a Live stays allowed.
        QVERIFY(radio.run(first.connect(belt(QStringLiteral("E0:00:00:00:00:01"))))->ok());
        ActionTrackerBleService::setTeamLiveGuard(false);
    }

    void beltAndTrackerConnectsShareOneQueue()
    {
        Radio radio;
        radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        radio.addBelt(beltId, QStringLiteral("Polar H10 1234"));
        ActionTrackerBleService tracker;
        HeartRateBleService belts;
        Running<Status> linkTracker(tracker.connect(trackerTarget(), false));
        Running<Status> linkBelt(belts.connect(belt()));
        QVERIFY(radio.advanceUntil([&] { return linkTracker.done() && linkBelt.done(); }, 10s));
        QVERIFY(linkTracker.value().ok() && linkBelt.value().ok());
        const QStringList journal = radio.central->journal();
        QVERIFY(journal.indexOf(QStringLiteral("connect:") + beltId)
                > journal.indexOf(QStringLiteral("priority:") + trackerId + QStringLiteral(":high")));
        QCOMPARE(radio.central->maxConcurrentConnects(), 1);
    }

    // A belt step that never answers ends 15 s after it began, not before, and only then does
    // a tracker connect queued behind the belt run. Bug caught in each row: that step awaited
    // without its limit, or with another one.
    void aHungBeltStepEndsAtFifteenSecondsAndReleasesTheQueue_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("began"); // the journal entry of the step
        QTest::addColumn<QString>("error"); // empty: the belt connects all the same
        QTest::newRow("connect") << QStringLiteral("connect") << QStringLiteral("connect:") + beltId
                                 << QStringLiteral("Истекло время ожидания BLE: подключение пульсометра (15 с)");
        QTest::newRow("service discovery") << QStringLiteral("discovery") << QStringLiteral("discover:") + beltId
                                           << QStringLiteral("Истекло время ожидания BLE: обнаружение сервисов (15 с)");
        QTest::newRow("notification set-up")
            << QStringLiteral("notify") << QStringLiteral("notify:") + beltId
            << QStringLiteral("Истекло время ожидания BLE: включение уведомлений пульса (15 с)");
        QTest::newRow("battery read") << QStringLiteral("battery") << QStringLiteral("read:") + beltId << QString();
    }

    void aHungBeltStepEndsAtFifteenSecondsAndReleasesTheQueue()
    {
        QFETCH(QString, step);
        QFETCH(QString, began);
        QFETCH(QString, error);
        using Answer = testing::SimulatedBlePeripheral::Answer;
        Radio radio;
        radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        const auto device = radio.addBelt(beltId, QStringLiteral("Polar H10 1234"));
        if (step == QStringLiteral("connect"))
            device->setConnectAnswer(Answer::hangs);
        else if (step == QStringLiteral("discovery"))
            device->setDiscoveryAnswer(Answer::hangs);
        else if (step == QStringLiteral("notify"))
            device->setNotifyAnswer(Answer::hangs);
        else
            device->setReadAnswer(Answer::hangs);
        HeartRateBleService belts;
        LogCollector logs(belts);
        ActionTrackerBleService tracker;

        Running<Status> linkBelt(belts.connect(belt()));
        Running<Status> linkTracker(tracker.connect(trackerTarget(), false));
        QVERIFY(radio.advanceUntilRecorded(began));
        radio.advanceToAfter(began, 14900ms);
        QVERIFY(!linkBelt.done());
        QVERIFY(radio.central->journalMatching(QStringLiteral("connect:") + trackerId).isEmpty());
        radio.advanceToAfter(began, 15100ms);
        QVERIFY(linkBelt.done());
        if (error.isEmpty()) {
            QVERIFY2(linkBelt.value().ok(), qPrintable(linkBelt.value().error()));
            QVERIFY(belts.isConnected(beltId));
            QVERIFY(logs.contains(QStringLiteral(
                "Battery read skipped Polar H10 1234: Истекло время ожидания BLE: чтение батареи (15 с)")));
            QVERIFY(!belts.batteryPercent());
        } else {
            QCOMPARE(linkBelt.value().error(), error);
            QVERIFY(!belts.isConnected(beltId));
        }

        QVERIFY(radio.advanceUntil([&] { return linkTracker.done(); }, 10s));
        QVERIFY2(linkTracker.value().ok(), qPrintable(linkTracker.value().error()));
        QVERIFY(tracker.isCommandChannelOpen());
    }

    // A scanner that never confirms a stop holds the connect that asked for it 5 s, not longer:
    // that connect fails with the stop's time-out, and the managed scan counts as stopped, so
    // later connects do not ask the scanner again. Bugs caught: the stop awaited without its
    // limit or with another one; the scan left marked active after a failed stop (every later
    // connect would wait and fail the same way).
    void aHungScanStopDoesNotBlockConnects()
    {
        Radio radio;
        radio.addTracker(trackerId, QStringLiteral("$ATP-00123"));
        radio.addBelt(beltId, QStringLiteral("Polar H10 1234"));
        QVERIFY(radio.run(ActionTrackerBleService::startManagedScan(true, 60s))->ok());
        radio.central->setScanStopHangs(true);
        HeartRateBleService belts;
        ActionTrackerBleService tracker;

        Running<Status> first(belts.connect(belt()));
        const QString stop = QStringLiteral("scan-stop");
        QVERIFY(radio.advanceUntilRecorded(stop));
        radio.advanceToAfter(stop, 4900ms);
        QVERIFY(!first.done());
        radio.advanceToAfter(stop, 5100ms);
        QVERIFY(first.done());
        QCOMPARE(first.value().error(), QStringLiteral("Истекло время ожидания BLE: остановка поиска BLE (5 с)"));
        QVERIFY(!ActionTrackerBleService::managedScanActive());

        Running<Status> linkTracker(tracker.connect(trackerTarget(), false));
        Running<Status> linkBelt(belts.connect(belt()));
        QVERIFY(radio.advanceUntil([&] { return linkTracker.done() && linkBelt.done(); }, 10s));
        QVERIFY2(linkTracker.value().ok(), qPrintable(linkTracker.value().error()));
        QVERIFY2(linkBelt.value().ok(), qPrintable(linkBelt.value().error()));
        QCOMPARE(radio.central->journalMatching(stop).size(), 1);
    }

    void disposeStopsEverything()
    {
        Radio radio;
        const auto device = radio.addBelt(beltId, QStringLiteral("Polar H10 1234"));
        HeartRateBleService service;
        LogCollector logs(service);
        QSignalSpy received(&service, &HeartRateBleService::sampleReceived);
        QVERIFY(radio.run(service.connect(belt()))->ok());
        logs.clear();
        QVERIFY(radio.runVoid(service.dispose()));
        device->sendMeasurement(SimulatedHeartRateBelt::measurement(90));
        radio.advance(100ms);
        QCOMPARE(received.count(), 0);
        QVERIFY(logs.lines().isEmpty());
        QCOMPARE(radio.run(service.connect(belt()))->error(), QStringLiteral("Heart Rate BLE service уже закрыт"));
    }
};

VELMORANDA_TEST(HeartRateBeltTest)
#include "heart_rate_belt_test.moc"
