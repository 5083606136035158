#pragma once

#include <QSet>

// Session ids of a Live that runs while the server is away. Other screens tell a local id by
// its size, so every id is 700,000,000 or more: the team and the player give the first choice
// (700000000 + (team mod 100000) x 1000 + (player mod 1000)), and players whose choice is taken
// (1234 and 2234 share one) get the next free id above it.
class LocalLiveSessionIds
{
public:
    static constexpr qint64 floor = 700'000'000;

    static qint64 preferred(qint64 teamId, qint64 playerId);
    static qint64 allocate(qint64 teamId, qint64 playerId, const QSet<qint64> &taken);
};
