#pragma once

#include <QList>
#include <QString>

struct TrackerTrainingReport;
struct TrackerTrainingPlayerRow;
struct TrackerReportPoint;
struct TrackerReportEvent;
struct TrackerHeartRatePoint;

// The charts of a training report as printable SVG: the pitch map (route with events, or
// heat map), the radar of team averages, the microcycle lines, heart rate and one player's
// speed over time. Each returns a chart text: a "svg-wrap" div holding one svg, followed by a
// "legend" div for the microcycle and heart-rate charts. Inputs are thinned, so a chart's
// size is bounded whatever the report holds. Texts from data are escaped.
//
// Numbers are written in three forms: fixed-1 (one decimal, halves up), plain (the shortest
// form that reads back the same, whole values with ".0") and integer (halves away from zero).
class PrintableTrainingReportHtml
{
public:
    static QString mapSvg(const QList<TrackerReportPoint> &points, bool heat, const TrackerTrainingReport &report,
                          const QList<TrackerReportEvent> &events = {});
    static QString radarSvg(const QList<TrackerTrainingPlayerRow> &rows);
    static QString microcycleSvg(const TrackerTrainingReport &report);
    static QString hrSvg(const TrackerTrainingReport &report, const QList<TrackerHeartRatePoint> &points);
    static QString speedSvg(const TrackerTrainingReport &report);

    // HTML escaping of "&", "<", ">", the quotes and "/".
    static QString h(const QString &text);
    // The colour of an event on the printed map, "#RRGGBB".
    static QString eventHex(const TrackerReportEvent &event);
    // Green at 0 through red at 1, "#rrggbb".
    static QString heatHex(double t);

    static QString fixed1(double value);
    static QString plain(double value);
    static QString integer(double value);
};
