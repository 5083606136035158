#include "presentation/training_graphics/tg_analytics_modal_sheet.h"
#include "presentation/training_graphics/tg_analytics_object_library_panel.h"
#include "presentation/training_graphics/tg_analytics_overlay.h"
#include "presentation/training_graphics/tg_analytics_overlay_input.h"
#include "presentation/training_graphics/tg_analytics_overlay_view.h"
#include "presentation/training_graphics/tg_analytics_toolbar_view.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

std::shared_ptr<TgLine> arrowLine(const QString &id, double width = 5)
{
    auto line = std::make_shared<TgLine>();
    line->id = id;
    line->a = {100, 100};
    line->b = {400, 100};
    line->width = width;
    line->color = 0xFFE53935;
    line->end = LineEnd::arrow;
    return line;
}

// A toolbar above an overlay, as the hosts lay them out, in a shown window.
struct ToolbarFixture
{
    explicit ToolbarFixture(QList<QVariantMap> players = {})
    {
        auto *content = new QWidget();
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        toolbar = new TgAnalyticsToolbar(&controller, u"Динамо U-14"_qs, std::move(players));
        overlay = new TgAnalyticsOverlay(&controller);
        layout->addWidget(toolbar);
        layout->addWidget(overlay, 1);
        window = testing::showInWindow(content, QSize(1200, 800));
    }

    ~ToolbarFixture() { delete window; }

    QAbstractButton *button(const QString &key) const
    {
        return testing::findByName<QAbstractButton>(window, u"tgAnalyticsToolbar_"_qs + key);
    }

    // Clicks a button even when it is disabled, as a user's click on a dimmed chip.
    void press(const QString &key) const
    {
        QAbstractButton *b = button(key);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }

    // Picks the menu row with the given text by clicking it in the open menu.
    static void pickFromMenu(QMenu *menu, const QString &text)
    {
        QVERIFY(menu->isVisible());
        for (QAction *action : menu->actions()) {
            if (action->text() == text) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        QFAIL(qPrintable(u"no menu row "_qs + text));
    }

    QAction *menuRow(QMenu *menu, const QString &text) const
    {
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    testing::ManualClock clock;
    TgAnalyticsOverlayController controller{{}, u"video-match:3"_qs};
    TgAnalyticsToolbar *toolbar = nullptr;
    TgAnalyticsOverlay *overlay = nullptr;
    QWidget *window = nullptr;
};

} // namespace

class TgAnalyticsToolbarViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { TgAnalyticsOverlayController::clearSessionCacheForTesting(); }

    void toolChipsSwitchTools_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<TgAnalyticsTool>("tool");
        QTest::newRow("free draw") << u"freeDraw"_qs << u"Рисовать"_qs << TgAnalyticsTool::freeDraw;
        QTest::newRow("arrow") << u"arrow"_qs << u"Стрелка"_qs << TgAnalyticsTool::arrow;
        QTest::newRow("circle") << u"circle"_qs << u"Круг"_qs << TgAnalyticsTool::circle;
        QTest::newRow("zone") << u"zone"_qs << u"Зона"_qs << TgAnalyticsTool::zone;
        QTest::newRow("text") << u"text"_qs << u"Текст"_qs << TgAnalyticsTool::text;
        QTest::newRow("note") << u"note"_qs << u"Заметка"_qs << TgAnalyticsTool::note;
    }

    void toolChipsSwitchTools()
    {
        QFETCH(QString, key);
        QFETCH(QString, label);
        QFETCH(TgAnalyticsTool, tool);
        ToolbarFixture f;
        QVERIFY(f.button(u"select"_qs)->isChecked());
        QCOMPARE(f.button(key)->text(), label);
        testing::click(f.button(key));
        QCOMPARE(f.controller.tool(), tool);
        QVERIFY(f.button(key)->isChecked());
        QVERIFY(!f.button(u"select"_qs)->isChecked());
        testing::click(f.button(u"select"_qs));
        QCOMPARE(f.controller.tool(), TgAnalyticsTool::select);
    }

    void lineKindChipsSetTheKind()
    {
        ToolbarFixture f;
        QVERIFY(f.button(u"normal"_qs)->isChecked());
        testing::click(f.button(u"wavy"_qs));
        QCOMPARE(f.controller.lineKind(), LineKind::wavy);
        QVERIFY(f.button(u"wavy"_qs)->isChecked());
        QVERIFY(!f.button(u"normal"_qs)->isChecked());
        QVERIFY(!f.toolbar->item(u"dotted"_qs)); // the model's dotted kind is not offered
    }

    void colourMenuRecoloursTheSelection()
    {
        ToolbarFixture f;
        f.controller.addElement(arrowLine(u"a"_qs));
        testing::click(f.button(u"color"_qs));
        QMenu *menu = f.toolbar->colorMenu();
        QCOMPARE(menu->actions().size(), 11);
        QCOMPARE(f.button(u"color"_qs)->toolTip(), u"Цвет"_qs);
        ToolbarFixture::pickFromMenu(menu, u"Синий"_qs);
        QCOMPARE(f.controller.drawColor(), TgColor(0xFF1976D2));
        QCOMPARE(tgAs<TgLine>(f.controller.elements().first())->color, TgColor(0xFF1976D2));
        QCOMPARE(f.controller.undoDepth(), 2);
    }

    void widthMenuMarksAndSetsTheWidth()
    {
        ToolbarFixture f;
        QCOMPARE(f.button(u"width"_qs)->text(), u"5 px"_qs);
        QCOMPARE(f.button(u"width"_qs)->toolTip(), u"Толщина линии"_qs);
        testing::click(f.button(u"width"_qs));
        QMenu *menu = f.toolbar->widthMenu();
        QStringList rows;
        for (QAction *action : menu->actions())
            rows << action->text();
        QCOMPARE(rows, (QStringList{u"3 px"_qs, u"5 px"_qs, u"8 px"_qs, u"12 px"_qs, u"16 px"_qs}));
        QVERIFY(f.menuRow(menu, u"5 px"_qs)->isChecked());
        QVERIFY(!f.menuRow(menu, u"12 px"_qs)->isChecked());
        ToolbarFixture::pickFromMenu(menu, u"12 px"_qs);
        QCOMPARE(f.controller.strokeWidth(), 12.0);
        QCOMPARE(f.button(u"width"_qs)->text(), u"12 px"_qs);

        // A width taken over from a selected element marks no row.
        f.controller.addElement(arrowLine(u"b"_qs, 7.5));
        QCOMPARE(f.button(u"width"_qs)->text(), u"7.5 px"_qs);
        testing::click(f.button(u"width"_qs));
        for (QAction *action : menu->actions())
            QVERIFY2(!action->isChecked(), qPrintable(action->text()));
    }

    void selectionActionsNeedASelection()
    {
        ToolbarFixture f;
        for (const QString &key : {u"smaller"_qs, u"larger"_qs, u"rotateLeft"_qs, u"rotateRight"_qs, u"delete"_qs,
                                  u"undo"_qs, u"redo"_qs, u"clear"_qs}) {
            QVERIFY2(!f.button(key)->isEnabled(), qPrintable(key));
            f.press(key);
        }
        QVERIFY(!f.controller.canUndo());
        QVERIFY(!f.toolbar->item(u"count"_qs)->isVisibleTo(f.window));

        f.controller.addElement(arrowLine(u"a"_qs));
        QVERIFY(f.button(u"larger"_qs)->isEnabled());
        testing::click(f.button(u"larger"_qs));
        const auto *line = tgAs<TgLine>(f.controller.elements().first());
        QCOMPARE(QLineF(line->a, line->b).length(), 300 * 1.16);
        testing::click(f.button(u"rotateRight"_qs));
        line = tgAs<TgLine>(f.controller.elements().first());
        QVERIFY(std::abs(QLineF(line->a, line->b).angle() - 345) < 1e-6); // a 15-degree turn on screen
        auto *badge = qobject_cast<QLabel *>(f.toolbar->item(u"count"_qs));
        QVERIFY(badge->isVisibleTo(f.window));
        QCOMPARE(badge->text(), u"1 объектов"_qs);

        testing::click(f.button(u"delete"_qs));
        QCOMPARE(f.controller.elementCount(), 0);
        QVERIFY(!badge->isVisibleTo(f.window));
    }

    void undoAndRedoButtons()
    {
        ToolbarFixture f;
        f.controller.addElement(arrowLine(u"a"_qs));
        QVERIFY(f.button(u"undo"_qs)->isEnabled());
        QVERIFY(!f.button(u"redo"_qs)->isEnabled());
        testing::click(f.button(u"undo"_qs));
        QCOMPARE(f.controller.elementCount(), 0);
        QVERIFY(!f.button(u"undo"_qs)->isEnabled());
        QVERIFY(f.button(u"redo"_qs)->isEnabled());
        testing::click(f.button(u"redo"_qs));
        QCOMPARE(f.controller.elementCount(), 1);
        QCOMPARE(f.button(u"redo"_qs)->isEnabled(), false);
    }

    void clearAsksFirst()
    {
        ToolbarFixture f;
        f.controller.addElement(arrowLine(u"a"_qs));
        f.controller.addElement(arrowLine(u"b"_qs));

        testing::click(f.button(u"clear"_qs));
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.window->findChild<QDialog *>(u"dialog"_qs)) && dialog->isVisible());
        QCOMPARE(testing::findByName<QLabel>(dialog, u"dialogTitle"_qs)->text(), u"Очистить разбор?"_qs);
        QCOMPARE(testing::findByName<QLabel>(dialog, u"dialogText"_qs)->text(),
                 u"Все стрелки, зоны, объекты и заметки этого разбора будут удалены."_qs);
        QCOMPARE(testing::findByName<QAbstractButton>(dialog, u"dialogConfirm"_qs)->text(), u"Очистить"_qs);
        testing::click(testing::findByName<QAbstractButton>(dialog, u"dialogCancel"_qs));
        QTRY_VERIFY(!f.window->findChild<QDialog *>(u"dialog"_qs));
        QCOMPARE(f.controller.elementCount(), 2);

        testing::click(f.button(u"clear"_qs));
        QTRY_VERIFY((dialog = f.window->findChild<QDialog *>(u"dialog"_qs)) && dialog->isVisible());
        testing::click(testing::findByName<QAbstractButton>(dialog, u"dialogConfirm"_qs));
        QTRY_COMPARE(f.controller.elementCount(), 0);
        QVERIFY(!f.button(u"clear"_qs)->isEnabled());

        // One step back restores everything.
        testing::click(f.button(u"undo"_qs));
        QCOMPARE(f.controller.elementCount(), 2);
    }

    void pickedLibraryObjectIsPlacedByTheNextTap()
    {
        ToolbarFixture f;
        QVERIFY(!f.button(u"objects"_qs)->isChecked());
        testing::click(f.button(u"objects"_qs));
        TgAnalyticsModalSheet *sheet = f.toolbar->objectLibrarySheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->accessibleName(), u"Закрыть библиотеку объектов"_qs);
        auto *panel = qobject_cast<TgAnalyticsObjectLibraryPanel *>(sheet->panel());
        QVERIFY(panel);
        QCOMPARE(testing::findByName<QLabel>(panel, u"tgAnalyticsObjectLibrarySubtitle"_qs)->accessibleName(),
                 u"Динамо U-14 · состав и библиотека редактора"_qs);

        QAbstractButton *cone = nullptr;
        for (QAbstractButton *card : panel->findChildren<QAbstractButton *>(u"tgAnalyticsObjectCard"_qs)) {
            if (card->property("asset").toString() == u"velmoranda://cone")
                cone = card;
        }
        QVERIFY(cone);
        QCOMPARE(cone->accessibleName(), u"Конус"_qs);
        testing::click(cone);
        QVERIFY(sheet->isDismissing());
        QCOMPARE(f.controller.tool(), TgAnalyticsTool::stamp);
        QCOMPARE(f.controller.stampAsset(), u"velmoranda://cone"_qs);
        QVERIFY(f.button(u"objects"_qs)->isChecked());

        QWidget *layer = testing::findByName<QWidget>(f.overlay, u"tgAnalyticsDrawingLayer"_qs);
        QTest::mouseClick(layer, Qt::LeftButton, {}, layer->rect().center());
        QCOMPARE(f.controller.elementCount(), 1);
        const auto *stamp = tgAs<TgStamp>(f.controller.elements().first());
        QCOMPARE(stamp->asset, u"velmoranda://cone"_qs);
        QCOMPARE(stamp->name, std::optional<QString>(u"Конус"_qs));
        QCOMPARE(stamp->size, 44.0);
        QCOMPARE(stamp->color, std::optional<TgColor>(0xFFFF8A00));
        QCOMPARE(stamp->pos, TgAnalyticsOverlayInput::toScene(layer->rect().center(), layer->size()));
    }

    void libraryClosesWithoutAResult_data()
    {
        QTest::addColumn<bool>("byBarrier");
        QTest::newRow("close button") << false;
        QTest::newRow("barrier") << true;
    }

    void libraryClosesWithoutAResult()
    {
        QFETCH(bool, byBarrier);
        ToolbarFixture f;
        testing::click(f.button(u"objects"_qs));
        TgAnalyticsModalSheet *sheet = f.toolbar->objectLibrarySheet();
        if (byBarrier)
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(20, 400));
        else
            testing::click(testing::findByName<QAbstractButton>(sheet, u"tgAnalyticsObjectLibraryClose"_qs));
        QVERIFY(sheet->isDismissing());
        QCOMPARE(f.controller.tool(), TgAnalyticsTool::select);
        QTRY_VERIFY(!f.toolbar->objectLibrarySheet());
    }
};

VELMORANDA_TEST(TgAnalyticsToolbarViewTest)
#include "tg_analytics_toolbar_view_test.moc"
