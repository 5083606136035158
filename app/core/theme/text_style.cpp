#include "core/theme/text_style.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace {

constexpr qreal pointsPerLogicalPixel = 72.0 / 96.0;

} // namespace

TextStyle TextStyle::merge(const TextStyle &other) const
{
    TextStyle merged = *this;
    if (other.color)
        merged.color = other.color;
    if (other.fontSize)
        merged.fontSize = other.fontSize;
    if (other.fontWeight)
        merged.fontWeight = other.fontWeight;
    if (other.height)
        merged.height = other.height;
    if (other.letterSpacing)
        merged.letterSpacing = other.letterSpacing;
    if (!other.fontFeatures.isEmpty())
        merged.fontFeatures = other.fontFeatures;
    if (!other.fontFamily.isEmpty())
        merged.fontFamily = other.fontFamily;
    if (!other.fontFamilyFallback.isEmpty())
        merged.fontFamilyFallback = other.fontFamilyFallback;
    return merged;
}

TextStyle TextStyle::withColor(const QColor &value) const
{
    TextStyle style = *this;
    style.color = value;
    return style;
}

TextStyle TextStyle::withFontSize(qreal value) const
{
    TextStyle style = *this;
    style.fontSize = value;
    return style;
}

TextStyle TextStyle::withFontWeight(int value) const
{
    TextStyle style = *this;
    style.fontWeight = value;
    return style;
}

QStringList TextStyle::families() const
{
    QStringList names;
    if (!fontFamily.isEmpty())
        names << fontFamily;
    for (const QString &name : fontFamilyFallback) {
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

QFont TextStyle::font(const QFont &base) const
{
    QFont font = base;
    if (const QStringList names = families(); !names.isEmpty())
        font.setFamilies(names);
    if (fontSize && *fontSize > 0)
        font.setPointSizeF(*fontSize * pointsPerLogicalPixel);
    if (fontWeight)
        font.setWeight(QFont::Weight(qBound(1, *fontWeight, 1000)));
    if (letterSpacing)
        font.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    return font;
}

QFont TextStyle::font() const
{
    return font(QFont());
}

void TextStyle::applyTo(QWidget *widget) const
{
    if (!widget)
        return;
    widget->setFont(font(widget->font()));
    if (!color)
        return;
    QPalette palette = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, *color);
        palette.setColor(group, QPalette::Text, *color);
        palette.setColor(group, QPalette::ButtonText, *color);
    }
    widget->setPalette(palette);
}
