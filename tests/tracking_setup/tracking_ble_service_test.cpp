#include "presentation/tracking_setup/tracking_ble_service.h"

#include "tests/support/manual_clock.h"
#include "tests/support/simulated_ble_central.h"
#include "tests/support/simulated_ble_peripherals.h"
#include "tests/support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using testing::SimulatedBleCentral;
using testing::SimulatedHeartRateBelt;

Q_DECLARE_METATYPE(DeviceType)

namespace {

void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

class TrackingBleServiceTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testing::ManualClock> m_clock;
    std::shared_ptr<SimulatedBleCentral> m_central;
    std::unique_ptr<TrackingBleService> m_service;

    std::shared_ptr<SimulatedHeartRateBelt> addBelt(const QString &id, const QString &name, int rssi,
                                                    std::optional<int> battery = 87)
    {
        SimulatedHeartRateBelt::Options options;
        options.batteryPercent = battery;
        auto belt = std::make_shared<SimulatedHeartRateBelt>(id, name, options);
        belt->setAdvertisedName(name);
        belt->setRssi(rssi);
        m_central->addPeripheral(belt);
        return belt;
    }

    void scanOnce()
    {
        bool started = false;
        [](TrackingBleService *service, bool *started) -> QCoro::Task<> {
            *started = (co_await service->startScan()).ok();
        }(m_service.get(), &started);
        m_clock->advance(600ms);
        QVERIFY(started);
    }

    TrackingDeviceModel device(const QString &id) const
    {
        for (const TrackingDeviceModel &d : m_service->devices()) {
            if (d.id == id)
                return d;
        }
        return {};
    }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<testing::ManualClock>();
        m_central = SimulatedBleCentral::install();
        m_central->setScanBatchInterval(500ms);
        m_service = std::make_unique<TrackingBleService>();
    }

    void cleanup()
    {
        m_service.reset();
        SimulatedBleCentral::uninstall();
        m_central.reset();
        m_clock.reset();
    }

    void detectsTypeFromName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<DeviceType>("type");
        QTest::newRow("HRM-Pro") << QStringLiteral("HRM-Pro") << DeviceType::heartRateMonitor;
        QTest::newRow("Garmin HRM holds hr") << QStringLiteral("Garmin HRM") << DeviceType::heartRateMonitor;
        QTest::newRow("GARMIN 245") << QStringLiteral("GARMIN 245") << DeviceType::gpsTracker;
        QTest::newRow("Sensor Vest 3") << QStringLiteral("Sensor Vest 3") << DeviceType::vestTracker;
        QTest::newRow("heart words win") << QStringLiteral("Polar GPS") << DeviceType::heartRateMonitor;
        QTest::newRow("Chronos holds hr") << QStringLiteral("Chronos") << DeviceType::heartRateMonitor;
        QTest::newRow("H9") << QStringLiteral("Polar-free H9 strap") << DeviceType::heartRateMonitor;
        QTest::newRow("tracker") << QStringLiteral("VLM TRACKER 01") << DeviceType::vestTracker;
        QTest::newRow("gps") << QStringLiteral("mini gps") << DeviceType::vestTracker;
        QTest::newRow("empty") << QString() << DeviceType::unknown;
        QTest::newRow("other") << QStringLiteral("Keyboard K380") << DeviceType::unknown;
    }

    void detectsTypeFromName()
    {
        QFETCH(QString, name);
        QFETCH(DeviceType, type);
        QCOMPARE(detectDeviceType(name), type);
    }

    void scanRecordsEveryAdvertisement_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("serviceData");
        QTest::addColumn<QByteArray>("manufacturer");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QString>("hint");
        QTest::newRow("empty name") << QString() << 0 << QByteArray() << QStringLiteral("BLE device") << QString();
        QTest::newRow("service data") << QStringLiteral("Polar H10 A1B2C3D4") << 2 << QByteArray("\x6b\x00", 2)
                                      << QStringLiteral("Polar H10 A1B2C3D4") << QStringLiteral("serviceData: 2");
        QTest::newRow("manufacturer data") << QStringLiteral("Vest") << 0 << QByteArray("\x6b", 1) << QStringLiteral("Vest")
                                           << QStringLiteral("manufacturerData");
    }

    void scanRecordsEveryAdvertisement()
    {
        QFETCH(QString, name);
        QFETCH(int, serviceData);
        QFETCH(QByteArray, manufacturer);
        QFETCH(QString, shownName);
        QFETCH(QString, hint);
        auto belt = addBelt(QStringLiteral("AA:01"), name, -50);
        belt->setAdvertisedServiceDataCount(serviceData);
        belt->setAdvertisedManufacturerData(manufacturer);
        QSignalSpy published(m_service.get(), &TrackingBleService::devicesChanged);
        scanOnce();
        QCOMPARE(published.size(), 1);
        const TrackingDeviceModel found = device(QStringLiteral("AA:01"));
        QCOMPARE(found.name, shownName);
        QCOMPARE(found.macAddress, QStringLiteral("AA:01"));
        QCOMPARE(found.serviceHint, hint);
        QCOMPARE(found.type, detectDeviceType(name));
        QCOMPARE(m_central->scanDurations().size(), 1);
        QVERIFY(m_central->scanDurations().first() >= 1h);
    }

    void listsConnectedFirstThenStrongest()
    {
        addBelt(QStringLiteral("AA:01"), QStringLiteral("far"), -80);
        addBelt(QStringLiteral("AA:02"), QStringLiteral("near"), -45);
        addBelt(QStringLiteral("AA:03"), QStringLiteral("linked weak"), -90);
        addBelt(QStringLiteral("AA:04"), QStringLiteral("linked strong"), -60);
        scanOnce();
        m_service->connect(QStringLiteral("AA:03"));
        m_service->connect(QStringLiteral("AA:04"));
        m_clock->advance(2s);
        QStringList order;
        for (const TrackingDeviceModel &d : m_service->devices())
            order << d.id;
        QCOMPARE(order, (QStringList{QStringLiteral("AA:04"), QStringLiteral("AA:03"), QStringLiteral("AA:02"),
                                     QStringLiteral("AA:01")}));
    }

    void connectReadsBatteryOnceAndKeepsFlagsAcrossScans()
    {
        auto belt = addBelt(QStringLiteral("AA:01"), QStringLiteral("Polar H10 1"), -50, 64);
        scanOnce();
        m_service->connect(QStringLiteral("AA:01"));
        QVERIFY(device(QStringLiteral("AA:01")).isConnecting);
        m_clock->advance(2s);
        QTRY_VERIFY(device(QStringLiteral("AA:01")).isConnected);
        QCOMPARE(device(QStringLiteral("AA:01")).batteryLevel, std::optional<int>(64));
        belt->setAdvertisedName(QStringLiteral("Vest renamed"));
        belt->setRssi(-70);
        m_clock->advance(1s);
        const TrackingDeviceModel seenAgain = device(QStringLiteral("AA:01"));
        QVERIFY(seenAgain.isConnected);
        QCOMPARE(seenAgain.batteryLevel, std::optional<int>(64));
        QCOMPARE(seenAgain.type, DeviceType::vestTracker);
        QCOMPARE(seenAgain.rssi, -70);
        QCOMPARE(m_central->journalMatching(QStringLiteral("read:")).size(), 1);
    }

    void beltWithoutBatteryServiceConnectsQuietly()
    {
        addBelt(QStringLiteral("AA:01"), QStringLiteral("HRM"), -50, std::nullopt);
        scanOnce();
        m_service->connect(QStringLiteral("AA:01"));
        m_clock->advance(3s);
        settle();
        QVERIFY(device(QStringLiteral("AA:01")).isConnected);
        QCOMPARE(device(QStringLiteral("AA:01")).batteryLevel, std::nullopt);
    }

    void connectToUnknownIdPublishesNothing()
    {
        QSignalSpy published(m_service.get(), &TrackingBleService::devicesChanged);
        m_service->connect(QStringLiteral("ZZ:99"));
        m_clock->advance(13s);
        QCOMPARE(published.size(), 0);
        QVERIFY(m_central->journalMatching(QStringLiteral("connect")).isEmpty());
    }

    void failedOrTimedOutConnectEndsIdle_data()
    {
        QTest::addColumn<bool>("outOfRange");
        QTest::newRow("refused") << false;
        QTest::newRow("time-out") << true;
    }

    void failedOrTimedOutConnectEndsIdle()
    {
        QFETCH(bool, outOfRange);
        auto belt = addBelt(QStringLiteral("AA:01"), QStringLiteral("HRM"), -50);
        scanOnce();
        m_service->stopScan();
        if (outOfRange)
            belt->setInRange(false);
        else
            belt->setConnectAnswer(testing::SimulatedBlePeripheral::Answer::refuses);
        m_service->connect(QStringLiteral("AA:01"));
        m_clock->advance(11s);
        if (outOfRange)
            QVERIFY(device(QStringLiteral("AA:01")).isConnecting);
        m_clock->advance(2s);
        settle();
        const TrackingDeviceModel ended = device(QStringLiteral("AA:01"));
        QVERIFY(!ended.isConnected);
        QVERIFY(!ended.isConnecting);
    }

    void disconnectKeepsRecordWithFlagsCleared()
    {
        auto belt = addBelt(QStringLiteral("AA:01"), QStringLiteral("HRM"), -50);
        scanOnce();
        m_service->connect(QStringLiteral("AA:01"));
        m_clock->advance(2s);
        QVERIFY(belt->isConnected());
        m_service->disconnect(QStringLiteral("AA:01"));
        m_clock->advance(1s);
        settle();
        QVERIFY(!belt->isConnected());
        const TrackingDeviceModel after = device(QStringLiteral("AA:01"));
        QCOMPARE(after.id, QStringLiteral("AA:01"));
        QVERIFY(!after.isConnected && !after.isConnecting);
    }

    void scanStartFailureReachesCaller()
    {
        m_central->failNextScanStart(QStringLiteral("adapter busy"));
        std::optional<Status> result;
        [](TrackingBleService *service, std::optional<Status> *out) -> QCoro::Task<> {
            *out = co_await service->startScan();
        }(m_service.get(), &result);
        m_clock->advance(100ms);
        QTRY_VERIFY(result.has_value());
        QVERIFY(!result->ok());
        QVERIFY(result->error().contains(QStringLiteral("adapter busy")));
    }
};

VELMORANDA_TEST(TrackingBleServiceTest)
#include "tracking_ble_service_test.moc"
