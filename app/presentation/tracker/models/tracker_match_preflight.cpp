#include "presentation/tracker/models/tracker_match_preflight.h"

QList<qint64> TrackerMatchPreflight::initialStarters(const std::optional<QList<qint64>> &startRoster,
                                                     const QList<qint64> &readyPlayerIds,
                                                     const QList<qint64> &teamPlayerIds,
                                                     const std::optional<QList<qint64>> &matchLineup)
{
    const QList<qint64> &chosen = matchLineup ? *matchLineup : startRoster ? *startRoster : readyPlayerIds;
    QList<qint64> starters;
    for (const qint64 id : chosen) {
        if (teamPlayerIds.contains(id) && !starters.contains(id))
            starters.append(id);
    }
    return starters;
}

QList<qint64> TrackerMatchPreflight::reserves(const QList<qint64> &allPlayerIds, const QList<qint64> &starters)
{
    QList<qint64> result;
    for (const qint64 id : allPlayerIds) {
        if (!starters.contains(id) && !result.contains(id))
            result.append(id);
    }
    return result;
}
