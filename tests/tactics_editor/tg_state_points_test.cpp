#include "tests/support/test_registry.h"
#include "tg_editor_test_support.h"

#include <QTest>

using namespace tgedit;

class TgStatePointsTest : public QObject
{
    Q_OBJECT

private:
    static std::shared_ptr<TgZigzag> zigzag(QPointF start, QPointF end)
    {
        auto z = make<TgZigzag>();
        z->start = start;
        z->endPoint = end;
        return z;
    }

private Q_SLOTS:
    void lineBecomesAQuadraticCurve_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QPointF>("middle");
        QTest::newRow("straight") << 0.0 << QPointF(50, -30);
        QTest::newRow("curved by half") << 0.5 << QPointF(50, -25);
    }

    void lineBecomesAQuadraticCurve()
    {
        QFETCH(double, amount);
        QFETCH(QPointF, middle);
        TgState state(0, {});
        auto route = line({0, 0}, {100, 0});
        route->curveAmount = amount;
        const QString id = put(state, route);
        state.selectById(id);
        const qsizetype depth = state.undoStack().size();
        state.editSelectedLinePoints();
        const auto *curve = find<TgEditableCurve>(state, id);
        QVERIFY(curve);
        QCOMPARE(curve->points, (TgPoints{{0, 0}, middle, {100, 0}}));
        QCOMPARE(curve->selectedPointIndex, 1);
        QCOMPARE(curve->curveType, CurveType::quadratic);
        QVERIFY(curve->showControlPoints);
        QCOMPARE(state.tool(), TgTool::editPoints);
        QCOMPARE(state.undoStack().size(), depth + 1);
    }

    void lineLengthEditingDropsTheLayer()
    {
        TgState state(0, {});
        auto route = line({0, 0}, {100, 0});
        route->color = 0xFF123456;
        route->width = 7;
        const QString id = put(state, route);
        state.updateElementMetaById(id, TgElementMeta{.layer = u"tactical"_qs, .name = u"Пас"_qs});
        state.selectById(id);
        state.editLineLength();
        const auto *curve = find<TgEditableCurve>(state, id);
        QCOMPARE(curve->points, (TgPoints{{0, 0}, {100, 0}}));
        QCOMPARE(curve->curveType, CurveType::line);
        QCOMPARE(curve->layer, u"default"_qs);
        QVERIFY(!curve->name);
        QCOMPARE(curve->color, TgColor(0xFF123456));
        QCOMPARE(curve->width, 7.0);

        // Dragging a point of a two-point curve keeps it a straight curve.
        state.onPanStart({100, 0});
        QCOMPARE(find<TgEditableCurve>(state, id)->selectedPointIndex, 1);
        state.onPanUpdate({120, 30});
        QCOMPARE(find<TgEditableCurve>(state, id)->points.last(), QPointF(120, 30));
        QCOMPARE(find<TgEditableCurve>(state, id)->curveType, CurveType::line);
    }

    void pointsAreHitWithinTwentyFiveUnits()
    {
        auto curve = make<TgEditableCurve>();
        curve->points = {{0, 0}, {20, 0}, {100, 0}};
        curve->showControlPoints = true;
        const TgElementPtr element = curve;
        QCOMPARE(TgState::hitEditablePoint(element, {45, 0}), std::optional<int>(1));
        QCOMPARE(TgState::hitEditablePoint(element, {10, 0}), std::optional<int>(0)); // lower index wins
        QCOMPARE(TgState::hitEditablePoint(element, {125, 0}), std::optional<int>(2));
        QVERIFY(!TgState::hitEditablePoint(element, {125.1, 0}));
        curve->showControlPoints = false;
        QVERIFY(!TgState::hitEditablePoint(element, {10, 0}));
        QVERIFY(!TgState::hitEditablePoint(line({0, 0}, {1, 1}), {0, 0}));
    }

    void tapAwayEndsPointEditingAndPanStartAwayDoesNothing()
    {
        TgState state(0, {});
        const QString id = put(state, zigzag({100, 100}, {400, 100}));
        state.selectById(id);
        state.editZigzagPoints();
        QVERIFY(find<TgEditableZigzag>(state, id)->showControlPoints);

        QSignalSpy changed(&state, &TgState::changed);
        const TgElementPtr before = state.selected();
        state.onPanStart({700, 600});
        QCOMPARE(changed.count(), 0);
        QCOMPARE(state.selected(), before);

        state.onTap({700, 600});
        const auto *rested = find<TgEditableZigzag>(state, id);
        QVERIFY(rested); // still the editable kind
        QVERIFY(!rested->showControlPoints);
        QCOMPARE(rested->selectedPointIndex, -1);
        QCOMPARE(state.selectedIds(), QStringList{id});
        QCOMPARE(state.tool(), TgTool::select);
    }

    void wavyPointEditingKeepsTheBaseFields()
    {
        TgState state(0, {});
        auto wavy = make<TgWavy>();
        wavy->start = {0, 0};
        wavy->endPoint = {300, 0};
        wavy->controlPoints = {{100, 20}, {200, -20}};
        const QString id = put(state, wavy);
        state.updateElementMetaById(id, TgElementMeta{.hidden = true, .locked = true, .name = u"Рывок"_qs});
        state.selectById(id);
        const qsizetype depth = state.undoStack().size();
        state.editWavyPoints();
        const auto *editable = find<TgEditableWavy>(state, id);
        QVERIFY(editable);
        QVERIFY(editable->hidden);
        QVERIFY(editable->locked);
        QCOMPARE(editable->name, std::optional<QString>(u"Рывок"_qs));
        QCOMPARE(editable->controlPoints.size(), 2);
        QVERIFY(editable->showControlPoints);
        QCOMPARE(state.tool(), TgTool::editPoints);
        QCOMPARE(state.undoStack().size(), depth);
    }

    void draggingZigzagPointsReshapesIt()
    {
        TgState state(0, {});
        const QString id = put(state, zigzag({100, 100}, {400, 100}));
        state.selectById(id);
        state.editZigzagPoints();
        const TgPoints fresh = find<TgEditableZigzag>(state, id)->controlPoints;
        QCOMPARE(fresh.size(), 13);
        const qsizetype depth = state.undoStack().size();

        // First point: moves the start.
        state.onPanStart(fresh.first());
        state.onPanUpdate(fresh.first() + QPointF(10, 0));
        QVERIFY(near(find<TgEditableZigzag>(state, id)->start, QPointF(110, 100), 1e-9));
        QCOMPARE(find<TgEditableZigzag>(state, id)->endPoint, QPointF(400, 100));
        state.onPanEnd();

        // Last point: moves the end.
        state.onTap(fresh.last());
        state.onPanStart(fresh.last());
        state.onPanUpdate(fresh.last() + QPointF(0, 40));
        QVERIFY(near(find<TgEditableZigzag>(state, id)->endPoint, QPointF(400, 140), 1e-9));
        state.onPanEnd();

        // A middle point: start and end stay, the amplitude follows the farthest inner point.
        const auto *before = find<TgEditableZigzag>(state, id);
        const QPointF start = before->start;
        const QPointF end = before->endPoint;
        const TgPoints points = before->controlPoints;
        state.onPanStart(points.at(6));
        state.onPanUpdate(points.at(6) + QPointF(0, 90));
        const auto *after = find<TgEditableZigzag>(state, id);
        QCOMPARE(after->start, start);
        QCOMPARE(after->endPoint, end);
        double largest = 0;
        for (int i = 1; i < 12; ++i)
            largest = std::max(largest, QLineF(after->controlPoints.at(i), start + (end - start) * (i / 12.0)).length());
        QVERIFY(qFuzzyCompare(after->amplitude, 1.2 * largest));
        QCOMPARE(after->selectedPointIndex, 6);
        state.onPanEnd();
        QCOMPARE(state.undoStack().size(), depth); // drags record nothing

        state.finishEditPoints();
        QVERIFY(find<TgEditableZigzag>(state, id));
        QVERIFY(!find<TgEditableZigzag>(state, id)->showControlPoints);
        QCOMPARE(state.tool(), TgTool::select);
        // The snapshot taken when point editing began undoes every drag at once.
        state.undo();
        QVERIFY(find<TgZigzag>(state, id));
        QVERIFY(!find<TgEditableZigzag>(state, id));
    }

    void shortShapesOnlyRecordTheStep()
    {
        TgState state(0, {});
        auto spring = make<TgSpring>();
        spring->start = {100, 100};
        spring->endPoint = {100.5, 100};
        const QString id = put(state, spring);
        state.selectById(id);
        const qsizetype depth = state.undoStack().size();
        state.editSpringPoints();
        QCOMPARE(state.undoStack().size(), depth + 1);
        QVERIFY(!find<TgEditableSpring>(state, id));
        QCOMPARE(state.tool(), TgTool::select);
    }

    void springUpdatesRegenerateOnlyForShapeChanges()
    {
        TgState state(0, {});
        auto spring = make<TgEditableSpring>();
        spring->start = {0, 0};
        spring->endPoint = {240, 0};
        spring->controlPoints = {{0, 0}, {240, 0}};
        const QString id = put(state, spring);
        state.selectById(id);

        state.updateSelectedSpring({.color = 0xFF00FF00});
        QCOMPARE(find<TgEditableSpring>(state, id)->controlPoints.size(), 2);

        state.updateSelectedSpring({.amplitude = 40});
        const auto *updated = find<TgEditableSpring>(state, id);
        QCOMPARE(updated->amplitude, 40.0);
        QCOMPARE(updated->color, TgColor(0xFF00FF00));
        QCOMPARE(updated->controlPoints.size(), 13);

        // A zigzag update on a spring records its step and changes nothing else.
        const qsizetype depth = state.undoStack().size();
        state.updateSelectedZigzag({.amplitude = 5});
        QCOMPARE(state.undoStack().size(), depth + 1);
        QCOMPARE(find<TgEditableSpring>(state, id)->amplitude, 40.0);
    }

    void spiralFadeRebuildsSeventeenPoints()
    {
        TgState state(0, {});
        auto spiral = make<TgEditableSpiral>();
        spiral->start = {100, 100};
        spiral->endPoint = {500, 100};
        spiral->amplitude = 20;
        const QString id = put(state, spiral);
        state.selectById(id);
        state.updateSelectedSpiral({.fadeEdge = 0.25});
        const auto *updated = find<TgEditableSpiral>(state, id);
        QCOMPARE(updated->controlPoints.size(), 17);
        QVERIFY(near(updated->controlPoints.first(), QPointF(100, 100), 1e-9));
        QVERIFY(near(updated->controlPoints.last(), QPointF(500, 100), 1e-9));
    }

    void wavyRestyleRecordsNoStep()
    {
        TgState state(0, {});
        auto wavy = make<TgWavy>();
        wavy->start = {0, 0};
        wavy->endPoint = {100, 0};
        const QString id = put(state, wavy);
        state.selectById(id);
        const qsizetype depth = state.undoStack().size();
        state.updateSelectedWavy({.amplitude = 30, .lineEnd = LineEnd::arrow});
        QCOMPARE(find<TgWavy>(state, id)->amplitude, 30.0);
        QCOMPARE(find<TgWavy>(state, id)->lineEnd, LineEnd::arrow);
        QCOMPARE(state.undoStack().size(), depth);
    }

    void selectToolEndsPointEditingOtherToolsDoNot()
    {
        TgState state(0, {});
        auto curve = make<TgEditableCurve>();
        curve->points = {{0, 0}, {50, 50}, {100, 0}};
        curve->curveType = CurveType::quadratic;
        const QString id = put(state, curve);
        state.selectById(id);
        state.editSelectedCurvePoints();
        QVERIFY(find<TgEditableCurve>(state, id)->showControlPoints);

        state.setTool(TgTool::line);
        QVERIFY(find<TgEditableCurve>(state, id)->showControlPoints);

        state.editSelectedCurvePoints();
        state.setTool(TgTool::select);
        QVERIFY(!find<TgEditableCurve>(state, id)->showControlPoints);
        QCOMPARE(state.selectedIds(), QStringList{id});
    }
};

VELMORANDA_TEST(TgStatePointsTest)
#include "tg_state_points_test.moc"
