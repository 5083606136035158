#include "ble_test_fixture.h"

#include "presentation/tracker/services/team_action_tracker_ble_pool.h"
#include "tests/support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

// Record lists longer than one notification, and the keep-alive behind a long download.

using namespace bletest;
using Encoding = SimulatedGpsTracker::FileEncoding;

namespace {

const QString idA = QStringLiteral("C0:11:22:33:44:1A");
const QString idB = QStringLiteral("C0:11:22:33:44:1B");

ActionTrackerDevice deviceA()
{
    return ActionTrackerDevice{idA, QStringLiteral("$ATP-001A1"), -50};
}

ActionTrackerDevice deviceB()
{
    return ActionTrackerDevice{idB, QStringLiteral("$ATP-001B2"), -60};
}

// A tracker holding `count` finished files numbered from 1, each with its own start time.
void addFiles(SimulatedGpsTracker &tracker, int count)
{
    for (int fileId = 1; fileId <= count; ++fileId)
        tracker.addRecord({fileId, 1503, 30'000'000 + fileId * 60'000, 30'030'000 + fileId * 60'000, 2});
}

QList<int> fileIds(const QList<ActionTrackerRecord> &records)
{
    QList<int> ids;
    for (const ActionTrackerRecord &record : records)
        ids.append(record.fileId);
    return ids;
}

QList<int> oneTo(int count)
{
    QList<int> ids;
    for (int id = 1; id <= count; ++id)
        ids.append(id);
    return ids;
}

QList<ActionTrackerRecord> listAt(const QSignalSpy &spy, qsizetype index)
{
    return spy.at(index).at(0).value<QList<ActionTrackerRecord>>();
}

class PoolLog
{
public:
    explicit PoolLog(TeamActionTrackerBlePool &pool)
    {
        QObject::connect(&pool, &TeamActionTrackerBlePool::logReceived, &pool,
                         [this](const TeamTrackerBleLog &line) { m_lines.append(line.message); });
    }
    bool contains(const QString &fragment) const
    {
        return std::any_of(m_lines.cbegin(), m_lines.cend(), [&](const QString &line) { return line.contains(fragment); });
    }

private:
    QStringList m_lines;
};

} // namespace

class TrackerRecordListTest : public QObject
{
    Q_OBJECT

private:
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
        qRegisterMetaType<ActionTrackerParseResult>();
        qRegisterMetaType<TeamTrackerBleEvent>();
        qRegisterMetaType<TeamTrackerBleLog>();
    }

    // The link hands out one whole list however many notifications it took, and only once
    // the tracker has gone quiet.
    void linkGathersEveryPacketOfTheList_data()
    {
        QTest::addColumn<int>("mtu");
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<int>("packets");
        QTest::newRow("mtu 25: one entry a packet") << 25 << 20 << 40;
        QTest::newRow("mtu 48: two entries a packet") << 48 << 20 << 20;
        QTest::newRow("mtu 247: eleven entries a packet") << 247 << 20 << 4;
        QTest::newRow("mtu 25, slow tracker") << 25 << 400 << 40;
    }

    void linkGathersEveryPacketOfTheList()
    {
        QFETCH(int, mtu);
        QFETCH(int, intervalMs);
        QFETCH(int, packets);
        Radio radio;
        const auto tracker = radio.addTracker(idA, deviceA().name);
        tracker->setMtu(mtu);
        tracker->setPacketInterval(std::chrono::milliseconds(intervalMs));
        addFiles(*tracker, 40);
        ActionTrackerBleService link;
        LogCollector logs(link);
        QVERIFY(radio.run(link.connect(deviceA(), false))->ok());
        radio.advance(200ms);
        QSignalSpy data(&link, &ActionTrackerBleService::dataReceived);
        QSignalSpy lists(&link, &ActionTrackerBleService::recordListReceived);

        QVERIFY(radio.run(link.requestRecordList())->ok());
        // The last packet leaves the tracker (packets - 1) intervals after the first; until the
        // quiet window after it has passed, the list may still grow.
        const auto lastPacket = std::chrono::milliseconds(intervalMs * (packets - 1)) + tracker->latency();
        radio.advance(lastPacket + ActionTrackerBleService::recordListQuietWindow - 60ms, 10ms);
        QCOMPARE(data.count(), packets);
        QCOMPARE(lists.count(), 0);

        radio.advance(200ms, 10ms);
        QCOMPARE(lists.count(), 1);
        const QList<ActionTrackerRecord> records = listAt(lists, 0);
        QCOMPARE(fileIds(records), oneTo(40));
        QCOMPARE(records.last().startTimeMs, 30'000'000 + 40 * 60'000);
        QVERIFY(logs.contains(QStringLiteral("GPS record list complete · records=40 · packets=")
                              + QString::number(packets)));

        // A second request is a new list, not a continuation of the first.
        QVERIFY(radio.run(link.requestRecordList())->ok());
        radio.advance(lastPacket + 1s, 10ms);
        QCOMPARE(lists.count(), 2);
        QCOMPARE(fileIds(listAt(lists, 1)), oneTo(40));
    }

    void linkDropsAListCutOffByALostLink()
    {
        Radio radio;
        const auto tracker = radio.addTracker(idA, deviceA().name);
        tracker->setMtu(25);
        addFiles(*tracker, 12);
        ActionTrackerBleService link;
        LogCollector logs(link);
        QVERIFY(radio.run(link.connect(deviceA(), false))->ok());
        radio.advance(200ms);
        QSignalSpy lists(&link, &ActionTrackerBleService::recordListReceived);

        tracker->dropLinkAtPacket(5);
        QVERIFY(radio.run(link.requestRecordList())->ok());
        radio.advance(2s);
        QCOMPARE(lists.count(), 0);
        QVERIFY(logs.contains(QStringLiteral("GPS record list dropped: канал закрылся до конца ответа · получено 5 записей")));
    }

    void poolReturnsTheWholeList_data()
    {
        QTest::addColumn<int>("mtu");
        QTest::addColumn<int>("files");
        QTest::newRow("mtu 25, 40 files") << 25 << 40;
        QTest::newRow("mtu 48, 41 files") << 48 << 41;
        QTest::newRow("mtu 247, 3 files") << 247 << 3;
        QTest::newRow("no files") << 25 << 0;
    }

    void poolReturnsTheWholeList()
    {
        QFETCH(int, mtu);
        QFETCH(int, files);
        Radio radio;
        const auto a = radio.addTracker(idA, deviceA().name);
        a->setMtu(mtu);
        addFiles(*a, files);
        TeamActionTrackerBlePool pool;
        link(radio, pool, {deviceA()});

        const auto records = radio.run(pool.requestRecordListFor(idA));
        QVERIFY(records);
        QVERIFY2(records->ok(), qPrintable(records->error()));
        QCOMPARE(fileIds(records->value()), oneTo(files));
        QCOMPARE(a->commandCount(0x30), 2); // the second read confirms the first
    }

    // A notification that never arrives leaves a hole that the reply itself cannot show: the
    // list is read again until two reads name the same files.
    void poolRereadsAListThatLostAPacket()
    {
        Radio radio;
        const auto a = radio.addTracker(idA, deviceA().name);
        a->setMtu(25);
        addFiles(*a, 40);
        a->loseReplyPacket(0x31, 17);
        TeamActionTrackerBlePool pool;
        PoolLog log(pool);
        link(radio, pool, {deviceA()});

        const auto records = radio.run(pool.requestRecordListFor(idA));
        QVERIFY(records);
        QVERIFY2(records->ok(), qPrintable(records->error()));
        QCOMPARE(fileIds(records->value()), oneTo(40));
        QCOMPARE(a->commandCount(0x30), 3);
        QVERIFY(log.contains(QStringLiteral("GPS record list: чтения разошлись (39 и 40 файлов) · читаю ещё раз")));
    }

    void poolRefusesAListThatKeepsLosingPackets()
    {
        Radio radio;
        const auto a = radio.addTracker(idA, deviceA().name);
        a->setMtu(25);
        addFiles(*a, 40);
        a->loseReplyPacket(0x31, 3);
        a->loseReplyPacket(0x31, 21);
        a->loseReplyPacket(0x31, 38);
        TeamActionTrackerBlePool pool;
        link(radio, pool, {deviceA()});

        const auto records = radio.run(pool.requestRecordListFor(idA));
        QVERIFY(records);
        QVERIFY(!records->ok());
        QCOMPARE(records->error(), QStringLiteral("Список записей GPS ") + idA
                                       + QStringLiteral(" пришёл не полностью: 3 чтения разошлись. Повторите позже."));
        QCOMPARE(a->commandCount(0x30), 3);

        // The pool's queue goes on: the next request reads the list whole.
        const auto again = radio.run(pool.requestRecordListFor(idA));
        QVERIFY(again && again->ok());
        QCOMPARE(fileIds(again->value()), oneTo(40));
    }

    void poolFailsAListCutOffByALostLink()
    {
        Radio radio;
        const auto a = radio.addTracker(idA, deviceA().name);
        a->setMtu(25);
        addFiles(*a, 30);
        TeamActionTrackerBlePool pool;
        link(radio, pool, {deviceA()});
        a->dropLinkAtPacket(10);

        const qint64 start = radio.elapsedMs();
        const auto records = radio.run(pool.requestRecordListFor(idA));
        QVERIFY(records);
        QVERIFY(!records->ok());
        QCOMPARE(records->error(), QStringLiteral("BLE отключён при чтении списка записей GPS ") + idA);
        QVERIFY2(radio.elapsedMs() - start < 3'000, qPrintable(QString::number(radio.elapsedMs() - start)));
        QCOMPARE(pool.deviceIds(), QStringList{idA}); // registered still, for the keep-alive to revive
    }

    // While a download holds the pool's queue for a minute, every keep-alive tick finds its
    // tracker due; the waiting pings are coalesced to one per tracker, so when the queue frees
    // they do not run in a burst, and none ever runs during the download.
    void keepAlivePingsDoNotPileUpBehindALongDownload()
    {
        Radio radio;
        const auto a = radio.addTracker(idA, deviceA().name);
        const auto b = radio.addTracker(idB, deviceB().name);
        a->setMtu(30); // ten points a packet
        a->setPacketInterval(2s);
        a->addRecord({1, 1503, 36'000'000, 39'600'000, 2, Encoding::compressed500ms, 300});
        TeamActionTrackerBlePool pool;
        link(radio, pool, {deviceA(), deviceB()});
        const auto records = radio.run(pool.requestRecordListFor(idA));
        QVERIFY(records && records->ok());
        const ActionTrackerRecord record = records->value().first();

        Running<Result<QList<ActionTrackerGpsPoint>>> download(pool.downloadFinishedRecord(idA, record));
        radio.advance(1s, 100ms);
        QVERIFY(pool.offlineTransferActive());
        const int pingsA = a->commandCount(0x20);
        const int pingsB = b->commandCount(0x20);
        radio.advance(50s, 100ms); // more than six keep-alive periods of 8 s
        QVERIFY(!download.done());
        QCOMPARE(a->commandCount(0x20), pingsA);
        QCOMPARE(b->commandCount(0x20), pingsB);

        QVERIFY(radio.advanceUntil([&] { return download.done(); }, 30s, 100ms));
        QVERIFY2(download.value().ok(), qPrintable(download.value().error()));
        QCOMPARE(download.value().value().size(), 300);
        radio.advance(3s, 100ms);
        QCOMPARE(a->commandCount(0x20) - pingsA, 1);
        QCOMPARE(b->commandCount(0x20) - pingsB, 1);

        // Then the ordinary rhythm again: one ping per tracker every 8 whole seconds at most.
        radio.advance(10s, 100ms);
        QCOMPARE(a->commandCount(0x20) - pingsA, 2);
        QCOMPARE(b->commandCount(0x20) - pingsB, 2);
    }
};

VELMORANDA_TEST(TrackerRecordListTest)
#include "tracker_record_list_test.moc"
