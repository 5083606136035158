#include "presentation/workspace_os/velmoranda_workspace_folder_icon.h"
#include "presentation/workspace_os/velmoranda_workspace_icon.h"
#include "tests/support/test_registry.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

const QColor brandGreen(0x0B, 0x8F, 0x55);
const QColor darkGrey(0x29, 0x33, 0x2D);
const QColor moduleGrey(0x7F, 0x87, 0x82);

QImage renderIcon(VelmorandaWorkspaceIconKind kind, QSize box, const QColor &color, const QColor &accent)
{
    QImage image(box, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintWorkspaceIcon(painter, box, kind, color, accent);
    return image;
}

QImage renderFolder(int side, bool dots)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintWorkspaceFolderIcon(painter, QSizeF(side, side), QColor(0x8D, 0x94, 0x90), QColor(0xF2, 0xF3, 0xF2),
                             brandGreen, dots);
    return image;
}

// The opaque colours of an image, ignoring the blended pixels of anti-aliased edges.
QSet<QRgb> solidColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 255)
                colours.insert(pixel | 0xFF000000u);
        }
    }
    return colours;
}

bool anyPaintOutside(const QImage &image, const QRect &area)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!area.contains(x, y) && qAlpha(image.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

} // namespace

class WorkspaceIconsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyModuleKindDrawsTheGreyFolder_data()
    {
        QTest::addColumn<VelmorandaWorkspaceIconKind>("kind");
        using Kind = VelmorandaWorkspaceIconKind;
        for (const Kind kind : {Kind::teams, Kind::players, Kind::trainers, Kind::matches, Kind::trainings, Kind::plans,
                                Kind::tracker, Kind::testing, Kind::calendar, Kind::documents, Kind::video,
                                Kind::reports, Kind::medical, Kind::chat, Kind::parents})
            QTest::addRow("kind %d", int(kind)) << kind;
    }

    void everyModuleKindDrawsTheGreyFolder()
    {
        QFETCH(VelmorandaWorkspaceIconKind, kind);
        const QImage image = renderIcon(kind, QSize(96, 96), darkGrey, brandGreen);
        QCOMPARE(image, renderIcon(VelmorandaWorkspaceIconKind::teams, QSize(96, 96), darkGrey, brandGreen));
        const auto colours = solidColours(image);
        QVERIFY(colours.contains(moduleGrey.rgb()));
        QVERIFY(colours.contains(brandGreen.rgb()));
        QVERIFY(!colours.contains(darkGrey.rgb()));
    }

    void plainFolderUsesTheMainColourForItsOutline()
    {
        const auto colours = solidColours(renderIcon(VelmorandaWorkspaceIconKind::folder, QSize(96, 96), darkGrey, brandGreen));
        QVERIFY(colours.contains(darkGrey.rgb()));
        QVERIFY(!colours.contains(moduleGrey.rgb()));
    }

    void whiteSaveStaysWhite()
    {
        const auto colours = solidColours(renderIcon(VelmorandaWorkspaceIconKind::save, QSize(48, 48), Qt::white, Qt::white));
        QCOMPARE(colours, QSet<QRgb>{QColor(Qt::white).rgb()});
    }

    void wideBoxDrawsInItsTopLeftSquare()
    {
        const QImage wide = renderIcon(VelmorandaWorkspaceIconKind::close, QSize(96, 48), darkGrey, brandGreen);
        QVERIFY(!anyPaintOutside(wide, QRect(0, 0, 48, 48)));
        QCOMPARE(wide.copy(0, 0, 48, 48), renderIcon(VelmorandaWorkspaceIconKind::close, QSize(48, 48), darkGrey, brandGreen));
    }

    void kindsDrawDifferently()
    {
        QCOMPARE_NE(renderIcon(VelmorandaWorkspaceIconKind::document, QSize(48, 48), darkGrey, brandGreen),
                    renderIcon(VelmorandaWorkspaceIconKind::note, QSize(48, 48), darkGrey, brandGreen));
        QCOMPARE_NE(renderIcon(VelmorandaWorkspaceIconKind::back, QSize(48, 48), darkGrey, brandGreen),
                    renderIcon(VelmorandaWorkspaceIconKind::chevronRight, QSize(48, 48), darkGrey, brandGreen));
    }

    void folderStrokeAndDotsFollowTheBoxWithinLimits_data()
    {
        QTest::addColumn<qreal>("side");
        QTest::addColumn<qreal>("stroke");
        QTest::addColumn<qreal>("dotRadius");
        QTest::newRow("24 px: both at their minimum") << 24.0 << 2.2 << 0.75;
        QTest::newRow("40 px: stroke grows") << 40.0 << 2.88 << 0.75;
        QTest::newRow("64 px: stroke at its maximum") << 64.0 << 4.6 << 0.896;
        QTest::newRow("100 px: both at their maximum") << 100.0 << 4.6 << 1.25;
    }

    void folderStrokeAndDotsFollowTheBoxWithinLimits()
    {
        QFETCH(qreal, side);
        QFETCH(qreal, stroke);
        QFETCH(qreal, dotRadius);
        QCOMPARE(workspaceFolderStrokeWidth(side), stroke);
        QCOMPARE(workspaceFolderDotRadius(side), dotRadius);
    }

    void folderDotsAppearOnlyWhenAsked()
    {
        const QImage plain = renderFolder(100, false);
        const QImage dotted = renderFolder(100, true);
        QVERIFY(!solidColours(plain).contains(brandGreen.rgb()));
        // The middle dot sits at 73.5 % of the width and 64 % of the height.
        QCOMPARE(QColor(dotted.pixel(73, 64)), brandGreen);
        QCOMPARE(QColor(plain.pixel(73, 64)), QColor(0xF2, 0xF3, 0xF2));
    }

    void iconWidgetRepaintsItsNewKind()
    {
        VelmorandaWorkspaceIcon icon(VelmorandaWorkspaceIconKind::plus, 24, darkGrey, brandGreen);
        QCOMPARE(icon.size(), QSize(24, 24));
        const QImage before = icon.grab().toImage();
        icon.setKind(VelmorandaWorkspaceIconKind::close);
        QCOMPARE_NE(icon.grab().toImage(), before);
        icon.setIconSize(40);
        QCOMPARE(icon.size(), QSize(40, 40));
    }
};

VELMORANDA_TEST(WorkspaceIconsTest)

#include "workspace_icons_test.moc"
