#pragma once

#include "presentation/profile_screen/widgets/profile_glyphs.h"

#include <QColor>
#include <QString>

#include <functional>

// The kind of a services menu entry: the user's own page, or another service.
enum class ProfileItemType { myPage, service };

// "ProfileItemType." followed by the member's name.
QString profileItemTypeName(ProfileItemType type);

// One entry of the profile tab's services menu.
struct ProfileMenuItem
{
    QString title;
    QString subtitle;
    ProfileGlyph icon = ProfileGlyph::Chevron;
    QColor color;
    std::function<void()> onTap;
    ProfileItemType type = ProfileItemType::service;
};
