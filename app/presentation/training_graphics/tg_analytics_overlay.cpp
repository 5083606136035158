#include "presentation/training_graphics/tg_analytics_overlay.h"

#include "core/json/json_value.h"
#include "toolkit/clock.h"

#include <QDebug>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// The last committed elements of every annotation session of the process.
QHash<QString, TgElementMaps> &sessionCache()
{
    static QHash<QString, TgElementMaps> cache;
    return cache;
}

// Microseconds since the epoch that never repeat within the process: two ids made within the
// same microsecond take consecutive values.
qint64 uniqueMicros()
{
    static qint64 last = 0;
    const qint64 now = toolkit::Clock::instance().nowMs() * 1000;
    last = std::max(now, last + 1);
    return last;
}

QPointF rotatePoint(QPointF p, double angle, QPointF pivot)
{
    const double dx = p.x() - pivot.x();
    const double dy = p.y() - pivot.y();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return pivot + QPointF(dx * c - dy * s, dx * s + dy * c);
}

template <class F>
TgPoints mapPoints(const TgPoints &points, F f)
{
    TgPoints result;
    result.reserve(points.size());
    for (const QPointF &p : points)
        result.append(f(p));
    return result;
}

// A copy of the element with every point mapped; stamps, texts and circles move their centre.
// `turn` is added to the rotation of circles, texts and stamps.
template <class F>
TgElementPtr mapGeometry(const TgElementPtr &element, F f, double turn)
{
    if (const auto *zone = tgAs<TgZone>(element))
        return std::make_shared<const TgZone>(zone->copyWith({.points = mapPoints(zone->points, f)}));
    if (const auto *polyline = tgAs<TgPolyline>(element))
        return std::make_shared<const TgPolyline>(polyline->copyWith({.points = mapPoints(polyline->points, f)}));
    if (const auto *line = tgAs<TgLine>(element))
        return std::make_shared<const TgLine>(line->copyWith({.a = f(line->a), .b = f(line->b)}));
    if (const auto *circle = tgAs<TgCircle>(element))
        return std::make_shared<const TgCircle>(
            circle->copyWith({.position = f(circle->position), .rotation = circle->rotation + turn}));
    if (const auto *text = tgAs<TgText>(element))
        return std::make_shared<const TgText>(
            text->copyWith({.position = f(text->position), .rotation = text->rotation + turn}));
    if (const auto *stamp = tgAs<TgStamp>(element))
        return std::make_shared<const TgStamp>(stamp->copyWith({.pos = f(stamp->pos), .rotation = stamp->rotation + turn}));
    return element;
}

bool isStamp(const TgElementPtr &element)
{
    return element && element->elementKind() == TgElementKind::stamp;
}

} // namespace

bool tgAnalyticsIsDragTool(TgAnalyticsTool tool)
{
    switch (tool) {
    case TgAnalyticsTool::select:
    case TgAnalyticsTool::freeDraw:
    case TgAnalyticsTool::arrow:
    case TgAnalyticsTool::circle:
    case TgAnalyticsTool::zone:
        return true;
    default:
        return false;
    }
}

QPointF tgAnalyticsRotationHandle(const QRectF &frame, double distance)
{
    return QPointF(std::clamp(frame.center().x(), 14.0, 1036.0), std::max(frame.top() - distance, 14.0));
}

TgAnalyticsOverlayController::TgAnalyticsOverlayController(MutationCallback onMutation, QString sessionKey,
                                                           QObject *parent)
    : QObject(parent)
    , m_onMutation(std::move(onMutation))
    , m_sessionKey(std::move(sessionKey))
{
    const auto cached = sessionCache().constFind(m_sessionKey);
    if (cached != sessionCache().constEnd())
        restoreSnapshot(*cached);
}

TgAnalyticsOverlayController::~TgAnalyticsOverlayController() = default;

TgElementMaps TgAnalyticsOverlayController::toJsonList() const
{
    return snapshot();
}

TgElementPtr TgAnalyticsOverlayController::selectedElement() const
{
    if (!m_selectedId)
        return nullptr;
    for (qsizetype i = m_elements.size() - 1; i >= 0; --i) {
        if (m_elements.at(i)->id == *m_selectedId)
            return m_elements.at(i);
    }
    return nullptr;
}

void TgAnalyticsOverlayController::setTool(TgAnalyticsTool tool)
{
    if (tool == m_tool)
        return;
    m_tool = tool;
    m_previewElement.reset();
    if (tool != TgAnalyticsTool::select)
        m_selectedId.reset();
    notify();
}

void TgAnalyticsOverlayController::setStampObject(const TgAnalyticsObjectSpec &spec)
{
    m_stampAsset = spec.asset;
    m_stampLabel = spec.label;
    m_stampSize = spec.size;
    m_stampColor = spec.color;
    m_tool = TgAnalyticsTool::stamp;
    m_previewElement.reset();
    m_selectedId.reset();
    notify();
}

void TgAnalyticsOverlayController::setPreviewElement(TgElementPtr element)
{
    m_previewElement = std::move(element);
    notify();
}

void TgAnalyticsOverlayController::addElement(TgElementPtr element)
{
    if (!element)
        return;
    pushUndo();
    m_elements.append(element);
    m_previewElement.reset();
    m_selectedId = element->id;
    syncDefaultsFromSelection();
    if (isStamp(element))
        bumpStampLayerRevision();
    persistSession();
    notify();
}

void TgAnalyticsOverlayController::selectAt(QPointF point, double tolerance)
{
    std::optional<QString> hit;
    for (qsizetype i = m_elements.size() - 1; i >= 0; --i) {
        const TgElementPtr &element = m_elements.at(i);
        if (element->hidden || element->locked)
            continue;
        if (element->hitTest(point, tolerance)) {
            hit = element->id;
            break;
        }
    }
    if (hit == m_selectedId)
        return;
    m_selectedId = hit;
    syncDefaultsFromSelection();
    notify();
}

void TgAnalyticsOverlayController::beginMutation()
{
    if (m_mutating)
        return;
    pushUndo();
    m_mutating = true;
}

void TgAnalyticsOverlayController::replaceElement(TgElementPtr element, bool notifyListeners)
{
    if (!element)
        return;
    const qsizetype index = indexOfId(element->id);
    if (index < 0)
        return;
    const bool stampInvolved = isStamp(m_elements.at(index)) || isStamp(element);
    m_elements[index] = std::move(element);
    if (stampInvolved)
        bumpStampLayerRevision();
    if (notifyListeners)
        notify();
}

void TgAnalyticsOverlayController::endMutation()
{
    if (!m_mutating)
        return;
    m_mutating = false;
    syncDefaultsFromSelection();
    persistSession();
    notify();
}

void TgAnalyticsOverlayController::setDrawColor(TgColor color, bool applyToSelection)
{
    if (color != m_drawColor)
        m_drawColor = color;
    if (applyToSelection)
        applyStyleToSelected(color, std::nullopt);
    notify();
}

void TgAnalyticsOverlayController::setStrokeWidth(double width, bool applyToSelection)
{
    if (!std::isfinite(width))
        return;
    const double clamped = std::clamp(width, 1.0, 26.0);
    if (std::abs(clamped - m_strokeWidth) > 0.001)
        m_strokeWidth = clamped;
    if (applyToSelection)
        applyStyleToSelected(std::nullopt, clamped);
    notify();
}

void TgAnalyticsOverlayController::setLineKind(LineKind kind)
{
    m_lineKind = kind;
    const TgElementPtr selected = selectedElement();
    TgElementPtr copy;
    if (const auto *line = tgAs<TgLine>(selected))
        copy = std::make_shared<const TgLine>(line->copyWith({.kind = kind}));
    else if (const auto *polyline = tgAs<TgPolyline>(selected))
        copy = std::make_shared<const TgPolyline>(polyline->copyWith({.kind = kind}));
    if (copy) {
        const qsizetype index = indexOfId(copy->id);
        if (index >= 0) {
            pushUndo();
            m_elements[index] = copy;
            persistSession();
        }
    }
    notify();
}

void TgAnalyticsOverlayController::rotateSelected(double angle)
{
    const TgElementPtr selected = selectedElement();
    if (!selected || selected->locked)
        return;
    pushUndo();
    replaceElement(rotated(selected, angle), false);
    persistSession();
    notify();
}

void TgAnalyticsOverlayController::scaleSelected(double factor)
{
    const TgElementPtr selected = selectedElement();
    if (!selected || selected->locked)
        return;
    pushUndo();
    replaceElement(scaled(selected, factor), false);
    persistSession();
    notify();
}

void TgAnalyticsOverlayController::deleteSelected()
{
    if (!m_selectedId)
        return;
    const bool wasStamp = isStamp(selectedElement());
    pushUndo();
    const QString id = *m_selectedId;
    m_elements.removeIf([&id](const TgElementPtr &element) { return element->id == id; });
    m_selectedId.reset();
    if (wasStamp)
        bumpStampLayerRevision();
    persistSession();
    notify();
}

void TgAnalyticsOverlayController::clearAll()
{
    if (m_elements.isEmpty())
        return;
    const bool hadStamp = std::any_of(m_elements.cbegin(), m_elements.cend(), isStamp);
    pushUndo();
    m_elements.clear();
    m_selectedId.reset();
    m_previewElement.reset();
    if (hadStamp)
        bumpStampLayerRevision();
    persistSession();
    notify();
}

void TgAnalyticsOverlayController::undo()
{
    if (m_undoStack.isEmpty())
        return;
    m_redoStack.append(snapshot());
    restoreSnapshot(m_undoStack.takeLast());
    m_mutating = false;
    bumpStampLayerRevision();
    persistSession();
    notify();
}

void TgAnalyticsOverlayController::redo()
{
    if (m_redoStack.isEmpty())
        return;
    m_undoStack.append(snapshot());
    restoreSnapshot(m_redoStack.takeLast());
    m_mutating = false;
    syncDefaultsFromSelection();
    bumpStampLayerRevision();
    persistSession();
    notify();
}

Status TgAnalyticsOverlayController::replaceFromJson(const QCborArray &items)
{
    // Everything is read before anything changes, so a bad item leaves the overlay as it was.
    QList<TgElementPtr> read;
    read.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QCborValue item = items.at(i);
        if (!item.isMap())
            return Status::failure(u"Элемент разбора %1 не является объектом"_qs.arg(i + 1));
        QCborMap textKeyed;
        const QCborMap map = item.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            textKeyed.insert(json::textForm(it.key()), it.value());
        }
        Result<TgElementPtr> element = TgElement::fromJson(textKeyed);
        if (!element.ok())
            return Status::failure(element.error());
        read.append(std::move(element).value());
    }

    m_elements = std::move(read);
    m_selectedId.reset();
    m_previewElement.reset();
    m_undoStack.clear();
    m_redoStack.clear();
    m_mutating = false;
    persistSession(false);
    syncDefaultsFromSelection();
    bumpStampLayerRevision();
    notify();
    return success();
}

void TgAnalyticsOverlayController::switchSession(const QString &key)
{
    if (key == m_sessionKey)
        return;
    persistSession(false);
    m_sessionKey = key;
    m_elements.clear();
    m_undoStack.clear();
    m_redoStack.clear();
    m_previewElement.reset();
    m_selectedId.reset();
    m_mutating = false;
    const auto cached = sessionCache().constFind(m_sessionKey);
    if (cached != sessionCache().constEnd())
        restoreSnapshot(*cached);
    bumpStampLayerRevision();
    notify();
}

QString TgAnalyticsOverlayController::makeId(const QString &prefix) const
{
    return prefix + u'_' + QString::number(uniqueMicros()) + u'_' + QString::number(m_elements.size());
}

void TgAnalyticsOverlayController::dispose()
{
    disconnect(this, nullptr, nullptr, nullptr);
}

TgElementPtr TgAnalyticsOverlayController::translated(const TgElementPtr &element, QPointF delta)
{
    return mapGeometry(element, [delta](QPointF p) { return p + delta; }, 0);
}

TgElementPtr TgAnalyticsOverlayController::rotated(const TgElementPtr &element, double angle,
                                                   std::optional<QPointF> pivot)
{
    if (!element)
        return element;
    const QPointF center = pivot.value_or(element->bounds().center());
    return mapGeometry(element, [angle, center](QPointF p) { return rotatePoint(p, angle, center); }, angle);
}

TgElementPtr TgAnalyticsOverlayController::scaled(const TgElementPtr &element, double factor,
                                                  std::optional<QPointF> pivot)
{
    if (!element || !std::isfinite(factor))
        return element;
    const double k = std::clamp(factor, 0.12, 8.0);
    const QPointF center = pivot.value_or(element->bounds().center());
    const auto f = [k, center](QPointF p) { return center + (p - center) * k; };
    if (const auto *circle = tgAs<TgCircle>(element))
        return std::make_shared<const TgCircle>(
            circle->copyWith({.position = f(circle->position), .radius = std::clamp(circle->radius * k, 8.0, 520.0)}));
    if (const auto *text = tgAs<TgText>(element))
        return std::make_shared<const TgText>(
            text->copyWith({.position = f(text->position), .size = std::clamp(text->size * k, 8.0, 220.0)}));
    if (const auto *stamp = tgAs<TgStamp>(element))
        return std::make_shared<const TgStamp>(
            stamp->copyWith({.pos = f(stamp->pos), .size = std::clamp(stamp->size * k, 18.0, 260.0)}));
    return mapGeometry(element, f, 0);
}

TgColor TgAnalyticsOverlayController::withOpacity(TgColor color, double opacity)
{
    const double o = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 1.0;
    const auto alpha = static_cast<quint32>(std::lround(255.0 * o));
    return (alpha << 24) | (color & 0x00FFFFFFu);
}

void TgAnalyticsOverlayController::clearSessionCacheForTesting()
{
    sessionCache().clear();
}

TgElementMaps TgAnalyticsOverlayController::snapshot() const
{
    TgElementMaps maps;
    maps.reserve(m_elements.size());
    for (const TgElementPtr &element : m_elements)
        maps.append(element->toJson());
    return maps;
}

void TgAnalyticsOverlayController::pushUndo()
{
    m_undoStack.append(snapshot());
    while (m_undoStack.size() > historyLimit)
        m_undoStack.removeFirst();
    m_redoStack.clear();
}

void TgAnalyticsOverlayController::persistSession(bool notifyMutation)
{
    const TgElementMaps current = snapshot();
    sessionCache().insert(m_sessionKey, current);
    if (notifyMutation && m_onMutation)
        m_onMutation(m_sessionKey, current);
}

bool TgAnalyticsOverlayController::restoreSnapshot(const TgElementMaps &maps)
{
    QList<TgElementPtr> read;
    read.reserve(maps.size());
    for (const QCborMap &map : maps) {
        Result<TgElementPtr> element = TgElement::fromJson(map);
        if (!element.ok()) {
            // Snapshots are written by the overlay itself; one that does not read back is kept
            // out rather than half restored.
            qWarning().noquote() << "[TG_ANALYTICS_OVERLAY] snapshot not restored:" << element.error();
            return false;
        }
        read.append(std::move(element).value());
    }
    m_elements = std::move(read);
    m_selectedId.reset();
    m_previewElement.reset();
    return true;
}

void TgAnalyticsOverlayController::syncDefaultsFromSelection()
{
    const TgElementPtr selected = selectedElement();
    if (const auto *line = tgAs<TgLine>(selected)) {
        m_drawColor = line->color;
        m_strokeWidth = line->width;
        m_lineKind = line->kind;
    } else if (const auto *polyline = tgAs<TgPolyline>(selected)) {
        m_drawColor = polyline->color;
        m_strokeWidth = polyline->width;
        m_lineKind = polyline->kind;
    } else if (const auto *zone = tgAs<TgZone>(selected)) {
        m_drawColor = zone->border;
        m_strokeWidth = zone->borderWidth;
    } else if (const auto *circle = tgAs<TgCircle>(selected)) {
        m_drawColor = circle->border;
        m_strokeWidth = circle->borderWidth;
    } else if (const auto *text = tgAs<TgText>(selected)) {
        m_drawColor = text->color;
    } else if (const auto *stamp = tgAs<TgStamp>(selected)) {
        if (stamp->color)
            m_drawColor = *stamp->color;
    }
}

void TgAnalyticsOverlayController::applyStyleToSelected(std::optional<TgColor> color, std::optional<double> width)
{
    const TgElementPtr selected = selectedElement();
    if (!selected)
        return;
    TgElementPtr copy = selected;
    if (const auto *line = tgAs<TgLine>(selected)) {
        copy = std::make_shared<const TgLine>(line->copyWith({.color = color, .width = width}));
    } else if (const auto *polyline = tgAs<TgPolyline>(selected)) {
        copy = std::make_shared<const TgPolyline>(polyline->copyWith({.color = color, .width = width}));
    } else if (const auto *zone = tgAs<TgZone>(selected)) {
        const TgColor border = color.value_or(zone->border);
        copy = std::make_shared<const TgZone>(zone->copyWith({.fill = border, .border = border, .borderWidth = width}));
    } else if (const auto *circle = tgAs<TgCircle>(selected)) {
        const TgColor border = color.value_or(circle->border);
        copy = std::make_shared<const TgCircle>(
            circle->copyWith({.fill = withOpacity(border, 0.1), .border = border, .borderWidth = width}));
    } else if (const auto *text = tgAs<TgText>(selected)) {
        copy = std::make_shared<const TgText>(text->copyWith({.color = color}));
    } else if (const auto *stamp = tgAs<TgStamp>(selected)) {
        copy = std::make_shared<const TgStamp>(stamp->copyWith({.color = color}));
    }
    if (copy == selected || json::textForm(copy->toJson()) == json::textForm(selected->toJson()))
        return;
    const qsizetype index = indexOfId(selected->id);
    if (index < 0)
        return;
    pushUndo();
    m_elements[index] = copy;
    if (isStamp(copy))
        bumpStampLayerRevision();
    persistSession();
}

void TgAnalyticsOverlayController::bumpStampLayerRevision()
{
    ++m_stampLayerRevision;
    Q_EMIT stampLayerRevisionChanged(m_stampLayerRevision);
}

qsizetype TgAnalyticsOverlayController::indexOfId(const QString &id) const
{
    for (qsizetype i = 0; i < m_elements.size(); ++i) {
        if (m_elements.at(i)->id == id)
            return i;
    }
    return -1;
}

void TgAnalyticsOverlayController::notify()
{
    Q_EMIT changed();
}
