#pragma once

#include "presentation/tracker/live/team_tracker_live_types.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a team's coordinator must not lose when the program quits: a running Live, or a stopped
// one whose final sessions or recovery jobs the server has not given yet.
struct TeamLiveRunSnapshot
{
    QDateTime savedAt;
    bool running = false;
    bool localOnly = false;
    bool stoppedRunPending = false;
    std::optional<QDateTime> localRunStoppedAt;
    QString clientSessionKey;
    std::optional<qint64> sharedRunId;
    QString sharedMemberToken;
    QList<TrackerLiveSegment> closedSegments;
    QList<TrackerLiveSegment> currentSegments;
    QList<TeamTrackerBinding> recoveryBindings;
    QStringList pendingRecoveryKeys;
    QHash<QString, qint64> clockOffsetsMs; // by recovery key: decoding minus the tracker's time
};

// One file per club and team in the application's data folder, replaced whole on every save
// (QSaveFile), so a crash leaves the previous state or the new one, never half a file. A save
// of a stopped run equal to the one this store last wrote, but for its time, writes nothing.
class TeamLiveRunStore
{
public:
    TeamLiveRunStore(int clubId, int teamId);

    QString filePath() const { return m_path; }
    bool save(const TeamLiveRunSnapshot &snapshot) const;
    // Nothing when there is no file or it cannot be read.
    std::optional<TeamLiveRunSnapshot> load() const;
    void clear() const;

private:
    QString m_path;
    mutable QJsonObject m_writtenContent; // the last written run without its time of saving
};
