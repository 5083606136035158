// Pointer input and the drawing tools of the editor state: taps and drags in scene
// coordinates become new elements, selection changes and control-point edits.
#include "presentation/training_graphics/tg_element_edit.h"
#include "presentation/training_graphics/training_graphics_state.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace {

const QString previewId = QStringLiteral("_preview");

double distance(QPointF a, QPointF b)
{
    return QLineF(a, b).length();
}

void setDraftBase(TgElement &element)
{
    TgElementEdit::resetMeta(element, previewId);
}

std::shared_ptr<TgText> textDraft(QPointF point)
{
    auto text = std::make_shared<TgText>();
    setDraftBase(*text);
    text->position = point;
    text->text = QStringLiteral("Текст");
    text->size = 28;
    text->color = 0xFFFFFFFF;
    text->opacity = 0.7;
    text->rotation = 0;
    text->fontFamily.reset();
    text->weight = 600;
    text->alignment = TgTextAlign::center;
    text->style = TgTextStyle::normal;
    return text;
}

std::shared_ptr<TgStamp> stampDraft(const QString &asset, QPointF point)
{
    auto stamp = std::make_shared<TgStamp>();
    setDraftBase(*stamp);
    stamp->asset = asset;
    stamp->pos = point;
    stamp->size = TgState::defaultStampSize(asset);
    stamp->rotation = 0;
    stamp->opacity = 0.8;
    return stamp;
}

// The draft of a spring or zigzag drawn from `point`: 200 units long to the right, with control
// points sampled along its wave.
template <class T>
std::shared_ptr<T> oscillationDraft(QPointF point, LineKind kind, double amplitude, double frequency, int pointCount)
{
    auto draft = std::make_shared<T>();
    setDraftBase(*draft);
    draft->start = point;
    draft->endPoint = point + QPointF(200, 0);
    draft->color = 0xFFFFFFFF;
    draft->width = 2;
    draft->kind = kind;
    draft->opacity = 0.7;
    draft->amplitude = amplitude;
    draft->frequency = frequency;
    draft->phase = 0;
    draft->lineEnd = LineEnd::none;
    draft->arrowSize = 16;
    draft->controlPoints = TgElementEdit::controlPointSeries(draft->start, draft->endPoint, pointCount, draft->amplitude,
                                                             draft->frequency, draft->phase);
    draft->showControlPoints = true;
    draft->selectedPointIndex = -1;
    return draft;
}

// A drawn spring or zigzag as it stays on the board: a new id, the draft's shape and look, full
// opacity.
template <class T>
std::shared_ptr<T> drawnOscillation(const T &draft, const QString &id)
{
    auto element = std::make_shared<T>();
    element->id = id;
    TgElementEdit::copyOscillation(*element, draft);
    element->controlPoints = draft.controlPoints;
    element->opacity = 1;
    return element;
}

// The colours a stamp placed by a drag gets from the folder of its picture.
std::optional<PlayerColors> playerColorsForAsset(const QString &asset)
{
    for (const char *folder : {"/run_svg/", "/pass_svg/", "/jump_svg/", "/vrat_svg/", "/stand_svg/"}) {
        if (asset.contains(QLatin1StringView(folder)))
            return PlayerColors{};
    }
    if (asset.contains(u"/props/") || asset.contains(u"/vorota1/"))
        return PlayerColors{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, true};
    return std::nullopt;
}

// The inverse of a 4x4 matrix (column-major); nothing when it cannot be inverted.
std::optional<TgMatrix4> inverted(const TgMatrix4 &m)
{
    TgMatrix4 inv{};
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0 || !std::isfinite(det))
        return std::nullopt;
    for (double &value : inv)
        value /= det;
    return inv;
}

} // namespace

QPointF TgViewportTransform::toScene(QPointF point) const
{
    const TgMatrix4 m = inverted(m_matrix).value_or(tgIdentityMatrix());
    return QPointF(m[0] * point.x() + m[4] * point.y() + m[12], m[1] * point.x() + m[5] * point.y() + m[13]);
}

void TgState::setTool(TgTool tool)
{
    if (tool == TgTool::select && m_tool == TgTool::editPoints) {
        const TgElementPtr current = selected();
        if (current && TgElementEdit::isEditable(*current))
            finishEditableMode(current);
    }
    m_tool = tool;
    m_draftElement.reset();
    m_panStart.reset();
    m_panLast.reset();
    notifyListeners();
}

std::optional<QString> TgState::hitTest(QPointF point) const
{
    for (qsizetype i = m_elements.size() - 1; i >= 0; --i) {
        const TgElementPtr &element = m_elements.at(i);
        if (!element->hidden && element->hitTest(point))
            return element->id;
    }
    return std::nullopt;
}

void TgState::onTap(QPointF point)
{
    switch (m_tool) {
    case TgTool::editPoints: {
        const TgElementPtr current = selected();
        if (!current)
            return;
        if (const std::optional<int> index = hitEditablePoint(current, point))
            setEditableSelectedPoint(current, *index);
        else
            finishEditableMode(current);
        notifyListeners();
        return;
    }
    case TgTool::select:
        if (const std::optional<QString> id = hitTest(point))
            selectById(*id);
        else
            clearSelection();
        return;
    case TgTool::text: {
        commitUndo();
        auto text = textDraft(point);
        text->id = newId();
        text->opacity = 1;
        m_elements.append(text);
        selectById(text->id);
        notifyListeners();
        return;
    }
    case TgTool::stamp: {
        if (!m_activeStampAsset)
            return;
        commitUndo();
        auto stamp = stampDraft(*m_activeStampAsset, point);
        stamp->id = newId();
        m_elements.append(stamp);
        m_selectedIds = QStringList{stamp->id};
        if (!m_stickyStampMode) {
            m_tool = TgTool::select;
            m_activeStampAsset.reset();
        }
        notifyListeners();
        return;
    }
    default:
        return;
    }
}

void TgState::onPanStart(QPointF point)
{
    m_panStart = point;
    m_panLast = point;
    switch (m_tool) {
    case TgTool::editPoints: {
        const TgElementPtr current = selected();
        if (!current)
            return;
        const std::optional<int> index = hitEditablePoint(current, point);
        if (!index)
            return;
        setEditableSelectedPoint(current, *index);
        break;
    }
    case TgTool::wavy:
        startWavy(point);
        break;
    case TgTool::curve:
        startCurve(point);
        break;
    case TgTool::zigzag:
        startZigzag(point);
        break;
    case TgTool::spring:
        startSpring(point);
        break;
    case TgTool::spiral:
        startSpiral(point);
        break;
    case TgTool::line: {
        auto line = std::make_shared<TgLine>();
        setDraftBase(*line);
        line->a = point;
        line->b = point;
        line->color = 0xFFFFFFFF;
        line->width = 4;
        line->kind = LineKind::normal;
        line->end = LineEnd::none;
        line->arrowSize = 18;
        line->opacity = 1;
        line->cap = TgStrokeCap::round;
        line->join = TgStrokeJoin::round;
        line->dash.reset();
        line->curveMode = TgLineCurve::straight;
        line->curveAmount = 0;
        m_draftElement = line;
        break;
    }
    case TgTool::rect: {
        auto rect = std::make_shared<TgRect>();
        setDraftBase(*rect);
        rect->position = point;
        rect->width = 10;
        rect->height = 10;
        rect->rotation = 0;
        rect->fill = 0x00000000;
        rect->opacity = 1;
        rect->border = 0xFFFFFFFF;
        rect->borderWidth = 4;
        rect->borderKind = BorderKind::solid;
        rect->borderRadius = 10;
        m_draftElement = rect;
        break;
    }
    case TgTool::circle: {
        auto circle = std::make_shared<TgCircle>();
        setDraftBase(*circle);
        circle->position = point;
        circle->radius = 10;
        circle->rotation = 0;
        circle->fill = 0x00000000;
        circle->opacity = 1;
        circle->border = 0xFFFFFFFF;
        circle->borderWidth = 4;
        circle->borderKind = BorderKind::solid;
        m_draftElement = circle;
        break;
    }
    case TgTool::text:
        m_draftElement = textDraft(point);
        break;
    case TgTool::stamp:
        if (m_activeStampAsset)
            m_draftElement = stampDraft(*m_activeStampAsset, point);
        break;
    case TgTool::select:
        break;
    }
    notifyListeners();
}

void TgState::onPanUpdate(QPointF point)
{
    if (m_tool == TgTool::editPoints) {
        const TgElementPtr current = selected();
        if (current && TgElementEdit::isEditable(*current) && TgElementEdit::selectedPointIndex(*current) >= 0) {
            dragEditablePoint(current, point);
            return;
        }
        if (!m_panStart)
            return;
        m_panLast = point;
        notifyListeners();
        return;
    }
    if (!m_panStart)
        return;

    const TgElementPtr draft = m_draftElement;
    switch (m_tool) {
    case TgTool::line:
        if (const auto *line = tgAs<TgLine>(draft)) {
            auto copy = std::make_shared<TgLine>(*line);
            copy->b = point;
            m_draftElement = copy;
        }
        break;
    case TgTool::wavy:
        if (const auto *wavy = tgAs<TgWavy>(draft)) {
            auto copy = std::static_pointer_cast<TgWavy>(TgElementEdit::clone(*wavy));
            const QPointF last = wavy->controlPoints.isEmpty() ? wavy->start : wavy->controlPoints.last();
            if (distance(last, point) > 15) {
                TgPoints points = wavy->controlPoints;
                points.append(point);
                copy->controlPoints = smoothPoints(points);
            }
            copy->endPoint = point;
            m_draftElement = copy;
        }
        break;
    case TgTool::rect:
        if (const auto *rect = tgAs<TgRect>(draft)) {
            auto copy = std::make_shared<TgRect>(*rect);
            const QRectF spanned = QRectF(*m_panStart, point).normalized();
            copy->position = spanned.center();
            copy->width = std::clamp(spanned.width(), 6.0, 2000.0);
            copy->height = std::clamp(spanned.height(), 6.0, 2000.0);
            m_draftElement = copy;
        }
        break;
    case TgTool::circle:
        if (const auto *circle = tgAs<TgCircle>(draft)) {
            auto copy = std::make_shared<TgCircle>(*circle);
            copy->radius = std::clamp(distance(*m_panStart, point), 10.0, 900.0);
            m_draftElement = copy;
        }
        break;
    case TgTool::stamp:
        if (const auto *stamp = tgAs<TgStamp>(draft)) {
            auto copy = std::make_shared<TgStamp>(*stamp);
            copy->pos = point;
            m_draftElement = copy;
        }
        break;
    case TgTool::curve:
        if (const auto *curve = tgAs<TgEditableCurve>(draft); curve && curve->points.size() >= 2) {
            auto copy = std::make_shared<TgEditableCurve>(*curve);
            copy->points.last() = point;
            m_draftElement = copy;
        }
        break;
    case TgTool::spring:
        if (const auto *spring = tgAs<TgEditableSpring>(draft); spring && distance(spring->start, point) > 0) {
            auto copy = std::make_shared<TgEditableSpring>(*spring);
            copy->controlPoints = TgElementEdit::controlPointSeries(spring->start, point, 13, spring->amplitude,
                                                                    spring->frequency, spring->phase);
            copy->endPoint = point;
            m_draftElement = copy;
        }
        break;
    case TgTool::spiral:
        if (const auto *spiral = tgAs<TgEditableSpiral>(draft); spiral && distance(spiral->start, point) > 0) {
            auto copy = std::make_shared<TgEditableSpiral>(*spiral);
            copy->controlPoints = TgElementEdit::controlPointSeries(spiral->start, point, 21, spiral->amplitude,
                                                                    spiral->turns, spiral->phase, spiral->fadeEdge);
            copy->endPoint = point;
            m_draftElement = copy;
        }
        break;
    default:
        break;
    }
    m_panLast = point;
    notifyListeners();
}

void TgState::onPanEnd()
{
    if (m_tool == TgTool::editPoints) {
        m_panLast.reset();
        return;
    }
    const TgElementPtr draft = m_draftElement;
    if (draft && draft->id == previewId) {
        switch (draft->elementKind()) {
        case TgElementKind::editableCurve:
            finishCurve();
            break;
        case TgElementKind::editableZigzag:
            finishZigzag();
            break;
        case TgElementKind::editableSpring:
            finishSpring();
            break;
        case TgElementKind::editableSpiral:
            finishSpiral();
            break;
        default: {
            commitUndo();
            TgElementPtr added;
            if (const auto *stamp = tgAs<TgStamp>(draft)) {
                auto copy = std::make_shared<TgStamp>(*stamp);
                copy->id = newId();
                if (const std::optional<PlayerColors> colors = playerColorsForAsset(stamp->asset))
                    copy->playerColors = colors;
                added = copy;
            } else {
                added = cloneWithNewId(draft);
            }
            m_elements.append(added);

            if (const auto *wavy = tgAs<TgWavy>(draft); wavy && m_continuousDrawMode) {
                m_selectedIds = QStringList{added->id};
                m_tool = TgTool::wavy;
                auto next = std::make_shared<TgWavy>();
                setDraftBase(*next);
                next->start = wavy->endPoint;
                next->endPoint = wavy->endPoint;
                next->controlPoints.clear();
                next->color = wavy->color;
                next->width = wavy->width;
                next->kind = wavy->kind;
                next->opacity = wavy->opacity;
                next->amplitude = wavy->amplitude;
                next->wavelength = wavy->wavelength;
                next->phase = wavy->phase;
                next->lineEnd = wavy->lineEnd;
                next->arrowSize = wavy->arrowSize;
                next->cap = wavy->cap;
                next->join = wavy->join;
                next->dash = wavy->dash;
                m_draftElement = next;
                m_panStart = wavy->endPoint;
                m_panLast.reset();
                m_gestureOriginals.reset();
                notifyListeners();
                return;
            }

            if (added->elementKind() == TgElementKind::stamp && m_stickyStampMode && m_activeStampAsset)
                m_selectedIds = QStringList{added->id};
            else
                selectById(added->id);
            break;
        }
        }
    }
    if (!m_continuousDrawMode) {
        m_draftElement.reset();
        m_panStart.reset();
        if (!(m_tool == TgTool::stamp && m_activeStampAsset && m_stickyStampMode))
            m_tool = TgTool::select;
    }
    m_panLast.reset();
    m_gestureOriginals.reset();
    notifyListeners();
}

void TgState::startWavy(QPointF point)
{
    commitUndo();
    auto wavy = std::make_shared<TgWavy>();
    setDraftBase(*wavy);
    wavy->start = point;
    wavy->endPoint = point;
    wavy->controlPoints = {point};
    wavy->color = 0xFFFFFFFF;
    wavy->width = 4;
    wavy->kind = LineKind::wavy;
    wavy->opacity = 0.7;
    wavy->amplitude = 8;
    wavy->wavelength = 20;
    wavy->phase = 0;
    wavy->lineEnd = LineEnd::none;
    wavy->arrowSize = 16;
    wavy->cap = TgStrokeCap::round;
    wavy->join = TgStrokeJoin::round;
    wavy->dash.reset();
    m_draftElement = wavy;
    notifyListeners();
}

void TgState::startCurve(QPointF point)
{
    commitUndo();
    auto curve = std::make_shared<TgEditableCurve>();
    setDraftBase(*curve);
    curve->points = {point, point + QPointF(100, 50), point + QPointF(200, 0)};
    curve->color = 0xFFFFFFFF;
    curve->width = 2;
    curve->kind = LineKind::normal;
    curve->curveType = CurveType::quadratic;
    curve->opacity = 0.7;
    curve->end = LineEnd::none;
    curve->arrowSize = 16;
    curve->cap = TgStrokeCap::round;
    curve->join = TgStrokeJoin::round;
    curve->dash.reset();
    curve->showControlPoints = true;
    curve->selectedPointIndex = -1;
    m_draftElement = curve;
    notifyListeners();
}

void TgState::startZigzag(QPointF point)
{
    commitUndo();
    m_draftElement = oscillationDraft<TgEditableZigzag>(point, LineKind::zigzag, 20, 4, 9);
    notifyListeners();
}

void TgState::startSpring(QPointF point)
{
    commitUndo();
    m_draftElement = oscillationDraft<TgEditableSpring>(point, LineKind::normal, 25, 8, 13);
    notifyListeners();
}

void TgState::startSpiral(QPointF point)
{
    commitUndo();
    auto spiral = std::make_shared<TgEditableSpiral>();
    setDraftBase(*spiral);
    spiral->start = point;
    spiral->endPoint = point + QPointF(200, 0);
    spiral->color = 0xFFFFFFFF;
    spiral->width = 3;
    spiral->kind = LineKind::normal;
    spiral->opacity = 0.7;
    spiral->amplitude = 12;
    spiral->turns = 18;
    spiral->phase = 0;
    spiral->fadeEdge = 0.12;
    spiral->grow = 0;
    spiral->lineEnd = LineEnd::none;
    spiral->arrowSize = 16;
    spiral->controlPoints = TgElementEdit::controlPointSeries(spiral->start, spiral->endPoint, 21, spiral->amplitude,
                                                              spiral->turns, spiral->phase);
    spiral->showControlPoints = true;
    spiral->selectedPointIndex = -1;
    m_draftElement = spiral;
    notifyListeners();
}

void TgState::finishCurve()
{
    const auto *draft = tgAs<TgEditableCurve>(m_draftElement);
    if (!draft)
        return;
    commitUndo();
    auto curve = std::make_shared<TgEditableCurve>();
    curve->id = newId();
    curve->points = draft->points;
    curve->color = draft->color;
    curve->width = draft->width;
    curve->kind = draft->kind;
    curve->curveType = draft->curveType;
    curve->end = draft->end;
    curve->arrowSize = draft->arrowSize;
    curve->opacity = 1;
    curve->cap = TgStrokeCap::round;
    curve->join = TgStrokeJoin::round;
    curve->dash.reset();
    commitDrawnShape(curve);
}

void TgState::finishZigzag()
{
    const auto *draft = tgAs<TgEditableZigzag>(m_draftElement);
    if (!draft)
        return;
    commitUndo();
    commitDrawnShape(drawnOscillation(*draft, newId()));
}

void TgState::finishSpring()
{
    const auto *draft = tgAs<TgEditableSpring>(m_draftElement);
    if (!draft)
        return;
    commitUndo();
    commitDrawnShape(drawnOscillation(*draft, newId()));
}

void TgState::finishSpiral()
{
    const auto *draft = tgAs<TgEditableSpiral>(m_draftElement);
    if (!draft)
        return;
    commitUndo();
    auto spiral = std::make_shared<TgEditableSpiral>();
    spiral->id = newId();
    TgElementEdit::copySpiral(*spiral, *draft);
    spiral->controlPoints = draft->controlPoints;
    spiral->opacity = 1;
    spiral->grow = 0;
    commitDrawnShape(spiral);
}

void TgState::commitDrawnShape(const std::shared_ptr<TgElement> &element)
{
    // Drawn shapes rest after drawing: their control points are hidden and none is picked.
    TgElementEdit::setEditing(*element, -1, false);
    m_elements.append(element);
    selectById(element->id);
    m_draftElement.reset();
    m_tool = TgTool::select;
    notifyListeners();
}

TgPoints TgState::smoothPoints(const TgPoints &points)
{
    if (points.size() < 3)
        return points;
    TgPoints result = points;
    for (qsizetype i = 1; i + 1 < points.size(); ++i)
        result[i] = (points.at(i - 1) + 2 * points.at(i) + points.at(i + 1)) / 4;
    return result;
}

TgElementPtr TgState::cloneWithNewId(const TgElementPtr &element)
{
    switch (element->elementKind()) {
    case TgElementKind::line:
    case TgElementKind::wavy:
    case TgElementKind::editableWavy:
    case TgElementKind::editableZigzag:
    case TgElementKind::editableSpiral:
    case TgElementKind::editableSpring:
    case TgElementKind::editableCurve:
    case TgElementKind::stamp:
    case TgElementKind::text:
    case TgElementKind::circle:
    case TgElementKind::rect: {
        std::shared_ptr<TgElement> copy = TgElementEdit::clone(*element);
        copy->id = newId();
        return copy;
    }
    default:
        return element;
    }
}

double TgState::defaultStampSize(const QString &asset)
{
    const QString path = asset.toLower();
    if (path.startsWith(u"velmoranda://player-avatar"))
        return 66;
    if (path.startsWith(u"velmoranda://ball"))
        return 28;
    if (path.startsWith(u"velmoranda://cone"))
        return 34;
    if (path.startsWith(u"velmoranda://chip"))
        return 24;
    if (path.startsWith(u"velmoranda://dummy"))
        return 58;
    if (path.startsWith(u"velmoranda://goal"))
        return 94;
    if (path.contains(u"ball") || path.contains(u"myach"))
        return 22;
    if (path.contains(u"cone") || path.contains(u"pole") || path.contains(u"ring") || path.contains(u"flag"))
        return 34;
    if (path.contains(u"ladder"))
        return 70;
    if (path.contains(u"dummy"))
        return 56;
    for (const char *folder : {"/run_svg/", "/pass_svg/", "/jump_svg/", "/stand_svg/", "/vrat_svg/", "/player_", "/coach/"}) {
        if (path.contains(QLatin1StringView(folder)))
            return 90;
    }
    if (path.contains(u"/vorota1/"))
        return 120;
    return 64;
}
