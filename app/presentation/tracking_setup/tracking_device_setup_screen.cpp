#include "presentation/tracking_setup/tracking_device_setup_screen.h"

#include "core/json/json_value.h"
#include "core/utils/pref_utils.h"
#include "presentation/tracking_setup/tracking_ble_service.h"
#include "presentation/tracking_setup/tracking_setup_api.h"
#include "toolkit/snack_bar.h"

#include <QCborArray>
#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

struct StateLook
{
    const char *label;
    QRgb colour;
};

StateLook lookOf(SessionState state)
{
    switch (state) {
    case SessionState::idle: return {"Ожидание", 0xFF94A3B8};
    case SessionState::scanning: return {"Поиск устройств", 0xFF2563EB};
    case SessionState::connecting: return {"Подключение", 0xFFF59E0B};
    case SessionState::ready: return {"Готово к старту", 0xFF00A750};
    case SessionState::training: return {"Тренировка идет", 0xFF00A750};
    case SessionState::paused: return {"Пауза", 0xFFF59E0B};
    case SessionState::finished: return {"Завершено", 0xFF6366F1};
    case SessionState::error: break;
    }
    return {"Ошибка", 0xFFEF4444};
}

QLabel *plain(const QString &text, QWidget *parent, const QString &objectName = {})
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = plain(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 15px;"));
    return label;
}

void clearLayout(QVBoxLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

QString joinedName(const QCborMap &row)
{
    return (json::presentText(json::valueAt(row, u"first_name")) + QLatin1Char(' ')
            + json::presentText(json::valueAt(row, u"last_name")))
        .trimmed();
}

QCborValue idOrNull(const std::optional<qint64> &id)
{
    return id ? QCborValue(*id) : QCborValue(QCborValue::Null);
}

} // namespace

TrackingDeviceSetupScreen::TrackingDeviceSetupScreen(TrackingMode mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("trackingDeviceSetupScreen"));
    m_userId = PrefUtils::getUserId();
    const QString role = PrefUtils::getRole();
    m_role = role;
    buildSkeleton();
    connect(&TrackingBleService::instance(), &TrackingBleService::devicesChanged, this, &TrackingDeviceSetupScreen::onDevices);
    init();
}

TrackingDeviceSetupScreen::~TrackingDeviceSetupScreen()
{
    TrackingBleService::instance().stopScan();
}

bool TrackingDeviceSetupScreen::isTeamFlow() const
{
    const bool coachLike = m_role && (*m_role == u"coach" || *m_role == u"trainer" || *m_role == u"club");
    return m_mode == TrackingMode::team && coachLike;
}

QCoro::Task<> TrackingDeviceSetupScreen::init()
{
    if (isTeamFlow()) {
        co_await loadMyCoachTeams();
        co_return;
    }
    QPointer guard(this);
    co_await loadMyPersonalTrackingContext();
    if (guard)
        co_await loadMyBindings();
}

void TrackingDeviceSetupScreen::notice(const QString &text)
{
    toolkit::SnackBar::messageBar(this, text);
}

void TrackingDeviceSetupScreen::setState(SessionState state)
{
    m_state = state;
    rebuild();
}

void TrackingDeviceSetupScreen::setLoading(bool loading)
{
    m_loading = loading;
    rebuild();
}

QCoro::Task<> TrackingDeviceSetupScreen::loadMyPersonalTrackingContext()
{
    QPointer guard(this);
    setLoading(true);
    const Result<QCborMap> profile = co_await TrackingSetupApi::ownProfile(m_userId);
    if (!guard)
        co_return;
    if (profile) {
        QString name = joinedName(*profile);
        if (name.isEmpty())
            name = json::presentText(json::firstPresent(*profile, {u"full_name", u"name"}));
        if (name.isEmpty())
            name = QStringLiteral("Мой профиль");
        const QCborValue idValue = json::firstPresent(*profile, {u"athlete_id", u"player_id", u"id"});
        const qint64 fallback = m_userId.value_or(0);
        const qint64 id = json::isPresent(idValue) ? json::parseInteger(json::textForm(idValue)).value_or(fallback) : fallback;
        const QString photo = json::presentText(json::firstPresent(*profile, {u"photo", u"photo_url", u"avatar"}));
        m_ownAthlete = TrackingAthleteModel{id, name, photo};
        m_athletes = {*m_ownAthlete};
    } else {
        notice(QStringLiteral("Не удалось загрузить профиль спортсмена: ") + profile.error());
    }
    setLoading(false);
}

QCoro::Task<> TrackingDeviceSetupScreen::loadMyBindings()
{
    QPointer guard(this);
    const Result<QList<QCborMap>> rows = co_await TrackingSetupApi::myBindings(m_userId);
    if (!guard)
        co_return;
    if (!rows) {
        qDebug().noquote() << "Не удалось загрузить мои привязки: " + rows.error();
        co_return;
    }
    if (!m_ownAthlete)
        co_return;
    const QString athleteId = QString::number(m_ownAthlete->id);
    const QString userId = m_userId ? QString::number(*m_userId) : QString();
    QCborMap picked;
    for (const QCborMap &row : *rows) {
        if (json::presentText(json::valueAt(row, u"athlete_id")) == athleteId
            || json::presentText(json::valueAt(row, u"athlete_user_id")) == userId) {
            picked = row;
            break;
        }
    }
    AthleteDeviceBinding binding{m_ownAthlete->id, m_ownAthlete->name,
                                 findDeviceById(json::presentText(json::valueAt(picked, u"vest_device_id"))),
                                 findDeviceById(json::presentText(json::valueAt(picked, u"hr_device_id")))};
    m_bindings = {binding};
    rebuild();
}

QCoro::Task<> TrackingDeviceSetupScreen::loadMyCoachTeams()
{
    QPointer guard(this);
    setLoading(true);
    const Result<QList<QCborMap>> teams = co_await TrackingSetupApi::coachTeams(m_userId);
    if (!guard)
        co_return;
    if (teams) {
        m_teams = *teams;
        if (!m_teams.isEmpty()) {
            m_selectedTeam = json::parseInteger(json::textForm(json::valueAt(m_teams.first(), u"id")));
            rebuild();
            if (m_selectedTeam && *m_selectedTeam > 0)
                co_await loadPlayersByTeam(*m_selectedTeam);
        }
    } else {
        notice(QStringLiteral("Не удалось загрузить мои команды: ") + teams.error());
    }
    if (guard)
        setLoading(false);
}

QCoro::Task<> TrackingDeviceSetupScreen::loadPlayersByTeam(qint64 teamId)
{
    QPointer guard(this);
    m_athletes.clear();
    m_bindings.clear();
    m_editedAthletes.clear();
    setLoading(true);
    const Result<QList<QCborMap>> players = co_await TrackingSetupApi::teamPlayers(teamId);
    if (!guard)
        co_return;
    // A reply for a team that is no longer selected must not fill the screen.
    if (m_selectedTeam != teamId)
        co_return;
    if (players) {
        for (const QCborMap &row : *players) {
            const qint64 id = json::parseInteger(json::textForm(json::valueAt(row, u"id"))).value_or(0);
            if (id <= 0)
                continue;
            QString name = joinedName(row);
            if (name.isEmpty())
                name = json::textOf(json::valueAt(row, u"name")).value_or(QStringLiteral("Игрок"));
            m_athletes.append({id, name, json::presentText(json::firstPresent(row, {u"photo", u"photo_url"}))});
            m_bindings.append({id, name, std::nullopt, std::nullopt});
        }
        rebuild();
        co_await loadTeamBindings(teamId);
        if (!guard)
            co_return;
    } else {
        notice(QStringLiteral("Не удалось загрузить игроков: ") + players.error());
    }
    setLoading(false);
}

QCoro::Task<> TrackingDeviceSetupScreen::loadTeamBindings(qint64 teamId)
{
    QPointer guard(this);
    const Result<QList<QCborMap>> rows = co_await TrackingSetupApi::teamBindings(teamId, m_userId);
    if (!guard || m_selectedTeam != teamId)
        co_return;
    if (!rows) {
        qDebug().noquote() << "Не удалось загрузить привязки команды: " + rows.error();
        co_return;
    }
    if (m_athletes.isEmpty())
        co_return;
    QList<AthleteDeviceBinding> next;
    for (const TrackingAthleteModel &athlete : std::as_const(m_athletes)) {
        const auto current = std::find_if(m_bindings.cbegin(), m_bindings.cend(),
                                          [&](const AthleteDeviceBinding &b) { return b.athleteId == athlete.id; });
        if (m_editedAthletes.contains(athlete.id) && current != m_bindings.cend()) {
            next.append(*current);
            continue;
        }
        QCborMap match;
        for (const QCborMap &row : *rows) {
            if (json::presentText(json::valueAt(row, u"athlete_id")) == QString::number(athlete.id)) {
                match = row;
                break;
            }
        }
        next.append({athlete.id, athlete.name, findDeviceById(json::presentText(json::valueAt(match, u"vest_device_id"))),
                     findDeviceById(json::presentText(json::valueAt(match, u"hr_device_id")))});
    }
    m_bindings = next;
    rebuild();
}

std::optional<TrackingDeviceModel> TrackingDeviceSetupScreen::findDeviceById(const QString &id) const
{
    if (id.trimmed().isEmpty())
        return std::nullopt;
    for (const TrackingDeviceModel &device : m_devices) {
        if (device.id == id)
            return device;
    }
    return std::nullopt;
}

void TrackingDeviceSetupScreen::onDevices(const QList<TrackingDeviceModel> &devices)
{
    bool newDevice = false;
    for (const TrackingDeviceModel &device : devices)
        newDevice = newDevice || !findDeviceById(device.id);
    m_devices = devices;
    if (m_state == SessionState::scanning && !devices.isEmpty())
        m_state = SessionState::ready;
    // Bound devices follow the list, so a binding shows its device's current link.
    for (AthleteDeviceBinding &binding : m_bindings) {
        if (binding.vestDevice)
            binding.vestDevice = findDeviceById(binding.vestDevice->id).value_or(*binding.vestDevice);
        if (binding.hrDevice)
            binding.hrDevice = findDeviceById(binding.hrDevice->id).value_or(*binding.hrDevice);
    }
    rebuild();
    // Only a device that was not there before can resolve a stored binding.
    if (!newDevice)
        return;
    if (isTeamFlow() && m_selectedTeam && !m_bindings.isEmpty())
        loadTeamBindings(*m_selectedTeam);
    else if (!isTeamFlow() && m_ownAthlete)
        loadMyBindings();
}

QCoro::Task<> TrackingDeviceSetupScreen::scanDevices()
{
    QPointer guard(this);
    setState(SessionState::scanning);
    const Status started = co_await TrackingBleService::instance().startScan();
    if (!guard || started)
        co_return;
    setState(SessionState::error);
    notice(QStringLiteral("Ошибка поиска BLE-устройств: ") + started.error());
}

QCoro::Task<> TrackingDeviceSetupScreen::connectToDevice(TrackingDeviceModel device)
{
    QPointer guard(this);
    setState(SessionState::connecting);
    co_await TrackingBleService::instance().connect(device.id);
    if (guard)
        setState(SessionState::ready);
}

QCoro::Task<> TrackingDeviceSetupScreen::disconnectFromDevice(TrackingDeviceModel device)
{
    QPointer guard(this);
    co_await TrackingBleService::instance().disconnect(device.id);
    if (guard)
        setState(SessionState::ready);
}

void TrackingDeviceSetupScreen::bindDevice(qint64 athleteId, const TrackingDeviceModel &device, bool isHeartRate)
{
    for (AthleteDeviceBinding &binding : m_bindings) {
        if (binding.athleteId != athleteId)
            continue;
        binding = isHeartRate ? binding.copyWith(device, std::nullopt) : binding.copyWith(std::nullopt, device);
        m_editedAthletes.insert(athleteId);
        break;
    }
    rebuild();
}

QCborMap TrackingDeviceSetupScreen::startBody() const
{
    QCborMap body;
    body.insert(QStringLiteral("mode"), trackingModeName(m_mode));
    body.insert(QStringLiteral("team_id"), idOrNull(m_selectedTeam));
    body.insert(QStringLiteral("athlete_id"), idOrNull(m_ownAthlete ? std::optional<qint64>(m_ownAthlete->id) : std::nullopt));
    body.insert(QStringLiteral("user_id"), idOrNull(m_userId));
    body.insert(QStringLiteral("user_role"), m_role ? QCborValue(*m_role) : QCborValue(QCborValue::Null));
    body.insert(QStringLiteral("started_at"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    QCborArray devices;
    for (const TrackingDeviceModel &device : m_devices) {
        if (!device.isConnected)
            continue;
        QCborMap entry;
        entry.insert(QStringLiteral("device_id"), device.id);
        entry.insert(QStringLiteral("name"), device.name);
        entry.insert(QStringLiteral("mac_address"), device.macAddress);
        entry.insert(QStringLiteral("type"), deviceTypeName(device.type));
        entry.insert(QStringLiteral("battery"), device.batteryLevel ? QCborValue(*device.batteryLevel) : QCborValue(QCborValue::Null));
        entry.insert(QStringLiteral("rssi"), device.rssi);
        devices.append(entry);
    }
    body.insert(QStringLiteral("devices"), devices);
    QCborArray bindings;
    for (const AthleteDeviceBinding &binding : m_bindings) {
        if (!binding.hasDevice())
            continue;
        QCborMap entry;
        entry.insert(QStringLiteral("athlete_id"), binding.athleteId);
        entry.insert(QStringLiteral("athlete_name"), binding.athleteName);
        entry.insert(QStringLiteral("vest_device_id"), binding.vestDevice ? QCborValue(binding.vestDevice->id) : QCborValue(QCborValue::Null));
        entry.insert(QStringLiteral("hr_device_id"), binding.hrDevice ? QCborValue(binding.hrDevice->id) : QCborValue(QCborValue::Null));
        bindings.append(entry);
    }
    body.insert(QStringLiteral("bindings"), bindings);
    return body;
}

QCoro::Task<> TrackingDeviceSetupScreen::startTraining()
{
    if (isTeamFlow()) {
        if (std::none_of(m_bindings.cbegin(), m_bindings.cend(), [](const AthleteDeviceBinding &b) { return b.hasDevice(); })) {
            notice(QStringLiteral("Сначала привяжи хотя бы одно устройство к игроку."));
            co_return;
        }
    } else if (std::none_of(m_devices.cbegin(), m_devices.cend(), [](const TrackingDeviceModel &d) { return d.isConnected; })) {
        notice(QStringLiteral("Сначала подключи устройство."));
        co_return;
    }
    QPointer guard(this);
    m_starting = true;
    rebuild();
    const QCborMap body = startBody();
    const Status started = co_await TrackingSetupApi::startSession(body);
    if (!guard)
        co_return;
    if (started)
        notice(QStringLiteral("Сессия создана. Дальше можно открывать live-экран."));
    else
        notice(QStringLiteral("Не удалось запустить тренировку: ") + started.error());
    m_starting = false;
    rebuild();
}

void TrackingDeviceSetupScreen::buildSkeleton()
{
    auto *outer = new QVBoxLayout(this);
    auto *title = heading(isTeamFlow() ? QStringLiteral("Командная тренировка") : QStringLiteral("Индивидуальная тренировка"), this);
    title->setObjectName(QStringLiteral("setupTitle"));
    outer->addWidget(title);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto *status = new QHBoxLayout;
    m_stateLabel = plain({}, body, QStringLiteral("setupStateLabel"));
    m_connectedCount = plain({}, body, QStringLiteral("setupConnectedCount"));
    m_stateBadge = plain({}, body, QStringLiteral("setupStateBadge"));
    status->addWidget(m_stateLabel);
    status->addWidget(m_connectedCount, 1);
    status->addWidget(m_stateBadge);
    column->addLayout(status);

    if (isTeamFlow()) {
        column->addWidget(heading(QStringLiteral("Команда и игроки"), body));
        m_teamField = new QComboBox(body);
        m_teamField->setObjectName(QStringLiteral("setupTeamField"));
        m_teamField->setPlaceholderText(QStringLiteral("Выбери команду"));
        column->addWidget(m_teamField);
        connect(m_teamField, &QComboBox::activated, this, [this](int index) {
            const qint64 id = m_teamField->itemData(index).toLongLong();
            m_selectedTeam = id;
            loadPlayersByTeam(id);
        });
    } else {
        column->addWidget(heading(QStringLiteral("Спортсмен"), body));
    }
    m_athleteSummary = plain({}, body, QStringLiteral("setupAthleteSummary"));
    column->addWidget(m_athleteSummary);

    auto *scanRow = new QHBoxLayout;
    auto *scan = new QPushButton(QStringLiteral("Найти устройства"), body);
    scan->setObjectName(QStringLiteral("setupScan"));
    auto *stop = new QPushButton(QStringLiteral("Стоп"), body);
    stop->setObjectName(QStringLiteral("setupStopScan"));
    scanRow->addWidget(scan);
    scanRow->addWidget(stop);
    column->addLayout(scanRow);
    connect(scan, &QPushButton::clicked, this, [this] { scanDevices(); });
    connect(stop, &QPushButton::clicked, this, [] { TrackingBleService::instance().stopScan(); });

    column->addWidget(heading(QStringLiteral("Найденные устройства"), body));
    m_deviceList = new QVBoxLayout;
    column->addLayout(m_deviceList);
    column->addWidget(heading(isTeamFlow() ? QStringLiteral("Привязка устройств к игрокам") : QStringLiteral("Мои привязки устройств"), body));
    m_bindingList = new QVBoxLayout;
    column->addLayout(m_bindingList);
    column->addStretch();

    m_startButton = new QPushButton(QStringLiteral("Начать тренировку"), this);
    m_startButton->setObjectName(QStringLiteral("setupStart"));
    outer->addWidget(m_startButton);
    connect(m_startButton, &QPushButton::clicked, this, [this] { startTraining(); });
    rebuild();
}

void TrackingDeviceSetupScreen::rebuild()
{
    const StateLook look = lookOf(m_state);
    const QString colour = QColor::fromRgba(look.colour).name();
    m_stateLabel->setText(QString::fromUtf8(look.label));
    m_stateBadge->setText(QString::fromUtf8(look.label));
    m_stateBadge->setStyleSheet(QStringLiteral("color: %1; border: 1px solid %1; border-radius: 8px; padding: 2px 6px;").arg(colour));
    const auto connected = std::count_if(m_devices.cbegin(), m_devices.cend(), [](const TrackingDeviceModel &d) { return d.isConnected; });
    m_connectedCount->setText(QStringLiteral("Подключено устройств: %1").arg(connected));

    if (m_teamField) {
        const QSignalBlocker blocker(m_teamField);
        m_teamField->clear();
        for (const QCborMap &team : std::as_const(m_teams)) {
            const QString name = json::presentText(json::valueAt(team, u"name"));
            m_teamField->addItem(name.isEmpty() ? QStringLiteral("Команда") : name,
                                 json::parseInteger(json::textForm(json::valueAt(team, u"id"))).value_or(0));
        }
        m_teamField->setCurrentIndex(m_selectedTeam ? m_teamField->findData(*m_selectedTeam) : -1);
        m_athleteSummary->setText(m_loading ? QStringLiteral("Загрузка…")
                                  : m_athletes.isEmpty() ? QStringLiteral("Игроки не найдены")
                                                         : QStringLiteral("Игроков в команде: %1").arg(m_athletes.size()));
    } else {
        m_athleteSummary->setText(m_loading ? QStringLiteral("Загрузка…")
                                  : m_ownAthlete ? m_ownAthlete->name
                                                 : QStringLiteral("Профиль не найден"));
    }
    m_startButton->setEnabled(!m_starting);
    m_startButton->setText(m_starting ? QStringLiteral("…") : QStringLiteral("Начать тренировку"));
    rebuildDevices();
    rebuildBindings();
}

void TrackingDeviceSetupScreen::rebuildDevices()
{
    clearLayout(m_deviceList);
    if (m_devices.isEmpty()) {
        m_deviceList->addWidget(plain(QStringLiteral("Устройства пока не найдены. Нажми \"Найти устройства\"."), this,
                                      QStringLiteral("setupNoDevices")));
        return;
    }
    for (const TrackingDeviceModel &device : std::as_const(m_devices)) {
        auto *tile = new QWidget(this);
        tile->setObjectName(QStringLiteral("deviceTile_") + device.id);
        auto *row = new QHBoxLayout(tile);
        auto *text = new QVBoxLayout;
        text->addWidget(plain(device.name, tile, QStringLiteral("deviceName")));
        text->addWidget(plain(deviceTypeLabel(device.type) + QStringLiteral(" • RSSI ") + QString::number(device.rssi), tile));
        text->addWidget(plain(device.macAddress, tile));
        if (device.batteryLevel || !device.serviceHint.isEmpty())
            text->addWidget(plain((device.batteryLevel ? QStringLiteral("🔋 %1%").arg(*device.batteryLevel) : QString())
                                      + QStringLiteral("  ") + device.serviceHint,
                                  tile, QStringLiteral("deviceExtra")));
        row->addLayout(text, 1);
        if (device.isConnecting) {
            row->addWidget(plain(QStringLiteral("…"), tile, QStringLiteral("deviceConnecting")));
        } else {
            auto *action = new QPushButton(device.isConnected ? QStringLiteral("Отключить") : QStringLiteral("Подключить"), tile);
            action->setObjectName(QStringLiteral("deviceAction"));
            row->addWidget(action);
            connect(action, &QPushButton::clicked, this, [this, device] {
                if (device.isConnected)
                    disconnectFromDevice(device);
                else
                    connectToDevice(device);
            });
        }
        m_deviceList->addWidget(tile);
    }
}

void TrackingDeviceSetupScreen::rebuildBindings()
{
    clearLayout(m_bindingList);
    if (!isTeamFlow()) {
        if (m_bindings.isEmpty())
            return;
        const AthleteDeviceBinding &own = m_bindings.first();
        m_bindingList->addWidget(plain(QStringLiteral("Трекер: ") + (own.vestDevice ? own.vestDevice->name : QStringLiteral("Не назначен")),
                                       this, QStringLiteral("myVestBinding")));
        m_bindingList->addWidget(plain(QStringLiteral("Пульсометр: ") + (own.hrDevice ? own.hrDevice->name : QStringLiteral("Не назначен")),
                                       this, QStringLiteral("myHrBinding")));
        return;
    }
    if (m_bindings.isEmpty()) {
        m_bindingList->addWidget(plain(QStringLiteral("Сначала выбери команду и дождись загрузки игроков."), this,
                                       QStringLiteral("setupNoBindings")));
        return;
    }
    for (const AthleteDeviceBinding &binding : std::as_const(m_bindings)) {
        auto *tile = new QWidget(this);
        tile->setObjectName(QStringLiteral("bindingTile_%1").arg(binding.athleteId));
        auto *column = new QVBoxLayout(tile);
        const QString initial = binding.athleteName.isEmpty() ? QStringLiteral("И") : binding.athleteName.left(1).toUpper();
        column->addWidget(plain(initial + QStringLiteral("  ") + binding.athleteName, tile));
        const auto addField = [&](const QString &label, bool heartRate) {
            auto *field = new QComboBox(tile);
            field->setObjectName(heartRate ? QStringLiteral("hrField") : QStringLiteral("vestField"));
            field->setPlaceholderText(label);
            field->addItem(QStringLiteral("Не назначено"), QString());
            for (const TrackingDeviceModel &device : std::as_const(m_devices)) {
                const bool fits = heartRate ? (device.type == DeviceType::heartRateMonitor || device.type == DeviceType::unknown)
                                            : device.type != DeviceType::heartRateMonitor;
                if (device.isConnected && fits)
                    field->addItem(device.name, device.id);
            }
            const auto &current = heartRate ? binding.hrDevice : binding.vestDevice;
            field->setCurrentIndex(current ? field->findData(current->id) : -1);
            const qint64 athleteId = binding.athleteId;
            connect(field, &QComboBox::activated, this, [this, field, athleteId, heartRate](int index) {
                if (const auto device = findDeviceById(field->itemData(index).toString()))
                    bindDevice(athleteId, *device, heartRate);
            });
            column->addWidget(plain(label, tile));
            column->addWidget(field);
        };
        addField(QStringLiteral("Трекер / жилет"), false);
        addField(QStringLiteral("Пульсометр"), true);
        if (binding.hasDevice())
            column->addWidget(plain(QStringLiteral("✓ Устройства назначены"), tile, QStringLiteral("bindingAssigned")));
        m_bindingList->addWidget(tile);
    }
}
