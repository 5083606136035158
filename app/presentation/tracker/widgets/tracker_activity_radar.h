#pragma once

#include "presentation/tracker/models/tracker_pro_models.h"
#include "presentation/tracker/widgets/tracker_movement_events.h"
#include "presentation/tracker/widgets/tracker_track_validation.h"

#include <QList>
#include <QString>

#include <optional>

// One axis of the activity radar.
struct ActivityAxisValue
{
    QString label;
    double value = 0.0; // 0..1

    friend bool operator==(const ActivityAxisValue &, const ActivityAxisValue &) = default;
};

namespace analytics {

// The six radar axes "Объём", "Скорость", "Спринт", "Интенс.", "Манёвр", "Нагрузка", each
// figure taken from the local analysis, else the recording, else the rows.
QList<ActivityAxisValue> activityAxes(const LocalTrackAnalysis &analysis, const QList<TrackerPlayerLoadRow> &rows,
                                      const std::optional<TrackerSessionModel> &session);

// "Петров И." of "Иван Петров"; a name that already ends in an initial stays.
QString leaderShortName(const QString &name);

// The first row of the player's id or one of the player's identity ids.
std::optional<TrackerPlayerLoadRow> movementRowForPlayer(const QList<TrackerPlayerLoadRow> &rows,
                                                         const TrackerPlayerOption &player);

// "m:ss" (minutes not padded), "0:00" below 1 s.
QString time(qint64 seconds);

// Mean seconds from the end of one event to the start of the next (overlaps left out).
double averageSprintRecovery(const QList<MovementEvent> &events);

// "Бег", "Зал", "Сила", "Поле" or "Режим не указан".
QString activityLabel(const QString &activity);

// "1.25 км" from 1000 m on, else "640 м".
QString meters(double metres);

} // namespace analytics
