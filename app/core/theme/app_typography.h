#pragma once

#include "core/theme/text_style.h"

#include <QColor>

// The optional values of `AppTypography::custom`.
struct TypographyOptions
{
    int weight = 400;
    qreal height = 1.2;
    qreal letterSpacing = 0;
    qreal scale = 1;
    QList<FontFeature> features;
};

// The named text styles that the screens use for their own texts. Every style comes from
// `custom`, so all of them share one family, one fallback list and one way of scaling.
class AppTypography
{
public:
    static constexpr QRgb ink = 0x0B0F14;
    static constexpr QRgb muted = 0x6B7280;

    static QString family();            // "Inter"
    static QStringList familyFallback(); // "SF Pro Text", "SF Pro Display", "Segoe UI", "Roboto", "Arial"

    // A new style: size × scale, the given weight, line height, letter spacing and features.
    static TextStyle custom(const QColor &color, qreal size, const TypographyOptions &options);
    static TextStyle custom(const QColor &color, qreal size);

    static TextStyle screenTitle(const QColor &color = QColor(ink), qreal scale = 1);
    static TextStyle sectionTitle(const QColor &color = QColor(ink), qreal scale = 1);
    static TextStyle subsectionTitle(const QColor &color = QColor(ink));
    static TextStyle itemTitle(const QColor &color = QColor(ink));
    static TextStyle documentTitle();
    static TextStyle body(const QColor &color = QColor(ink), qreal scale = 1);
    static TextStyle bodyMedium(const QColor &color);
    static TextStyle formText(const QColor &color = QColor(ink));
    static TextStyle commentText(const QColor &color = QColor(ink));
    static TextStyle menuTitle(const QColor &color = QColor(ink), int weight = 600);
    static TextStyle action(const QColor &color = QColor(ink));
    static TextStyle actionStrong(const QColor &color = QColor(ink));
    static TextStyle secondary(const QColor &color);
    static TextStyle secondaryMedium(const QColor &color = QColor(muted));
    static TextStyle emptyText(const QColor &color);
    static TextStyle formLabel(const QColor &color = QColor(ink));
    static TextStyle commentAuthor(const QColor &color = QColor(ink));
    static TextStyle tab(const QColor &color, bool active = false);
    static TextStyle emptyTitle(const QColor &color);
    static TextStyle caption(const QColor &color = QColor(muted), qreal scale = 1);
    static TextStyle captionMedium(const QColor &color = QColor(muted), qreal scale = 1);
    static TextStyle formHint(const QColor &color = QColor(muted));
    static TextStyle documentMeta(const QColor &color);
    static TextStyle chip(const QColor &color = QColor(muted), bool active = false);
    static TextStyle menuSubtitle(const QColor &color);
    static TextStyle commentMeta(const QColor &color);
    static TextStyle menuGroup(const QColor &color);
    static TextStyle badge(const QColor &color);
    static TextStyle metricStrong(const QColor &color);
};
