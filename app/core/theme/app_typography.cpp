#include "core/theme/app_typography.h"

QString AppTypography::family()
{
    return QStringLiteral("Inter");
}

QStringList AppTypography::familyFallback()
{
    return {QStringLiteral("SF Pro Text"), QStringLiteral("SF Pro Display"), QStringLiteral("Segoe UI"),
            QStringLiteral("Roboto"), QStringLiteral("Arial")};
}

TextStyle AppTypography::custom(const QColor &color, qreal size, const TypographyOptions &options)
{
    TextStyle style;
    style.color = color;
    style.fontSize = size * options.scale;
    style.fontWeight = options.weight;
    style.height = options.height;
    style.letterSpacing = options.letterSpacing;
    style.fontFeatures = options.features;
    style.fontFamily = family();
    style.fontFamilyFallback = familyFallback();
    return style;
}

TextStyle AppTypography::custom(const QColor &color, qreal size)
{
    return custom(color, size, TypographyOptions());
}

TextStyle AppTypography::screenTitle(const QColor &color, qreal scale)
{
    return custom(color, 16.5, {.weight = 700, .height = 1.16, .letterSpacing = -0.02, .scale = scale});
}

TextStyle AppTypography::sectionTitle(const QColor &color, qreal scale)
{
    return custom(color, 14.5, {.weight = 600, .height = 1.2, .scale = scale});
}

TextStyle AppTypography::subsectionTitle(const QColor &color)
{
    return custom(color, 13.5, {.weight = 600, .height = 1.22});
}

TextStyle AppTypography::itemTitle(const QColor &color)
{
    return custom(color, 13.2, {.weight = 600, .height = 1.22});
}

TextStyle AppTypography::documentTitle()
{
    return custom(QColor(ink), 13.2, {.weight = 600, .height = 1.22});
}

TextStyle AppTypography::body(const QColor &color, qreal scale)
{
    return custom(color, 12.8, {.weight = 400, .height = 1.38, .scale = scale});
}

TextStyle AppTypography::bodyMedium(const QColor &color)
{
    return custom(color, 12.8, {.weight = 600, .height = 1.34});
}

TextStyle AppTypography::formText(const QColor &color)
{
    return custom(color, 12.8, {.weight = 400, .height = 1.34});
}

TextStyle AppTypography::commentText(const QColor &color)
{
    return custom(color, 12.6, {.weight = 400, .height = 1.38});
}

TextStyle AppTypography::menuTitle(const QColor &color, int weight)
{
    return custom(color, 12.2, {.weight = weight, .height = 1.16});
}

TextStyle AppTypography::action(const QColor &color)
{
    return custom(color, 12.2, {.weight = 600, .height = 1.16});
}

TextStyle AppTypography::actionStrong(const QColor &color)
{
    return custom(color, 12.2, {.weight = 700, .height = 1.14});
}

TextStyle AppTypography::secondary(const QColor &color)
{
    return custom(color, 11.8, {.weight = 400, .height = 1.32});
}

TextStyle AppTypography::secondaryMedium(const QColor &color)
{
    return custom(color, 11.8, {.weight = 600, .height = 1.3});
}

TextStyle AppTypography::emptyText(const QColor &color)
{
    return custom(color, 11.8, {.weight = 400, .height = 1.34});
}

TextStyle AppTypography::formLabel(const QColor &color)
{
    return custom(color, 11.8, {.weight = 600, .height = 1.2});
}

TextStyle AppTypography::commentAuthor(const QColor &color)
{
    return custom(color, 11.8, {.weight = 600, .height = 1.18});
}

TextStyle AppTypography::tab(const QColor &color, bool active)
{
    return custom(color, 11.8, {.weight = active ? 600 : 500, .height = 1.16});
}

TextStyle AppTypography::emptyTitle(const QColor &color)
{
    return custom(color, 14, {.weight = 600, .height = 1.2});
}

TextStyle AppTypography::caption(const QColor &color, qreal scale)
{
    return custom(color, 10.8, {.weight = 400, .height = 1.24, .scale = scale});
}

TextStyle AppTypography::captionMedium(const QColor &color, qreal scale)
{
    return custom(color, 10.8, {.weight = 600, .height = 1.24, .scale = scale});
}

TextStyle AppTypography::formHint(const QColor &color)
{
    return custom(color, 10.8, {.weight = 400, .height = 1.28});
}

TextStyle AppTypography::documentMeta(const QColor &color)
{
    return custom(color, 10.8, {.weight = 400, .height = 1.24});
}

TextStyle AppTypography::chip(const QColor &color, bool active)
{
    return custom(color, 10.8, {.weight = active ? 600 : 500, .height = 1.1});
}

TextStyle AppTypography::menuSubtitle(const QColor &color)
{
    return custom(color, 10.7, {.weight = 400, .height = 1.24});
}

TextStyle AppTypography::commentMeta(const QColor &color)
{
    return custom(color, 10.5, {.weight = 400, .height = 1.18});
}

TextStyle AppTypography::menuGroup(const QColor &color)
{
    return custom(color, 9.4, {.weight = 700, .height = 1.12, .letterSpacing = 0.45});
}

TextStyle AppTypography::badge(const QColor &color)
{
    return custom(color, 9.2, {.weight = 700, .height = 1.0});
}

TextStyle AppTypography::metricStrong(const QColor &color)
{
    return custom(color, 21, {.weight = 700, .height = 1.08, .letterSpacing = -0.04,
                              .features = {FontFeature{"tnum", 1}}});
}
