#include "core/utils/image_constant.h"
#include "tests/support/test_registry.h"
#include "widgets/custom_image_view.h"
#include "widgets/kit_assets.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>

class ImageConstantTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { KitAssets::ensureRegistered(); }

    void everyEntryShipsAReadableImage()
    {
        const QList<QStringView> entries = ImageConstant::entries();
        QCOMPARE(entries.size(), 106);
        int vectors = 0;
        QSet<QString> distinct;
        for (const QStringView entry : entries) {
            const QString path = entry.toString();
            distinct.insert(path);
            QVERIFY2(path.startsWith(QStringLiteral("assets/images/")), qPrintable(path));
            const QString resource = CustomImageView::resourcePath(entry);
            QVERIFY2(QFile::exists(resource), qPrintable(path));
            if (path.endsWith(QStringLiteral(".svg"))) {
                ++vectors;
                QVERIFY2(QSvgRenderer(resource).isValid(), qPrintable(path));
            } else {
                QVERIFY2(path.endsWith(QStringLiteral(".png")), qPrintable(path));
                QVERIFY2(!QImage(resource).isNull(), qPrintable(path));
            }
        }
        QCOMPARE(vectors, 62);
        QCOMPARE(distinct.size(), 106); // entries that differ only by a size suffix name other files
        QVERIFY(!QImage(CustomImageView::resourcePath(CustomImageView::imageNotFound)).isNull());
    }

    void entriesKeepTheirIrregularNames_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("path");
        QTest::newRow("imgIcDown") << ImageConstant::imgIcDown.toString()
                                   << QStringLiteral("assets/images/img_ic_down.svg");
        QTest::newRow("imgWaaitingRoomIcon") << ImageConstant::imgWaaitingRoomIcon.toString()
                                             << QStringLiteral("assets/images/room_icon.svg");
        QTest::newRow("imgIamge") << ImageConstant::imgIamge.toString() << QStringLiteral("assets/images/img_iamge.png");
        QTest::newRow("imgarrowDown") << ImageConstant::imgarrowDown.toString()
                                      << QStringLiteral("assets/images/down_arrow_icon.svg");
        QTest::newRow("imgRectangle39590x90") << ImageConstant::imgRectangle39590x90.toString()
                                              << QStringLiteral("assets/images/img_rectangle_395_90x90.png");
        QTest::newRow("imgIcEyeClose") << ImageConstant::imgIcEyeClose.toString()
                                       << QStringLiteral("assets/images/eye_close_icon.svg");
    }

    void entriesKeepTheirIrregularNames()
    {
        QFETCH(QString, entry);
        QFETCH(QString, path);
        QCOMPARE(entry, path);
        QCOMPARE(ImageConstant::imagePath.toString() + u'/' + path.section(u'/', -1), path);
    }
};

VELMORANDA_TEST(ImageConstantTest)

#include "image_constant_test.moc"
