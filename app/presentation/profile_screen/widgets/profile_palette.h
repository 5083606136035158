#pragma once

#include "theme/app_decoration.h"

#include <QColor>

// The shared look of the profile tab's cards and menu entries.
class ProfilePalette
{
public:
    static constexpr QRgb accentGreen = 0x00A750;
    static constexpr QRgb darkGreen = 0x087A3A;
    static constexpr QRgb red = 0xDC2626;
    static constexpr QRgb pink = 0xE1306C;
    static constexpr QRgb graphite = 0x1F2937;

    // The one soft shadow of the tab's cards.
    static BoxShadow cardShadow();
    // The pale background that goes with an accent colour.
    static QColor softFor(const QColor &color);
    // True for the colours whose icons keep their own tint: the accent green, red and pink.
    static bool keepsIconTint(const QColor &color);
};
