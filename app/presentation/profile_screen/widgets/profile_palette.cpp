#include "presentation/profile_screen/widgets/profile_palette.h"

#include "presentation/profile_screen/models/profile_menu_item.h"

BoxShadow ProfilePalette::cardShadow()
{
    QColor shadow(Qt::black);
    shadow.setAlphaF(0.035f);
    return BoxShadow{shadow, QPointF(0, 10), 22, 0};
}

QColor ProfilePalette::softFor(const QColor &color)
{
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    if (rgb == red)
        return QColor(0xFFEDED);
    if (rgb == pink) {
        QColor pale(pink);
        pale.setAlphaF(0.06f);
        return pale;
    }
    if (rgb == accentGreen || rgb == darkGreen)
        return QColor(0xE8F7EF);
    return QColor(0xF1F3F5);
}

bool ProfilePalette::keepsIconTint(const QColor &color)
{
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    return rgb == accentGreen || rgb == red || rgb == pink;
}

QString profileItemTypeName(ProfileItemType type)
{
    return type == ProfileItemType::myPage ? QStringLiteral("ProfileItemType.myPage")
                                           : QStringLiteral("ProfileItemType.service");
}
