#pragma once

#include <QList>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class QWidget;

// One player offered in the start roster dialog.
struct TrackerStartRosterPlayer
{
    qint64 id = 0;
    QString name;
    QString number; // "—" when the caller has none
    bool readyOnThisDevice = false;
    bool readyOnOtherDevice = false;
};

// Asks which players start a team Live ("Основной состав"); the others stay on the bench
// ("Запас"). Completes with the starters in the order they were chosen, or nothing when the
// coach cancels. The caller's list is never changed; ids that belong to no player stay in the
// selection. With `lockedByMatch` the starters come from a match and cannot be changed.
QCoro::Task<std::optional<QList<qint64>>> chooseTrackerStartRoster(QWidget *context, bool lockedByMatch,
                                                                   QList<TrackerStartRosterPlayer> players,
                                                                   QList<qint64> initialStarterIds,
                                                                   bool onRootNavigator);
