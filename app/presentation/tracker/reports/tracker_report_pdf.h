#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

struct TrackerTrainingReport;

// The training report as a multi-page A4 PDF made on the machine: a header block, then the
// chosen sections with tiles, tables, cards and the charts drawn as vectors, a footer with
// "page / count" on every page. Russian texts are set in DejaVu Sans, embedded as subsets.
//
// `charts` maps a chart key ("route", "speed", "heatmap", "hr", "radar", "microcycle",
// "route:<player>", "speed:<player>", the player being the id, or the name without one) to
// the SVG of a printable chart; a missing or empty chart shows its figure's note. `sections`
// are section ids (empty: every section). Layout and writing run off the interface thread;
// the build fails when a chart's SVG cannot be read.
class TrackerReportPdf
{
public:
    static QCoro::Task<Result<QByteArray>> build(TrackerTrainingReport report, QHash<QString, QString> charts,
                                                 QStringList sections);

    // The same work on the calling thread (the fonts must have been registered).
    static Result<QByteArray> render(const TrackerTrainingReport &report, const QHash<QString, QString> &charts,
                                     const QStringList &sections);
};
