#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QFont;
class QWidget;

// An OpenType feature switched on or off for a text ("tnum" = 1 for tabular figures).
struct FontFeature
{
    QByteArray tag;
    int value = 1;

    friend bool operator==(const FontFeature &, const FontFeature &) = default;
};

// A named text style: only the properties a style sets are present, everything else is
// left to the widget that shows the text. Sizes and spacings are logical pixels; the line
// height is a multiple of the font size.
struct TextStyle
{
    std::optional<QColor> color;
    std::optional<qreal> fontSize;
    std::optional<int> fontWeight; // 100..900, 400 regular, 700 bold
    std::optional<qreal> height;
    std::optional<qreal> letterSpacing;
    QList<FontFeature> fontFeatures;
    QString fontFamily;
    QStringList fontFamilyFallback;

    // This style with every property that `other` sets taken from `other`.
    TextStyle merge(const TextStyle &other) const;
    TextStyle withColor(const QColor &value) const;
    TextStyle withFontSize(qreal value) const;
    TextStyle withFontWeight(int value) const;

    // The family followed by its fallbacks, without blanks.
    QStringList families() const;
    // `base` with the family list, size, weight and letter spacing of this style. A logical
    // pixel is 0.75 pt at Qt's reference 96 dpi; points keep the fractional sizes. Line
    // height and font features stay with the style for code that lays text out itself:
    // QFont in Qt 6.4 carries neither.
    QFont font(const QFont &base) const;
    QFont font() const;
    // Sets the widget's font and, where this style has a colour, its text colours.
    void applyTo(QWidget *widget) const;

    friend bool operator==(const TextStyle &, const TextStyle &) = default;
};
