#include "presentation/training_graphics/tg_analytics_assets.h"
#include "presentation/training_graphics/tg_analytics_modal_sheet.h"
#include "presentation/training_graphics/tg_analytics_overlay.h"
#include "presentation/training_graphics/tg_analytics_overlay_input.h"
#include "presentation/training_graphics/tg_analytics_overlay_view.h"
#include "presentation/training_graphics/tg_analytics_text_entry_panel.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Types any text (the test library's own typing knows Latin-1 only).
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Pixels of the image close to a colour.
int pixelsNear(const QImage &image, QColor color, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    area = area.intersected(image.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += (std::abs(c.red() - color.red()) < 40 && std::abs(c.green() - color.green()) < 40
                      && std::abs(c.blue() - color.blue()) < 40)
                ? 1
                : 0;
        }
    }
    return count;
}

std::shared_ptr<TgStamp> stampAt(const QString &id, const QString &asset, QPointF pos, double size = 100)
{
    auto stamp = std::make_shared<TgStamp>();
    stamp->id = id;
    stamp->asset = asset;
    stamp->pos = pos;
    stamp->size = size;
    stamp->opacity = 1;
    stamp->layer = u"analytics"_qs;
    return stamp;
}

// An overlay over a white host view, in a shown window of the given size; the test clock runs
// the overlay's per-frame drag steps.
struct OverlayFixture
{
    explicit OverlayFixture(QSize size = QSize(1050, 680))
    {
        overlay = new TgAnalyticsOverlay(&controller);
        auto *host = new QWidget();
        host->setObjectName(u"hostView"_qs);
        host->setAutoFillBackground(true);
        QPalette palette = host->palette();
        palette.setColor(QPalette::Window, Qt::white);
        host->setPalette(palette);
        overlay->setChild(host);
        window = testing::showInWindow(overlay, size);
    }

    ~OverlayFixture() { delete window; }

    QWidget *drawingLayer() const { return testing::findByName<QWidget>(window, u"tgAnalyticsDrawingLayer"_qs); }

    void drag(const QList<QPoint> &points)
    {
        QWidget *layer = drawingLayer();
        QTest::mousePress(layer, Qt::LeftButton, {}, points.first());
        for (qsizetype i = 1; i < points.size(); ++i) {
            QTest::mouseMove(layer, points.at(i));
            clock.advance(17ms);
        }
        QTest::mouseRelease(layer, Qt::LeftButton, {}, points.last());
    }

    void tap(QPoint point) { QTest::mouseClick(drawingLayer(), Qt::LeftButton, {}, point); }

    // Nothing selected, so no selection frame shows in a picture.
    void deselect() { controller.selectAt(QPointF(5000, 5000)); }

    TgAnalyticsTextEntryPanel *textPanel() const
    {
        TgAnalyticsModalSheet *sheet = overlay->textEntrySheet();
        return sheet ? qobject_cast<TgAnalyticsTextEntryPanel *>(sheet->panel()) : nullptr;
    }

    QPlainTextEdit *textInput() const
    {
        return testing::findByName<QPlainTextEdit>(textPanel(), u"tgAnalyticsTextInput"_qs);
    }

    testing::ManualClock clock;
    QList<TgElementMaps> mutations;
    TgAnalyticsOverlayController controller{
        [this](const QString &, const TgElementMaps &maps) { mutations.append(maps); }, u"video-match:7"_qs};
    TgAnalyticsOverlay *overlay = nullptr;
    QWidget *window = nullptr;
};

} // namespace

// The overlay widget driven by the mouse over a host view, offscreen.
class TgAnalyticsOverlayViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { TgAnalyticsOverlayController::clearSessionCacheForTesting(); }

    void drawingByMouseAddsOneElementAndOneUndoStep_data()
    {
        QTest::addColumn<TgAnalyticsTool>("tool");
        QTest::addColumn<int>("kind");
        QTest::newRow("arrow") << TgAnalyticsTool::arrow << int(TgElementKind::line);
        QTest::newRow("free line") << TgAnalyticsTool::freeDraw << int(TgElementKind::polyline);
        QTest::newRow("circle") << TgAnalyticsTool::circle << int(TgElementKind::circle);
        QTest::newRow("zone") << TgAnalyticsTool::zone << int(TgElementKind::zone);
    }

    void drawingByMouseAddsOneElementAndOneUndoStep()
    {
        QFETCH(TgAnalyticsTool, tool);
        QFETCH(int, kind);
        OverlayFixture f;
        QCOMPARE(f.overlay->size(), QSize(1050, 680));
        f.controller.setTool(tool);
        f.drag({{100, 100}, {150, 120}, {200, 150}, {300, 200}});

        QCOMPARE(f.controller.elementCount(), 1);
        QCOMPARE(int(f.controller.elements().first()->elementKind()), kind);
        QCOMPARE(f.controller.undoDepth(), 1);
        QCOMPARE(f.mutations.size(), 1);
        QVERIFY(!f.controller.previewElement());

        f.controller.undo();
        QCOMPARE(f.controller.elementCount(), 0);
    }

    void arrowEndsFollowThePointerInSceneUnits()
    {
        // Half the scene's size: one pixel is two scene units.
        OverlayFixture f(QSize(525, 340));
        f.controller.setTool(TgAnalyticsTool::arrow);
        f.drag({{50, 40}, {80, 60}, {150, 100}});
        const auto *line = tgAs<TgLine>(f.controller.elements().value(0));
        QVERIFY(line);
        QCOMPARE(line->a, QPointF(100, 80));
        QCOMPARE(line->b, QPointF(300, 200));
        QCOMPARE(line->color, f.controller.drawColor());
        QCOMPARE(line->name, std::optional<QString>(u"analytics_arrow"_qs));
    }

    void previewShowsWhileDragging()
    {
        OverlayFixture f;
        f.controller.setTool(TgAnalyticsTool::zone);
        QWidget *layer = f.drawingLayer();
        QTest::mousePress(layer, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(layer, QPoint(250, 180));
        f.clock.advance(17ms);
        QVERIFY(f.controller.previewElement());
        QCOMPARE(f.controller.previewElement()->bounds().right() >= 250, true);
        QCOMPARE(f.controller.elementCount(), 0);
        QTest::mouseRelease(layer, Qt::LeftButton, {}, QPoint(250, 180));
        QCOMPARE(f.controller.elementCount(), 1);
    }

    void selectingAndDraggingMovesTheElement()
    {
        OverlayFixture f;
        f.controller.setTool(TgAnalyticsTool::arrow);
        f.drag({{100, 300}, {200, 300}, {300, 300}});
        f.controller.setTool(TgAnalyticsTool::select);
        QVERIFY(f.controller.hasSelection()); // a new element comes selected
        f.tap({900, 80});
        QVERIFY(!f.controller.hasSelection());
        const qsizetype undoBefore = f.controller.undoDepth();
        const qsizetype mutationsBefore = f.mutations.size();

        f.tap({200, 302});
        QVERIFY(f.controller.hasSelection());
        QCOMPARE(f.controller.undoDepth(), undoBefore); // selecting is no change

        f.drag({{200, 300}, {220, 330}, {260, 350}, {300, 380}});
        const auto *line = tgAs<TgLine>(f.controller.elements().first());
        QCOMPARE(line->a, QPointF(200, 380));
        QCOMPARE(line->b, QPointF(400, 380));
        QCOMPARE(f.controller.undoDepth(), undoBefore + 1);
        QCOMPARE(f.mutations.size(), mutationsBefore + 1);

        // A press on empty space clears the selection and changes nothing.
        f.tap({900, 80});
        QVERIFY(!f.controller.hasSelection());
        QCOMPARE(f.controller.undoDepth(), undoBefore + 1);
    }

    void dragOnTheRotationHandleTurnsTheElement()
    {
        OverlayFixture f;
        auto stamp = stampAt(u"cone"_qs, u"velmoranda://cone"_qs, {500, 400}, 60);
        f.controller.addElement(stamp); // selected as it is added
        const QRectF frame = stamp->bounds().adjusted(-9, -9, 9, 9);
        const QPointF handle = tgAnalyticsRotationHandle(frame, 34);
        // From straight above the centre to its right: a quarter turn clockwise.
        f.drag({handle.toPoint(), QPoint(560, 380), QPoint(600, 400)});
        const auto *turned = tgAs<TgStamp>(f.controller.elements().first());
        QVERIFY(std::abs(turned->rotation - M_PI / 2) < 0.02);
        QCOMPARE(turned->pos, QPointF(500, 400));
    }

    void tapToolsIgnoreDrags()
    {
        OverlayFixture f;
        f.controller.setTool(TgAnalyticsTool::note);
        f.drag({{400, 300}, {420, 310}, {440, 320}});
        QVERIFY(!f.overlay->textEntrySheet());
        f.tap({400, 300});
        QVERIFY(f.textPanel());
        QVERIFY(f.textPanel()->isNote());
    }

    void textPanelAddsATextLabel()
    {
        OverlayFixture f;
        f.controller.setTool(TgAnalyticsTool::text);
        f.controller.setDrawColor(0xFF1976D2);
        f.tap({300, 200});
        TgAnalyticsTextEntryPanel *panel = f.textPanel();
        QVERIFY(panel);
        QVERIFY(!panel->isNote());
        QCOMPARE(f.overlay->textEntrySheet()->accessibleName(), u"Закрыть ввод текста"_qs);
        QCOMPARE(testing::findByName<QLabel>(panel, u"tgAnalyticsTextTitle"_qs)->text(), u"Текст на поле"_qs);
        QCOMPARE(f.textInput()->placeholderText(), u"Введите подпись"_qs);

        typeText(f.textInput(), u"  Прессинг  "_qs);
        QTest::keyClick(f.textInput(), Qt::Key_Return); // Enter adds the caption at once
        QVERIFY(f.overlay->textEntrySheet()->isDismissing());

        QCOMPARE(f.controller.elementCount(), 1);
        const auto *text = tgAs<TgText>(f.controller.elements().first());
        QVERIFY(text);
        QCOMPARE(text->text, u"Прессинг"_qs);
        QCOMPARE(text->position, QPointF(300, 200));
        QCOMPARE(text->color, TgColor(0xFF1976D2));
        QCOMPARE(text->size, 25.0);
        QCOMPARE(text->name, std::optional<QString>(u"analytics_text"_qs));
        QCOMPARE(f.controller.undoDepth(), 1);
    }

    void textPanelAddsANoteStampedWithTheHostTime()
    {
        OverlayFixture f;
        f.controller.setTool(TgAnalyticsTool::note);
        f.overlay->setElapsedMs(75400);
        f.tap({500, 340});
        TgAnalyticsTextEntryPanel *panel = f.textPanel();
        QVERIFY(panel);
        QCOMPARE(panel->elapsedLabel(), u"1:15"_qs);
        QCOMPARE(testing::findByName<QLabel>(panel, u"tgAnalyticsTextSubtitle"_qs)->text(),
                 u"Стоп-кадр 1:15 · заметка сохранится вместе с разбором"_qs);
        QCOMPARE(f.overlay->textEntrySheet()->accessibleName(), u"Закрыть заметку"_qs);

        typeText(f.textInput(), u"Потеря"_qs);
        QTest::keyClick(f.textInput(), Qt::Key_Return); // a new line, not the end of the note
        typeText(f.textInput(), u"мяча"_qs);
        QCOMPARE(f.controller.elementCount(), 0);
        // Playback went on while the note was typed: the note takes the time of its adding.
        f.overlay->setElapsedMs(3600000);
        testing::click(testing::findByName<QPushButton>(panel, u"tgAnalyticsTextSubmit"_qs));

        QCOMPARE(f.controller.elementCount(), 1);
        const auto *note = tgAs<TgText>(f.controller.elements().first());
        QCOMPARE(note->text, u"ЗАМЕТКА · 60:00\nПотеря\nмяча"_qs);
        QCOMPARE(note->name, std::optional<QString>(u"analytics_note:3600000"_qs));
        QCOMPARE(note->color, TgColor(0xFF17201B));
        QCOMPARE(note->size, 22.0);
        QCOMPARE(note->position, QPointF(500, 340));
    }

    void closingTheEntryAddsNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << u"cancel"_qs;
        QTest::newRow("close button") << u"close"_qs;
        QTest::newRow("barrier") << u"barrier"_qs;
        QTest::newRow("escape") << u"escape"_qs;
        QTest::newRow("blank text") << u"blank"_qs;
    }

    void closingTheEntryAddsNothing()
    {
        QFETCH(QString, how);
        OverlayFixture f;
        f.controller.setTool(TgAnalyticsTool::text);
        f.tap({300, 200});
        TgAnalyticsTextEntryPanel *panel = f.textPanel();
        QVERIFY(panel);
        TgAnalyticsModalSheet *sheet = f.overlay->textEntrySheet();
        QSignalSpy dismissed(sheet, &TgAnalyticsModalSheet::dismissed);
        if (how != u"blank")
            typeText(f.textInput(), u"Слова"_qs);
        else
            typeText(f.textInput(), u"   "_qs);

        if (how == u"cancel")
            testing::click(testing::findByName<QPushButton>(panel, u"tgAnalyticsTextCancel"_qs));
        else if (how == u"close")
            testing::click(testing::findByName<QAbstractButton>(panel, u"tgAnalyticsTextClose"_qs));
        else if (how == u"barrier")
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(40, 40));
        else if (how == u"escape")
            QTest::keyClick(f.textInput(), Qt::Key_Escape);
        else
            testing::click(testing::findByName<QPushButton>(panel, u"tgAnalyticsTextSubmit"_qs));

        QCOMPARE(dismissed.size(), 1);
        QCOMPARE(f.controller.elementCount(), 0);
        QCOMPARE(f.mutations.size(), 0);
        QTRY_VERIFY(!f.overlay->textEntrySheet()); // it leaves and is gone
    }

    void clickOnThePanelItselfKeepsItOpen()
    {
        OverlayFixture f;
        f.controller.setTool(TgAnalyticsTool::note);
        f.tap({300, 200});
        TgAnalyticsModalSheet *sheet = f.overlay->textEntrySheet();
        // It slides in from the right to 12 from the window's right edge.
        QTRY_COMPARE(sheet->panel()->geometry().right(), f.window->width() - 13);
        QCOMPARE(sheet->panel()->width(), 460);
        QTest::mouseClick(sheet, Qt::LeftButton, {}, sheet->panel()->geometry().topLeft() + QPoint(30, 4));
        QVERIFY(!sheet->isDismissing());
    }

    void pasteReplacesTheSelectionOrGoesInAtTheCaret()
    {
        OverlayFixture f;
        f.controller.setTool(TgAnalyticsTool::text);
        f.tap({300, 200});
        QPlainTextEdit *input = f.textInput();
        QAbstractButton *paste = testing::findByName<QAbstractButton>(f.textPanel(), u"tgAnalyticsTextPaste"_qs);
        QCOMPARE(paste->toolTip(), u"Вставить из буфера"_qs);

        QGuiApplication::clipboard()->setText(u"Мяч"_qs);
        testing::click(paste); // an untouched field
        QCOMPARE(input->toPlainText(), u"Мяч"_qs);
        QCOMPARE(input->textCursor().position(), 3);

        input->setPlainText(u"один два три"_qs);
        QTextCursor cursor = input->textCursor();
        cursor.setPosition(5);
        cursor.setPosition(8, QTextCursor::KeepAnchor);
        input->setTextCursor(cursor);
        testing::click(paste);
        QCOMPARE(input->toPlainText(), u"один Мяч три"_qs);
        QCOMPARE(input->textCursor().position(), 8);

        QGuiApplication::clipboard()->clear();
        testing::click(paste);
        QCOMPARE(input->toPlainText(), u"один Мяч три"_qs);
    }

    void entryResultAfterTheOverlayIsGoneIsDropped()
    {
        OverlayFixture f;
        f.controller.setTool(TgAnalyticsTool::text);
        f.tap({300, 200});
        QPointer<TgAnalyticsTextEntryPanel> panel = f.textPanel();
        typeText(f.textInput(), u"Поздно"_qs);
        delete f.overlay;
        QVERIFY(panel);
        testing::click(testing::findByName<QPushButton>(panel, u"tgAnalyticsTextSubmit"_qs));
        QCOMPARE(f.controller.elementCount(), 0);
    }

    void stampToolsPlaceOnATap()
    {
        OverlayFixture f;
        f.controller.setTool(TgAnalyticsTool::player);
        f.tap({210, 120});
        const auto *stamp = tgAs<TgStamp>(f.controller.elements().value(0));
        QVERIFY(stamp);
        QCOMPARE(stamp->pos, QPointF(210, 120));
        QCOMPARE(TgAnalyticsAssets::queryValue(stamp->asset, u"ring"_qs), std::optional<QString>(u"4293212469"_qs));
        QCOMPARE(f.controller.undoDepth(), 1);
    }

    void disabledOverlayLetsThePointerReachTheHost()
    {
        OverlayFixture f;
        auto *button = new QPushButton(u"Хост"_qs);
        button->setObjectName(u"hostButton"_qs);
        f.overlay->setChild(button);
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        QSignalSpy clicked(button, &QPushButton::clicked);
        f.controller.setTool(TgAnalyticsTool::ball);
        QWindow *window = f.window->windowHandle();

        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(400, 300));
        QCOMPARE(clicked.size(), 0);
        QCOMPARE(f.controller.elementCount(), 1);

        f.overlay->setGesturesEnabled(false);
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(600, 300));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(f.controller.elementCount(), 1);
    }

    void attachedOverlayFollowsItsHost()
    {
        testing::ManualClock clock;
        TgAnalyticsOverlayController controller({}, u"tracker:live"_qs);
        QWidget host;
        host.resize(400, 300);
        auto *hostButton = new QPushButton(u"Карта"_qs, &host);
        hostButton->setGeometry(10, 10, 100, 30);
        host.show();
        auto *overlay = new TgAnalyticsOverlay(&controller);
        overlay->attachTo(&host);
        QCOMPARE(overlay->parentWidget(), &host);
        QCOMPARE(overlay->geometry(), QRect(0, 0, 400, 300));
        host.resize(800, 600);
        QCOMPARE(overlay->geometry(), QRect(0, 0, 800, 600));
        QCOMPARE(overlay->input()->viewSize(), QSizeF(800, 600));

        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QSignalSpy clicked(hostButton, &QPushButton::clicked);
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(50, 25));
        QCOMPARE(clicked.size(), 0); // the overlay takes the pointer while on
        overlay->setGesturesEnabled(false);
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(50, 25));
        QCOMPARE(clicked.size(), 1);
    }

    void renderingShowsTheDrawnElement()
    {
        OverlayFixture f;
        f.controller.setTool(TgAnalyticsTool::arrow);
        f.controller.setDrawColor(0xFF1976D2);
        f.controller.setStrokeWidth(12);
        f.drag({{100, 500}, {300, 500}, {600, 500}});
        f.deselect();

        const QImage image = f.overlay->grab().toImage();
        const QColor blue(0x19, 0x76, 0xD2);
        QVERIFY(pixelsNear(image, blue, QRect(200, 490, 300, 20)) > 2000);
        QCOMPARE(pixelsNear(image, blue, QRect(200, 100, 300, 200)), 0);
        // The host view shows around it.
        QCOMPARE(image.pixelColor(50, 50), QColor(Qt::white));
    }

    void assetStampsShowUnderTheDrawing()
    {
        OverlayFixture f;
        // A board image placed from the library: no colour, drawn by the image layer.
        f.controller.setStampObject({u"assets/training/stamps/test/blue.png"_qs, u"Синий"_qs, u"Тест"_qs, 100,
                                     std::nullopt, {}});
        f.tap({300, 300});
        const auto *stamp = tgAs<TgStamp>(f.controller.elements().value(0));
        QVERIFY(stamp);
        QCOMPARE(stamp->opacity, 0.8);
        QVERIFY(!stamp->color);

        f.controller.setStampObject({u"assets/training/stamps/test/green.svg"_qs, u"Зелёный"_qs, u"Тест"_qs, 100,
                                     std::nullopt, {}});
        f.tap({700, 300});
        f.controller.setTool(TgAnalyticsTool::arrow);
        f.controller.setDrawColor(0xFFE53935);
        f.controller.setStrokeWidth(16);
        f.drag({{200, 300}, {500, 300}, {800, 300}});
        f.deselect();

        const QImage image = f.overlay->grab().toImage();
        // The raster stamp's box is 100 x 100 around (300, 300), the SVG's around (700, 300);
        // at opacity 0.8 over white they read as light blue and light green.
        const QColor paleBlue(51, 51, 255);
        const QColor paleGreen(51, 255, 51);
        QVERIFY(pixelsNear(image, paleBlue, QRect(255, 255, 90, 30)) > 1500);
        QVERIFY(pixelsNear(image, paleGreen, QRect(655, 255, 90, 30)) > 1500);
        // The arrow drawn later lies on top of both.
        QCOMPARE(pixelsNear(image, QColor(0xE5, 0x39, 0x35), QRect(290, 296, 20, 8)), 20 * 8);
        QCOMPARE(pixelsNear(image, QColor(0xE5, 0x39, 0x35), QRect(690, 296, 20, 8)), 20 * 8);

        // Dragging the image stamp moves its picture.
        f.controller.setTool(TgAnalyticsTool::select);
        // Grabbed above the arrow's own bounds, which reach 26 units around its line.
        f.drag({{300, 258}, {300, 400}, {300, 508}});
        QCOMPARE(tgAs<TgStamp>(f.controller.elements().first())->pos, QPointF(300, 550));
        f.deselect();
        const QImage moved = f.overlay->grab().toImage();
        QCOMPARE(pixelsNear(moved, paleBlue, QRect(255, 255, 90, 30)), 0);
        QVERIFY(pixelsNear(moved, paleBlue, QRect(255, 505, 90, 30)) > 1500);
    }

    void brokenPicturesShowTheCategoryIconOrNothing()
    {
        OverlayFixture f;
        f.controller.addElement(stampAt(u"broken"_qs, u"assets/training/stamps/test/broken.png"_qs, {300, 300}));
        auto tinted = stampAt(u"tinted"_qs, u"assets/training/stamps/test/broken.png"_qs, {600, 300});
        tinted->color = 0xFF1976D2;
        f.controller.addElement(tinted);
        f.controller.addElement(stampAt(u"missing"_qs, u"assets/training/stamps/test/missing.svg"_qs, {850, 300}));
        f.deselect();

        const QImage image = f.overlay->grab().toImage();
        QVERIFY(pixelsNear(image, QColor(0x0D, 0x7B, 0x42), QRect(250, 250, 100, 100)) > 200);
        QVERIFY(pixelsNear(image, QColor(0x19, 0x76, 0xD2), QRect(550, 250, 100, 100)) > 200);
        QCOMPARE(pixelsNear(image, QColor(Qt::white), QRect(800, 250, 100, 100)), 100 * 100);
    }

    void anotherControllerShowsItsOwnElements()
    {
        OverlayFixture f;
        f.controller.setTool(TgAnalyticsTool::arrow);
        f.drag({{100, 100}, {400, 100}});
        TgAnalyticsOverlayController other({}, u"video-match:8"_qs);
        f.overlay->setController(&other);
        other.setTool(TgAnalyticsTool::circle);
        f.drag({{500, 400}, {540, 400}});
        QCOMPARE(f.controller.elementCount(), 1);
        QCOMPARE(other.elementCount(), 1);
        QCOMPARE(int(other.elements().first()->elementKind()), int(TgElementKind::circle));
        f.overlay->setController(&f.controller);
    }
};

VELMORANDA_TEST(TgAnalyticsOverlayViewTest)
#include "tg_analytics_overlay_view_test.moc"
