#include "presentation/training_graphics/training_graphics_state.h"
#include "tests/support/test_registry.h"
#include "tests/tactics_model/tg_test_support.h"

#include <QCborArray>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using tgtest::json;

namespace {

// A board loaded from the document fixture: every element type and every setting changed.
std::unique_ptr<TgState> loadedBoard()
{
    auto state = std::make_unique<TgState>(42, u"U-17"_s);
    const Status loaded = state->loadFromJson(tgtest::fixture(u"scene_document.json"_s));
    if (!loaded)
        qWarning("fixture does not load: %s", qPrintable(loaded.error()));
    return state;
}

// The one element a document with a single element map reads into, or null.
TgElementPtr readOne(const QCborMap &element)
{
    TgState state(0, QString());
    QCborMap document;
    document.insert(u"elements"_s, QCborArray{element});
    if (!state.loadFromJson(document))
        return nullptr;
    const QList<TgElementPtr> elements = state.elements();
    return elements.isEmpty() ? nullptr : elements.first();
}

template <class T>
std::shared_ptr<const T> readOneAs(const char *element)
{
    return std::dynamic_pointer_cast<const T>(readOne(json(element)));
}

QCborMap withKey(QCborMap map, const QString &key, const QCborValue &value)
{
    map.insert(key, value);
    return map;
}

} // namespace

class TgSceneDocumentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newBoardWritesItsDefaults()
    {
        const TgState state(7, u"Основа"_s);
        const QCborMap document = state.toJson();
        QCOMPARE(tgtest::keys(document),
            (QStringList{u"v"_s, u"team_id"_s, u"team_name"_s, u"tool"_s, u"field_edit_mode"_s,
                u"lock_viewport_gestures"_s, u"sticky_stamp_mode"_s, u"field_view"_s, u"grid_enabled"_s,
                u"grid_step"_s, u"snap_rotation_enabled"_s, u"snap_rotation_degrees"_s, u"active_stamp_asset"_s,
                u"viewport"_s, u"elements"_s, u"selected_ids"_s, u"is_3d_mode"_s, u"presentation_mode"_s,
                u"rotation_x"_s, u"rotation_y"_s, u"rotation_z"_s, u"perspective"_s, u"camera_3d_zoom"_s,
                u"field_logical_width"_s, u"field_logical_height"_s, u"custom_field_texture_base64"_s,
                u"custom_field_texture_name"_s, u"custom_field_texture_opacity"_s}));
        QCOMPARE(document.value(u"v"_s).type(), QCborValue::Integer);
        QCOMPARE(document.value(u"team_id"_s).toInteger(), 7);
        QCOMPARE(document.value(u"tool"_s).toString(), u"select"_s);
        QCOMPARE(document.value(u"field_view"_s).toString(), u"full"_s);
        QCOMPARE(document.value(u"grid_step"_s).type(), QCborValue::Double);
        QCOMPARE(document.value(u"grid_step"_s).toDouble(), 22.0);
        QVERIFY(document.value(u"snap_rotation_enabled"_s).isTrue());
        QCOMPARE(document.value(u"snap_rotation_degrees"_s).toDouble(), 15.0);
        QVERIFY(document.value(u"is_3d_mode"_s).isTrue());
        QCOMPARE(document.value(u"rotation_x"_s).toDouble(), -0.34);
        QCOMPARE(document.value(u"perspective"_s).toDouble(), 0.00135);
        QCOMPARE(document.value(u"camera_3d_zoom"_s).toDouble(), 0.96);
        QCOMPARE(document.value(u"field_logical_width"_s).type(), QCborValue::Double);
        QCOMPARE(document.value(u"field_logical_width"_s).toDouble(), 1050.0);
        QCOMPARE(document.value(u"custom_field_texture_opacity"_s).toDouble(), 0.72);
        QVERIFY(document.value(u"active_stamp_asset"_s).isNull());
        QVERIFY(tgtest::text(document).contains("\"viewport\":[1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0]"));
        QCOMPARE(document.value(u"elements"_s).toArray().size(), 0);
        QCOMPARE(document.value(u"selected_ids"_s).toArray().size(), 0);
    }

    // The fixture is a document as the board writes it: loading and writing it gives the same
    // bytes, and a second board loading that output writes them again.
    void documentRoundTripsUnchanged()
    {
        const QCborMap fixture = tgtest::fixture(u"scene_document.json"_s);
        const auto first = loadedBoard();
        QCOMPARE(first->elements().size(), 12);
        const QCborMap written = first->toJson();
        QCOMPARE(tgtest::text(written), tgtest::text(fixture));

        TgState second(42, u"U-17"_s);
        QVERIFY(second.loadFromJson(written).ok());
        QCOMPARE(tgtest::text(second.toJson()), tgtest::text(written));
    }

    void loadedSettingsLandInTheirFields()
    {
        const auto state = loadedBoard();
        QCOMPARE(state->tool(), TgTool::wavy);
        QVERIFY(state->fieldEditMode());
        QVERIFY(!state->stickyStampMode());
        QCOMPARE(state->fieldView(), TgFieldView::leftHalf);
        QCOMPARE(state->gridStep(), 30.0);
        QCOMPARE(state->activeStampAsset(), std::optional<QString>(u"velmoranda://cone"_s));
        QCOMPARE(state->viewport()->matrix()[12], 24.5);
        QCOMPARE(state->selectedIds(), (QStringList{u"1767000000000007"_s, u"1767000000000001"_s, u"ghost"_s}));
        QVERIFY(state->presentationMode());
        QCOMPARE(state->rotationX(), -0.4);
        QCOMPARE(state->fieldLogicalSize(), QSizeF(1200, 800));
        QCOMPARE(state->customFieldTextureName(), std::optional<QString>(u"Поле клуба.png"_s));

        const QList<TgElementPtr> elements = state->elements();
        const auto line = std::dynamic_pointer_cast<const TgLine>(elements.at(0));
        QVERIFY(line);
        QCOMPARE(line->opacity, 1.5); // lines keep their opacity as read
        QCOMPARE(line->arrowSize, 22.0);
        QCOMPARE(line->cap, TgStrokeCap::square);
        const auto stamp = std::dynamic_pointer_cast<const TgStamp>(elements.at(6));
        QVERIFY(stamp);
        QCOMPARE(stamp->rotation, 0.5);
        QCOMPARE(stamp->playerColors->shorts, TgColor(0xFF000000));
        const auto text = std::dynamic_pointer_cast<const TgText>(elements.at(5));
        QCOMPARE(text->weight, 900);
        QCOMPARE(text->style, TgTextStyle::underline);
        QCOMPARE(elements.at(2)->elementKind(), TgElementKind::editableWavy);
        QCOMPARE(std::dynamic_pointer_cast<const TgEditableSpring>(elements.at(10))->controlPoints.size(), 3);
    }

    void loadingDropsHistoryAndNotifiesOnce()
    {
        TgState state(0, QString());
        state.applyTacticalPreset(u"433"_s);
        QVERIFY(state.canUndo());
        QSignalSpy changed(&state, &TgState::changed);
        QSignalSpy matrix(state.viewport(), &TgViewportTransform::matrixChanged);
        QVERIFY(state.loadFromJson(tgtest::fixture(u"scene_document.json"_s)).ok());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(matrix.count(), 1);
        QVERIFY(!state.canUndo());
        QVERIFY(!state.canRedo());
        QCOMPARE(state.teamId(), 0);
        QCOMPARE(state.presetLayer(), u"tactical_433"_s);
    }

    void emptyDocumentGivesReadingDefaults()
    {
        TgState state(0, QString());
        state.set3DParams(false, {.rotationX = -1, .cameraZoom = 1.3, .fieldSize = QSizeF(1400, 900)});
        state.toggleGrid();
        state.setActiveStamp(u"velmoranda://ball"_s);
        const TgMatrix4 before = state.viewport()->matrix();

        QVERIFY(state.loadFromJson(QCborMap()).ok());
        QVERIFY(state.elements().isEmpty());
        QVERIFY(state.selectedIds().isEmpty());
        QCOMPARE(state.tool(), TgTool::stamp); // the tool stays as it was
        QVERIFY(!state.fieldEditMode());
        QVERIFY(!state.lockViewportGestures());
        QVERIFY(state.stickyStampMode());
        QCOMPARE(state.fieldView(), TgFieldView::full);
        QVERIFY(!state.gridEnabled());
        QCOMPARE(state.gridStep(), 22.0);
        QVERIFY(!state.snapRotationEnabled()); // a new board has it on, a document without it off
        QCOMPARE(state.snapRotationDegrees(), 15.0);
        QVERIFY(!state.activeStampAsset());
        QCOMPARE(state.viewport()->matrix(), before);
        QVERIFY(state.is3DMode());
        QVERIFY(!state.presentationMode());
        QCOMPARE(state.rotationX(), -0.34);
        QCOMPARE(state.rotationY(), 0.0);
        QCOMPARE(state.perspective(), 0.00135);
        QCOMPARE(state.camera3DZoom(), 0.96);
        QCOMPARE(state.fieldLogicalSize(), QSizeF(1050, 680));
        QVERIFY(!state.customFieldTextureBase64());
        QCOMPARE(state.customFieldTextureOpacity(), 0.72);
    }

    void readsSettingsByTheirRules_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("flat board without rotation") << QByteArray("{'is_3d_mode': false}") << u"rotation_x"_s
                                                     << QByteArray("0.0");
        QTest::newRow("presentation forces 3D")
            << QByteArray("{'is_3d_mode': false, 'presentation_mode': true}") << u"is_3d_mode"_s << QByteArray("true");
        QTest::newRow("presentation forces 3D rotation")
            << QByteArray("{'is_3d_mode': false, 'presentation_mode': true}") << u"rotation_x"_s << QByteArray("-0.34");
        QTest::newRow("presentation keeps steep rotation")
            << QByteArray("{'presentation_mode': true, 'rotation_x': -1.0}") << u"rotation_x"_s << QByteArray("-1.0");
        QTest::newRow("presentation keeps perspective")
            << QByteArray("{'presentation_mode': true, 'perspective': 0.01}") << u"perspective"_s << QByteArray("0.01");
        QTest::newRow("zoom above range") << QByteArray("{'camera_3d_zoom': 2}") << u"camera_3d_zoom"_s
                                          << QByteArray("1.38");
        QTest::newRow("zoom below range") << QByteArray("{'camera_3d_zoom': 0.5}") << u"camera_3d_zoom"_s
                                          << QByteArray("0.96");
        QTest::newRow("zoom as text") << QByteArray("{'camera_3d_zoom': '1.2'}") << u"camera_3d_zoom"_s
                                      << QByteArray("1.2");
        QTest::newRow("snap degrees zero") << QByteArray("{'snap_rotation_degrees': 0}") << u"snap_rotation_degrees"_s
                                           << QByteArray("1.0");
        QTest::newRow("snap degrees large") << QByteArray("{'snap_rotation_degrees': 720}")
                                            << u"snap_rotation_degrees"_s << QByteArray("90.0");
        QTest::newRow("snap degrees text") << QByteArray("{'snap_rotation_degrees': '45'}")
                                           << u"snap_rotation_degrees"_s << QByteArray("45.0");
        QTest::newRow("portrait field") << QByteArray("{'field_logical_width': 680, 'field_logical_height': 1050}")
                                        << u"field_logical_width"_s << QByteArray("1050.0");
        QTest::newRow("larger field") << QByteArray("{'field_logical_width': 1200, 'field_logical_height': 800}")
                                      << u"field_logical_height"_s << QByteArray("800.0");
        QTest::newRow("square field") << QByteArray("{'field_logical_width': 900, 'field_logical_height': 900}")
                                      << u"field_logical_width"_s << QByteArray("900.0");
        QTest::newRow("unknown tool stays") << QByteArray("{'tool': 'pen'}") << u"tool"_s << QByteArray("\"select\"");
        QTest::newRow("wavy tool") << QByteArray("{'tool': 'wavy'}") << u"tool"_s << QByteArray("\"wavy\"");
        QTest::newRow("field view letter case") << QByteArray("{'field_view': 'TopHalf'}") << u"field_view"_s
                                                << QByteArray("\"full\"");
        QTest::newRow("selection of mixed entries") << QByteArray("{'selected_ids': ['a', '', 5, 'a']}")
                                                    << u"selected_ids"_s << QByteArray("[\"a\",\"5\"]");
        QTest::newRow("selection as text") << QByteArray("{'selected_ids': 'a'}") << u"selected_ids"_s
                                           << QByteArray("[]");
        QTest::newRow("selection of reals") << QByteArray("{'selected_ids': [12.0, 1e16, 1e-7]}") << u"selected_ids"_s
                                            << QByteArray("[\"12.0\",\"10000000000000000.0\",\"1e-7\"]");
        QTest::newRow("blank picture") << QByteArray("{'custom_field_texture_base64': '   '}")
                                       << u"custom_field_texture_base64"_s << QByteArray("null");
        QTest::newRow("trimmed picture name") << QByteArray("{'custom_field_texture_name': '  pitch.png '}")
                                              << u"custom_field_texture_name"_s << QByteArray("\"pitch.png\"");
        QTest::newRow("picture opacity above one") << QByteArray("{'custom_field_texture_opacity': 3}")
                                                   << u"custom_field_texture_opacity"_s << QByteArray("1.0");
        QTest::newRow("sticky stamps as text") << QByteArray("{'sticky_stamp_mode': 'false'}")
                                               << u"sticky_stamp_mode"_s << QByteArray("true");
        QTest::newRow("sticky stamps off") << QByteArray("{'sticky_stamp_mode': false}") << u"sticky_stamp_mode"_s
                                           << QByteArray("false");
        QTest::newRow("grid as one") << QByteArray("{'grid_enabled': 1}") << u"grid_enabled"_s << QByteArray("false");
        QTest::newRow("grid step not clamped") << QByteArray("{'grid_step': '-5'}") << u"grid_step"_s
                                               << QByteArray("-5.0");
        QTest::newRow("asset trimmed") << QByteArray("{'active_stamp_asset': ' velmoranda://cone '}")
                                       << u"active_stamp_asset"_s << QByteArray("\"velmoranda://cone\"");
        QTest::newRow("non-finite text refused") << QByteArray("{'rotation_y': 'inf'}") << u"rotation_y"_s
                                                 << QByteArray("0.0");
    }

    void readsSettingsByTheirRules()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, key);
        QFETCH(QByteArray, expected);
        TgState state(0, QString());
        QVERIFY(state.loadFromJson(json(document.constData())).ok());
        QCOMPARE(OrderedJson::write(state.toJson().value(key)), expected);
    }

    void viewportNeedsSixteenEntries_data()
    {
        QTest::addColumn<QByteArray>("viewport");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<double>("entry12");
        QTest::newRow("fifteen") << QByteArray("[2,0,0,0,0,2,0,0,0,0,2,0,5,6,0]") << false << 0.0;
        QTest::newRow("seventeen") << QByteArray("[2,0,0,0,0,2,0,0,0,0,2,0,5,6,0,1,1]") << false << 0.0;
        QTest::newRow("sixteen") << QByteArray("[2,0,0,0,0,2,0,0,0,0,2,0,5,6,0,1]") << true << 5.0;
        QTest::newRow("sixteen with a word") << QByteArray("[2,0,0,0,0,2,0,0,0,0,2,0,'x',6,0,1]") << true << 0.0;
        QTest::newRow("not a list") << QByteArray("'identity'") << false << 0.0;
    }

    void viewportNeedsSixteenEntries()
    {
        QFETCH(QByteArray, viewport);
        QFETCH(bool, replaced);
        QFETCH(double, entry12);
        TgState state(0, QString());
        const QByteArray document = "{'viewport': " + viewport + "}";
        QVERIFY(state.loadFromJson(json(document.constData())).ok());
        QCOMPARE(state.viewport()->matrix()[0], replaced ? 2.0 : 1.0);
        QCOMPARE(state.viewport()->matrix()[12], entry12);
    }

    // A bad element anywhere in the document leaves the board exactly as it was.
    void badElementLeavesTheBoardUntouched()
    {
        TgState state(0, QString());
        state.applyTacticalPreset(u"rondo"_s);
        state.toggleGrid();
        const QByteArray before = tgtest::text(state.toJson());
        const qsizetype undoDepth = state.undoStack().size();
        QSignalSpy changed(&state, &TgState::changed);

        QCborMap document = tgtest::fixture(u"scene_document.json"_s);
        QCborArray elements = document.value(u"elements"_s).toArray();
        elements[1] = withKey(elements.at(1).toMap(), u"color"_s, u"#FFFFFF"_s);
        document.insert(u"elements"_s, elements);

        const Status loaded = state.loadFromJson(document);
        QVERIFY(!loaded.ok());
        QVERIFY(!loaded.error().isEmpty());
        QCOMPARE(tgtest::text(state.toJson()), before);
        QCOMPARE(state.undoStack().size(), undoDepth);
        QCOMPARE(changed.count(), 0);
    }

    void elementErrorsFailTheLoad_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::newRow("colour as text") << QByteArray("{'type': 'line', 'id': 'a', 'color': '#FFFFFF'}");
        QTest::newRow("colour as real") << QByteArray("{'type': 'rect', 'id': 'a', 'border': 4294901760.0}");
        QTest::newRow("stamp colour null") << QByteArray("{'type': 'stamp', 'id': 'a', 'color': null}");
        QTest::newRow("player colours null") << QByteArray("{'type': 'stamp', 'id': 'a', 'playerColors': null}");
        QTest::newRow("player colour text")
            << QByteArray("{'type': 'stamp', 'id': 'a', 'playerColors': {'socks': '#000000'}}");
        QTest::newRow("font family number") << QByteArray("{'type': 'text', 'id': 'a', 'font_family': 12}");
        QTest::newRow("point index text") << QByteArray("{'type': 'editable_curve', 'id': 'a', 'selectedPointIndex': '2'}");
    }

    void elementErrorsFailTheLoad()
    {
        QFETCH(QByteArray, element);
        TgState state(0, QString());
        QCborMap document;
        document.insert(u"elements"_s, QCborArray{json(element.constData())});
        QVERIFY(!state.loadFromJson(document).ok());
    }

    void elementsThatAreNotOfTheEncodingAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::newRow("empty id") << QByteArray("{'type': 'line', 'id': ''}");
        QTest::newRow("no id") << QByteArray("{'type': 'line'}");
        QTest::newRow("upper-case type") << QByteArray("{'type': 'LINE', 'id': 'a'}");
        QTest::newRow("placeholder") << QByteArray("{'type': 'unknown', 'id': 'a'}");
        QTest::newRow("model encoding kind") << QByteArray("{'type': 'polyline', 'id': 'a'}");
        // Errors in a map that is skipped anyway do not count.
        QTest::newRow("bad colour without id") << QByteArray("{'type': 'line', 'color': 'x'}");
    }

    void elementsThatAreNotOfTheEncodingAreSkipped()
    {
        QFETCH(QByteArray, element);
        TgState state(0, QString());
        QCborMap document;
        document.insert(u"elements"_s, QCborArray{json(element.constData()), 5, u"text"_s, json("{'type': 'rect', 'id': 'r'}")});
        QVERIFY(state.loadFromJson(document).ok());
        QCOMPARE(state.elements().size(), 1);
        QCOMPARE(state.elements().first()->id, u"r"_s);
    }

    void readsElementDefaults()
    {
        const auto circle = readOneAs<TgCircle>("{'type': 'circle', 'id': 7}");
        QVERIFY(circle);
        QCOMPARE(circle->id, u"7"_s);
        QCOMPARE(circle->radius, 10.0);
        QCOMPARE(circle->fill, TgColor(0x00000000));
        QCOMPARE(circle->border, TgColor(0xFFFFFFFF));
        QCOMPARE(circle->borderWidth, 4.0);
        QCOMPARE(circle->borderKind, BorderKind::solid);

        const auto rect = readOneAs<TgRect>("{'type': 'rect', 'id': 'r'}");
        QCOMPARE(rect->width, 10.0);
        QCOMPARE(rect->borderRadius, 10.0);

        const auto text = readOneAs<TgText>("{'type': 'text', 'id': 't'}");
        QCOMPARE(text->size, 28.0);
        QCOMPARE(text->weight, 600);
        QCOMPARE(text->color, TgColor(0xFFFFFFFF));

        const auto stamp = readOneAs<TgStamp>("{'type': 'stamp', 'id': 's', 'playerColors': {}}");
        QCOMPARE(stamp->size, 90.0);
        QVERIFY(!stamp->color);
        QCOMPARE(stamp->playerColors, std::optional<PlayerColors>(PlayerColors()));

        const auto line = readOneAs<TgLine>("{'type': 'line', 'id': 'l'}");
        QCOMPARE(line->arrowSize, 18.0);
        QCOMPARE(line->color, TgColor(0xFFFFFFFF));

        const auto zigzag = readOneAs<TgEditableZigzag>("{'type': 'editable_zigzag', 'id': 'z'}");
        QCOMPARE(zigzag->kind, LineKind::zigzag);
        QCOMPARE(zigzag->frequency, 4.0);
        QCOMPARE(zigzag->width, 2.0);
        const auto spring = readOneAs<TgEditableSpring>("{'type': 'editable_spring', 'id': 's'}");
        QCOMPARE(spring->amplitude, 25.0);
        const auto spiral = readOneAs<TgEditableSpiral>("{'type': 'editable_spiral', 'id': 's'}");
        QCOMPARE(spiral->turns, 18.0);
        QCOMPARE(spiral->width, 3.0);
        const auto wavy = readOneAs<TgWavy>("{'type': 'wavy', 'id': 'w'}");
        QCOMPARE(wavy->arrowSize, 18.0);
        QCOMPARE(wavy->kind, LineKind::wavy);
    }

    void readsElementValuesByTheirRules()
    {
        QCOMPARE(readOneAs<TgRect>("{'type': 'rect', 'id': 'r', 'opacity': 1.5}")->opacity, 1.0);
        QCOMPARE(readOneAs<TgLine>("{'type': 'line', 'id': 'l', 'opacity': 1.5}")->opacity, 1.5);
        QCOMPARE(readOneAs<TgLine>("{'type': 'line', 'id': 'l', 'curveAmount': 3}")->curveAmount, 3.0);
        QCOMPARE(readOneAs<TgEditableSpiral>("{'type': 'editable_spiral', 'id': 's', 'fadeEdge': 0.8}")->fadeEdge, 0.49);
        QCOMPARE(readOneAs<TgEditableSpiral>("{'type': 'editable_spiral', 'id': 's', 'grow': -1}")->grow, 0.0);
        QCOMPARE(readOneAs<TgRect>("{'type': 'rect', 'id': 'r', 'pos': [10, 20]}")->position, QPointF(0, 0));
        QCOMPARE(readOneAs<TgRect>("{'type': 'rect', 'id': 'r', 'pos': {'x': '10', 'y': null}}")->position,
            QPointF(10, 0));
        QCOMPARE(readOneAs<TgRect>("{'type': 'rect', 'id': 'r', 'w': '120'}")->width, 120.0);
        QCOMPARE(readOneAs<TgLine>("{'type': 'line', 'id': 'l', 'dash': []}")->dash, TgDash());
        QCOMPARE(readOneAs<TgLine>("{'type': 'line', 'id': 'l', 'dash': ['a']}")->dash, TgDash());
        QCOMPARE(readOneAs<TgLine>("{'type': 'line', 'id': 'l', 'dash': [6, '3']}")->dash, TgDash(QList<double>{6, 3}));
        QCOMPARE(readOneAs<TgLine>("{'type': 'line', 'id': 'l', 'kind': 'Dashed'}")->kind, LineKind::normal);
        QCOMPARE(readOneAs<TgLine>("{'type': 'line', 'id': 'l', 'color': 4294901760}")->color, TgColor(0xFFFF0000));
        QCOMPARE(readOneAs<TgEditableCurve>("{'type': 'editable_curve', 'id': 'c', 'selectedPointIndex': 2.7}")
                     ->selectedPointIndex,
            2);
        QCOMPARE(readOneAs<TgEditableCurve>("{'type': 'editable_curve', 'id': 'c', 'points': [{'x': 1}, 7]}")->points,
            (TgPoints{{1, 0}, {0, 0}}));
        QCOMPARE(readOneAs<TgStamp>("{'type': 'stamp', 'id': 's', 'playerColors': {'isProp': 'yes'}}")
                     ->playerColors->isProp,
            false);
    }

    void readsTextWeights_data()
    {
        QTest::addColumn<QByteArray>("weight");
        QTest::addColumn<int>("expected");
        QTest::newRow("nine") << QByteArray("9") << 600;
        QTest::newRow("minus one") << QByteArray("-1") << 600;
        QTest::newRow("real five") << QByteArray("5.0") << 600;
        QTest::newRow("text five") << QByteArray("'5'") << 600;
        QTest::newRow("eight") << QByteArray("8") << 900;
        QTest::newRow("zero") << QByteArray("0") << 100;
    }

    void readsTextWeights()
    {
        QFETCH(QByteArray, weight);
        QFETCH(int, expected);
        const QByteArray element = "{'type': 'text', 'id': 't', 'weight': " + weight + "}";
        QCOMPARE(readOneAs<TgText>(element.constData())->weight, expected);
    }

    void documentLeavesOutWhatItDoesNotCarry()
    {
        auto state = loadedBoard();
        const QString lineId = u"1767000000000001"_s;
        state->updateElementMetaById(lineId, {.hidden = true, .locked = true, .layer = u"players"_s, .name = u"Пас"_s});

        // Kinds outside the document encoding are written as placeholders and are gone after
        // reading; the base fields other than the id are not carried.
        TgPolyline polyline;
        polyline.id = u"1767000000000004"_s;
        polyline.points = {{0, 0}, {10, 10}};
        state->replaceElement(std::make_shared<TgPolyline>(polyline));
        TgSpring spring;
        spring.id = u"1767000000000005"_s;
        state->replaceElement(std::make_shared<TgSpring>(spring));

        const QCborMap written = state->toJson();
        const QCborArray elements = written.value(u"elements"_s).toArray();
        QCOMPARE(tgtest::text(elements.at(3).toMap()), QByteArray("{\"type\":\"unknown\",\"id\":\"1767000000000004\"}"));
        QCOMPARE(tgtest::text(elements.at(4).toMap()), QByteArray("{\"type\":\"unknown\",\"id\":\"1767000000000005\"}"));
        QVERIFY(!elements.at(0).toMap().contains(u"layer"_s));

        TgState second(0, QString());
        QVERIFY(second.loadFromJson(written).ok());
        const QList<TgElementPtr> read = second.elements();
        QCOMPARE(read.size(), 10);
        const TgElementPtr line = read.first();
        QCOMPARE(line->id, lineId);
        QCOMPARE(line->layer, u"default"_s);
        QVERIFY(!line->locked);
        QVERIFY(!line->hidden);
        QVERIFY(!line->name);
        QVERIFY(!line->createdAt);
    }

    void oversizedFieldPictureIsNotTaken()
    {
        TgState state(0, QString());
        QCborMap document;
        const QString fits(5592404, u'A'); // 4 MiB when decoded
        document.insert(u"custom_field_texture_base64"_s, fits);
        QVERIFY(state.loadFromJson(document).ok());
        QVERIFY(state.hasCustomFieldTexture());

        document.insert(u"custom_field_texture_base64"_s, fits + u"AAAA"_s);
        document.insert(u"custom_field_texture_name"_s, u"huge.png"_s);
        QVERIFY(state.loadFromJson(document).ok());
        QVERIFY(!state.hasCustomFieldTexture());
        QCOMPARE(state.customFieldTextureName(), std::optional<QString>(u"huge.png"_s));
    }
};

VELMORANDA_TEST(TgSceneDocumentTest)
#include "tg_scene_document_test.moc"
