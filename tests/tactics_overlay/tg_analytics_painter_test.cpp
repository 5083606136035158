#include "presentation/training_graphics/tg_analytics_overlay.h"
#include "presentation/training_graphics/tg_analytics_painter.h"
#include "tests/support/test_registry.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// The overlay painted into a transparent image of the given size.
QImage render(const TgAnalyticsOverlayController &controller, QSize size = QSize(1050, 680))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    TgAnalyticsPainter(&controller).paint(painter, QSizeF(size));
    painter.end();
    return image;
}

int paintedPixels(const QImage &image, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

// Pixels close to the selection frame's green.
int greenPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            count += (c.alpha() > 200 && c.green() > 100 && c.red() < 40 && c.blue() < 90) ? 1 : 0;
        }
    return count;
}

std::shared_ptr<TgStamp> stampOf(const QString &asset, QPointF pos = {500, 300})
{
    auto stamp = std::make_shared<TgStamp>();
    stamp->id = u"s"_qs;
    stamp->asset = asset;
    stamp->pos = pos;
    stamp->size = 80;
    return stamp;
}

} // namespace

class TgAnalyticsPainterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { TgAnalyticsOverlayController::clearSessionCacheForTesting(); }

    void frameScaleFollowsTheArea_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("scale");
        QTest::newRow("half width") << QSizeF(525, 680) << 2.0;
        QTest::newRow("double") << QSizeF(2100, 1360) << 1.0;
        QTest::newRow("tiny") << QSizeF(50, 50) << 3.0;
    }

    void frameScaleFollowsTheArea()
    {
        QFETCH(QSizeF, size);
        QFETCH(double, scale);
        QCOMPARE(TgAnalyticsPainter::frameScale(size), scale);
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("blank") << u"   "_qs << u"P"_qs;
        QTest::newRow("one word") << u"иван"_qs << u"И"_qs;
        QTest::newRow("three words") << u"Иван Сергеевич  петров"_qs << u"ИП"_qs;
        QTest::newRow("accented letter") << u"e\u0301mile zola"_qs << u"E\u0301Z"_qs;
        QTest::newRow("emoji") << u"\U0001F600 smile"_qs << u"\U0001F600S"_qs;
    }

    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(TgAnalyticsPainter::stampInitials(name), initials);
    }

    void ringColours_data()
    {
        QTest::addColumn<QString>("asset");
        QTest::addColumn<std::optional<TgColor>>("color");
        QTest::addColumn<TgColor>("ring");
        const QString base = u"velmoranda://player-avatar?name=A&ring="_qs;
        QTest::newRow("0x eight digits") << base + u"0xFF1976D2"_qs << std::optional<TgColor>() << TgColor(0xFF1976D2);
        QTest::newRow("eight digits with letters") << base + u"ff1976d2"_qs << std::optional<TgColor>() << TgColor(0xFF1976D2);
        QTest::newRow("decimal") << base + u"4279858898"_qs << std::optional<TgColor>() << TgColor(0xFF1976D2);
        QTest::newRow("six digits are transparent") << base + u"1976D2"_qs << std::optional<TgColor>() << TgColor(0x001976D2);
        QTest::newRow("no number, stamp colour") << base + u"red"_qs << std::optional<TgColor>(0xFF123456) << TgColor(0xFF123456);
        QTest::newRow("no ring, green") << u"velmoranda://player-avatar?name=A"_qs << std::optional<TgColor>() << TgColor(0xFF0D7B42);
    }

    void ringColours()
    {
        QFETCH(QString, asset);
        QFETCH(std::optional<TgColor>, color);
        QFETCH(TgColor, ring);
        TgStamp stamp;
        stamp.asset = asset;
        stamp.color = color;
        QCOMPARE(TgAnalyticsPainter::stampRingColor(stamp), ring);
    }

    void rotationHandleStaysInsideTheMargin()
    {
        QCOMPARE(tgAnalyticsRotationHandle(QRectF(-20, -5, 40, 30), 34), QPointF(14, 14));
        QCOMPARE(tgAnalyticsRotationHandle(QRectF(1000, 300, 200, 40), 34), QPointF(1036, 266));
    }

    void lockedSelectionShowsNoFrame()
    {
        TgAnalyticsOverlayController controller({}, u"k"_qs);
        auto rect = std::make_shared<TgRect>();
        rect->id = u"r"_qs;
        rect->position = {500, 300};
        controller.addElement(rect);
        // A rectangle is not drawn here, but its selection frame is.
        QVERIFY(greenPixels(render(controller)) > 100);

        auto locked = std::make_shared<TgRect>(*rect);
        locked->locked = true;
        controller.replaceElement(locked);
        QCOMPARE(paintedPixels(render(controller)), 0);
    }

    void skipsWhatTheOverlayDoesNotDraw()
    {
        TgAnalyticsOverlayController controller({}, u"k"_qs);
        auto single = std::make_shared<TgPolyline>();
        single->id = u"p"_qs;
        single->points = {{100, 100}};
        single->width = 6;
        auto twoCorners = std::make_shared<TgZone>();
        twoCorners->id = u"z"_qs;
        twoCorners->points = {{100, 100}, {300, 300}};
        QCborArray items{QCborValue(single->toJson()), QCborValue(twoCorners->toJson()),
                         QCborValue(stampOf(u"assets/training/stamps/coach/male.png"_qs)->toJson())};
        QVERIFY(controller.replaceFromJson(items).ok());
        QCOMPARE(paintedPixels(render(controller)), 0);

        auto hidden = stampOf(u"analytics://ball"_qs);
        hidden->id = u"h"_qs;
        hidden->hidden = true;
        controller.addElement(hidden);
        controller.setTool(TgAnalyticsTool::arrow); // drops the selection frame
        QCOMPARE(paintedPixels(render(controller)), 0);
    }

    void objectStampsAreDrawn_data()
    {
        QTest::addColumn<QString>("asset");
        QTest::newRow("analytics ball") << u"analytics://ball"_qs;
        QTest::newRow("player token") << u"velmoranda://player-avatar?name=Иван&number=7&ring=4278236992"_qs;
        QTest::newRow("cone") << u"velmoranda://cone"_qs;
        QTest::newRow("goal") << u"velmoranda://goal"_qs;
        QTest::newRow("dummy") << u"velmoranda://dummy"_qs;
        QTest::newRow("unknown draws a chip") << u"something/else.png"_qs;
    }

    void objectStampsAreDrawn()
    {
        QFETCH(QString, asset);
        TgAnalyticsOverlayController controller({}, u"k"_qs);
        controller.addElement(stampOf(asset));
        controller.setTool(TgAnalyticsTool::arrow);
        const QImage image = render(controller);
        QVERIFY(paintedPixels(image, QRect(460, 260, 80, 80)) > 200);
        QCOMPARE(paintedPixels(image, QRect(0, 0, 400, 200)), 0);
    }

    void shortLinesDrawCircleEndsOnly()
    {
        TgAnalyticsOverlayController controller({}, u"k"_qs);
        auto line = std::make_shared<TgLine>();
        line->id = u"l"_qs;
        line->a = {500, 300};
        line->b = {500.5, 300};
        line->width = 1;
        line->arrowSize = 40;
        line->end = LineEnd::arrow;
        controller.addElement(line);
        controller.setTool(TgAnalyticsTool::arrow);
        // An arrow head would reach 40 units back from the end; nothing is drawn that far.
        QCOMPARE(paintedPixels(render(controller), QRect(450, 270, 40, 60)), 0);

        auto circleEnd = std::make_shared<TgLine>(*line);
        circleEnd->end = LineEnd::circle;
        controller.replaceElement(circleEnd);
        QVERIFY(paintedPixels(render(controller), QRect(488, 288, 24, 24)) > 150);
    }

    void wavyStrokeStartsDownwards()
    {
        TgAnalyticsOverlayController controller({}, u"k"_qs);
        auto line = std::make_shared<TgLine>();
        line->id = u"w"_qs;
        line->a = {100, 300};
        line->b = {600, 300};
        line->width = 2;
        line->kind = LineKind::wavy;
        controller.addElement(line);
        controller.setTool(TgAnalyticsTool::arrow);
        const QImage image = render(controller);
        // Wavelength 16 and amplitude 5: the first crest lies 4 units along, below the line.
        QVERIFY(paintedPixels(image, QRect(102, 303, 5, 4)) > 0);
        QCOMPARE(paintedPixels(image, QRect(102, 293, 5, 4)), 0);
    }

    void notesSitOnACard()
    {
        TgAnalyticsOverlayController controller({}, u"k"_qs);
        auto note = std::make_shared<TgText>();
        note->id = u"n"_qs;
        note->name = u"analytics_note:1000"_qs;
        note->position = {500, 300};
        note->text = u"ЗАМЕТКА · 0:01\nТекст"_qs;
        note->size = 22;
        note->color = 0xFF17201B;
        controller.addElement(note);
        controller.setTool(TgAnalyticsTool::arrow);
        // Two lines of 1.18 x 22 make a block 51.92 high from y 274.04; the card reaches 11
        // above it, so the strip between 264 and 273 is the card's white fill.
        const QImage card = render(controller);
        QCOMPARE(QColor::fromRgba(qUnpremultiply(card.pixel(500, 268))).lightness(), 255);
        QVERIFY(qAlpha(card.pixel(500, 268)) > 230);

        auto plain = std::make_shared<TgText>(*note);
        plain->name = u"analytics_text"_qs;
        controller.replaceElement(plain);
        QCOMPARE(qAlpha(render(controller).pixel(500, 268)), 0);
    }

    void strokeSampleIsClamped_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("rows");
        QTest::newRow("thin") << 1.0 << 2;
        QTest::newRow("thick") << 20.0 << 12;
    }

    void strokeSampleIsClamped()
    {
        QFETCH(double, width);
        QFETCH(int, rows);
        QImage image(48, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        TgStrokePreviewPainter(0xFFE53935, width).paint(painter, QSizeF(48, 20));
        painter.end();
        int solidRows = 0;
        for (int y = 0; y < 20; ++y)
            solidRows += qAlpha(image.pixel(24, y)) > 200 ? 1 : 0;
        QCOMPARE(solidRows, rows);
        QVERIFY(TgStrokePreviewPainter(1, 2).shouldRepaint(TgStrokePreviewPainter(1, 3)));
        QVERIFY(!TgStrokePreviewPainter(1, 2).shouldRepaint(TgStrokePreviewPainter(1, 2)));
    }
};

VELMORANDA_TEST(TgAnalyticsPainterTest)
#include "tg_analytics_painter_test.moc"
