#include "presentation/personal_trainings/personal_live_recorder.h"

#include "core/json/json_value.h"
#include "presentation/personal_trainings/personal_live_outbox.h"
#include "presentation/personal_trainings/personal_training_formats.h"
#include "presentation/tracker/live/tracker_live_models.h"
#include "presentation/tracker/services/player_personal_tracker_api.h"
#include "toolkit/clock.h"

#include <QDebug>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;
using namespace personal_training;

namespace {

constexpr auto heartbeatPeriod = 5s;
constexpr auto uploadPeriod = 2s;
constexpr auto gpsPeriod = 3s;
constexpr auto stopRetryPause = 600ms;
constexpr qint64 placeUpdateAfterMs = 600'000;
constexpr double placeUpdateAfterM = 300.0;

const QString unsentAtStop = QStringLiteral("не все измерения отправлены на сервер");

toolkit::Clock &appClock()
{
    return toolkit::Clock::instance();
}

// The details of a Live that its journal keeps for a reopening.
namespace details {
const QString trackerId = QStringLiteral("tracker_id");
const QString trackerName = QStringLiteral("tracker_name");
const QString beltId = QStringLiteral("belt_id");
const QString beltName = QStringLiteral("belt_name");
const QString startedAtMs = QStringLiteral("started_at_ms");
const QString activityType = QStringLiteral("activity_type");
} // namespace details

QDateTime parseLastSeen(QString text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        text[blank] = QLatin1Char('T');
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

} // namespace

PersonalLiveRecorder::PersonalLiveRecorder(PersonalTrainingOwner owner, std::shared_ptr<PlayerPersonalTrackerApi> api,
                                           HeartRateBleService &heartRate, ActionTrackerBleService &gps,
                                           QString journalFolder, QObject *parent)
    : QObject(parent)
    , m_owner(std::move(owner))
    , m_api(std::move(api))
    , m_heartRate(heartRate)
    , m_gps(gps)
    , m_journalFolder(std::move(journalFolder))
{
    m_heartbeatTimer = appClock().createTimer(this);
    m_uploadTimer = appClock().createTimer(this);
    m_gpsTimer = appClock().createTimer(this);
    connect(m_heartbeatTimer, &toolkit::ClockTimer::timeout, this, [this] {
        keepSensorsConnected();
        sendHeartbeat();
    });
    connect(m_uploadTimer, &toolkit::ClockTimer::timeout, this, [this] { flushPending(); });
    connect(m_gpsTimer, &toolkit::ClockTimer::timeout, this, &PersonalLiveRecorder::pollGps);
    bindSensors();
}

PersonalLiveRecorder::~PersonalLiveRecorder()
{
    stopTimers();
}

void PersonalLiveRecorder::bindSensors()
{
    connect(&m_heartRate, &HeartRateBleService::sampleReceived, this, &PersonalLiveRecorder::onHeartRateSample);
    connect(&m_gps, &ActionTrackerBleService::dataReceived, this, &PersonalLiveRecorder::onGpsPacket);
    connect(&m_heartRate, &HeartRateBleService::logAdded, this, &PersonalLiveRecorder::addLog);
    connect(&m_gps, &ActionTrackerBleService::logAdded, this, &PersonalLiveRecorder::addLog);
}

QCoro::Task<> PersonalLiveRecorder::initSensors()
{
    QPointer guard(this);
    const Status heartRate = co_await m_heartRate.init();
    if (!guard)
        co_return;
    if (!heartRate.ok())
        addLog(QStringLiteral("Кардиодатчик init: ") + heartRate.error());
    const Status gps = co_await m_gps.init();
    if (!guard)
        co_return;
    if (!gps.ok())
        addLog(QStringLiteral("GPS init: ") + gps.error());
}

void PersonalLiveRecorder::setActivityType(const QString &type)
{
    if (isLive() || type == m_activityType)
        return;
    m_activityType = type;
    Q_EMIT changed();
}

void PersonalLiveRecorder::setClubId(qint64 clubId)
{
    m_clubId = clubId >= 1 ? clubId : 0;
    if (m_outbox)
        m_outbox->setClubId(m_clubId);
}

void PersonalLiveRecorder::setErrorText(const QString &text)
{
    m_errorText = text;
    Q_EMIT changed();
}

void PersonalLiveRecorder::raiseError(const QString &text)
{
    m_errorText = text;
    Q_EMIT errorRaised(text);
    Q_EMIT changed();
}

void PersonalLiveRecorder::addLog(const QString &text)
{
    const QString line = text.trimmed();
    if (line.isEmpty())
        return;
    m_log.prepend(line);
    if (m_log.size() > keptLogLines)
        m_log.resize(keptLogLines);
    Q_EMIT changed();
}

bool PersonalLiveRecorder::gpsReady() const
{
    return m_gps.isCommandChannelOpen() || m_gps.connectedInfo() || m_gps.lastKnownInfo();
}

bool PersonalLiveRecorder::fieldRequired() const
{
    return m_activityType == footballField;
}

int PersonalLiveRecorder::pendingHeartRateCount() const
{
    return m_outbox ? m_outbox->pendingHeartRateCount() : 0;
}

int PersonalLiveRecorder::pendingPointCount() const
{
    return m_outbox ? m_outbox->pendingPointCount() : 0;
}

qint64 PersonalLiveRecorder::durationSec() const
{
    if (!m_startedAt.isValid())
        return 0;
    return std::max<qint64>(0, m_startedAt.secsTo(appClock().now()));
}

PersonalLiveFigures PersonalLiveRecorder::figures() const
{
    PersonalLiveFigures figures;
    figures.distanceM = m_route.distanceM();
    figures.durationSec = durationSec();
    figures.speedKmh = m_route.points().isEmpty() ? 0.0 : m_route.points().constLast().speedKmh.value_or(0.0);
    figures.maxSpeedKmh = m_route.maxSpeedKmh();
    figures.avgSpeedKmh = m_route.avgSpeedKmh();
    if (m_lastSample)
        figures.heartRateBpm = m_lastSample->bpm;
    figures.heartRateSamplesKept = m_samples.size();
    figures.pointsKept = m_route.points().size();
    figures.activityType = m_activityType;
    figures.movement = m_route.movement();
    return figures;
}

// --- start ------------------------------------------------------------------------------

QCoro::Task<> PersonalLiveRecorder::startLive()
{
    if (m_busy || isLive())
        co_return;
    const bool isPolarOnly = m_activityType == polarOnly;
    if (!isPolarOnly && !gpsReady() && !polarReady()) {
        raiseError(QStringLiteral("Подключите кардиодатчик, GPS-трекер или выберите режим «Кардиодатчик»."));
        co_return;
    }
    if (isPolarOnly && !polarReady()) {
        raiseError(QStringLiteral("Для режима «Кардиодатчик» сначала подключите пульсометр."));
        co_return;
    }

    QPointer guard(this);
    m_busy = true;
    m_errorText.clear();
    m_route.clear();
    m_samples.clear();
    m_lastSample.reset();
    m_outbox.reset();
    m_finalSessionId.reset();
    m_savedHeartRate = 0;
    m_place = {};
    Q_EMIT changed();

    const std::optional<ActionTrackerDevice> tracker = m_gps.connectedInfo() ? m_gps.connectedInfo() : m_gps.lastKnownInfo();
    const std::optional<HeartRateBleDevice> belt = m_heartRate.connectedInfo();
    const QString deviceId = tracker ? tracker->id
                             : belt  ? belt->id
                                     : QStringLiteral("player-%1-%2").arg(m_owner.userId).arg(appClock().nowMs());
    const QString deviceName = tracker ? tracker->name : belt ? belt->name : QStringLiteral("Личная тренировка");
    const QString source = tracker && belt ? QStringLiteral("player_gps_polar")
                           : tracker       ? QStringLiteral("player_tracker")
                                           : QStringLiteral("player_polar");
    std::optional<qint64> battery;
    if (const auto percent = m_heartRate.batteryPercent())
        battery = *percent;

    const auto started = co_await m_api->startLiveSession(
        m_activityType, battery, m_clubId >= 1 ? std::optional(m_clubId) : std::nullopt, deviceName, deviceId,
        fieldRequired(), m_owner.effectivePlayerId(), source, m_owner.teamId, m_owner.userId);
    if (!guard)
        co_return;
    QString error;
    if (!started.ok())
        error = started.error();
    else if (started.value() < 1)
        error = QStringLiteral("Сервер не вернул live_session_id");
    if (!error.isEmpty()) {
        m_busy = false;
        raiseError(QStringLiteral("Не удалось стартовать Live: ") + error);
        co_return;
    }

    m_liveSessionId = started.value();
    m_startedAt = appClock().now();
    m_liveTracker = tracker;
    m_liveBelt = belt;
    openOutbox(*m_liveSessionId);
    rememberLiveDetails();
    startTimers();
    addLog(QStringLiteral("Личная Live-сессия запущена: #%1 · режим %2").arg(*m_liveSessionId).arg(activityLabel(m_activityType)));
    m_busy = false;
    Q_EMIT changed();
}

void PersonalLiveRecorder::openOutbox(qint64 liveSessionId)
{
    PersonalLiveOwner owner;
    owner.liveSessionId = liveSessionId;
    owner.teamId = m_owner.teamId;
    owner.userId = m_owner.userId;
    owner.playerId = m_owner.effectivePlayerId();
    owner.clubId = m_clubId;
    owner.activityType = m_activityType;
    m_outbox = std::make_shared<PersonalLiveOutbox>(m_journalFolder, owner);
}

void PersonalLiveRecorder::rememberLiveDetails()
{
    QCborMap live;
    if (m_liveTracker) {
        live.insert(details::trackerId, m_liveTracker->id);
        live.insert(details::trackerName, m_liveTracker->name);
    }
    if (m_liveBelt) {
        live.insert(details::beltId, m_liveBelt->id);
        live.insert(details::beltName, m_liveBelt->name);
    }
    live.insert(details::startedAtMs, m_startedAt.toMSecsSinceEpoch());
    live.insert(details::activityType, m_activityType);
    m_outbox->journal().writeDetails(live);
}

void PersonalLiveRecorder::startTimers()
{
    m_heartbeatTimer->start(heartbeatPeriod);
    sendHeartbeat();
    m_uploadTimer->start(uploadPeriod);
    flushPending();
    if (m_activityType != polarOnly)
        m_gpsTimer->start(gpsPeriod);
    else
        m_gpsTimer->stop();
}

void PersonalLiveRecorder::stopTimers()
{
    m_heartbeatTimer->stop();
    m_uploadTimer->stop();
    m_gpsTimer->stop();
}

// --- restore ----------------------------------------------------------------------------

QCoro::Task<> PersonalLiveRecorder::restoreActiveLive()
{
    QPointer guard(this);
    const auto state = co_await m_api->loadPlayerLiveState(m_owner.effectivePlayerId(), m_owner.teamId, m_owner.userId);
    if (!guard)
        co_return;
    if (!state.ok()) {
        addLog(QStringLiteral("Активный Live не восстановлен: ") + state.error());
        co_return;
    }
    if (state->isEmpty() || isLive() || m_busy)
        co_return;
    const TrackerLiveSessionModel session = state->constFirst();
    if (session.id < 1) {
        addLog(QStringLiteral("Активный Live не восстановлен: сервер не вернул live_session_id"));
        co_return;
    }

    if (!session.activityType.trimmed().isEmpty())
        m_activityType = session.activityType;
    else if (session.source == u"player_polar")
        m_activityType = polarOnly;
    else if (session.source.contains(QStringLiteral("indoor")))
        m_activityType = indoorGym;

    m_liveSessionId = session.id;
    openOutbox(session.id);
    const QCborMap live = m_outbox->journal().details();
    // The start: this computer's own record of it, else the server's running duration; the
    // last-seen time would reset the duration the heartbeat sends.
    const QDateTime now = appClock().now();
    if (live.contains(details::startedAtMs))
        m_startedAt = QDateTime::fromMSecsSinceEpoch(live.value(details::startedAtMs).toInteger(), Qt::UTC);
    else if (session.durationSec > 0)
        m_startedAt = now.addSecs(-session.durationSec);
    else if (const QDateTime seen = parseLastSeen(session.lastSeenAt.value_or(QString())); seen.isValid())
        m_startedAt = seen;
    else
        m_startedAt = now;
    m_route.restoreTotals(session.totalDistanceM, session.maxSpeedKmh, session.avgSpeedKmh);
    if (live.contains(details::trackerId))
        m_liveTracker = ActionTrackerDevice{live.value(details::trackerId).toString(),
                                            live.value(details::trackerName).toString(), 0};
    if (live.contains(details::beltId))
        m_liveBelt = HeartRateBleDevice{live.value(details::beltId).toString(), live.value(details::beltName).toString(),
                                        0, true, false};
    if (!live.contains(details::startedAtMs))
        rememberLiveDetails();

    startTimers();
    keepSensorsConnected();
    addLog(QStringLiteral("Восстановлена активная личная Live-сессия #%1 · режим %2").arg(session.id).arg(activityLabel(m_activityType)));
    Q_EMIT changed();
}

// --- heart rate -------------------------------------------------------------------------

void PersonalLiveRecorder::onHeartRateSample(const HeartRateSample &sample)
{
    m_lastSample = sample;
    m_samples.append(sample);
    if (m_samples.size() > keptHeartRateSamples)
        m_samples.removeFirst();
    if (isLive() && m_outbox && !m_closing) {
        m_outbox->addHeartRate(sample);
        flushPending();
    }
    Q_EMIT changed();
}

QCoro::Task<> PersonalLiveRecorder::flushPending(int maxItems)
{
    if (!isLive() || !m_outbox || m_outbox->pendingCount() == 0 || m_flushing)
        co_return;
    QPointer guard(this);
    m_flushing = true;
    const qint64 liveId = *m_liveSessionId;
    const std::shared_ptr<PersonalLiveOutbox> outbox = m_outbox;
    const std::shared_ptr<PlayerPersonalTrackerApi> api = m_api;
    int sent = 0;
    while (sent < maxItems) {
        // One item per run, so that a changed Live ends the batch between two requests.
        const auto report = co_await outbox->send(*api, 1);
        if (!guard)
            co_return;
        if (report.failedKind) {
            addLog((report.failedKind == PersonalLiveOutbox::Kind::heartRate ? QStringLiteral("Кардиодатчик upload: ")
                                                                             : QStringLiteral("Point save: "))
                   + report.error);
            break;
        }
        if (report.sent == 0)
            break;
        sent += report.sent;
        m_savedHeartRate += report.heartRateSent;
        if (m_liveSessionId != liveId)
            break;
    }
    m_flushing = false;
    if (sent > 0)
        Q_EMIT changed();
}

QCoro::Task<> PersonalLiveRecorder::waitForFlush()
{
    QPointer guard(this);
    while (guard && m_flushing)
        co_await appClock().sleep(50ms);
}

// --- GPS --------------------------------------------------------------------------------

void PersonalLiveRecorder::onGpsPacket(const ActionTrackerParseResult &result)
{
    if (!result.gps || result.gps->points.isEmpty())
        return;
    const QString rawHex = result.rawHex();
    for (const auto &point : result.gps->points)
        handleGpsPoint(point, rawHex);
}

void PersonalLiveRecorder::handleGpsPoint(const ActionTrackerGpsPoint &fix, const QString &rawHex)
{
    const auto outcome = m_route.add(fix, appClock().nowMs(), durationSec(), m_liveSessionId, m_owner.effectivePlayerId());
    if (outcome.verdict == PersonalRoute::Verdict::rejected)
        addLog(QStringLiteral("GPS: пропущена неточная точка маршрута"));
    if (outcome.verdict != PersonalRoute::Verdict::accepted)
        return;
    Q_EMIT changed();
    if (!isLive() || !m_outbox || m_closing)
        return;

    syncSessionEnvironment(outcome.point);
    const PersonalLiveFigures figures = this->figures();
    const LiveMovementSummary &movement = figures.movement;
    TrackerLivePointPayload payload;
    payload.liveSessionId = *m_liveSessionId;
    payload.clubId = m_clubId;
    payload.teamId = m_owner.teamId;
    payload.playerId = m_owner.effectivePlayerId();
    payload.deviceUuid = trackerDeviceId();
    payload.latitude = outcome.point.latitude;
    payload.longitude = outcome.point.longitude;
    payload.timeMs = outcome.point.timeMs;
    payload.speedKmh = outcome.point.speedKmh.value_or(0.0);
    payload.rawSpeedKmh = fix.speedKmh;
    payload.distanceDeltaM = outcome.point.distanceDeltaM.value_or(0.0);
    payload.totalDistanceM = figures.distanceM;
    payload.maxSpeedKmh = figures.maxSpeedKmh;
    payload.avgSpeedKmh = figures.avgSpeedKmh;
    payload.meteragePerMin = figures.durationSec > 0 ? figures.distanceM / (double(figures.durationSec) / 60.0) : 0.0;
    payload.loadScore = figures.loadScore();
    payload.hsrDistanceM = movement.hsrDistanceM;
    payload.vhirDistanceM = movement.vhirDistanceM;
    payload.sprintDistanceM = movement.sprintDistanceM;
    payload.runDistanceM = movement.runDistanceM;
    payload.walkDistanceM = movement.walkDistanceM;
    payload.runDurationSec = movement.runDurationSec;
    payload.walkDurationSec = movement.walkDurationSec;
    payload.sprintDurationSec = movement.sprintDurationSec;
    payload.runPercent = movement.runPercent;
    payload.walkPercent = movement.walkPercent;
    payload.sprintCount = movement.sprintCount;
    payload.durationSec = figures.durationSec;
    payload.analysisJson = figures.snapshot();
    payload.rawHex = rawHex;
    m_outbox->addPoint(payload);
    flushPending();
}

QString PersonalLiveRecorder::trackerDeviceId() const
{
    if (const auto connected = m_gps.connectedInfo())
        return connected->id;
    if (const auto before = m_gps.lastKnownInfo())
        return before->id;
    return QStringLiteral("player-gps-%1").arg(m_owner.userId);
}

void PersonalLiveRecorder::pollGps()
{
    if (!isLive() || !gpsReady())
        return;
    if (!m_gps.isCommandChannelOpen()) {
        keepSensorsConnected();
        return;
    }
    requestGpsPosition();
}

QCoro::Task<> PersonalLiveRecorder::requestGpsPosition()
{
    if (m_gpsRequestInFlight)
        co_return;
    QPointer guard(this);
    m_gpsRequestInFlight = true;
    const Status status = co_await m_gps.requestCurrentGpsCandidate();
    if (!guard)
        co_return;
    m_gpsRequestInFlight = false;
    if (!status.ok())
        addLog(QStringLiteral("GPS точка: ") + status.error());
}

QCoro::Task<> PersonalLiveRecorder::syncSessionEnvironment(ActionTrackerGpsPoint point)
{
    if (!isLive() || m_place.inFlight || !personalPositionUsable(point.latitude, point.longitude))
        co_return;
    const qint64 nowMs = appClock().nowMs();
    const double movedM = m_place.atMs ? personalHaversineM(m_place.latitude, m_place.longitude, point.latitude,
                                                            point.longitude)
                                       : std::numeric_limits<double>::infinity();
    const qint64 sinceMs = m_place.atMs ? nowMs - *m_place.atMs : 24 * 3600 * 1000LL;
    if (sinceMs < placeUpdateAfterMs && movedM < placeUpdateAfterM)
        co_return;
    QPointer guard(this);
    m_place.inFlight = true;
    const auto reply = co_await m_api->updateSessionEnvironment(*m_liveSessionId, point.latitude, point.longitude);
    if (!guard)
        co_return;
    m_place.inFlight = false;
    if (!reply.ok()) {
        addLog(QStringLiteral("Environment update: ") + reply.error());
        co_return;
    }
    m_place.atMs = appClock().nowMs();
    m_place.latitude = point.latitude;
    m_place.longitude = point.longitude;
    addLog(QStringLiteral("Место и погода тренировки обновлены."));
}

// --- sensors that drop ------------------------------------------------------------------

void PersonalLiveRecorder::keepSensorsConnected()
{
    if (!isLive())
        return;
    if (m_liveBelt && !m_beltReconnecting && !m_heartRate.isConnected(m_liveBelt->id))
        reconnectBelt(*m_liveBelt);
    if (m_liveTracker && m_activityType != polarOnly && !m_trackerReconnecting && !m_gps.isConnecting()
        && !m_gps.isCommandChannelOpen())
        reconnectTracker(*m_liveTracker);
}

QCoro::Task<> PersonalLiveRecorder::reconnectBelt(HeartRateBleDevice belt)
{
    QPointer guard(this);
    m_beltReconnecting = true;
    addLog(QStringLiteral("Кардиодатчик: переподключение ") + belt.name);
    const Status status = co_await m_heartRate.connect(belt);
    if (!guard)
        co_return;
    m_beltReconnecting = false;
    if (!status.ok())
        addLog(QStringLiteral("Кардиодатчик: ") + status.error());
    Q_EMIT changed();
}

QCoro::Task<> PersonalLiveRecorder::reconnectTracker(ActionTrackerDevice tracker)
{
    QPointer guard(this);
    m_trackerReconnecting = true;
    addLog(QStringLiteral("GPS: переподключение ") + tracker.name);
    const Status status = co_await m_gps.connect(tracker, false);
    if (!guard)
        co_return;
    m_trackerReconnecting = false;
    if (!status.ok())
        addLog(QStringLiteral("GPS: ") + status.error());
    Q_EMIT changed();
}

// --- heartbeat and stop -----------------------------------------------------------------

QCoro::Task<> PersonalLiveRecorder::sendHeartbeat()
{
    if (!isLive())
        co_return;
    QPointer guard(this);
    co_await flushPending();
    if (!guard || !isLive())
        co_return;
    const QString status = gpsReady()      ? QStringLiteral("personal_live_gps_polar")
                           : polarReady() ? QStringLiteral("personal_live_polar")
                                          : QStringLiteral("personal_live_active");
    QCborMap snapshot = figures().snapshot();
    snapshot.insert(QStringLiteral("heart_rate_saved_count"), m_savedHeartRate);
    snapshot.insert(QStringLiteral("heart_rate_pending_count"), pendingHeartRateCount());
    snapshot.insert(QStringLiteral("heart_rate_samples_count"), m_savedHeartRate);
    snapshot.insert(QStringLiteral("heart_rate_received_count"), qint64(m_samples.size()));
    snapshot.insert(QStringLiteral("activity_type"), m_activityType);
    const Status sent = co_await m_api->heartbeatLiveSession(*m_liveSessionId, snapshot, status, m_owner.teamId,
                                                            m_owner.userId);
    if (!guard)
        co_return;
    if (!sent.ok())
        addLog(QStringLiteral("Heartbeat: ") + sent.error());
}

QCoro::Task<> PersonalLiveRecorder::stopLive()
{
    if (m_busy || !isLive())
        co_return;
    QPointer guard(this);
    m_busy = true;
    m_closing = true;
    m_uploadTimer->stop();
    Q_EMIT changed();

    const auto fail = [&](const QString &error) {
        m_closing = false;
        m_uploadTimer->start(uploadPeriod);
        m_busy = false;
        raiseError(QStringLiteral("Не удалось завершить тренировку: ") + error);
    };

    co_await waitForFlush();
    if (!guard)
        co_return;
    co_await flushPending(stopBatch);
    if (!guard)
        co_return;
    if (pendingCount() > 0) {
        co_await appClock().sleep(stopRetryPause);
        if (!guard)
            co_return;
        co_await waitForFlush();
        if (!guard)
            co_return;
        co_await flushPending(stopBatch);
        if (!guard)
            co_return;
    }
    // Ending the Live now would lose what the server has not taken.
    if (pendingCount() > 0) {
        fail(unsentAtStop);
        co_return;
    }
    co_await sendHeartbeat();
    if (!guard)
        co_return;
    const auto reply = co_await m_api->stopLiveSession(*m_liveSessionId, m_owner.teamId, m_owner.userId);
    if (!guard)
        co_return;
    if (!reply.ok()) {
        fail(reply.error());
        co_return;
    }

    m_liveSessionId.reset();
    const QCborMap &stop = reply.value();
    const QCborValue finalId = json::firstPresent(stop, {u"session_id", u"final_session_id"});
    m_finalSessionId = json::integer(finalId);
    m_heartbeatTimer->stop();
    m_gpsTimer->stop();
    m_liveTracker.reset();
    m_liveBelt.reset();
    if (const auto serverCount = json::integer(stop.value(QStringLiteral("heart_rate_summary")).toMap().value(QStringLiteral("samples_count"))))
        m_savedHeartRate = *serverCount;
    addLog(QStringLiteral("Сессия сохранена: %1 · Кардиодатчик %2 точек · очередь %3")
               .arg(m_finalSessionId ? QStringLiteral("#%1").arg(*m_finalSessionId) : QStringLiteral("готово"))
               .arg(m_savedHeartRate)
               .arg(pendingHeartRateCount()));
    co_await waitForFlush();
    if (!guard)
        co_return;
    m_closing = false;
    if (m_outbox)
        m_outbox->discard();
    m_busy = false;
    Q_EMIT changed();
    Q_EMIT liveStopped(m_finalSessionId);
}
