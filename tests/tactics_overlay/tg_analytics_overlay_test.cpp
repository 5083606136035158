#include "core/json/ordered_json.h"
#include "presentation/training_graphics/tg_analytics_overlay.h"
#include "tests/support/test_registry.h"

#include <QCborArray>
#include <QSignalSpy>
#include <QTest>

namespace {

std::shared_ptr<TgLine> arrow(const QString &id, QPointF a, QPointF b, TgColor color = 0xFFE53935)
{
    auto line = std::make_shared<TgLine>();
    line->id = id;
    line->layer = u"analytics"_qs;
    line->a = a;
    line->b = b;
    line->color = color;
    line->width = 5;
    line->end = LineEnd::arrow;
    line->arrowSize = 22;
    return line;
}

std::shared_ptr<TgCircle> overlayCircle(const QString &id, QPointF center, double radius, TgColor color)
{
    auto circle = std::make_shared<TgCircle>();
    circle->id = id;
    circle->position = center;
    circle->radius = radius;
    circle->fill = TgAnalyticsOverlayController::withOpacity(color, 0.08);
    circle->border = color;
    circle->borderWidth = 5;
    return circle;
}

std::shared_ptr<TgStamp> stamp(const QString &id, QPointF pos, double size)
{
    auto s = std::make_shared<TgStamp>();
    s->id = id;
    s->asset = u"velmoranda://ball"_qs;
    s->pos = pos;
    s->size = size;
    return s;
}

// Records the mutation callbacks a controller makes.
struct MutationLog
{
    QList<QPair<QString, TgElementMaps>> calls;

    TgAnalyticsOverlayController::MutationCallback callback()
    {
        return [this](const QString &key, const TgElementMaps &maps) { calls.append({key, maps}); };
    }
};

} // namespace

class TgAnalyticsOverlayControllerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { TgAnalyticsOverlayController::clearSessionCacheForTesting(); }

    void startsWithDefaults()
    {
        TgAnalyticsOverlayController controller({}, u"video-match:1"_qs);
        QCOMPARE(controller.tool(), TgAnalyticsTool::select);
        QCOMPARE(controller.drawColor(), TgColor(0xFFE53935));
        QCOMPARE(controller.strokeWidth(), 5.0);
        QCOMPARE(controller.lineKind(), LineKind::normal);
        QCOMPARE(controller.stampAsset(), u"velmoranda://ball"_qs);
        QCOMPARE(controller.stampLabel(), u"Мяч"_qs);
        QCOMPARE(controller.stampColor(), std::optional<TgColor>(0xFF17201B));
        QVERIFY(!controller.canUndo());
        QVERIFY(!controller.canRedo());
        QCOMPARE(controller.elementCount(), 0);
    }

    void addElementCommitsOnceAndSelects()
    {
        MutationLog log;
        TgAnalyticsOverlayController controller(log.callback(), u"tracker:7"_qs);
        QSignalSpy changed(&controller, &TgAnalyticsOverlayController::changed);
        QSignalSpy revision(&controller, &TgAnalyticsOverlayController::stampLayerRevisionChanged);
        bool callbackBeforeListeners = false;
        connect(&controller, &TgAnalyticsOverlayController::changed, this,
                [&] { callbackBeforeListeners = log.calls.size() == 1; });

        controller.addElement(arrow(u"a1"_qs, {10, 10}, {200, 10}, 0xFF1976D2));
        QCOMPARE(changed.count(), 1);
        QVERIFY(callbackBeforeListeners);
        QCOMPARE(log.calls.size(), 1);
        QCOMPARE(log.calls.first().first, u"tracker:7"_qs);
        QCOMPARE(log.calls.first().second.size(), 1);
        QCOMPARE(controller.selectedId(), std::optional<QString>(u"a1"_qs));
        QCOMPARE(controller.drawColor(), TgColor(0xFF1976D2)); // style taken over from the new element
        QCOMPARE(controller.undoDepth(), 1);
        QCOMPARE(revision.count(), 0);

        controller.addElement(stamp(u"s1"_qs, {300, 300}, 40));
        QCOMPARE(revision.count(), 1);
    }

    void historyKeepsSixtyEntries()
    {
        TgAnalyticsOverlayController controller({}, u"k"_qs);
        for (int i = 0; i < 61; ++i)
            controller.addElement(arrow(QString::number(i), {10.0 + i, 10}, {100.0 + i, 10}));
        QCOMPARE(controller.undoDepth(), 60);
        for (int i = 0; i < 60; ++i) {
            QVERIFY(controller.canUndo());
            controller.undo();
        }
        QVERIFY(!controller.canUndo());
        // The oldest entry was dropped: the first element stays.
        QCOMPARE(controller.elementCount(), 1);
        QCOMPARE(controller.elements().first()->id, u"0"_qs);

        // Redo does not trim: all sixty steps come back.
        for (int i = 0; i < 60; ++i)
            controller.redo();
        QCOMPARE(controller.elementCount(), 61);
        QVERIFY(!controller.canRedo());
    }

    void undoAndRedoRestoreAndReport()
    {
        MutationLog log;
        TgAnalyticsOverlayController controller(log.callback(), u"k"_qs);
        controller.addElement(arrow(u"a"_qs, {0, 0}, {100, 0}));
        controller.addElement(arrow(u"b"_qs, {0, 50}, {100, 50}));
        log.calls.clear();
        QSignalSpy revision(&controller, &TgAnalyticsOverlayController::stampLayerRevisionChanged);

        controller.undo();
        QCOMPARE(controller.elementCount(), 1);
        QVERIFY(!controller.selectedId());
        QVERIFY(!controller.previewElement());
        QCOMPARE(log.calls.size(), 1);
        QCOMPARE(log.calls.last().second.size(), 1);
        QCOMPARE(revision.count(), 1);
        QVERIFY(controller.canRedo());

        controller.redo();
        QCOMPARE(controller.elementCount(), 2);
        QCOMPARE(log.calls.size(), 2);

        // A new change after an undo empties the redo history.
        controller.undo();
        controller.addElement(arrow(u"c"_qs, {0, 90}, {100, 90}));
        QVERIFY(!controller.canRedo());

        // Undo on an empty history changes nothing.
        TgAnalyticsOverlayController fresh({}, u"other"_qs);
        QSignalSpy freshChanged(&fresh, &TgAnalyticsOverlayController::changed);
        fresh.undo();
        fresh.redo();
        QCOMPARE(freshChanged.count(), 0);
    }

    void dragIsOneUndoEntryAndOneCallback()
    {
        MutationLog log;
        TgAnalyticsOverlayController controller(log.callback(), u"k"_qs);
        const auto element = arrow(u"a"_qs, {100, 100}, {300, 100});
        controller.addElement(element);
        const qsizetype depth = controller.undoDepth();
        log.calls.clear();

        controller.beginMutation();
        for (int step = 1; step <= 20; ++step)
            controller.replaceElement(TgAnalyticsOverlayController::translated(element, QPointF(step, step)));
        controller.beginMutation(); // a second begin inside the drag adds nothing
        QCOMPARE(log.calls.size(), 0);
        controller.endMutation();

        QCOMPARE(controller.undoDepth(), depth + 1);
        QCOMPARE(log.calls.size(), 1);
        QCOMPARE(tgAs<TgLine>(controller.elements().first())->a, QPointF(120, 120));
        controller.undo();
        QCOMPARE(tgAs<TgLine>(controller.elements().first())->a, QPointF(100, 100));

        // endMutation without a drag does nothing.
        log.calls.clear();
        controller.endMutation();
        QCOMPARE(log.calls.size(), 0);
    }

    void sameColourOnArrowChangesNothingButNotifies()
    {
        MutationLog log;
        TgAnalyticsOverlayController controller(log.callback(), u"k"_qs);
        controller.addElement(arrow(u"a"_qs, {0, 0}, {100, 0}, 0xFFE53935));
        log.calls.clear();
        const qsizetype depth = controller.undoDepth();
        QSignalSpy changed(&controller, &TgAnalyticsOverlayController::changed);

        controller.setDrawColor(0xFFE53935);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(controller.undoDepth(), depth);
        QCOMPARE(log.calls.size(), 0);
    }

    void colourOnOverlayCircleRaisesItsFill()
    {
        MutationLog log;
        TgAnalyticsOverlayController controller(log.callback(), u"k"_qs);
        controller.addElement(overlayCircle(u"c"_qs, {400, 300}, 40, 0xFFE53935));
        log.calls.clear();
        const qsizetype depth = controller.undoDepth();

        controller.setDrawColor(0xFFE53935);
        const auto *circle = tgAs<TgCircle>(controller.elements().first());
        QCOMPARE(circle->fill, TgAnalyticsOverlayController::withOpacity(0xFFE53935, 0.1));
        QCOMPARE(circle->fill >> 24, 26u);
        QCOMPARE(controller.undoDepth(), depth + 1);
        QCOMPARE(log.calls.size(), 1);

        // A new colour restyles border and fill; a zone takes the colour as its fill too.
        controller.setDrawColor(0xFF1976D2, true);
        circle = tgAs<TgCircle>(controller.elements().first());
        QCOMPARE(circle->border, TgColor(0xFF1976D2));
        // applyToSelection off only changes the default.
        controller.setDrawColor(0xFF0D7B42, false);
        QCOMPARE(tgAs<TgCircle>(controller.elements().first())->border, TgColor(0xFF1976D2));
        QCOMPARE(controller.drawColor(), TgColor(0xFF0D7B42));
    }

    void strokeWidthIsClamped_data()
    {
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("stored");
        QTest::newRow("too wide") << 40.0 << 26.0;
        QTest::newRow("zero") << 0.0 << 1.0;
        QTest::newRow("inside") << 7.5 << 7.5;
    }

    void strokeWidthIsClamped()
    {
        QFETCH(double, given);
        QFETCH(double, stored);
        TgAnalyticsOverlayController controller({}, u"k"_qs);
        controller.addElement(arrow(u"a"_qs, {0, 0}, {100, 0}));
        controller.setStrokeWidth(given);
        QCOMPARE(controller.strokeWidth(), stored);
        QCOMPARE(tgAs<TgLine>(controller.elements().first())->width, stored);
    }

    void lineKindRestylesLinesOnly()
    {
        TgAnalyticsOverlayController controller({}, u"k"_qs);
        controller.addElement(overlayCircle(u"c"_qs, {400, 300}, 40, 0xFFE53935));
        qsizetype depth = controller.undoDepth();
        controller.setLineKind(LineKind::dashed);
        QCOMPARE(controller.lineKind(), LineKind::dashed);
        QCOMPARE(controller.undoDepth(), depth);

        controller.addElement(arrow(u"a"_qs, {0, 0}, {100, 0}));
        QCOMPARE(controller.lineKind(), LineKind::normal); // taken from the selected arrow
        depth = controller.undoDepth();
        controller.setLineKind(LineKind::normal); // same kind still counts
        QCOMPARE(controller.undoDepth(), depth + 1);
        controller.setLineKind(LineKind::zigzag);
        QCOMPARE(tgAs<TgLine>(controller.elements().last())->kind, LineKind::zigzag);
    }

    void selectionSkipsHiddenAndLockedAndPrefersTheTop()
    {
        TgAnalyticsOverlayController controller({}, u"k"_qs);
        auto bottom = stamp(u"bottom"_qs, {500, 300}, 60);
        auto top = stamp(u"top"_qs, {510, 300}, 60);
        controller.addElement(bottom);
        controller.addElement(top);
        controller.setTool(TgAnalyticsTool::arrow);
        QVERIFY(!controller.selectedId());
        controller.setTool(TgAnalyticsTool::select);

        controller.selectAt({505, 300});
        QCOMPARE(controller.selectedId(), std::optional<QString>(u"top"_qs));

        auto hiddenTop = std::make_shared<TgStamp>(*top);
        hiddenTop->hidden = true;
        controller.replaceElement(hiddenTop);
        controller.selectAt({505, 300});
        QCOMPARE(controller.selectedId(), std::optional<QString>(u"bottom"_qs));

        auto lockedBottom = std::make_shared<TgStamp>(*bottom);
        lockedBottom->locked = true;
        controller.replaceElement(lockedBottom);
        QSignalSpy changed(&controller, &TgAnalyticsOverlayController::changed);
        controller.selectAt({505, 300});
        QVERIFY(!controller.selectedId());
        QCOMPARE(changed.count(), 1);
        controller.selectAt({505, 300}); // no change, no notification
        QCOMPARE(changed.count(), 1);
    }

    void scalingAndRotationFollowTheirClamps()
    {
        TgAnalyticsOverlayController controller({}, u"k"_qs);
        controller.addElement(stamp(u"s"_qs, {500, 300}, 250));
        controller.scaleSelected(1.16);
        QCOMPARE(tgAs<TgStamp>(controller.elements().first())->size, 260.0);

        auto text = std::make_shared<TgText>();
        text->id = u"t"_qs;
        text->position = {100, 100};
        text->text = u"Пас"_qs;
        text->size = 8;
        controller.addElement(text);
        controller.scaleSelected(0.86);
        QCOMPARE(tgAs<TgText>(controller.elements().last())->size, 8.0);

        controller.addElement(arrow(u"a"_qs, {100, 400}, {200, 400}));
        const QPointF centre = controller.selectedElement()->bounds().center();
        controller.scaleSelected(20); // treated as 8
        const auto *line = tgAs<TgLine>(controller.elements().last());
        QCOMPARE(line->a, centre + (QPointF(100, 400) - centre) * 8);
        QCOMPARE(line->width, 5.0); // strokes never scale

        controller.rotateSelected(M_PI / 2);
        const auto *turned = tgAs<TgLine>(controller.elements().last());
        QVERIFY(qAbs(turned->a.x() - turned->b.x()) < 1e-6);

        // A locked selection refuses both.
        auto locked = std::make_shared<TgLine>(*turned);
        locked->locked = true;
        controller.replaceElement(locked);
        const qsizetype depth = controller.undoDepth();
        controller.rotateSelected(0.3);
        controller.scaleSelected(2);
        QCOMPARE(controller.undoDepth(), depth);
    }

    void deleteAndClear()
    {
        MutationLog log;
        TgAnalyticsOverlayController controller(log.callback(), u"k"_qs);
        QSignalSpy changed(&controller, &TgAnalyticsOverlayController::changed);
        controller.clearAll();
        controller.deleteSelected();
        QCOMPARE(changed.count(), 0);
        QVERIFY(!controller.canUndo());

        controller.addElement(arrow(u"a"_qs, {0, 0}, {100, 0}));
        controller.addElement(stamp(u"s"_qs, {300, 300}, 40));
        controller.deleteSelected();
        QCOMPARE(controller.elementCount(), 1);
        QVERIFY(!controller.selectedId());

        controller.clearAll();
        QCOMPARE(controller.elementCount(), 0);
        controller.undo(); // one step brings everything back
        QCOMPARE(controller.elementCount(), 1);
    }

    void newControllerStartsFromTheSessionCache()
    {
        {
            TgAnalyticsOverlayController first({}, u"video-match:42"_qs);
            first.addElement(arrow(u"a"_qs, {0, 0}, {100, 0}));
            first.addElement(stamp(u"s"_qs, {300, 300}, 40));
            first.dispose();
        }
        TgAnalyticsOverlayController second({}, u"video-match:42"_qs);
        QCOMPARE(second.elementCount(), 2);
        QVERIFY(!second.canUndo());
        QVERIFY(!second.selectedId());
    }

    void switchingSessionsKeepsEachList()
    {
        MutationLog log;
        TgAnalyticsOverlayController controller(log.callback(), u"one"_qs);
        controller.addElement(arrow(u"a"_qs, {0, 0}, {100, 0}));
        log.calls.clear();
        QSignalSpy changed(&controller, &TgAnalyticsOverlayController::changed);

        controller.switchSession(u"one"_qs);
        QCOMPARE(changed.count(), 0);

        controller.switchSession(u"two"_qs);
        QCOMPARE(controller.sessionKey(), u"two"_qs);
        QCOMPARE(controller.elementCount(), 0);
        QVERIFY(!controller.canUndo());
        QCOMPARE(log.calls.size(), 0);
        controller.addElement(stamp(u"s"_qs, {300, 300}, 40));

        controller.switchSession(u"one"_qs);
        QCOMPARE(controller.elementCount(), 1);
        QCOMPARE(controller.elements().first()->id, u"a"_qs);
        controller.switchSession(u"two"_qs);
        QCOMPARE(controller.elements().first()->id, u"s"_qs);
    }

    void replaceFromJsonLoadsWithoutReporting()
    {
        MutationLog log;
        TgAnalyticsOverlayController controller(log.callback(), u"k"_qs);
        controller.addElement(arrow(u"old"_qs, {0, 0}, {100, 0}));
        log.calls.clear();

        const auto parsed = OrderedJson::parse(
            "[{\"type\":\"line\",\"id\":\"l1\",\"a\":{\"dx\":1,\"dy\":2},\"b\":{\"dx\":30,\"dy\":2},\"color\":4278190335},"
            "{\"type\":\"stamp\",\"id\":\"s1\",\"asset\":\"velmoranda://cone\",\"pos\":{\"dx\":5,\"dy\":5},\"color\":4294901760}]");
        QVERIFY(parsed);
        const Status status = controller.replaceFromJson(parsed->toArray());
        QVERIFY2(status.ok(), qPrintable(status.error()));
        QCOMPARE(controller.elementCount(), 2);
        QVERIFY(!controller.canUndo());
        QVERIFY(!controller.canRedo());
        QVERIFY(!controller.selectedId());
        QCOMPARE(log.calls.size(), 0);
        QCOMPARE(tgAs<TgLine>(controller.elements().first())->color, TgColor(4278190335u));

        // The loaded list is what a new controller of the key starts with.
        TgAnalyticsOverlayController later({}, u"k"_qs);
        QCOMPARE(later.elementCount(), 2);
    }

    void replaceFromJsonIsAllOrNothing_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("item that is no map")
            << QByteArray("[{\"type\":\"line\",\"id\":\"l1\"}, 5]");
        QTest::newRow("stamp colour as text")
            << QByteArray("[{\"type\":\"line\",\"id\":\"l1\"}, {\"type\":\"stamp\",\"id\":\"s\",\"color\":\"#FFFFFF\"}]");
        QTest::newRow("broken player colours")
            << QByteArray("[{\"type\":\"stamp\",\"id\":\"s\",\"playerColors\":{\"jersey\":\"red\"}}]");
    }

    void replaceFromJsonIsAllOrNothing()
    {
        QFETCH(QByteArray, json);
        MutationLog log;
        TgAnalyticsOverlayController controller(log.callback(), u"k"_qs);
        controller.addElement(arrow(u"keep"_qs, {0, 0}, {100, 0}));
        controller.addElement(stamp(u"s0"_qs, {300, 300}, 40));
        controller.undo();
        const TgElementMaps before = controller.toJsonList();
        log.calls.clear();
        QSignalSpy changed(&controller, &TgAnalyticsOverlayController::changed);

        const auto parsed = OrderedJson::parse(json);
        QVERIFY(parsed);
        const Status status = controller.replaceFromJson(parsed->toArray());
        QVERIFY(!status.ok());
        QVERIFY(!status.error().isEmpty());
        QCOMPARE(controller.toJsonList(), before);
        QVERIFY(controller.canUndo());
        QVERIFY(controller.canRedo());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(log.calls.size(), 0);
        TgAnalyticsOverlayController sameKey({}, u"k"_qs);
        QCOMPARE(sameKey.toJsonList(), before);
    }

    void idsCarryPrefixTimeAndCountAndNeverRepeat()
    {
        TgAnalyticsOverlayController controller({}, u"k"_qs);
        for (int i = 0; i < 3; ++i)
            controller.addElement(arrow(QString::number(i), {0, 0}, {100, 0}));
        const QStringList parts = controller.makeId(u"note"_qs).split(u'_');
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0), u"note"_qs);
        QCOMPARE(parts.at(1).size(), 16);
        QCOMPARE(parts.at(2), u"3"_qs);

        QSet<QString> ids;
        for (int i = 0; i < 5000; ++i)
            ids.insert(controller.makeId(u"note"_qs));
        QCOMPARE(ids.size(), 5000);
    }

    void setToolAndStampObject()
    {
        TgAnalyticsOverlayController controller({}, u"k"_qs);
        controller.addElement(arrow(u"a"_qs, {0, 0}, {100, 0}));
        QSignalSpy changed(&controller, &TgAnalyticsOverlayController::changed);
        controller.setTool(TgAnalyticsTool::select);
        QCOMPARE(changed.count(), 0);

        TgAnalyticsObjectSpec spec;
        spec.asset = u"assets/training/stamps/props/cone.svg"_qs;
        spec.label = u"Конус"_qs;
        spec.size = 48;
        controller.setStampObject(spec);
        QCOMPARE(controller.tool(), TgAnalyticsTool::stamp);
        QCOMPARE(controller.stampAsset(), spec.asset);
        QCOMPARE(controller.stampSize(), 48.0);
        QVERIFY(!controller.stampColor());
        QVERIFY(!controller.selectedId());
        QCOMPARE(changed.count(), 1);
    }

    void disposeReleasesListeners()
    {
        TgAnalyticsOverlayController controller({}, u"k"_qs);
        int heard = 0;
        connect(&controller, &TgAnalyticsOverlayController::changed, this, [&] { ++heard; });
        controller.dispose();
        controller.addElement(arrow(u"a"_qs, {0, 0}, {100, 0}));
        QCOMPARE(heard, 0);
    }
};

VELMORANDA_TEST(TgAnalyticsOverlayControllerTest)
#include "tg_analytics_overlay_test.moc"
