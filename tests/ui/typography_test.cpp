#include "core/theme/app_typography.h"
#include "tests/support/test_registry.h"

#include <QFont>
#include <QTest>

#include <functional>

using StyleMaker = std::function<TextStyle()>;
Q_DECLARE_METATYPE(StyleMaker)

class TypographyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namedStylesFollowTheTable_data()
    {
        const QColor red(0xCC0000);
        QTest::addColumn<StyleMaker>("make");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("letterSpacing");
        QTest::addColumn<QColor>("color");

        auto row = [](const char *name, StyleMaker make, qreal size, int weight, qreal height, qreal spacing,
                      QColor color) {
            QTest::newRow(name) << make << size << weight << height << spacing << color;
        };
        const QColor ink(0x0B0F14);
        const QColor muted(0x6B7280);
        row("screenTitle", [] { return AppTypography::screenTitle(); }, 16.5, 700, 1.16, -0.02, ink);
        row("sectionTitle", [] { return AppTypography::sectionTitle(); }, 14.5, 600, 1.2, 0, ink);
        row("subsectionTitle", [] { return AppTypography::subsectionTitle(); }, 13.5, 600, 1.22, 0, ink);
        row("itemTitle", [] { return AppTypography::itemTitle(); }, 13.2, 600, 1.22, 0, ink);
        row("documentTitle", [] { return AppTypography::documentTitle(); }, 13.2, 600, 1.22, 0, ink);
        row("body", [] { return AppTypography::body(); }, 12.8, 400, 1.38, 0, ink);
        row("bodyMedium", [red] { return AppTypography::bodyMedium(red); }, 12.8, 600, 1.34, 0, red);
        row("formText", [] { return AppTypography::formText(); }, 12.8, 400, 1.34, 0, ink);
        row("commentText", [] { return AppTypography::commentText(); }, 12.6, 400, 1.38, 0, ink);
        row("menuTitle", [] { return AppTypography::menuTitle(); }, 12.2, 600, 1.16, 0, ink);
        row("menuTitle weight 500", [] { return AppTypography::menuTitle(QColor(0x0B0F14), 500); }, 12.2, 500,
            1.16, 0, ink);
        row("action", [] { return AppTypography::action(); }, 12.2, 600, 1.16, 0, ink);
        row("actionStrong", [] { return AppTypography::actionStrong(); }, 12.2, 700, 1.14, 0, ink);
        row("secondary", [red] { return AppTypography::secondary(red); }, 11.8, 400, 1.32, 0, red);
        row("secondaryMedium", [] { return AppTypography::secondaryMedium(); }, 11.8, 600, 1.3, 0, muted);
        row("emptyText", [red] { return AppTypography::emptyText(red); }, 11.8, 400, 1.34, 0, red);
        row("formLabel", [] { return AppTypography::formLabel(); }, 11.8, 600, 1.2, 0, ink);
        row("commentAuthor", [] { return AppTypography::commentAuthor(); }, 11.8, 600, 1.18, 0, ink);
        row("tab", [red] { return AppTypography::tab(red); }, 11.8, 500, 1.16, 0, red);
        row("tab active", [red] { return AppTypography::tab(red, true); }, 11.8, 600, 1.16, 0, red);
        row("emptyTitle", [red] { return AppTypography::emptyTitle(red); }, 14, 600, 1.2, 0, red);
        row("caption", [] { return AppTypography::caption(); }, 10.8, 400, 1.24, 0, muted);
        row("caption scale 2", [] { return AppTypography::caption(QColor(0x6B7280), 2); }, 21.6, 400, 1.24, 0,
            muted);
        row("captionMedium", [] { return AppTypography::captionMedium(); }, 10.8, 600, 1.24, 0, muted);
        row("formHint", [] { return AppTypography::formHint(); }, 10.8, 400, 1.28, 0, muted);
        row("documentMeta", [red] { return AppTypography::documentMeta(red); }, 10.8, 400, 1.24, 0, red);
        row("chip", [] { return AppTypography::chip(); }, 10.8, 500, 1.1, 0, muted);
        row("chip active", [] { return AppTypography::chip(QColor(0x6B7280), true); }, 10.8, 600, 1.1, 0, muted);
        row("menuSubtitle", [red] { return AppTypography::menuSubtitle(red); }, 10.7, 400, 1.24, 0, red);
        row("commentMeta", [red] { return AppTypography::commentMeta(red); }, 10.5, 400, 1.18, 0, red);
        row("menuGroup", [red] { return AppTypography::menuGroup(red); }, 9.4, 700, 1.12, 0.45, red);
        row("badge", [red] { return AppTypography::badge(red); }, 9.2, 700, 1.0, 0, red);
        row("metricStrong", [red] { return AppTypography::metricStrong(red); }, 21, 700, 1.08, -0.04, red);
        row("screenTitle scale 2", [] { return AppTypography::screenTitle(QColor(0x0B0F14), 2); }, 33, 700, 1.16,
            -0.02, ink);
    }

    void namedStylesFollowTheTable()
    {
        QFETCH(StyleMaker, make);
        QFETCH(qreal, size);
        QFETCH(int, weight);
        QFETCH(qreal, height);
        QFETCH(qreal, letterSpacing);
        QFETCH(QColor, color);
        const TextStyle style = make();
        QVERIFY(style.fontSize);
        QCOMPARE(*style.fontSize, size);
        QCOMPARE(style.fontWeight, std::optional<int>(weight));
        QCOMPARE(style.height, std::optional<qreal>(height));
        // Spacing is always set, also when it is 0, and never scaled with the size.
        QCOMPARE(style.letterSpacing, std::optional<qreal>(letterSpacing));
        QCOMPARE(style.color, std::optional<QColor>(color));
        QCOMPARE(style.fontFamily, QStringLiteral("Inter"));
        QCOMPARE(style.fontFamilyFallback,
                 (QStringList{QStringLiteral("SF Pro Text"), QStringLiteral("SF Pro Display"),
                              QStringLiteral("Segoe UI"), QStringLiteral("Roboto"), QStringLiteral("Arial")}));
    }

    void onlyMetricStrongUsesTabularFigures()
    {
        QCOMPARE(AppTypography::metricStrong(Qt::black).fontFeatures, (QList<FontFeature>{{"tnum", 1}}));
        QVERIFY(AppTypography::body().fontFeatures.isEmpty());
    }

    void customScalesOnlyTheSize()
    {
        const TextStyle style = AppTypography::custom(Qt::black, 10,
                                                      {.weight = 500, .height = 1.5, .letterSpacing = 0.3, .scale = 3});
        QCOMPARE(*style.fontSize, 30.0);
        QCOMPARE(*style.height, 1.5);
        QCOMPARE(*style.letterSpacing, 0.3);
        QCOMPARE(*style.fontWeight, 500);

        const TextStyle plain = AppTypography::custom(Qt::black, 10);
        QCOMPARE(*plain.fontWeight, 400);
        QCOMPARE(*plain.height, 1.2);
        QCOMPARE(*plain.letterSpacing, 0.0);
    }

    void fontCarriesFamiliesSizeAndSpacing()
    {
        const QFont font = AppTypography::screenTitle().font();
        QCOMPARE(font.families().first(), QStringLiteral("Inter"));
        QCOMPARE(font.families().last(), QStringLiteral("Arial"));
        QCOMPARE(font.pointSizeF(), 16.5 * 0.75);
        QCOMPARE(font.weight(), QFont::Bold);
        QCOMPARE(font.letterSpacingType(), QFont::AbsoluteSpacing);
        // QFont keeps spacing in 1/64 px steps.
        QVERIFY(qAbs(font.letterSpacing() - -0.02) <= 1.0 / 64);
    }

    void mergeTakesOnlyWhatTheOtherStyleSets()
    {
        TextStyle base = AppTypography::body(Qt::red);
        TextStyle over;
        over.fontWeight = 700;
        const TextStyle merged = base.merge(over);
        QCOMPARE(*merged.fontWeight, 700);
        QCOMPARE(*merged.color, QColor(Qt::red));
        QCOMPARE(*merged.fontSize, 12.8);
        QCOMPARE(merged.fontFamily, QStringLiteral("Inter"));
    }
};

VELMORANDA_TEST(TypographyTest)

#include "typography_test.moc"
