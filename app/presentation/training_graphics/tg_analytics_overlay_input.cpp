#include "presentation/training_graphics/tg_analytics_overlay_input.h"

#include "presentation/training_graphics/tg_analytics_assets.h"
#include "presentation/training_graphics/tg_analytics_overlay.h"
#include "toolkit/clock.h"

#include <QLineF>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr double sceneWidth = 1050;
constexpr double sceneHeight = 680;
const QString analyticsLayer = QStringLiteral("analytics");

double distance(QPointF a, QPointF b)
{
    return QLineF(a, b).length();
}

qint64 nowMs()
{
    return toolkit::Clock::instance().nowMs();
}

template <class T>
void setBase(T &element, const QString &id)
{
    element.id = id;
    element.layer = analyticsLayer;
    element.locked = false;
    element.hidden = false;
}

} // namespace

TgAnalyticsOverlayInput::TgAnalyticsOverlayInput(TgAnalyticsOverlayController *controller, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
{
}

void TgAnalyticsOverlayInput::setViewSize(QSizeF size)
{
    m_viewSize = QSizeF(std::max(1.0, size.width()), std::max(1.0, size.height()));
}

QPointF TgAnalyticsOverlayInput::toScene(QPointF point, QSizeF viewSize)
{
    const double width = std::max(1.0, viewSize.width());
    const double height = std::max(1.0, viewSize.height());
    return QPointF(std::clamp(point.x() / width * sceneWidth, 0.0, sceneWidth),
                   std::clamp(point.y() / height * sceneHeight, 0.0, sceneHeight));
}

double TgAnalyticsOverlayInput::sceneUnitsPerPixel(QSizeF viewSize)
{
    return std::max(sceneWidth / std::max(1.0, viewSize.width()), sceneHeight / std::max(1.0, viewSize.height()));
}

double TgAnalyticsOverlayInput::handleHitRadius(QSizeF viewSize)
{
    return std::clamp(14 * sceneUnitsPerPixel(viewSize), 14.0, 42.0);
}

TgAnalyticsOverlayInput::TransformMode TgAnalyticsOverlayInput::hitTransformHandle(const TgElementPtr &element,
                                                                                   QPointF scenePoint, QSizeF viewSize)
{
    if (!element || element->locked)
        return TransformMode::none;
    const double v = std::clamp(sceneUnitsPerPixel(viewSize), 1.0, 3.0);
    const QRectF frame = element->bounds().adjusted(-9 * v, -9 * v, 9 * v, 9 * v);
    const double r = handleHitRadius(viewSize);
    if (distance(scenePoint, tgAnalyticsRotationHandle(frame, 34 * v)) <= r)
        return TransformMode::rotate;
    for (const QPointF corner : {frame.topLeft(), frame.topRight(), frame.bottomRight(), frame.bottomLeft()}) {
        if (distance(scenePoint, corner) <= r)
            return TransformMode::resize;
    }
    return TransformMode::none;
}

void TgAnalyticsOverlayInput::tapUp(QPointF point)
{
    if (!m_enabled || !m_controller)
        return;
    const QPointF p = toScene(point, m_viewSize);
    switch (m_controller->tool()) {
    case TgAnalyticsTool::select:
        m_controller->selectAt(p);
        break;
    case TgAnalyticsTool::freeDraw:
    case TgAnalyticsTool::arrow:
    case TgAnalyticsTool::circle:
    case TgAnalyticsTool::zone:
        break;
    case TgAnalyticsTool::text:
        Q_EMIT textRequested(p, false);
        break;
    case TgAnalyticsTool::note:
        Q_EMIT textRequested(p, true);
        break;
    case TgAnalyticsTool::player:
        addStamp(p, u"velmoranda://player-avatar?name=Игрок&number=7"_qs, u"Игрок"_qs, 70, std::nullopt);
        break;
    case TgAnalyticsTool::ball:
        addStamp(p, u"velmoranda://ball"_qs, u"Мяч"_qs, 40, std::nullopt);
        break;
    case TgAnalyticsTool::chip:
        addStamp(p, u"velmoranda://chip"_qs, u"Фишка"_qs, 34, std::nullopt);
        break;
    case TgAnalyticsTool::cone:
        addStamp(p, u"velmoranda://cone"_qs, u"Конус"_qs, 44, std::nullopt);
        break;
    case TgAnalyticsTool::dummy:
        addStamp(p, u"velmoranda://dummy"_qs, u"Манекен"_qs, 66, std::nullopt);
        break;
    case TgAnalyticsTool::goal:
        addStamp(p, u"velmoranda://goal"_qs, u"Ворота"_qs, 94, std::nullopt);
        break;
    case TgAnalyticsTool::stamp:
        addStamp(p, m_controller->stampAsset(), m_controller->stampLabel(), m_controller->stampSize(),
                 m_controller->stampColor());
        break;
    }
}

void TgAnalyticsOverlayInput::panStart(QPointF point)
{
    if (!m_enabled || !m_controller)
        return;
    // A drag is recognised only while a drag tool is active.
    m_dragWired = tgAnalyticsIsDragTool(m_controller->tool());
    if (!m_dragWired)
        return;
    const QPointF s = toScene(point, m_viewSize);
    m_panStart = s;
    m_freeDrawPoints.clear();
    m_grabbed.reset();
    m_pivot.reset();
    m_pending.reset();
    m_mode = TransformMode::none;
    m_freeDrawStep = std::max(3.0, 2.4 * sceneUnitsPerPixel(m_viewSize));

    switch (m_controller->tool()) {
    case TgAnalyticsTool::circle:
        m_controller->setPreviewElement(circlePreview(s, 1));
        break;
    case TgAnalyticsTool::zone:
        m_controller->setPreviewElement(zonePreview(s, s));
        break;
    case TgAnalyticsTool::arrow:
        m_controller->setPreviewElement(arrowPreview(s, s));
        break;
    case TgAnalyticsTool::freeDraw:
        m_freeDrawPoints.append(s);
        break;
    case TgAnalyticsTool::select: {
        const TgElementPtr selected = m_controller->selectedElement();
        const TransformMode handle = hitTransformHandle(selected, s, m_viewSize);
        if (handle == TransformMode::none) {
            m_controller->selectAt(s, 0.55 * handleHitRadius(m_viewSize));
            m_grabbed = m_controller->selectedElement();
            m_mode = TransformMode::move;
        } else {
            m_grabbed = selected;
            m_mode = handle;
        }
        if (m_grabbed) {
            const QPointF pivot = m_grabbed->bounds().center();
            m_pivot = pivot;
            m_startDistance = std::max(1.0, distance(s, pivot));
            m_startAngle = std::atan2(s.y() - pivot.y(), s.x() - pivot.x());
            m_controller->beginMutation();
        }
        break;
    }
    default:
        break;
    }
}

void TgAnalyticsOverlayInput::panUpdate(QPointF point)
{
    if (!m_enabled || !m_dragWired || !m_panStart)
        return;
    m_pending = toScene(point, m_viewSize);
    if (m_frameScheduled)
        return;
    m_frameScheduled = true;
    toolkit::singleShot(std::chrono::milliseconds(16), this, [this] {
        m_frameScheduled = false;
        flushPendingPan();
    });
}

void TgAnalyticsOverlayInput::flushPendingPan()
{
    const std::optional<QPointF> point = m_pending;
    m_pending.reset();
    if (!point || !m_enabled || !m_panStart || !m_controller)
        return;
    applyPanScene(*point);
}

void TgAnalyticsOverlayInput::applyPanScene(QPointF p)
{
    const QPointF s = *m_panStart;
    switch (m_controller->tool()) {
    case TgAnalyticsTool::select:
        if (!m_grabbed || !m_pivot)
            return;
        switch (m_mode) {
        case TransformMode::move:
            m_controller->replaceElement(TgAnalyticsOverlayController::translated(m_grabbed, p - s));
            break;
        case TransformMode::resize: {
            const double factor = std::max(1.0, distance(p, *m_pivot)) / m_startDistance;
            m_controller->replaceElement(TgAnalyticsOverlayController::scaled(m_grabbed, factor, *m_pivot));
            break;
        }
        case TransformMode::rotate: {
            const double angle = std::atan2(p.y() - m_pivot->y(), p.x() - m_pivot->x()) - m_startAngle;
            m_controller->replaceElement(TgAnalyticsOverlayController::rotated(m_grabbed, angle, *m_pivot));
            break;
        }
        case TransformMode::none:
            break;
        }
        break;
    case TgAnalyticsTool::freeDraw:
        if (!m_freeDrawPoints.isEmpty() && distance(p, m_freeDrawPoints.last()) < m_freeDrawStep)
            return;
        m_freeDrawPoints.append(p);
        m_controller->setPreviewElement(freeLine(LineKind::normal));
        break;
    case TgAnalyticsTool::arrow:
        m_controller->setPreviewElement(arrowPreview(s, p));
        break;
    case TgAnalyticsTool::circle:
        m_controller->setPreviewElement(circlePreview(s, std::max(2.0, distance(p, s))));
        break;
    case TgAnalyticsTool::zone:
        m_controller->setPreviewElement(zonePreview(s, p));
        break;
    default:
        break;
    }
}

void TgAnalyticsOverlayInput::panEnd()
{
    if (!m_enabled || !m_dragWired || !m_controller) {
        resetDrag();
        return;
    }
    flushPendingPan();
    switch (m_controller->tool()) {
    case TgAnalyticsTool::select:
        m_controller->endMutation();
        break;
    case TgAnalyticsTool::freeDraw:
        if (m_freeDrawPoints.size() >= 2) {
            const std::shared_ptr<TgPolyline> line = freeLine(m_controller->lineKind());
            line->id = m_controller->makeId(u"free"_qs);
            line->name = u"analytics_free"_qs;
            line->createdAt = nowMs();
            m_controller->addElement(line);
        } else {
            m_controller->setPreviewElement(nullptr);
        }
        break;
    case TgAnalyticsTool::arrow:
        commitPreview(u"arrow"_qs, u"analytics_arrow"_qs);
        break;
    case TgAnalyticsTool::circle:
        commitPreview(u"circle"_qs, u"analytics_circle"_qs);
        break;
    case TgAnalyticsTool::zone:
        commitPreview(u"zone"_qs, u"analytics_zone"_qs);
        break;
    default:
        m_controller->setPreviewElement(nullptr);
        break;
    }
    resetDrag();
}

void TgAnalyticsOverlayInput::resetDrag()
{
    m_panStart.reset();
    m_grabbed.reset();
    m_pivot.reset();
    m_pending.reset();
    m_mode = TransformMode::none;
    m_freeDrawPoints.clear();
    m_dragWired = false;
}

void TgAnalyticsOverlayInput::commitPreview(const QString &prefix, const QString &name)
{
    const TgElementPtr preview = m_controller->previewElement();
    const QRectF bounds = preview ? preview->bounds() : QRectF();
    if (!preview || (bounds.width() < 8 && bounds.height() < 8)) {
        m_controller->setPreviewElement(nullptr);
        return;
    }
    std::shared_ptr<TgElement> committed;
    if (const auto *line = tgAs<TgLine>(preview))
        committed = std::make_shared<TgLine>(*line);
    else if (const auto *circle = tgAs<TgCircle>(preview))
        committed = std::make_shared<TgCircle>(*circle);
    else if (const auto *zone = tgAs<TgZone>(preview))
        committed = std::make_shared<TgZone>(*zone);
    if (!committed) {
        m_controller->setPreviewElement(nullptr);
        return;
    }
    committed->id = m_controller->makeId(prefix);
    committed->name = name;
    committed->createdAt = nowMs();
    m_controller->addElement(committed);
}

TgElementPtr TgAnalyticsOverlayInput::arrowPreview(QPointF from, QPointF to) const
{
    auto line = std::make_shared<TgLine>();
    setBase(*line, u"preview_arrow"_qs);
    line->a = from;
    line->b = to;
    line->color = m_controller->drawColor();
    line->width = m_controller->strokeWidth();
    line->kind = m_controller->lineKind();
    line->end = LineEnd::arrow;
    line->arrowSize = 22;
    line->opacity = 1;
    line->cap = TgStrokeCap::round;
    line->join = TgStrokeJoin::round;
    line->curveMode = TgLineCurve::straight;
    line->curveAmount = 0;
    return line;
}

TgElementPtr TgAnalyticsOverlayInput::circlePreview(QPointF center, double radius) const
{
    auto circle = std::make_shared<TgCircle>();
    setBase(*circle, u"preview_circle"_qs);
    circle->position = center;
    circle->radius = radius;
    circle->rotation = 0;
    circle->fill = TgAnalyticsOverlayController::withOpacity(m_controller->drawColor(), 0.08);
    circle->opacity = 1;
    circle->border = m_controller->drawColor();
    circle->borderWidth = m_controller->strokeWidth();
    circle->borderKind = BorderKind::solid;
    return circle;
}

TgElementPtr TgAnalyticsOverlayInput::zonePreview(QPointF a, QPointF b) const
{
    auto zone = std::make_shared<TgZone>();
    setBase(*zone, u"preview_zone"_qs);
    const double left = std::min(a.x(), b.x());
    const double right = std::max(a.x(), b.x());
    const double top = std::min(a.y(), b.y());
    const double bottom = std::max(a.y(), b.y());
    zone->points = {QPointF(left, top), QPointF(right, top), QPointF(right, bottom), QPointF(left, bottom)};
    zone->fill = m_controller->drawColor();
    zone->opacity = 0.16;
    zone->border = m_controller->drawColor();
    zone->borderWidth = 0.75 * m_controller->strokeWidth();
    zone->borderKind = BorderKind::solid;
    return zone;
}

std::shared_ptr<TgPolyline> TgAnalyticsOverlayInput::freeLine(LineKind kind) const
{
    auto line = std::make_shared<TgPolyline>();
    setBase(*line, u"preview_free"_qs);
    line->points = m_freeDrawPoints;
    line->color = m_controller->drawColor();
    line->width = m_controller->strokeWidth();
    line->kind = kind;
    line->end = LineEnd::none;
    line->arrowSize = 18;
    line->opacity = 1;
    line->cap = TgStrokeCap::round;
    line->join = TgStrokeJoin::round;
    return line;
}

void TgAnalyticsOverlayInput::addText(QPointF scenePoint, const QString &entered, bool isNote)
{
    const QString trimmed = entered.trimmed();
    if (!m_controller || trimmed.isEmpty())
        return;
    auto text = std::make_shared<TgText>();
    setBase(*text, m_controller->makeId(isNote ? u"note"_qs : u"text"_qs));
    text->position = scenePoint;
    text->text = isNote ? u"ЗАМЕТКА · "_qs + formatElapsed(m_elapsedMs) + u'\n' + trimmed : trimmed;
    text->size = isNote ? 22 : 25;
    text->color = isNote ? 0xFF17201B : m_controller->drawColor();
    text->opacity = 1;
    text->rotation = 0;
    text->weight = 800;
    text->alignment = TgTextAlign::center;
    text->style = TgTextStyle::normal;
    text->name = isNote ? u"analytics_note:"_qs + QString::number(m_elapsedMs) : u"analytics_text"_qs;
    text->createdAt = nowMs();
    m_controller->addElement(text);
}

void TgAnalyticsOverlayInput::addStamp(QPointF scenePoint, const QString &asset, const QString &name, double size,
                                       std::optional<TgColor> color)
{
    if (!m_controller)
        return;
    const QString lower = asset.toLower();
    std::optional<TgColor> stampColor = color;
    if (!stampColor) {
        TgColor derived = m_controller->drawColor();
        if (lower.contains(u"ball"))
            derived = 0xFF17201B;
        if (lower.contains(u"cone"))
            derived = 0xFFFF8A00;
        if (lower.contains(u"chip"))
            derived = 0xFFF6C445;
        if (lower.contains(u"goal"))
            derived = 0xFFCBD5E1;
        stampColor = derived;
    }
    QString stampAsset = asset;
    if (lower.startsWith(u"velmoranda://player-avatar"))
        stampAsset = withPlayerRing(asset, *stampColor);
    const bool bundle = TgAnalyticsAssets::isBundleStamp(asset);
    if (bundle && !color)
        stampColor.reset();

    auto stamp = std::make_shared<TgStamp>();
    setBase(*stamp, m_controller->makeId(u"stamp"_qs));
    stamp->asset = stampAsset;
    stamp->pos = scenePoint;
    stamp->size = size;
    stamp->rotation = 0;
    stamp->opacity = bundle ? 0.8 : 1;
    stamp->color = stampColor;
    stamp->name = name;
    stamp->createdAt = nowMs();
    m_controller->addElement(stamp);
}

QString TgAnalyticsOverlayInput::formatElapsed(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(0, ms / 1000);
    return QString::number(seconds / 60) + u':' + QStringLiteral("%1").arg(seconds % 60, 2, 10, QChar(u'0'));
}

QString TgAnalyticsOverlayInput::withPlayerRing(const QString &asset, TgColor color)
{
    std::optional<TgAnalyticsAssets::ParsedAddress> parsed = TgAnalyticsAssets::parseAddress(asset);
    if (!parsed)
        return asset;
    const bool hasRing = std::any_of(parsed->query.cbegin(), parsed->query.cend(),
                                     [](const auto &item) { return item.first == u"ring"; });
    if (!hasRing)
        parsed->query.append({u"ring"_qs, QString::number(color)});
    return TgAnalyticsAssets::buildAddress(parsed->scheme, parsed->host, parsed->query);
}
