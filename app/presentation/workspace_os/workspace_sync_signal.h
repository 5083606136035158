#pragma once

#include "toolkit/observable.h"

#include <QList>

// Process-wide change notices for workspace views: a writer that has stored a tracker or
// calendar change records the team of the change and bumps a revision counter; listeners
// connect to the counter's `changed` (called synchronously, in the order they connected)
// and reload when the change concerns their team. Team id 0 stands for any team.
class WorkspaceSyncSignal
{
public:
    static toolkit::Observable<qint64> &trackerRevision();
    static toolkit::Observable<qint64> &calendarRevision();

    static qint64 lastTrackerTeamId();
    static qint64 lastCalendarTeamId();

    // The session ids name the recordings that changed; they are accepted and not kept.
    static void trackerChanged(const QList<qint64> &sessionIds, qint64 teamId);
    static void calendarChanged(qint64 teamId);
};
