// Tactical presets (formations, patterns and drills fitted into the safe board area) and the
// objects of the 3D scene.

#include "presentation/training_graphics/training_graphics_state.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr TgColor green = 0xFF00A750;
constexpr TgColor blue = 0xFF38BDF8;
constexpr TgColor red = 0xFFEF334D;
constexpr TgColor orange = 0xFFF97316;
constexpr TgColor ink = 0xFF0B1220;
constexpr TgColor white = 0xFFFFFFFF;

const QString ballAsset = u"velmoranda://ball"_s;

// The colour with its alpha replaced by round(255 x opacity), halves away from zero.
TgColor withOpacity(TgColor color, double opacity)
{
    const auto alpha = TgColor(std::round(255 * opacity));
    return (color & 0x00FFFFFFu) | (alpha << 24);
}

double clampTo(double value, double low, double high)
{
    return std::max(low, std::min(high, value));
}

// Percent-encodes a query value: unreserved characters stay, a blank becomes "+".
QString encodeQueryValue(const QString &value)
{
    QString encoded;
    for (const char byte : value.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~') {
            encoded.append(QChar(c));
        } else if (c == ' ') {
            encoded.append(u'+');
        } else {
            encoded.append(u'%');
            encoded.append(QString::number(c, 16).toUpper().rightJustified(2, u'0'));
        }
    }
    return encoded;
}

QString avatarAsset(const QList<std::pair<QString, QString>> &parameters)
{
    QStringList pairs;
    for (const auto &[key, value] : parameters)
        pairs.append(key + u'=' + encodeQueryValue(value));
    return u"velmoranda://player-avatar?"_s + pairs.join(u'&');
}

// The layer of a preset: "tactical_" and the key with every run of other characters than
// ASCII letters, digits and "_" replaced by one "_".
QString presetLayerFor(const QString &key)
{
    QString layer = u"tactical_"_s;
    bool inRun = false;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        const bool kept = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
        if (kept) {
            layer.append(c);
            inRun = false;
        } else if (!inRun) {
            layer.append(u'_');
            inRun = true;
        }
    }
    return layer;
}

const QStringList codes433{u"GK"_s, u"LB"_s, u"LCB"_s, u"RCB"_s, u"RB"_s, u"LCM"_s, u"CM"_s, u"RCM"_s, u"LW"_s, u"ST"_s, u"RW"_s};

struct Formation
{
    QString title;
    QList<int> lines;
    QStringList codes;
};

struct Preset
{
    std::optional<Formation> formation;
    void (TgState::*pattern)() = nullptr;
    QString caption;
    QPointF captionAt;
};

} // namespace

QString TgState::tacticalAvatarAsset(const QString &name, const QString &number, TgColor ring, bool keeper)
{
    QList<std::pair<QString, QString>> parameters{
        {u"name"_s, name},
        {u"number"_s, number},
        {u"ring"_s, u"0x"_s + QString::number(ring, 16).rightJustified(8, u'0')},
        {u"team"_s, u"home"_s},
    };
    if (keeper)
        parameters.append({u"role"_s, u"goalkeeper"_s});
    return avatarAsset(parameters);
}

bool TgState::isTacticalElement(const TgElement &element)
{
    return element.layer == u"tactical" || element.layer.startsWith(u"tactical_"_s);
}

// --- builders ---

void TgState::addStamp(const QString &asset, QPointF position, const QString &name, double size)
{
    auto stamp = std::make_shared<TgStamp>();
    stamp->id = newId();
    stamp->layer = m_presetLayer;
    stamp->name = name;
    stamp->asset = asset;
    stamp->pos = position;
    stamp->size = size;
    m_elements.append(stamp);
}

void TgState::addLine(QPointF a, QPointF b, TgColor color, const QString &name, const TgPresetLineStyle &style)
{
    auto line = std::make_shared<TgLine>();
    line->id = newId();
    line->layer = m_presetLayer;
    line->name = name;
    line->a = a;
    line->b = b;
    line->color = color;
    line->width = style.width;
    line->kind = style.kind;
    line->end = style.end;
    line->arrowSize = 22;
    m_elements.append(line);
}

void TgState::addWavyRoute(QPointF start, QPointF end, const TgPoints &controlPoints, const QString &name)
{
    auto wavy = std::make_shared<TgWavy>();
    wavy->id = newId();
    wavy->layer = m_presetLayer;
    wavy->name = name;
    wavy->start = start;
    wavy->endPoint = end;
    wavy->controlPoints = controlPoints;
    wavy->color = orange;
    wavy->width = 4.5;
    wavy->kind = LineKind::wavy;
    wavy->amplitude = 12;
    wavy->wavelength = 30;
    wavy->phase = 0;
    wavy->lineEnd = LineEnd::arrow;
    wavy->arrowSize = 20;
    m_elements.append(wavy);
}

void TgState::addZone(const QRectF &rect, TgColor color, const QString &name, double opacity)
{
    auto zone = std::make_shared<TgRect>();
    zone->id = newId();
    zone->layer = m_presetLayer;
    zone->name = name;
    zone->position = rect.center();
    zone->width = rect.width();
    zone->height = rect.height();
    zone->fill = withOpacity(color, opacity);
    zone->border = withOpacity(color, 0.74);
    zone->borderWidth = 3;
    zone->borderKind = BorderKind::dashed;
    zone->borderRadius = 22;
    m_elements.append(zone);
}

void TgState::addCircleMarker(QPointF position, const QString &label)
{
    auto circle = std::make_shared<TgCircle>();
    circle->id = newId();
    circle->layer = m_presetLayer;
    circle->name = u"Шаг "_s + label;
    circle->position = position;
    circle->radius = 19;
    circle->fill = withOpacity(ink, 0.9);
    circle->border = white;
    circle->borderWidth = 3;
    circle->borderKind = BorderKind::solid;
    m_elements.append(circle);

    auto text = std::make_shared<TgText>();
    text->id = newId();
    text->layer = m_presetLayer;
    text->name = u"Номер шага "_s + label;
    text->position = position;
    text->text = label;
    text->size = 18;
    text->color = white;
    text->weight = 900;
    m_elements.append(text);
}

void TgState::addTextLabel(const QString &label, QPointF position)
{
    auto text = std::make_shared<TgText>();
    text->id = newId();
    text->layer = m_presetLayer;
    text->name = u"Название тактики"_s;
    text->position = position;
    text->text = label;
    text->size = 24;
    text->color = ink;
    text->weight = 900;
    m_elements.append(text);
}

void TgState::addFormation(const QString &title, const QList<int> &lineSizes, const QStringList &positionCodes)
{
    static const QList<double> fourLines{105, 285, 515, 780};
    static const QList<double> fiveLines{105, 265, 430, 620, 815};
    const QList<double> &columns = lineSizes.size() == 5 ? fiveLines : fourLines;

    int placed = 0;
    for (qsizetype line = 0; line < lineSizes.size() && line < columns.size(); ++line) {
        const bool keeperLine = line == 0;
        const int count = lineSizes.at(line);
        for (int k = 0; k < count; ++k) {
            const double y = keeperLine || count == 1 ? 340 : 118 + k * (562.0 - 118.0) / (count - 1);
            const QString number = QString::number(placed + 1);
            const QString name = placed < positionCodes.size() ? positionCodes.at(placed)
                : keeperLine                                   ? u"GK"_s
                                                               : title + u' ' + number;
            addStamp(tacticalAvatarAsset(name, number, green, keeperLine), QPointF(columns.at(line), y), name,
                keeperLine ? 66 : 62);
            ++placed;
        }
    }
}

std::optional<QRectF> TgState::boundsForElements(const QList<TgElementPtr> &elements)
{
    std::optional<TgElement::Box> result;
    for (const TgElementPtr &element : elements) {
        const TgElement::Box box = element->boundsBox();
        const double width = box.right - box.left;
        const double height = box.bottom - box.top;
        if (std::isnan(width) || std::isnan(height) || std::isnan(box.left) || std::isnan(box.top))
            continue;
        result = result ? result->united(box) : box;
    }
    if (!result)
        return std::nullopt;
    return result->toRect();
}

void TgState::fitTacticalPadToSafeBoard()
{
    QList<TgElementPtr> tactical;
    for (const TgElementPtr &element : std::as_const(m_elements)) {
        if (isTacticalElement(*element))
            tactical.append(element);
    }
    if (tactical.isEmpty())
        return;
    const std::optional<QRectF> bounds = boundsForElements(tactical);
    if (!bounds || !(bounds->width() > 0) || !(bounds->height() > 0))
        return;

    const double fieldWidth = m_fieldLogicalSize.width();
    const double fieldHeight = m_fieldLogicalSize.height();
    const QRectF safe(92, 78, fieldWidth - 184, fieldHeight - 156);
    const double s = clampTo(std::min(safe.width() / bounds->width(), safe.height() / bounds->height()), 0.52, 1.0);
    const QPointF safeCentre = safe.center();
    const QPointF boundsCentre = bounds->center();
    auto map = [&](QPointF p) { return safeCentre + (p - boundsCentre) * s; };
    auto mapAll = [&](TgPoints points) {
        for (QPointF &p : points)
            p = map(p);
        return points;
    };
    auto strokeWidth = [s](double width) { return clampTo(width * s, 2.5, 5.8); };
    auto arrow = [s](double size) { return clampTo(size * s, 14, 22); };
    auto border = [s](double width) { return clampTo(width * s, 1.5, 3.5); };

    for (TgElementPtr &element : m_elements) {
        if (!isTacticalElement(*element))
            continue;
        switch (element->elementKind()) {
        case TgElementKind::stamp: {
            auto copy = std::make_shared<TgStamp>(static_cast<const TgStamp &>(*element));
            copy->pos = map(copy->pos);
            copy->size = clampTo(copy->size * s, 26, 64);
            element = copy;
            break;
        }
        case TgElementKind::text: {
            auto copy = std::make_shared<TgText>(static_cast<const TgText &>(*element));
            copy->position = map(copy->position);
            copy->size = clampTo(copy->size * s, 12, 22);
            element = copy;
            break;
        }
        case TgElementKind::circle: {
            auto copy = std::make_shared<TgCircle>(static_cast<const TgCircle &>(*element));
            copy->position = map(copy->position);
            copy->radius = clampTo(copy->radius * s, 12, 22);
            copy->borderWidth = border(copy->borderWidth);
            element = copy;
            break;
        }
        case TgElementKind::rect: {
            auto copy = std::make_shared<TgRect>(static_cast<const TgRect &>(*element));
            copy->position = map(copy->position);
            copy->width = clampTo(copy->width * s, 24, fieldWidth);
            copy->height = clampTo(copy->height * s, 24, fieldHeight);
            copy->borderWidth = border(copy->borderWidth);
            copy->borderRadius = clampTo(copy->borderRadius * s, 8, 22);
            element = copy;
            break;
        }
        case TgElementKind::line: {
            auto copy = std::make_shared<TgLine>(static_cast<const TgLine &>(*element));
            copy->a = map(copy->a);
            copy->b = map(copy->b);
            copy->width = strokeWidth(copy->width);
            copy->arrowSize = arrow(copy->arrowSize);
            element = copy;
            break;
        }
        case TgElementKind::curve:
        case TgElementKind::editableCurve: {
            std::shared_ptr<TgCurve> copy;
            if (const auto *editable = dynamic_cast<const TgEditableCurve *>(element.get()))
                copy = std::make_shared<TgEditableCurve>(*editable);
            else
                copy = std::make_shared<TgCurve>(static_cast<const TgCurve &>(*element));
            copy->points = mapAll(copy->points);
            copy->width = strokeWidth(copy->width);
            copy->arrowSize = arrow(copy->arrowSize);
            element = copy;
            break;
        }
        case TgElementKind::wavy:
        case TgElementKind::editableWavy: {
            std::shared_ptr<TgWavy> copy;
            if (const auto *editable = dynamic_cast<const TgEditableWavy *>(element.get()))
                copy = std::make_shared<TgEditableWavy>(*editable);
            else
                copy = std::make_shared<TgWavy>(static_cast<const TgWavy &>(*element));
            copy->start = map(copy->start);
            copy->endPoint = map(copy->endPoint);
            copy->controlPoints = mapAll(copy->controlPoints);
            copy->width = strokeWidth(copy->width);
            copy->amplitude = clampTo(copy->amplitude * s, 7, 12);
            copy->wavelength = clampTo(copy->wavelength * s, 20, 32);
            copy->arrowSize = arrow(copy->arrowSize);
            element = copy;
            break;
        }
        default:
            break;
        }
    }
}

// --- presets ---

void TgState::applyTacticalPreset(const QString &key)
{
    static const QHash<QString, Preset> presets{
        {u"433"_s, {Formation{u"4-3-3"_s, {1, 4, 3, 3}, codes433}, nullptr, u"4-3-3"_s, {112, 54}}},
        {u"442"_s,
            {Formation{u"4-4-2"_s, {1, 4, 4, 2},
                 {u"GK"_s, u"LB"_s, u"LCB"_s, u"RCB"_s, u"RB"_s, u"LM"_s, u"LCM"_s, u"RCM"_s, u"RM"_s, u"ST"_s, u"ST"_s}},
                nullptr, u"4-4-2"_s, {112, 54}}},
        {u"352"_s,
            {Formation{u"3-5-2"_s, {1, 3, 5, 2},
                 {u"GK"_s, u"LCB"_s, u"CB"_s, u"RCB"_s, u"LWB"_s, u"LCM"_s, u"CM"_s, u"RCM"_s, u"RWB"_s, u"ST"_s,
                     u"ST"_s}},
                nullptr, u"3-5-2"_s, {112, 54}}},
        {u"4231"_s,
            {Formation{u"4-2-3-1"_s, {1, 4, 2, 3, 1},
                 {u"GK"_s, u"LB"_s, u"LCB"_s, u"RCB"_s, u"RB"_s, u"DM"_s, u"DM"_s, u"LAM"_s, u"CAM"_s, u"RAM"_s,
                     u"ST"_s}},
                nullptr, u"4-2-3-1"_s, {130, 54}}},
        {u"532"_s,
            {Formation{u"5-3-2"_s, {1, 5, 3, 2},
                 {u"GK"_s, u"LWB"_s, u"LCB"_s, u"CB"_s, u"RCB"_s, u"RWB"_s, u"LCM"_s, u"CM"_s, u"RCM"_s, u"ST"_s,
                     u"ST"_s}},
                nullptr, u"5-3-2"_s, {112, 54}}},
        {u"build_up"_s,
            {Formation{u"Build-up"_s, {1, 4, 3, 3}, codes433}, &TgState::addBuildUpRoutes,
                u"Билдап: выход через фланги"_s, {245, 64}}},
        {u"goal_kick"_s,
            {Formation{u"Goal-kick"_s, {1, 4, 3, 3},
                 {u"GK"_s, u"LB"_s, u"LCB"_s, u"RCB"_s, u"RB"_s, u"DM"_s, u"CM"_s, u"AM"_s, u"LW"_s, u"ST"_s, u"RW"_s}},
                &TgState::addGoalKickPattern, u"Удар от ворот: розыгрыш"_s, {250, 64}}},
        {u"counter"_s,
            {Formation{u"Counter"_s, {1, 4, 2, 3, 1},
                 {u"GK"_s, u"LB"_s, u"LCB"_s, u"RCB"_s, u"RB"_s, u"DM"_s, u"DM"_s, u"LW"_s, u"AM"_s, u"RW"_s, u"ST"_s}},
                &TgState::addCounterRoutes, u"Контратака: быстрый выход"_s, {270, 64}}},
        {u"pressing"_s,
            {Formation{u"Pressing"_s, {1, 4, 3, 3}, codes433}, &TgState::addPressingZones,
                u"Прессинг: зона давления"_s, {270, 64}}},
        {u"low_block"_s,
            {Formation{u"Low block"_s, {1, 5, 4, 1},
                 {u"GK"_s, u"LWB"_s, u"LCB"_s, u"CB"_s, u"RCB"_s, u"RWB"_s, u"LM"_s, u"LCM"_s, u"RCM"_s, u"RM"_s,
                     u"ST"_s}},
                &TgState::addLowBlock, u"Низкий блок 5-4-1"_s, {230, 64}}},
        {u"rondo"_s, {std::nullopt, &TgState::addRondoDrill, {}, {}}},
        {u"speed"_s, {std::nullopt, &TgState::addSpeedStations, {}, {}}},
        {u"offside"_s,
            {Formation{u"Offside"_s, {1, 4, 3, 3}, codes433}, &TgState::addOffsideLine, u"Линия офсайда"_s, {250, 64}}},
        {u"overlap"_s,
            {Formation{u"Overlap"_s, {1, 4, 3, 3}, codes433}, &TgState::addOverlapPattern, u"Забегание фланга"_s,
                {245, 64}}},
        {u"third_man"_s,
            {Formation{u"Third man"_s, {1, 4, 3, 3}, codes433}, &TgState::addThirdManPattern, u"Третий игрок"_s,
                {220, 64}}},
        {u"corner"_s, {std::nullopt, &TgState::addSetPieceCorner, {}, {}}},
        {u"free_kick"_s, {std::nullopt, &TgState::addFreeKickPattern, {}, {}}},
        {u"animation_attack"_s,
            {Formation{u"Attack steps"_s, {1, 4, 3, 3}, codes433}, &TgState::addAnimatedAttackFrames,
                u"Атака по шагам 1–4"_s, {265, 64}}},
    };

    const bool clearOnly = key == u"clear_tactical";
    const bool fullPack = key == u"full_pack";
    const auto preset = presets.constFind(key);
    // A key that names no preset (a stored template may carry anything) leaves the board alone
    // rather than wiping its tactical layers without drawing anything in their place.
    if (!clearOnly && !fullPack && preset == presets.cend())
        return;

    commitUndo();
    m_elements.removeIf([](const TgElementPtr &element) { return isTacticalElement(*element); });
    m_selectedIds.clear();
    if (clearOnly) {
        m_draftElement.reset();
        notifyListeners();
        return;
    }
    clearTransientState();
    m_presetLayer = presetLayerFor(key);

    if (fullPack) {
        m_presetLayer = u"tactical_full_433"_s;
        addFormation(u"4-3-3"_s, {1, 4, 3, 3}, codes433);
        addTextLabel(u"Пакет: 4-3-3"_s, QPointF(112, 54));
        m_presetLayer = u"tactical_full_routes"_s;
        addBuildUpRoutes();
        addCounterRoutes();
        addPressingZones();
        m_presetLayer = u"tactical_full_drills"_s;
        addRondoDrill();
        addSpeedStations();
        m_presetLayer = u"tactical_full_steps"_s;
        addAnimatedAttackFrames();
    } else {
        if (preset->formation)
            addFormation(preset->formation->title, preset->formation->lines, preset->formation->codes);
        if (preset->pattern)
            (this->*preset->pattern)();
        if (!preset->caption.isEmpty())
            addTextLabel(preset->caption, preset->captionAt);
    }

    fitTacticalPadToSafeBoard();
    m_tool = TgTool::select;
    notifyListeners();
}

void TgState::addScenePreset(const QString &key)
{
    qsizetype n = 0;
    for (const TgElementPtr &element : std::as_const(m_elements)) {
        if (element->layer == u"3d")
            ++n;
    }
    const QPointF p(m_fieldLogicalSize.width() / 2 + double(n % 5 - 2) * 72,
        m_fieldLogicalSize.height() / 2 + double((n / 5) % 3 - 1) * 68);
    const QString id = newId();
    const QString number = QString::number(n + 1);

    TgElementPtr element;
    auto stamp = [&](const QString &asset, double size, const QString &name) {
        auto s = std::make_shared<TgStamp>();
        s->asset = asset;
        s->pos = p;
        s->size = size;
        s->name = name;
        return s;
    };
    if (key == u"player") {
        element = stamp(avatarAsset({{u"name"_s, u"Игрок"_s}, {u"number"_s, number}, {u"ring"_s, u"0xFF00A750"_s},
                            {u"team"_s, u"home"_s}}),
            62, u"Игрок "_s + number);
    } else if (key == u"opponent") {
        element = stamp(avatarAsset({{u"name"_s, u"Соперник"_s}, {u"number"_s, number}, {u"ring"_s, u"0xFFDC4255"_s},
                            {u"team"_s, u"away"_s}}),
            62, u"Соперник "_s + number);
    } else if (key == u"ball") {
        element = stamp(ballAsset, 38, u"Мяч"_s);
    } else if (key == u"cone") {
        element = stamp(u"velmoranda://cone"_s, 48, u"Конус"_s);
    } else if (key == u"dummy") {
        element = stamp(u"velmoranda://dummy"_s, 72, u"Манекен"_s);
    } else if (key == u"arrow") {
        auto line = std::make_shared<TgLine>();
        line->a = p - QPointF(65, 0);
        line->b = p + QPointF(65, 0);
        line->color = 0xFF00A750;
        line->width = 5;
        line->end = LineEnd::arrow;
        line->arrowSize = 22;
        line->name = u"Направление"_s;
        element = line;
    } else if (key == u"zone") {
        auto rect = std::make_shared<TgRect>();
        rect->position = p;
        rect->width = 190;
        rect->height = 105;
        rect->fill = 0xFF00A750;
        rect->opacity = 0.24;
        rect->border = 0xFF00A750;
        rect->borderWidth = 3;
        rect->borderKind = BorderKind::solid;
        rect->borderRadius = 12;
        rect->name = u"Зона"_s;
        element = rect;
    } else {
        return;
    }
    auto editable = std::const_pointer_cast<TgElement>(element);
    editable->id = id;
    editable->layer = u"3d"_s;

    commitUndo();
    m_elements.append(element);
    m_selectedIds = QStringList{id};
    m_tool = TgTool::select;
    notifyListeners();
}

// --- patterns and drills ---

void TgState::addBuildUpRoutes()
{
    addZone(QRectF(QPointF(135, 135), QPointF(345, 545)), blue, u"Зона начала атаки"_s);
    addLine({165, 340}, {270, 170}, blue, u"Пас на левый фланг"_s);
    addLine({165, 340}, {270, 510}, blue, u"Пас на правый фланг"_s);
    addLine({270, 170}, {510, 155}, green, u"Продвижение слева"_s);
    addLine({270, 510}, {510, 525}, green, u"Продвижение справа"_s);
    addWavyRoute({510, 340}, {705, 330}, {{575, 300}, {640, 375}}, u"Ведение через центр"_s);
}

void TgState::addGoalKickPattern()
{
    addZone(QRectF(QPointF(75, 190), QPointF(390, 490)), blue, u"Зона розыгрыша от ворот"_s, 0.1);
    addStamp(ballAsset, {105, 340}, u"Мяч"_s, 30);
    addLine({105, 340}, {285, 118}, blue, u"Пас в левого ЦЗ"_s);
    addLine({105, 340}, {285, 562}, blue, u"Пас в правого ЦЗ"_s);
    addLine({285, 118}, {430, 340}, green, u"Через опорного"_s);
    addLine({285, 562}, {430, 340}, green, u"Через опорного"_s);
}

void TgState::addCounterRoutes()
{
    addZone(QRectF(QPointF(555, 105), QPointF(825, 575)), orange, u"Зона контратаки"_s, 0.12);
    addLine({360, 340}, {610, 210}, orange, u"Вертикальный пас"_s, {.width = 6});
    addLine({610, 210}, {820, 170}, red, u"Рывок в штрафную"_s, {.width = 6});
    addLine({610, 470}, {835, 505}, red, u"Рывок справа"_s, {.width = 6});
}

void TgState::addPressingZones()
{
    addZone(QRectF(QPointF(620, 90), QPointF(920, 590)), red, u"Зона высокого прессинга"_s, 0.1);
    addLine({720, 165}, {850, 165}, red, u"Давление фланг"_s, {.kind = LineKind::dashed});
    addLine({720, 340}, {880, 340}, red, u"Давление центр"_s, {.kind = LineKind::dashed});
    addLine({720, 515}, {850, 515}, red, u"Давление фланг"_s, {.kind = LineKind::dashed});
}

void TgState::addLowBlock()
{
    addZone(QRectF(QPointF(65, 72), QPointF(485, 608)), red, u"Компактный низкий блок"_s, 0.08);
    addLine({260, 118}, {390, 118}, red, u"Сдвиг линии"_s, {.kind = LineKind::dashed, .end = LineEnd::none});
    addLine({260, 562}, {390, 562}, red, u"Сдвиг линии"_s, {.kind = LineKind::dashed, .end = LineEnd::none});
    addLine({430, 340}, {610, 340}, orange, u"Выход в контратаку"_s, {.width = 5.5});
}

void TgState::addOffsideLine()
{
    addLine({650, 92}, {650, 590}, red, u"Линия офсайда"_s, {.width = 4, .kind = LineKind::dashed, .end = LineEnd::none});
    addZone(QRectF(QPointF(650, 92), QPointF(910, 590)), red, u"Опасная зона за спиной"_s, 0.07);
}

void TgState::addOverlapPattern()
{
    addZone(QRectF(QPointF(610, 90), QPointF(880, 300)), blue, u"Фланговая зона перегруза"_s, 0.1);
    addLine({515, 118}, {780, 118}, blue, u"Пас на вингера"_s, {.width = 5.5});
    addWavyRoute({285, 118}, {855, 95}, {{420, 65}, {610, 72}, {740, 82}}, u"Забегание фулбека"_s);
    addLine({780, 118}, {890, 220}, green, u"Прострел"_s, {.width = 4.5});
    addStamp(ballAsset, {780, 118}, u"Мяч"_s, 30);
}

void TgState::addThirdManPattern()
{
    addZone(QRectF(QPointF(430, 220), QPointF(700, 460)), green, u"Треугольник третьего игрока"_s, 0.09);
    addLine({515, 340}, {620, 230}, blue, u"Пас 1"_s);
    addLine({620, 230}, {700, 340}, blue, u"Сброс"_s);
    addWavyRoute({515, 340}, {780, 340}, {{600, 410}, {700, 285}}, u"Вбегание третьего"_s);
    addStamp(ballAsset, {620, 230}, u"Мяч"_s, 30);
}

void TgState::addRondoDrill()
{
    addTextLabel(u"Рондо 5v2"_s, {520, 84});
    addZone(QRectF(QPointF(335, 190), QPointF(715, 490)), green, u"Квадрат рондо"_s, 0.1);
    const QList<QPointF> players{{360, 215}, {690, 215}, {690, 465}, {360, 465}, {525, 340}};
    for (qsizetype i = 0; i < players.size(); ++i) {
        const QString n = QString::number(i + 1);
        addStamp(tacticalAvatarAsset(u"Игрок "_s + n, n, green), players.at(i), u"Рондо игрок "_s + n, 60);
    }
    addStamp(tacticalAvatarAsset(u"Прессинг 1"_s, u"D1"_s, red), {470, 295}, u"Защитник 1"_s, 56);
    addStamp(tacticalAvatarAsset(u"Прессинг 2"_s, u"D2"_s, red), {580, 390}, u"Защитник 2"_s, 56);
    addStamp(ballAsset, {525, 340}, u"Мяч"_s, 30);
    addLine({360, 215}, {690, 215}, blue, u"Пас"_s, {.width = 3.5});
    addLine({690, 215}, {690, 465}, blue, u"Пас"_s, {.width = 3.5});
    addLine({690, 465}, {360, 465}, blue, u"Пас"_s, {.width = 3.5});
}

void TgState::addSpeedStations()
{
    addTextLabel(u"Скоростные станции"_s, {530, 78});
    for (int n = 1; n <= 6; ++n) {
        const double x = 230 + 70 * (n - 1);
        addStamp(u"velmoranda://cone"_s, {x, 190}, u"Конус "_s + QString::number(n), 34);
        addStamp(u"velmoranda://chip"_s, {x, 490}, u"Фишка "_s + QString::number(n), 28);
    }
    addWavyRoute({210, 190}, {610, 190}, {{290, 150}, {370, 230}, {450, 150}, {530, 230}}, u"Слалом"_s);
    addLine({210, 490}, {610, 490}, green, u"Спринт"_s, {.width = 6});
    addZone(QRectF(QPointF(185, 145), QPointF(665, 255)), orange, u"Станция слалома"_s, 0.08);
    addZone(QRectF(QPointF(185, 445), QPointF(665, 535)), green, u"Станция спринта"_s, 0.08);
}

void TgState::addSetPieceCorner()
{
    addTextLabel(u"Угловой: розыгрыш"_s, {530, 78});
    const QList<QPointF> attackers{{900, 108}, {860, 220}, {800, 310}, {870, 400}, {770, 510}};
    for (qsizetype i = 0; i < attackers.size(); ++i) {
        const QString n = QString::number(i + 1);
        addStamp(tacticalAvatarAsset(u"A"_s + n, n, green), attackers.at(i), u"Атака угловой "_s + n, 58);
    }
    for (int n = 1; n <= 4; ++n) {
        const QPointF at(835 + 50 * ((n - 1) % 2), 260 + 58 * (n - 1));
        const QString d = u"D"_s + QString::number(n);
        addStamp(tacticalAvatarAsset(d, d, red), at, u"Защитник угловой "_s + QString::number(n), 54);
    }
    addStamp(ballAsset, {935, 82}, u"Мяч угловой"_s, 30);
    addLine({935, 82}, {800, 310}, blue, u"Подача"_s, {.width = 5.5});
    addWavyRoute({900, 108}, {760, 250}, {{890, 180}, {820, 210}}, u"Рывок на ближнюю"_s);
    addZone(QRectF(QPointF(730, 180), QPointF(960, 510)), red, u"Штрафная зона"_s, 0.08);
}

void TgState::addFreeKickPattern()
{
    addTextLabel(u"Штрафной: подача и подбор"_s, {530, 78});
    addZone(QRectF(QPointF(690, 145), QPointF(950, 535)), red, u"Зона завершения"_s, 0.08);
    addStamp(ballAsset, {635, 510}, u"Мяч штрафной"_s, 30);
    addLine({635, 510}, {810, 300}, blue, u"Подача в штрафную"_s, {.width = 5.5});
    addLine({810, 300}, {900, 250}, green, u"Скидка"_s, {.width = 4});
    addWavyRoute({700, 470}, {815, 300}, {{715, 410}, {760, 350}}, u"Рывок под подачу"_s);
}

void TgState::addAnimatedAttackFrames()
{
    struct Step
    {
        int number;
        QPointF point;
        QString caption;
    };
    const QList<Step> steps{
        {1, {305, 340}, u"1. Первый пас"_s},
        {2, {515, 230}, u"2. Третий игрок"_s},
        {3, {715, 160}, u"3. Забегание"_s},
        {4, {870, 250}, u"4. Завершение"_s},
    };
    for (const Step &step : steps) {
        addCircleMarker(step.point, QString::number(step.number));
        addTextLabel(step.caption, step.point - QPointF(0, 48));
    }
    addLine(steps.at(0).point, steps.at(1).point, blue, u"Шаг 1"_s, {.width = 5});
    addWavyRoute(steps.at(1).point, steps.at(2).point, {{590, 175}, {650, 210}}, u"Шаг 2"_s);
    addLine(steps.at(2).point, steps.at(3).point, green, u"Шаг 3"_s, {.width = 5.5});
    addStamp(ballAsset, steps.at(0).point, u"Мяч шаг 1"_s, 28);
}
