#include "presentation/tracker/widgets/tracker_replay_journal.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_analytics/track_builder.h"

#include <QTest>

using namespace trackbuilder;

namespace {

ActionTrackerGpsPoint at(qint64 offsetMs, double north, std::optional<qint64> player = 4, std::optional<qint64> live = 70)
{
    ActionTrackerGpsPoint p = point(offsetMs, north);
    p.playerId = player;
    p.liveSessionId = live;
    return p;
}

// Points of player 4 every second for a minute.
QList<ActionTrackerGpsPoint> minuteOfPoints()
{
    QList<ActionTrackerGpsPoint> points;
    for (int s = 0; s <= 60; ++s)
        points.append(at(s * 1000, s * 3.0));
    return points;
}

MovementEvent movement(const QString &kind, qint64 startOffsetMs, qint64 endOffsetMs, int index, double maxSpeed = 20,
                       double peak = 0, double angle = 0)
{
    MovementEvent e;
    e.kind = kind;
    e.index = index;
    e.startTimeMs = baseTimeMs + startOffsetMs;
    e.endTimeMs = baseTimeMs + endOffsetMs;
    e.maxSpeedKmh = maxSpeed;
    e.peakAccelerationMps2 = peak;
    e.turnAngleDeg = angle;
    return e;
}

ReplayJournalEvent entry(const QString &id, const QString &kind, qint64 offsetMs, std::optional<qint64> player = 4,
                         const QString &source = QStringLiteral("reconstructed"), const QString &severity = QStringLiteral("orange"))
{
    ReplayJournalEvent e;
    e.id = id;
    e.kind = kind;
    e.timeMs = baseTimeMs + offsetMs;
    e.playerId = player;
    e.source = source;
    e.severity = severity;
    return e;
}

QStringList ids(const QList<ReplayJournalEvent> &journal)
{
    QStringList list;
    for (const ReplayJournalEvent &e : journal)
        list.append(e.id);
    return list;
}

QCborMap liveEvent(std::initializer_list<std::pair<QString, QCborValue>> fields)
{
    QCborMap object = testing::map(fields);
    if (!object.contains(QStringLiteral("time_ms")))
        object.insert(QStringLiteral("time_ms"), baseTimeMs + 30'000);
    return object;
}

} // namespace

class ReplayJournalTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void normalisesKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::newRow("Sprint_Start") << "Sprint_Start" << "sprint";
        QTest::newRow("high intensity") << "High Intensity run" << "hir";
        QTest::newRow("Hard braking") << "Hard braking" << "decel";
        QTest::newRow("acceleration") << "acceleration" << "accel";
        QTest::newRow("direction change") << "direction_change" << "turn";
        QTest::newRow("stationary") << "stationary" << "stop";
        QTest::newRow("GPS lost") << "GPS lost" << "gps_gap";
        QTest::newRow("GPS fix") << "GPS fix" << "gps";
        QTest::newRow("heart") << "Heart peak" << "hr";
        QTest::newRow("empty") << "  " << "moment";
        QTest::newRow("other") << " Goal " << "goal";
    }

    void normalisesKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QCOMPARE(analytics::replayNormalizeKind(kind), code);
    }

    void kindsLabelsAndNames()
    {
        QVERIFY(analytics::replayKindsEquivalent(QStringLiteral("Sprint"), QStringLiteral("hir")));
        QVERIFY(!analytics::replayKindsEquivalent(QStringLiteral("turn"), QStringLiteral("hir")));
        QCOMPARE(analytics::movementEventLabel(analytics::kindDecel), QStringLiteral("Торможение"));
        QCOMPARE(analytics::movementEventLabel(QStringLiteral("moment")), QStringLiteral("Событие"));
        TrackerPlayerOption player;
        player.id = 12;
        player.name = QStringLiteral(" Орлов ");
        player.identityIds = {12, 3012};
        QCOMPARE(analytics::replayPlayerName(3012, {player}, QStringLiteral("x")), QStringLiteral("Орлов"));
        QCOMPARE(analytics::replayPlayerName(5, {player}, QStringLiteral(" Гость ")), QStringLiteral("Гость"));
        QCOMPARE(analytics::replayPlayerName(std::nullopt, {player}, QString()), QStringLiteral("Игрок"));
    }

    void trackStarts()
    {
        const QList<ActionTrackerGpsPoint> points{at(5000, 0, 1), at(2000, 0, 2), at(3000, 0, std::nullopt)};
        QCOMPARE(analytics::replayTrackStartForPlayer(points, 1), baseTimeMs + 3000); // points without a player count
        QCOMPARE(analytics::replayTrackStartForPlayer(points, 2), baseTimeMs + 2000);
        QCOMPARE(analytics::replayTrackStartForPlayer(points, std::nullopt), baseTimeMs + 2000);
    }

    void significantEvents_data()
    {
        QTest::addColumn<MovementEvent>("event");
        QTest::addColumn<bool>("significant");
        QTest::newRow("any sprint") << movement(analytics::kindSprint, 0, 1000, 0) << true;
        QTest::newRow("accel 1.35") << movement(analytics::kindAccel, 0, 1000, 0, 20, 1.35) << true;
        QTest::newRow("accel 1.3") << movement(analytics::kindAccel, 0, 1000, 0, 20, 1.3) << false;
        QTest::newRow("decel -1.35") << movement(analytics::kindDecel, 0, 1000, 0, 20, -1.35) << true;
        QTest::newRow("turn 30 at 3") << movement(analytics::kindTurn, 0, 0, 0, 3, 0, 30) << true;
        QTest::newRow("turn 30 at 2.9") << movement(analytics::kindTurn, 0, 0, 0, 2.9, 0, 30) << false;
        QTest::newRow("stop of 3 s") << movement(analytics::kindStop, 0, 3000, 0, 0) << true;
        QTest::newRow("stop of 2.9 s") << movement(analytics::kindStop, 0, 2900, 0, 0) << false;
        QTest::newRow("walk") << movement(analytics::kindWalk, 0, 3000, 0, 5) << false;
    }

    void significantEvents()
    {
        QFETCH(MovementEvent, event);
        QFETCH(bool, significant);
        QCOMPARE(analytics::replayMovementSignificant(event), significant);
    }

    void movementDetails()
    {
        MovementEvent turn = movement(analytics::kindTurn, 0, 0, 0, 14, 0.5, 92.4);
        turn.speedBeforeKmh = 14;
        turn.speedAfterKmh = 9.75;
        QCOMPARE(analytics::replayMovementDetail(turn), QStringLiteral("92° · вход 14.0 → выход 9.8 км/ч · потеря 4.3"));
        QCOMPARE(analytics::replayMovementDetail(movement(analytics::kindDecel, 0, 1000, 0, 18, -2.345)),
                 QStringLiteral("-2.35 м/с² · до 18.0 км/ч"));
        QCOMPARE(analytics::replayMovementDetail(movement(analytics::kindStop, 0, 4250, 0, 0)),
                 QStringLiteral("остановка 4.3 с"));
        MovementEvent sprint = movement(analytics::kindSprint, 0, 3500, 0, 29.5);
        sprint.distanceM = 26.6;
        QCOMPARE(analytics::replayMovementDetail(sprint), QStringLiteral("макс. 29.5 км/ч · 27 м · 3.5 с"));
        QCOMPARE(analytics::movementJournalEvents({movement(analytics::kindWalk, 0, 1, 0), sprint}).size(), 1);
        QCOMPARE(analytics::movementJournalEvents({movement(analytics::kindWalk, 0, 1, 0)}).size(), 1);
    }

    void reconstructedEntriesAreSpaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("apartMs");
        QTest::addColumn<int>("entries");
        QTest::newRow("sprints 1.2 s apart") << analytics::kindSprint << qint64(1200) << 1;
        QTest::newRow("sprints 1.6 s apart") << analytics::kindSprint << qint64(1600) << 2;
        QTest::newRow("stops 4 s apart") << analytics::kindStop << qint64(4000) << 1;
        QTest::newRow("decelerations 3 s apart") << analytics::kindDecel << qint64(3000) << 2;
    }

    void reconstructedEntriesAreSpaced()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, apartMs);
        QFETCH(int, entries);
        const QList<MovementEvent> events{movement(kind, 10'000, 13'500, 10, 28, -2),
                                          movement(kind, 10'000 + apartMs, 13'500 + apartMs, 12, 28, -2)};
        const QList<ReplayJournalEvent> journal =
            analytics::replayJournalFromMovement(minuteOfPoints(), events, AnalyticsHeartRate(), {}, std::nullopt);
        QCOMPARE(journal.size(), entries);
    }

    void reconstructedEntries()
    {
        const QList<ActionTrackerGpsPoint> points = minuteOfPoints();
        TrackerPlayerOption player;
        player.id = 4;
        player.name = QStringLiteral("Соколов");
        player.identityIds = {4};
        AnalyticsHeartRate heartRate;
        heartRate.maxBpm = 190;
        AnalyticsHrPoint peak;
        peak.playerId = 4;
        peak.timeMs = baseTimeMs + 21'000;
        peak.bpm = 186;
        heartRate.points = {peak};
        const QList<MovementEvent> events{movement(analytics::kindHir, 20'000, 24'000, 20, 22),
                                          movement(analytics::kindAccel, 30'000, 31'000, 30, 15, 2.6),
                                          movement(analytics::kindTurn, 40'000, 40'000, 40, 9.9, 0.1, 120),
                                          movement(analytics::kindSprint, 50'000, 52'000, 50, 27)};
        const QList<ReplayJournalEvent> journal =
            analytics::replayJournalFromMovement(points, events, heartRate, {player}, std::nullopt);
        QCOMPARE(ids(journal), (QStringList{QStringLiteral("replay:4:sprint:") + QString::number(baseTimeMs + 50'000),
                                            QStringLiteral("replay:4:turn:") + QString::number(baseTimeMs + 40'000),
                                            QStringLiteral("replay:4:accel:") + QString::number(baseTimeMs + 30'000),
                                            QStringLiteral("replay:4:hir:") + QString::number(baseTimeMs + 20'000)}));
        QStringList severities;
        for (const ReplayJournalEvent &e : journal)
            severities.append(e.severity);
        // Sprint red; turn at 9.9 km/h orange; |2.6| m/s2 red; high intensity with a peak of 186 >= 190 - 4 red.
        QCOMPARE(severities, (QStringList{QStringLiteral("red"), QStringLiteral("orange"), QStringLiteral("red"),
                                          QStringLiteral("red")}));
        const ReplayJournalEvent &hir = journal.last();
        QCOMPARE(hir.title, QStringLiteral("Высокая интенсивность"));
        QCOMPARE(hir.playerName, QStringLiteral("Соколов"));
        QCOMPARE(hir.elapsedMs, 20'000);
        QCOMPARE(hir.source, QStringLiteral("reconstructed"));
        QVERIFY(hir.detail.startsWith(QStringLiteral("макс. 22.0 км/ч · 0 м · 4.0 с · ")));
        QCOMPARE(hir.hrProfile->peakBpm, std::optional<int>(186));
        QVERIFY(qAbs(*hir.latitude - latitudeAt(60)) < 1e-9);
    }

    void gpsGaps_data()
    {
        QTest::addColumn<qint64>("gapMs");
        QTest::addColumn<bool>("breakBefore");
        QTest::addColumn<QString>("title"); // empty: no entry
        QTest::addColumn<QString>("severity");
        QTest::newRow("5.9 s") << qint64(5900) << false << "" << "";
        QTest::newRow("6 s") << qint64(6000) << false << "Пауза GPS" << "orange";
        QTest::newRow("6 s after a break") << qint64(6000) << true << "Разрыв GPS / связи" << "red";
        QTest::newRow("15 s") << qint64(15'000) << false << "Разрыв GPS / связи" << "red";
        QTest::newRow("10 minutes") << qint64(600'000) << false << "Разрыв GPS / связи" << "red";
        QTest::newRow("11 minutes") << qint64(660'000) << false << "" << "";
    }

    void gpsGaps()
    {
        QFETCH(qint64, gapMs);
        QFETCH(bool, breakBefore);
        QFETCH(QString, title);
        QFETCH(QString, severity);
        QList<ActionTrackerGpsPoint> points{at(0, 0), at(1000, 3), at(1000 + gapMs, 40)};
        points[2].breakBefore = breakBefore;
        points[2].speedKmh = 9;
        const QList<ReplayJournalEvent> journal = analytics::replayJournalFromMovement(
            points, {movement(analytics::kindWalk, 0, 1000, 0, 5)}, AnalyticsHeartRate(), {}, std::nullopt);
        if (title.isEmpty()) {
            QVERIFY(journal.isEmpty());
            return;
        }
        QCOMPARE(journal.size(), 1);
        const ReplayJournalEvent &gap = journal.first();
        QCOMPARE(gap.kind, QStringLiteral("gps_gap"));
        QCOMPARE(gap.title, title);
        QCOMPARE(gap.severity, severity);
        QCOMPARE(gap.id, QStringLiteral("replay:4:gps_gap:") + QString::number(baseTimeMs + 1000 + gapMs));
        QVERIFY(gap.detail.startsWith(QStringLiteral("без новой GPS-точки ") + QString::number(gapMs / 1000.0, 'f', 1)
                                      + QStringLiteral(" с · ")));
        QCOMPARE(gap.speedKmh, 9.0);
        QCOMPARE(gap.elapsedMs, 1000 + gapMs);
    }

    void archivedLiveEvents()
    {
        const QList<ActionTrackerGpsPoint> points = minuteOfPoints(); // Live 70, player 4
        AnalyticsHeartRate heartRate;
        AnalyticsHrPoint beat;
        beat.playerId = 4;
        beat.timeMs = baseTimeMs + 31'000;
        beat.bpm = 171;
        heartRate.points = {beat};
        const QList<QCborMap> liveEvents{
            liveEvent({{QStringLiteral("type"), QStringLiteral("Sprint_Start")},
                       {QStringLiteral("player_id"), QStringLiteral("4")},
                       {QStringLiteral("live_session_id"), 70},
                       {QStringLiteral("speed_kmh"), QStringLiteral("27.25")},
                       {QStringLiteral("lat"), 55.7501},
                       {QStringLiteral("lng"), QStringLiteral("null")}}),
            liveEvent({{QStringLiteral("event_type"), QStringLiteral("Hard braking")},
                       {QStringLiteral("time_ms"), QString::number(baseTimeMs + 40'000)},
                       {QStringLiteral("severity"), QStringLiteral(" Warning ")},
                       {QStringLiteral("message"), QStringLiteral("резко")},
                       {QStringLiteral("acceleration_mps2"), -3.1},
                       {QStringLiteral("latitude"), QStringLiteral(" 55.5 ")},
                       {QStringLiteral("longitude"), QStringLiteral("inf")},
                       {QStringLiteral("event_id"), 991}}),
            liveEvent({{QStringLiteral("live_session_id"), 71}}),           // another Live
            liveEvent({{QStringLiteral("time_ms"), baseTimeMs + 160'000}}), // 100 s after the end
            liveEvent({{QStringLiteral("time_ms"), baseTimeMs + 140'000}}), // within 90 s: kept
            liveEvent({{QStringLiteral("player_id"), 8}}),                  // not selected
            liveEvent({{QStringLiteral("time_ms"), 0}})};
        const QList<ReplayJournalEvent> journal =
            analytics::replayJournalFromArchivedLive(liveEvents, points, {}, heartRate, {4});
        QCOMPARE(journal.size(), 3);

        const ReplayJournalEvent &moment = journal.at(0);
        QCOMPARE(moment.kind, QStringLiteral("moment"));
        QCOMPARE(moment.title, QStringLiteral("Событие"));
        QCOMPARE(moment.detail, QStringLiteral("сохранённый Live-момент"));
        QCOMPARE(moment.id, QStringLiteral("live:0:0:moment:") + QString::number(baseTimeMs + 140'000));
        QCOMPARE(moment.latitude, std::nullopt);

        const ReplayJournalEvent &braking = journal.at(1);
        QCOMPARE(braking.kind, QStringLiteral("decel"));
        QCOMPARE(braking.severity, QStringLiteral("orange"));
        QCOMPARE(braking.id, QStringLiteral("991"));
        QCOMPARE(braking.detail, QStringLiteral("резко · HR 171 bpm")); // no player: any sample serves
        QCOMPARE(braking.accelerationMps2, -3.1);
        QCOMPARE(braking.latitude, std::optional<double>(55.5)); // a text with blanks around it
        QCOMPARE(braking.longitude, std::nullopt);               // not finite

        const ReplayJournalEvent &sprint = journal.at(2);
        QCOMPARE(sprint.kind, QStringLiteral("sprint"));
        QCOMPARE(sprint.severity, QStringLiteral("red"));
        QCOMPARE(sprint.title, QStringLiteral("Спринт"));
        QCOMPARE(sprint.detail, QStringLiteral("27.3 км/ч · HR 171 bpm"));
        QCOMPARE(sprint.source, QStringLiteral("live"));
        QCOMPARE(sprint.playerId, std::optional<qint64>(4));
        QCOMPARE(sprint.elapsedMs, 30'000);
        QCOMPARE(sprint.latitude, std::optional<double>(55.7501));
        QCOMPARE(sprint.longitude, std::nullopt);
        QVERIFY(!sprint.hasCoordinates());
        QCOMPARE(sprint.id, QStringLiteral("live:70:4:sprint:") + QString::number(baseTimeMs + 30'000));
    }

    void gapsNamedByTheLive()
    {
        const QList<ReplayJournalEvent> journal = analytics::replayJournalFromArchivedLive(
            {liveEvent({{QStringLiteral("type"), QStringLiteral("gps_offline")}, {QStringLiteral("speed_kmh"), 0}})},
            minuteOfPoints(), {}, AnalyticsHeartRate(), {});
        QCOMPARE(journal.first().title, QStringLiteral("Разрыв GPS / связи"));
        QVERIFY(analytics::replayJournalFromArchivedLive({}, minuteOfPoints(), {}, AnalyticsHeartRate(), {}).isEmpty());
    }

    void mergesLiveAndReconstructedJournals()
    {
        const QList<ReplayJournalEvent> live{entry(QStringLiteral("m"), QStringLiteral("moment"), 0, 4, QStringLiteral("live")),
                                             entry(QStringLiteral("s"), analytics::kindSprint, 60'000, 4, QStringLiteral("live"))};
        const QList<ReplayJournalEvent> reconstructed{
            entry(QStringLiteral("r-turn"), analytics::kindTurn, 3500),         // hidden by the moment
            entry(QStringLiteral("r-late"), analytics::kindTurn, 3501),         // just too far
            entry(QStringLiteral("r-other"), analytics::kindTurn, 1000, 5),     // another player
            entry(QStringLiteral("r-hir"), analytics::kindHir, 63'000),         // hidden by the sprint
            entry(QStringLiteral("r-stop"), analytics::kindStop, 61'000)};      // another kind
        QCOMPARE(ids(analytics::mergeReplayJournalEvents(live, reconstructed)),
                 (QStringList{QStringLiteral("r-stop"), QStringLiteral("s"), QStringLiteral("r-late"),
                              QStringLiteral("r-other"), QStringLiteral("m")}));
        QCOMPARE(analytics::mergeReplayJournalEvents({}, reconstructed), reconstructed);

        QList<ReplayJournalEvent> many;
        for (int i = 0; i < 400; ++i)
            many.append(entry(QString::number(i), analytics::kindTurn, i * 10'000));
        const QList<ReplayJournalEvent> cut = analytics::mergeReplayJournalEvents(live, many);
        QCOMPARE(cut.size(), 320);
        QCOMPARE(cut.first().id, QStringLiteral("399"));
    }

    void samplesMarkers()
    {
        QList<ReplayJournalEvent> forty;
        for (int i = 0; i < 40; ++i)
            forty.append(entry(QString::number(i), analytics::kindTurn, (40 - i) * 1000));
        QCOMPARE(analytics::replayMarkerSample(forty), forty); // used whole, in its own order

        QList<ReplayJournalEvent> fortyOne = forty;
        fortyOne.append(entry(QStringLiteral("red"), analytics::kindTurn, 0, 4, QStringLiteral("reconstructed"),
                              QStringLiteral("red")));
        const QList<ReplayJournalEvent> sample = analytics::replayMarkerSample(fortyOne);
        QCOMPARE(sample.size(), 40);
        QCOMPARE(sample.first().id, QStringLiteral("red")); // oldest first, and the red one is taken
        for (qsizetype i = 1; i < sample.size(); ++i)
            QVERIFY(sample.at(i - 1).timeMs <= sample.at(i).timeMs);
    }

    void samplingPrefersTellingEntries()
    {
        QList<ReplayJournalEvent> journal;
        for (int i = 0; i < 100; ++i)
            journal.append(entry(QString::number(i), analytics::kindTurn, i * 1000));
        journal[10].severity = QStringLiteral("red");
        journal[20].source = QStringLiteral("live");
        journal[30].kind = QStringLiteral("gps_gap");
        const QList<ReplayJournalEvent> sample = analytics::replayMarkerSample(journal);
        QCOMPARE(sample.size(), 40);
        const QStringList picked = ids(sample);
        QVERIFY(picked.contains(QStringLiteral("10")));
        QVERIFY(picked.contains(QStringLiteral("20")));
        QVERIFY(picked.contains(QStringLiteral("30")));
        QVERIFY(picked.contains(QStringLiteral("0")));
    }

    void mapMarkers()
    {
        const QList<ActionTrackerGpsPoint> points = minuteOfPoints();
        ReplayJournalEvent placed = entry(QStringLiteral("a"), analytics::kindSprint, 90'000, 4, QStringLiteral("live"),
                                          QStringLiteral("red"));
        placed.latitude = 55.76;
        placed.longitude = 37.61;
        placed.speedKmh = 25;
        const ReplayJournalEvent near = entry(QStringLiteral("b"), analytics::kindTurn, 30'400);
        const ReplayJournalEvent far = entry(QStringLiteral("c"), analytics::kindTurn, 121'000);
        AnalyticsHeartRate heartRate;
        AnalyticsHrPoint beat;
        beat.playerId = 4;
        beat.timeMs = baseTimeMs + 30'000;
        beat.bpm = 150;
        heartRate.points = {beat};
        const QList<MovementMapMarker> markers = analytics::replayJournalMapMarkers(points, {far, near, placed}, heartRate);
        QCOMPARE(markers.size(), 2); // nothing recorded within 60 s of the far entry
        QCOMPARE(markers.at(0).point.timeMs, baseTimeMs + 30'000); // the nearest recorded point
        QVERIFY(markers.at(0).hasHeartRate);
        QVERIFY(!markers.at(0).red);
        QCOMPARE(markers.at(1).point.latitude, 55.76); // its own position
        QCOMPARE(markers.at(1).point.speedKmh, std::optional<double>(25));
        QCOMPARE(markers.at(1).point.timeMs, baseTimeMs + 90'000);
        QVERIFY(markers.at(1).red);
        QVERIFY(!markers.at(1).hasHeartRate);
        QCOMPARE(markers.at(1).source, QStringLiteral("live"));

        QVERIFY(!analytics::nearestReplayPoint(points, baseTimeMs + 121'000, 4));
        QVERIFY(!analytics::nearestReplayPoint(points, 0, 4));
        QCOMPARE(analytics::nearestReplayPoint(points, baseTimeMs + 2400, 4)->timeMs, baseTimeMs + 2000);
        QVERIFY(!analytics::nearestReplayPoint(points, baseTimeMs + 2400, 5)); // only player 4's points
    }

    void markerFindsItsEntry()
    {
        const QList<ReplayJournalEvent> journal{entry(QStringLiteral("turn"), analytics::kindTurn, 10'500),
                                                entry(QStringLiteral("sprint"), analytics::kindSprint, 11'000),
                                                entry(QStringLiteral("far"), QStringLiteral("hir"), 16'000)};
        MovementMapMarker marker;
        marker.kind = analytics::kindHir;
        marker.timeMs = baseTimeMs + 10'000;
        QCOMPARE(analytics::replayEventForMapMarker(journal, marker)->id, QStringLiteral("sprint"));
        marker.kind = analytics::kindTurn;
        QCOMPARE(analytics::replayEventForMapMarker(journal, marker)->id, QStringLiteral("turn"));
        marker.timeMs = baseTimeMs + 30'000;
        QVERIFY(!analytics::replayEventForMapMarker(journal, marker));
    }
};

VELMORANDA_TEST(ReplayJournalTest)

#include "replay_journal_test.moc"
