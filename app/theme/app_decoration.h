#pragma once

#include "core/theme/text_style.h"
#include "theme/theme_helper.h"

#include <QColor>
#include <QList>
#include <QPointF>

#include <optional>

class QPainter;
class QRectF;

struct BorderSide
{
    QColor color;
    qreal width = 1;
};

struct BoxShadow
{
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;
    qreal spreadRadius = 0;
};

// The look of a box: its fill, equal corner radii, an optional border on all sides and
// shadows. A property left empty is not drawn.
struct BoxDecoration
{
    std::optional<QColor> color;
    qreal borderRadius = 0;
    std::optional<BorderSide> border;
    QList<BoxShadow> boxShadow;

    // Fills and strokes the box in `rect`; shadows are drawn by the widget that owns the box.
    void paint(QPainter &painter, const QRectF &rect) const;
};

// The theme's text styles with the kit's overrides; every read follows the current theme.
class CustomTextStyles
{
public:
    static TextStyle bodyLargeOnPrimary();
    static TextStyle bodyLargeGray60001();
    static TextStyle bodyLargeGray600();
    static TextStyle bodyLargePrimary();
    static TextStyle bodyMediumOnErrorContainer();
    static TextStyle bodyMediumLightgreen800();
    static TextStyle titleLargePrimary();
    static TextStyle titleLarge22();
    static TextStyle titleMedium16();
    static TextStyle titleMediumBlack900();
    static TextStyle titleMediumBold16();
    static TextStyle titleMediumGray60001();
    static TextStyle titleMediumPrimary();
    static TextStyle titleMediumPrimaryBold();
    static TextStyle titleMediumPrimaryContainer();
    static TextStyle titleMediumPrimaryContainer_1();
};

// Equal corner radii, in horizontal design units.
class BorderRadiusStyle
{
public:
    static qreal roundedBorder16();
    static qreal roundedBorder42();
    static qreal circleBorder10();
    static qreal circleBorder20();
    static qreal circleBorder50();
    static qreal circleBorder58();
};

class AppDecoration
{
public:
    static BoxDecoration fillGray();
    static BoxDecoration fillOrange();
    static BoxDecoration fillPrimary();
    static BoxDecoration white();
    static BoxDecoration outlinePrimary();
};

class CustomButtonStyles
{
public:
    // Transparent and flat in every state.
    static ButtonStyle none();
};
