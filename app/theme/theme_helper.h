#pragma once

#include "core/theme/text_style.h"

#include <QColor>
#include <QHash>
#include <QMargins>
#include <QString>

#include <functional>
#include <optional>

class QApplication;
class QPalette;
class QWidget;
class CustomAppBar;

// The kit palette. Holds nothing: every colour is worked out when it is read, and those
// that differ between the light and the dark theme read the stored theme name again.
class PrimaryColors
{
public:
    QColor black900() const;
    QColor bgColor() const;
    QColor lightgraynightMode() const;
    QColor textfieldFillColor() const;
    QColor secondarybgcolor() const;
    QColor ratingIconColor() const;
    QColor black40() const { return QColor(0x7B7676); }
    QColor gray60001() const { return QColor(0x7B7676); }
    QColor darkgray() const { return QColor(0x1D201F); }
    QColor whiteA700() const { return QColor(0xFFFFFE); }
    QColor gray100() const { return QColor(0xF7F7F7); }
    QColor gray600() const { return QColor(0x818181); }
    QColor buttonColor() const { return QColor(0x0E795D); }
    QColor blackTransperant() const { return QColor(0x030401); }
    QColor red700() const { return QColor(0xCD3232); }
    QColor errorColor() const { return QColor(0xFF3E3E); }
    QColor orange50() const { return QColor(0xFFF5E7); }
    QColor lightGreen800() const { return QColor(0x6A823A); }

    // Sport tiles, the same in both themes.
    QColor footBollColor() const { return QColor(0xFFF6E8); }
    QColor basketBollColor() const { return QColor(0xFAEEE3); }
    QColor vollyBollColor() const { return QColor(0xE7F1FA); }
    QColor tenisColor() const { return QColor(0xE9F6E0); }
    QColor cricketColor() const { return QColor(0xFFE8E8); }
    QColor kabbadiColor() const { return QColor(0xF3E1DC); }
    QColor bedmintanColor() const { return QColor(0xE7FAFF); }
    QColor golfColor() const { return QColor(0xE9F2FF); }
    QColor archeyColor() const { return QColor(0xDFDDF5); }
    QColor baseballColor() const { return QColor(0xF8E8E5); }
    QColor bithalonColor() const { return QColor(0xDDEFFE); }
    QColor shotingColor() const { return QColor(0xF9DFDD); }
};

struct ColorScheme
{
    enum class Brightness { light, dark };

    Brightness brightness = Brightness::light;
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor error;
    QColor onError;
    QColor onErrorContainer;
    QColor surface;
    QColor onSurface;
    QColor background;
    QColor onBackground;
};

class ColorSchemes
{
public:
    static const ColorScheme &primaryColorScheme();
    static const ColorScheme &darkPrimaryColorScheme();
};

// The theme's own text styles, in the family "SF Pro Display", sized in adaptive units.
struct TextTheme
{
    TextStyle headlineMedium;
    TextStyle titleLarge;
    TextStyle titleMedium;
    TextStyle titleSmall;
    TextStyle bodyLarge;
    TextStyle bodyMedium;
    TextStyle bodySmall;
};

class TextThemes
{
public:
    static TextTheme textTheme(const ColorScheme &colorScheme);
};

// How a button draws itself; a property left empty is taken from the style beneath.
struct ButtonStyle
{
    std::optional<QColor> backgroundColor; // of an enabled button
    std::optional<QColor> foregroundColor;
    std::optional<qreal> elevation;
    std::optional<qreal> cornerRadius;
    std::optional<QColor> borderColor;
    std::optional<qreal> borderWidth;
    std::optional<QMarginsF> padding;

    // This style with every property that `other` sets taken from `other`.
    ButtonStyle merge(const ButtonStyle &other) const;
};

// The application theme built from a colour scheme.
struct ThemeData
{
    ColorScheme colorScheme;
    TextTheme textTheme;
    QColor scaffoldBackgroundColor; // page background
    QColor dialogBackgroundColor;   // dialogs and bottom sheets
    ButtonStyle elevatedButtonStyle;
    ButtonStyle outlinedButtonStyle;
    QColor radioSelectedColor;
    QColor radioUnselectedColor;
    QColor dividerColor;
    qreal dividerThickness = 1;

    // The application palette: page and text colours, the primary colour for selections.
    QPalette palette() const;
    // The application style sheet: dialog background, dividers and radio buttons.
    QString styleSheet() const;
    // Makes this theme the application's: its palette and its style sheet.
    void applyTo(QApplication *application) const;
};

// Turns the stored theme name ("themeData": "primary" or "darkPrimary") into the kit
// palette and the application theme.
class ThemeHelper
{
public:
    static constexpr QStringView primaryThemeName = u"primary";
    static constexpr QStringView darkPrimaryThemeName = u"darkPrimary";

    ThemeHelper();

    QString themeName() const { return m_appTheme; }
    // The palette of the theme name.
    PrimaryColors getThemeColors() const;
    // The application theme of the theme name; a name with no scheme of its own gets the
    // light scheme.
    ThemeData getThemeData() const;

private:
    QString m_appTheme;
    QHash<QString, PrimaryColors> m_supportedCustomColor;
    QHash<QString, ColorScheme> m_supportedColorScheme;
};

// The application theme, read anew (with the stored theme name) on every call.
ThemeData theme();
// The kit palette, read anew on every call.
PrimaryColors appTheme();

// The kit app bar of the template screens: a back arrow and `title` on the page colour.
CustomAppBar *getCommonAppBar(const QString &title, QWidget *parent = nullptr);
// A row with `title` at the start and "View all" at the end; the latter runs `onTap`.
QWidget *getViewAllRow(const QString &title, std::function<void()> onTap = {}, QWidget *parent = nullptr);
// Wraps `child` in the entrance of the `index`-th item of a staggered list: it slides up
// 50 px and fades in.
QWidget *animationfunction(int index, QWidget *child, QWidget *parent = nullptr);
// Asks the application to close one second from now; returns at once.
void closeApp();
