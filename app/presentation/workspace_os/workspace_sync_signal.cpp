#include "presentation/workspace_os/workspace_sync_signal.h"

namespace {

struct SyncState
{
    toolkit::Observable<qint64> trackerRevision{0};
    toolkit::Observable<qint64> calendarRevision{0};
    qint64 lastTrackerTeamId = 0;
    qint64 lastCalendarTeamId = 0;
};

SyncState &state()
{
    static SyncState shared;
    return shared;
}

} // namespace

toolkit::Observable<qint64> &WorkspaceSyncSignal::trackerRevision()
{
    return state().trackerRevision;
}

toolkit::Observable<qint64> &WorkspaceSyncSignal::calendarRevision()
{
    return state().calendarRevision;
}

qint64 WorkspaceSyncSignal::lastTrackerTeamId()
{
    return state().lastTrackerTeamId;
}

qint64 WorkspaceSyncSignal::lastCalendarTeamId()
{
    return state().lastCalendarTeamId;
}

void WorkspaceSyncSignal::trackerChanged(const QList<qint64> &sessionIds, qint64 teamId)
{
    Q_UNUSED(sessionIds);
    // The team goes in first, so that a listener woken by the counter reads this change's team.
    state().lastTrackerTeamId = teamId;
    auto &revision = state().trackerRevision;
    revision.set(revision.value() + 1);
}

void WorkspaceSyncSignal::calendarChanged(qint64 teamId)
{
    state().lastCalendarTeamId = teamId;
    auto &revision = state().calendarRevision;
    revision.set(revision.value() + 1);
}
