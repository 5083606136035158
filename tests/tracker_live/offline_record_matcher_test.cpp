#include "presentation/tracker/live/offline_record_matcher.h"
#include "tests/support/test_registry.h"

#include <QCborMap>
#include <QTest>

// Choosing the tracker recording for a recovery job and placing its points in the job's window.
class OfflineRecordMatcherTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recoveryKeyNamesOnePhysicalTracker_data();
    void recoveryKeyNamesOnePhysicalTracker();
    void recordDateReadsYyDdMm_data();
    void recordDateReadsYyDdMm();
    void matchPicksTheRecordAndClockShift_data();
    void matchPicksTheRecordAndClockShift();
    void pointsArePlacedInTheWindow();
    void pointsRunPastMidnight();
    void stagedRecordMapIsReadFromObjectOrText_data();
    void stagedRecordMapIsReadFromObjectOrText();
};

namespace {

constexpr qint64 minute = 60'000;
constexpr qint64 hour = 60 * minute;

// 15 March 2026: date word 1503 of year 26.
constexpr qint64 march15 = 261503;

qint64 utc(int hours, int minutes = 0)
{
    return QDateTime(QDate(2026, 3, 15), QTime(hours, minutes), Qt::UTC).toMSecsSinceEpoch();
}

ActionTrackerRecord record(int fileId, qint64 startMs, qint64 endMs,
                           ActionTrackerRecordState state = ActionTrackerRecordState::finished)
{
    ActionTrackerRecord r;
    r.fileId = fileId;
    r.startDateRaw = march15;
    r.startTimeMs = startMs;
    r.endDateRaw = march15;
    r.endTimeMs = endMs;
    r.state = state;
    return r;
}

QCborMap job(std::optional<qint64> from, std::optional<qint64> to)
{
    QCborMap map;
    map.insert(QStringLiteral("id"), 41);
    if (from)
        map.insert(QStringLiteral("live_started_ms"), *from);
    if (to)
        map.insert(QStringLiteral("live_stopped_ms"), QString::number(*to)); // numbers may come as text
    return map;
}

ActionTrackerGpsPoint point(qint64 timeMs, double lat = 55.75, double lon = 37.6)
{
    ActionTrackerGpsPoint p;
    p.timeMs = timeMs;
    p.latitude = lat;
    p.longitude = lon;
    return p;
}

} // namespace

void OfflineRecordMatcherTest::recoveryKeyNamesOnePhysicalTracker_data()
{
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("tracker name, blanks and case") << QStringLiteral("aa:bb") << QStringLiteral("  $atp   0001  x ")
                                                   << QStringLiteral("NAME:$ATP 0001 X");
    QTest::newRow("$ACT") << QStringLiteral("aa") << QStringLiteral("$act-7") << QStringLiteral("NAME:$ACT-7");
    QTest::newRow("$GPS") << QStringLiteral("aa") << QStringLiteral("$GPS 9") << QStringLiteral("NAME:$GPS 9");
    QTest::newRow("other name: the id") << QStringLiteral(" c0:11:aa ") << QStringLiteral("Belt")
                                        << QStringLiteral("ID:C0:11:AA");
}

void OfflineRecordMatcherTest::recoveryKeyNamesOnePhysicalTracker()
{
    QFETCH(QString, uuid);
    QFETCH(QString, name);
    QFETCH(QString, key);
    QCOMPARE(OfflineRecordMatcher::recoveryKey(uuid, name), key);
}

void OfflineRecordMatcherTest::recordDateReadsYyDdMm_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("26-15-03 10:00") << qint64(261503) << 10 * hour << QDateTime(QDate(2026, 3, 15), QTime(10, 0), Qt::UTC);
    QTest::newRow("negative time counts as 0") << qint64(261503) << qint64(-5) << QDateTime(QDate(2026, 3, 15), QTime(0, 0), Qt::UTC);
    QTest::newRow("month 13") << qint64(261513) << qint64(0) << QDateTime();
    QTest::newRow("day 0") << qint64(260003) << qint64(0) << QDateTime();
    QTest::newRow("zero") << qint64(0) << qint64(0) << QDateTime();
}

void OfflineRecordMatcherTest::recordDateReadsYyDdMm()
{
    QFETCH(qint64, raw);
    QFETCH(qint64, ms);
    QFETCH(QDateTime, expected);
    const auto at = OfflineRecordMatcher::recordDateTime(raw, ms);
    QCOMPARE(at.value_or(QDateTime()), expected);
}

void OfflineRecordMatcherTest::matchPicksTheRecordAndClockShift_data()
{
    QTest::addColumn<QList<ActionTrackerRecord>>("records");
    QTest::addColumn<QCborMap>("job");
    QTest::addColumn<std::optional<qint64>>("preferredShift");
    QTest::addColumn<int>("fileId"); // -1: no match
    QTest::addColumn<qint64>("shift");

    const QCborMap window = job(utc(10), utc(11));
    QTest::newRow("exact window at shift 0")
        << QList<ActionTrackerRecord>{record(3, 10 * hour, 11 * hour)} << window << std::optional<qint64>() << 3 << qint64(0);
    QTest::newRow("no overlap but 5 min before: shift 0, nothing else tried")
        << QList<ActionTrackerRecord>{record(3, 9 * hour + 50 * minute, 9 * hour + 55 * minute)} << window
        << std::optional<qint64>() << 3 << qint64(0);
    QTest::newRow("clock 3 h ahead: -180 min wins")
        << QList<ActionTrackerRecord>{record(4, 13 * hour, 14 * hour)} << window << std::optional<qint64>() << 4 << -3 * hour;
    QTest::newRow("clock 1 h behind: +60 min wins")
        << QList<ActionTrackerRecord>{record(5, 9 * hour, 10 * hour)} << window << std::optional<qint64>() << 5 << hour;
    QTest::newRow("equal overlap: the finished record")
        << QList<ActionTrackerRecord>{record(7, 10 * hour, 11 * hour, ActionTrackerRecordState::recording),
                                      record(6, 10 * hour, 11 * hour)}
        << window << std::optional<qint64>() << 6 << qint64(0);
    QTest::newRow("two finished: the higher file id")
        << QList<ActionTrackerRecord>{record(8, 10 * hour, 11 * hour), record(9, 10 * hour, 11 * hour)} << window
        << std::optional<qint64>() << 9 << qint64(0);
    // Window 10:00-10:20: record 1 (9:20-9:45) overlaps 15 min at +30, record 2 (10:35-11:00)
    // 15 min at -30, neither is within reach at shift 0.
    const QCborMap short20 = job(utc(10), utc(10, 20));
    QTest::newRow("+30 and -30 tie: the higher file id")
        << QList<ActionTrackerRecord>{record(1, 9 * hour + 20 * minute, 9 * hour + 45 * minute),
                                      record(2, 10 * hour + 35 * minute, 11 * hour)}
        << short20 << std::optional<qint64>() << 2 << -30 * minute;
    QTest::newRow("+30 and -30 tie: a finished record first")
        << QList<ActionTrackerRecord>{record(1, 9 * hour + 20 * minute, 9 * hour + 45 * minute),
                                      record(2, 10 * hour + 35 * minute, 11 * hour, ActionTrackerRecordState::ready)}
        << short20 << std::optional<qint64>() << 1 << 30 * minute;
    QTest::newRow("no window: overlap 1, shift 0 best")
        << QList<ActionTrackerRecord>{record(11, 2 * hour, 3 * hour), record(12, 4 * hour, 5 * hour)}
        << job(std::nullopt, std::nullopt) << std::optional<qint64>() << 12 << qint64(0);
    QTest::newRow("nothing near the window")
        << QList<ActionTrackerRecord>{record(3, 10 * hour, 11 * hour)} << job(utc(10) + 20 * hour, utc(11) + 20 * hour)
        << std::optional<qint64>() << -1 << qint64(0);
    QTest::newRow("empty list") << QList<ActionTrackerRecord>{} << window << std::optional<qint64>() << -1 << qint64(0);
    // A 90-minute Live on a tracker an hour behind: shift 0 overlaps half an hour and would
    // file every point an hour early; the offset seen live goes first.
    QTest::newRow("offset seen live beats a partial shift-0 overlap")
        << QList<ActionTrackerRecord>{record(5, 9 * hour, 10 * hour + 30 * minute)} << job(utc(10), utc(11, 30))
        << std::optional<qint64>(hour) << 5 << hour;
    QTest::newRow("without the offset shift 0 takes the partial overlap")
        << QList<ActionTrackerRecord>{record(5, 9 * hour, 10 * hour + 30 * minute)} << job(utc(10), utc(11, 30))
        << std::optional<qint64>() << 5 << qint64(0);
    QTest::newRow("an offset that finds nothing falls back to shift 0")
        << QList<ActionTrackerRecord>{record(3, 10 * hour, 11 * hour)} << window << std::optional<qint64>(5 * hour)
        << 3 << qint64(0);
}

void OfflineRecordMatcherTest::matchPicksTheRecordAndClockShift()
{
    QFETCH(QList<ActionTrackerRecord>, records);
    QFETCH(QCborMap, job);
    QFETCH(std::optional<qint64>, preferredShift);
    QFETCH(int, fileId);
    QFETCH(qint64, shift);

    const auto match = OfflineRecordMatcher::findMatch(records, job, preferredShift);
    QCOMPARE(match ? match->record.fileId : -1, fileId);
    if (match)
        QCOMPARE(match->clockShiftMs, shift);
}

void OfflineRecordMatcherTest::pointsArePlacedInTheWindow()
{
    const ActionTrackerRecord r = record(4, 13 * hour, 14 * hour);
    const QList<ActionTrackerGpsPoint> points{
        point(13 * hour - 4000),            // 3 s margin: 4 s before is out
        point(13 * hour - 3000),            // exactly at the margin
        point(13 * hour + 500, 0.0, 0.0),   // no fix
        point(13 * hour + 1000, 0.0, 37.0), // on the equator: kept
        point(13 * hour + 60 * minute + 3001),
    };
    const auto kept = OfflineRecordMatcher::pointsForJob(r, points, job(utc(10), utc(11)), -3 * hour);
    QCOMPARE(kept.size(), 2);
    QCOMPARE(kept.at(0).timeMs, utc(10) - 3000);
    QCOMPARE(kept.at(1).timeMs, utc(10) + 1000);
    QCOMPARE(kept.at(1).latitude, 0.0);
    QCOMPARE(kept.at(1).toCbor().value(QStringLiteral("time_ms")).isInteger(), true);
    QCOMPARE(kept.at(1).toCbor().value(QStringLiteral("longitude")).isDouble(), true);
}

void OfflineRecordMatcherTest::pointsRunPastMidnight()
{
    const ActionTrackerRecord r = record(4, 23 * hour, 30 * minute);
    const QList<ActionTrackerGpsPoint> points{point(24 * hour - 1000), point(1000), point(utc(12))};
    const auto kept = OfflineRecordMatcher::pointsForJob(r, points, job(std::nullopt, std::nullopt), 0);
    QCOMPARE(kept.size(), 3);
    const qint64 midnight = QDateTime(QDate(2026, 3, 16), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    QCOMPARE(kept.at(1).timeMs, midnight - 1000);
    QCOMPARE(kept.at(2).timeMs, midnight + 1000);
    QCOMPARE(kept.at(0).timeMs, utc(12)); // an epoch time stays as it is; sorted by time
}

void OfflineRecordMatcherTest::stagedRecordMapIsReadFromObjectOrText_data()
{
    QTest::addColumn<QCborValue>("stored");
    QTest::addColumn<int>("fileId"); // -1: empty map

    QCborMap object;
    object.insert(QStringLiteral("file_id"), 12);
    QTest::newRow("object") << QCborValue(object) << 12;
    QTest::newRow("text of an object") << QCborValue(QStringLiteral("{\"file_id\": 13}")) << 13;
    QTest::newRow("text of a list") << QCborValue(QStringLiteral("[1]")) << -1;
    QTest::newRow("broken text") << QCborValue(QStringLiteral("{\"file_id\"")) << -1;
    QTest::newRow("blank") << QCborValue(QStringLiteral("  ")) << -1;
    QTest::newRow("number") << QCborValue(5) << -1;
}

void OfflineRecordMatcherTest::stagedRecordMapIsReadFromObjectOrText()
{
    QFETCH(QCborValue, stored);
    QFETCH(int, fileId);
    QCborMap j;
    j.insert(QStringLiteral("record_json"), stored);
    const QCborMap map = OfflineRecordMatcher::recordJsonFromJob(j);
    QCOMPARE(map.isEmpty() ? -1 : int(map.value(QStringLiteral("file_id")).toInteger()), fileId);
}

VELMORANDA_TEST(OfflineRecordMatcherTest)
#include "offline_record_matcher_test.moc"
