#include "presentation/tracker/reports/tracker_report_selection.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_report_export/report_fixtures.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace reporttest;

using KeySet = QSet<qint64>;
using Identities = QHash<qint64, QSet<qint64>>;
using NameSet = QSet<QString>;
Q_DECLARE_METATYPE(KeySet)
Q_DECLARE_METATYPE(Identities)
Q_DECLARE_METATYPE(NameSet)

namespace {

QStringList namesOf(const QList<TrackerTrainingPlayerRow> &rows)
{
    QStringList names;
    for (const auto &row : rows)
        names.append(row.name);
    return names;
}

} // namespace

class ReportSelectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptySelectionOfReportWithoutRowsIsTheReportItself()
    {
        TrackerTrainingReport report;
        report.routePoints = {point(5, u"x"_s, 1)};
        const TrackerTrainingReport result = TrackerReportSelection::filter(report, {});
        QCOMPARE(result, report);
        QCOMPARE(result.routePoints.size(), 1);
    }

    void emptySelectionKeepsEveryRowAndDropsWhatNamesNoPlayer()
    {
        TrackerTrainingReport report = teamReport();
        report.diagnosticPlayers = {row(99, u"Диагностика"_s)};
        const TrackerTrainingReport all = TrackerReportSelection::filter(report, {});
        QCOMPARE(namesOf(all.players), namesOf(report.players));
        QVERIFY(all.diagnosticPlayers.isEmpty());
        QCOMPARE(all.periods, report.periods);
        QCOMPARE(all.microcycle, report.microcycle);
        QCOMPARE(all.speedZones, report.speedZones);
        // The point without id or name and the event without a player are gone.
        QCOMPARE(all.routePoints.size(), report.routePoints.size() - 1);
        QCOMPARE(all.events.size(), 2);
        QCOMPARE(all.durationLabel, report.durationLabel);
    }

    void rowsAreChosen_data()
    {
        QTest::addColumn<QList<TrackerTrainingPlayerRow>>("rows");
        QTest::addColumn<KeySet>("keys");
        QTest::addColumn<Identities>("identities");
        QTest::addColumn<NameSet>("names");
        QTest::addColumn<QStringList>("kept");

        const QList<TrackerTrainingPlayerRow> mixed{row(12, u"Анна"_s), row(std::nullopt, u"Борис"_s),
                                                    row(0, u"Вера"_s)};
        QTest::newRow("index key selects a row without id") << mixed << KeySet{-100001} << Identities{} << NameSet{}
                                                            << QStringList{u"Борис"_s};
        QTest::newRow("index key of a row with an id selects nothing")
            << mixed << KeySet{-100000} << Identities{} << NameSet{} << QStringList{};
        QTest::newRow("id zero counts as none") << mixed << KeySet{-100002} << Identities{} << NameSet{}
                                                << QStringList{u"Вера"_s};
        QTest::newRow("alias id selects its row") << mixed << KeySet{77} << Identities{{77, {12}}} << NameSet{}
                                                  << QStringList{u"Анна"_s};
        QTest::newRow("name of a row with an id does not count beside an id")
            << QList<TrackerTrainingPlayerRow>{row(12, u"Анна"_s), row(30, u"Борис"_s)} << KeySet{12} << Identities{}
            << NameSet{u"Борис"_s} << QStringList{u"Анна"_s};
        QTest::newRow("name takes a row without id, whatever its spelling")
            << mixed << KeySet{12} << Identities{} << NameSet{u"  БОРИС "_s} << QStringList{u"Анна"_s, u"Борис"_s};
        QTest::newRow("names alone take rows with ids")
            << QList<TrackerTrainingPlayerRow>{row(12, u"Пётр  Иванов"_s)} << KeySet{} << Identities{}
            << NameSet{u"петр иванов"_s} << QStringList{u"Пётр  Иванов"_s};
        QTest::newRow("a name two rows share takes neither")
            << QList<TrackerTrainingPlayerRow>{row(std::nullopt, u"Лёша"_s), row(std::nullopt, u"леша "_s)} << KeySet{}
            << Identities{} << NameSet{u"Леша"_s} << QStringList{};
    }

    void rowsAreChosen()
    {
        QFETCH(QList<TrackerTrainingPlayerRow>, rows);
        QFETCH(KeySet, keys);
        QFETCH(Identities, identities);
        QFETCH(NameSet, names);
        QFETCH(QStringList, kept);
        TrackerTrainingReport report;
        report.players = rows;
        QCOMPARE(namesOf(TrackerReportSelection::filter(report, keys, identities, names).players), kept);
    }

    void diagnosticRowsAreNarrowedAndShownAsPlayers()
    {
        TrackerTrainingReport report;
        report.diagnosticPlayers = {row(5, u"Один"_s), row(6, u"Два"_s)};
        const TrackerTrainingReport result = TrackerReportSelection::filter(report, {6});
        QCOMPARE(namesOf(result.players), QStringList{u"Два"_s});
        QVERIFY(result.diagnosticPlayers.isEmpty());
    }

    void onePlayerOfThree()
    {
        const TrackerTrainingReport report = teamReport();
        const TrackerTrainingReport anna = TrackerReportSelection::filter(report, {12});
        QCOMPARE(anna.playersCount, 1);
        QCOMPARE(anna.durationLabel, u"00:45:00"_s);
        QVERIFY(anna.periods.isEmpty());
        QVERIFY(anna.microcycle.isEmpty());
        QCOMPARE(anna.summary.totalDistanceM, 1250.0);
        QCOMPARE(anna.routePoints.size(), 6);
        QCOMPARE(anna.pointsCount, 6);
        QCOMPARE(anna.events.size(), 1);
        QCOMPARE(anna.heartRatePoints.size(), 2);
        QCOMPARE(anna.heatmapPoints.size(), 1);
        // Anna runs 5, 9, 13, 17, 21 and 25 km/h.
        QCOMPARE(anna.speedZones.size(), 3);
        QCOMPARE(anna.speedZones.at(0).fromKmh, 0.0);
        QCOMPARE(anna.speedZones.at(0).toKmh, 7.0);
        QCOMPARE(anna.speedZones.at(0).distanceM, 0.0);
        QCOMPARE(anna.speedZones.at(0).pointsCount, 1);
        QCOMPARE(anna.speedZones.at(1).pointsCount, 1);
        QCOMPARE(anna.speedZones.at(2).pointsCount, 2); // open zone: 18 and up
        QCOMPARE(anna.dataStatus, u"ok"_s);
        QVERIFY(anna.hasData);
    }

    void keysMatchingNothing()
    {
        const TrackerTrainingReport none = TrackerReportSelection::filter(teamReport(), {999});
        QCOMPARE(none.playersCount, 0);
        QCOMPARE(none.durationLabel, u"Нет данных"_s);
        QCOMPARE(none.dataStatus, u"Нет данных выбранного игрока в этой сессии"_s);
        QVERIFY(!none.hasData);
        QCOMPARE(none.summary, TrackerReportSummary());
        QVERIFY(none.routePoints.isEmpty());
        QVERIFY(none.heartRatePoints.isEmpty());
        QVERIFY(none.events.isEmpty());
        for (const TrackerSpeedZone &zone : none.speedZones)
            QCOMPARE(zone.pointsCount, 0);
    }

    void itemsFollowTheirIdWhateverTheirName()
    {
        TrackerTrainingReport report;
        report.players = {row(30, u"Анна"_s)};
        report.routePoints = {point(12, u"Анна"_s, 1), point(30, u"Кто-то"_s, 2)};
        const TrackerTrainingReport alias = TrackerReportSelection::filter(report, {30}, {{30, {12}}});
        QCOMPARE(alias.routePoints.size(), 2);
        const TrackerTrainingReport plain = TrackerReportSelection::filter(report, {30});
        QCOMPARE(plain.routePoints.size(), 1);
        QCOMPARE(plain.routePoints.constFirst().playerName, u"Кто-то"_s);
    }

    void breaksBetweenPlayersAreMarkedAndLaterDropped()
    {
        TrackerTrainingReport report;
        report.players = {row(1, u"А"_s), row(2, u"Б"_s)};
        TrackerReportPoint serverBreak = point(1, u"А"_s, 4);
        serverBreak.breakBefore = true;
        report.routePoints = {point(1, u"А"_s, 1), point(2, u"Б"_s, 2), point(1, u"А"_s, 3), serverBreak};
        const TrackerTrainingReport both = TrackerReportSelection::filter(report, {});
        QVERIFY(!both.routePoints.at(0).breakBefore);
        QVERIFY(both.routePoints.at(1).breakBefore && both.routePoints.at(1).identityBreakBefore);
        QVERIFY(both.routePoints.at(2).breakBefore && both.routePoints.at(2).identityBreakBefore);
        QVERIFY(both.routePoints.at(3).breakBefore && !both.routePoints.at(3).identityBreakBefore);

        const TrackerTrainingReport one = TrackerReportSelection::filter(both, {1});
        QCOMPARE(one.routePoints.size(), 3);
        QVERIFY(!one.routePoints.at(1).breakBefore);
        QVERIFY(!one.routePoints.at(1).identityBreakBefore);
        QVERIFY(one.routePoints.at(2).breakBefore);
    }

    void averageHeartRateIsWeightedBySamples()
    {
        TrackerTrainingPlayerRow first = row(1, u"А"_s);
        first.avgBpm = 150;
        first.heartRateSamplesCount = 600;
        TrackerTrainingPlayerRow second = row(2, u"Б"_s);
        second.avgBpm = 120;
        const TrackerReportSummary summary = TrackerReportSelection::summarize({first, second}, {});
        QCOMPARE(summary.avgBpm, (150.0 * 600 + 120.0) / 601);
        QCOMPARE(summary.heartRateSamplesCount, 600);
    }

    void heartRateFallsBackToSamples()
    {
        const TrackerReportSummary summary = TrackerReportSelection::summarize(
            {row(1, u"А"_s, 100), row(2, u"Б"_s, 300)},
            {heartRate(1, u"А"_s, 1, 0), heartRate(1, u"А"_s, 2, 140), heartRate(2, u"Б"_s, 3, 160)});
        QCOMPARE(summary.avgBpm, 150.0);
        QCOMPARE(summary.maxBpm, 160.0);
        QCOMPARE(summary.heartRateSamplesCount, 2);
        QCOMPARE(summary.averageDistanceM, 200.0);
        QCOMPARE(summary.totalDistanceM, 400.0);
    }

    void speedRatios_data()
    {
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<QList<double>>("ratios");
        QTest::newRow("by time") << QList<qint64>{1000, 3000, 5000} << QList<double>{0, 0.5, 1};
        QTest::newRow("uneven times") << QList<qint64>{1000, 2000, 5000} << QList<double>{0, 0.25, 1};
        QTest::newRow("one untimed point: by place") << QList<qint64>{1000, 0, 5000} << QList<double>{0, 0.5, 1};
        QTest::newRow("equal times: by place") << QList<qint64>{7, 7, 7} << QList<double>{0, 0.5, 1};
        QTest::newRow("one point") << QList<qint64>{5} << QList<double>{0};
        QTest::newRow("none") << QList<qint64>{} << QList<double>{};
    }

    void speedRatios()
    {
        QFETCH(QList<qint64>, times);
        QFETCH(QList<double>, ratios);
        QList<TrackerReportPoint> points;
        for (qint64 time : times)
            points.append(point(1, u"А"_s, time));
        QCOMPARE(TrackerReportSelection::speedRatios(points), ratios);
    }
};

VELMORANDA_TEST(ReportSelectionTest)
#include "report_selection_test.moc"
