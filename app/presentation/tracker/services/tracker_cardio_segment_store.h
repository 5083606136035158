#pragma once

#include "core/result.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// The time window of one player's heart-rate-only Live and its final session.
struct TrackerCardioSegment
{
    qint64 playerId = 0;
    qint64 sessionId = 0;
    QDateTime startedAt; // UTC
    QDateTime stoppedAt; // UTC

    // "player_id", "session_id", "started_at", "stopped_at" (times as UTC ISO 8601).
    QJsonObject toJson() const;
    // A sample time belongs to the window: the player matches, the session is positive, and
    // the time is not before the start and before the stop.
    bool covers(qint64 player, const QDateTime &time) const;
};

// The cardio Live windows of each team, kept in the preferences store so that samples recorded
// in a belt's memory can still be bound to their session after the Live ended. At most 500
// windows per team, oldest stop first.
class TrackerCardioSegmentStore
{
public:
    static constexpr int maxWindows = 500;

    // The valid stored windows of the team; broken entries are skipped, a broken text reads empty.
    static QList<TrackerCardioSegment> load(qint64 teamId);
    // Stores the window, replacing one with the same session id. Invalid windows are ignored.
    static Status add(qint64 teamId, const TrackerCardioSegment &segment);
    // "velmoranda_cardio_final_windows_team_" + team id.
    static QString key(qint64 teamId);
};
