#include "presentation/tracker/widgets/tracker_activity_radar.h"
#include "presentation/tracker/widgets/tracker_player_load_rows.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_analytics/track_builder.h"

#include <QTest>

using trackbuilder::rosterPlayer;

namespace {

TrackerPlayerLoadRow loadRow(std::optional<qint64> id, const QString &name, double distance, double load = 0)
{
    TrackerPlayerLoadRow row;
    row.playerId = id;
    row.playerName = name;
    row.distanceM = distance;
    row.loadScore = load;
    return row;
}

TrackerSessionModel recording(qint64 id, std::optional<qint64> playerId, double distance, double load = 0)
{
    TrackerSessionModel session;
    session.id = id;
    session.playerId = playerId;
    session.distanceM = distance;
    session.loadScore = load;
    return session;
}

QList<double> values(const QList<ActivityAxisValue> &axes)
{
    QList<double> list;
    for (const ActivityAxisValue &axis : axes)
        list.append(axis.value);
    return list;
}

MovementEvent sprint(qint64 start, qint64 end)
{
    MovementEvent event;
    event.kind = analytics::kindSprint;
    event.startTimeMs = start;
    event.endTimeMs = end;
    return event;
}

} // namespace

class RadarAndLoadRowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void radarOfTheWorkedExample()
    {
        LocalTrackAnalysis analysis;
        analysis.distanceM = 4500;
        analysis.maxSpeedKmh = 34;
        analysis.sprintDistanceM = 325;
        analysis.sprintCount = 7;
        analysis.highSpeedDistanceM = 900;
        analysis.accelerations = 40;
        analysis.decelerations = 30;
        TrackerSessionModel session = recording(1, 5, 0, 500);
        const QList<ActivityAxisValue> axes = analytics::activityAxes(analysis, {}, session);
        QCOMPARE(axes.size(), 6);
        QCOMPARE(axes.at(0).label, QStringLiteral("Объём"));
        QCOMPARE(axes.at(5).label, QStringLiteral("Нагрузка"));
        const QList<double> expected{0.5, 1.0, 0.35, 0.5, 0.5, 0.5};
        for (int i = 0; i < 6; ++i)
            QVERIFY2(qAbs(axes.at(i).value - expected.at(i)) < 1e-9, qPrintable(axes.at(i).label));
    }

    void radarFallsBackAndClamps()
    {
        QCOMPARE(values(analytics::activityAxes(LocalTrackAnalysis(), {}, std::nullopt)), QList<double>(6, 0.0));

        TrackerSessionModel fast = recording(1, 5, 2000);
        fast.maxSpeedKmh = 40;
        fast.hsrDistanceM = 100;
        fast.hirDistanceM = 200;
        fast.vhirDistanceM = 60;
        const QList<ActivityAxisValue> axes =
            analytics::activityAxes(LocalTrackAnalysis(), {loadRow(5, {}, 9000, 400), loadRow(6, {}, 9000, 600)}, fast);
        QCOMPARE(axes.at(0).value, 2000 / 9000.0); // the recording before the rows
        QCOMPARE(axes.at(1).value, 1.0);           // 40 km/h is clamped
        QCOMPARE(axes.at(3).value, 360 / 1800.0);
        QCOMPARE(axes.at(5).value, 1.0);           // the rows' load of 1000

        // A recording's own load score wins over the rows'.
        fast.loadScore = 300;
        QCOMPARE(analytics::activityAxes(LocalTrackAnalysis(), {loadRow(5, {}, 0, 900)}, fast).at(5).value, 0.3);
    }

    void formatsLabels()
    {
        QCOMPARE(analytics::leaderShortName(QStringLiteral("Петров И.")), QStringLiteral("Петров И."));
        QCOMPARE(analytics::leaderShortName(QStringLiteral(" Иван  Сергеевич Петров ")), QStringLiteral("Петров И."));
        QCOMPARE(analytics::leaderShortName(QString()), QStringLiteral("Игрок"));
        QCOMPARE(analytics::leaderShortName(QStringLiteral("Пеле")), QStringLiteral("Пеле"));
        QCOMPARE(analytics::time(59), QStringLiteral("0:59"));
        QCOMPARE(analytics::time(600), QStringLiteral("10:00"));
        QCOMPARE(analytics::time(0), QStringLiteral("0:00"));
        QCOMPARE(analytics::time(3725), QStringLiteral("62:05"));
        QCOMPARE(analytics::meters(999.6), QStringLiteral("1000 м"));
        QCOMPARE(analytics::meters(1000), QStringLiteral("1.00 км"));
        QCOMPARE(analytics::meters(12.5), QStringLiteral("13 м"));
        QCOMPARE(analytics::activityLabel(QStringLiteral("Бег")), QStringLiteral("Бег"));
        QCOMPARE(analytics::activityLabel(QStringLiteral("Тренажёрный зал")), QStringLiteral("Зал"));
        QCOMPARE(analytics::activityLabel(QStringLiteral("yoga")), QStringLiteral("Режим не указан"));
    }

    void sprintRecovery()
    {
        QCOMPARE(analytics::averageSprintRecovery({sprint(0, 1000)}), 0.0);
        QCOMPARE(analytics::averageSprintRecovery({sprint(0, 1000), sprint(11'000, 12'000), sprint(32'000, 33'000)}), 15.0);
        QCOMPARE(analytics::averageSprintRecovery({sprint(0, 5000), sprint(4000, 6000)}), 0.0); // overlapping
    }

    void rowForAPlayer()
    {
        const QList<TrackerPlayerLoadRow> rows{loadRow(std::nullopt, QStringLiteral("Команда"), 1),
                                               loadRow(3012, QStringLiteral("X"), 2)};
        const auto row = analytics::movementRowForPlayer(rows, rosterPlayer(12, QStringLiteral("Y"), {12, 3012}));
        QVERIFY(row);
        QCOMPARE(row->distanceM, 2.0);
        QVERIFY(!analytics::movementRowForPlayer(rows, rosterPlayer(13, QStringLiteral("Z"))));
    }

    void loadScoreOfARecordingWithoutOne()
    {
        TrackerSessionModel session = recording(1, 5, 5000, 0);
        session.sprintDistanceM = 300;
        session.hsrDistanceM = 400;
        session.hirDistanceM = 300;
        session.vhirDistanceM = 200;
        session.accelCount = 20;
        session.decelCount = 15;
        const auto row = analytics::rowFromSession(session, LocalTrackAnalysis(), std::nullopt);
        QVERIFY(row);
        QCOMPARE(row->highSpeedDistanceM, 900.0);
        QCOMPARE(row->loadScore, 854.5);
        QCOMPARE(row->sessionsCount, 1);
        QCOMPARE(row->playerName, QStringLiteral("Игрок 5"));
    }

    void rowFromAnalysisAndFixedPlayer()
    {
        LocalTrackAnalysis analysis;
        analysis.distanceM = 1200;
        analysis.speeds = {10};
        analysis.sprintCount = 2;
        TrackerSessionModel session = recording(1, std::nullopt, 999, 50);
        session.sprintCount = 5;
        session.accelCount = 4;
        const TrackerPlayerOption fixed = rosterPlayer(8, QStringLiteral("Фиксированный"), {8}, QStringLiteral("a.png"));
        const auto row = analytics::rowFromSession(session, analysis, fixed);
        QCOMPARE(row->distanceM, 1200.0);   // from the analysis
        QCOMPARE(row->sprintCount, 2);      // from the analysis
        QCOMPARE(row->accelerationCount, 4); // the analysis has none: from the recording
        QCOMPARE(row->loadScore, 50.0);
        QCOMPARE(row->playerId, std::optional<qint64>(8));
        QCOMPARE(row->playerName, QStringLiteral("Фиксированный"));
        QCOMPARE(row->photo, std::optional<QString>(QStringLiteral("a.png")));

        QVERIFY(!analytics::rowFromSession(std::nullopt, LocalTrackAnalysis(), fixed));
        const auto withoutRecording = analytics::rowFromSession(std::nullopt, analysis, std::nullopt);
        QCOMPARE(withoutRecording->sessionsCount, 0);
        QCOMPARE(withoutRecording->playerName, QStringLiteral("Команда"));
    }

    void periodRowsSumRecordings()
    {
        TrackerSessionModel a1 = recording(1, 5, 3000, 100);
        a1.maxSpeedKmh = 27;
        a1.playerName = QStringLiteral("Player 5");
        TrackerSessionModel a2 = recording(2, 5, 4000, 300);
        a2.maxSpeedKmh = 29;
        a2.hsrDistanceM = 10;
        a2.vhirDistanceM = 5;
        const TrackerSessionModel b = recording(3, 6, 8000, 50);
        const TrackerSessionModel anonymous = recording(4, std::nullopt, 100, 10);
        const QList<TrackerPlayerLoadRow> rows = analytics::periodRowsFromSessions(
            {a1, a2, b, anonymous}, {rosterPlayer(6, QStringLiteral("Беляев"), {6}, QStringLiteral("b.png"))});
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).playerName, QStringLiteral("Беляев"));
        QCOMPARE(rows.at(0).photo, std::nullopt);
        QCOMPARE(rows.at(1).playerName, QStringLiteral("Игрок 5"));
        QCOMPARE(rows.at(1).sessionsCount, 2);
        QCOMPARE(rows.at(1).distanceM, 7000.0);
        QCOMPARE(rows.at(1).maxSpeedKmh, 29.0);
        QCOMPARE(rows.at(1).highSpeedDistanceM, 15.0);
        QCOMPARE(rows.at(1).loadScore, 200.0); // the mean per recording
        QCOMPARE(rows.at(2).playerId, std::nullopt);
        QCOMPARE(rows.at(2).playerName, QStringLiteral("Команда"));
    }

    void heartRateRowsMergeIntoMovementRows()
    {
        AnalyticsHeartRate heartRate;
        AnalyticsHrPlayer known;
        known.playerId = 5;
        known.name = QStringLiteral("Player 5");
        known.avgBpm = 100;
        known.maxBpm = 100;
        known.samplesCount = 10;
        known.z4Samples = 2;
        known.z5Samples = 2;
        AnalyticsHrPlayer beltOnly = known;
        beltOnly.playerId = 7;
        AnalyticsHrPlayer silent;
        silent.playerId = 9;
        heartRate.players = {known, beltOnly, silent};
        const QList<TrackerPlayerOption> roster{rosterPlayer(7, QStringLiteral("Кардио"), {7}, QStringLiteral("k.png"))};
        const QList<TrackerPlayerLoadRow> hrRows = analytics::heartRateRows(heartRate, roster);
        QCOMPARE(hrRows.size(), 2);
        QCOMPARE(hrRows.at(0).loadScore, 1.6 * 100 + 0.45 * 100 + 2.5 * 4);
        QCOMPARE(hrRows.at(1).playerName, QStringLiteral("Кардио"));
        QCOMPARE(hrRows.at(1).photo, std::optional<QString>(QStringLiteral("k.png")));
        QCOMPARE(hrRows.at(1).distanceM, 0.0);

        TrackerPlayerLoadRow moving = loadRow(5, QStringLiteral("player 5"), 4000, 0);
        moving.sprintCount = 3;
        const QList<TrackerPlayerLoadRow> merged = analytics::mergeHeartRateRows({moving}, hrRows);
        QCOMPARE(merged.size(), 2);
        QCOMPARE(merged.at(0).distanceM, 4000.0);
        QCOMPARE(merged.at(0).sprintCount, 3);
        QCOMPARE(merged.at(0).loadScore, 215.0); // the movement row had none
        QCOMPARE(merged.at(0).playerName, QStringLiteral("Игрок 5")); // generic: the heart-rate row's name
        QCOMPARE(merged.at(1).playerName, QStringLiteral("Кардио"));

        moving.loadScore = 300;
        QCOMPARE(analytics::mergeHeartRateRows({moving}, hrRows).at(0).loadScore, 300.0); // the larger
        QCOMPARE(analytics::mergeHeartRateRows({}, hrRows), hrRows);
        QCOMPARE(analytics::mergeHeartRateRows({moving}, {}), QList<TrackerPlayerLoadRow>{moving});
    }

    void rowsOfTheSelection()
    {
        AnalyticsBundle bundle;
        bundle.roster = {rosterPlayer(12, QStringLiteral("Орлов"), {12, 3012}, QStringLiteral("o.png"))};
        bundle.dashboard.players = {loadRow(3012, QStringLiteral("Игрок"), 5000), loadRow(4, QStringLiteral("Лосев"), 6000)};

        // Without recordings of the period the dashboard rows are used, named from the roster.
        QList<TrackerPlayerLoadRow> rows = analytics::rowsForAnalytics(bundle, std::nullopt, LocalTrackAnalysis(), std::nullopt);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).playerName, QStringLiteral("Орлов"));
        QCOMPARE(rows.at(0).photo, std::optional<QString>(QStringLiteral("o.png")));

        // The selected recording replaces its player's period row.
        bundle.recordings = {recording(1, 4, 6000, 100), recording(2, 4, 2000, 100), recording(3, 12, 3000, 10)};
        LocalTrackAnalysis analysis;
        analysis.distanceM = 2100;
        rows = analytics::rowsForAnalytics(bundle, bundle.recordings.at(1), analysis, std::nullopt);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).playerId, std::optional<qint64>(4));
        QCOMPARE(rows.at(0).sessionsCount, 1);
        QCOMPARE(rows.at(0).distanceM, 2100.0);

        // A selected recording without a player goes in front.
        rows = analytics::rowsForAnalytics(bundle, recording(9, std::nullopt, 700, 1), LocalTrackAnalysis(), std::nullopt);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).distanceM, 700.0);
        QCOMPARE(rows.at(1).distanceM, 8000.0);
    }

    void rosterNames()
    {
        const QList<TrackerPlayerOption> roster{rosterPlayer(12, QStringLiteral("Игрок 12"), {12}),
                                                rosterPlayer(13, QStringLiteral("Жуков"), {13, 1013})};
        QCOMPARE(analytics::rosterNameForPlayer(12, roster, QStringLiteral("Кузнецов")), QStringLiteral("Кузнецов"));
        QCOMPARE(analytics::rosterNameForPlayer(1013, roster, QStringLiteral("x")), QStringLiteral("Жуков"));
        QCOMPARE(analytics::rosterNameForPlayer(12, roster, QStringLiteral("player 12")), QStringLiteral("Игрок 12"));
        QCOMPARE(analytics::rosterNameForPlayer(std::nullopt, roster, QString()), QStringLiteral("Команда"));
        QCOMPARE(analytics::analyticsRosterPlayer(roster, 1013)->id, 13);
        QVERIFY(!analytics::rosterPlayerById(0, roster));
    }
};

VELMORANDA_TEST(RadarAndLoadRowsTest)

#include "radar_and_load_rows_test.moc"
