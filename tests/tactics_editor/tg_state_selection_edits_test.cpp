#include "tests/support/test_registry.h"
#include "tg_editor_test_support.h"

#include <QTest>

using namespace tgedit;

class TgStateSelectionEditsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stampSizesAndOpacityAreClamped_data()
    {
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("stored");
        QTest::newRow("too large") << 300.0 << 260.0;
        QTest::newRow("too small") << 5.0 << 20.0;
        QTest::newRow("inside") << 90.0 << 90.0;
    }

    void stampSizesAndOpacityAreClamped()
    {
        QFETCH(double, given);
        QFETCH(double, stored);
        TgState state(0, {});
        const QString id = put(state, stamp({100, 100}));
        state.selectById(id);
        state.updateSelectedStamp({.size = given});
        QCOMPARE(find<TgStamp>(state, id)->size, stored);
        state.setSelectedStampSize(40);
        state.setSelectedStampSize(given);
        QCOMPARE(find<TgStamp>(state, id)->size, stored);
        state.setSelectedStampOpacity(1.5);
        QCOMPARE(find<TgStamp>(state, id)->opacity, 1.0);
    }

    void lockedStampsRefuseStyleButNotSize()
    {
        TgState state(0, {});
        const QString id = put(state, stamp({100, 100}));
        state.updateElementMetaById(id, TgElementMeta{.locked = true});
        state.selectById(id);
        const qsizetype depth = state.undoStack().size();
        QSignalSpy changed(&state, &TgState::changed);

        state.updateSelectedStamp({.size = 90, .color = 0xFF00FF00});
        state.setSelectedRotationAbsolute(1);
        QCOMPARE(state.undoStack().size(), depth);
        QCOMPARE(changed.count(), 0);

        state.setSelectedStampSize(90);
        state.setSelectedStampOpacity(0.5);
        QCOMPARE(find<TgStamp>(state, id)->size, 90.0);
        QCOMPARE(find<TgStamp>(state, id)->opacity, 0.5);
        QVERIFY(find<TgStamp>(state, id)->locked);
        QCOMPARE(state.undoStack().size(), depth + 2);
    }

    void lineUpdatesTouchOnlyWhatIsGiven()
    {
        TgState state(0, {});
        auto route = line({0, 0}, {100, 0});
        route->color = 0xFF112233;
        route->dash = QList<double>{4, 2};
        const QString id = put(state, route);
        const QString words = put(state, text({300, 300}));
        state.selectById(id);
        state.updateSelectedLine({.width = 6});
        const auto *updated = find<TgLine>(state, id);
        QCOMPARE(updated->width, 6.0);
        QCOMPARE(updated->color, TgColor(0xFF112233));
        QCOMPARE(updated->dash, TgDash(QList<double>{4, 2}));
        QCOMPARE(updated->b, QPointF(100, 0));

        state.selectById(words);
        const qsizetype depth = state.undoStack().size();
        state.updateSelectedLine({.width = 9});
        QCOMPARE(state.undoStack().size(), depth);
    }

    void lineUpdatesOnAnEditableCurveForwardTheStyle()
    {
        TgState state(0, {});
        auto curve = make<TgEditableCurve>();
        curve->points = {{0, 0}, {50, 50}, {100, 0}};
        curve->curveType = CurveType::quadratic;
        curve->showControlPoints = true;
        curve->selectedPointIndex = 1;
        const QString id = put(state, curve);
        state.selectById(id);
        state.updateSelectedLine({.a = QPointF(500, 500), .color = 0xFF00FF00, .width = 9, .arrow = 30});
        const auto *updated = find<TgEditableCurve>(state, id);
        QCOMPARE(updated->points.first(), QPointF(0, 0));
        QCOMPARE(updated->color, TgColor(0xFF00FF00));
        QCOMPARE(updated->width, 9.0);
        QCOMPARE(updated->arrowSize, 30.0);
        QVERIFY(updated->showControlPoints);
        QCOMPARE(updated->selectedPointIndex, 1);
    }

    void everySliderStepIsAnUndoStep()
    {
        TgState state(0, {});
        const QString id = put(state, stamp({100, 100}));
        state.selectById(id);
        const qsizetype depth = state.undoStack().size();
        for (double size : {50.0, 60.0, 70.0})
            state.updateSelectedStamp({.size = size});
        QCOMPARE(state.undoStack().size(), depth + 3);
        state.undo();
        QCOMPARE(find<TgStamp>(state, id)->size, 60.0);
    }

    void textAndShapeUpdates()
    {
        TgState state(0, {});
        const QString words = put(state, text({100, 100}));
        state.selectById(words);
        state.updateSelectedText({.text = u"Прессинг"_qs, .weight = 900, .align = TgTextAlign::left});
        const auto *t = find<TgText>(state, words);
        QCOMPARE(t->text, u"Прессинг"_qs);
        QCOMPARE(t->weight, 900);
        QCOMPARE(t->alignment, TgTextAlign::left);
        QCOMPARE(t->position, QPointF(100, 100));

        const QString box = put(state, rect({300, 300}));
        state.selectById(box);
        state.updateSelectedShape({.fill = 0x8000FF00, .borderW = 7, .borderRadius = 12});
        const auto *r = find<TgRect>(state, box);
        QCOMPARE(r->fill, TgColor(0x8000FF00));
        QCOMPARE(r->borderWidth, 7.0);
        QCOMPARE(r->borderRadius, 12.0);

        // Another kind stays as it is, but the step is recorded and announced.
        state.selectById(words);
        const qsizetype depth = state.undoStack().size();
        QSignalSpy changed(&state, &TgState::changed);
        state.updateSelectedShape({.fill = 0xFF000000});
        QCOMPARE(state.undoStack().size(), depth + 1);
        QCOMPARE(changed.count(), 1);
    }

    void duplicateCopiesTheFirstSelectedElement()
    {
        TgState state(0, {});
        const QString id = put(state, line({0, 0}, {100, 0}));
        const QString other = put(state, stamp({500, 500}));
        state.updateElementMetaById(id, TgElementMeta{.locked = true, .name = u"Пас"_qs});
        state.selectMultiple({id, other});
        const qsizetype count = state.elements().size();
        QSignalSpy changed(&state, &TgState::changed);
        state.setTool(TgTool::line);
        changed.clear();

        state.duplicateSelected();
        QCOMPARE(state.elements().size(), count + 1);
        const auto *copy = tgAs<TgLine>(state.elements().last());
        QCOMPARE(copy->a, QPointF(18, 18));
        QCOMPARE(copy->b, QPointF(118, 18));
        QVERIFY(copy->id != id);
        QVERIFY(copy->locked);
        QCOMPARE(copy->name, std::optional<QString>(u"Пас"_qs));
        QCOMPARE(state.selectedIds(), QStringList{copy->id});
        QCOMPARE(state.tool(), TgTool::select);
        QCOMPARE(changed.count(), 2);
    }

    void deleteRemovesEverySelectedElement()
    {
        TgState state(0, {});
        const QString a = put(state, stamp({100, 100}));
        const QString b = put(state, stamp({200, 100}));
        const QString c = put(state, stamp({300, 100}));
        state.updateElementMetaById(a, TgElementMeta{.locked = true});
        state.updateElementMetaById(b, TgElementMeta{.hidden = true});
        QSignalSpy changed(&state, &TgState::changed);
        const qsizetype depth = state.undoStack().size();
        state.deleteSelected();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(state.undoStack().size(), depth);

        state.selectMultiple({a, b});
        state.deleteSelected();
        QCOMPARE(state.elements().size(), 1);
        QCOMPARE(state.elements().first()->id, c);
        QVERIFY(state.selectedIds().isEmpty());
    }

    void routeCopiesLieOnTheirSources()
    {
        TgState state(0, {});
        const QString ball = put(state, stamp({100, 100}));
        const QString cone = put(state, stamp({200, 100}));
        const qsizetype depth = state.undoStack().size();
        QVERIFY(state.duplicateAnimationRoutes({ball, cone}).isEmpty());
        QCOMPARE(state.undoStack().size(), depth);

        const QString route = put(state, line({10, 10}, {300, 40}));
        auto wavy = make<TgWavy>();
        wavy->start = {0, 0};
        wavy->endPoint = {50, 50};
        const QString run = put(state, wavy);
        state.updateElementMetaById(run, TgElementMeta{.name = u"Рывок"_qs});
        state.selectById(ball);

        const QHash<QString, QString> copies = state.duplicateAnimationRoutes({run, route, ball});
        QCOMPARE(copies.size(), 2);
        const QString lineCopy = copies.value(route);
        QVERIFY(lineCopy.endsWith(u"_0"_qs));
        QCOMPARE(copies.value(run).section(u'_', 0, 0), lineCopy.section(u'_', 0, 0));
        QVERIFY(copies.value(run).endsWith(u"_1"_qs));
        const auto *copied = find<TgLine>(state, lineCopy);
        QCOMPARE(copied->name, std::optional<QString>(u"Маршрут копия"_qs));
        QCOMPARE(copied->a, QPointF(10, 10));
        QCOMPARE(copied->createdAt, std::optional<qint64>(lineCopy.section(u'_', 0, 0).toLongLong()));
        QCOMPARE(find<TgWavy>(state, copies.value(run))->name, std::optional<QString>(u"Рывок копия"_qs));
        QCOMPARE(state.selectedIds(), QStringList{ball});

        // A second batch never reuses the first one's ids.
        const QHash<QString, QString> again = state.duplicateAnimationRoutes({route});
        QVERIFY(again.value(route) != lineCopy);
    }

    void absoluteRotation()
    {
        TgState state(0, {});
        const QString box = put(state, rect({300, 300}));
        state.selectById(box);
        state.setSelectedRotationAbsolute(7.5);
        QCOMPARE(find<TgRect>(state, box)->rotation, 7.5);
    }

    void idsNeverCollide()
    {
        TgState state(0, {});
        state.setActiveStamp(u"velmoranda://ball"_qs);
        for (int i = 0; i < 500; ++i)
            state.onTap({double(i), 10});
        QSet<QString> ids;
        for (const TgElementPtr &element : state.elements())
            ids.insert(element->id);
        QCOMPARE(ids.size(), 500);
    }
};

VELMORANDA_TEST(TgStateSelectionEditsTest)
#include "tg_state_selection_edits_test.moc"
