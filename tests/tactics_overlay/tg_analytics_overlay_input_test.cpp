#include "presentation/training_graphics/tg_analytics_assets.h"
#include "presentation/training_graphics/tg_analytics_overlay.h"
#include "presentation/training_graphics/tg_analytics_overlay_input.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

using Mode = TgAnalyticsOverlayInput::TransformMode;

// The overlay's gestures on a view the size of the scene (one pixel per scene unit) unless a
// test says otherwise.
class TgAnalyticsOverlayInputTest : public QObject
{
    Q_OBJECT

private:
    struct Fixture
    {
        QList<TgElementMaps> mutations;
        TgAnalyticsOverlayController controller{
            [this](const QString &, const TgElementMaps &maps) { mutations.append(maps); }, u"tracker:1"_qs};
        TgAnalyticsOverlayInput input{&controller};

        void drag(QList<QPointF> points, testing::ManualClock &clock)
        {
            input.panStart(points.takeFirst());
            for (const QPointF &p : points) {
                input.panUpdate(p);
                clock.advance(std::chrono::milliseconds(17));
            }
            input.panEnd();
        }
    };

private Q_SLOTS:
    void init() { TgAnalyticsOverlayController::clearSessionCacheForTesting(); }

    void mapsTheViewOntoTheScene_data()
    {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("scene");
        QTest::newRow("half size") << QSizeF(525, 340) << QPointF(100, 100) << QPointF(200, 200);
        QTest::newRow("beyond the right edge") << QSizeF(525, 340) << QPointF(600, 10) << QPointF(1050, 20);
        QTest::newRow("above the top") << QSizeF(2100, 1360) << QPointF(210, -5) << QPointF(105, 0);
        QTest::newRow("stretched") << QSizeF(1050, 340) << QPointF(100, 100) << QPointF(100, 200);
    }

    void mapsTheViewOntoTheScene()
    {
        QFETCH(QSizeF, view);
        QFETCH(QPointF, point);
        QFETCH(QPointF, scene);
        QCOMPARE(TgAnalyticsOverlayInput::toScene(point, view), scene);
    }

    void scalesWithTheView_data()
    {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<double>("unitsPerPixel");
        QTest::addColumn<double>("handleRadius");
        QTest::addColumn<double>("freeDrawStep");
        QTest::newRow("small") << QSizeF(525, 340) << 2.0 << 28.0 << 4.8;
        QTest::newRow("large") << QSizeF(2100, 1360) << 0.5 << 14.0 << 3.0;
        QTest::newRow("tiny") << QSizeF(100, 100) << 10.5 << 42.0 << 25.2;
    }

    void scalesWithTheView()
    {
        QFETCH(QSizeF, view);
        QFETCH(double, unitsPerPixel);
        QFETCH(double, handleRadius);
        QFETCH(double, freeDrawStep);
        QCOMPARE(TgAnalyticsOverlayInput::sceneUnitsPerPixel(view), unitsPerPixel);
        QCOMPARE(TgAnalyticsOverlayInput::handleHitRadius(view), handleRadius);
        Fixture f;
        f.input.setViewSize(view);
        f.controller.setTool(TgAnalyticsTool::freeDraw);
        f.input.panStart({10, 10});
        QVERIFY(qFuzzyCompare(f.input.freeDrawStep(), freeDrawStep));
    }

    void circleNeedsEightUnits_data()
    {
        QTest::addColumn<double>("drag");
        QTest::addColumn<int>("added");
        QTest::newRow("five units") << 5.0 << 1;
        QTest::newRow("three units") << 3.0 << 0;
    }

    void circleNeedsEightUnits()
    {
        QFETCH(double, drag);
        QFETCH(int, added);
        testing::ManualClock clock;
        Fixture f;
        f.controller.setTool(TgAnalyticsTool::circle);
        f.drag({{400, 300}, {400 + drag, 300}}, clock);
        QCOMPARE(f.controller.elementCount(), added);
        QVERIFY(!f.controller.previewElement());
        QCOMPARE(f.mutations.size(), added);
        if (added) {
            const auto *circle = tgAs<TgCircle>(f.controller.elements().first());
            QCOMPARE(circle->radius, drag);
            QCOMPARE(circle->name, std::optional<QString>(u"analytics_circle"_qs));
            QCOMPARE(circle->layer, u"analytics"_qs);
            QVERIFY(circle->id.startsWith(u"circle_"));
            QCOMPARE(circle->fill >> 24, 20u); // draw colour at opacity 0.08
            QVERIFY(circle->createdAt);
        }
    }

    void shortArrowsAndZonesStillCount()
    {
        testing::ManualClock clock;
        Fixture f;
        f.controller.setTool(TgAnalyticsTool::arrow);
        f.drag({{100, 100}, {101, 100}}, clock);
        QCOMPARE(f.controller.elementCount(), 1);
        const auto *line = tgAs<TgLine>(f.controller.elements().first());
        QCOMPARE(line->end, LineEnd::arrow);
        QCOMPARE(line->arrowSize, 22.0);
        QCOMPARE(line->name, std::optional<QString>(u"analytics_arrow"_qs));

        f.controller.setTool(TgAnalyticsTool::zone);
        f.drag({{300, 300}, {300, 300}}, clock);
        QCOMPARE(f.controller.elementCount(), 2);
    }

    void zoneCornersStartTopLeft()
    {
        testing::ManualClock clock;
        Fixture f;
        f.controller.setStrokeWidth(8);
        f.controller.setTool(TgAnalyticsTool::zone);
        f.drag({{500, 400}, {420, 350}, {300, 200}}, clock);
        const auto *zone = tgAs<TgZone>(f.controller.elements().first());
        QCOMPARE(zone->points, (TgPoints{{300, 200}, {500, 200}, {500, 400}, {300, 400}}));
        QCOMPARE(zone->opacity, 0.16);
        QCOMPARE(zone->borderWidth, 6.0);
    }

    void freeLinePreviewsPlainAndCommitsTheLineKind()
    {
        testing::ManualClock clock;
        Fixture f;
        f.controller.setLineKind(LineKind::wavy);
        f.controller.setTool(TgAnalyticsTool::freeDraw);
        f.input.panStart({100, 100});
        f.input.panUpdate({101, 100}); // closer than the free-draw step: not collected
        clock.advance(std::chrono::milliseconds(17));
        QVERIFY(!f.controller.previewElement());
        f.input.panUpdate({120, 100});
        clock.advance(std::chrono::milliseconds(17));
        QCOMPARE(tgAs<TgPolyline>(f.controller.previewElement())->kind, LineKind::normal);
        f.input.panUpdate({140, 110});
        clock.advance(std::chrono::milliseconds(17));
        f.input.panEnd();
        const auto *line = tgAs<TgPolyline>(f.controller.elements().first());
        QCOMPARE(line->kind, LineKind::wavy);
        QCOMPARE(line->points, (TgPoints{{100, 100}, {120, 100}, {140, 110}}));
        QCOMPARE(line->arrowSize, 18.0);

        // A single point is dropped with its preview.
        f.drag({{500, 500}}, clock);
        QCOMPARE(f.controller.elementCount(), 1);
    }

    void dragPointsAreAppliedOncePerFrame()
    {
        testing::ManualClock clock;
        Fixture f;
        f.controller.setTool(TgAnalyticsTool::arrow);
        f.input.panStart({100, 100});
        QSignalSpy changed(&f.controller, &TgAnalyticsOverlayController::changed);
        for (int x = 110; x <= 200; x += 10)
            f.input.panUpdate({double(x), 100});
        QCOMPARE(changed.count(), 0);
        clock.advance(std::chrono::milliseconds(17));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(tgAs<TgLine>(f.controller.previewElement())->b, QPointF(200, 100));
        f.input.panUpdate({250, 100});
        f.input.panEnd(); // applies the pending point before committing
        QCOMPARE(tgAs<TgLine>(f.controller.elements().first())->b, QPointF(250, 100));
    }

    void movingTheSelectionIsOneStep()
    {
        testing::ManualClock clock;
        Fixture f;
        f.controller.setTool(TgAnalyticsTool::arrow);
        f.drag({{100, 300}, {300, 300}}, clock);
        f.controller.setTool(TgAnalyticsTool::select);
        const qsizetype depth = f.controller.undoDepth();
        f.mutations.clear();

        f.drag({{200, 300}, {210, 320}, {250, 350}}, clock);
        const auto *line = tgAs<TgLine>(f.controller.elements().first());
        QCOMPARE(line->a, QPointF(150, 350));
        QCOMPARE(line->b, QPointF(350, 350));
        QCOMPARE(f.controller.undoDepth(), depth + 1);
        QCOMPARE(f.mutations.size(), 1);
    }

    void handlesRotateAndResize()
    {
        testing::ManualClock clock;
        Fixture f;
        auto stamp = std::make_shared<TgStamp>();
        stamp->id = u"s"_qs;
        stamp->asset = u"velmoranda://ball"_qs;
        stamp->pos = {500, 300};
        stamp->size = 100;
        f.controller.addElement(stamp);

        // Frame: bounds grown by 9; rotation handle 34 above its top middle.
        const QPointF handle(500, 300 - 50 - 9 - 34);
        QCOMPARE(TgAnalyticsOverlayInput::hitTransformHandle(stamp, handle, f.input.viewSize()), Mode::rotate);
        QCOMPARE(TgAnalyticsOverlayInput::hitTransformHandle(stamp, {441, 241}, f.input.viewSize()), Mode::resize);
        QCOMPARE(TgAnalyticsOverlayInput::hitTransformHandle(stamp, {500, 300}, f.input.viewSize()), Mode::none);

        // Dragging the handle a quarter turn around the centre turns the stamp a quarter turn.
        f.drag({handle, {500 + 93, 300}}, clock);
        QVERIFY(qAbs(tgAs<TgStamp>(f.controller.elements().first())->rotation - M_PI / 2) < 1e-9);

        // Dragging a corner twice as far from the centre doubles the size.
        f.drag({{441, 241}, {382, 182}}, clock);
        QVERIFY(qAbs(tgAs<TgStamp>(f.controller.elements().first())->size - 200) < 1e-6);
        QCOMPARE(tgAs<TgStamp>(f.controller.elements().first())->pos, QPointF(500, 300));

        auto locked = std::make_shared<TgStamp>(*tgAs<TgStamp>(f.controller.elements().first()));
        locked->locked = true;
        QCOMPARE(TgAnalyticsOverlayInput::hitTransformHandle(locked, {500, 300 - 100 - 9 - 34}, f.input.viewSize()),
                 Mode::none);
    }

    void pressOnEmptySpaceOnlyClearsTheSelection()
    {
        testing::ManualClock clock;
        Fixture f;
        f.controller.setTool(TgAnalyticsTool::arrow);
        f.drag({{100, 300}, {300, 300}}, clock);
        f.controller.setTool(TgAnalyticsTool::select);
        f.controller.selectAt({200, 300});
        QVERIFY(f.controller.selectedId());
        const TgElementMaps before = f.controller.toJsonList();
        const qsizetype depth = f.controller.undoDepth();
        f.mutations.clear();

        f.drag({{800, 600}, {820, 620}}, clock);
        QVERIFY(!f.controller.selectedId());
        QCOMPARE(f.controller.toJsonList(), before);
        QCOMPARE(f.controller.undoDepth(), depth);
        QCOMPARE(f.mutations.size(), 0);
    }

    void tapToolsIgnoreDragsAndAskForText()
    {
        testing::ManualClock clock;
        Fixture f;
        f.input.setViewSize({525, 340});
        f.controller.setTool(TgAnalyticsTool::note);
        QSignalSpy asked(&f.input, &TgAnalyticsOverlayInput::textRequested);
        f.drag({{10, 10}, {40, 40}}, clock);
        QCOMPARE(asked.count(), 0);
        QCOMPARE(f.controller.elementCount(), 0);

        f.input.tapUp({100, 100});
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().at(0).toPointF(), QPointF(200, 200));
        QCOMPARE(asked.first().at(1).toBool(), true);

        f.input.setEnabled(false);
        f.input.tapUp({100, 100});
        QCOMPARE(asked.count(), 1);
    }

    void notesCarryTheHostTime()
    {
        Fixture f;
        f.input.setElapsedMs(75400);
        f.input.addText({300, 200}, u"  Прессинг справа  "_qs, true);
        const auto *note = tgAs<TgText>(f.controller.elements().first());
        QCOMPARE(note->text, u"ЗАМЕТКА · 1:15\nПрессинг справа"_qs);
        QCOMPARE(note->name, std::optional<QString>(u"analytics_note:75400"_qs));
        QCOMPARE(note->size, 22.0);
        QCOMPARE(note->color, TgColor(0xFF17201B));
        QCOMPARE(note->weight, 800);
        QVERIFY(note->id.startsWith(u"note_"));

        f.input.addText({300, 200}, u"Пас"_qs, false);
        const auto *label = tgAs<TgText>(f.controller.elements().last());
        QCOMPARE(label->text, u"Пас"_qs);
        QCOMPARE(label->size, 25.0);
        QCOMPARE(label->color, f.controller.drawColor());
        QCOMPARE(label->name, std::optional<QString>(u"analytics_text"_qs));

        f.input.addText({300, 200}, u"   "_qs, false);
        QCOMPARE(f.controller.elementCount(), 2);
    }

    void elapsedLabels_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("label");
        QTest::newRow("zero") << qint64(0) << u"0:00"_qs;
        QTest::newRow("75.4 s") << qint64(75400) << u"1:15"_qs;
        QTest::newRow("one hour") << qint64(3600000) << u"60:00"_qs;
        QTest::newRow("negative") << qint64(-5000) << u"0:00"_qs;
    }

    void elapsedLabels()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, label);
        QCOMPARE(TgAnalyticsOverlayInput::formatElapsed(ms), label);
    }

    void stampToolsPlaceTheirObjects()
    {
        Fixture f;
        f.controller.setTool(TgAnalyticsTool::player);
        f.input.tapUp({100, 100});
        const auto *player = tgAs<TgStamp>(f.controller.elements().last());
        QCOMPARE(player->color, std::optional<TgColor>(0xFFE53935));
        QCOMPARE(TgAnalyticsAssets::queryValue(player->asset, u"ring"_qs), u"4293212469"_qs);
        QCOMPARE(TgAnalyticsAssets::queryValue(player->asset, u"name"_qs), u"Игрок"_qs);
        QCOMPARE(TgAnalyticsAssets::queryValue(player->asset, u"number"_qs), u"7"_qs);
        QCOMPARE(player->size, 70.0);
        QCOMPARE(player->opacity, 1.0);

        f.controller.setDrawColor(0xFF1976D2, false);
        f.controller.setTool(TgAnalyticsTool::cone);
        f.input.tapUp({200, 100});
        QCOMPARE(tgAs<TgStamp>(f.controller.elements().last())->color, std::optional<TgColor>(0xFFFF8A00));

        TgAnalyticsObjectSpec picture;
        picture.asset = u"assets/training/stamps/coach/male.png"_qs;
        picture.label = u"Тренер · мужчина"_qs;
        picture.size = 70;
        f.controller.setStampObject(picture);
        f.input.tapUp({300, 100});
        const auto *image = tgAs<TgStamp>(f.controller.elements().last());
        QVERIFY(!image->color);
        QCOMPARE(image->opacity, 0.8);
        QCOMPARE(image->name, std::optional<QString>(u"Тренер · мужчина"_qs));
        QCOMPARE(image->layer, u"analytics"_qs);
    }

    void playerRingIsAddedOnce()
    {
        const QString withRing = TgAnalyticsOverlayInput::withPlayerRing(
            u"velmoranda://player-avatar?name=Иван Петров&ring=4278236992"_qs, 0xFFE53935);
        QCOMPARE(TgAnalyticsAssets::queryValue(withRing, u"ring"_qs), u"4278236992"_qs);
        QCOMPARE(TgAnalyticsAssets::queryValue(withRing, u"name"_qs), u"Иван Петров"_qs);
        QVERIFY(!withRing.contains(u' '));
        QCOMPARE(TgAnalyticsOverlayInput::withPlayerRing(u"not an address"_qs, 0xFFE53935), u"not an address"_qs);
    }

    void disabledOverlayIgnoresGestures()
    {
        testing::ManualClock clock;
        Fixture f;
        f.input.setEnabled(false);
        f.controller.setTool(TgAnalyticsTool::arrow);
        f.drag({{100, 100}, {300, 300}}, clock);
        QCOMPARE(f.controller.elementCount(), 0);
        f.input.panUpdate({10, 10}); // an update before any start is ignored
        clock.advance(std::chrono::milliseconds(17));
        QVERIFY(!f.controller.previewElement());
    }
};

VELMORANDA_TEST(TgAnalyticsOverlayInputTest)
#include "tg_analytics_overlay_input_test.moc"
