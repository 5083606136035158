#include "presentation/training_graphics/training_graphics_state.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"

#include <QCborArray>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QStringList names(const QList<TgElementPtr> &elements)
{
    QStringList result;
    for (const TgElementPtr &element : elements)
        result.append(element->name.value_or(QString()));
    return result;
}

template <class T>
std::shared_ptr<const T> named(const TgState &state, const QString &name, int occurrence = 0)
{
    for (const TgElementPtr &element : state.elements()) {
        if (element->name == name && occurrence-- == 0)
            return std::dynamic_pointer_cast<const T>(element);
    }
    return nullptr;
}

bool near(QPointF a, QPointF b, double within = 0.01)
{
    return std::abs(a.x() - b.x()) <= within && std::abs(a.y() - b.y()) <= within;
}

// A board of rectangles in the given layers.
void fillLayers(TgState &state, const QStringList &layers)
{
    QCborArray elements;
    for (qsizetype i = 0; i < layers.size(); ++i) {
        QCborMap element;
        element.insert(u"type"_s, u"rect"_s);
        element.insert(u"id"_s, u"e"_s + QString::number(i));
        elements.append(element);
    }
    QCborMap document;
    document.insert(u"elements"_s, elements);
    QVERIFY(state.loadFromJson(document).ok());
    for (qsizetype i = 0; i < layers.size(); ++i)
        state.updateElementMetaById(u"e"_s + QString::number(i), {.layer = layers.at(i)});
}

} // namespace

class TgPresetsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void presetsBuildTheirElements_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("layer");
        QTest::newRow("433") << u"433"_s << 12 << u"tactical_433"_s;
        QTest::newRow("442") << u"442"_s << 12 << u"tactical_442"_s;
        QTest::newRow("352") << u"352"_s << 12 << u"tactical_352"_s;
        QTest::newRow("4231") << u"4231"_s << 12 << u"tactical_4231"_s;
        QTest::newRow("532") << u"532"_s << 12 << u"tactical_532"_s;
        QTest::newRow("build-up") << u"build_up"_s << 18 << u"tactical_build_up"_s;
        QTest::newRow("goal kick") << u"goal_kick"_s << 18 << u"tactical_goal_kick"_s;
        QTest::newRow("counter") << u"counter"_s << 16 << u"tactical_counter"_s;
        QTest::newRow("pressing") << u"pressing"_s << 16 << u"tactical_pressing"_s;
        QTest::newRow("low block") << u"low_block"_s << 16 << u"tactical_low_block"_s;
        QTest::newRow("rondo") << u"rondo"_s << 13 << u"tactical_rondo"_s;
        QTest::newRow("speed") << u"speed"_s << 17 << u"tactical_speed"_s;
        QTest::newRow("offside") << u"offside"_s << 14 << u"tactical_offside"_s;
        QTest::newRow("overlap") << u"overlap"_s << 17 << u"tactical_overlap"_s;
        QTest::newRow("third man") << u"third_man"_s << 17 << u"tactical_third_man"_s;
        QTest::newRow("corner") << u"corner"_s << 14 << u"tactical_corner"_s;
        QTest::newRow("free kick") << u"free_kick"_s << 6 << u"tactical_free_kick"_s;
        QTest::newRow("attack steps") << u"animation_attack"_s << 28 << u"tactical_animation_attack"_s;
    }

    void presetsBuildTheirElements()
    {
        QFETCH(QString, key);
        QFETCH(int, count);
        QFETCH(QString, layer);
        TgState state(0, QString());
        state.setActiveStamp(u"velmoranda://cone"_s);
        QSignalSpy changed(&state, &TgState::changed);
        state.applyTacticalPreset(key);
        const QList<TgElementPtr> elements = state.elements();
        QCOMPARE(elements.size(), count);
        for (const TgElementPtr &element : elements) {
            QCOMPARE(element->layer, layer);
            QVERIFY(!element->locked && !element->hidden && !element->createdAt);
            QVERIFY(element->name);
        }
        QCOMPARE(state.presetLayer(), layer);
        QCOMPARE(state.tool(), TgTool::select);
        QVERIFY(state.selectedIds().isEmpty());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(state.undoStack().size(), 1);
        state.undo();
        QVERIFY(state.elements().isEmpty());
        QCOMPARE(state.tool(), TgTool::stamp);
    }

    void applyingTwiceKeepsOneLineUp()
    {
        TgState state(0, QString());
        state.applyTacticalPreset(u"433"_s);
        state.applyTacticalPreset(u"433"_s);
        QCOMPARE(state.elements().size(), 12);
        QCOMPARE(state.undoStack().size(), 2);
    }

    void presetsReplaceOnlyTacticalLayers()
    {
        TgState state(0, QString());
        fillLayers(state, {u"tactical"_s, u"tactical_old"_s, u"default"_s, u"3d"_s, u"tacticalX"_s, u"Tactical_a"_s});
        state.applyTacticalPreset(u"free_kick"_s);
        QStringList remaining;
        for (const TgElementPtr &element : state.elements()) {
            if (element->layer != u"tactical_free_kick")
                remaining.append(element->layer);
        }
        QCOMPARE(remaining, (QStringList{u"default"_s, u"3d"_s, u"tacticalX"_s, u"Tactical_a"_s}));
    }

    void clearingRemovesTacticalElementsOnly()
    {
        TgState state(0, QString());
        state.applyTacticalPreset(u"full_pack"_s);
        QCOMPARE(state.elements().size(), 72);
        QCOMPARE(state.presetLayer(), u"tactical_full_steps"_s);
        const QStringList layers = state.layerNames();
        QCOMPARE(QSet<QString>(layers.cbegin(), layers.cend()),
            (QSet<QString>{u"tactical_full_433"_s, u"tactical_full_routes"_s, u"tactical_full_drills"_s,
                u"tactical_full_steps"_s}));
        state.addScenePreset(u"ball"_s);
        state.setActiveStamp(u"velmoranda://cone"_s);

        QSignalSpy changed(&state, &TgState::changed);
        state.applyTacticalPreset(u"clear_tactical"_s);
        QCOMPARE(state.elements().size(), 1);
        QCOMPARE(state.elements().first()->layer, u"3d"_s);
        QCOMPARE(state.tool(), TgTool::stamp);
        QCOMPARE(state.presetLayer(), u"tactical_full_steps"_s);
        QVERIFY(state.selectedIds().isEmpty());
        QCOMPARE(changed.count(), 1);

        const qsizetype depth = state.undoStack().size();
        state.applyTacticalPreset(u"clear_tactical"_s);
        QCOMPARE(state.undoStack().size(), depth + 1);
        QCOMPARE(changed.count(), 2);
    }

    void unknownKeysLeaveTheBoardAlone()
    {
        TgState state(0, QString());
        state.applyTacticalPreset(u"433"_s);
        QSignalSpy changed(&state, &TgState::changed);
        state.applyTacticalPreset(u"Rondo"_s);
        state.applyTacticalPreset(u"4-3-3"_s);
        QCOMPARE(state.elements().size(), 12);
        QCOMPARE(state.undoStack().size(), 1);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(state.presetLayer(), u"tactical_433"_s);
    }

    void fitMatchesTheWorkedExample()
    {
        TgState state(0, QString());
        state.applyTacticalPreset(u"433"_s);
        const double s = 524 / 555.8;
        const auto keeper = named<TgStamp>(state, u"GK"_s);
        const auto winger = named<TgStamp>(state, u"RW"_s);
        const auto caption = named<TgText>(state, u"Название тактики"_s);
        QVERIFY(keeper && winger && caption);
        QVERIFY(near(keeper->pos, QPointF(525 + (105 - 441.5) * s, 340 + (340 - 315.1) * s), 1e-9));
        QVERIFY(near(keeper->pos, QPointF(207.75, 363.48)));
        QVERIFY(std::abs(keeper->size - 66 * s) < 1e-9);
        QVERIFY(near(winger->pos, QPointF(844.13, 572.77)));
        QVERIFY(std::abs(winger->size - 58.45) < 0.01);
        QVERIFY(near(caption->position, QPointF(214.35, 93.84)));
        QCOMPARE(caption->size, 22.0);
        QCOMPARE(caption->text, u"4-3-3"_s);
        QCOMPARE(keeper->asset, u"velmoranda://player-avatar?name=GK&number=1&ring=0xff00a750&team=home&role=goalkeeper"_s);
        QCOMPARE(winger->asset, u"velmoranda://player-avatar?name=RW&number=11&ring=0xff00a750&team=home"_s);
    }

    void fittingPresetIsOnlyMoved()
    {
        TgState state(0, QString());
        state.applyTacticalPreset(u"rondo"_s);
        // Before the fit the rondo spans x 330 to 720 and y 67.2 to 495 (centre 525, 281.1):
        // it fits, so it keeps its scale and its centre moves to the safe area's centre.
        const auto ball = named<TgStamp>(state, u"Мяч"_s);
        QVERIFY(near(ball->pos, QPointF(525, 340 + 340 - 281.1), 1e-9));
        QCOMPARE(ball->size, 30.0);
        const auto player = named<TgStamp>(state, u"Рондо игрок 1"_s);
        QVERIFY(near(player->pos, QPointF(360, 215 + 58.9), 1e-9));
        QCOMPARE(player->size, 60.0);
        const auto square = named<TgRect>(state, u"Квадрат рондо"_s);
        QCOMPARE(square->width, 380.0);
        QCOMPARE(square->height, 300.0);
        QCOMPARE(square->borderWidth, 3.0);
        QCOMPARE(square->fill, TgColor(0x1A00A750)); // green at 0.1
        QCOMPARE(square->border, TgColor(0xBD00A750)); // green at 0.74
        QCOMPARE(named<TgText>(state, u"Название тактики"_s)->size, 22.0); // clamped even at scale 1
        QCOMPARE(named<TgLine>(state, u"Пас"_s)->width, 3.5);
    }

    void fitFollowsTheFieldSize()
    {
        TgState state(0, QString());
        state.set3DParams(true, {.fieldSize = QSizeF(1400, 900)});
        state.applyTacticalPreset(u"rondo"_s);
        const auto ball = named<TgStamp>(state, u"Мяч"_s);
        QVERIFY(near(ball->pos, QPointF(700, 450 + 340 - 281.1), 1e-9));
    }

    void rondoDrillContent()
    {
        TgState state(0, QString());
        state.applyTacticalPreset(u"rondo"_s);
        QCOMPARE(names(state.elements()),
            (QStringList{u"Название тактики"_s, u"Квадрат рондо"_s, u"Рондо игрок 1"_s, u"Рондо игрок 2"_s,
                u"Рондо игрок 3"_s, u"Рондо игрок 4"_s, u"Рондо игрок 5"_s, u"Защитник 1"_s, u"Защитник 2"_s, u"Мяч"_s,
                u"Пас"_s, u"Пас"_s, u"Пас"_s}));
        QCOMPARE(named<TgStamp>(state, u"Рондо игрок 1"_s)->asset,
            u"velmoranda://player-avatar?name=%D0%98%D0%B3%D1%80%D0%BE%D0%BA+1&number=1&ring=0xff00a750&team=home"_s);
        QCOMPARE(named<TgStamp>(state, u"Защитник 2"_s)->asset,
            u"velmoranda://player-avatar?name=%D0%9F%D1%80%D0%B5%D1%81%D1%81%D0%B8%D0%BD%D0%B3+2&number=D2&ring=0xffef334d&team=home"_s);
        QCOMPARE(named<TgStamp>(state, u"Мяч"_s)->asset, u"velmoranda://ball"_s);
    }

    void speedStationsInterleaveConesAndChips()
    {
        TgState state(0, QString());
        state.applyTacticalPreset(u"speed"_s);
        const QStringList all = names(state.elements());
        QCOMPARE(all.mid(1, 4), (QStringList{u"Конус 1"_s, u"Фишка 1"_s, u"Конус 2"_s, u"Фишка 2"_s}));
        QCOMPARE(all.mid(11, 6), (QStringList{u"Конус 6"_s, u"Фишка 6"_s, u"Слалом"_s, u"Спринт"_s,
                                     u"Станция слалома"_s, u"Станция спринта"_s}));
        QCOMPARE(named<TgStamp>(state, u"Фишка 3"_s)->asset, u"velmoranda://chip"_s);
        const auto slalom = named<TgWavy>(state, u"Слалом"_s);
        QCOMPARE(slalom->controlPoints.size(), 4);
        QCOMPARE(slalom->color, TgColor(0xFFF97316));
        QCOMPARE(slalom->lineEnd, LineEnd::arrow);
    }

    void cornerDefendersAlternate()
    {
        TgState state(0, QString());
        state.applyTacticalPreset(u"corner"_s);
        QList<QPointF> defenders;
        for (int n = 1; n <= 4; ++n)
            defenders.append(named<TgStamp>(state, u"Защитник угловой "_s + QString::number(n))->pos);
        QCOMPARE(defenders.at(0).x(), defenders.at(2).x());
        QCOMPARE(defenders.at(1).x(), defenders.at(3).x());
        const double dx = defenders.at(1).x() - defenders.at(0).x();
        const double dy = defenders.at(1).y() - defenders.at(0).y();
        QVERIFY(dx > 0);
        QVERIFY(std::abs(dx / dy - 50.0 / 58.0) < 1e-9);
        QVERIFY(std::abs((defenders.at(3).y() - defenders.at(2).y()) - dy) < 1e-9);
        QCOMPARE(named<TgStamp>(state, u"Защитник угловой 1"_s)->asset,
            u"velmoranda://player-avatar?name=D1&number=D1&ring=0xffef334d&team=home"_s);
    }

    void attackStepsComeMarkerByMarker()
    {
        TgState state(0, QString());
        state.applyTacticalPreset(u"animation_attack"_s);
        const QList<TgElementPtr> elements = state.elements().mid(11);
        QCOMPARE(names(elements),
            (QStringList{u"Шаг 1"_s, u"Номер шага 1"_s, u"Название тактики"_s, u"Шаг 2"_s, u"Номер шага 2"_s,
                u"Название тактики"_s, u"Шаг 3"_s, u"Номер шага 3"_s, u"Название тактики"_s, u"Шаг 4"_s,
                u"Номер шага 4"_s, u"Название тактики"_s, u"Шаг 1"_s, u"Шаг 2"_s, u"Шаг 3"_s, u"Мяч шаг 1"_s,
                u"Название тактики"_s}));
        QCOMPARE(elements.at(0)->elementKind(), TgElementKind::circle);
        QCOMPARE(elements.at(12)->elementKind(), TgElementKind::line);
        QCOMPARE(elements.at(13)->elementKind(), TgElementKind::wavy);
        const auto marker = std::dynamic_pointer_cast<const TgCircle>(elements.at(0));
        QCOMPARE(marker->fill, TgColor(0xE60B1220));
        const auto number = std::dynamic_pointer_cast<const TgText>(elements.at(1));
        QCOMPARE(number->text, u"1"_s);
        QCOMPARE(number->weight, 900);
        const auto caption = std::dynamic_pointer_cast<const TgText>(elements.at(2));
        QCOMPARE(caption->text, u"1. Первый пас"_s);
        // The caption stands 48 units above its marker before the fit, s x 48 after it.
        const double gap = marker->position.y() - caption->position.y();
        QVERIFY(gap > 0 && gap <= 48);
    }

    void idsStayUniqueWithinOneMicrosecond()
    {
        testing::ManualClock clock;
        TgState state(0, QString());
        state.applyTacticalPreset(u"full_pack"_s);
        state.addScenePreset(u"player"_s);
        QSet<QString> ids;
        for (const TgElementPtr &element : state.elements())
            ids.insert(element->id);
        QCOMPARE(ids.size(), 73);
        for (const QString &id : ids) {
            bool ok = false;
            QVERIFY(id.toLongLong(&ok) >= clock.now().toMSecsSinceEpoch() * 1000);
            QVERIFY(ok);
        }
    }

    void scenePresetsFillTheirGrid()
    {
        TgState state(0, QString());
        state.setActiveStamp(u"velmoranda://cone"_s);
        QSignalSpy changed(&state, &TgState::changed);
        state.addScenePreset(u"player"_s);
        const auto player = std::dynamic_pointer_cast<const TgStamp>(state.elements().last());
        QVERIFY(player);
        QCOMPARE(player->name, std::optional<QString>(u"Игрок 1"_s));
        QCOMPARE(player->layer, u"3d"_s);
        QCOMPARE(player->pos, QPointF(381, 272));
        QCOMPARE(player->size, 62.0);
        QCOMPARE(player->asset,
            u"velmoranda://player-avatar?name=%D0%98%D0%B3%D1%80%D0%BE%D0%BA&number=1&ring=0xFF00A750&team=home"_s);
        QCOMPARE(state.selectedIds(), QStringList{player->id});
        QCOMPARE(state.tool(), TgTool::select);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(state.undoStack().size(), 1);

        state.addScenePreset(u"ball"_s);
        QCOMPARE(std::dynamic_pointer_cast<const TgStamp>(state.elements().last())->pos, QPointF(453, 272));
        state.addScenePreset(u"opponent"_s);
        const auto opponent = std::dynamic_pointer_cast<const TgStamp>(state.elements().last());
        QCOMPARE(opponent->name, std::optional<QString>(u"Соперник 3"_s));
        QCOMPARE(opponent->pos, QPointF(525, 272));
        QVERIFY(opponent->asset.endsWith(u"&number=3&ring=0xFFDC4255&team=away"_s));

        for (int i = 3; i < 15; ++i)
            state.addScenePreset(u"cone"_s);
        QCOMPARE(std::dynamic_pointer_cast<const TgStamp>(state.elements().at(5))->pos, QPointF(381, 340));
        QCOMPARE(std::dynamic_pointer_cast<const TgStamp>(state.elements().last())->pos, QPointF(669, 408));
        state.addScenePreset(u"dummy"_s);
        QCOMPARE(std::dynamic_pointer_cast<const TgStamp>(state.elements().last())->pos, QPointF(381, 272));
    }

    void scenePresetsCountOnlyTheirLayer()
    {
        TgState state(0, QString());
        state.applyTacticalPreset(u"433"_s);
        for (int i = 0; i < 5; ++i)
            state.addScenePreset(u"cone"_s);
        state.deleteElementById(state.elements().at(13)->id);
        state.addScenePreset(u"arrow"_s);
        const auto arrow = std::dynamic_pointer_cast<const TgLine>(state.elements().last());
        QVERIFY(arrow);
        QCOMPARE(arrow->a, QPointF(669 - 65, 272));
        QCOMPARE(arrow->b, QPointF(669 + 65, 272));
        QCOMPARE(arrow->end, LineEnd::arrow);
        QCOMPARE(arrow->arrowSize, 22.0);
        QCOMPARE(arrow->name, std::optional<QString>(u"Направление"_s));

        state.addScenePreset(u"zone"_s);
        const auto zone = std::dynamic_pointer_cast<const TgRect>(state.elements().last());
        QCOMPARE(zone->position, QPointF(381, 340));
        QCOMPARE(zone->opacity, 0.24);
        QCOMPARE(zone->borderRadius, 12.0);
        QCOMPARE(zone->fill, TgColor(0xFF00A750));

        const qsizetype count = state.elements().size();
        QSignalSpy changed(&state, &TgState::changed);
        state.addScenePreset(u"goal"_s);
        QCOMPARE(state.elements().size(), count);
        QCOMPARE(changed.count(), 0);
    }
};

VELMORANDA_TEST(TgPresetsTest)
#include "tg_presets_test.moc"
