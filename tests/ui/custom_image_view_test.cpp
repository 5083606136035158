#include "core/utils/image_constant.h"
#include "core/utils/size_utils.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"
#include "widgets/custom_image_view.h"

#include <QBuffer>
#include <QDir>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(ImageType)

namespace {

QByteArray solidPng(const QColor &color, QSize size = QSize(40, 40))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What the view itself paints, on a transparent canvas.
QImage shot(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

QColor centre(QWidget &widget)
{
    const QImage image = shot(widget);
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class CustomImageViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Network images persist in the cache folder; each run starts with it empty.
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/network_images"))
            .removeRecursively();
    }

    void init() { ResponsiveExtension::setMediaQueryData({.size = QSizeF(428, 926)}); }
    void cleanup() { ResponsiveExtension::resetMediaQueryData(); }

    void tellsTheKindOfAPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<ImageType>("type");
        QTest::newRow("secure address") << QStringLiteral("https://cdn.example.org/a.png") << ImageType::network;
        QTest::newRow("plain address") << QStringLiteral("http://cdn.example.org/a.png") << ImageType::network;
        QTest::newRow("address of an SVG") << QStringLiteral("https://cdn.example.org/a.svg") << ImageType::network;
        QTest::newRow("SVG asset") << ImageConstant::imgIcDown.toString() << ImageType::svg;
        QTest::newRow("file URI") << QStringLiteral("file:///tmp/a.png") << ImageType::file;
        QTest::newRow("JPEG asset") << QStringLiteral("assets/images/photo.jpg") << ImageType::png;
        QTest::newRow("absolute path") << QStringLiteral("/tmp/a.png") << ImageType::png;
        QTest::newRow("too short for .svg") << QStringLiteral("svg") << ImageType::png;
    }

    void tellsTheKindOfAPath()
    {
        QFETCH(QString, path);
        QFETCH(ImageType, type);
        QCOMPARE(ImageTypeExtension::imageType(path), type);
    }

    void drawsAnSvgAssetTinted()
    {
        CustomImageView view(ImageConstant::imgIcAdd, {.height = 48, .width = 48, .color = QColor(Qt::red)});
        QCOMPARE(view.imageType(), ImageType::svg);
        QCOMPARE(view.loadState(), CustomImageView::LoadState::loaded);
        QCOMPARE(view.sizeHint(), QSize(48, 48));
        view.resize(view.sizeHint());
        const QImage image = shot(view);
        int painted = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() == 0)
                    continue;
                ++painted;
                QCOMPARE(pixel.rgb() & 0xFFFFFF, QColor(Qt::red).rgb() & 0xFFFFFF);
            }
        }
        QVERIFY(painted > 20);
        // The plus sign crosses the centre.
        QCOMPARE(centre(view).alpha(), 255);
    }

    void rasterAssetCoversItsBox()
    {
        CustomImageView view(ImageConstant::imgChicModernLux, {.height = 40, .width = 120});
        QCOMPARE(view.imageType(), ImageType::png);
        QCOMPARE(view.loadState(), CustomImageView::LoadState::loaded);
        view.resize(view.sizeHint());
        const QImage image = shot(view);
        for (const QPoint corner : {QPoint(0, 0), QPoint(119, 0), QPoint(0, 39), QPoint(119, 39)})
            QCOMPARE(image.pixelColor(corner).alpha(), 255);
    }

    void takesTheNaturalSizeOrKeepsTheAspect()
    {
        CustomImageView natural(ImageConstant::imgIcSearch);
        QCOMPARE(natural.sizeHint(), QSize(24, 24));
        CustomImageView widthOnly(ImageConstant::imgRectangle3463279181x388, {.width = 194});
        QCOMPARE(widthOnly.sizeHint(), QSize(194, 91)); // 388 × 181 halved, rounded
        CustomImageView withMargin(ImageConstant::imgIcSearch, {.height = 10, .width = 10, .margin = QMargins(1, 2, 3, 4)});
        QCOMPARE(withMargin.sizeHint(), QSize(14, 16));
    }

    void radiusClipsTheCorners()
    {
        CustomImageView view(ImageConstant::imgChicModernLux, {.height = 60, .width = 60, .radius = 20});
        view.resize(view.sizeHint());
        const QImage image = shot(view);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(30, 30).alpha(), 255);
    }

    void showsALocalFileByItsUri()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("blue.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(solidPng(Qt::blue));
        file.close();

        CustomImageView view(QUrl::fromLocalFile(path).toString(), {.height = 20, .width = 20});
        QCOMPARE(view.imageType(), ImageType::file);
        QCOMPARE(view.loadState(), CustomImageView::LoadState::loaded);
        view.resize(view.sizeHint());
        QCOMPARE(centre(view), QColor(Qt::blue));

        // Without the scheme the same path is looked up among the assets, where it is not.
        CustomImageView asAsset(path, {.height = 20, .width = 20});
        QCOMPARE(asAsset.imageType(), ImageType::png);
        QCOMPARE(asAsset.loadState(), CustomImageView::LoadState::failed);
        asAsset.resize(asAsset.sizeHint());
        QCOMPARE(centre(asAsset).alpha(), 0);
    }

    void unreadableAssetLeavesTheBoxEmpty()
    {
        CustomImageView view(u"assets/images/no_such_picture.png", {.height = 20, .width = 20});
        QCOMPARE(view.loadState(), CustomImageView::LoadState::failed);
        QVERIFY(!view.showsFallback());
        view.resize(view.sizeHint());
        QCOMPARE(centre(view).alpha(), 0);
    }

    void loadsANetworkImageAndKeepsItOnDisk()
    {
        testing::ScriptedHttpServer server;
        testing::ScriptedReply reply = testing::ScriptedReply::raw(solidPng(Qt::red), "image/png");
        reply.delayMs = 150;
        server.on(QStringLiteral("/uploads/red.png"), reply);
        const QString address = server.url(QStringLiteral("/uploads/red.png")).toString();

        CustomImageView view(address, {.height = 30, .width = 30});
        view.resize(view.sizeHint());
        QCOMPARE(view.imageType(), ImageType::network);
        QCOMPARE(view.loadState(), CustomImageView::LoadState::loading);
        auto *indicator = view.findChild<QProgressBar *>(QStringLiteral("imageLoadingIndicator"));
        QVERIFY(indicator);
        QVERIFY(indicator->isVisibleTo(&view));

        QTRY_COMPARE(view.loadState(), CustomImageView::LoadState::loaded);
        QVERIFY(!indicator->isVisibleTo(&view));
        QVERIFY(!view.showsFallback());
        QCOMPARE(centre(view), QColor(Qt::red));
        QCOMPARE(server.requestCount(QStringLiteral("/uploads/red.png")), 1);

        // A second view of the same address reads the cache on disk and asks nothing.
        CustomImageView again(address, {.height = 30, .width = 30});
        QTRY_COMPARE(again.loadState(), CustomImageView::LoadState::loaded);
        again.resize(again.sizeHint());
        QCOMPARE(centre(again), QColor(Qt::red));
        QCOMPARE(server.requestCount(QStringLiteral("/uploads/red.png")), 1);
    }

    void failedNetworkImageShowsTheFallback_data()
    {
        QTest::addColumn<testing::ScriptedReply>("reply");
        QTest::newRow("not found") << testing::ScriptedReply::json(QJsonObject{{QStringLiteral("error"), 1}}, 404);
        QTest::newRow("HTML instead of an image") << testing::ScriptedReply::html();
        QTest::newRow("connection dropped") << testing::ScriptedReply::drop();
    }

    void failedNetworkImageShowsTheFallback()
    {
        QFETCH(testing::ScriptedReply, reply);
        testing::ScriptedHttpServer server;
        const QString path = QStringLiteral("/uploads/%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
        server.on(path, reply);

        CustomImageView view(server.url(path).toString(), {.height = 50, .width = 50});
        view.resize(view.sizeHint());
        QSignalSpy finished(&view, &CustomImageView::loadStateChanged);
        QTRY_COMPARE(view.loadState(), CustomImageView::LoadState::failed);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().value<CustomImageView::LoadState>(), CustomImageView::LoadState::failed);
        QVERIFY(view.showsFallback());

        // The same picture as the fallback asset drawn in the same box with cover fit.
        CustomImageView fallback(CustomImageView::imageNotFound, {.height = 50, .width = 50, .fit = BoxFit::cover});
        fallback.resize(fallback.sizeHint());
        QCOMPARE(shot(view), shot(fallback));

        // A failure is not kept: the next view asks the server again.
        const int asked = server.requestCount(path);
        QVERIFY(asked >= 1);
        CustomImageView retry(server.url(path).toString(), {.height = 50, .width = 50});
        QTRY_COMPARE(retry.loadState(), CustomImageView::LoadState::failed);
        QVERIFY(server.requestCount(path) > asked);
    }

    void viewGoneBeforeTheReplyIsLeftAlone()
    {
        testing::ScriptedHttpServer server;
        testing::ScriptedReply reply = testing::ScriptedReply::raw(solidPng(Qt::green), "image/png");
        reply.delayMs = 100;
        server.on(QStringLiteral("/uploads/late.png"), reply);
        auto view = std::make_unique<CustomImageView>(server.url(QStringLiteral("/uploads/late.png")).toString());
        QTRY_COMPARE(server.requestCount(QStringLiteral("/uploads/late.png")), 1);
        view.reset();
        // The reply still arrives and is cached; nothing touches the destroyed view.
        CustomImageView after(server.url(QStringLiteral("/uploads/late.png")).toString());
        QTRY_COMPARE(after.loadState(), CustomImageView::LoadState::loaded);
    }
};

VELMORANDA_TEST(CustomImageViewTest)

#include "custom_image_view_test.moc"
