#pragma once

#include <QList>

#include <optional>

// Start line-up of a match Live. Player id sets are lists in their own order, without
// duplicates.
class TrackerMatchPreflight
{
public:
    // The match line-up when given, else the confirmed start roster when given, else the
    // players whose devices are ready; only squad players, in the chosen set's order.
    static QList<qint64> initialStarters(const std::optional<QList<qint64>> &startRoster,
                                         const QList<qint64> &readyPlayerIds, const QList<qint64> &teamPlayerIds,
                                         const std::optional<QList<qint64>> &matchLineup = std::nullopt);
    // The players of `allPlayerIds` who do not start, in its order.
    static QList<qint64> reserves(const QList<qint64> &allPlayerIds, const QList<qint64> &starters);
};
