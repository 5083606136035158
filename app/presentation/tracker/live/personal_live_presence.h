#pragma once

#include <QCborMap>
#include <QDateTime>
#include <QList>

#include <optional>

class QCborValue;

// Which rows of the personal Live state are running now, and one row per player. Rows are
// the server's maps; unreadable values count as absent, nothing here fails.
class PersonalLivePresence
{
public:
    PersonalLivePresence() = delete;

    // Not saved or ended, an active (or unnamed) state, and a last signal at most 120 s old
    // or 15 s ahead of `now`.
    static bool isRunning(const QCborMap &row);
    static bool isRunning(const QCborMap &row, const QDateTime &now);
    // The newest sign of life: the first of the heartbeat and point times that reads.
    static std::optional<QDateTime> lastSignal(const QCborMap &row);
    // A server time in UTC; a time without zone is UTC, "0000-..." is unset.
    static std::optional<QDateTime> instant(const QCborValue &value);
    // A personal Live unless the row says otherwise; a row silent about it is personal.
    static bool isPersonal(const QCborMap &row);
    // The running personal rows, one per player (the newest signal wins, at the place where
    // the player first appeared).
    static QList<QCborMap> activeRows(const QList<QCborMap> &rows);
};
