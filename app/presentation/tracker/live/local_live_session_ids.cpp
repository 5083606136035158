#include "presentation/tracker/live/local_live_session_ids.h"

#include <cstdlib>

qint64 LocalLiveSessionIds::preferred(qint64 teamId, qint64 playerId)
{
    return floor + (std::abs(teamId) % 100'000) * 1000 + std::abs(playerId) % 1000;
}

qint64 LocalLiveSessionIds::allocate(qint64 teamId, qint64 playerId, const QSet<qint64> &taken)
{
    qint64 id = preferred(teamId, playerId);
    while (taken.contains(id))
        ++id;
    return id;
}
