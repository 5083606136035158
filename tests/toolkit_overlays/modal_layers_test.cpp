#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "tests/toolkit_overlays/awaited.h"
#include "toolkit/bottom_sheet.h"
#include "toolkit/content_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// A body that asks for a known height and takes whatever it is given.
class SizedContent : public QWidget
{
public:
    explicit SizedContent(int height)
        : m_height(height)
    {
    }

    QSize sizeHint() const override { return {200, m_height}; }

private:
    int m_height;
};

// A sheet body of a known height with a button that hands back a result.
QWidget *sheetContent(int height, const QString &result = QStringLiteral("chosen"))
{
    auto *content = new SizedContent(height);
    auto *layout = new QVBoxLayout(content);
    auto *grip = new QLabel(QStringLiteral("title"), content);
    grip->setObjectName(QStringLiteral("grip"));
    layout->addWidget(grip);
    auto *choose = new QPushButton(QStringLiteral("choose"), content);
    choose->setObjectName(QStringLiteral("choose"));
    layout->addWidget(choose);
    QObject::connect(choose, &QPushButton::clicked, content,
                     [content, result] { toolkit::ModalLayer::finishFrom(content, result); });
    return content;
}

std::unique_ptr<QWidget> window800x1000()
{
    auto window = std::make_unique<QWidget>();
    window->resize(800, 1000);
    window->show();
    return window;
}

} // namespace

class ModalLayersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSheetGivesTheResultItsContentHandsBack()
    {
        auto window = window800x1000();
        testing::Awaited<QVariant> answer(toolkit::BottomSheet::show(window.get(), sheetContent(300)));
        auto *sheet = window->findChild<toolkit::BottomSheet *>(QStringLiteral("bottomSheet"));
        QVERIFY(sheet);
        QTRY_COMPARE(sheet->panel()->geometry(), QRect(0, 700, 800, 300));
        testing::click(testing::findByName<QPushButton>(sheet, QStringLiteral("choose")));
        QTRY_VERIFY(answer.isDone());
        QCOMPARE(answer.value(), QVariant(QStringLiteral("chosen")));
    }

    void theBarrierClosesOnlyWhenAllowed_data()
    {
        QTest::addColumn<bool>("barrierDismissible");
        QTest::newRow("barrier closes") << true;
        QTest::newRow("barrier does not close") << false;
    }

    void theBarrierClosesOnlyWhenAllowed()
    {
        QFETCH(bool, barrierDismissible);
        auto window = window800x1000();
        toolkit::ContentDialogOptions options;
        options.barrierDismissible = barrierDismissible;
        testing::Awaited<QVariant> answer(toolkit::ContentDialog::show(window.get(), sheetContent(200), options));
        QPointer<toolkit::ModalLayer> dialog = window->findChild<toolkit::ModalLayer *>(QStringLiteral("contentDialog"));
        QVERIFY(dialog);
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(10, 10));
        QCoreApplication::processEvents();
        QCOMPARE(answer.isDone(), barrierDismissible);
        if (barrierDismissible) {
            QVERIFY(!answer.value().isValid());
            QTRY_VERIFY(dialog.isNull());
            return;
        }
        // A press on the card itself never closes it, and Escape still does, without a result.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, dialog->panel()->geometry().center());
        QCoreApplication::processEvents();
        QVERIFY(!answer.isDone());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(answer.isDone());
        QVERIFY(!answer.value().isValid());
    }

    void aLayerGoneWithItsWindowStillAnswers()
    {
        auto window = window800x1000();
        testing::Awaited<QVariant> answer(toolkit::ContentDialog::show(window.get(), sheetContent(200)));
        window.reset();
        QTRY_VERIFY(answer.isDone());
        QVERIFY(!answer.value().isValid());
    }

    void aSheetStartsAtItsShareAndDragsWithinItsBounds()
    {
        auto window = window800x1000();
        toolkit::BottomSheetOptions options;
        options.heightShare = 0.6;
        options.minHeightShare = 0.4;
        options.maxHeightShare = 0.9;
        auto *sheet = toolkit::BottomSheet::open(window.get(), sheetContent(100), options);
        QTRY_COMPARE(sheet->panel()->geometry(), QRect(0, 400, 800, 600));
        QTRY_VERIFY(!sheet->panel()->graphicsEffect()); // fully in
        auto *grip = testing::findByName<QLabel>(sheet, QStringLiteral("grip"));

        testing::dragSheet(grip, -500); // far up: held at 90 %
        QCOMPARE(sheet->restingHeight(), 900);
        QCOMPARE(sheet->panel()->geometry().top(), 100);
        testing::dragSheet(grip, 400); // to 50 %: rests there
        QCOMPARE(sheet->restingHeight(), 500);
        QVERIFY(!sheet->isDismissing());

        window->resize(800, 800); // the share, not the pixels, is kept
        QTRY_COMPARE(sheet->panel()->height(), 400);
    }

    void aDragBelowTheLowerBoundCloses_data()
    {
        QTest::addColumn<double>("minShare");
        QTest::addColumn<int>("drag");
        QTest::addColumn<bool>("closes");
        // Starting height 600 of 1000.
        QTest::newRow("to 41 % with a 40 % floor") << 0.4 << 190 << false;
        QTest::newRow("to 39 % with a 40 % floor") << 0.4 << 210 << true;
        // Without a floor the bound is 60 % of the starting height: 360.
        QTest::newRow("to 370 px, no floor") << 0.0 << 230 << false;
        QTest::newRow("to 350 px, no floor") << 0.0 << 250 << true;
    }

    void aDragBelowTheLowerBoundCloses()
    {
        QFETCH(double, minShare);
        QFETCH(int, drag);
        QFETCH(bool, closes);
        auto window = window800x1000();
        toolkit::BottomSheetOptions options;
        options.heightShare = 0.6;
        options.minHeightShare = minShare;
        auto *sheet = toolkit::BottomSheet::open(window.get(), sheetContent(100), options);
        testing::Awaited<QVariant> answer(toolkit::ModalLayer::result(sheet));
        QTRY_COMPARE(sheet->panel()->height(), 600);
        testing::dragSheet(testing::findByName<QLabel>(sheet, QStringLiteral("grip")), drag);
        QCOMPARE(sheet->isDismissing(), closes);
        QTRY_COMPARE(answer.isDone(), closes);
    }

    void aSheetNeverGrowsPastItsCap()
    {
        auto window = window800x1000();
        auto *sheet = toolkit::BottomSheet::open(window.get(), sheetContent(2000));
        QTRY_COMPARE(sheet->panel()->geometry(), QRect(0, 100, 800, 900));
    }
};

VELMORANDA_TEST(ModalLayersTest)

#include "modal_layers_test.moc"
