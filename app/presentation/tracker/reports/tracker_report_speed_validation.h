#pragma once

#include "presentation/tracker/models/action_tracker_protocol.h"
#include "presentation/tracker/models/tracker_pro_models.h"
#include "presentation/tracker/reports/tracker_training_report_models.h"

#include <QHash>
#include <QList>

namespace tracker_report {

// Plausible maximum speeds recomputed from recorded GPS fixes: a single jump of a fix makes
// the server's figures far too high.
struct ReportGpsSpeedValidation
{
    bool hasPoints = false;   // at least one fix had a time and a position
    double maxSpeedKmh = 0.0; // fastest accepted step of all players
    // Fastest accepted step per player id (0: fixes without a player); 0 when none was accepted.
    QHash<qint64, double> playerMaxSpeedKmh;
};

// Walks each player's fixes in time order, measuring every step from the last good fix:
// steps over 80 m or 36 km/h, or reached with an implausible acceleration, are left out.
ReportGpsSpeedValidation validateReportGpsSpeeds(const QList<ActionTrackerGpsPoint> &points);

// Great-circle distance in metres between two positions in degrees.
double reportGpsDistanceMeters(double lat1, double lon1, double lat2, double lon2);

// The report with its players' and team's maximum speeds replaced by the recomputed ones and
// route speeds above their player's limit set to 0. A row whose fixes carry another id of
// the same person is found through the roster. Unchanged when no fix was usable.
TrackerTrainingReport withValidatedGpsSpeeds(const TrackerTrainingReport &report,
                                             const QList<ActionTrackerGpsPoint> &points,
                                             const QList<TrackerPlayerOption> &rosterPlayers);

} // namespace tracker_report
