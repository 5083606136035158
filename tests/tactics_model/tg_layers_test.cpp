#include "presentation/training_graphics/training_graphics_state.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"
#include "tests/tactics_model/tg_test_support.h"

#include <QCborArray>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A board of rectangles with the given ids, bottom to top, each moved into its layer.
void fill(TgState &state, const QStringList &ids, const QStringList &layers = {})
{
    QCborArray elements;
    for (const QString &id : ids) {
        QCborMap element;
        element.insert(u"type"_s, u"rect"_s);
        element.insert(u"id"_s, id);
        elements.append(element);
    }
    QCborMap document;
    document.insert(u"elements"_s, elements);
    QVERIFY(state.loadFromJson(document).ok());
    for (qsizetype i = 0; i < layers.size(); ++i)
        state.updateElementMetaById(ids.at(i), {.layer = layers.at(i)});
}

QStringList ids(const TgState &state)
{
    QStringList result;
    for (const TgElementPtr &element : state.elements())
        result.append(element->id);
    return result;
}

} // namespace

class TgLayersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layerNamesAreDistinctSortedAndNotBlank()
    {
        TgState state(0, QString());
        fill(state, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s},
            {u"players"_s, u" players"_s, u""_s, u"  "_s, u"3d"_s, u"players"_s});
        QCOMPARE(state.layerNames(), (QStringList{u" players"_s, u"3d"_s, u"players"_s}));
    }

    void deletingALayerGroup()
    {
        TgState state(0, QString());
        fill(state, {u"a"_s, u"b"_s, u"c"_s}, {u"players"_s, u"default"_s, u"players"_s});
        state.selectMultiple({u"a"_s, u"ghost"_s, u"b"_s});
        const qsizetype depth = state.undoStack().size();
        QSignalSpy changed(&state, &TgState::changed);

        state.deleteLayerGroup(u"nobody"_s);
        QCOMPARE(state.undoStack().size(), depth + 1);
        QCOMPARE(changed.count(), 0);

        state.deleteLayerGroup(u"  "_s);
        QCOMPARE(state.undoStack().size(), depth + 1);

        state.deleteLayerGroup(u"players"_s);
        QCOMPARE(ids(state), QStringList{u"b"_s});
        QCOMPARE(state.selectedIds(), QStringList{u"b"_s});
        QCOMPARE(changed.count(), 1);
    }

    void duplicatingALayerGroup()
    {
        testing::ManualClock clock; // time stands still: every copy is made in the same microsecond
        TgState state(0, QString());
        fill(state, {u"a"_s, u"b"_s, u"c"_s}, {u"players"_s, u"default"_s, u"players"_s});
        state.updateElementMetaById(u"a"_s, {.name = u"Пас"_s});
        state.selectById(u"b"_s);

        state.duplicateLayerGroup(u"players"_s);
        state.duplicateLayerGroup(u"players"_s);
        const QList<TgElementPtr> elements = state.elements();
        QCOMPARE(elements.size(), 7);
        QStringList names;
        QSet<QString> allIds;
        for (const TgElementPtr &element : elements) {
            allIds.insert(element->id);
            if (element->layer == u"players_copy")
                names.append(*element->name);
        }
        QCOMPARE(names, (QStringList{u"Пас copy"_s, u"Элемент copy"_s, u"Пас copy"_s, u"Элемент copy"_s}));
        QCOMPARE(allIds.size(), 7);
        QCOMPARE(state.selectedIds(), QStringList{u"b"_s});

        state.duplicateLayerGroup(u"players_copy"_s);
        QCOMPARE(state.elements().last()->layer, u"players_copy_copy"_s);
        QCOMPARE(*state.elements().last()->name, u"Элемент copy copy"_s);

        const qsizetype depth = state.undoStack().size();
        state.duplicateLayerGroup(u"nobody"_s);
        QCOMPARE(state.undoStack().size(), depth);
    }

    void lockingAndHidingALayerGroup()
    {
        TgState state(0, QString());
        fill(state, {u"a"_s, u"b"_s}, {u"players"_s, u"default"_s});
        QSignalSpy changed(&state, &TgState::changed);
        state.setLayerGroupLocked(u"players"_s, true);
        state.setLayerGroupHidden(u"players"_s, true);
        QVERIFY(state.elements().at(0)->locked);
        QVERIFY(state.elements().at(0)->hidden);
        QVERIFY(!state.elements().at(1)->locked);
        QCOMPARE(state.elements().at(0)->elementKind(), TgElementKind::rect);

        const qsizetype depth = state.undoStack().size();
        state.setLayerGroupHidden(u"nobody"_s, true);
        QCOMPARE(state.undoStack().size(), depth + 1);
        QCOMPARE(changed.count(), 3);
        state.setLayerGroupLocked(u" "_s, true);
        QCOMPARE(changed.count(), 3);
    }

    void updatingMetaKeepsEverythingElse()
    {
        TgState state(0, QString());
        QVERIFY(state.loadFromJson(tgtest::fixture(u"scene_document.json"_s)).ok());
        const QString id = u"1767000000000007"_s;
        const QCborMap before = state.elements().at(6)->toJson();
        state.updateElementMetaById(id, {.locked = true, .name = u"Вратарь"_s});
        const QCborMap after = state.elements().at(6)->toJson();
        QVERIFY(after.value(u"locked"_s).isTrue());
        QCOMPARE(after.value(u"name"_s).toString(), u"Вратарь"_s);
        QCOMPARE(after.value(u"layer"_s).toString(), u"default"_s);
        for (const QString &key : {u"asset"_s, u"pos"_s, u"size"_s, u"rotation"_s, u"color"_s, u"playerColors"_s})
            QCOMPARE(tgtest::text(QCborMap{{key, after.value(key)}}), tgtest::text(QCborMap{{key, before.value(key)}}));

        QSignalSpy changed(&state, &TgState::changed);
        const qsizetype depth = state.undoStack().size();
        state.updateElementMetaById(u"ghost"_s, {.hidden = true});
        QCOMPARE(state.undoStack().size(), depth);
        QCOMPARE(changed.count(), 0);
    }

    void deletingByIdReselects()
    {
        TgState state(0, QString());
        fill(state, {u"a"_s, u"b"_s, u"c"_s});
        state.selectById(u"b"_s);
        state.deleteElementById(u"b"_s);
        QCOMPARE(ids(state), (QStringList{u"a"_s, u"c"_s}));
        QCOMPARE(state.selectedIds(), QStringList{u"c"_s});

        state.selectById(u"c"_s);
        state.deleteElementById(u"a"_s);
        QCOMPARE(state.selectedIds(), QStringList{u"c"_s});

        fill(state, {u"a"_s, u"b"_s, u"c"_s});
        state.clearSelection();
        state.deleteElementById(u"a"_s);
        QCOMPARE(state.selectedIds(), QStringList{u"c"_s});

        const qsizetype depth = state.undoStack().size();
        state.deleteElementById(u"ghost"_s);
        QCOMPARE(state.undoStack().size(), depth);
    }

    void replacingAnElement()
    {
        TgState state(0, QString());
        fill(state, {u"a"_s, u"b"_s});
        state.selectById(u"a"_s);
        QSignalSpy changed(&state, &TgState::changed);

        TgCircle ghost;
        ghost.id = u"ghost"_s;
        state.replaceElement(std::make_shared<TgCircle>(ghost));
        QCOMPARE(changed.count(), 0);
        QVERIFY(!state.canUndo());

        TgCircle circle;
        circle.id = u"b"_s;
        circle.radius = 12;
        state.replaceElement(std::make_shared<TgCircle>(circle));
        QCOMPARE(state.elements().at(1)->elementKind(), TgElementKind::circle);
        QCOMPARE(state.selectedIds(), QStringList{u"b"_s});
        QCOMPARE(changed.count(), 1);
        QVERIFY(state.canUndo());
        state.undo();
        QCOMPARE(state.elements().at(1)->elementKind(), TgElementKind::rect);
        QCOMPARE(state.selectedIds(), QStringList{u"a"_s});
    }

    void stackingOrder_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("order");
        const QStringList bc{u"b"_s, u"c"_s};
        const QStringList cb{u"c"_s, u"b"_s};
        const QStringList ca{u"c"_s, u"a"_s};
        QTest::newRow("backward b, c") << bc << u"backward"_s << QStringList{u"b"_s, u"c"_s, u"a"_s};
        QTest::newRow("backward c, b") << cb << u"backward"_s << QStringList{u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("to back c, a") << ca << u"back"_s << QStringList{u"c"_s, u"a"_s, u"b"_s};
        QTest::newRow("to front c, a") << ca << u"front"_s << QStringList{u"b"_s, u"c"_s, u"a"_s};
        QTest::newRow("forward a") << QStringList{u"a"_s} << u"forward"_s << QStringList{u"b"_s, u"a"_s, u"c"_s};
        QTest::newRow("forward the top one") << QStringList{u"c"_s} << u"forward"_s
                                             << QStringList{u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("missing ids are skipped") << QStringList{u"ghost"_s, u"b"_s} << u"front"_s
                                                 << QStringList{u"a"_s, u"c"_s, u"b"_s};
    }

    void stackingOrder()
    {
        QFETCH(QStringList, selection);
        QFETCH(QString, operation);
        QFETCH(QStringList, order);
        TgState state(0, QString());
        fill(state, {u"a"_s, u"b"_s, u"c"_s});
        state.selectMultiple(selection);
        QSignalSpy changed(&state, &TgState::changed);
        if (operation == u"backward")
            state.moveSelectedBackward();
        else if (operation == u"forward")
            state.moveSelectedForward();
        else if (operation == u"back")
            state.sendToBack();
        else
            state.bringToFront();
        QCOMPARE(ids(state), order);
        QCOMPARE(changed.count(), 1); // also when nothing moved
        QCOMPARE(state.undoStack().size(), 1);
    }

    void stackingWithoutSelectionDoesNothing()
    {
        TgState state(0, QString());
        fill(state, {u"a"_s, u"b"_s});
        QSignalSpy changed(&state, &TgState::changed);
        state.bringToFront();
        state.sendToBack();
        state.moveSelectedForward();
        state.moveSelectedBackward();
        QCOMPARE(changed.count(), 0);
        QVERIFY(!state.canUndo());
    }
};

VELMORANDA_TEST(TgLayersTest)
#include "tg_layers_test.moc"
