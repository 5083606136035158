#include "presentation/personal_trainings/player_my_trainings_screen.h"

#include "presentation/personal_trainings/personal_session_rows.h"
#include "presentation/personal_trainings/personal_training_formats.h"
#include "presentation/personal_trainings/player_route_painter.h"
#include "presentation/tracker/services/player_personal_tracker_api.h"
#include "presentation/tracker/widgets/tracker_2gis_map_layer.h"
#include "presentation/tracker/widgets/tracker_2gis_map_layer_strip.h"
#include "toolkit/snack_bar.h"
#include "widgets/placeholder_page.h"

#include <QCoro/QCoroTask>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

using namespace personal_training;

namespace {

QLabel *plainLabel(const QString &text, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText); // device names and server texts are never markup
    label->setWordWrap(true);
    return label;
}

QFrame *card(QWidget *content, bool raised = false)
{
    auto *frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setStyleSheet(raised ? QStringLiteral("QFrame{background:#ffffff;border:1px solid #d5ddd8;border-radius:14px}")
                                : QStringLiteral("QFrame{background:#ffffff;border:1px solid #e6ebe8;border-radius:14px}"));
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(content);
    return frame;
}

QWidget *sectionTitle(const QString &title, const QString &subtitle, QLabel **titleLabel = nullptr)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *head = plainLabel(title);
    head->setStyleSheet(QStringLiteral("font-weight:600;color:#171b18"));
    auto *sub = plainLabel(subtitle);
    sub->setObjectName(QStringLiteral("subtitle"));
    sub->setStyleSheet(QStringLiteral("color:#66716a"));
    layout->addWidget(head);
    layout->addWidget(sub);
    if (titleLabel)
        *titleLabel = head;
    return box;
}

struct MetricValue
{
    QString title;
    QString value;
    QString unit;
};

QString pace(double speedKmh)
{
    if (speedKmh <= 0.1)
        return QStringLiteral("—");
    const qint64 seconds = std::llround(3600.0 / speedKmh);
    if (seconds < 1)
        return QStringLiteral("—");
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

const char *selectedChip = "QPushButton{background:#f1faf5;color:#067a46;border:1px solid #00a750;border-radius:12px;padding:6px 10px}";
const char *plainChip = "QPushButton{background:#ffffff;color:#66716a;border:1px solid #e6ebe8;border-radius:12px;padding:6px 10px}";

} // namespace

PlayerMyTrainingsScreen::PlayerMyTrainingsScreen(PersonalTrainingOwner owner,
                                                 std::shared_ptr<PlayerPersonalTrackerApi> api, QString journalFolder,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_owner(std::move(owner))
    , m_api(std::move(api))
{
    setObjectName(QStringLiteral("playerMyTrainingsScreen"));
    m_heartRate = new HeartRateBleService(this);
    m_gps = new ActionTrackerBleService(this);
    m_recorder = new PersonalLiveRecorder(m_owner, m_api, *m_heartRate, *m_gps, std::move(journalFolder), this);
    connect(m_recorder, &PersonalLiveRecorder::changed, this, &PlayerMyTrainingsScreen::rebuild);
    connect(m_recorder, &PersonalLiveRecorder::errorRaised, this, &PlayerMyTrainingsScreen::showError);
    connect(m_recorder, &PersonalLiveRecorder::liveStopped, this, [this] { loadSessions(); });

    setStyleSheet(QStringLiteral("PlayerMyTrainingsScreen{background:#ffffff}"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildTopBar());
    m_sections = new QStackedWidget;
    m_sections->addWidget(buildLiveSection());
    m_analytics = analyticsPlaceholder();
    m_sections->addWidget(m_analytics);
    layout->addWidget(m_sections, 1);
    rebuild();
}

PlayerMyTrainingsScreen::~PlayerMyTrainingsScreen()
{
    // The recorder goes before the sensor services it listens to (their destructors close the
    // links); a running Live stays on the server and its journal on disk for the next opening.
    delete m_recorder;
}

QCoro::Task<> PlayerMyTrainingsScreen::load()
{
    QPointer guard(this);
    co_await m_recorder->initSensors();
    if (!guard)
        co_return;
    co_await m_recorder->restoreActiveLive();
    if (!guard)
        co_return;
    co_await loadSessions();
}

QCoro::Task<> PlayerMyTrainingsScreen::loadSessions()
{
    if (m_owner.teamId <= 0)
        co_return;
    QPointer guard(this);
    const auto rows = co_await m_api->loadSessions(80, m_owner.effectivePlayerId(), m_owner.teamId, m_owner.userId);
    if (!guard)
        co_return;
    if (!rows.ok()) {
        m_recorder->setErrorText(rows.error());
        co_return;
    }
    QList<QCborMap> own;
    for (const QCborMap &row : rows.value()) {
        if (personal_sessions::rowBelongsTo(row, m_owner.effectivePlayerId(), m_owner.userId))
            own.append(row);
    }
    if (const qint64 club = personal_sessions::clubIdOf(own); club > 0)
        m_recorder->setClubId(club);
    m_sessionRows = own;
    refreshSessions();
}

void PlayerMyTrainingsScreen::setSection(Section section)
{
    m_section = section;
    rebuild();
}

int PlayerMyTrainingsScreen::metricColumnsFor(int gridWidth)
{
    return gridWidth >= 760 ? 4 : gridWidth >= 520 ? 3 : 2;
}

// --- building ---------------------------------------------------------------------------

QWidget *PlayerMyTrainingsScreen::buildTopBar()
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    auto *titles = new QVBoxLayout;
    auto *title = plainLabel(QStringLiteral("Мои тренировки"));
    title->setStyleSheet(QStringLiteral("font-weight:700;font-size:16px"));
    auto *subtitle = plainLabel(m_owner.teamName.trimmed().isEmpty() ? QStringLiteral("Личные тренировки") : m_owner.teamName);
    subtitle->setObjectName(QStringLiteral("personalScreenSubtitle"));
    subtitle->setWordWrap(false);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);

    m_sectionMenu = new QToolButton;
    m_sectionMenu->setObjectName(QStringLiteral("personalSectionMenu"));
    m_sectionMenu->setToolTip(QStringLiteral("Выбрать раздел"));
    m_sectionMenu->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_sectionMenu);
    menu->addAction(QIcon::fromTheme(QStringLiteral("media-playback-start")), QStringLiteral("Тренировка"), this,
                    [this] { setSection(Section::live); });
    menu->addAction(QIcon::fromTheme(QStringLiteral("office-chart-line")), QStringLiteral("Аналитика"), this,
                    [this] { setSection(Section::analytics); });
    m_sectionMenu->setMenu(menu);
    row->addWidget(m_sectionMenu);
    return bar;
}

QWidget *PlayerMyTrainingsScreen::buildLiveSection()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    m_errorPanel = plainLabel(QString());
    m_errorPanel->setObjectName(QStringLiteral("personalErrorPanel"));
    m_errorPanel->setStyleSheet(QStringLiteral("background:#fdecee;color:#8f1d2c;font-weight:700;border-radius:12px;padding:10px"));
    column->addWidget(m_errorPanel);
    column->addWidget(card(buildHeader(), true));
    column->addWidget(card(buildDevices()));
    column->addWidget(card(buildActivities()));
    column->addWidget(card(buildMetrics()));
    column->addWidget(card(buildMapPanel()));
    column->addWidget(card(buildSessions()));
    column->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("personalLiveSection"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QWidget *PlayerMyTrainingsScreen::buildHeader()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    auto *top = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    m_headerTitle = plainLabel(QString());
    m_headerTitle->setObjectName(QStringLiteral("personalLiveTitle"));
    m_headerTitle->setStyleSheet(QStringLiteral("font-weight:600"));
    m_headerSubtitle = plainLabel(QString());
    m_headerSubtitle->setObjectName(QStringLiteral("personalLiveSubtitle"));
    titles->addWidget(m_headerTitle);
    titles->addWidget(m_headerSubtitle);
    top->addLayout(titles, 1);
    m_activityPill = plainLabel(QString());
    m_activityPill->setObjectName(QStringLiteral("personalActivityPill"));
    m_activityPill->setWordWrap(false);
    top->addWidget(m_activityPill);
    column->addLayout(top);

    m_liveStrip = plainLabel(QString());
    m_liveStrip->setObjectName(QStringLiteral("personalLiveStrip"));
    m_liveStrip->setStyleSheet(QStringLiteral("color:#067a46;font-weight:600"));
    column->addWidget(m_liveStrip);

    auto *buttons = new QHBoxLayout;
    m_startButton = new QPushButton(QStringLiteral("Старт тренировки"));
    m_startButton->setObjectName(QStringLiteral("personalStartButton"));
    m_startButton->setStyleSheet(QStringLiteral("QPushButton{background:#00a750;color:white;border-radius:10px;padding:8px}"
                                                "QPushButton:disabled{background:#9fd8b8}"));
    m_stopButton = new QPushButton(QStringLiteral("Завершить"));
    m_stopButton->setObjectName(QStringLiteral("personalStopButton"));
    connect(m_startButton, &QPushButton::clicked, this, [this] { m_recorder->startLive(); });
    connect(m_stopButton, &QPushButton::clicked, this, [this] { m_recorder->stopLive(); });
    buttons->addWidget(m_startButton, 1);
    buttons->addWidget(m_stopButton, 1);
    column->addLayout(buttons);
    return box;
}

QWidget *PlayerMyTrainingsScreen::buildDevices()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->addWidget(sectionTitle(QStringLiteral("Устройства"),
                                   QStringLiteral("Кардиодатчик измеряет пульс, GPS-трекер — движение, скорость и точки")));
    auto *row = new QHBoxLayout;
    m_polarTile = new QPushButton;
    m_polarTile->setObjectName(QStringLiteral("personalPolarTile"));
    m_gpsTile = new QPushButton;
    m_gpsTile->setObjectName(QStringLiteral("personalGpsTile"));
    row->addWidget(m_polarTile, 1);
    row->addWidget(m_gpsTile, 1);
    column->addLayout(row);
    return box;
}

QWidget *PlayerMyTrainingsScreen::buildActivities()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->addWidget(sectionTitle(QStringLiteral("Режим тренировки"),
                                   QStringLiteral("Выберите режим до старта — интерфейс и аналитика адаптируются под выбранный формат")));
    auto *chips = new QGridLayout;
    int index = 0;
    for (const auto &type : activityTypes()) {
        auto *chip = new QPushButton(type.label);
        chip->setObjectName(QStringLiteral("personalActivity_") + type.key);
        chip->setCheckable(true);
        connect(chip, &QPushButton::clicked, this, [this, key = type.key] {
            m_recorder->setActivityType(key);
            rebuild();
        });
        chips->addWidget(chip, index / 3, index % 3);
        m_activityChips.append(chip);
        ++index;
    }
    column->addLayout(chips);
    return box;
}

QWidget *PlayerMyTrainingsScreen::buildMetrics()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->addWidget(sectionTitle(QString(), QString(), &m_metricsTitle));
    m_metricGrid = new QWidget;
    m_metricGrid->setObjectName(QStringLiteral("personalMetricsGrid"));
    m_metricLayout = new QGridLayout(m_metricGrid);
    m_metricLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 12; ++i) {
        auto *tile = new QFrame;
        tile->setObjectName(QStringLiteral("personalMetric%1").arg(i + 1));
        auto *tileColumn = new QVBoxLayout(tile);
        auto *title = plainLabel(QString());
        title->setObjectName(QStringLiteral("metricTitle"));
        auto *valueRow = new QHBoxLayout;
        auto *value = plainLabel(QString());
        value->setObjectName(QStringLiteral("metricValue"));
        value->setStyleSheet(QStringLiteral("font-weight:600;font-size:16px"));
        auto *unit = plainLabel(QString());
        unit->setObjectName(QStringLiteral("metricUnit"));
        valueRow->addWidget(value, 0, Qt::AlignBottom);
        valueRow->addWidget(unit, 1, Qt::AlignBottom);
        tileColumn->addWidget(title);
        tileColumn->addLayout(valueRow);
        m_metricTiles.append(tile);
    }
    column->addWidget(m_metricGrid);
    return box;
}

QWidget *PlayerMyTrainingsScreen::buildMapPanel()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    m_mapTitle = plainLabel(QString());
    m_mapTitle->setObjectName(QStringLiteral("personalMapTitle"));
    m_mapTitle->setStyleSheet(QStringLiteral("font-weight:600"));
    m_mapSubtitle = plainLabel(QString());
    m_mapSubtitle->setObjectName(QStringLiteral("personalMapSubtitle"));
    column->addWidget(m_mapTitle);
    column->addWidget(m_mapSubtitle);

    m_modeButtons = new QWidget;
    auto *modes = new QHBoxLayout(m_modeButtons);
    modes->setContentsMargins(0, 0, 0, 0);
    const QList<std::pair<QString, QString>> modeLabels{{QStringLiteral("track"), QStringLiteral("Трек")},
                                                        {QStringLiteral("heat"), QStringLiteral("Тепло")},
                                                        {QStringLiteral("hr"), QStringLiteral("Пульс")}};
    for (const auto &[mode, label] : modeLabels) {
        auto *button = new QPushButton(label);
        button->setObjectName(QStringLiteral("personalMapMode_") + mode);
        button->setCheckable(true);
        connect(button, &QPushButton::clicked, this, [this, mode] { setMapMode(mode); });
        modes->addWidget(button, 1);
        m_modeButtonList.append(button);
    }
    column->addWidget(m_modeButtons);

    TrackerGeoLayerStrip::Parameters strip;
    strip.baseLayer = m_baseLayer;
    strip.compact = true;
    strip.includePitch = true;
    strip.onChanged = [this](TrackerGeoBaseLayer layer) { setBaseLayer(layer); };
    m_layerStrip = new TrackerGeoLayerStrip(strip);
    m_layerStrip->setObjectName(QStringLiteral("personalLayerStrip"));
    column->addWidget(m_layerStrip, 0, Qt::AlignRight);

    m_mapContent = new QStackedWidget;
    m_mapContent->setFixedHeight(210);
    m_routeView = new PlayerRouteView;
    m_mapContent->addWidget(m_routeView);
    column->addWidget(m_mapContent);
    return box;
}

QWidget *PlayerMyTrainingsScreen::buildSessions()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->addWidget(sectionTitle(QStringLiteral("Последние личные тренировки"),
                                   QStringLiteral("листайте карточки и откройте нужную аналитику")));
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("personalSessionCards"));
    m_sessionCards = new QVBoxLayout(strip);
    m_sessionCards->setContentsMargins(0, 0, 0, 0);
    column->addWidget(strip);
    return box;
}

QWidget *PlayerMyTrainingsScreen::analyticsPlaceholder()
{
    QVariantMap parameters;
    parameters.insert(QStringLiteral("title"), QStringLiteral("Личные тренировки"));
    parameters.insert(QStringLiteral("team_id"), m_owner.teamId);
    parameters.insert(QStringLiteral("user_id"), m_owner.userId);
    parameters.insert(QStringLiteral("player_id"), m_owner.effectivePlayerId());
    parameters.insert(QStringLiteral("calendar_mode"), QStringLiteral("personal"));
    parameters.insert(QStringLiteral("restrict_to_player"), true);
    auto *page = new PlaceholderPage(QStringLiteral("Аналитика личных тренировок"), QString(), parameters);
    page->setObjectName(QStringLiteral("personalAnalyticsPlaceholder"));
    return page;
}

// --- refreshing -------------------------------------------------------------------------

void PlayerMyTrainingsScreen::rebuild()
{
    const bool analytics = m_section == Section::analytics;
    m_sections->setCurrentIndex(analytics ? 1 : 0);
    m_sectionMenu->setText(analytics ? QStringLiteral("Аналитика") : QStringLiteral("Тренировка"));
    m_sectionMenu->setStyleSheet(analytics ? QStringLiteral("QToolButton{background:#f1faf5;color:#067a46}") : QString());
    m_errorPanel->setText(m_recorder->errorText());
    m_errorPanel->setVisible(!m_recorder->errorText().isEmpty());
    refreshHeader();
    refreshDevices();
    const bool live = m_recorder->isLive();
    for (QPushButton *chip : std::as_const(m_activityChips)) {
        const bool selected = chip->objectName().endsWith(QLatin1Char('_') + m_recorder->activityType());
        chip->setChecked(selected);
        chip->setEnabled(!live);
        chip->setStyleSheet(QString::fromLatin1(selected ? selectedChip : plainChip));
    }
    refreshMetrics();
    refreshMap();
}

void PlayerMyTrainingsScreen::refreshHeader()
{
    const bool live = m_recorder->isLive();
    const bool busy = m_recorder->isBusy();
    m_headerTitle->setText(live ? QStringLiteral("Тренировка идёт") : QStringLiteral("Готов к личной тренировке"));
    m_headerSubtitle->setText(live ? QStringLiteral("Кардиодатчик и GPS сохраняют данные в личную сессию")
                                   : QStringLiteral("Подключите кардиодатчик, GPS-трекер или используйте оба устройства"));
    m_activityPill->setText(activityLabel(m_recorder->activityType()));
    m_liveStrip->setVisible(live);
    if (live)
        m_liveStrip->setText(QStringLiteral("● Live #%1 · %2").arg(*m_recorder->liveSessionId()).arg(formatDuration(m_recorder->durationSec())));
    m_startButton->setEnabled(!busy && !live);
    // While a start runs the button shows that it is working instead of its label.
    m_startButton->setText(busy && !live ? QStringLiteral("…") : QStringLiteral("Старт тренировки"));
    m_stopButton->setEnabled(!busy && live);
}

void PlayerMyTrainingsScreen::refreshDevices()
{
    QString polarStatus;
    if (const auto sample = m_recorder->lastHeartRateSample()) {
        const auto battery = m_heartRate->batteryPercent();
        polarStatus = QStringLiteral("%1 bpm · батарея %2%").arg(sample->bpm).arg(battery ? QString::number(*battery) : QStringLiteral("—"));
    } else if (const auto belt = m_heartRate->connectedInfo(); belt && !belt->name.trimmed().isEmpty()) {
        polarStatus = QStringLiteral("Подключён ") + belt->name;
    } else {
        polarStatus = QStringLiteral("Пульс пока не идёт");
    }
    m_polarTile->setText(QStringLiteral("Кардиодатчик\n") + polarStatus);
    m_polarTile->setStyleSheet(m_recorder->polarReady() ? QStringLiteral("background:#f1faf5") : QString());

    const auto tracker = m_gps->connectedInfo() ? m_gps->connectedInfo() : m_gps->lastKnownInfo();
    const QString gpsTitle = tracker ? tracker->name : QStringLiteral("GPS-трекер");
    m_gpsTile->setText(gpsTitle + QLatin1Char('\n')
                       + (m_recorder->gpsReady() ? QStringLiteral("Готов к тренировке") : QStringLiteral("Поиск датчика")));
    m_gpsTile->setStyleSheet(m_recorder->gpsReady() ? QStringLiteral("background:#f1faf5") : QString());
}

void PlayerMyTrainingsScreen::refreshMetrics()
{
    const bool running = m_recorder->activityType() == outdoorRun;
    m_metricsTitle->setText(running ? QStringLiteral("Бег · показатели Live") : QStringLiteral("Показатели Live"));
    m_metricsTitle->parentWidget()->findChild<QLabel *>(QStringLiteral("subtitle"))
        ->setText(running ? QStringLiteral("Темп, скорость, дистанция и спринты обновляются во время тренировки")
                          : QStringLiteral("Основные показатели личной сессии в реальном времени"));

    const PersonalLiveFigures figures = m_recorder->figures();
    const LiveMovementSummary &movement = figures.movement;
    const auto &points = m_recorder->route().points();
    const double currentSpeed = !points.isEmpty() && points.constLast().speedKmh ? *points.constLast().speedKmh
                                                                                 : figures.avgSpeedKmh;
    const QString sprint = formatDistance(movement.sprintDistanceM);
    const QString hir = formatDistance(movement.hsrDistanceM) + QStringLiteral(" / ") + formatDistance(movement.vhirDistanceM);
    const QString time = formatDuration(figures.durationSec);
    QList<MetricValue> values{
        {QStringLiteral("Дистанция"), formatDistance(figures.distanceM), {}},
        {QStringLiteral("Средняя скорость"), formatOneDecimal(figures.avgSpeedKmh), QStringLiteral("км/ч")},
        {QStringLiteral("Макс. скорость"), formatOneDecimal(figures.maxSpeedKmh), QStringLiteral("км/ч")},
        {QStringLiteral("Спринты"), QString::number(movement.sprintCount), {}},
        {QStringLiteral("Пульс"), figures.heartRateBpm ? QString::number(*figures.heartRateBpm) : QStringLiteral("—"), QStringLiteral("bpm")},
        {QStringLiteral("Нагрузка"), formatOneDecimal(figures.loadScore()), QStringLiteral("балл")},
    };
    if (running) {
        values.append({QStringLiteral("Темп"), pace(currentSpeed), QStringLiteral("мин/км")});
        values.append({QStringLiteral("Текущая скорость"), formatOneDecimal(currentSpeed), QStringLiteral("км/ч")});
        values.append({QStringLiteral("Бег"), movement.runPercent > 0 ? QString::number(std::llround(movement.runPercent)) : QStringLiteral("0"), QStringLiteral("%")});
        values.append({QStringLiteral("SPR дистанция"), sprint, {}});
        values.append({QStringLiteral("HIR/VHIR"), hir, {}});
        values.append({QStringLiteral("Время"), time, {}});
    } else {
        values.append({QStringLiteral("SPR дистанция"), sprint, {}});
        values.append({QStringLiteral("HIR/VHIR"), hir, {}});
        values.append({QStringLiteral("GPS точки"), QString::number(points.size()), {}});
        values.append({QStringLiteral("HR на сервере"), QString::number(m_recorder->savedHeartRateCount()), QStringLiteral("HR")});
        values.append({QStringLiteral("HR очередь"), QString::number(m_recorder->pendingHeartRateCount()), QStringLiteral("HR")});
        values.append({QStringLiteral("Время"), time, {}});
    }
    for (int i = 0; i < m_metricTiles.size(); ++i) {
        QWidget *tile = m_metricTiles.at(i);
        tile->findChild<QLabel *>(QStringLiteral("metricTitle"))->setText(values.at(i).title);
        tile->findChild<QLabel *>(QStringLiteral("metricValue"))->setText(values.at(i).value);
        auto *unit = tile->findChild<QLabel *>(QStringLiteral("metricUnit"));
        unit->setText(values.at(i).unit);
        unit->setVisible(!values.at(i).unit.isEmpty());
    }
    layoutMetricGrid();
}

void PlayerMyTrainingsScreen::layoutMetricGrid()
{
    const int columns = metricColumnsFor(m_metricGrid->width());
    if (m_metricLayout->count() == m_metricTiles.size() && m_metricLayout->columnCount() == columns)
        return;
    for (QWidget *tile : std::as_const(m_metricTiles))
        m_metricLayout->removeWidget(tile);
    for (int i = 0; i < m_metricTiles.size(); ++i)
        m_metricLayout->addWidget(m_metricTiles.at(i), i / columns, i % columns);
    m_metricGrid->setProperty("columns", columns);
}

void PlayerMyTrainingsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutMetricGrid();
}

void PlayerMyTrainingsScreen::refreshMap()
{
    const QString type = m_recorder->activityType();
    const bool polarOnlyMode = type == polarOnly;
    const QString effective = polarOnlyMode ? QStringLiteral("hr") : m_mapMode;
    const auto &points = m_recorder->route().points();
    const PersonalLiveFigures figures = m_recorder->figures();
    const double currentSpeed = !points.isEmpty() && points.constLast().speedKmh ? *points.constLast().speedKmh
                                                                                 : figures.avgSpeedKmh;
    m_mapTitle->setText(effective == u"hr"   ? QStringLiteral("Пульс Live")
                        : type == outdoorRun ? QStringLiteral("Активность / маршрут")
                                             : QStringLiteral("Карта Live"));
    m_mapSubtitle->setText(effective == u"hr"
                               ? QStringLiteral("кардиодатчик · %1 HR").arg(m_recorder->heartRateSamples().size())
                               : QStringLiteral("%1 GPS · %2 · %3 км/ч")
                                     .arg(points.size())
                                     .arg(formatDistance(figures.distanceM), formatOneDecimal(currentSpeed)));
    m_modeButtons->setVisible(!polarOnlyMode);
    for (QPushButton *button : std::as_const(m_modeButtonList))
        button->setChecked(button->objectName().endsWith(QLatin1Char('_') + m_mapMode));
    m_layerStrip->setVisible(!polarOnlyMode && effective != u"hr");
    TrackerGeoLayerStrip::Parameters strip = m_layerStrip->parameters();
    if (strip.baseLayer != m_baseLayer) {
        strip.baseLayer = m_baseLayer;
        m_layerStrip->setParameters(strip);
    }

    const bool painter = effective == u"hr" || m_baseLayer == TrackerGeoBaseLayer::pitch;
    if (painter) {
        m_routeView->setInputs({points, m_recorder->heartRateSamples(), type == outdoorRun, m_mapMode == u"heat",
                                effective == u"hr"});
        m_mapContent->setCurrentWidget(m_routeView);
        return;
    }
    Tracker2GisMapParameters map;
    map.baseLayer = m_baseLayer;
    TrackerGeoTrack track;
    track.id = QStringLiteral("personal-live-%1").arg(m_owner.effectivePlayerId());
    track.name = QStringLiteral("Игрок");
    track.selected = true;
    track.color = QColor(0xFF16794B);
    for (const auto &point : points) {
        const TrackerGeoPoint geo{point.latitude, point.longitude, point.timeMs, point.speedKmh.value_or(0.0),
                                  point.breakBefore};
        if (geo.isValid())
            track.points.append(geo);
    }
    map.tracks = {track};
    map.live = m_recorder->isLive();
    map.follow = true;
    map.playerMotionDurationMs = 220;
    if (!m_mapLayer) {
        m_mapLayer = new Tracker2GisMapLayer(map);
        m_mapLayer->setObjectName(QStringLiteral("personalMapLayer"));
        m_mapContent->addWidget(m_mapLayer);
    } else {
        m_mapLayer->setParameters(map);
    }
    m_mapContent->setCurrentWidget(m_mapLayer);
}

void PlayerMyTrainingsScreen::refreshSessions()
{
    while (QLayoutItem *item = m_sessionCards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_sessionRows.isEmpty()) {
        m_sessionCards->addWidget(plainLabel(QStringLiteral("Пока нет сохранённых личных тренировок.")));
        return;
    }
    for (const QCborMap &row : m_sessionRows.mid(0, 10)) {
        const qint64 id = personal_sessions::rowId(row);
        QString date = personal_sessions::cardDate(row);
        if (id > 0)
            date += QStringLiteral(" #%1").arg(id);
        auto *label = plainLabel(date + QLatin1Char('\n') + personal_sessions::cardDistanceAndDuration(row)
                                 + QLatin1Char('\n') + personal_sessions::cardFigures(row));
        label->setObjectName(QStringLiteral("personalSessionCard"));
        m_sessionCards->addWidget(label);
    }
}

void PlayerMyTrainingsScreen::setMapMode(const QString &mode)
{
    m_mapMode = mode;
    if (mode == u"heat")
        m_baseLayer = TrackerGeoBaseLayer::pitch;
    rebuild();
}

void PlayerMyTrainingsScreen::setBaseLayer(TrackerGeoBaseLayer layer)
{
    m_baseLayer = layer;
    if (layer != TrackerGeoBaseLayer::pitch)
        m_mapMode = QStringLiteral("track");
    rebuild();
}

void PlayerMyTrainingsScreen::showError(const QString &text)
{
    toolkit::SnackBar::show(this, QStringLiteral("Ошибка"), text);
    rebuild();
}
