#include "tests/support/test_registry.h"
#include "tg_editor_test_support.h"

#include <QTest>

using namespace tgedit;

class TgStateToolsTest : public QObject
{
    Q_OBJECT

private:
    static void drag(TgState &state, TgTool tool, QPointF from, QPointF to)
    {
        state.setTool(tool);
        state.onPanStart(from);
        state.onPanUpdate(to);
        state.onPanEnd();
    }

    static TgElementPtr last(const TgState &state) { return state.elements().last(); }

private Q_SLOTS:
    void pressAndReleaseDrawsAPointLine()
    {
        TgState state(0, {});
        state.setTool(TgTool::line);
        QSignalSpy changed(&state, &TgState::changed);
        state.onPanStart({100, 100});
        QCOMPARE(state.draftElement()->id, u"_preview"_qs);
        QVERIFY(state.elements().isEmpty());
        QVERIFY(state.undoStack().isEmpty()); // no snapshot at the start of a line
        state.onPanEnd();

        QCOMPARE(state.elements().size(), 1);
        const auto *line = tgAs<TgLine>(last(state));
        QCOMPARE(line->a, QPointF(100, 100));
        QCOMPARE(line->b, QPointF(100, 100));
        QCOMPARE(line->color, TgColor(0xFFFFFFFF));
        QCOMPARE(line->arrowSize, 18.0);
        QCOMPARE(line->layer, u"default"_qs);
        QVERIFY(line->id != u"_preview"_qs);
        QCOMPARE(state.selectedIds(), QStringList{line->id});
        QCOMPARE(state.tool(), TgTool::select);
        QVERIFY(!state.draftElement());
        QVERIFY(!state.panStart());
        QCOMPARE(state.undoStack().size(), 1);
        QVERIFY(changed.count() >= 2);
    }

    void rectanglesAndCirclesKeepTheirClamps_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QSizeF>("expected");
        QTest::newRow("thin rectangle") << int(TgTool::rect) << QPointF(103, 600) << QSizeF(6, 500);
        QTest::newRow("huge rectangle") << int(TgTool::rect) << QPointF(2600, 300) << QSizeF(2000, 200);
        QTest::newRow("small circle") << int(TgTool::circle) << QPointF(104, 100) << QSizeF(10, 10);
        QTest::newRow("huge circle") << int(TgTool::circle) << QPointF(1100, 100) << QSizeF(900, 900);
    }

    void rectanglesAndCirclesKeepTheirClamps()
    {
        QFETCH(int, tool);
        QFETCH(QPointF, to);
        QFETCH(QSizeF, expected);
        TgState state(0, {});
        drag(state, TgTool(tool), {100, 100}, to);
        if (const auto *rect = tgAs<TgRect>(last(state))) {
            QCOMPARE(QSizeF(rect->width, rect->height), expected);
            QCOMPARE(rect->position, QRectF(QPointF(100, 100), to).normalized().center());
            QCOMPARE(rect->borderRadius, 10.0);
        } else {
            const auto *circle = tgAs<TgCircle>(last(state));
            QVERIFY(circle);
            QCOMPARE(circle->radius, expected.width());
            QCOMPARE(circle->position, QPointF(100, 100));
        }
    }

    void textsByTapAndByDrag()
    {
        TgState state(0, {});
        state.setTool(TgTool::text);
        state.onTap({200, 150});
        const auto *tapped = tgAs<TgText>(last(state));
        QCOMPARE(tapped->opacity, 1.0);
        QCOMPARE(tapped->text, u"Текст"_qs);
        QCOMPARE(tapped->size, 28.0);
        QCOMPARE(tapped->weight, 600);
        QCOMPARE(state.selectedId(), std::optional<QString>(tapped->id));
        QCOMPARE(state.tool(), TgTool::select);

        drag(state, TgTool::text, {400, 300}, {600, 500});
        const auto *dragged = tgAs<TgText>(last(state));
        QCOMPARE(dragged->opacity, 0.7);
        QCOMPARE(dragged->position, QPointF(400, 300));
        QCOMPARE(state.undoStack().size(), 2);
    }

    void stickyStampsStayOnTheTool()
    {
        TgState state(0, {});
        state.setActiveStamp(u"velmoranda://cone"_qs);
        for (int i = 0; i < 3; ++i) {
            state.onPanStart({100.0 + 50 * i, 100});
            state.onPanEnd();
            QCOMPARE(state.selectedIds(), QStringList{last(state)->id});
        }
        QCOMPARE(state.elements().size(), 3);
        QCOMPARE(state.tool(), TgTool::stamp);
        const auto *stamp = tgAs<TgStamp>(last(state));
        QCOMPARE(stamp->size, 34.0);
        QCOMPARE(stamp->opacity, 0.8);
        QCOMPARE(state.undoStack().size(), 3);

        state.onTap({500, 500});
        QCOMPARE(state.elements().size(), 4);
        QCOMPARE(state.tool(), TgTool::stamp);
        QCOMPARE(state.selectedIds(), QStringList{last(state)->id});
    }

    void nonStickyStampsReturnToSelect()
    {
        TgState state(0, {});
        state.toggleContinuousDrawMode();
        state.toggleContinuousDrawMode();
        // Sticky mode has no operation of its own: a document turns it off.
        QCborMap document = state.toJson();
        document.insert(u"sticky_stamp_mode"_qs, false);
        QVERIFY(state.loadFromJson(document).ok());

        state.setActiveStamp(u"velmoranda://ball"_qs);
        state.onTap({100, 100});
        QCOMPARE(state.tool(), TgTool::select);
        QVERIFY(!state.activeStampAsset());
        QVERIFY(!tgAs<TgStamp>(last(state))->playerColors);

        state.setActiveStamp(u"velmoranda://ball"_qs);
        state.onPanStart({200, 200});
        state.onPanEnd();
        QCOMPARE(state.tool(), TgTool::select);
        QCOMPARE(state.activeStampAsset(), std::optional<QString>(u"velmoranda://ball"_qs));
    }

    void draggedStampsGetPlayerColours_data()
    {
        QTest::addColumn<QString>("asset");
        QTest::addColumn<std::optional<PlayerColors>>("colors");
        QTest::newRow("player figure") << u"assets/training/stamps/pass_svg/side_left.svg"_qs
                                       << std::optional<PlayerColors>(PlayerColors{});
        QTest::newRow("prop") << u"assets/training/stamps/props/cone.svg"_qs
                              << std::optional<PlayerColors>(PlayerColors{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, true});
        QTest::newRow("capitals match nothing") << u"assets/training/stamps/PASS_SVG/side_left.svg"_qs
                                                << std::optional<PlayerColors>();
        QTest::newRow("virtual ball") << u"velmoranda://ball"_qs << std::optional<PlayerColors>();
    }

    void draggedStampsGetPlayerColours()
    {
        QFETCH(QString, asset);
        QFETCH(std::optional<PlayerColors>, colors);
        TgState state(0, {});
        state.setActiveStamp(asset);
        state.onPanStart({100, 100});
        state.onPanUpdate({300, 200});
        state.onPanEnd();
        const auto *stamp = tgAs<TgStamp>(last(state));
        QCOMPARE(stamp->pos, QPointF(300, 200));
        QCOMPARE(stamp->playerColors, colors);
        if (colors)
            QCOMPARE(stamp->playerColors->jersey, colors->jersey);
    }

    void defaultStampSizes_data()
    {
        QTest::addColumn<QString>("asset");
        QTest::addColumn<double>("size");
        QTest::newRow("virtual ball in capitals") << u"VELMORANDA://BALL"_qs << 28.0;
        QTest::newRow("player token") << u"velmoranda://player-avatar?name=A"_qs << 66.0;
        QTest::newRow("goal") << u"velmoranda://goal"_qs << 94.0;
        QTest::newRow("ladder and ball") << u"assets/ball/ladder.png"_qs << 22.0;
        QTest::newRow("cone folder") << u"assets/cones/x.png"_qs << 34.0;
        QTest::newRow("ladder") << u"assets/training/stamps/props/ladder.svg"_qs << 70.0;
        QTest::newRow("runner") << u"assets/training/stamps/run_svg/side_left.svg"_qs << 90.0;
        QTest::newRow("goal frame") << u"assets/training/stamps/vorota1/back.png"_qs << 120.0;
        QTest::newRow("other") << u"assets/x.png"_qs << 64.0;
    }

    void defaultStampSizes()
    {
        QFETCH(QString, asset);
        QFETCH(double, size);
        QCOMPARE(TgState::defaultStampSize(asset), size);
    }

    void wavyLinesFollowTheFreehandPath()
    {
        TgState state(0, {});
        state.setTool(TgTool::wavy);
        state.onPanStart({0, 0});
        QCOMPARE(state.undoStack().size(), 1); // the start commits
        state.onPanUpdate({10, 0}); // within 15 of the last point: only the end moves
        auto wavy = tgAs<TgWavy>(state.draftElement());
        QCOMPARE(wavy->controlPoints, TgPoints{QPointF(0, 0)});
        QCOMPARE(wavy->endPoint, QPointF(10, 0));

        state.onPanUpdate({16, 0});
        state.onPanUpdate({32, 16});
        wavy = tgAs<TgWavy>(state.draftElement());
        // [(0,0), (16,0), (32,16)] smoothed: the inner point becomes (0 + 32 + 32, 0 + 0 + 16) / 4.
        QCOMPARE(wavy->controlPoints, (TgPoints{{0, 0}, {16, 4}, {32, 16}}));
        state.onPanEnd();
        const auto *committed = tgAs<TgWavy>(last(state));
        QCOMPARE(committed->elementKind(), TgElementKind::wavy);
        QCOMPARE(committed->opacity, 0.7);
        QCOMPARE(state.undoStack().size(), 2); // and the end commits once more
        QCOMPARE(state.tool(), TgTool::select);
    }

    void continuousDrawingChainsWavyLines()
    {
        TgState state(0, {});
        state.toggleContinuousDrawMode();
        state.setTool(TgTool::wavy);
        state.onPanStart({100, 100});
        state.onPanUpdate({300, 120});
        state.onPanEnd();
        const TgElementPtr first = last(state);
        QCOMPARE(state.selectedIds(), QStringList{first->id});
        QCOMPARE(state.tool(), TgTool::wavy);
        const auto *next = tgAs<TgWavy>(state.draftElement());
        QVERIFY(next);
        QCOMPARE(next->id, u"_preview"_qs);
        QCOMPARE(next->start, QPointF(300, 120));
        QCOMPARE(next->endPoint, QPointF(300, 120));
        QVERIFY(next->controlPoints.isEmpty());
        QCOMPARE(next->amplitude, 8.0);
        QCOMPARE(state.panStart(), std::optional<QPointF>(QPointF(300, 120)));

        // The chained draft goes on from there.
        state.onPanUpdate({500, 100});
        state.onPanEnd();
        QCOMPARE(state.elements().size(), 2);
        QCOMPARE(tgAs<TgWavy>(last(state))->start, QPointF(300, 120));
    }

    void shapesWithStartOperations()
    {
        TgState state(0, {});
        drag(state, TgTool::zigzag, {100, 100}, {400, 400});
        const auto *zigzag = tgAs<TgEditableZigzag>(last(state));
        QCOMPARE(zigzag->start, QPointF(100, 100));
        QCOMPARE(zigzag->endPoint, QPointF(300, 100));
        QCOMPARE(zigzag->controlPoints.size(), 9);
        QVERIFY(!zigzag->showControlPoints);
        QCOMPARE(zigzag->selectedPointIndex, -1);
        QCOMPARE(zigzag->opacity, 1.0);
        QCOMPARE(state.undoStack().size(), 2);

        drag(state, TgTool::spring, {100, 200}, {400, 260});
        const auto *spring = tgAs<TgEditableSpring>(last(state));
        QCOMPARE(spring->endPoint, QPointF(400, 260));
        QCOMPARE(spring->controlPoints.size(), 13);
        QVERIFY(near(spring->controlPoints.last(), QPointF(400, 260), 1e-6));

        drag(state, TgTool::spiral, {100, 300}, {500, 300});
        const auto *spiral = tgAs<TgEditableSpiral>(last(state));
        QCOMPARE(spiral->endPoint, QPointF(500, 300));
        QCOMPARE(spiral->controlPoints.size(), 21);
        QCOMPARE(spiral->grow, 0.0);

        drag(state, TgTool::curve, {100, 500}, {350, 550});
        const auto *curve = tgAs<TgEditableCurve>(last(state));
        QCOMPARE(curve->points, (TgPoints{{100, 500}, {200, 550}, {350, 550}}));
        QCOMPARE(curve->curveType, CurveType::quadratic);
        QCOMPARE(curve->opacity, 1.0);
        QCOMPARE(state.tool(), TgTool::select);
        QCOMPARE(state.undoStack().size(), 8);
    }

    void springDragOntoItsStartChangesNothing()
    {
        TgState state(0, {});
        state.setTool(TgTool::spring);
        state.onPanStart({100, 100});
        const TgElementPtr draft = state.draftElement();
        state.onPanUpdate({100, 100});
        QCOMPARE(state.draftElement(), draft);
    }

    void updatesWithoutAStartAreIgnored()
    {
        TgState state(0, {});
        state.setTool(TgTool::line);
        QSignalSpy changed(&state, &TgState::changed);
        state.onPanUpdate({10, 10});
        QCOMPARE(changed.count(), 0);
    }

    void tapSelectsTheTopmostVisibleElement()
    {
        TgState state(0, {});
        const QString bottom = put(state, stamp({500, 300}, 80));
        const QString top = put(state, stamp({520, 300}, 80));
        QCOMPARE(state.hitTest({510, 300}), std::optional<QString>(top));

        state.updateElementMetaById(top, TgElementMeta{.locked = true});
        QCOMPARE(state.hitTest({510, 300}), std::optional<QString>(top)); // locked still hits
        state.updateElementMetaById(top, TgElementMeta{.hidden = true});
        QCOMPARE(state.hitTest({510, 300}), std::optional<QString>(bottom));

        state.setTool(TgTool::select);
        state.onTap({510, 300});
        QCOMPARE(state.selectedIds(), QStringList{bottom});
        QSignalSpy changed(&state, &TgState::changed);
        state.onTap({10, 10});
        QVERIFY(state.selectedIds().isEmpty());
        QCOMPARE(changed.count(), 1);
        QVERIFY(!state.hitTest({10, 10}));
    }

    void undoOfADrawingRestoresTheToolAndClearsTheDraft()
    {
        TgState state(0, {});
        state.toggleGrid();
        drag(state, TgTool::line, {0, 0}, {100, 0});
        state.setTool(TgTool::rect);
        state.onPanStart({300, 300});
        QVERIFY(state.draftElement());
        state.undo();
        QVERIFY(state.elements().isEmpty());
        QCOMPARE(state.tool(), TgTool::line);
        QVERIFY(state.gridEnabled());
        QVERIFY(!state.draftElement());
        QVERIFY(!state.panStart());
    }

    void viewPointsBackToScene()
    {
        TgState state(0, {});
        TgMatrix4 view = tgIdentityMatrix();
        view[0] = view[5] = view[10] = 2;
        view[12] = 40;
        view[13] = -20;
        state.viewport()->setMatrix(view);
        QCOMPARE(state.viewport()->toScene({240, 180}), QPointF(100, 100));

        TgMatrix4 flat{}; // cannot be inverted
        state.viewport()->setMatrix(flat);
        QCOMPARE(state.viewport()->toScene({240, 180}), QPointF(240, 180));
    }
};

VELMORANDA_TEST(TgStateToolsTest)
#include "tg_state_tools_test.moc"
