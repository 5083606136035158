#pragma once

#include <QString>

// Why a report could not be loaded, in the two kinds the screens tell apart: a general failure
// (the server, the transport, an unreadable reply) and a consistency failure (the server sent
// a recording of another user or player). The screen shows `description()`.
struct TrackerReportFailure
{
    enum class Kind { General, Consistency };

    Kind kind = Kind::General;
    QString message; // Russian, for the user

    static TrackerReportFailure general(QString message) { return {Kind::General, std::move(message)}; }
    static TrackerReportFailure consistency(QString message) { return {Kind::Consistency, std::move(message)}; }

    // "Exception: " or "Bad state: " followed by the message.
    QString description() const
    {
        return (kind == Kind::Consistency ? QStringLiteral("Bad state: ") : QStringLiteral("Exception: ")) + message;
    }

    friend bool operator==(const TrackerReportFailure &, const TrackerReportFailure &) = default;
};
