#include "presentation/tracker/widgets/tracker_telemetry.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_analytics/track_builder.h"

#include <QTest>

using namespace trackbuilder;

namespace {

MatchPlaybackFrame frame(qint64 gapMs)
{
    MatchPlaybackFrame f;
    f.gapMs = gapMs;
    return f;
}

TelemetryConfidence goodGps()
{
    return TelemetryConfidence{99, 0, 0};
}

MovementEvent movement(const QString &kind, qint64 startMs, qint64 endMs, double maxSpeed = 0, double peak = 0,
                    double angle = 0, int index = 0)
{
    MovementEvent e;
    e.kind = kind;
    e.index = index;
    e.startTimeMs = startMs;
    e.endTimeMs = endMs;
    e.maxSpeedKmh = maxSpeed;
    e.peakAccelerationMps2 = peak;
    e.turnAngleDeg = angle;
    return e;
}

AnalyticsHrPoint sample(std::optional<qint64> player, qint64 timeMs, int bpm, const QString &name = {})
{
    AnalyticsHrPoint point;
    point.playerId = player;
    point.timeMs = timeMs;
    point.bpm = bpm;
    point.playerName = name;
    point.zone = QStringLiteral("z5");
    return point;
}

QStringList titles(const QList<TelemetryAlert> &alerts)
{
    QStringList list;
    for (const TelemetryAlert &alert : alerts)
        list.append(alert.title);
    return list;
}

} // namespace

class TelemetryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gpsQualityAlerts_data()
    {
        QTest::addColumn<double>("quality");
        QTest::addColumn<int>("level"); // -1: no alert
        QTest::newRow("86 %") << 86.0 << -1;
        QTest::newRow("74 %") << 74.0 << 2;
        QTest::newRow("73.9 %") << 73.9 << 3;
    }

    void gpsQualityAlerts()
    {
        QFETCH(double, quality);
        QFETCH(int, level);
        const QList<TelemetryAlert> alerts = analytics::telemetryAlerts(TelemetryConfidence{quality, 4, 2}, {}, {}, {},
                                                                        AnalyticsHeartRate(), {});
        if (level < 0) {
            QCOMPARE(titles(alerts), QStringList{QStringLiteral("Телеметрия стабильна")});
            return;
        }
        QCOMPARE(alerts.first().level, level);
        QCOMPARE(alerts.first().title, QStringLiteral("Качество GPS ") + QString::number(quality, 'f', 0) + u'%');
        QCOMPARE(alerts.first().detail, QStringLiteral("4 разрывов · 2 отброшенных скачков"));
        QCOMPARE(alerts.first().icon, AnalyticsIcon::gpsOff);
    }

    void staleAndStretchedAlerts()
    {
        QList<TelemetryAlert> alerts =
            analytics::telemetryAlerts(goodGps(), {}, {}, {frame(3001), frame(5000), frame(9000), frame(3000)},
                                       AnalyticsHeartRate(), TelemetryTeamShape{3, 60, 40, 20});
        QCOMPARE(titles(alerts), QStringList{QStringLiteral("3 игроков без свежего GPS")});
        QCOMPARE(alerts.first().level, 3);

        alerts = analytics::telemetryAlerts(goodGps(), {}, {}, {frame(3001), frame(5000)}, AnalyticsHeartRate(),
                                            TelemetryTeamShape{4, 61.6, 40.4, 54.5});
        QCOMPARE(alerts.size(), 2);
        QCOMPARE(alerts.at(0).level, 2);
        QCOMPARE(alerts.at(1).title, QStringLiteral("Команда растянута"));
        QCOMPARE(alerts.at(1).detail, QStringLiteral("Компактность 55% · 62×40 м"));
    }

    void paceAndDegradationAlerts()
    {
        const QList<TelemetryAlert> alerts = analytics::telemetryAlerts(
            TelemetryConfidence{80, 1, 0}, TelemetryDegradation{-25}, TelemetryDelta{-8}, {}, AnalyticsHeartRate(), {});
        QCOMPARE(titles(alerts), (QStringList{QStringLiteral("Деградация HSR -25.0%"), QStringLiteral("Качество GPS 80%"),
                                              QStringLiteral("Падение темпа -8.0%")}));
        QCOMPARE(alerts.at(0).level, 3);
        QCOMPARE(alerts.at(2).level, 2);
    }

    void heartRateInSyncReplacesTheCalmAlert()
    {
        AnalyticsHeartRate heartRate;
        heartRate.maxBpm = 182;
        heartRate.samplesCount = 640;
        const QList<TelemetryAlert> alerts = analytics::telemetryAlerts(goodGps(), {}, {}, {}, heartRate, {});
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().title, QStringLiteral("Кардио синхронизирован"));
        QCOMPARE(alerts.first().detail, QStringLiteral("HR max 182 · 640 замеров"));
    }

    void weatherAlerts()
    {
        QVERIFY(analytics::telemetryWeatherAlerts(std::nullopt, {}, {}).isEmpty());

        QList<TelemetryAlert> alerts =
            analytics::telemetryWeatherAlerts(TelemetryWeatherSnapshot{27, 31, 50, 3, 0}, {}, {});
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().level, 2);
        QCOMPARE(alerts.first().title, QStringLiteral("Погодная нагрузка · 27°C"));

        alerts = analytics::telemetryWeatherAlerts(TelemetryWeatherSnapshot{24, 24, 72, 8.25, 0.2}, {}, TelemetryDelta{-12});
        QCOMPARE(titles(alerts), (QStringList{QStringLiteral("Ветер 8.3 м/с"), QStringLiteral("Осадки 0.2 мм"),
                                              QStringLiteral("Темп падает на фоне погодной нагрузки")}));
        alerts = analytics::telemetryWeatherAlerts(TelemetryWeatherSnapshot{24, 24, 60, 0, 0}, {}, TelemetryDelta{-12});
        QVERIFY(alerts.isEmpty());
        alerts = analytics::telemetryWeatherAlerts(TelemetryWeatherSnapshot{33, 35, 80, 0, 0}, TelemetryDegradation{-15}, {});
        QCOMPARE(alerts.first().level, 3);
        QCOMPARE(alerts.at(1).title, QStringLiteral("Влажность 80%"));
        QCOMPARE(alerts.size(), 3);
    }

    void heartRateProfileOfAnEvent()
    {
        AnalyticsHeartRate heartRate;
        // Belt samples without a player id serve every player.
        heartRate.points = {sample(std::nullopt, baseTimeMs - 40'000, 120), sample(std::nullopt, baseTimeMs + 8'000, 175),
                            sample(std::nullopt, baseTimeMs + 45'000, 150), sample(9, baseTimeMs + 5'000, 199)};
        const MovementEvent sprint = movement(analytics::kindSprint, baseTimeMs, baseTimeMs + 10'000, 30);
        const auto profile = analytics::movementHrProfileForEvent(heartRate, sprint, 4, baseTimeMs);
        QVERIFY(profile);
        QCOMPARE(profile->startBpm, std::optional<int>(175)); // 8 s away, nearer than the one 40 s before
        QCOMPARE(profile->peakBpm, std::optional<int>(175));
        QCOMPARE(profile->after30sBpm, std::optional<int>(150)); // 5 s from end + 30 s
        QCOMPARE(profile->label(), QStringLiteral("HR старт 175 · пик 175 · +30с 150 · восст. −25 bpm"));

        QVERIFY(!analytics::movementHrProfileForEvent(AnalyticsHeartRate(), sprint, 4, baseTimeMs));
        QVERIFY(!analytics::movementHrProfileForEvent(heartRate, movement(analytics::kindSprint, 0, 1), 4, baseTimeMs));
        // Far from every sample: nothing to tell.
        QVERIFY(!analytics::movementHrProfileForEvent(
            heartRate, movement(analytics::kindSprint, baseTimeMs + 600'000, baseTimeMs + 601'000), 4, baseTimeMs));
    }

    void heartRateProfileByMinute()
    {
        // Relative event times meet samples that carry only their minute.
        AnalyticsHeartRate heartRate;
        AnalyticsHrPoint minuteTwo = sample(4, 0, 160);
        minuteTwo.minute = 2;
        heartRate.points = {minuteTwo};
        const auto profile =
            analytics::movementHrProfileForEvent(heartRate, movement(analytics::kindSprint, 125'000, 126'000), 4, 5'000);
        QCOMPARE(profile->startBpm, std::optional<int>(160));
        QCOMPARE((MovementHrProfile{{}, 150, 160}.label()), QStringLiteral("пик 150 · +30с 160 · восст. +10 bpm"));
    }

    void keyMoments()
    {
        const QList<ActionTrackerGpsPoint> points{point(0, 0), point(60'000, 10)};
        QList<MovementEvent> events{
            movement(analytics::kindSprint, baseTimeMs + 1000, baseTimeMs + 4500, 29.5, 0, 0),
            movement(analytics::kindSprint, baseTimeMs + 3500, baseTimeMs + 6000, 31, 0, 0), // 2.5 s later, stronger
            movement(analytics::kindTurn, baseTimeMs + 20'000, baseTimeMs + 20'000, 12, 0.5, 64),
            movement(analytics::kindTurn, baseTimeMs + 30'000, baseTimeMs + 30'000, 12, 0.5, 120),
            movement(analytics::kindDecel, baseTimeMs + 40'000, baseTimeMs + 41'000, 20, -3.25),
            movement(analytics::kindWalk, baseTimeMs + 50'000, baseTimeMs + 51'000, 5)};
        events[1].distanceM = 21.4;
        events[3].speedBeforeKmh = 12;
        events[3].speedAfterKmh = 6.25;
        const QList<TelemetryKeyMoment> moments = analytics::telemetryKeyMoments(points, events, AnalyticsHeartRate());
        QCOMPARE(moments.size(), 3);
        QCOMPARE(moments.at(0).title, QStringLiteral("Спринт 31.0 км/ч"));
        QCOMPARE(moments.at(0).detail, QStringLiteral("21 м · 2.5 с"));
        QCOMPARE(moments.at(0).score, 91.0);
        QCOMPARE(moments.at(1).title, QStringLiteral("Резкий поворот 120°"));
        QCOMPARE(moments.at(1).detail, QStringLiteral("12.0 → 6.3 км/ч"));
        QCOMPARE(moments.at(2).title, QStringLiteral("Торможение -3.25 м/с²"));
        QCOMPARE(moments.at(2).detail, QStringLiteral("смена темпа до 20.0 км/ч"));
        QCOMPARE(moments.at(2).score, 7 * 3.25 + 42);

        const QJsonObject json = moments.at(0).toJson(baseTimeMs);
        QCOMPARE(json.value(QStringLiteral("elapsed_ms")).toInteger(), 3500);
        QCOMPARE(json.value(QStringLiteral("score")).toDouble(), 91.0);
    }

    void atMostSixteenMoments()
    {
        QList<MovementEvent> events;
        for (int i = 0; i < 20; ++i)
            events.append(movement(analytics::kindAccel, baseTimeMs + i * 10'000, baseTimeMs + i * 10'000 + 1000, 20, 2 + i * 0.1));
        const QList<TelemetryKeyMoment> moments =
            analytics::telemetryKeyMoments({point(0, 0)}, events, AnalyticsHeartRate());
        QCOMPARE(moments.size(), 16);
        QCOMPARE(moments.first().timeMs, baseTimeMs + 40'000); // the four weakest are left out
        QCOMPARE(moments.first().title, QStringLiteral("Ускорение 2.40 м/с²"));
    }

    void heartRatePeaks_data()
    {
        QTest::addColumn<double>("average");
        QTest::addColumn<int>("bpm");
        QTest::addColumn<bool>("moment");
        QTest::newRow("limit 168, at it") << 150.0 << 168 << true;
        QTest::newRow("limit 168, below") << 150.0 << 167 << false;
        QTest::newRow("limit 188, below") << 170.0 << 187 << false;
        QTest::newRow("limit 188, at it") << 170.0 << 188 << true;
    }

    void heartRatePeaks()
    {
        QFETCH(double, average);
        QFETCH(int, bpm);
        QFETCH(bool, moment);
        AnalyticsHeartRate heartRate;
        heartRate.avgBpm = average;
        heartRate.maxBpm = 180;
        heartRate.points = {sample(3, baseTimeMs, bpm, QStringLiteral(" Орлов "))};
        const QList<TelemetryKeyMoment> moments = analytics::telemetryKeyMoments({point(0, 0)}, {}, heartRate);
        QCOMPARE(moments.size(), moment ? 1 : 0);
        if (moment) {
            QCOMPARE(moments.first().title, QStringLiteral("HR %1 bpm · Z5").arg(bpm));
            QCOMPARE(moments.first().detail, QStringLiteral("Орлов"));
            QCOMPARE(moments.first().icon, AnalyticsIcon::heart);
        }
    }

    void sectors()
    {
        // One validated step of 10 m from the south-west corner north-eastwards.
        const QList<ActionTrackerGpsPoint> points{point(0, 0, 0), point(2000, 6, 8)};
        const QList<TelemetrySectorMetric> sectors = analytics::telemetrySectors(points, std::nullopt, 25);
        QCOMPARE(sectors.size(), 18);
        QCOMPARE(sectors.first().row, 0);
        QCOMPARE(sectors.at(6).row, 1);
        QCOMPARE(sectors.at(6).column, 0);
        int occupied = 0;
        for (const TelemetrySectorMetric &sector : sectors) {
            if (sector.distanceM > 0) {
                ++occupied;
                QCOMPARE(sector.column, 5); // the step ends at the north-east corner of the box
                QCOMPARE(sector.row, 0);
                QVERIFY(qAbs(sector.distanceM - 10) < 1e-3);
            }
        }
        QCOMPARE(occupied, 1);
        QVERIFY(analytics::telemetrySectors(QList<ActionTrackerGpsPoint>{point(0, 0)}, std::nullopt, 25).isEmpty());
    }

    void sectorSprints_data()
    {
        QTest::addColumn<double>("dip");
        QTest::addColumn<int>("sprints");
        // Sprints from 24.5 km/h, released below 21.56 km/h.
        QTest::newRow("a dip to 20 km/h ends the sprint") << 20.0 << 2;
        QTest::newRow("a dip to 23 km/h does not") << 23.0 << 1;
    }

    void sectorSprints()
    {
        QFETCH(double, dip);
        QFETCH(int, sprints);
        // A far point after a long pause stretches the box, so that every step ends in one sector.
        QList<ActionTrackerGpsPoint> points = Track().run(20).run(26).run(dip).run(26).points();
        points.append(point(60'000, 1000));
        const QList<TelemetrySectorMetric> sectors = analytics::telemetrySectors(points, std::nullopt, 24.5);
        const TelemetrySectorMetric &corner = sectors.at(2 * 6); // bottom row, first column
        QVERIFY(qAbs(corner.distanceM - (72 + dip) / 3.6) < 1e-6);
        QCOMPARE(corner.sprints, sprints);
        QVERIFY(qAbs(corner.maxSpeedKmh - 26) < 1e-6);
    }

    void sectorTurns()
    {
        const QList<ActionTrackerGpsPoint> points{point(0, 0), point(1000, 3), point(2000, 6), point(3000, 6, 3),
                                                 point(4000, 6, 6)};
        int turns = 0;
        for (const TelemetrySectorMetric &sector : analytics::telemetrySectors(points, std::nullopt, 25))
            turns += sector.turns;
        QCOMPARE(turns, 1);
    }

    void ghost()
    {
        QList<ActionTrackerGpsPoint> points;
        for (const qint64 id : {5, 3012, 9}) {
            for (int s = 0; s <= 4; ++s) {
                ActionTrackerGpsPoint p = point(s * 1000, s * double(id % 100));
                p.playerId = id;
                points.append(p);
            }
        }
        const QList<TrackerPlayerOption> players{[] {
            TrackerPlayerOption p;
            p.id = 12;
            p.identityIds = {12, 3012};
            return p;
        }()};
        QVERIFY(!analytics::telemetryGhostPoint(points, {5}, players, MovementRange{0, 1}, 0.5));
        // Selected 5, 9 and 12: the ghost is 9.
        auto ghost = analytics::telemetryGhostPoint(points, {12, 5, 9}, players, MovementRange{0, 1}, 0.5);
        QCOMPARE(ghost->playerId, std::optional<qint64>(9));
        // Selected 5 and 12: the ghost is 12, whose points arrive under 3012.
        ghost = analytics::telemetryGhostPoint(points, {12, 5}, players, MovementRange{0, 1}, 0.5);
        QCOMPARE(ghost->playerId, std::optional<qint64>(3012));
        QVERIFY(qAbs(ghost->latitude - latitudeAt(24)) < 1e-9);
    }

    void gpsAndHeartRateLinks()
    {
        QList<ActionTrackerGpsPoint> points{point(0, 0), point(10'000, 10)};
        points[0].playerId = 4;
        AnalyticsHeartRate heartRate;
        heartRate.points = {sample(4, baseTimeMs + 2000, 150), sample(4, baseTimeMs + 40'000, 130)};
        MovementEvent turn = movement(analytics::kindTurn, baseTimeMs, baseTimeMs + 2000, 10, 0.2, 80, 0);
        const QList<QJsonObject> links = analytics::movementGpsHrCorrelations(
            points, {turn, movement(analytics::kindSprint, baseTimeMs + 900'000, baseTimeMs + 901'000, 30, 0, 0, 1)}, heartRate,
            std::nullopt);
        QCOMPARE(links.size(), 1);
        const QJsonObject &link = links.first();
        QCOMPARE(link.value(QStringLiteral("event")).toString(), analytics::kindTurn);
        QCOMPARE(link.value(QStringLiteral("duration_ms")).toInteger(), 2000);
        QCOMPARE(link.value(QStringLiteral("turn_angle_deg")).toDouble(), 80.0);
        QCOMPARE(link.value(QStringLiteral("hr_start_bpm")).toInt(), 150);
        QCOMPARE(link.value(QStringLiteral("hr_peak_bpm")).toInt(), 150);
        QCOMPARE(link.value(QStringLiteral("hr_after_30s_bpm")).toInt(), 130);
        QCOMPARE(link.value(QStringLiteral("hr_recovery_delta_bpm")).toInt(), 20);
        QCOMPARE(link.value(QStringLiteral("field_zone")).toString(), QStringLiteral("треть A · нижний фланг"));
        QVERIFY(analytics::movementGpsHrCorrelations(points, {turn}, AnalyticsHeartRate(), std::nullopt).isEmpty());
    }

    void fatigueAndRecords()
    {
        QCOMPARE((MovementFatigue{20, 18}.deltaLabel()), QStringLiteral("-10.0%"));
        QCOMPARE((MovementFatigue{20, 20}.deltaLabel()), QStringLiteral("+0.0%"));
        QCOMPARE((MovementFatigue{0, 18}.deltaLabel()), QStringLiteral("—"));
        // Steps ending at 1 s (20 km/h) and 4 s (18 km/h) of a 4 s track: early and late peaks.
        const MovementFatigue fatigue = MovementFatigue::fromPoints(Track().run(20).run(5).run(5).run(18).points());
        QVERIFY(qAbs(fatigue.earlyPeakKmh - 20) < 1e-6);
        QVERIFY(qAbs(fatigue.latePeakKmh - 18) < 1e-6);
        QCOMPARE(MovementFatigue::fromPoints(QList<ActionTrackerGpsPoint>{point(0, 0)}), MovementFatigue());

        ReplayJournalEvent entry;
        QVERIFY(!entry.hasCoordinates());
        entry.latitude = 91;
        entry.longitude = 10;
        QVERIFY(!entry.hasCoordinates());
        entry.latitude = -90;
        QVERIFY(entry.hasCoordinates());
        entry.severity = QStringLiteral("RED");
        QVERIFY(entry.isRed());
        QCOMPARE(TelemetryDelta{3.25}.label(), QStringLiteral("+3.3%"));
    }
};

VELMORANDA_TEST(TelemetryTest)

#include "telemetry_test.moc"
