#include "tests/tracker_report_export/report_fixtures.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace reporttest {

TrackerTrainingPlayerRow row(std::optional<qint64> id, const QString &name, double distanceM)
{
    TrackerTrainingPlayerRow row;
    row.playerId = id;
    row.name = name;
    row.distanceM = distanceM;
    return row;
}

TrackerReportPoint point(std::optional<qint64> id, const QString &name, qint64 timeMs, double speedKmh, double x, double y)
{
    TrackerReportPoint point;
    point.playerId = id;
    point.playerName = name;
    point.timeMs = timeMs;
    point.speedKmh = speedKmh;
    point.x = x;
    point.y = y;
    return point;
}

TrackerHeartRatePoint heartRate(std::optional<qint64> id, const QString &name, qint64 timeMs, qint64 bpm)
{
    TrackerHeartRatePoint sample;
    sample.playerId = id;
    sample.playerName = name;
    sample.timeMs = timeMs;
    sample.bpm = bpm;
    return sample;
}

TrackerReportEvent reportEvent(const QString &kind, std::optional<qint64> id, const QString &name, qint64 timeMs, bool placed)
{
    TrackerReportEvent event;
    event.id = kind + u':' + QString::number(timeMs);
    event.kind = kind;
    event.title = kind.toUpper();
    event.playerId = id;
    event.playerName = name;
    event.timeMs = timeMs;
    event.hasPoint = placed;
    event.x = placed ? 0.3 : 0;
    event.y = placed ? 0.4 : 0;
    return event;
}

TrackerTrainingReport teamReport()
{
    constexpr qint64 start = 1767250800000; // 2026-01-01 07:00 UTC
    TrackerTrainingReport report;
    report.sessionId = 412;
    report.sessionIds = {412, 413};
    report.dateLabel = u"01.01.2026"_s;
    report.teamId = 3;
    report.teamName = u"Зенит U17"_s;
    report.durationLabel = u"01:30:00"_s;
    report.dataStatus = u"ok"_s;

    TrackerTrainingPlayerRow anna = row(12, u"Анна Петрова"_s, 1250);
    anna.number = u"7"_s;
    anna.duration = u"00:45:00"_s;
    anna.maxSpeedKmh = 27.4;
    anna.accelerations = 14;
    anna.decelerations = 11;
    anna.sprintCount = 3;
    anna.playerLoad = 87.25;
    anna.avgBpm = 150;
    anna.maxBpm = 182;
    anna.heartRateSamplesCount = 600;
    anna.gpsPointsCount = 40;
    TrackerTrainingPlayerRow boris = row(23, u"Борис Ёлкин"_s, 980.5);
    boris.duration = u"00:40:00"_s;
    boris.maxSpeedKmh = 22.1;
    boris.avgBpm = 120;
    boris.gpsPointsCount = 30;
    TrackerTrainingPlayerRow guest = row(std::nullopt, u"Гость"_s, 300);
    report.players = {anna, boris, guest};
    report.playersCount = 3;

    for (int i = 0; i < 6; ++i) {
        report.routePoints.append(point(12, anna.name, start + i * 1000, 5.0 + 4 * i, 0.1 + 0.1 * i, 0.2));
        report.routePoints.append(point(23, boris.name, start + i * 1000 + 500, 6.0 + i, 0.8 - 0.1 * i, 0.7));
    }
    report.routePoints.append(point(std::nullopt, u"гость"_s, start + 9000, 3.0, 0.5, 0.5));
    report.routePoints.append(point(std::nullopt, QString(), start + 9500, 3.0, 0.5, 0.5));
    report.pointsCount = report.routePoints.size();
    report.heatmapPoints = {point(12, anna.name, 0, 0, 0.2, 0.3), point(23, boris.name, 0, 0, 0.7, 0.6)};
    report.heartRatePoints = {heartRate(12, anna.name, start, 140), heartRate(23, boris.name, start + 60000, 0),
                              heartRate(12, anna.name, start + 120000, 160)};
    report.events = {reportEvent(u"sprint"_s, 12, anna.name, start + 4000), reportEvent(u"decel"_s, 23, boris.name, start + 2000),
                     reportEvent(u"moment"_s, std::nullopt, QString(), start + 1000)};
    report.speedZones = {{u"Ходьба"_s, 0, 7, 500, 8}, {u"Высокая интенсивность"_s, 14, 18, 120, 3},
                         {u"Спринт"_s, 18, 0, 60, 2}};
    report.periods = {{u"Разминка"_s, u"10:00"_s, u"10:15"_s, 900, 1500, 12}};
    report.microcycle = {{u"Пн"_s, 5200, 400, 30}, {u"Вт"_s, 6100, 520, 42}};
    report.summary.totalDistanceM = 2530.5;
    report.summary.maxSpeedKmh = 27.4;
    report.summary.avgBpm = 141;
    report.summary.maxBpm = 182;
    report.summary.heartRateSamplesCount = 600;
    report.hasData = true;
    return report;
}

QString dataPath(const QString &name)
{
    return QStringLiteral(VELMORANDA_TEST_DATA_DIR "/tracker_report_export/") + name;
}

QByteArray dataFile(const QString &name)
{
    QFile file(dataPath(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data file %s", qPrintable(file.fileName()));
    return file.readAll();
}

} // namespace reporttest
