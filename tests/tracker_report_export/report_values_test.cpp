#include "presentation/tracker/reports/tracker_report_sections.h"
#include "presentation/tracker/reports/tracker_report_values.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_report_export/report_fixtures.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace reporttest;

class ReportValuesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thresholdsComeFromNamedZones_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<double>("sprint");
        QTest::addColumn<double>("hsr");
        QTest::newRow("named zones") << QStringList{u"Ходьба"_s, u"Высокая интенсивность"_s, u"Спринт"_s} << 30.0 << 20.0;
        QTest::newRow("english names do not count") << QStringList{u"Sprint"_s, u"High"_s} << 18.0 << 14.0;
        QTest::newRow("none") << QStringList{} << 18.0 << 14.0;
    }

    void thresholdsComeFromNamedZones()
    {
        QFETCH(QStringList, labels);
        QFETCH(double, sprint);
        QFETCH(double, hsr);
        TrackerTrainingReport report;
        for (qsizetype i = 0; i < labels.size(); ++i)
            report.speedZones.append({labels.at(i), 10.0 * (i + 1), 0, 0, 0});
        QCOMPARE(tracker_report::sprintThreshold(report), sprint);
        QCOMPARE(tracker_report::hsrThreshold(report), hsr);
    }

    void zoneFromZeroGivesZero()
    {
        TrackerTrainingReport report;
        report.speedZones = {{u"спринт"_s, 0, 0, 0, 0}};
        QCOMPARE(tracker_report::sprintThreshold(report), 0.0);
    }

    void elapsedLabel_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("label");
        QTest::newRow("zero") << qint64(0) << u"0:00"_s;
        QTest::newRow("negative") << qint64(-5000) << u"0:00"_s;
        QTest::newRow("65 s") << qint64(65000) << u"1:05"_s;
        QTest::newRow("59.499 s") << qint64(59499) << u"0:59"_s;
        QTest::newRow("59.5 s") << qint64(59500) << u"1:00"_s;
        QTest::newRow("59:59") << qint64(3599000) << u"59:59"_s;
        QTest::newRow("an hour") << qint64(3600000) << u"1:00"_s;
        QTest::newRow("1 h 30 min 30 s") << qint64(5430000) << u"1:30"_s;
    }

    void elapsedLabel()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, label);
        QCOMPARE(tracker_report::elapsedLabel(ms), label);
    }

    void shortPlayerName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        QTest::newRow("blanks") << u"   "_s << u"Игрок"_s;
        QTest::newRow("ten letters") << u"Абвгдежзик"_s << u"Абвгдежзик"_s;
        QTest::newRow("eleven letters") << u"Абвгдежзикл"_s << u"Абвгдежзик…"_s;
        QTest::newRow("three words") << u" Иван  Петров Сидорович"_s << u"Иван П."_s;
    }

    void shortPlayerName()
    {
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        QCOMPARE(tracker_report::shortPlayerName(name), shortName);
    }

    void heartRateSortKey()
    {
        TrackerHeartRatePoint byMinute = heartRate(1, u"А"_s, 0, 100);
        byMinute.minute = 3;
        QCOMPARE(tracker_report::hrPointSortKey(byMinute), 180000);
        QCOMPARE(tracker_report::hrPointSortKey(heartRate(1, u"А"_s, 1, 100)), 1);
    }

    void heartRateGroups()
    {
        const auto groups = tracker_report::hrPointGroups(
            {heartRate(std::nullopt, u" Яна"_s, 30, 120), heartRate(std::nullopt, u"Яна "_s, 10, 110),
             heartRate(std::nullopt, QString(), 5, 90), heartRate(std::nullopt, u"  "_s, 6, 95),
             heartRate(4, u"Борис"_s, 1, 0), heartRate(4, u"Борис"_s, 2, 130)});
        QCOMPARE(groups.size(), 3);
        // Ordered by the untrimmed name of each group's first sample: "", "Борис", "Яна ".
        QCOMPARE(groups.at(0).size(), 2);
        QCOMPARE(groups.at(1).size(), 1);
        QCOMPARE(groups.at(1).constFirst().bpm, 130);
        QCOMPARE(groups.at(2).size(), 2);
        QCOMPARE(groups.at(2).constFirst().timeMs, 10);
    }

    void timelineDuration_data()
    {
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("duration");
        QTest::newRow("route span") << QList<qint64>{1000, 0, 61000} << u"00:00:00"_s << qint64(60000);
        QTest::newRow("one point: label") << QList<qint64>{1000} << u"00:45:30"_s << qint64(2730000);
        QTest::newRow("two-part label") << QList<qint64>{} << u"45:30"_s << qint64(2730000);
        QTest::newRow("span above 12 h: label") << QList<qint64>{1, 43200002} << u"00:00:00"_s << qint64(0);
        QTest::newRow("four parts") << QList<qint64>{} << u"1:2:3:4"_s << qint64(0);
        QTest::newRow("13 hours clamped") << QList<qint64>{} << u"13:00:00"_s << qint64(43200000);
        QTest::newRow("not a number") << QList<qint64>{} << u"1:xx"_s << qint64(0);
    }

    void timelineDuration()
    {
        QFETCH(QList<qint64>, times);
        QFETCH(QString, label);
        QFETCH(qint64, duration);
        TrackerTrainingReport report;
        report.durationLabel = label;
        for (qint64 time : times)
            report.routePoints.append(point(1, u"А"_s, time));
        QCOMPARE(tracker_report::timelineDurationMs(report), duration);
    }

    void reportPlayersKeepThoseWhoTookPart()
    {
        TrackerTrainingReport report;
        TrackerTrainingPlayerRow loaded = row(2, u"Б"_s);
        loaded.playerLoad = 1;
        report.players = {row(1, u"А"_s), loaded};
        QCOMPARE(tracker_report::reportPlayers(report).size(), 1);
        report.players = {row(1, u"А"_s), row(3, u"В"_s)};
        QCOMPARE(tracker_report::reportPlayers(report).size(), 2);
    }

    void deviceNames()
    {
        QCOMPARE(tracker_report::displayDeviceName(u"  Polar H10 1234 "_s), u"Кардиодатчик"_s);
        QCOMPARE(tracker_report::displayDeviceName(u"GPS-07"_s), u"GPS-07"_s);
    }

    void sampleEvenly()
    {
        const QList<int> five{0, 1, 2, 3, 4};
        QCOMPARE(tracker_report::sampleEvenly(five, 3), (QList<int>{0, 2, 4}));
        QCOMPARE(tracker_report::sampleEvenly(five, 5), five);
        QCOMPARE(tracker_report::sampleEvenly(five, 9), five);
        QCOMPARE(tracker_report::sampleEvenly(five, 0), five);
        QList<int> many(1000);
        std::iota(many.begin(), many.end(), 0);
        const QList<int> sampled = tracker_report::sampleEvenly(many, 7);
        QCOMPARE(sampled.size(), 7);
        QCOMPARE(sampled.constFirst(), 0);
        QCOMPARE(sampled.constLast(), 999);
    }

    void eventMarks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("severity");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<uint>("colour");
        QTest::addColumn<int>("priority");
        QTest::newRow("sprint") << u"sprint"_s << u"orange"_s << u"S"_s << 0xFFDC2626u << 1;
        QTest::newRow("hir") << u"hir"_s << u"orange"_s << u"H"_s << 0xFFF59E0Bu << 3;
        QTest::newRow("accel") << u"accel"_s << u"orange"_s << u"↑"_s << 0xFF00A750u << 2;
        QTest::newRow("decel") << u"decel"_s << u"orange"_s << u"↓"_s << 0xFFF97316u << 2;
        QTest::newRow("turn") << u"turn"_s << u"orange"_s << u"↻"_s << 0xFF2563EBu << 3;
        QTest::newRow("gps gap") << u"gps_gap"_s << u"red"_s << u"!"_s << 0xFFDC2626u << 0;
        QTest::newRow("other") << u"stop"_s << u"orange"_s << u"•"_s << 0xFF667085u << 3;
        QTest::newRow("red turn") << u"turn"_s << u"red"_s << u"↻"_s << 0xFFDC2626u << 1;
    }

    void eventMarks()
    {
        QFETCH(QString, kind);
        QFETCH(QString, severity);
        TrackerReportEvent e = reportEvent(kind, 1, u"А"_s, 1);
        e.severity = severity;
        QTEST(tracker_report::eventGlyph(e), "glyph");
        QTEST(uint(tracker_report::eventColor(e)), "colour");
        QTEST(tracker_report::eventPriority(e), "priority");
    }

    void sectionsNormalise()
    {
        QStringList all = tracker_report::defaultSectionIds();
        QCOMPARE(all.size(), 13);
        QCOMPARE(tracker_report::normalizeSections({}), (all + QStringList{u"hr"_s, u"heatmap"_s}));
        QCOMPARE(tracker_report::normalizeSections({u"maps"_s}), (QStringList{u"maps"_s, u"heatmap"_s}));
        QCOMPARE(tracker_report::normalizeSections({u"internal"_s, u"summary"_s}),
                 (QStringList{u"internal"_s, u"summary"_s, u"hr"_s}));
    }

    void sectionsLabel_data()
    {
        QTest::addColumn<QStringList>("choice");
        QTest::addColumn<QString>("label");
        QTest::newRow("empty") << QStringList{} << u"Все разделы"_s;
        QTest::newRow("full") << tracker_report::defaultSectionIds() << u"Все разделы"_s;
        QTest::newRow("two") << QStringList{u"maps"_s, u"speed"_s} << u"2 раздел(ов)"_s;
        QTest::newRow("one") << QStringList{u"rating"_s} << u"Рейтинг"_s;
        QTest::newRow("unknown one") << QStringList{u"nope"_s} << u"Обзор"_s;
    }

    void sectionsLabel()
    {
        QFETCH(QStringList, choice);
        QTEST(tracker_report::sectionsLabel(choice), "label");
    }

    void toggleKeepsTheLastSection()
    {
        QCOMPARE(tracker_report::toggleSection({u"maps"_s}, u"maps"_s), QStringList{u"maps"_s});
        QCOMPARE(tracker_report::toggleSection({u"maps"_s, u"speed"_s}, u"maps"_s), QStringList{u"speed"_s});
        QCOMPARE(tracker_report::toggleSection({u"maps"_s}, u"ai"_s), (QStringList{u"maps"_s, u"ai"_s}));
    }
};

VELMORANDA_TEST(ReportValuesTest)
#include "report_values_test.moc"
