#include "theme/app_decoration.h"

#include "core/utils/size_utils.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace {

QColor primaryContainerOrPrimary(const ColorScheme &scheme)
{
    return scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary;
}

QColor onErrorContainerOrOnError(const ColorScheme &scheme)
{
    return scheme.onErrorContainer.isValid() ? scheme.onErrorContainer : scheme.onError;
}

} // namespace

void BoxDecoration::paint(QPainter &painter, const QRectF &rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = qMin(borderRadius, qMin(rect.width(), rect.height()) / 2);
    if (color) {
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        painter.fillPath(path, *color);
    }
    if (border && border->width > 0) {
        const qreal half = border->width / 2;
        const QRectF inner = rect.adjusted(half, half, -half, -half);
        const qreal innerRadius = qMax<qreal>(0, radius - half);
        painter.setPen(QPen(border->color, border->width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inner, innerRadius, innerRadius);
    }
    painter.restore();
}

// ---------------------------------------------------------------------------- CustomTextStyles

TextStyle CustomTextStyles::bodyLargeOnPrimary()
{
    const ThemeData data = theme();
    return data.textTheme.bodyLarge.withColor(data.colorScheme.onPrimary);
}

TextStyle CustomTextStyles::bodyLargeGray60001()
{
    return theme().textTheme.bodyLarge.withColor(QColor(0x7B7676));
}

TextStyle CustomTextStyles::bodyLargeGray600()
{
    return theme().textTheme.bodyLarge.withColor(appTheme().gray600());
}

TextStyle CustomTextStyles::bodyLargePrimary()
{
    const ThemeData data = theme();
    return data.textTheme.bodyLarge.withColor(data.colorScheme.primary);
}

TextStyle CustomTextStyles::bodyMediumOnErrorContainer()
{
    const ThemeData data = theme();
    return data.textTheme.bodyMedium.withColor(onErrorContainerOrOnError(data.colorScheme));
}

TextStyle CustomTextStyles::bodyMediumLightgreen800()
{
    return theme().textTheme.bodyMedium.withColor(appTheme().lightGreen800());
}

TextStyle CustomTextStyles::titleLargePrimary()
{
    const ThemeData data = theme();
    return data.textTheme.titleLarge.withColor(data.colorScheme.primary);
}

TextStyle CustomTextStyles::titleLarge22()
{
    return theme()
        .textTheme.titleLarge.withColor(appTheme().black900())
        .withFontSize(ResponsiveExtension::adaptSize(22));
}

TextStyle CustomTextStyles::titleMedium16()
{
    return theme().textTheme.titleMedium.withFontSize(ResponsiveExtension::adaptSize(16));
}

TextStyle CustomTextStyles::titleMediumBlack900()
{
    return theme()
        .textTheme.titleMedium.withColor(appTheme().black900())
        .withFontSize(ResponsiveExtension::adaptSize(16));
}

TextStyle CustomTextStyles::titleMediumBold16()
{
    return theme()
        .textTheme.titleMedium.withColor(appTheme().black900())
        .withFontSize(ResponsiveExtension::adaptSize(16))
        .withFontWeight(700);
}

TextStyle CustomTextStyles::titleMediumGray60001()
{
    return theme().textTheme.titleMedium.withColor(QColor(0x7B7676));
}

TextStyle CustomTextStyles::titleMediumPrimary()
{
    const ThemeData data = theme();
    return data.textTheme.titleMedium.withColor(data.colorScheme.primary)
        .withFontSize(ResponsiveExtension::adaptSize(16));
}

TextStyle CustomTextStyles::titleMediumPrimaryBold()
{
    const ThemeData data = theme();
    return data.textTheme.titleMedium.withColor(data.colorScheme.primary).withFontWeight(700);
}

TextStyle CustomTextStyles::titleMediumPrimaryContainer()
{
    const ThemeData data = theme();
    return data.textTheme.titleMedium.withColor(primaryContainerOrPrimary(data.colorScheme)).withFontWeight(700);
}

TextStyle CustomTextStyles::titleMediumPrimaryContainer_1()
{
    const ThemeData data = theme();
    return data.textTheme.titleMedium.withColor(primaryContainerOrPrimary(data.colorScheme));
}

// ---------------------------------------------------------------------------- BorderRadiusStyle

qreal BorderRadiusStyle::roundedBorder16()
{
    return ResponsiveExtension::h(16);
}

qreal BorderRadiusStyle::roundedBorder42()
{
    return ResponsiveExtension::h(42);
}

qreal BorderRadiusStyle::circleBorder10()
{
    return ResponsiveExtension::h(10);
}

qreal BorderRadiusStyle::circleBorder20()
{
    return ResponsiveExtension::h(20);
}

qreal BorderRadiusStyle::circleBorder50()
{
    return ResponsiveExtension::h(50);
}

qreal BorderRadiusStyle::circleBorder58()
{
    return ResponsiveExtension::h(58);
}

// ---------------------------------------------------------------------------- AppDecoration

BoxDecoration AppDecoration::fillGray()
{
    return BoxDecoration{.color = appTheme().gray100()};
}

BoxDecoration AppDecoration::fillOrange()
{
    return BoxDecoration{.color = appTheme().orange50()};
}

BoxDecoration AppDecoration::fillPrimary()
{
    return BoxDecoration{.color = theme().colorScheme.primary};
}

BoxDecoration AppDecoration::white()
{
    return BoxDecoration{.color = primaryContainerOrPrimary(theme().colorScheme)};
}

BoxDecoration AppDecoration::outlinePrimary()
{
    return BoxDecoration{
        .color = QColor(0xF7F7F7),
        .border = BorderSide{theme().colorScheme.primary, ResponsiveExtension::h(1)},
    };
}

// ---------------------------------------------------------------------------- CustomButtonStyles

ButtonStyle CustomButtonStyles::none()
{
    return ButtonStyle{
        .backgroundColor = QColor(Qt::transparent),
        .elevation = 0,
    };
}
