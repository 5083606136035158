#include "theme/theme_helper.h"

#include "core/utils/image_constant.h"
#include "core/utils/pref_utils.h"
#include "core/utils/size_utils.h"
#include "toolkit/clock.h"
#include "widgets/app_bar/appbar_leading_image.h"
#include "widgets/app_bar/appbar_title.h"
#include "widgets/app_bar/custom_app_bar.h"

#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPalette>
#include <QPointer>
#include <QVariantAnimation>

namespace {

QString storedThemeName()
{
    return PrefUtilsInstanceCompat::getThemeData();
}

bool isPrimaryTheme()
{
    return storedThemeName() == ThemeHelper::primaryThemeName;
}

QString rgba(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

TextStyle themeStyle(qreal size, int weight, const QColor &color)
{
    TextStyle style;
    style.fontFamily = QStringLiteral("SF Pro Display");
    style.fontSize = ResponsiveExtension::adaptSize(size);
    style.fontWeight = weight;
    style.color = color;
    return style;
}

// The entrance of one item of a staggered list: the child starts 50 px low and transparent,
// slides up over 50 ms and fades in over the list's 375 ms, both on the standard ease curve.
// Each position starts 50 ms after the one before it.
class StaggeredEntrance : public QWidget
{
public:
    static constexpr int listDurationMs = 375;
    static constexpr int slideDurationMs = 50;
    static constexpr int slideDelayMs = 50;
    static constexpr qreal verticalOffset = 50;

    StaggeredEntrance(int index, QWidget *child, QWidget *parent)
        : QWidget(parent)
        , m_child(child)
    {
        child->setParent(this);
        setSizePolicy(child->sizePolicy());
        m_opacity = new QGraphicsOpacityEffect(child);
        m_opacity->setOpacity(0);
        child->setGraphicsEffect(m_opacity);

        QEasingCurve ease(QEasingCurve::BezierSpline);
        ease.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));

        m_slide = new QVariantAnimation(this);
        m_slide->setStartValue(verticalOffset);
        m_slide->setEndValue(0.0);
        m_slide->setDuration(slideDurationMs);
        m_slide->setEasingCurve(ease);
        connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_offset = value.toReal();
            placeChild();
        });

        m_fade = new QVariantAnimation(this);
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
        m_fade->setDuration(listDurationMs);
        m_fade->setEasingCurve(ease);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            if (m_opacity)
                m_opacity->setOpacity(value.toReal());
        });
        connect(m_fade, &QVariantAnimation::finished, this, [this] {
            // Fully shown: the effect would only cost painting from here on.
            if (m_child)
                m_child->setGraphicsEffect(nullptr);
        });

        toolkit::singleShot(std::chrono::milliseconds(qMax(0, index) * slideDelayMs), this, [this] {
            m_slide->start();
            m_fade->start();
        });
    }

    QSize sizeHint() const override { return m_child ? m_child->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return m_child ? m_child->minimumSizeHint() : QSize(); }
    bool hasHeightForWidth() const override { return m_child && m_child->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return m_child ? m_child->heightForWidth(width) : -1; }

protected:
    void resizeEvent(QResizeEvent *) override { placeChild(); }

private:
    void placeChild()
    {
        if (m_child)
            m_child->setGeometry(0, qRound(m_offset), width(), height());
    }

    QPointer<QWidget> m_child;
    QPointer<QGraphicsOpacityEffect> m_opacity;
    QVariantAnimation *m_slide = nullptr;
    QVariantAnimation *m_fade = nullptr;
    qreal m_offset = verticalOffset;
};

} // namespace

// ---------------------------------------------------------------------------- PrimaryColors

QColor PrimaryColors::black900() const
{
    return isPrimaryTheme() ? QColor(0, 0, 0) : QColor(0xFFFFFF);
}

QColor PrimaryColors::bgColor() const
{
    return isPrimaryTheme() ? QColor(0xFFFFFF) : QColor(0x0B0D0C);
}

QColor PrimaryColors::lightgraynightMode() const
{
    return isPrimaryTheme() ? QColor(0xF8F8F8) : QColor(0x2F3433);
}

QColor PrimaryColors::textfieldFillColor() const
{
    return isPrimaryTheme() ? QColor(0xF8F8F8) : QColor(0x1D201F);
}

QColor PrimaryColors::secondarybgcolor() const
{
    return isPrimaryTheme() ? QColor(0xECF6F5) : QColor(0x2F3433);
}

QColor PrimaryColors::ratingIconColor() const
{
    return isPrimaryTheme() ? QColor(0xDCDCDC) : black40();
}

// ---------------------------------------------------------------------------- ColorSchemes

const ColorScheme &ColorSchemes::primaryColorScheme()
{
    static const ColorScheme scheme{
        .brightness = ColorScheme::Brightness::light,
        .primary = QColor(0x0E795D),
        .onPrimary = QColor(0x050505),
        .primaryContainer = QColor(0xFFFFFF),
        .onPrimaryContainer = QColor(0x263B80),
        .secondary = QColor(0x03DAC6),
        .onSecondary = QColor(0, 0, 0),
        .secondaryContainer = QColor(0x4E4E4E),
        .error = QColor(0xB00020),
        .onError = QColor(0x414042),
        .onErrorContainer = QColor(0x030401),
        .surface = QColor(0xFFFFFF),
        .onSurface = QColor(0, 0, 0),
        .background = QColor(0xFFFFFF),
        .onBackground = QColor(0, 0, 0),
    };
    return scheme;
}

const ColorScheme &ColorSchemes::darkPrimaryColorScheme()
{
    static const ColorScheme scheme{
        .brightness = ColorScheme::Brightness::dark,
        .primary = QColor(0x0E795D),
        .onPrimary = QColor(0x050505),
        .primaryContainer = QColor(0xFFFFFF),
        .onPrimaryContainer = QColor(0x263B80),
        .secondary = QColor(0x03DAC6),
        .onSecondary = QColor(0, 0, 0),
        .secondaryContainer = QColor(0x4E4E4E),
        .error = QColor(0xCF6679),
        .onError = QColor(0x414042),
        .onErrorContainer = QColor(0x030401),
        .surface = QColor(0x121212),
        .onSurface = QColor(0xFFFFFF),
        .background = QColor(0x121212),
        .onBackground = QColor(0xFFFFFF),
    };
    return scheme;
}

// ---------------------------------------------------------------------------- TextThemes

TextTheme TextThemes::textTheme(const ColorScheme &colorScheme)
{
    const QColor onErrorContainer = colorScheme.onErrorContainer.isValid() ? colorScheme.onErrorContainer
                                                                           : colorScheme.onError;
    return TextTheme{
        .headlineMedium = themeStyle(28, 700, onErrorContainer),
        .titleLarge = themeStyle(20, 700, onErrorContainer),
        .titleMedium = themeStyle(18, 600, onErrorContainer),
        .titleSmall = themeStyle(14, 700, appTheme().black900()),
        .bodyLarge = themeStyle(16, 400, onErrorContainer),
        .bodyMedium = themeStyle(14, 400, QColor(0x7B7676)),
        .bodySmall = themeStyle(12, 400, onErrorContainer),
    };
}

// ---------------------------------------------------------------------------- ButtonStyle

ButtonStyle ButtonStyle::merge(const ButtonStyle &other) const
{
    ButtonStyle merged = *this;
    if (other.backgroundColor)
        merged.backgroundColor = other.backgroundColor;
    if (other.foregroundColor)
        merged.foregroundColor = other.foregroundColor;
    if (other.elevation)
        merged.elevation = other.elevation;
    if (other.cornerRadius)
        merged.cornerRadius = other.cornerRadius;
    if (other.borderColor)
        merged.borderColor = other.borderColor;
    if (other.borderWidth)
        merged.borderWidth = other.borderWidth;
    if (other.padding)
        merged.padding = other.padding;
    return merged;
}

// ---------------------------------------------------------------------------- ThemeData

QPalette ThemeData::palette() const
{
    const QColor page = scaffoldBackgroundColor;
    const QColor text = textTheme.bodyLarge.color.value_or(colorScheme.onSurface);
    const QColor muted = appTheme().gray600();
    QPalette palette(page, page);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, page);
        palette.setColor(group, QPalette::Base, page);
        palette.setColor(group, QPalette::Button, page);
        palette.setColor(group, QPalette::AlternateBase, appTheme().lightgraynightMode());
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Highlight, colorScheme.primary);
        palette.setColor(group, QPalette::HighlightedText, colorScheme.onPrimary);
        palette.setColor(group, QPalette::Link, colorScheme.primary);
        palette.setColor(group, QPalette::PlaceholderText, muted);
    }
    palette.setColor(QPalette::Disabled, QPalette::WindowText, muted);
    palette.setColor(QPalette::Disabled, QPalette::Text, muted);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, muted);
    palette.setColor(QPalette::Disabled, QPalette::Window, page);
    palette.setColor(QPalette::Disabled, QPalette::Base, page);
    return palette;
}

QString ThemeData::styleSheet() const
{
    const QString primary = rgba(radioSelectedColor);
    const QString unselected = rgba(radioUnselectedColor);
    const QString divider = rgba(dividerColor);
    const int thickness = qMax(1, qRound(dividerThickness));
    return QStringLiteral("QDialog { background-color: %1; }\n").arg(rgba(dialogBackgroundColor))
        + QStringLiteral("QFrame[frameShape=\"4\"] { border: none; background-color: %1; "
                         "min-height: %2px; max-height: %2px; }\n")
              .arg(divider)
              .arg(thickness)
        + QStringLiteral("QFrame[frameShape=\"5\"] { border: none; background-color: %1; "
                         "min-width: %2px; max-width: %2px; }\n")
              .arg(divider)
              .arg(thickness)
        + QStringLiteral("QRadioButton::indicator { width: 14px; height: 14px; border-radius: 9px; "
                         "border: 2px solid %1; background: transparent; }\n")
              .arg(unselected)
        + QStringLiteral("QRadioButton::indicator:checked { border-color: %1; background: "
                         "qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 %1, "
                         "stop: 0.55 %1, stop: 0.6 transparent, stop: 1 transparent); }\n")
              .arg(primary);
}

void ThemeData::applyTo(QApplication *application) const
{
    if (!application)
        return;
    application->setPalette(palette());
    application->setStyleSheet(styleSheet());
}

// ---------------------------------------------------------------------------- ThemeHelper

ThemeHelper::ThemeHelper()
    : m_appTheme(storedThemeName())
{
    m_supportedCustomColor.insert(primaryThemeName.toString(), PrimaryColors());
    m_supportedCustomColor.insert(darkPrimaryThemeName.toString(), PrimaryColors());
    m_supportedColorScheme.insert(primaryThemeName.toString(), ColorSchemes::primaryColorScheme());
    m_supportedColorScheme.insert(darkPrimaryThemeName.toString(), ColorSchemes::darkPrimaryColorScheme());
}

PrimaryColors ThemeHelper::getThemeColors() const
{
    return m_supportedCustomColor.value(m_appTheme, PrimaryColors());
}

ThemeData ThemeHelper::getThemeData() const
{
    const ColorScheme scheme = m_supportedColorScheme.value(m_appTheme, ColorSchemes::primaryColorScheme());
    const PrimaryColors colors = getThemeColors();
    const qreal corner = ResponsiveExtension::h(16);

    ThemeData data;
    data.colorScheme = scheme;
    data.textTheme = TextThemes::textTheme(scheme);
    data.scaffoldBackgroundColor = scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary;
    data.dialogBackgroundColor = m_appTheme == primaryThemeName ? colors.whiteA700() : colors.darkgray();
    data.elevatedButtonStyle = ButtonStyle{
        .backgroundColor = scheme.primary,
        .elevation = 0,
        .cornerRadius = corner,
        .padding = QMarginsF(),
    };
    data.outlinedButtonStyle = ButtonStyle{
        .backgroundColor = QColor(Qt::transparent),
        .cornerRadius = corner,
        .borderColor = scheme.primary,
        .borderWidth = ResponsiveExtension::h(1),
        .padding = QMarginsF(),
    };
    data.radioSelectedColor = scheme.primary;
    data.radioUnselectedColor = scheme.onSurface;
    QColor divider = colors.black40();
    divider.setAlphaF(0.41f);
    data.dividerColor = divider;
    data.dividerThickness = 1;
    return data;
}

ThemeData theme()
{
    return ThemeHelper().getThemeData();
}

PrimaryColors appTheme()
{
    return ThemeHelper().getThemeColors();
}

// ---------------------------------------------------------------------------- top-level helpers

CustomAppBar *getCommonAppBar(const QString &title, QWidget *parent)
{
    CustomAppBar::Options options;
    options.leadingWidth = ResponsiveExtension::h(44);
    options.styleType = CustomAppBar::Style::bgFill;
    options.leading = new AppbarLeadingImage(
        ImageConstant::imgIcDown,
        QMargins(qRound(ResponsiveExtension::h(20)), qRound(ResponsiveExtension::v(23)), 0,
                 qRound(ResponsiveExtension::v(23))));
    options.title = new AppbarTitle(title, QMargins(qRound(ResponsiveExtension::h(16)), 0, 0, 0));
    auto *emptyBox = new QWidget();
    emptyBox->setFixedSize(0, 0);
    options.actions = {emptyBox};
    return new CustomAppBar(options, parent);
}

QWidget *animationfunction(int index, QWidget *child, QWidget *parent)
{
    return new StaggeredEntrance(index, child, parent);
}

void closeApp()
{
    toolkit::singleShot(std::chrono::seconds(1), QCoreApplication::instance(), [] {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
}
