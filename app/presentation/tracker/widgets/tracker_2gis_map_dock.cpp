#include "presentation/tracker/widgets/tracker_2gis_map_dock.h"

#include "presentation/tracker/widgets/tracker_2gis_map_icons_p.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int toggleSize = 46;
constexpr int panelWidth = 320;
constexpr int compactPanelWidth = 268;
constexpr int panelAnimationMs = 180;

const QList<TrackerGeoBaseLayer> allLayers = {TrackerGeoBaseLayer::pitch, TrackerGeoBaseLayer::dgis,
                                              TrackerGeoBaseLayer::satellite};

QString layerObjectSuffix(TrackerGeoBaseLayer layer)
{
    switch (layer) {
    case TrackerGeoBaseLayer::pitch:
        return QStringLiteral("Pitch");
    case TrackerGeoBaseLayer::satellite:
        return QStringLiteral("Satellite");
    case TrackerGeoBaseLayer::dgis:
        break;
    }
    return QStringLiteral("Map");
}

void setHighlighted(QToolButton *button, bool highlighted, TrackerMapGlyph glyph)
{
    if (button->property("highlighted").toBool() == highlighted && !button->icon().isNull())
        return;
    button->setProperty("highlighted", highlighted);
    button->setIcon(trackerMapIcon(glyph, highlighted ? QColor(Qt::white) : TrackerMapStyle::green, 20));
    button->style()->unpolish(button);
    button->style()->polish(button);
}

QString buttonStyle()
{
    return QStringLiteral(
               "QToolButton { background: #F1F4F2; color: %1; border: 1px solid #DDE3E0; border-radius: 10px;"
               " padding: 6px 8px; }"
               "QToolButton[highlighted=\"true\"] { background: %2; color: white; border-color: %2; }")
        .arg(TrackerMapStyle::ink.name(), TrackerMapStyle::green.name());
}

// The pad that turns the map: a white circle with four arrow marks and a green thumb that
// follows the pointer within 19 px of the centre.
class OrbitPad final : public QWidget
{
public:
    explicit OrbitPad(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(TrackerGeoMapDock::orbitPadSize, TrackerGeoMapDock::orbitPadSize);
        setCursor(Qt::OpenHandCursor);
    }

    std::function<void(double)> onDragged;
    std::function<void()> onDoubleTapped;

    QPointF thumb() const { return m_thumb; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        const double radius = TrackerGeoMapDock::orbitPadSize / 2.0 - 1;
        painter.setPen(QPen(QColor(0xDDE3E0), 1));
        painter.setBrush(Qt::white);
        painter.drawEllipse(centre, radius, radius);
        painter.setPen(Qt::NoPen);
        painter.setBrush(TrackerMapStyle::muted);
        for (int quarter = 0; quarter < 4; ++quarter) {
            painter.save();
            painter.translate(centre);
            painter.rotate(quarter * 90.0);
            const QPolygonF arrow{QPointF(0, -radius + 4), QPointF(-4, -radius + 10), QPointF(4, -radius + 10)};
            painter.drawPolygon(arrow);
            painter.restore();
        }
        const double thumbRadius = TrackerGeoMapDock::orbitThumbSize / 2.0;
        painter.setBrush(TrackerMapStyle::green);
        painter.drawEllipse(centre + m_thumb, thumbRadius, thumbRadius);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_last = event->position();
        moveThumb(event->position());
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_last)
            return;
        const double deltaX = event->position().x() - m_last->x();
        m_last = event->position();
        moveThumb(event->position());
        if (deltaX != 0.0 && onDragged)
            onDragged(deltaX);
    }

    void mouseReleaseEvent(QMouseEvent *) override { endDrag(); }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        endDrag();
        if (onDoubleTapped)
            onDoubleTapped();
    }

    void hideEvent(QHideEvent *) override { endDrag(); }

private:
    void moveThumb(QPointF position)
    {
        const QPointF centre(TrackerGeoMapDock::orbitPadSize / 2.0, TrackerGeoMapDock::orbitPadSize / 2.0);
        QPointF offset = position - centre;
        const double distance = std::hypot(offset.x(), offset.y());
        if (distance > TrackerGeoMapDock::orbitThumbReach)
            offset *= TrackerGeoMapDock::orbitThumbReach / distance;
        m_thumb = offset;
        update();
    }

    void endDrag()
    {
        m_last.reset();
        m_thumb = QPointF();
        update();
    }

    QPointF m_thumb;
    std::optional<QPointF> m_last;
};

} // namespace

TrackerGeoMapDock::TrackerGeoMapDock(Parameters parameters, QWidget *parent)
    : QWidget(parent)
    , m_parameters(std::move(parameters))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(8);

    buildPanel();
    column->addWidget(m_panel, 0, Qt::AlignRight);

    m_toggle = new QToolButton(this);
    m_toggle->setObjectName(QStringLiteral("trackerGeoMapDockToggle"));
    m_toggle->setFixedSize(toggleSize, toggleSize);
    m_toggle->setIconSize(QSize(22, 22));
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setStyleSheet(QStringLiteral("QToolButton { background: white; border: 1px solid #DDE3E0;"
                                           " border-radius: %1px; }")
                                .arg(toggleSize / 2));
    auto *shadow = new QGraphicsDropShadowEffect(m_toggle);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 60));
    m_toggle->setGraphicsEffect(shadow);
    connect(m_toggle, &QToolButton::clicked, this, [this] { setOpen(!m_open); });
    column->addWidget(m_toggle, 0, Qt::AlignRight);

    m_sizeAnimation = new QVariantAnimation(this);
    m_sizeAnimation->setDuration(panelAnimationMs);
    m_sizeAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_sizeAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_panel->setMaximumHeight(value.toInt()); });
    connect(m_sizeAnimation, &QVariantAnimation::finished, this, [this] {
        m_panel->setMaximumHeight(QWIDGETSIZE_MAX);
        if (!m_open)
            m_panel->hide();
    });

    m_panel->hide();
    refresh();
}

void TrackerGeoMapDock::buildPanel()
{
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("trackerGeoMapDockPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#trackerGeoMapDockPanel { background: white; border-radius: 16px; }"));
    auto *shadow = new QGraphicsDropShadowEffect(m_panel);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 60));
    m_panel->setGraphicsEffect(shadow);
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(10);

    // Title row.
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto *layersIcon = new QLabel(m_panel);
    layersIcon->setPixmap(trackerMapIcon(TrackerMapGlyph::layers, TrackerMapStyle::green, 20).pixmap(20, 20));
    titleRow->addWidget(layersIcon);
    auto *title = new QLabel(QStringLiteral("Карта"), m_panel);
    title->setObjectName(QStringLiteral("trackerGeoMapDockTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    titleRow->addWidget(title, 1);
    auto *close = new QToolButton(m_panel);
    close->setObjectName(QStringLiteral("trackerGeoMapDockClose"));
    close->setIcon(trackerMapIcon(TrackerMapGlyph::close, TrackerMapStyle::muted, 18));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, [this] { setOpen(false); });
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    // Layer buttons.
    auto *layerRow = new QHBoxLayout;
    layerRow->setSpacing(6);
    for (const TrackerGeoBaseLayer layer : allLayers) {
        auto *button = new QToolButton(m_panel);
        button->setObjectName(QStringLiteral("trackerGeoMapDockLayer") + layerObjectSuffix(layer));
        button->setText(trackerGeoBaseLayerLabel(layer));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(20, 20));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(buttonStyle());
        connect(button, &QToolButton::clicked, this, [this, layer] {
            const auto onLayerChanged = m_parameters.onLayerChanged;
            if (onLayerChanged)
                onLayerChanged(layer);
        });
        layerRow->addWidget(button, 1);
        m_layerButtons.append(button);
    }
    column->addLayout(layerRow);

    // Rotation block.
    m_rotationBlock = new QWidget(m_panel);
    m_rotationBlock->setObjectName(QStringLiteral("trackerGeoMapDockRotationBlock"));
    auto *blockRow = new QHBoxLayout(m_rotationBlock);
    blockRow->setContentsMargins(0, 0, 0, 0);
    blockRow->setSpacing(10);
    auto *left = new QVBoxLayout;
    left->setSpacing(6);
    auto *caption = new QLabel(QStringLiteral("Поворот"), m_rotationBlock);
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(TrackerMapStyle::muted.name()));
    left->addWidget(caption);
    m_rotationValue = new QLabel(m_rotationBlock);
    m_rotationValue->setObjectName(QStringLiteral("trackerGeoMapDockRotationValue"));
    QFont valueFont = m_rotationValue->font();
    valueFont.setBold(true);
    m_rotationValue->setFont(valueFont);
    left->addWidget(m_rotationValue);
    m_resetRotation = new QToolButton(m_rotationBlock);
    m_resetRotation->setObjectName(QStringLiteral("trackerGeoMapDockResetRotation"));
    m_resetRotation->setText(QStringLiteral("Сбросить к GPS"));
    m_resetRotation->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_resetRotation->setCursor(Qt::PointingHandCursor);
    m_resetRotation->setStyleSheet(buttonStyle());
    connect(m_resetRotation, &QToolButton::clicked, this, [this] {
        const auto onRotationChanged = m_parameters.onRotationChanged;
        if (onRotationChanged)
            onRotationChanged(std::nullopt);
    });
    left->addWidget(m_resetRotation);
    m_traceToggle = new QToolButton(m_rotationBlock);
    m_traceToggle->setObjectName(QStringLiteral("trackerGeoMapDockTraceToggle"));
    m_traceToggle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_traceToggle->setCursor(Qt::PointingHandCursor);
    m_traceToggle->setStyleSheet(buttonStyle());
    connect(m_traceToggle, &QToolButton::clicked, this, [this] {
        const auto onShowTraceChanged = m_parameters.onShowTraceChanged;
        if (onShowTraceChanged && m_parameters.showTrace)
            onShowTraceChanged(!*m_parameters.showTrace);
    });
    left->addWidget(m_traceToggle);
    blockRow->addLayout(left, 1);

    auto *pad = new OrbitPad(m_rotationBlock);
    pad->setObjectName(QStringLiteral("trackerGeoMapDockOrbitPad"));
    pad->setToolTip(QStringLiteral("Тяните влево или вправо для поворота карты. Двойное нажатие — авто."));
    pad->onDragged = [this](double deltaX) { dragRotation(deltaX); };
    pad->onDoubleTapped = [this] {
        const auto onRotationChanged = m_parameters.onRotationChanged;
        if (onRotationChanged)
            onRotationChanged(std::nullopt);
    };
    m_orbitPad = pad;
    blockRow->addWidget(pad, 0, Qt::AlignVCenter);
    column->addWidget(m_rotationBlock);
}

void TrackerGeoMapDock::setParameters(Parameters parameters)
{
    m_parameters = std::move(parameters);
    refresh();
}

QPointF TrackerGeoMapDock::thumbOffset() const
{
    return static_cast<const OrbitPad *>(m_orbitPad)->thumb();
}

QString TrackerGeoMapDock::rotationText(std::optional<double> rotationDeg)
{
    if (!rotationDeg)
        return QStringLiteral("Авто по GPS");
    // std::lround rounds halves away from zero: 12.5 -> 13, -12.5 -> -13.
    return QString::number(std::lround(*rotationDeg)) + QStringLiteral("° от авто");
}

double TrackerGeoMapDock::normalizedRotation(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0;
    degrees = std::fmod(degrees, 360.0);
    while (degrees > 180.0)
        degrees -= 360.0;
    while (degrees <= -180.0)
        degrees += 360.0;
    return degrees;
}

void TrackerGeoMapDock::dragRotation(double deltaX)
{
    const auto onRotationChanged = m_parameters.onRotationChanged;
    if (!onRotationChanged)
        return;
    onRotationChanged(normalizedRotation(m_parameters.rotationDeg.value_or(0.0) + deltaX * degreesPerPixel));
}

void TrackerGeoMapDock::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    m_sizeAnimation->stop();
    if (open && !QApplication::isEffectEnabled(Qt::UI_General)) {
        // The desktop asks for no interface animations.
        m_panel->setMaximumHeight(QWIDGETSIZE_MAX);
        m_panel->show();
    } else if (open) {
        m_panel->show();
        m_sizeAnimation->setStartValue(0);
        m_sizeAnimation->setEndValue(std::max(1, m_panel->sizeHint().height()));
        m_panel->setMaximumHeight(0);
        m_sizeAnimation->start();
    } else {
        m_panel->setMaximumHeight(QWIDGETSIZE_MAX);
        m_panel->hide();
    }
    refresh();
    adjustSize();
}

void TrackerGeoMapDock::refresh()
{
    if (m_open) {
        m_toggle->setIcon(trackerMapIcon(TrackerMapGlyph::arrowDown, TrackerMapStyle::green, 22));
        m_toggle->setToolTip(QStringLiteral("Свернуть карту"));
    } else {
        m_toggle->setIcon(trackerMapIcon(trackerMapGlyphFor(m_parameters.baseLayer), TrackerMapStyle::green, 22));
        m_toggle->setToolTip(QStringLiteral("Карта и поворот"));
    }

    m_panel->setFixedWidth(m_parameters.compact ? compactPanelWidth : panelWidth);
    for (qsizetype i = 0; i < allLayers.size(); ++i) {
        const TrackerGeoBaseLayer layer = allLayers.at(i);
        QToolButton *button = m_layerButtons.at(i);
        button->setVisible(layer != TrackerGeoBaseLayer::pitch || m_parameters.includePitch);
        setHighlighted(button, layer == m_parameters.baseLayer, trackerMapGlyphFor(layer));
    }

    m_rotationBlock->setVisible(m_parameters.baseLayer != TrackerGeoBaseLayer::pitch);
    m_rotationValue->setText(rotationText(m_parameters.rotationDeg));
    m_resetRotation->setProperty("highlighted", !m_parameters.rotationDeg.has_value());
    m_resetRotation->style()->unpolish(m_resetRotation);
    m_resetRotation->style()->polish(m_resetRotation);
    const bool traceOffered = m_parameters.showTrace.has_value() && bool(m_parameters.onShowTraceChanged);
    m_traceToggle->setVisible(traceOffered);
    if (traceOffered) {
        const bool on = *m_parameters.showTrace;
        m_traceToggle->setText(on ? QStringLiteral("GPS-линии: вкл.") : QStringLiteral("GPS-линии: выкл."));
        m_traceToggle->setProperty("highlighted", on);
        m_traceToggle->style()->unpolish(m_traceToggle);
        m_traceToggle->style()->polish(m_traceToggle);
    }
}
