#include "presentation/team_matches_screen/team_match_player_avatar.h"

#include "core/theme/app_typography.h"

namespace team_match_detail {

namespace {

PhotoInitialsAvatar::Look tintedSquare(const QColor &color, qreal size)
{
    PhotoInitialsAvatar::Look look;
    look.size = size;
    look.cornerRadius = 0.34 * size;
    look.fill = color;
    look.fill.setAlphaF(0.10f);
    look.textColor = color;
    TypographyOptions semiBold;
    semiBold.weight = 600;
    look.font = AppTypography::custom(color, 0.28 * size, semiBold).font();
    return look;
}

} // namespace

PlayerAvatar::PlayerAvatar(const std::optional<QString> &photoUrl, const QString &name, const QColor &color,
                           qreal size, QWidget *parent)
    : PhotoInitialsAvatar(photoUrl.value_or(QString()), name, tintedSquare(color, size), parent)
{
}

} // namespace team_match_detail
