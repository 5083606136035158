#include "tests/support/test_registry.h"
#include "tg_editor_test_support.h"

#include <QTest>

#include <cmath>

using namespace tgedit;

class TgStateGesturesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragIsOneUndoStep()
    {
        TgState state(0, {});
        const QString id = put(state, stamp({100, 100}));
        state.selectById(id);
        const qsizetype depth = state.undoStack().size();

        state.commitOnceForGestureStart();
        for (int i = 0; i < 10; ++i)
            state.moveSelected({5, -2});
        state.finishGestureCommit();

        QCOMPARE(find<TgStamp>(state, id)->pos, QPointF(150, 80));
        QCOMPARE(state.undoStack().size(), depth + 1);
        QVERIFY(!state.gestureOriginals());
        state.undo();
        QCOMPARE(find<TgStamp>(state, id)->pos, QPointF(100, 100));

        // Dragging past the field's edge is not held back.
        state.selectById(id);
        state.moveSelected({-500, -500});
        QCOMPARE(find<TgStamp>(state, id)->pos, QPointF(-400, -400));
    }

    void movingShiftsEveryPointOfEachKind()
    {
        TgState state(0, {});
        auto wavy = make<TgEditableWavy>();
        wavy->start = {0, 0};
        wavy->endPoint = {100, 0};
        wavy->controlPoints = {{50, 10}};
        auto spring = make<TgEditableSpring>();
        spring->start = {0, 100};
        spring->endPoint = {100, 100};
        spring->controlPoints = {{0, 100}, {100, 100}};
        auto zone = make<TgZone>();
        zone->points = {{0, 0}, {10, 0}, {10, 10}};
        auto group = make<TgGroup>();
        const QStringList ids = {put(state, wavy), put(state, spring), put(state, zone), put(state, group),
                                 put(state, line({0, 0}, {10, 0}))};
        state.selectMultiple(ids);
        state.moveSelected({3, 4});

        const auto *w = find<TgEditableWavy>(state, ids[0]);
        QCOMPARE(w->start, QPointF(3, 4));
        QCOMPARE(w->endPoint, QPointF(103, 4));
        QCOMPARE(w->controlPoints, TgPoints{QPointF(53, 14)});
        QCOMPARE(find<TgEditableSpring>(state, ids[1])->controlPoints, (TgPoints{{3, 104}, {103, 104}}));
        QCOMPARE(find<TgZone>(state, ids[2])->points.last(), QPointF(13, 14));
        QVERIFY(find<TgGroup>(state, ids[3]));
        QCOMPARE(find<TgLine>(state, ids[4])->b, QPointF(13, 4));
    }

    void lockedAndHiddenStayWhileOthersTransform()
    {
        TgState state(0, {});
        const QString free = put(state, stamp({100, 100}));
        const QString locked = put(state, stamp({200, 100}));
        const QString hidden = put(state, stamp({300, 100}));
        state.updateElementMetaById(locked, TgElementMeta{.locked = true});
        state.updateElementMetaById(hidden, TgElementMeta{.hidden = true});
        state.selectMultiple({free, locked, hidden});

        state.commitOnceForGestureStart();
        QCOMPARE(state.gestureOriginals()->size(), 3);
        state.transformSelectedGesture({200, 100}, {0, 0}, M_PI, 1);
        QVERIFY(near(find<TgStamp>(state, free)->pos, QPointF(300, 100), 1e-9));
        QCOMPARE(find<TgStamp>(state, locked)->pos, QPointF(200, 100));
        QCOMPARE(find<TgStamp>(state, hidden)->pos, QPointF(300, 100));
        state.finishGestureCommit();

        // Only locked elements selected: nothing moves, listeners still hear.
        state.selectMultiple({locked});
        QSignalSpy changed(&state, &TgState::changed);
        state.moveSelected({10, 10});
        QCOMPARE(find<TgStamp>(state, locked)->pos, QPointF(200, 100));
        QCOMPARE(changed.count(), 1);
    }

    void sizesAreClampedAtEveryUpdate()
    {
        TgState state(0, {});
        const QString small = put(state, stamp({100, 100}, 10));
        const QString words = put(state, text({200, 200}, 5));
        auto arrow = line({0, 0}, {100, 0});
        arrow->arrowSize = 0;
        arrow->width = 4;
        const QString route = put(state, arrow);
        state.selectMultiple({small, words, route});
        state.commitOnceForGestureStart();

        state.transformSelectedGesture({0, 0}, {0, 0}, 0.5, 1);
        QCOMPARE(find<TgStamp>(state, small)->size, 16.0);
        QCOMPARE(find<TgStamp>(state, small)->rotation, 0.5);
        QCOMPARE(find<TgText>(state, words)->size, 7.0);
        QCOMPARE(find<TgLine>(state, route)->arrowSize, 5.0);

        // Every update starts again from the gesture's start.
        state.transformSelectedGesture({0, 0}, {0, 0}, 0.2, 1);
        QCOMPARE(find<TgStamp>(state, small)->rotation, 0.2);
    }

    void scaleFactorIsClamped_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("size");
        QTest::newRow("too small") << 0.05 << 20.0;
        QTest::newRow("too large") << 20.0 << 1200.0;
        QTest::newRow("double") << 2.0 << 400.0;
    }

    void scaleFactorIsClamped()
    {
        QFETCH(double, scale);
        QFETCH(double, size);
        TgState state(0, {});
        const QString id = put(state, stamp({500, 300}, 200));
        state.selectById(id);
        state.commitOnceForGestureStart();
        state.transformSelectedGesture({500, 300}, {0, 0}, 0, scale);
        QCOMPARE(find<TgStamp>(state, id)->size, size);
    }

    void rectanglesTurnAboutThePivot()
    {
        TgState state(0, {});
        const QString id = put(state, rect({200, 200}));
        state.selectById(id);
        state.commitOnceForGestureStart();
        state.transformSelectedGesture({200, 200}, {0, 0}, M_PI / 2, 1);
        QCOMPARE(find<TgRect>(state, id)->position, QPointF(200, 200));
        QCOMPARE(find<TgRect>(state, id)->rotation, M_PI / 2);

        state.transformSelectedGesture({100, 200}, {10, 0}, M_PI / 2, 1);
        QVERIFY(near(find<TgRect>(state, id)->position, QPointF(110, 300)));

        // The identity brings the selection back to the gesture's start.
        state.transformSelectedGesture({100, 200}, {0, 0}, 0, 1);
        QCOMPARE(find<TgRect>(state, id)->position, QPointF(200, 200));
        QCOMPARE(find<TgRect>(state, id)->rotation, 0.0);
    }

    void scalingALineKeepsItsWidth()
    {
        TgState state(0, {});
        auto route = line({100, 100}, {200, 100});
        route->arrowSize = 80;
        route->width = 6;
        const QString id = put(state, route);
        state.selectById(id);
        state.commitOnceForGestureStart();
        state.transformSelectedGesture({150, 100}, {0, 0}, 0, 2);
        const auto *scaled = find<TgLine>(state, id);
        QCOMPARE(scaled->a, QPointF(50, 100));
        QCOMPARE(scaled->b, QPointF(250, 100));
        QCOMPARE(scaled->arrowSize, 120.0);
        QCOMPARE(scaled->width, 6.0);
    }

    void transformNeedsAnOpenGesture()
    {
        TgState state(0, {});
        const QString id = put(state, stamp({100, 100}));
        state.selectById(id);
        QSignalSpy changed(&state, &TgState::changed);
        state.transformSelectedGesture({0, 0}, {50, 50}, 0, 1);
        QCOMPARE(changed.count(), 0);

        state.commitOnceForGestureStart();
        QCOMPARE(changed.count(), 0); // the start is silent
        state.finishGestureCommit();
        state.transformSelectedGesture({0, 0}, {50, 50}, 0, 1);
        QCOMPARE(find<TgStamp>(state, id)->pos, QPointF(100, 100));

        // With nothing selected, the start records nothing.
        state.clearSelection();
        const qsizetype depth = state.undoStack().size();
        state.commitOnceForGestureStart();
        QCOMPARE(state.undoStack().size(), depth);
        QVERIFY(!state.gestureOriginals());
    }

    void gestureUndoAlsoRestoresSettingsChangedSince()
    {
        TgState state(0, {});
        const QString id = put(state, stamp({100, 100}));
        state.selectById(id);
        state.commitOnceForGestureStart();
        state.moveSelected({50, 0});
        state.finishGestureCommit();
        // Settings without a snapshot of their own go back with the gesture's step, the
        // continuous drawing mode excepted.
        state.toggleGrid();
        state.set3DParams(false, {.cameraZoom = 1.2});
        state.toggleContinuousDrawMode();
        state.undo();
        QCOMPARE(find<TgStamp>(state, id)->pos, QPointF(100, 100));
        QVERIFY(!state.gridEnabled());
        QVERIFY(state.is3DMode());
        QCOMPARE(state.camera3DZoom(), 0.96);
        QVERIFY(state.continuousDrawMode());

        state.redo();
        QCOMPARE(find<TgStamp>(state, id)->pos, QPointF(150, 100));
        QVERIFY(state.gridEnabled());
        QVERIFY(!state.canRedo());
    }
};

VELMORANDA_TEST(TgStateGesturesTest)
#include "tg_state_gestures_test.moc"
