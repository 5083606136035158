#include "core/theme/app_fonts.h"
#include "core/utils/pref_utils.h"
#include "localization/app_localization.h"
#include "core/utils/size_utils.h"
#include "tests/support/manual_clock.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "theme/app_decoration.h"
#include "theme/theme_helper.h"
#include "widgets/custom_icon_button.h"

#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <QGraphicsEffect>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using ColorOf = std::function<QColor()>;
using StyleOf = std::function<TextStyle()>;
Q_DECLARE_METATYPE(ColorOf)
Q_DECLARE_METATYPE(StyleOf)

namespace {

bool sameRgb(const QColor &a, const QColor &b, int tolerance = 0)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class ThemeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_prefs = std::make_unique<testing::TemporaryPreferences>();
        PrefUtilsInstanceCompat::init();
        ResponsiveExtension::setMediaQueryData({.size = QSizeF(428, 926)});
    }

    void cleanup()
    {
        m_prefs.reset();
        ResponsiveExtension::resetMediaQueryData();
    }

    void withoutAStoredNameTheThemeIsLight()
    {
        QCOMPARE(ThemeHelper().themeName(), QStringLiteral("primary"));
        const ThemeData data = theme();
        QCOMPARE(data.colorScheme.brightness, ColorScheme::Brightness::light);
        QCOMPARE(data.scaffoldBackgroundColor, QColor(0xFFFFFF));
        QCOMPARE(data.colorScheme.primary, QColor(0x0E795D));
        QCOMPARE(appTheme().black900(), QColor(0, 0, 0));
        QCOMPARE(data.dialogBackgroundColor, QColor(0xFFFFFE));
    }

    void paletteFollowsTheStoredName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<ColorOf>("color");
        QTest::addColumn<QColor>("expected");
        auto rows = [](const QString &name, const QList<std::tuple<const char *, ColorOf, QColor>> &cases) {
            for (const auto &[label, color, expected] : cases)
                QTest::addRow("%s %s", qPrintable(name), label) << name << color << expected;
        };
        rows(QStringLiteral("primary"),
             {{"black900", [] { return appTheme().black900(); }, QColor(0, 0, 0)},
              {"bgColor", [] { return appTheme().bgColor(); }, QColor(0xFFFFFF)},
              {"lightgraynightMode", [] { return appTheme().lightgraynightMode(); }, QColor(0xF8F8F8)},
              {"textfieldFillColor", [] { return appTheme().textfieldFillColor(); }, QColor(0xF8F8F8)},
              {"secondarybgcolor", [] { return appTheme().secondarybgcolor(); }, QColor(0xECF6F5)},
              {"ratingIconColor", [] { return appTheme().ratingIconColor(); }, QColor(0xDCDCDC)},
              {"buttonColor", [] { return appTheme().buttonColor(); }, QColor(0x0E795D)}});
        rows(QStringLiteral("darkPrimary"),
             {{"black900", [] { return appTheme().black900(); }, QColor(0xFFFFFF)},
              {"bgColor", [] { return appTheme().bgColor(); }, QColor(0x0B0D0C)},
              {"lightgraynightMode", [] { return appTheme().lightgraynightMode(); }, QColor(0x2F3433)},
              {"textfieldFillColor", [] { return appTheme().textfieldFillColor(); }, QColor(0x1D201F)},
              {"secondarybgcolor", [] { return appTheme().secondarybgcolor(); }, QColor(0x2F3433)},
              {"ratingIconColor", [] { return appTheme().ratingIconColor(); }, QColor(0x7B7676)},
              {"buttonColor", [] { return appTheme().buttonColor(); }, QColor(0x0E795D)}});
        // Any name but "primary" gives the dark palette.
        rows(QStringLiteral("sepia"), {{"black900", [] { return appTheme().black900(); }, QColor(0xFFFFFF)}});
    }

    void paletteFollowsTheStoredName()
    {
        QFETCH(QString, name);
        QFETCH(ColorOf, color);
        QFETCH(QColor, expected);
        m_prefs->set(QStringLiteral("themeData"), name);
        QCOMPARE(color(), expected);
    }

    void paletteReadsTheNameOnEveryRead()
    {
        const PrimaryColors colors = appTheme();
        QCOMPARE(colors.bgColor(), QColor(0xFFFFFF));
        m_prefs->set(QStringLiteral("themeData"), QStringLiteral("darkPrimary"));
        QCOMPARE(colors.bgColor(), QColor(0x0B0D0C));
    }

    void darkNameKeepsThePageAndTheTextColours()
    {
        m_prefs->set(QStringLiteral("themeData"), QStringLiteral("darkPrimary"));
        const ThemeData data = theme();
        QCOMPARE(data.colorScheme.brightness, ColorScheme::Brightness::dark);
        QCOMPARE(data.scaffoldBackgroundColor, QColor(0xFFFFFF));
        QCOMPARE(*data.textTheme.bodyLarge.color, QColor(0x030401));
        QCOMPARE(*data.textTheme.headlineMedium.color, QColor(0x030401));
        QCOMPARE(*data.textTheme.bodyMedium.color, QColor(0x7B7676));
        QCOMPARE(*data.textTheme.titleSmall.color, QColor(0xFFFFFF));
        QCOMPARE(data.dialogBackgroundColor, QColor(0x1D201F));
    }

    void unknownNameGetsTheLightScheme()
    {
        m_prefs->set(QStringLiteral("themeData"), QStringLiteral("sepia"));
        const ThemeData data = theme();
        QCOMPARE(data.colorScheme.brightness, ColorScheme::Brightness::light);
        QCOMPARE(data.colorScheme.surface, QColor(0xFFFFFF));
    }

    void schemesHoldTheirRoles()
    {
        const ColorScheme &light = ColorSchemes::primaryColorScheme();
        const ColorScheme &dark = ColorSchemes::darkPrimaryColorScheme();
        QCOMPARE(light.error, QColor(0xB00020));
        QCOMPARE(dark.error, QColor(0xCF6679));
        QCOMPARE(light.surface, QColor(0xFFFFFF));
        QCOMPARE(dark.surface, QColor(0x121212));
        QCOMPARE(dark.background, QColor(0x121212));
        QCOMPARE(light.onSurface, QColor(0, 0, 0));
        QCOMPARE(dark.onBackground, QColor(0xFFFFFF));
        for (const ColorScheme *scheme : {&light, &dark}) {
            QCOMPARE(scheme->primary, QColor(0x0E795D));
            QCOMPARE(scheme->onPrimary, QColor(0x050505));
            QCOMPARE(scheme->primaryContainer, QColor(0xFFFFFF));
            QCOMPARE(scheme->onPrimaryContainer, QColor(0x263B80));
            QCOMPARE(scheme->secondary, QColor(0x03DAC6));
            QCOMPARE(scheme->secondaryContainer, QColor(0x4E4E4E));
            QCOMPARE(scheme->onError, QColor(0x414042));
            QCOMPARE(scheme->onErrorContainer, QColor(0x030401));
        }
        QCOMPARE(&ColorSchemes::primaryColorScheme(), &light); // made once, kept
    }

    void textThemeScalesAdaptively_data()
    {
        QTest::addColumn<StyleOf>("style");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<int>("weight");
        QTest::newRow("headline medium") << StyleOf([] { return theme().textTheme.headlineMedium; }) << 28.0 << 700;
        QTest::newRow("title large") << StyleOf([] { return theme().textTheme.titleLarge; }) << 20.0 << 700;
        QTest::newRow("title medium") << StyleOf([] { return theme().textTheme.titleMedium; }) << 18.0 << 600;
        QTest::newRow("title small") << StyleOf([] { return theme().textTheme.titleSmall; }) << 14.0 << 700;
        QTest::newRow("body large") << StyleOf([] { return theme().textTheme.bodyLarge; }) << 16.0 << 400;
        QTest::newRow("body medium") << StyleOf([] { return theme().textTheme.bodyMedium; }) << 14.0 << 400;
        QTest::newRow("body small") << StyleOf([] { return theme().textTheme.bodySmall; }) << 12.0 << 400;
    }

    void textThemeScalesAdaptively()
    {
        QFETCH(StyleOf, style);
        QFETCH(qreal, size);
        QFETCH(int, weight);
        QCOMPARE(*style().fontSize, size);
        QCOMPARE(*style().fontWeight, weight);
        QCOMPARE(style().fontFamily, QStringLiteral("SF Pro Display"));
        // On a window twice as wide the vertical scale is the smaller one: sizes stay.
        ResponsiveExtension::setMediaQueryData({.size = QSizeF(856, 926)});
        QCOMPARE(*style().fontSize, size);
        ResponsiveExtension::setMediaQueryData({.size = QSizeF(214, 926)});
        QCOMPARE(*style().fontSize, FormatExtension::toDoubleValue(size / 2));
    }

    void customTextStylesOverrideTheirBase_data()
    {
        QTest::addColumn<StyleOf>("style");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<int>("weight");
        QTest::newRow("bodyLargeOnPrimary") << StyleOf(&CustomTextStyles::bodyLargeOnPrimary) << QColor(0x050505)
                                            << 16.0 << 400;
        QTest::newRow("bodyLargeGray60001") << StyleOf(&CustomTextStyles::bodyLargeGray60001) << QColor(0x7B7676)
                                            << 16.0 << 400;
        QTest::newRow("bodyLargeGray600") << StyleOf(&CustomTextStyles::bodyLargeGray600) << QColor(0x818181) << 16.0
                                          << 400;
        QTest::newRow("bodyLargePrimary") << StyleOf(&CustomTextStyles::bodyLargePrimary) << QColor(0x0E795D) << 16.0
                                          << 400;
        QTest::newRow("bodyMediumOnErrorContainer") << StyleOf(&CustomTextStyles::bodyMediumOnErrorContainer)
                                                    << QColor(0x030401) << 14.0 << 400;
        QTest::newRow("bodyMediumLightgreen800") << StyleOf(&CustomTextStyles::bodyMediumLightgreen800)
                                                 << QColor(0x6A823A) << 14.0 << 400;
        QTest::newRow("titleLargePrimary") << StyleOf(&CustomTextStyles::titleLargePrimary) << QColor(0x0E795D)
                                           << 20.0 << 700;
        QTest::newRow("titleLarge22") << StyleOf(&CustomTextStyles::titleLarge22) << QColor(0, 0, 0) << 22.0 << 700;
        QTest::newRow("titleMedium16") << StyleOf(&CustomTextStyles::titleMedium16) << QColor(0x030401) << 16.0
                                       << 600;
        QTest::newRow("titleMediumBlack900") << StyleOf(&CustomTextStyles::titleMediumBlack900) << QColor(0, 0, 0)
                                             << 16.0 << 600;
        QTest::newRow("titleMediumBold16") << StyleOf(&CustomTextStyles::titleMediumBold16) << QColor(0, 0, 0)
                                           << 16.0 << 700;
        QTest::newRow("titleMediumGray60001") << StyleOf(&CustomTextStyles::titleMediumGray60001) << QColor(0x7B7676)
                                              << 18.0 << 600;
        QTest::newRow("titleMediumPrimary") << StyleOf(&CustomTextStyles::titleMediumPrimary) << QColor(0x0E795D)
                                            << 16.0 << 600;
        QTest::newRow("titleMediumPrimaryBold") << StyleOf(&CustomTextStyles::titleMediumPrimaryBold)
                                                << QColor(0x0E795D) << 18.0 << 700;
        QTest::newRow("titleMediumPrimaryContainer") << StyleOf(&CustomTextStyles::titleMediumPrimaryContainer)
                                                     << QColor(0xFFFFFF) << 18.0 << 700;
        QTest::newRow("titleMediumPrimaryContainer_1") << StyleOf(&CustomTextStyles::titleMediumPrimaryContainer_1)
                                                       << QColor(0xFFFFFF) << 18.0 << 600;
    }

    void customTextStylesOverrideTheirBase()
    {
        QFETCH(StyleOf, style);
        QFETCH(QColor, color);
        QFETCH(qreal, size);
        QFETCH(int, weight);
        const TextStyle result = style();
        QCOMPARE(*result.color, color);
        QCOMPARE(*result.fontSize, size);
        QCOMPARE(*result.fontWeight, weight);
        QCOMPARE(result.fontFamily, QStringLiteral("SF Pro Display"));
    }

    void radiiAndBordersAreHorizontalUnits()
    {
        QCOMPARE(theme().outlinedButtonStyle.borderWidth, std::optional<qreal>(1.0));
        QCOMPARE(AppDecoration::outlinePrimary().border->width, 1.0);
        QCOMPARE(BorderRadiusStyle::roundedBorder16(), 16.0);
        ResponsiveExtension::setMediaQueryData({.size = QSizeF(856, 926)});
        QCOMPARE(theme().outlinedButtonStyle.borderWidth, std::optional<qreal>(2.0));
        QCOMPARE(theme().elevatedButtonStyle.cornerRadius, std::optional<qreal>(32.0));
        QCOMPARE(AppDecoration::outlinePrimary().border->width, 2.0);
        QCOMPARE(BorderRadiusStyle::circleBorder58(), 116.0);
    }

    void decorationsTakeThePaletteAndTheScheme()
    {
        QCOMPARE(*AppDecoration::fillGray().color, QColor(0xF7F7F7));
        QCOMPARE(*AppDecoration::fillOrange().color, QColor(0xFFF5E7));
        QCOMPARE(*AppDecoration::fillPrimary().color, QColor(0x0E795D));
        QCOMPARE(*AppDecoration::white().color, QColor(0xFFFFFF));
        QCOMPARE(*AppDecoration::outlinePrimary().color, QColor(0xF7F7F7));
        QCOMPARE(AppDecoration::outlinePrimary().border->color, QColor(0x0E795D));
        QVERIFY(!AppDecoration::fillGray().border);
        const ButtonStyle none = CustomButtonStyles::none();
        QCOMPARE(none.backgroundColor->alpha(), 0);
        QCOMPARE(*none.elevation, 0.0);
        QVERIFY(!none.cornerRadius && !none.borderColor && !none.padding);
    }

    void iconButtonDecorationsFollowTheTheme()
    {
        QCOMPARE(*IconButtonStyleHelper::fillPrimaryContainerTL24().color, QColor(0xFFFFFE));
        QCOMPARE(IconButtonStyleHelper::fillPrimaryContainerTL24().borderRadius, 24.0);
        const BoxDecoration outline = IconButtonStyleHelper::outlineBlack();
        QCOMPARE(*outline.color, QColor(0xFFFFFF));
        QCOMPARE(outline.boxShadow.size(), 1);
        QCOMPARE(outline.boxShadow.first().offset, QPointF(0, 4));
        QCOMPARE(outline.boxShadow.first().color.alpha(), qRound(0.08 * 255));
        QCOMPARE(*IconButtonStyleHelper::fillGrayTL16().color, QColor(0xF7F7F7));
        QCOMPARE(*IconButtonStyleHelper::fillPrimary().color, QColor(0x0E795D));

        m_prefs->set(QStringLiteral("themeData"), QStringLiteral("darkPrimary"));
        QCOMPARE(*IconButtonStyleHelper::fillPrimaryContainerTL24().color, QColor(0x2F3433));
        QCOMPARE(IconButtonStyleHelper::outlineBlack().boxShadow.first().color.rgb(), QColor(0xFFFFFF).rgb());
    }

    void applicationThemeStylesDividersAndPalette()
    {
        auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
        const QPalette savedPalette = QApplication::palette();
        theme().applyTo(application);
        const auto restore = qScopeGuard([&] {
            application->setStyleSheet(QString());
            QApplication::setPalette(savedPalette);
        });

        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0xFFFFFF));
        QCOMPARE(QApplication::palette().color(QPalette::Highlight), QColor(0x0E795D));
        QCOMPARE(QApplication::palette().color(QPalette::WindowText), QColor(0x030401));

        QWidget page;
        page.setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(&page);
        auto *divider = new QFrame(&page);
        divider->setFrameShape(QFrame::HLine);
        layout->addWidget(divider);
        page.resize(200, 40);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(divider->height(), 1);
        const QImage shot = page.grab().toImage();
        // #7B7676 at 41 % over white.
        const QColor expected(201, 199, 199);
        QVERIFY2(sameRgb(shot.pixelColor(divider->geometry().center()), expected, 2),
                 qPrintable(shot.pixelColor(divider->geometry().center()).name()));
    }

    void unpackagedFacesFallBackToPackagedOnes()
    {
        AppFonts::install();
        const QStringList inter{QStringLiteral("Inter"), QStringLiteral("Inter Display")};
        for (const QString &family : {QStringLiteral("SF Pro Display"), QStringLiteral("SF Pro Text"),
                                      QStringLiteral("Outfit"), QStringLiteral("Segoe UI")}) {
            QVERIFY2(QFont::substitutes(family).contains(QStringLiteral("Inter"), Qt::CaseInsensitive),
                     qPrintable(family));
            const QString resolved = QFontInfo(QFont(family)).family();
            QVERIFY2(inter.contains(resolved), qPrintable(family + QStringLiteral(" -> ") + resolved));
        }
        QCOMPARE(QApplication::font().families().first(), QStringLiteral("Inter"));
    }

    void staggeredEntranceSlidesAndFadesIn()
    {
        testing::ManualClock clock;
        auto *child = new QLabel(QStringLiteral("item"));
        QWidget *wrapper = animationfunction(2, child);
        const std::unique_ptr<QWidget> window(testing::showInWindow(wrapper, QSize(200, 80)));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        // The third item waits 100 ms of clock time, low and transparent.
        QCOMPARE(child->y(), 50);
        QVERIFY(child->graphicsEffect());
        clock.advance(std::chrono::milliseconds(99));
        QCOMPARE(child->y(), 50);
        clock.advance(std::chrono::milliseconds(1));
        QTRY_COMPARE(child->y(), 0);
        QTRY_VERIFY(!child->graphicsEffect());
        QCOMPARE(child->size(), wrapper->size());
    }

    void viewAllRowRunsItsAction()
    {
        AppLocalization::setCurrentLocale(QLocale(QLocale::Russian, QLocale::Russia));
        int taps = 0;
        const std::unique_ptr<QWidget> row(getViewAllRow(QStringLiteral("Popular"), [&taps] { ++taps; }));
        auto *title = testing::findByName<QLabel>(row.get(), QStringLiteral("viewAllTitle"));
        auto *viewAll = testing::findByName<QPushButton>(row.get(), QStringLiteral("viewAllButton"));
        QVERIFY(title && viewAll);
        QCOMPARE(title->text(), QStringLiteral("Popular"));
        QCOMPARE(viewAll->text(), QStringLiteral("View all"));
        QCOMPARE(title->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        QCOMPARE(viewAll->palette().color(QPalette::ButtonText), QColor(0x7B7676));
        row->show();
        testing::click(viewAll);
        QCOMPARE(taps, 1);
    }

private:
    std::unique_ptr<testing::TemporaryPreferences> m_prefs;
};

VELMORANDA_TEST(ThemeTest)

#include "theme_test.moc"
