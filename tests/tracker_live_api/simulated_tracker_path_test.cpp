#include "tests/support/test_registry.h"
#include "tests/tracker_devices/ble_test_fixture.h"

#include <QSignalSpy>
#include <QTest>

// The simulated tracker's scripted walk: position requests are answered from it and the
// tracker's own recording of it decodes to what the tracker holds, whatever its clock says.

using namespace bletest;
using Encoding = SimulatedGpsTracker::FileEncoding;

namespace {

const QString trackerId = QStringLiteral("C0:11:22:33:44:77");
constexpr qint64 hourMs = 3'600'000;

ActionTrackerDevice target()
{
    return ActionTrackerDevice{trackerId, QStringLiteral("$ATP-00777"), -55};
}

QList<ActionTrackerParseResult> results(const QSignalSpy &spy)
{
    QList<ActionTrackerParseResult> list;
    for (const auto &arguments : spy)
        list.append(arguments.at(0).value<ActionTrackerParseResult>());
    return list;
}

// A run to the north-east at about 5 m/s for ten minutes from `startMs`, then standing still.
QList<SimulatedGpsTracker::PathPoint> run(qint64 startMs)
{
    return {{startMs, 55.750000, 37.610000}, {startMs + 600'000, 55.770000, 37.640000}};
}

} // namespace

Q_DECLARE_METATYPE(Encoding)

class SimulatedTrackerPathTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<ActionTrackerParseResult>(); }

    void pathAnswersPositionsAndFillsTheRecording_data()
    {
        QTest::addColumn<qint64>("offsetMs");
        QTest::addColumn<Encoding>("encoding");
        QTest::newRow("true clock, 500 ms file") << qint64(0) << Encoding::compressed500ms;
        QTest::newRow("3 h ahead, 500 ms file") << 3 * hourMs << Encoding::compressed500ms;
        QTest::newRow("1 h behind, 100 ms file") << -hourMs << Encoding::compressed100ms;
        QTest::newRow("3 h ahead, absolute file") << 3 * hourMs << Encoding::absolute;
    }

    void pathAnswersPositionsAndFillsTheRecording()
    {
        QFETCH(qint64, offsetMs);
        QFETCH(Encoding, encoding);
        Radio radio; // 10:00 UTC
        const auto tracker = radio.addTracker(trackerId, target().name);
        const qint64 startMs = radio.clock.nowMs();
        tracker->setPath(run(startMs));
        tracker->setClockOffsetMs(offsetMs);
        tracker->startRecording(5, encoding);
        ActionTrackerBleService link;
        QVERIFY(radio.run(link.connect(target(), false))->ok());
        QSignalSpy data(&link, &ActionTrackerBleService::dataReceived);

        // A position asked for two minutes in: where the walk is, at the tracker's own time.
        radio.advance(120s, 1s);
        const qint64 askedAtMs = radio.clock.nowMs();
        QVERIFY(radio.run(link.requestCurrentGpsCandidate())->ok());
        radio.advance(300ms);
        const auto current = results(data).last();
        QCOMPARE(current.kind, 0x3B);
        QVERIFY(current.gps && current.gps->points.size() == 1);
        const auto expected = *tracker->pathPositionAt(askedAtMs);
        QVERIFY(qAbs(current.gps->points.first().latitude - expected.latitude) < 1e-5);
        QVERIFY(qAbs(current.gps->points.first().longitude - expected.longitude) < 1e-5);
        QVERIFY(current.gps->points.first().latitude > 55.7501); // it has moved
        QVERIFY2(qAbs(current.gps->points.first().timeMs - (askedAtMs + offsetMs)) < 1000,
                 qPrintable(QString::number(current.gps->points.first().timeMs - askedAtMs)));

        // While it records the list says so; stopped, the file holds every fix of the window.
        data.clear();
        QVERIFY(radio.run(link.requestRecordList())->ok());
        radio.advance(500ms);
        QCOMPARE(results(data).last().records.first().state, ActionTrackerRecordState::recording);
        tracker->stopRecording();
        const auto held = tracker->recordedPoints(5);
        const qint64 tickMs = encoding == Encoding::compressed500ms ? 500 : encoding == Encoding::absolute ? 1000 : 100;
        QCOMPARE(held.size(), (radio.clock.nowMs() - startMs) / tickMs + 1);
        QCOMPARE(held.first().timeMs, (startMs + offsetMs) % (24 * hourMs));

        data.clear();
        QVERIFY(radio.run(link.requestRecordList())->ok());
        radio.advance(500ms);
        const ActionTrackerRecord record = results(data).last().records.first();
        QCOMPARE(record.fileId, 5);
        QCOMPARE(record.state, ActionTrackerRecordState::finished);
        QCOMPARE(record.startTimeMs, held.first().timeMs);

        data.clear();
        QVERIFY(radio.run(link.requestGpsRecord(record))->ok());
        QVERIFY(radio.advanceUntil([&] { return !results(data).isEmpty() && results(data).last().kind == 0x48; }, 120s, 100ms));
        QList<ActionTrackerGpsPoint> decoded;
        for (const auto &result : results(data)) {
            if (result.gps)
                decoded.append(result.gps->points);
        }
        QCOMPARE(decoded.size(), held.size());
        for (qsizetype i = 0; i < held.size(); i += 97) {
            QCOMPARE(decoded.at(i).timeMs, held.at(i).timeMs);
            QVERIFY(qAbs(decoded.at(i).latitude - held.at(i).latitude) < 1e-7);
            QVERIFY(qAbs(decoded.at(i).longitude - held.at(i).longitude) < 1e-7);
            // The file follows the walk to within a few metres.
            const auto walked = *tracker->pathPositionAt(startMs + i * tickMs);
            QVERIFY(qAbs(held.at(i).latitude - walked.latitude) < 5e-5);
        }
    }
};

VELMORANDA_TEST(SimulatedTrackerPathTest)
#include "simulated_tracker_path_test.moc"
