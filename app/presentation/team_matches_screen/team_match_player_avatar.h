#pragma once

#include "presentation/workspace_os/photo_initials_avatar.h"

#include <optional>

namespace team_match_detail {

// A player of a match: the photo from an address the match screen has already made absolute,
// else the initials, in a rounded square (corner radius 0.34 × size) tinted with `color` at
// 10 % opacity; the initials are in `color`, semi-bold, at 0.28 × size.
class PlayerAvatar : public PhotoInitialsAvatar
{
    Q_OBJECT

public:
    PlayerAvatar(const std::optional<QString> &photoUrl, const QString &name, const QColor &color, qreal size,
                 QWidget *parent = nullptr);
};

} // namespace team_match_detail
