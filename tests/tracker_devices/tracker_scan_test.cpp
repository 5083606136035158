#include "ble_test_fixture.h"

#include "tests/support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

using namespace bletest;

namespace {

const QString uart = QStringLiteral("6E400001-B5A3-F393-E0A9-E50E24DCCA9E");

QStringList names(const QList<ActionTrackerDevice> &devices)
{
    QStringList list;
    for (const auto &device : devices)
        list.append(device.name);
    return list;
}

QList<ActionTrackerDevice> lastList(const QSignalSpy &spy)
{
    return spy.isEmpty() ? QList<ActionTrackerDevice>() : spy.last().at(0).value<QList<ActionTrackerDevice>>();
}

} // namespace

class TrackerScanTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<QList<ActionTrackerDevice>>(); }

    void nameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("tracker");
        QTest::addColumn<bool>("belt");
        QTest::addColumn<int>("priority");
        QTest::newRow("$GPS123") << QStringLiteral("$GPS123") << true << false << 0;
        QTest::newRow("my act-7") << QStringLiteral("my act-7") << true << false << 1;
        QTest::newRow("Polar H10") << QStringLiteral("Polar H10") << false << true << 2;
        QTest::newRow("empty") << QString() << false << false << 2;
        QTest::newRow("H10 123") << QStringLiteral("H10 123") << false << true << 2;
        QTest::newRow("HR50") << QStringLiteral("HR50") << false << true << 2;
        QTest::newRow("h7-pro") << QStringLiteral("h7-pro") << false << true << 2;
        QTest::newRow("Polar OH1") << QStringLiteral("Polar OH1") << false << true << 2;
        QTest::newRow("H10X") << QStringLiteral("H10X") << false << false << 2;
        QTest::newRow("xgps") << QStringLiteral("xgps") << true << false << 1;
        QTest::newRow("Cat") << QStringLiteral("Cat") << false << false << 1;
        QTest::newRow("Beacon") << QStringLiteral("Beacon") << false << false << 2;
    }

    void nameRules()
    {
        QFETCH(QString, name);
        QFETCH(bool, tracker);
        QFETCH(bool, belt);
        QFETCH(int, priority);
        QCOMPARE(ActionTrackerBleService::looksLikeTrackerName(name), tracker);
        QCOMPARE(ActionTrackerBleService::v5CardioName(name), belt);
        QCOMPARE(ActionTrackerBleService::listPriority(name), priority);
    }

    void identityRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("identity");
        QTest::newRow("$ATP-00123") << QStringLiteral("$ATP-00123") << QStringLiteral("ATP00123");
        QTest::newRow("My act_4567 tag") << QStringLiteral("My act_4567 tag") << QStringLiteral("ACT4567");
        QTest::newRow("GPS 12") << QStringLiteral("GPS 12") << QString();
        QTest::newRow("no family") << QStringLiteral("Beacon 12345") << QString();
    }

    void identityRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, identity);
        QCOMPARE(ActionTrackerBleService::stableTrackerIdentity(name), identity);
    }

    void normalisationAndKnownMatches()
    {
        QCOMPARE(ActionTrackerBleService::normalizeId(QStringLiteral("  aa:bb:cc ")), QStringLiteral("AABBCC"));
        QCOMPARE(ActionTrackerBleService::normalizeName(QStringLiteral("Gps  Radedad 1")), QStringLiteral("GPSRADEDAD1"));
        QCOMPARE(ActionTrackerBleService::shortId(QStringLiteral("AA:BB:CC:DD:EE:FF")), QStringLiteral("AA:BB:CC"));
        QCOMPARE(ActionTrackerBleService::shortId(QStringLiteral("12345678")), QStringLiteral("12345678"));
        QVERIFY(ActionTrackerBleService::matchesKnown(QStringLiteral("AA:BB:CC"), {QStringLiteral("BBCC")}, {}, {}));
        QVERIFY(ActionTrackerBleService::matchesKnown({}, {}, {QStringLiteral("RADEDAD")}, QStringLiteral("GPS Radedad 7")));
        QVERIFY(!ActionTrackerBleService::matchesKnown(QStringLiteral("AA:BB:CC"), {QStringLiteral("DDEE")},
                                                       {QStringLiteral("OTHER")}, QStringLiteral("GPS Radedad 7")));
        QVERIFY(ActionTrackerBleService::isMacForm(QStringLiteral(" c0:11:22:33:44:55 ")));
        QVERIFY(!ActionTrackerBleService::isMacForm(QStringLiteral("6F1D2A9C-0000-4000-8000-000000000001")));
    }

    void scanAdmitsTrackersAndOrdersTheList()
    {
        Radio radio;
        radio.addTracker(QStringLiteral("C0:00:00:00:00:01"), QStringLiteral("$GPS01"))->setRssi(-70);
        radio.addTracker(QStringLiteral("C0:00:00:00:00:02"), QStringLiteral("ATP 55"))->setRssi(-60);
        auto belt = radio.addTracker(QStringLiteral("C0:00:00:00:00:03"), QStringLiteral("GPS Radedad"));
        belt->setAdvertisedServices({QStringLiteral("0000180D-0000-1000-8000-00805F9B34FB")});
        auto nordic = radio.addTracker(QStringLiteral("C0:00:00:00:00:04"), QStringLiteral("Nordic UART"));
        nordic->setRssi(-30);
        auto nameless = radio.addTracker(QStringLiteral("C0:00:00:00:00:05"), QString());
        nameless->setRssi(-80);
        radio.addBelt(QStringLiteral("C0:00:00:00:00:06"), QStringLiteral("Polar H10 1234"));
        ActionTrackerBleService service;
        LogCollector logs(service);
        QSignalSpy lists(&service, &ActionTrackerBleService::devicesChanged);

        const qint64 start = radio.elapsedMs();
        const auto scanned = radio.run(service.scan(true), 30s, 50ms);
        QVERIFY(scanned && scanned->ok());
        QCOMPARE(radio.central->scanDurations(), (QList<std::chrono::milliseconds>{12s}));
        QVERIFY(radio.elapsedMs() - start >= 12'900);

        QCOMPARE(names(lastList(lists)),
                 (QStringList{QStringLiteral("$GPS01"), QStringLiteral("ATP 55"), QStringLiteral("GPS датчик C0:00:00")}));
        QCOMPARE(names(service.discoveredDevices()),
                 (QStringList{QStringLiteral("Nordic UART"), QStringLiteral("ATP 55"), QStringLiteral("$GPS01"),
                              QStringLiteral("GPS датчик C0:00:00")}));
        QVERIFY(logs.contains(QStringLiteral("GPS SCAN FAST START: timeout=12s · filter=official-like · universalMode=true")));
        QVERIFY(logs.contains(QStringLiteral("GPS TRACKER? fast: $GPS01 / C0:00:00:00:00:01 / RSSI -70 / ") + uart));
        QVERIFY2(logs.contains(QStringLiteral("GPS SCAN FAST END: raw_seen=6 · added=4 · shown=4 · probable=3")),
                 qPrintable(logs.lines().join('\n')));
        QVERIFY(!logs.contains(QStringLiteral("GPS SCAN FALLBACK")));
        QVERIFY(logs.contains(QStringLiteral("GPS SCAN RAW TOP: Nordic UART/C0:00:00:00:00:04/RSSI -30/") + uart));
        QVERIFY(!ActionTrackerBleService::managedScanActive());
        QVERIFY(!radio.central->isScanning());
    }

    void firstStageDuration_data()
    {
        QTest::addColumn<int>("timeoutSeconds");
        QTest::addColumn<int>("stageSeconds");
        QTest::newRow("default 5 s") << 5 << 12;
        QTest::newRow("20 s") << 20 << 20;
    }

    void firstStageDuration()
    {
        QFETCH(int, timeoutSeconds);
        QFETCH(int, stageSeconds);
        Radio radio;
        radio.addTracker(QStringLiteral("C0:00:00:00:00:01"), QStringLiteral("$GPS01"));
        ActionTrackerBleService service;
        QVERIFY(radio.run(service.scan(true, {}, {}, std::chrono::seconds(timeoutSeconds)), 40s, 100ms));
        QCOMPARE(radio.central->scanDurations(), (QList<std::chrono::milliseconds>{std::chrono::seconds(stageSeconds)}));
    }

    void withoutTrackersTheExpandedStageRuns_data()
    {
        QTest::addColumn<bool>("somethingAround");
        QTest::addColumn<QString>("detail");
        QTest::newRow("other devices around") << true << QStringLiteral("BLE вокруг виден (1), но подходящего GPS-кандидата нет");
        QTest::newRow("nothing at all") << false
                                        << QStringLiteral("Планшет не увидел вообще ни одного BLE-устройства");
    }

    void withoutTrackersTheExpandedStageRuns()
    {
        QFETCH(bool, somethingAround);
        QFETCH(QString, detail);
        Radio radio;
        if (somethingAround)
            radio.addTracker(QStringLiteral("C0:00:00:00:00:09"), QStringLiteral("Beacon"))->setAdvertisedServices({});
        ActionTrackerBleService service;
        LogCollector logs(service);
        QVERIFY(radio.run(service.scan(true), 40s, 100ms));
        QCOMPARE(radio.central->scanDurations(), (QList<std::chrono::milliseconds>{12s, 15s}));
        QVERIFY(logs.contains(QStringLiteral("GPS SCAN FALLBACK: явный датчик не найден.")));
        QVERIFY(logs.contains(QStringLiteral("GPS SCAN EXPANDED START: timeout=15s · filter=candidate probe")));
        QVERIFY2(logs.contains(QStringLiteral("GPS SENSOR NOT FOUND DETAIL: ") + detail), qPrintable(logs.lines().join('\n')));
    }

    void secondWindowJoinsTheRunningScan()
    {
        Radio radio;
        radio.addTracker(QStringLiteral("C0:00:00:00:00:01"), QStringLiteral("$GPS01"));
        ActionTrackerBleService first;
        ActionTrackerBleService second;
        LogCollector secondLogs(second);
        Running<Status> a(first.scan(true));
        radio.advance(2s);
        Running<Status> b(second.scan(true));
        QVERIFY(radio.advanceUntil([&] { return a.done() && b.done(); }, 30s, 100ms));
        QVERIFY(secondLogs.contains(QStringLiteral("GPS SCAN JOIN: уже выполняется общий поиск в другом окне")));
        QCOMPARE(radio.central->scanStartCount(), 1);
        QCOMPARE(names(second.discoveredDevices()), (QStringList{QStringLiteral("$GPS01")}));
    }

    void teamLiveCancelsAndBlocksScans()
    {
        Radio radio;
        radio.addTracker(QStringLiteral("C0:00:00:00:00:09"), QStringLiteral("Beacon"));
        ActionTrackerBleService service;
        LogCollector logs(service);
        Running<Status> scanning(service.scan(true));
        radio.advance(3s);
        ActionTrackerBleService::setTeamLiveGuard(true);
        const qint64 raised = radio.elapsedMs();
        QVERIFY(radio.advanceUntil([&] { return scanning.done(); }, 2s));
        QVERIFY(radio.elapsedMs() - raised <= 300);
        QVERIFY(logs.contains(QStringLiteral("GPS SCAN CANCELLED: начался Team Live")));
        QCOMPARE(radio.central->scanStartCount(), 1); // no expanded stage during a Live
        QVERIFY(!radio.central->isScanning());

        QVERIFY(radio.run(service.scan(true)));
        QVERIFY(logs.contains(QStringLiteral("GPS SCAN BLOCKED: командный Live уже идёт")));
        QCOMPARE(radio.central->scanStartCount(), 1);
        ActionTrackerBleService::setTeamLiveGuard(false);
    }

    void systemDevices_data()
    {
        QTest::addColumn<QString>("cachedName");
        QTest::addColumn<QStringList>("knownIds");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("added");
        QTest::newRow("matches a known id") << QStringLiteral("Radedad-9") << QStringList{QStringLiteral("d1:d2:d3:00:00:09")}
                                            << QStringLiteral("добавлен GPS-кандидат Radedad-9 / D1:D2:D3:00:00:09") << true;
        QTest::newRow("tracker-like name") << QStringLiteral("$ATP-777") << QStringList()
                                           << QStringLiteral("добавлен GPS-кандидат $ATP-777") << true;
        QTest::newRow("matches nothing") << QStringLiteral("Speaker") << QStringList()
                                         << QStringLiteral("найдено 1, но без совпадения имени/привязки") << false;
        QTest::newRow("a belt") << QStringLiteral("Polar H10 77") << QStringList{QStringLiteral("D1:D2:D3:00:00:09")}
                                << QStringLiteral("найдено 1, но без совпадения имени/привязки") << false;
    }

    void systemDevices()
    {
        QFETCH(QString, cachedName);
        QFETCH(QStringList, knownIds);
        QFETCH(QString, expected);
        QFETCH(bool, added);
        Radio radio;
        const QString id = QStringLiteral("D1:D2:D3:00:00:09");
        radio.central->setSystemDeviceIds({id});
        radio.central->setCachedName(id, cachedName);
        ActionTrackerBleService service;
        LogCollector logs(service);
        QVERIFY(radio.run(service.scan(true, knownIds), 40s, 100ms));
        QVERIFY2(logs.contains(QStringLiteral("BLE SYSTEM[pre-scan]: ") + expected), qPrintable(logs.lines().join('\n')));
        const auto devices = service.discoveredDevices();
        QCOMPARE(!devices.isEmpty(), added);
        if (added)
            QCOMPARE(devices.first().rssi, 0);
    }

    void systemListThatNeverAnswersIsTreatedAsEmpty()
    {
        Radio radio;
        radio.central->setSystemListHangs(true);
        radio.addTracker(QStringLiteral("C0:00:00:00:00:01"), QStringLiteral("$GPS01"));
        ActionTrackerBleService service;
        LogCollector logs(service);
        QVERIFY(radio.run(service.scan(true), 40s, 100ms));
        QVERIFY(logs.contains(QStringLiteral("системные/paired BLE устройства не найдены")));
        QCOMPARE(names(service.discoveredDevices()), (QStringList{QStringLiteral("$GPS01")}));
    }

    void managedScanKeepsTheNewestScanActive()
    {
        Radio radio;
        QVERIFY(radio.run(ActionTrackerBleService::stopManagedScan())->ok());
        QCOMPARE(radio.central->scanStopCount(), 0); // nothing active: no platform call

        QVERIFY(radio.run(ActionTrackerBleService::startManagedScan(true, 5s))->ok());
        QVERIFY(radio.run(ActionTrackerBleService::stopManagedScan())->ok());
        QVERIFY(radio.run(ActionTrackerBleService::startManagedScan(true, 10s))->ok());
        radio.advance(6s, 100ms);
        QVERIFY(ActionTrackerBleService::managedScanActive());
        radio.advance(5s, 100ms);
        QVERIFY(!ActionTrackerBleService::managedScanActive());

        radio.central->failNextScanStart(QStringLiteral("Scanning too frequently"));
        const auto failed = radio.run(ActionTrackerBleService::startManagedScan(true, 5s));
        QCOMPARE(failed->error(), QStringLiteral("Scanning too frequently"));
        QVERIFY(!ActionTrackerBleService::managedScanActive());
    }

    // Bug caught: the platform's scan start awaited without its 5 s limit, or with another one.
    void aHungScanStartEndsAtFiveSeconds()
    {
        Radio radio;
        radio.central->setScanStartHangs(true);
        Running<Status> start(ActionTrackerBleService::startManagedScan(true, 12s));
        const QString began = QStringLiteral("scan-start:12000");
        QVERIFY(radio.advanceUntilRecorded(began));
        radio.advanceToAfter(began, 4900ms);
        QVERIFY(!start.done());
        radio.advanceToAfter(began, 5100ms);
        QVERIFY(start.done());
        QCOMPARE(start.value().error(), QStringLiteral("Истекло время ожидания BLE: запуск поиска BLE (5 с)"));
        QVERIFY(!ActionTrackerBleService::managedScanActive());

        radio.central->setScanStartHangs(false);
        QVERIFY(radio.run(ActionTrackerBleService::startManagedScan(true, 12s))->ok());
        QVERIFY(ActionTrackerBleService::managedScanActive());
    }

    void failingScanJobDoesNotBlockTheNext()
    {
        Radio radio;
        auto failing = []() -> QCoro::Task<Status> { co_return Status::failure(QStringLiteral("boom")); };
        auto second = []() -> QCoro::Task<Status> { co_return success(); };
        Running<Status> a(ActionTrackerBleService::runExclusiveBleScan(std::move(failing)));
        Running<Status> b(ActionTrackerBleService::runExclusiveBleScan(std::move(second)));
        QVERIFY(radio.advanceUntil([&] { return a.done() && b.done(); }, 1s));
        QCOMPARE(a.value().error(), QStringLiteral("boom"));
        QVERIFY(b.value().ok());
    }

    // Platforms whose identifiers are not MAC addresses: a stored MAC is resolved into the
    // identifier this host saw, by the tracker's name or stable identity.
    void storedMacIsResolvedFromTheRuntimeCache()
    {
        Radio radio;
        radio.central->setIdentifiersAreAddresses(false);
        const QString runtimeId = QStringLiteral("6F1D2A9C-0000-4000-8000-000000000123");
        radio.addTracker(runtimeId, QStringLiteral("$ATP-00123"));
        ActionTrackerBleService scanner;
        QVERIFY(radio.run(scanner.scan(true), 40s, 100ms));
        const int scans = radio.central->scanStartCount();

        ActionTrackerBleService link;
        LogCollector logs(link);
        const ActionTrackerDevice stored{QStringLiteral("C0:11:22:33:44:01"), QStringLiteral("$ATP-00123"), -60};
        const auto connected = radio.run(link.connect(stored, false));
        QVERIFY(connected && connected->ok());
        QCOMPARE(radio.central->scanStartCount(), scans);
        QVERIFY(logs.contains(QStringLiteral("BLE runtime-id resolved: $ATP-00123 / C0:11:22:33:44:01 -> ") + runtimeId));
        QCOMPARE(link.connectedInfo()->id, runtimeId);
    }

    void unresolvedMacIsRefusedAndScannedAtMostOncePer90Seconds()
    {
        Radio radio;
        radio.central->setIdentifiersAreAddresses(false);
        const ActionTrackerDevice stored{QStringLiteral("C0:11:22:33:44:01"), QStringLiteral("$ATP-00123"), -60};
        ActionTrackerBleService link;

        const auto first = radio.run(link.connect(stored, false), 20s, 100ms);
        QVERIFY(first && !first->ok());
        QVERIFY(first->error().startsWith(QStringLiteral("GPS $ATP-00123 пока не найден рядом.")));
        QCOMPARE(radio.central->scanStartCount(), 1);

        const auto second = radio.run(link.connect(stored, false), 20s, 100ms);
        QVERIFY(second && !second->ok());
        QCOMPARE(radio.central->scanStartCount(), 1);
        QCOMPARE(radio.central->journalMatching(QStringLiteral("connect:")).size(), 0);

        radio.advance(91s, 500ms);
        radio.run(link.connect(stored, false), 20s, 100ms);
        QCOMPARE(radio.central->scanStartCount(), 2);
    }

    void runtimeCacheForgetsAfter120Seconds()
    {
        Radio radio;
        radio.central->setIdentifiersAreAddresses(false);
        const QString runtimeId = QStringLiteral("6F1D2A9C-0000-4000-8000-000000000123");
        radio.addTracker(runtimeId, QStringLiteral("$ATP-00123"));
        ActionTrackerBleService scanner;
        QVERIFY(radio.run(scanner.scan(true), 40s, 100ms));
        const ActionTrackerDevice stored{QStringLiteral("C0:11:22:33:44:01"), QStringLiteral("$ATP-00123"), -60};
        QCOMPARE(ActionTrackerBleService::recentRuntimeDeviceFor(stored)->id, runtimeId);
        radio.advance(119s, 1s);
        QVERIFY(ActionTrackerBleService::recentRuntimeDeviceFor(stored));
        radio.advance(2s, 1s);
        QVERIFY(!ActionTrackerBleService::recentRuntimeDeviceFor(stored));
        // The snapshot of the last scan still names it, by name.
        QCOMPARE(ActionTrackerBleService::cachedRuntimeDeviceFor(stored)->id, runtimeId);
    }
};

VELMORANDA_TEST(TrackerScanTest)
#include "tracker_scan_test.moc"
