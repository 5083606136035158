#pragma once

#include "core/result.h"

#include <QCborMap>
#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

// The server requests of the tracking set-up, each with a 12 s limit. A reply outside
// 200-299, an HTML page, an empty or non-JSON body, a stall or a lost connection fails with
// its Russian text; the start also fails when the server says "success" false or "status"
// "error" in a 200 reply.
class TrackingSetupApi
{
public:
    // The profile object, or its "user" object when it has one.
    static QCoro::Task<Result<QCborMap>> ownProfile(std::optional<qint64> userId);
    static QCoro::Task<Result<QList<QCborMap>>> myBindings(std::optional<qint64> userId);
    static QCoro::Task<Result<QList<QCborMap>>> coachTeams(std::optional<qint64> userId);
    static QCoro::Task<Result<QList<QCborMap>>> teamPlayers(qint64 teamId);
    static QCoro::Task<Result<QList<QCborMap>>> teamBindings(qint64 teamId, std::optional<qint64> userId);
    static QCoro::Task<Status> startSession(QCborMap body);
};
