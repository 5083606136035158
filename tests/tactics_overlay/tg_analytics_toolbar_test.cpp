#include "presentation/training_graphics/tg_analytics_overlay.h"
#include "presentation/training_graphics/tg_analytics_toolbar.h"
#include "tests/support/test_registry.h"

#include <QTest>

namespace {

TgAnalyticsToolbarItem item(const TgAnalyticsOverlayController &controller, const QString &key)
{
    for (const TgAnalyticsToolbarItem &i : TgAnalyticsToolbarModel::items(controller)) {
        if (i.key == key)
            return i;
    }
    return {};
}

bool hasItem(const TgAnalyticsOverlayController &controller, const QString &key)
{
    return !item(controller, key).key.isEmpty();
}

std::shared_ptr<TgStamp> ball(QPointF pos)
{
    auto stamp = std::make_shared<TgStamp>();
    stamp->id = u"b"_qs;
    stamp->asset = u"velmoranda://ball"_qs;
    stamp->pos = pos;
    stamp->size = 40;
    return stamp;
}

} // namespace

class TgAnalyticsToolbarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { TgAnalyticsOverlayController::clearSessionCacheForTesting(); }

    void selectionActionsNeedASelection()
    {
        TgAnalyticsOverlayController controller({}, u"k"_qs);
        for (const QString &key : {u"smaller"_qs, u"larger"_qs, u"rotateLeft"_qs, u"rotateRight"_qs, u"delete"_qs,
                                  u"undo"_qs, u"redo"_qs, u"clear"_qs})
            QVERIFY2(!item(controller, key).enabled, qPrintable(key));
        QVERIFY(!hasItem(controller, u"count"_qs));
        TgAnalyticsToolbarModel::activate(controller, u"delete"_qs);
        QVERIFY(!controller.canUndo());

        controller.addElement(ball({500, 300}));
        QVERIFY(item(controller, u"larger"_qs).enabled);
        TgAnalyticsToolbarModel::activate(controller, u"larger"_qs);
        QCOMPARE(tgAs<TgStamp>(controller.elements().first())->size, 40 * 1.16);
        TgAnalyticsToolbarModel::activate(controller, u"rotateRight"_qs);
        QCOMPARE(tgAs<TgStamp>(controller.elements().first())->rotation, M_PI / 12);
        QCOMPARE(item(controller, u"count"_qs).label, u"1 объектов"_qs);
    }

    void toolsAndLineKindsAreHighlighted()
    {
        TgAnalyticsOverlayController controller({}, u"k"_qs);
        QVERIFY(item(controller, u"select"_qs).highlighted);
        TgAnalyticsToolbarModel::activate(controller, u"note"_qs);
        QCOMPARE(controller.tool(), TgAnalyticsTool::note);
        QVERIFY(item(controller, u"note"_qs).highlighted);
        QVERIFY(!item(controller, u"select"_qs).highlighted);

        TgAnalyticsToolbarModel::activate(controller, u"wavy"_qs);
        QVERIFY(item(controller, u"wavy"_qs).highlighted);
        QVERIFY(!hasItem(controller, u"dotted"_qs));

        QVERIFY(!item(controller, u"objects"_qs).highlighted);
        controller.setStampObject({u"velmoranda://cone"_qs, u"Конус"_qs, u"Тактика"_qs, 44, 0xFFFF8A00, {}});
        QVERIFY(item(controller, u"objects"_qs).highlighted);
    }

    void widthLabelFollowsTheSelection()
    {
        TgAnalyticsOverlayController controller({}, u"k"_qs);
        QCOMPARE(item(controller, u"width"_qs).label, u"5 px"_qs);
        auto line = std::make_shared<TgLine>();
        line->id = u"l"_qs;
        line->b = {100, 0};
        line->width = 7.5;
        controller.addElement(line);
        QCOMPARE(item(controller, u"width"_qs).label, u"7.5 px"_qs);
        for (double row : TgAnalyticsToolbarTexts::strokeWidths())
            QVERIFY(!TgAnalyticsToolbarTexts::isCurrentWidth(controller.strokeWidth(), row));
    }

    void clearNeedsConfirmationAndUndoesInOneStep()
    {
        TgAnalyticsOverlayController controller({}, u"k"_qs);
        controller.addElement(ball({500, 300}));
        auto second = ball({100, 100});
        second->id = u"b2"_qs;
        controller.addElement(second);

        TgAnalyticsToolbarModel::activate(controller, u"clear"_qs); // not confirmed
        QCOMPARE(controller.elementCount(), 2);
        TgAnalyticsToolbarModel::activate(controller, u"clear"_qs, true);
        QCOMPARE(controller.elementCount(), 0);
        QVERIFY(item(controller, u"undo"_qs).enabled);
        TgAnalyticsToolbarModel::activate(controller, u"undo"_qs);
        QCOMPARE(controller.elementCount(), 2);
    }
};

VELMORANDA_TEST(TgAnalyticsToolbarTest)
#include "tg_analytics_toolbar_test.moc"
