#include "presentation/tracker/widgets/tracker_heart_rate_analytics.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_analytics/track_builder.h"

#include <QTest>

using trackbuilder::rosterPlayer;

namespace {

AnalyticsHrPlayer hrPlayer(std::optional<qint64> id, const QString &name, double avg, int max, int samples)
{
    AnalyticsHrPlayer player;
    player.playerId = id;
    player.name = name;
    player.avgBpm = avg;
    player.maxBpm = max;
    player.samplesCount = samples;
    return player;
}

AnalyticsHrPoint hrPoint(std::optional<qint64> id, const QString &name, qint64 timeMs, int bpm, const QString &zone = {},
                         const QString &activity = {}, int minute = 0)
{
    AnalyticsHrPoint point;
    point.playerId = id;
    point.playerName = name;
    point.timeMs = timeMs;
    point.bpm = bpm;
    point.zone = zone;
    point.activityType = activity;
    point.minute = minute;
    return point;
}

} // namespace

class HeartRateAnalyticsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mergingABundleWithItselfChangesNothing()
    {
        AnalyticsHeartRate bundle;
        bundle.players = {hrPlayer(7, QStringLiteral("Петров"), 150, 181, 2)};
        bundle.points = {hrPoint(7, QStringLiteral("Петров"), 2000, 181, QStringLiteral("z5")),
                         hrPoint(7, QStringLiteral("Петров"), 1000, 119, QStringLiteral("z1"))};
        const AnalyticsHeartRate once = analytics::mergeAnalyticsHeartRates({bundle});
        QCOMPARE(analytics::mergeAnalyticsHeartRates({bundle, bundle}), once);
        QCOMPARE(once.points.first().timeMs, 1000); // sorted by time
        QCOMPARE(once.samplesCount, 2);
        QCOMPARE(once.maxBpm, 181);
        QCOMPARE(once.playersCount, 1);
    }

    void mergesTheSamePlayerByName()
    {
        AnalyticsHeartRate first;
        first.players = {hrPlayer(std::nullopt, QStringLiteral("Иванов"), 150, 170, 100)};
        AnalyticsHeartRate second;
        second.players = {hrPlayer(std::nullopt, QStringLiteral("иванов "), 130, 175, 300)};
        const AnalyticsHeartRate merged = analytics::mergeAnalyticsHeartRates({first, second});
        QCOMPARE(merged.players.size(), 1);
        QCOMPARE(merged.players.first().name, QStringLiteral("Иванов"));
        QCOMPARE(merged.players.first().samplesCount, 400);
        QCOMPARE(merged.players.first().avgBpm, 135.0);
        QCOMPARE(merged.players.first().maxBpm, 175);
        QCOMPARE(merged.avgBpm, 135.0);
    }

    void derivesPlayersFromTheirSamples()
    {
        AnalyticsHeartRate bundle;
        bundle.points = {hrPoint(9, QStringLiteral("Сидоров"), 1000, 150, QStringLiteral("z3")),
                         hrPoint(9, QStringLiteral("Сидоров"), 2000, 170, QStringLiteral("Z4")),
                         hrPoint(9, QStringLiteral("Сидоров"), 3000, 0, QStringLiteral("z1")),
                         hrPoint(11, QStringLiteral("Без пульса"), 1000, 0),
                         hrPoint(std::nullopt, QString(), 1500, 140)};
        const AnalyticsHeartRate merged = analytics::mergeAnalyticsHeartRates({bundle});
        QCOMPARE(merged.points.size(), 5); // the anonymous sample stays in the series
        QCOMPARE(merged.players.size(), 1);
        const AnalyticsHrPlayer &player = merged.players.first();
        QCOMPARE(player.playerId, std::optional<qint64>(9));
        QCOMPARE(player.samplesCount, 2);
        QCOMPARE(player.avgBpm, 160.0);
        QCOMPARE(player.maxBpm, 170);
        QCOMPARE(player.z1Samples, 1);
        QCOMPARE(player.z3Samples, 1);
        QCOMPARE(player.z4Samples, 1);
    }

    void nothingToMerge()
    {
        QCOMPARE(analytics::mergeAnalyticsHeartRates({AnalyticsHeartRate(), AnalyticsHeartRate()}),
                 AnalyticsHeartRate::empty());
    }

    void resolvesNames_data()
    {
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("ordinary name off the roster") << std::optional<qint64>(5) << "Пётр" << "Пётр";
        QTest::newRow("generic name on the roster") << std::optional<qint64>(3) << "Player 3" << "Смирнов";
        QTest::newRow("roster by identity id") << std::optional<qint64>(3003) << "Игрок" << "Смирнов";
        QTest::newRow("generic name off the roster") << std::optional<qint64>(42) << "игрок 42" << "Игрок 42";
        QTest::newRow("no id, no name") << std::optional<qint64>() << "  " << "Игрок";
    }

    void resolvesNames()
    {
        QFETCH(std::optional<qint64>, id);
        QFETCH(QString, name);
        QFETCH(QString, resolved);
        AnalyticsHeartRate bundle;
        bundle.players = {hrPlayer(id, name, 140, 160, 10)};
        bundle.points = {hrPoint(id, name, 1000, 140)};
        bundle.samplesCount = 10;
        const AnalyticsHeartRate result =
            analytics::resolveAnalyticsHeartRate(bundle, {rosterPlayer(3, QStringLiteral(" Смирнов "), {3, 3003})});
        QCOMPARE(result.players.first().name, resolved);
        QCOMPARE(result.points.first().playerName, resolved);
        QCOMPARE(result.samplesCount, 10);
    }

    void filtersBySelectedPlayers()
    {
        AnalyticsHeartRate bundle;
        bundle.players = {hrPlayer(1, QStringLiteral("A"), 150, 170, 40), hrPlayer(2, QStringLiteral("B"), 120, 130, 20)};
        bundle.points = {hrPoint(1, QStringLiteral("A"), 1000, 150), hrPoint(1, QStringLiteral("A"), 2000, 170),
                         hrPoint(2, QStringLiteral("B"), 1000, 120)};
        QCOMPARE(analytics::analyticsHeartRateFiltered(bundle, {}), bundle);

        const AnalyticsHeartRate one = analytics::analyticsHeartRateFiltered(bundle, {QStringLiteral("id:1")});
        QCOMPARE(one.players.size(), 1);
        QCOMPARE(one.samplesCount, 2);
        QCOMPARE(one.avgBpm, 160.0);
        QCOMPARE(one.maxBpm, 170);
        QCOMPARE(one.playersCount, 1);

        // Players without samples in the series: the figures come from their rows.
        AnalyticsHeartRate rowsOnly = bundle;
        rowsOnly.points.clear();
        const AnalyticsHeartRate both =
            analytics::analyticsHeartRateFiltered(rowsOnly, {QStringLiteral("id:1"), QStringLiteral("id:2")});
        QCOMPARE(both.samplesCount, 60);
        QCOMPARE(both.avgBpm, (150.0 * 40 + 120.0 * 20) / 60);
        QCOMPARE(both.maxBpm, 170);
    }

    void restrictsToAnActivity()
    {
        AnalyticsHeartRate bundle;
        bundle.players = {hrPlayer(1, QStringLiteral("A"), 150, 170, 40)};
        bundle.points = {hrPoint(1, QStringLiteral("A"), 1000, 150, {}, QStringLiteral("running")),
                         hrPoint(1, QStringLiteral("A"), 2000, 110, {}, QStringLiteral("силовая")),
                         hrPoint(std::nullopt, QStringLiteral("Гость"), 3000, 130, {}, QStringLiteral("бег"))};
        const AnalyticsHeartRate run = analytics::analyticsHeartRateByActivity(bundle, QStringLiteral("Run"));
        QCOMPARE(run.points.size(), 2);
        QCOMPARE(run.players.size(), 1);
        QCOMPARE(run.playersCount, 2); // the guest has samples but no row
        QCOMPARE(run.avgBpm, 140.0);
        QCOMPARE(run.maxBpm, 150);
        QCOMPARE(analytics::analyticsHeartRateByActivity(bundle, QStringLiteral("gym")), AnalyticsHeartRate::empty());
    }

    void normalisesActivities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mode");
        QTest::newRow("strength") << " Силовая " << "strength";
        QTest::newRow("indoor") << "Indoor cycling" << "gym";
        QTest::newRow("run") << "Бег" << "run";
        QTest::newRow("football") << "Football" << "field";
        QTest::newRow("other") << "Yoga" << "yoga";
        QTest::newRow("empty") << "" << "unknown";
    }

    void normalisesActivities()
    {
        QFETCH(QString, text);
        QFETCH(QString, mode);
        QCOMPARE(analytics::normalizeActivity(text), mode);
    }

    void offersPlayerFilters()
    {
        AnalyticsHeartRate bundle;
        bundle.players = {hrPlayer(1, QStringLiteral("A"), 150, 170, 1), hrPlayer(std::nullopt, QString(), 0, 0, 0)};
        bundle.points = {hrPoint(1, QStringLiteral("A"), 1000, 150), hrPoint(1, QStringLiteral("A"), 2000, 170),
                         hrPoint(4, QStringLiteral("Гость"), 1000, 100)};
        const QList<AnalyticsHrFilterOption> options = analytics::analyticsHrFilterOptions(bundle);
        QCOMPARE(options.size(), 3);
        QCOMPARE(options.at(0).key, QStringLiteral("id:1"));
        QCOMPARE(options.at(0).samples, 2);
        QCOMPARE(options.at(0).avgBpm, 160.0);
        QCOMPARE(options.at(1).key, QStringLiteral("id:4"));
        QCOMPARE(options.at(1).label, QStringLiteral("Гость"));
        QCOMPARE(options.at(1).playerId, std::optional<qint64>(4));
        QCOMPARE(options.at(2).key, QStringLiteral("name:team"));
        QCOMPARE(options.at(2).label, QStringLiteral("Игрок"));
    }

    void groupsPointsPerPlayer()
    {
        const QList<QList<AnalyticsHrPoint>> groups = analytics::analyticsHrPointGroups(
            {hrPoint(2, QStringLiteral("Б"), 2000, 150), hrPoint(1, QStringLiteral("А"), 3000, 140),
             hrPoint(2, QStringLiteral("Б"), 0, 130, {}, {}, 1), hrPoint(1, QStringLiteral("А"), 1000, 0)});
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0).size(), 1); // the 0 bpm sample of А is left out
        QCOMPARE(groups.at(0).first().playerName, QStringLiteral("А"));
        QCOMPARE(groups.at(1).first().timeMs, 2000); // 2 s before the minute-1 sample
    }

    void genericNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("generic");
        QTest::newRow("Игрок 7") << "Игрок 7" << true;
        QTest::newRow("player#12") << "player#12" << true;
        QTest::newRow("команда") << " команда " << true;
        QTest::newRow("№ 5") << "№ 5" << true;
        QTest::newRow("17") << "17" << true;
        QTest::newRow("null") << "NULL" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("Игорь") << "Игорь" << false;
        QTest::newRow("Игрок Петров") << "Игрок Петров" << false;
    }

    void genericNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, generic);
        QCOMPARE(analytics::looksGenericPlayerName(name), generic);
    }

    void assessesZones()
    {
        QVERIFY(analytics::hrAiAssessment(hrPoint(1, {}, 1, 180)).startsWith(QStringLiteral("Пиковая")));
        QVERIFY(analytics::hrAiAssessment(hrPoint(1, {}, 1, 179)).startsWith(QStringLiteral("Высокая")));
        QVERIFY(analytics::hrAiAssessment(hrPoint(1, {}, 1, 100, QStringLiteral("z3"))).startsWith(QStringLiteral("Рабочая")));
        QVERIFY(analytics::hrAiAssessment(hrPoint(1, {}, 1, 100)).startsWith(QStringLiteral("Умеренная")));
    }

    void minutesFromStartPerPlayer()
    {
        const QList<AnalyticsHrPoint> points{hrPoint(1, QStringLiteral("A"), 60'000, 120),
                                             hrPoint(2, QStringLiteral("B"), 300'000, 130),
                                             hrPoint(2, QStringLiteral("B"), 479'000, 140)};
        QCOMPARE(analytics::analyticsHrMinuteFromStart(points.at(1), points), 0);
        QCOMPARE(analytics::analyticsHrMinuteFromStart(points.at(2), points), 2);
        QCOMPARE(analytics::analyticsHrMinuteFromStart(hrPoint(3, {}, 0, 100, {}, {}, 4), {}), 4);
        // A player absent from the list is measured against all of it.
        QCOMPARE(analytics::analyticsHrMinuteFromStart(hrPoint(9, {}, 200'000, 100), points), 2);
    }

    void timeLabels()
    {
        QCOMPARE(analytics::analyticsHrTimeLabel(hrPoint(1, {}, 0, 100, {}, {}, 12)), QStringLiteral("12 мин"));
        const qint64 time = QDateTime(QDate(2025, 3, 5), QTime(21, 30, 5)).toMSecsSinceEpoch();
        QCOMPARE(analytics::analyticsHrTimeLabel(hrPoint(1, {}, time, 100)), QStringLiteral("21:30:05"));
    }

    void effectiveSummaries()
    {
        AnalyticsHeartRate bundle;
        bundle.players = {hrPlayer(1, QStringLiteral("A"), 150, 170, 30), hrPlayer(2, QStringLiteral("B"), 0, 190, 10)};
        bundle.points = {hrPoint(1, QStringLiteral("A"), 1, 150)};
        QCOMPARE(bundle.effectiveSamplesCount(), 40);
        QCOMPARE(bundle.effectiveMaxBpm(), 190);
        QCOMPARE(bundle.effectiveAvgBpm(), 150.0);
        bundle.samplesCount = 5;
        bundle.maxBpm = 100;
        bundle.avgBpm = 99;
        QCOMPARE(bundle.effectiveSamplesCount(), 5);
        QCOMPARE(bundle.effectiveMaxBpm(), 100);
        QCOMPARE(bundle.effectiveAvgBpm(), 99.0);
    }
};

VELMORANDA_TEST(HeartRateAnalyticsTest)

#include "heart_rate_analytics_test.moc"
