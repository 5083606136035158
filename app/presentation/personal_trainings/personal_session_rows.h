#pragma once

#include <QCborMap>
#include <QList>
#include <QString>

// Reading the player's own recorded sessions as the server lists them.
namespace personal_sessions {

// A row that names no player, user or owner is the player's; otherwise one of the ids it
// names must be the player's or the user's.
bool rowBelongsTo(const QCborMap &row, qint64 playerId, qint64 userId);
// The first positive club id the rows name ("club_id", "clubId", "team_club_id",
// "teamClubId"), 0 when none does.
qint64 clubIdOf(const QList<QCborMap> &rows);
// "07.03 · 09:05" from "started_at", else "created_at", else "date"; text that is no date as
// it is (its first "T" a blank); "Дата не указана" when there is none.
QString cardDate(const QCborMap &row);
// "1.50 км · 12м 5с": distance ("distance_m", else "total_distance_m") and "duration_sec".
QString cardDistanceAndDuration(const QCborMap &row);
// "MAX 24.5 км/ч · SPR 3 · HR 142": the card's figures line.
QString cardFigures(const QCborMap &row);
qint64 rowId(const QCborMap &row);

} // namespace personal_sessions
