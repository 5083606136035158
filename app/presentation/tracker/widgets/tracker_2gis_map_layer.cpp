#include "presentation/tracker/widgets/tracker_2gis_map_layer.h"

#include "core/network/endpoints.h"
#include "engine/plugin_registry.h"
#include "platform/web_view.h"
#include "presentation/tracker/widgets/tracker_2gis_map_icons_p.h"
#include "presentation/tracker/widgets/tracker_2gis_map_page.h"
#include "presentation/tracker/widgets/tracker_2gis_map_web_host.h"
#include "toolkit/clock.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr auto logTag = "[TRACKER_MAP]";

// A glyph in a light green circle.
class GlyphDisc final : public QWidget
{
public:
    explicit GlyphDisc(TrackerMapGlyph glyph, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_glyph(glyph)
    {
        setFixedSize(64, 64);
    }

    void setGlyph(TrackerMapGlyph glyph)
    {
        if (glyph == m_glyph)
            return;
        m_glyph = glyph;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(TrackerMapStyle::lightGreen);
        painter.drawEllipse(rect());
        paintTrackerMapGlyph(painter, QRectF(rect()).adjusted(18, 18, -18, -18), m_glyph, TrackerMapStyle::green);
    }

private:
    TrackerMapGlyph m_glyph;
};

// The explanation shown instead of the map: an icon, a title, a text and, where the user can
// do something about it, a retry button. At most 390 px wide, centred on a light background.
class MapSetupPlaceholder final : public QWidget
{
public:
    MapSetupPlaceholder(TrackerMapGlyph glyph, const QString &title, const QString &text,
                        std::function<void()> onRetry, QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, TrackerMapStyle::placeholderBackground);
        setPalette(palette);

        auto *card = new QWidget(this);
        card->setMaximumWidth(390);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(10);
        m_disc = new GlyphDisc(glyph, card);
        column->addWidget(m_disc, 0, Qt::AlignHCenter);
        m_title = new QLabel(title, card);
        m_title->setObjectName(QStringLiteral("trackerMapPlaceholderTitle"));
        m_title->setTextFormat(Qt::PlainText);
        m_title->setWordWrap(true);
        m_title->setAlignment(Qt::AlignCenter);
        QFont titleFont = m_title->font();
        titleFont.setBold(true);
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
        m_title->setFont(titleFont);
        m_title->setStyleSheet(QStringLiteral("color: %1;").arg(TrackerMapStyle::ink.name()));
        column->addWidget(m_title);
        auto *body = new QLabel(text, card);
        body->setObjectName(QStringLiteral("trackerMapPlaceholderText"));
        body->setTextFormat(Qt::PlainText);
        body->setWordWrap(true);
        body->setAlignment(Qt::AlignCenter);
        body->setStyleSheet(QStringLiteral("color: %1;").arg(TrackerMapStyle::muted.name()));
        column->addWidget(body);
        if (onRetry) {
            auto *retry = new QPushButton(QStringLiteral("Повторить"), card);
            retry->setObjectName(QStringLiteral("trackerMapRetryButton"));
            retry->setCursor(Qt::PointingHandCursor);
            retry->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                                " border-radius: 10px; padding: 8px 18px; font-weight: 600; }")
                                     .arg(TrackerMapStyle::green.name()));
            QObject::connect(retry, &QPushButton::clicked, this, std::move(onRetry));
            column->addWidget(retry, 0, Qt::AlignHCenter);
        }

        auto *outer = new QHBoxLayout(this);
        outer->addStretch(1);
        outer->addWidget(card, 0, Qt::AlignVCenter);
        outer->addStretch(1);
    }

    void setTitle(const QString &title) { m_title->setText(title); }
    void setGlyph(TrackerMapGlyph glyph) { m_disc->setGlyph(glyph); }

private:
    GlyphDisc *m_disc = nullptr;
    QLabel *m_title = nullptr;
};

// The top-right corner of the view badge is cut by a straight line from 72 % of the width
// on the top edge to 34 % of the height on the right edge.
QPainterPath mapBrandBottomClip(const QSizeF &size)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(size.width() * 0.72, 0);
    path.lineTo(size.width(), size.height() * 0.34);
    path.lineTo(size.width(), size.height());
    path.lineTo(0, size.height());
    path.closeSubpath();
    return path;
}

// The badge at the map's bottom-left corner naming the view.
class MapBrandBottomBadge final : public QWidget
{
public:
    explicit MapBrandBottomBadge(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(138, 54);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setView(TrackerGeoBaseLayer layer)
    {
        m_layer = layer;
        setAccessibleName(text());
        update();
    }

    QString text() const
    {
        return m_layer == TrackerGeoBaseLayer::satellite ? trackerGeoBaseLayerLabel(TrackerGeoBaseLayer::satellite)
                                                          : trackerGeoBaseLayerLabel(TrackerGeoBaseLayer::dgis);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath clip = mapBrandBottomClip(size());
        painter.fillPath(clip.translated(0, 1), QColor(0, 0, 0, 40));
        painter.fillPath(clip, Qt::white);
        paintTrackerMapGlyph(painter, QRectF(12, 17, 20, 20), trackerMapGlyphFor(m_layer), TrackerMapStyle::green);
        QFont font = painter.font();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(TrackerMapStyle::ink);
        painter.drawText(QRectF(40, 0, width() - 44, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    TrackerGeoBaseLayer m_layer = TrackerGeoBaseLayer::dgis;
};

// A rounded white box with a satellite icon and a short notice.
class MapStatusBadge final : public QWidget
{
public:
    explicit MapStatusBadge(const QString &text, QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("background: white; border-radius: 12px;"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(10, 6, 12, 6);
        row->setSpacing(8);
        auto *icon = new QLabel(this);
        icon->setPixmap(trackerMapIcon(TrackerMapGlyph::satellite, TrackerMapStyle::green, 18).pixmap(18, 18));
        row->addWidget(icon);
        auto *label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("trackerMapStatusText"));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(TrackerMapStyle::ink.name()));
        row->addWidget(label);
    }
};

// A translucent veil with a spinner while the page loads.
class LoadingVeil final : public QWidget
{
public:
    explicit LoadingVeil(QWidget *parent = nullptr)
        : QWidget(parent)
        , m_timer(toolkit::Clock::instance().createTimer(this))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QObject::connect(m_timer, &toolkit::ClockTimer::timeout, this, [this] {
            m_angle = (m_angle + 30) % 360;
            update();
        });
    }

protected:
    void showEvent(QShowEvent *) override { m_timer->start(80ms); }
    void hideEvent(QHideEvent *) override { m_timer->stop(); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), QColor(255, 255, 255, 150));
        const QRectF spinner(width() / 2.0 - 16, height() / 2.0 - 16, 32, 32);
        painter.setPen(QPen(TrackerMapStyle::green, 3.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(spinner, -m_angle * 16, 270 * 16);
    }

private:
    toolkit::ClockTimer *m_timer;
    int m_angle = 0;
};

// The map page's area: the web view fills it; badges, veil and error placeholder lie on top.
class MapArea final : public QWidget
{
public:
    using QWidget::QWidget;

    QWidget *view = nullptr;
    QWidget *viewBadge = nullptr;
    QWidget *statusBadge = nullptr;
    QWidget *veil = nullptr;
    QWidget *errorPlaceholder = nullptr;

    void arrange()
    {
        const QRect area = rect();
        if (view)
            view->setGeometry(area);
        if (veil)
            veil->setGeometry(area);
        if (errorPlaceholder)
            errorPlaceholder->setGeometry(area);
        if (viewBadge)
            viewBadge->move(0, area.height() - viewBadge->height());
        if (statusBadge) {
            statusBadge->adjustSize();
            const int left = viewBadge ? viewBadge->width() + 8 : 8;
            const int x = std::max(left, (area.width() - statusBadge->width()) / 2);
            statusBadge->move(x, area.height() - statusBadge->height() - 10);
        }
        for (QWidget *overlay : {viewBadge, statusBadge, veil, errorPlaceholder}) {
            if (overlay)
                overlay->raise();
        }
    }

protected:
    void resizeEvent(QResizeEvent *) override { arrange(); }
};

} // namespace

Tracker2GisMapLayer::Tracker2GisMapLayer(Parameters parameters, QWidget *parent)
    : QWidget(parent)
    , m_parameters(std::move(parameters))
{
    m_debounce = toolkit::Clock::instance().createTimer(this);
    m_debounce->setSingleShot(true);
    connect(m_debounce, &toolkit::ClockTimer::timeout, this, &Tracker2GisMapLayer::sendUpdate);

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_noKeyPlaceholder = new MapSetupPlaceholder(
        trackerMapGlyphFor(m_parameters.baseLayer), QStringLiteral("Ключ карты пока не подключён"),
        QStringLiteral("Текущая карта поля продолжает работать. Добавьте DGIS_MAPGL_KEY при сборке — экран менять "
                       "не потребуется."),
        {}, this);
    m_noKeyPlaceholder->setObjectName(QStringLiteral("trackerMapNoKeyPlaceholder"));
    m_noPointsPlaceholder = new MapSetupPlaceholder(
        TrackerMapGlyph::gpsOff, QStringLiteral("Нет координат для карты"),
        QStringLiteral("Как только придут реальные GPS-точки, маршрут появится здесь."), {}, this);
    m_noPointsPlaceholder->setObjectName(QStringLiteral("trackerMapNoPointsPlaceholder"));

    auto *area = new MapArea(this);
    area->setObjectName(QStringLiteral("trackerMapArea"));
    m_mapArea = area;
    auto *badge = new MapBrandBottomBadge(area);
    badge->setObjectName(QStringLiteral("trackerMapViewBadge"));
    m_viewBadge = badge;
    m_statusBadge = new MapStatusBadge(QStringLiteral("Спутниковый источник не задан — показана карта"), area);
    m_statusBadge->setObjectName(QStringLiteral("trackerMapStatusBadge"));
    m_veil = new LoadingVeil(area);
    m_veil->setObjectName(QStringLiteral("trackerMapLoadingVeil"));
    m_errorPlaceholder = new MapSetupPlaceholder(TrackerMapGlyph::cloudOff, QString(),
                                                 QStringLiteral("Поле доступно через переключатель подложки."),
                                                 [this] { retry(); }, area);
    m_errorPlaceholder->setObjectName(QStringLiteral("trackerMapErrorPlaceholder"));
    area->viewBadge = m_viewBadge;
    area->statusBadge = m_statusBadge;
    area->veil = m_veil;
    area->errorPlaceholder = m_errorPlaceholder;

    m_stack->addWidget(m_noKeyPlaceholder);
    m_stack->addWidget(m_noPointsPlaceholder);
    m_stack->addWidget(m_mapArea);

    startUp();
    refreshView();
}

Tracker2GisMapLayer::~Tracker2GisMapLayer()
{
    m_debounce->stop();
    // The view's widget lies in the map area: it goes while the area is still there.
    m_view.reset();
}

QString Tracker2GisMapLayer::mapGlKey()
{
    return Endpoints::mapGlKey();
}

bool Tracker2GisMapLayer::hasMapKey()
{
    return !mapGlKey().isEmpty();
}

QString Tracker2GisMapLayer::satelliteTileUrl()
{
    const QString service = Endpoints::satelliteTileService();
    QString tileTemplate = Endpoints::satelliteTileTemplate();
    if (tileTemplate.isEmpty()) {
        const QString key = Endpoints::satelliteTileKey();
        if (key.isEmpty())
            return {};
        tileTemplate = service + QStringLiteral("/maps/satellite/256/{z}/{x}/{y}.jpg?key=")
            + QString::fromLatin1(QUrl::toPercentEncoding(key));
    }
    return TrackerGeoMapPage::highResolutionTileUrl(tileTemplate, service);
}

bool Tracker2GisMapLayer::hasSatelliteSource()
{
    return !satelliteTileUrl().isEmpty();
}

QString Tracker2GisMapLayer::satelliteAttribution()
{
    return Endpoints::satelliteAttribution();
}

void Tracker2GisMapLayer::setParameters(Parameters parameters)
{
    const bool newBaseLayer = parameters.baseLayer != m_parameters.baseLayer;
    m_parameters = std::move(parameters);
    if (m_view) {
        if (newBaseLayer) {
            // The view engine is chosen when the page loads.
            m_debounce->stop();
            m_ready = false;
            m_lastPayload.clear();
            loadPage();
        } else {
            m_debounce->start(std::chrono::milliseconds(TrackerGeoMapPage::updateDebounceMs));
        }
    }
    refreshView();
}

void Tracker2GisMapLayer::startUp()
{
    if (!hasMapKey())
        return;
    m_mapWanted = true;
    if (createView())
        loadPage();
}

bool Tracker2GisMapLayer::createView()
{
    platform::WebViewOptions options =
        TrackerMapWebHost::viewOptions(TrackerGeoMapPage::mapServiceDomain(Endpoints::mapGlScriptHost()));
    options.onPageStarted = [this] {
        m_loading = true;
        m_errorText.reset();
        refreshView();
    };
    options.onPageFinished = [this] {
        m_loading = false;
        refreshView();
    };
    options.onLoadFailed = [this] {
        m_loading = false;
        m_errorText = QStringLiteral("Не удалось загрузить карту");
        refreshView();
    };
    options.onMessage = [this](const QString &text) { handlePageMessage(text); };

    auto *factory = engine::PluginRegistry::instance().facility<platform::WebViewFactory>();
    m_view = factory ? factory->create(options, m_mapArea) : nullptr;
    if (!m_view) {
        qDebug().noquote() << logTag << "no web view for the map";
        m_loading = false;
        m_errorText = QStringLiteral("Не удалось загрузить карту");
        return false;
    }
    if (QWidget *view = m_view->widget()) {
        if (view->parentWidget() != m_mapArea)
            view->setParent(m_mapArea);
        static_cast<MapArea *>(m_mapArea)->view = view;
        view->show();
    }
    m_loading = true;
    return true;
}

void Tracker2GisMapLayer::loadPage()
{
    if (!m_view)
        return;
    const TrackerGeoMapPage::PageConfig config = TrackerGeoMapPage::currentConfig(m_parameters.baseLayer);
    if (!m_view->loadHtml(TrackerGeoMapPage::html(config), TrackerGeoMapPage::baseUrl(config))) {
        m_loading = false;
        m_errorText = QStringLiteral("Не удалось открыть слой карты");
    }
    refreshView();
}

void Tracker2GisMapLayer::retry()
{
    m_errorText.reset();
    m_ready = false;
    // Without a view yet, the retry asks for one again (the web view library may load now).
    if (!m_view)
        createView();
    refreshView();
    loadPage();
}

void Tracker2GisMapLayer::sendUpdate()
{
    if (!m_ready || !m_view)
        return;
    const QByteArray payload = TrackerGeoMapPage::payload(m_parameters);
    if (payload == m_lastPayload)
        return;
    // Kept before the call: a payload the page failed to take is not pushed again until it changes.
    m_lastPayload = payload;
    m_view->runScript(TrackerGeoMapPage::updateScript(payload));
}

void Tracker2GisMapLayer::handlePageMessage(const QString &text)
{
    using Kind = TrackerGeoMapPage::Message::Kind;
    const TrackerGeoMapPage::Message message =
        TrackerGeoMapPage::parseMessage(text.trimmed(), toolkit::Clock::instance().nowMs());
    if (message.kind == Kind::rejected) {
        qDebug().noquote() << logTag << "page message dropped:" << message.problem;
        return;
    }
    if (!message.problem.isEmpty())
        qDebug().noquote() << logTag << "page message:" << message.problem;

    switch (message.kind) {
    case Kind::ready:
        m_ready = true;
        m_loading = false;
        m_errorText.reset();
        // A page that reports ready has a fresh map with nothing on it (first load, retry or a
        // reload of its own), so the current state goes out even if it went out before.
        m_lastPayload.clear();
        refreshView();
        sendUpdate();
        break;
    case Kind::calibration: {
        if (!m_parameters.calibrationEnabled) {
            qDebug().noquote() << logTag << "corner edit dropped: calibration is off";
            return;
        }
        // Copied first: the screen usually answers by rebuilding the layer, which replaces it.
        const auto onChanged = m_parameters.onCalibrationCornersChanged;
        if (onChanged)
            onChanged(message.corners);
        break;
    }
    case Kind::calibrationSelect: {
        if (!m_parameters.calibrationEnabled) {
            qDebug().noquote() << logTag << "corner pick dropped: calibration is off";
            return;
        }
        const auto onSelected = m_parameters.onCalibrationCornerSelected;
        if (onSelected)
            onSelected(message.selectedCorner);
        break;
    }
    case Kind::error:
        m_loading = false;
        m_errorText = message.errorText;
        refreshView();
        break;
    case Kind::rejected:
        break;
    }
}

void Tracker2GisMapLayer::refreshView()
{
    static_cast<MapSetupPlaceholder *>(m_noKeyPlaceholder)->setGlyph(trackerMapGlyphFor(m_parameters.baseLayer));
    if (!m_mapWanted) {
        m_stack->setCurrentWidget(m_noKeyPlaceholder);
        return;
    }
    if (!m_parameters.calibrationEnabled && !TrackerGeoMapPage::hasValidPoint(m_parameters.tracks)) {
        m_stack->setCurrentWidget(m_noPointsPlaceholder);
        return;
    }
    m_stack->setCurrentWidget(m_mapArea);
    static_cast<MapBrandBottomBadge *>(m_viewBadge)->setView(m_parameters.baseLayer);
    m_veil->setVisible(m_loading);
    if (m_errorText)
        static_cast<MapSetupPlaceholder *>(m_errorPlaceholder)->setTitle(*m_errorText);
    m_errorPlaceholder->setVisible(m_errorText.has_value());
    m_statusBadge->setVisible(m_parameters.baseLayer == TrackerGeoBaseLayer::satellite && !hasSatelliteSource());
    static_cast<MapArea *>(m_mapArea)->arrange();
}
