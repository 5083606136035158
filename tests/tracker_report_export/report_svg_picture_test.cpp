#include "presentation/tracker/reports/tracker_report_pdf_fonts.h"
#include "presentation/tracker/reports/tracker_report_svg_picture.h"
#include "tests/support/test_registry.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QString svg(const QString &body, const QString &viewBox = u"0 0 100 50"_s)
{
    return u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"%1\" role=\"img\">%2</svg>"_s.arg(viewBox, body);
}

QImage render(const TrackerReportSvgPicture &picture, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.paint(painter, QRectF(QPointF(0, 0), size), {TrackerReportPdfFonts::regular(), TrackerReportPdfFonts::bold()});
    return image;
}

} // namespace

class ReportSvgPictureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusesWhatItCannotDraw_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not svg") << u"<div/>"_s;
        QTest::newRow("broken XML") << u"<svg viewBox=\"0 0 10 10\"><rect"_s;
        QTest::newRow("no view box") << u"<svg></svg>"_s;
        QTest::newRow("ellipse") << svg(u"<ellipse cx=\"1\" cy=\"1\" rx=\"1\" ry=\"1\"/>"_s);
        QTest::newRow("curve in a path") << svg(u"<path d=\"M0,0 C1,1 2,2 3,3\"/>"_s);
        QTest::newRow("transform") << svg(u"<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" transform=\"rotate(4)\"/>"_s);
        QTest::newRow("named colour") << svg(u"<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"red\"/>"_s);
        QTest::newRow("unknown clip") << svg(u"<g clip-path=\"url(#nope)\"></g>"_s);
        QTest::newRow("element in text") << svg(u"<text x=\"1\" y=\"1\"><tspan>a</tspan></text>"_s);
        QTest::newRow("odd polygon") << svg(u"<polygon points=\"1,2 3\"/>"_s);
        QTest::newRow("text anchor") << svg(u"<text x=\"1\" y=\"1\" text-anchor=\"left\">a</text>"_s);
    }

    void refusesWhatItCannotDraw()
    {
        QFETCH(QString, text);
        const auto picture = TrackerReportSvgPicture::parse(text);
        QVERIFY(!picture.ok());
        QVERIFY(picture.error().startsWith(u"Не удалось прочитать график: "_s));
    }

    void readsTheSubset()
    {
        const auto picture = TrackerReportSvgPicture::parse(svg(
            u"<defs><clipPath id=\"c\"><rect x=\"8\" y=\"8\" width=\"10\" height=\"10\" rx=\"2\"/></clipPath></defs>"
            "<g clip-path=\"url(#c)\"><rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" fill=\"#fff\"/></g>"
            "<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"10\" stroke=\"#E5E7EB\" stroke-linecap=\"round\"/>"
            "<circle cx=\"50%\" cy=\"50%\" r=\"3\" fill=\"#EF4444\" opacity=\".5\"/>"
            "<polygon points=\"1,1 2,2 3,1\" fill=\"none\" stroke=\"#000\" stroke-linejoin=\"round\"/>"
            "<path d=\"M1.0,2.0 L3.0,4.0 M5,6 L7,8 \" fill=\"none\" stroke=\"#00A750\" stroke-width=\"4\"/>"
            "<text x=\"50%\" y=\"20\" text-anchor=\"middle\" dominant-baseline=\"middle\" font-size=\"15\" "
            "font-weight=\"850\" fill=\"#5F6670\">Объём &amp; &#47;</text>"_s));
        QVERIFY2(picture.ok(), qPrintable(picture.error()));
        QCOMPARE(picture->viewBoxSize(), QSizeF(100, 50));
        const auto &items = picture->items();
        QCOMPARE(items.size(), 6);
        QVERIFY(items.at(0).clip);
        QCOMPARE(items.at(0).clip->boundingRect(), QRectF(8, 8, 10, 10));
        QVERIFY(!items.at(1).paint.fill); // a line encloses nothing
        QCOMPARE(items.at(2).shape.boundingRect().center(), QPointF(50, 25));
        QCOMPARE(items.at(2).paint.opacity, 0.5);
        QCOMPARE(items.at(4).shape.elementCount(), 4);
        QCOMPARE(items.at(5).text->content, u"Объём & /"_s);
        QCOMPARE(items.at(5).text->anchorPoint, QPointF(50, 20));
        QCOMPARE(items.at(5).text->weight, 850);
        QVERIFY(items.at(5).text->middleBaseline);
    }

    void paintsOnlyInsideItsClip()
    {
        const auto picture = TrackerReportSvgPicture::parse(svg(
            u"<defs><clipPath id=\"c\"><rect x=\"20\" y=\"10\" width=\"60\" height=\"30\"/></clipPath></defs>"
            "<g clip-path=\"url(#c)\"><rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" fill=\"#FF0000\"/></g>"_s));
        QVERIFY(picture.ok());
        const QImage image = render(*picture, QSize(200, 100));
        QCOMPARE(image.pixelColor(100, 50), QColor(Qt::red));
        QCOMPARE(image.pixelColor(20, 50), QColor(Qt::white));
        QCOMPARE(image.pixelColor(100, 10), QColor(Qt::white));
    }

    void keepsItsProportionsInsideTheTarget()
    {
        const auto picture = TrackerReportSvgPicture::parse(
            svg(u"<rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" fill=\"#0000FF\"/>"_s));
        QVERIFY(picture.ok());
        const QImage image = render(*picture, QSize(100, 100)); // a 100 x 50 band, centred
        QCOMPARE(image.pixelColor(50, 50), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(50, 10), QColor(Qt::white));
        QCOMPARE(image.pixelColor(50, 90), QColor(Qt::white));
    }

    void cutsTheSvgOutOfAChartText()
    {
        QCOMPARE(TrackerReportSvgPicture::svgOf(u"<div class=\"svg-wrap\"><svg a><rect/></svg></div><div>x</div>"_s),
                 u"<svg a><rect/></svg>"_s);
        QVERIFY(TrackerReportSvgPicture::svgOf(u"<div class=\"muted\">Микроцикл</div>"_s).isEmpty());
    }
};

VELMORANDA_TEST(ReportSvgPictureTest)
#include "report_svg_picture_test.moc"
