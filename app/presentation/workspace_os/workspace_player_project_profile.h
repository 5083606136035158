#pragma once

#include "presentation/workspace_os/photo_initials_avatar.h"

#include <QCborMap>
#include <QList>
#include <QString>

// What the player project shows of a player record. A value is its plain text, trimmed
// (absent and null give the empty text), and a key chain a|b takes b only when a is absent or
// null.
class PlayerProjectProfile
{
public:
    // Last and first name (last first), else the full name, else "Игрок".
    static QString name(const QCborMap &player);
    static QString position(const QCborMap &player);
    static QString number(const QCborMap &player);
    static QString photo(const QCborMap &player);
    // The team name, the position and "№" with the number, the non-empty ones joined by " · ".
    static QString headerLine(const QCborMap &player, const QString &teamName);

    // The photo text as a web address: a text beginning "http://" or "https://" as it is, a
    // path beginning "/" or "uploads/" under the API server base, any other text under the
    // base's "/uploads/"; empty for a blank text.
    static QString absolutePhoto(const QString &photo);

    // The lit dots (0-8, row by row) of the mosaic mark of the section tile at `position`.
    static QList<int> mosaicDots(int position);
};

namespace player_project {

// The player's round picture in the player project: the photo, else the initials in accent
// green on pale green.
class PlayerAvatar : public PhotoInitialsAvatar
{
    Q_OBJECT

public:
    PlayerAvatar(const QString &photo, const QString &name, qreal size, QWidget *parent = nullptr);
};

} // namespace player_project
