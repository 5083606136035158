#include "presentation/training_graphics/tg_analytics_overlay_view.h"

#include "presentation/training_graphics/tg_analytics_assets.h"
#include "presentation/training_graphics/tg_analytics_modal_sheet.h"
#include "presentation/training_graphics/tg_analytics_overlay.h"
#include "presentation/training_graphics/tg_analytics_overlay_input.h"
#include "presentation/training_graphics/tg_analytics_painter.h"
#include "presentation/training_graphics/tg_analytics_stamp_picture.h"
#include "presentation/training_graphics/tg_analytics_text_entry_panel.h"

#include <QEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <numbers>

namespace {

// A mouse press turns into a drag once it has moved this far (a precise pointer's pan slop);
// a tap is abandoned once it has moved farther than a finger's slop.
constexpr double panSlopPx = 2;
constexpr double tapSlopPx = 18;

constexpr TgColor fallbackIconColor = 0xFF0D7B42;

} // namespace

// The top layer: paints the annotations, the preview and the selection, and turns the mouse
// into the overlay's taps and drags.
class TgAnalyticsOverlay::DrawingLayer : public QWidget
{
public:
    explicit DrawingLayer(TgAnalyticsOverlay *overlay)
        : QWidget(overlay)
        , m_overlay(overlay)
    {
        setObjectName(QStringLiteral("tgAnalyticsDrawingLayer"));
    }

    // Drops a press or drag in progress (the controller changed under it).
    void abandonPointer()
    {
        m_pressed = false;
        m_panning = false;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_overlay->m_controller)
            return;
        QPainter painter(this);
        TgAnalyticsPainter(m_overlay->m_controller).paint(painter, QSizeF(size()));
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        m_pressed = true;
        m_panning = false;
        m_tapCancelled = false;
        m_pressPos = event->position();
        event->accept();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_pressed)
            return;
        const QPointF pos = event->position();
        TgAnalyticsOverlayInput *input = m_overlay->m_input;
        if (m_panning) {
            input->panUpdate(pos);
            return;
        }
        const double moved = QLineF(m_pressPos, pos).length();
        const TgAnalyticsOverlayController *controller = m_overlay->m_controller;
        if (controller && tgAnalyticsIsDragTool(controller->tool()) && moved > panSlopPx) {
            // The drag wins over the tap; it starts where the button went down.
            m_panning = true;
            m_tapCancelled = true;
            input->panStart(m_pressPos);
            input->panUpdate(pos);
        } else if (moved > tapSlopPx) {
            m_tapCancelled = true;
        }
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_pressed || event->button() != Qt::LeftButton)
            return;
        m_pressed = false;
        TgAnalyticsOverlayInput *input = m_overlay->m_input;
        if (m_panning) {
            m_panning = false;
            input->panUpdate(event->position());
            input->panEnd();
        } else if (!m_tapCancelled) {
            input->tapUp(event->position());
        }
    }

private:
    TgAnalyticsOverlay *m_overlay;
    bool m_pressed = false;
    bool m_panning = false;
    bool m_tapCancelled = false;
    QPointF m_pressPos;
};

// Between the host view and the drawing layer: the stamps that show one of the board's
// images, in list order. It repaints when the stamps may have changed, not on every
// notification, and never takes the pointer.
class TgAnalyticsOverlay::AssetStampLayer : public QWidget
{
public:
    explicit AssetStampLayer(TgAnalyticsOverlay *overlay)
        : QWidget(overlay)
        , m_overlay(overlay)
    {
        setObjectName(QStringLiteral("tgAnalyticsAssetStampLayer"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const TgAnalyticsOverlayController *controller = m_overlay->m_controller;
        if (!controller)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double sx = width() / 1050.0;
        const double sy = height() / 680.0;
        for (const TgElementPtr &element : controller->elements()) {
            const auto *stamp = tgAs<TgStamp>(element);
            if (!stamp || stamp->hidden || !TgAnalyticsAssets::isBundleStamp(stamp->asset))
                continue;
            const QRectF box((stamp->pos.x() - stamp->size / 2) * sx, (stamp->pos.y() - stamp->size / 2) * sy,
                             stamp->size * sx, stamp->size * sy);
            painter.save();
            painter.translate(box.center());
            painter.rotate(stamp->rotation * 180 / std::numbers::pi);
            painter.translate(-box.center());
            painter.setOpacity(std::clamp(stamp->opacity, 0.0, 1.0));
            TgAnalyticsStampPicture::of(stamp->asset)
                ->paint(painter, box, QColor::fromRgba(stamp->color.value_or(fallbackIconColor)));
            painter.restore();
        }
    }

private:
    TgAnalyticsOverlay *m_overlay;
};

TgAnalyticsOverlay::TgAnalyticsOverlay(TgAnalyticsOverlayController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("tgAnalyticsOverlay"));
    m_stampLayer = new AssetStampLayer(this);
    m_drawingLayer = new DrawingLayer(this);
    connectController();
    layOutLayers();
}

TgAnalyticsOverlay::~TgAnalyticsOverlay()
{
    if (m_host)
        m_host->removeEventFilter(this);
}

TgAnalyticsOverlayController *TgAnalyticsOverlay::controller() const
{
    return m_controller;
}

void TgAnalyticsOverlay::setController(TgAnalyticsOverlayController *controller)
{
    if (controller == m_controller)
        return;
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_drawingLayer->abandonPointer();
    m_controller = controller;
    connectController();
    m_stampLayer->update();
    m_drawingLayer->update();
}

void TgAnalyticsOverlay::connectController()
{
    // The gesture logic belongs to one controller; a new controller gets a fresh one.
    delete m_input;
    m_input = new TgAnalyticsOverlayInput(m_controller, this);
    m_input->setEnabled(m_gesturesEnabled);
    m_input->setElapsedMs(m_elapsedMs);
    m_input->setViewSize(QSizeF(size()));
    connect(m_input, &TgAnalyticsOverlayInput::textRequested, this, &TgAnalyticsOverlay::openTextEntry);
    if (!m_controller)
        return;
    connect(m_controller, &TgAnalyticsOverlayController::changed, m_drawingLayer,
            qOverload<>(&QWidget::update));
    connect(m_controller, &TgAnalyticsOverlayController::stampLayerRevisionChanged, m_stampLayer,
            qOverload<>(&QWidget::update));
}

void TgAnalyticsOverlay::setChild(QWidget *child)
{
    if (child == m_child)
        return;
    if (m_child) {
        m_child->hide();
        m_child->deleteLater();
    }
    m_child = child;
    if (m_child) {
        m_child->setParent(this);
        m_child->lower();
        m_child->show();
    }
    layOutLayers();
    updatePointerRouting();
}

void TgAnalyticsOverlay::attachTo(QWidget *host)
{
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = host;
    if (!host)
        return;
    setParent(host);
    host->installEventFilter(this);
    setGeometry(host->rect());
    raise();
    show();
}

void TgAnalyticsOverlay::setGesturesEnabled(bool enabled)
{
    m_gesturesEnabled = enabled;
    m_input->setEnabled(enabled);
    if (!enabled)
        m_drawingLayer->abandonPointer();
    updatePointerRouting();
}

qint64 TgAnalyticsOverlay::elapsedMs() const
{
    return m_elapsedMs;
}

void TgAnalyticsOverlay::setElapsedMs(qint64 ms)
{
    m_elapsedMs = std::max<qint64>(0, ms);
    m_input->setElapsedMs(m_elapsedMs);
}

bool TgAnalyticsOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        setGeometry(m_host->rect());
    return QWidget::eventFilter(watched, event);
}

void TgAnalyticsOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutLayers();
}

void TgAnalyticsOverlay::layOutLayers()
{
    const QRect area = rect();
    if (m_child)
        m_child->setGeometry(area);
    m_stampLayer->setGeometry(area);
    m_drawingLayer->setGeometry(area);
    m_stampLayer->raise();
    m_drawingLayer->raise();
    m_input->setViewSize(QSizeF(std::max(1, width()), std::max(1, height())));
}

void TgAnalyticsOverlay::updatePointerRouting()
{
    // Off, the drawing layer lets events through to the host view; an overlay laid over a
    // host without a child of its own lets them through to the host's widgets as well.
    m_drawingLayer->setAttribute(Qt::WA_TransparentForMouseEvents, !m_gesturesEnabled);
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_gesturesEnabled && !m_child);
}

void TgAnalyticsOverlay::openTextEntry(QPointF scenePoint, bool isNote)
{
    auto *panel = new TgAnalyticsTextEntryPanel(isNote, TgAnalyticsOverlayInput::formatElapsed(m_elapsedMs));
    TgAnalyticsModalSheet *sheet = TgAnalyticsModalSheet::open(
        this, panel, isNote ? QStringLiteral("Закрыть заметку") : QStringLiteral("Закрыть ввод текста"),
        &TgAnalyticsTextEntryPanel::placement);
    m_textSheet = sheet;
    const QPointer<TgAnalyticsOverlayInput> input = m_input;
    connect(panel, &TgAnalyticsTextEntryPanel::closeRequested, sheet, &TgAnalyticsModalSheet::dismiss);
    connect(panel, &TgAnalyticsTextEntryPanel::submitted, sheet, [sheet, input, scenePoint, isNote](const QString &text) {
        sheet->dismiss();
        // The words arrive after the panel was open for a while: the overlay (or its
        // controller) may be gone by now, and then nothing is placed.
        if (input)
            input->addText(scenePoint, text, isNote);
    });
}
