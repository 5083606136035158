#include "presentation/tracker/live/offline_gps_recovery.h"

#include "core/json/json_value.h"
#include "presentation/tracker/live/live_api_background.h"

#include "presentation/tracker/services/team_action_tracker_ble_pool.h"
#include "presentation/tracker/services/tracker_ble_async.h"

#include <QCborArray>
#include <QScopeGuard>

namespace {

using namespace std::chrono_literals;

constexpr auto retryInterval = 30s;
constexpr qint64 attemptSpacingMs = 90'000;
constexpr int chunkSize = 1500;
constexpr int recordListTries = 3;

// Trackers whose recovery runs, and the earliest next unforced attempt, for every coordinator
// of the process: two screens of one team never read one tracker at once.
QSet<QString> &sharedInFlight()
{
    static QSet<QString> devices;
    return devices;
}

QHash<QString, QDateTime> &sharedNextAttemptAt()
{
    static QHash<QString, QDateTime> next;
    return next;
}

QCborMap recordMap(const OfflineRecordMatcher::Match &match)
{
    QCborMap map = match.record.toOrderedJson();
    map.insert(QStringLiteral("recovery_clock_shift_ms"), match.clockShiftMs);
    return map;
}

QCborMap cborMap(std::initializer_list<std::pair<QString, QCborValue>> entries)
{
    QCborMap map;
    for (const auto &[key, value] : entries)
        map.insert(key, value);
    return map;
}

} // namespace

OfflineGpsRecovery::OfflineGpsRecovery(TrackerLiveApi api, TeamActionTrackerBlePool *pool, qint64 teamId,
                                       QString bleLeaseToken, Host host, QObject *parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_pool(pool)
    , m_teamId(teamId)
    , m_bleLeaseToken(std::move(bleLeaseToken))
    , m_host(std::move(host))
{
}

OfflineGpsRecovery::~OfflineGpsRecovery()
{
    if (m_holdsLease && m_pool)
        m_pool->releaseBackgroundWork();
}

void OfflineGpsRecovery::resetSharedState()
{
    sharedInFlight().clear();
    sharedNextAttemptAt().clear();
}

bool OfflineGpsRecovery::busy() const
{
    return m_activeRecoveries > 0 || !m_pendingKeys.isEmpty() || (m_pool && m_pool->offlineTransferActive())
        || m_host.stoppedRunPending();
}

bool OfflineGpsRecovery::interrupted() const
{
    return m_host.liveActive() || (m_pool && m_pool->livePolling());
}

QString OfflineGpsRecovery::sharedKeyFor(const TeamTrackerBinding &binding) const
{
    return QString::number(m_teamId) + QLatin1Char('|')
        + OfflineRecordMatcher::recoveryKey(binding.deviceUuid, binding.deviceName);
}

void OfflineGpsRecovery::rememberBinding(const TeamTrackerBinding &binding)
{
    const QString key = OfflineRecordMatcher::recoveryKey(binding.deviceUuid, binding.deviceName);
    if (!m_bindings.contains(key))
        m_bindingOrder.append(key);
    m_bindings.insert(key, binding);
    ensureRetryTimer();
}

void OfflineGpsRecovery::markPending(const TeamTrackerBinding &binding)
{
    rememberBinding(binding);
    m_pendingKeys.insert(OfflineRecordMatcher::recoveryKey(binding.deviceUuid, binding.deviceName));
    ensurePersistentLease();
    m_host.changed();
}

void OfflineGpsRecovery::clearPending(const TeamTrackerBinding &binding)
{
    m_pendingKeys.remove(OfflineRecordMatcher::recoveryKey(binding.deviceUuid, binding.deviceName));
    releasePersistentLeaseIfIdle();
    m_host.changed();
}

void OfflineGpsRecovery::ensurePersistentLease()
{
    if (m_holdsLease || !m_pool)
        return;
    m_holdsLease = true;
    m_pool->retainBackgroundWork();
}

void OfflineGpsRecovery::releasePersistentLeaseIfIdle()
{
    if (m_host.stoppedRunPending() || !m_pendingKeys.isEmpty())
        return;
    if (m_holdsLease) {
        m_holdsLease = false;
        if (m_pool)
            m_pool->releaseBackgroundWork();
    }
    if (m_disposed && m_activeRecoveries == 0)
        cancelRetryTimer();
}

void OfflineGpsRecovery::ensureRetryTimer()
{
    if (m_retryTimer && m_retryTimer->isActive())
        return;
    if (!m_retryTimer) {
        m_retryTimer = toolkit::Clock::instance().createTimer(this);
        connect(m_retryTimer, &toolkit::ClockTimer::timeout, this, [this] { runRetryTick(); });
    }
    m_retryTimer->start(retryInterval);
}

void OfflineGpsRecovery::cancelRetryTimer()
{
    if (m_retryTimer)
        m_retryTimer->stop();
}

bool OfflineGpsRecovery::retryTimerActive() const
{
    return m_retryTimer && m_retryTimer->isActive();
}

QList<TeamTrackerBinding> OfflineGpsRecovery::rememberedBindings() const
{
    QList<TeamTrackerBinding> bindings;
    for (const QString &key : m_bindingOrder)
        bindings.append(m_bindings.value(key));
    return bindings;
}

void OfflineGpsRecovery::restore(const QList<TeamTrackerBinding> &bindings, const QStringList &pendingKeys)
{
    for (const TeamTrackerBinding &binding : bindings)
        rememberBinding(binding);
    for (const QString &key : pendingKeys)
        m_pendingKeys.insert(key);
    if (!m_pendingKeys.isEmpty())
        ensurePersistentLease();
}

void OfflineGpsRecovery::debugLog(const QString &level, const QString &message, const QString &source,
                                  const TeamTrackerBinding &binding, const QCborMap &context)
{
    TrackerDebugLogEntry entry;
    entry.teamId = m_teamId;
    entry.playerId = binding.playerId;
    entry.level = level;
    entry.source = source;
    entry.deviceUuid = binding.deviceUuid;
    entry.deviceName = binding.deviceName;
    entry.message = message;
    if (!context.isEmpty())
        entry.context = context;
    sendInBackground(m_api, [entry](TrackerLiveApi &api) { return api.sendDebugLog(entry); });
}

void OfflineGpsRecovery::markWaiting(qint64 jobId, const QString &message)
{
    sendInBackground(m_api, [jobId, message](TrackerLiveApi &api) { return api.markOfflineRecoveryWaiting(jobId, message); });
}

QCoro::Task<> OfflineGpsRecovery::tryRecoverPendingForBinding(TeamTrackerBinding binding, bool force)
{
    rememberBinding(binding);
    if (interrupted())
        co_return;
    const QString key = sharedKeyFor(binding);
    const QDateTime now = trackerble::clockNow();
    if (!force) {
        const auto next = sharedNextAttemptAt().constFind(key);
        if (next != sharedNextAttemptAt().cend() && *next > now)
            co_return;
        sharedNextAttemptAt().insert(key, now.addMSecs(attemptSpacingMs));
    }
    if (sharedInFlight().contains(key))
        co_return;
    sharedInFlight().insert(key);
    QPointer<TeamActionTrackerBlePool> pool = m_pool;
    if (pool)
        pool->retainBackgroundWork();
    ++m_activeRecoveries;
    QPointer guard(this);
    co_await runRecovery(binding, key);
    if (pool)
        pool->releaseBackgroundWork();
    sharedInFlight().remove(key);
    if (!guard)
        co_return;
    if (m_activeRecoveries > 0)
        --m_activeRecoveries;
    releasePersistentLeaseIfIdle();
}

QCoro::Task<> OfflineGpsRecovery::runRecovery(TeamTrackerBinding binding, QString sharedKey)
{
    QPointer guard(this);
    auto jobs = co_await m_api.loadPendingOfflineRecoveryJobs(binding.deviceName, binding.deviceUuid, m_teamId);
    if (!guard || !jobs.ok())
        co_return;
    if (jobs.value().isEmpty()) {
        clearPending(binding);
        sharedNextAttemptAt().remove(sharedKey);
        co_return;
    }
    markPending(binding);
    if (interrupted() || !m_pool)
        co_return;
    const bool connected = co_await m_pool->ensureRecoveryConnection(binding.deviceUuid, binding.deviceName);
    if (!guard)
        co_return;
    if (!connected) {
        m_host.notify(QStringLiteral("GPS recovery: ") + binding.playerName + QStringLiteral(" · жду переподключение ")
                      + binding.deviceName);
        co_return;
    }
    for (const QCborMap &row : jobs.value()) {
        if (interrupted())
            co_return;
        const JobEnd end = co_await recoverJob(binding, row);
        if (!guard || end == JobEnd::interrupted)
            co_return;
    }
    const auto left = co_await m_api.loadPendingOfflineRecoveryJobs(binding.deviceName, binding.deviceUuid, m_teamId);
    if (!guard || !left.ok())
        co_return;
    if (left.value().isEmpty())
        clearPending(binding);
    else
        markPending(binding);
}

QCoro::Task<OfflineGpsRecovery::JobEnd> OfflineGpsRecovery::recoverJob(const TeamTrackerBinding &binding,
                                                                        const QCborMap &job)
{
    QPointer guard(this);
    const qint64 jobId = OfflineRecordMatcher::jobId(job);
    if (jobId < 1)
        co_return JobEnd::next;
    const QString name = binding.deviceName;
    const QString finalSession = json::presentText(job.value(QStringLiteral("final_session_id")));
    const QString jobText = QString::number(jobId);

    const auto fail = [&](const QString &error) {
        markWaiting(jobId, error);
        debugLog(QStringLiteral("warning"), QStringLiteral("Офлайн GPS пока не восстановлен · ") + name + QStringLiteral(": ") + error,
                 QStringLiteral("team_offline_recovery_wait"), binding);
    };

    // A finalize that failed on a database lock after every point was staged: the server
    // already holds the points, so the tracker need not be read again.
    const qint64 staged = OfflineRecordMatcher::jobInteger(job, QStringLiteral("received_points"));
    const QString message = json::presentText(job.value(QStringLiteral("message"))).toLower();
    const QCborMap stagedRecord = OfflineRecordMatcher::recordJsonFromJob(job);
    if (staged >= 1 && !stagedRecord.isEmpty()
        && (message.contains(QLatin1String("deadlock")) || message.contains(QLatin1String("1213"))
            || message.contains(QLatin1String("lock wait")) || message.contains(QLatin1String("1205")))) {
        const auto result = co_await m_api.finalizeOfflineRecovery(jobId, stagedRecord);
        if (!guard)
            co_return JobEnd::interrupted;
        if (!result.ok()) {
            fail(result.error());
            co_return JobEnd::next;
        }
        const QCborMap reply = result.value();
        m_host.notify(QStringLiteral("GPS recovery готов: ") + binding.playerName + QStringLiteral(" · session ") + finalSession);
        debugLog(QStringLiteral("info"),
                 QStringLiteral("Офлайн GPS финализирован из server staging · ") + name + QStringLiteral(" · job=") + jobText
                     + QStringLiteral(" · staged=") + QString::number(staged) + QStringLiteral(" · inserted=")
                     + QString::number(OfflineRecordMatcher::jobInteger(reply, QStringLiteral("inserted_points"))),
                 QStringLiteral("team_offline_recovery_done"), binding,
                 cborMap({{QStringLiteral("job_id"), jobId}, {QStringLiteral("record"), stagedRecord}, {QStringLiteral("result"), reply}}));
        co_return JobEnd::next;
    }

    const auto records = co_await requestRecordListWithRetry(binding.deviceUuid);
    if (!guard || interrupted())
        co_return JobEnd::interrupted;
    if (!records.ok()) {
        fail(records.error());
        co_return JobEnd::next;
    }
    const QString recoveryKey = OfflineRecordMatcher::recoveryKey(binding.deviceUuid, binding.deviceName);
    std::optional<qint64> preferredShift;
    if (const auto offset = m_host.clockOffsetMs(recoveryKey))
        preferredShift = OfflineRecordMatcher::roundToHalfHour(*offset);
    const auto match = OfflineRecordMatcher::findMatch(records.value(), job, preferredShift);
    const auto waitWith = [&](const QString &reason, const QString &notice, const QCborMap &context) {
        markWaiting(jobId, reason);
        m_host.notify(QStringLiteral("GPS recovery: ") + binding.playerName + QStringLiteral(" · ") + notice);
        debugLog(QStringLiteral("info"), QStringLiteral("Офлайн GPS ждёт · ") + name + QStringLiteral(" · job=") + jobText + QStringLiteral(" · ") + reason,
                 QStringLiteral("team_offline_recovery_wait"), binding, context);
    };
    if (!match) {
        const QString reason = records.value().isEmpty()
            ? QStringLiteral("Список ATP получен, но файлов на трекере нет")
            : QStringLiteral("Среди ") + QString::number(records.value().size())
                + QStringLiteral(" ATP-файлов нет совпадения с окном матча");
        waitWith(reason, reason, {});
        co_return JobEnd::next;
    }
    const ActionTrackerRecord &record = match->record;
    const QString fileId = QString::number(record.fileId);
    if (record.state != ActionTrackerRecordState::finished) {
        const QString stateName = actionTrackerRecordStateName(record.state);
        waitWith(QStringLiteral("file ") + fileId + QStringLiteral(" ещё не finished (") + stateName + QLatin1Char(')'),
                 QStringLiteral("file ") + fileId + QStringLiteral(" ещё ") + stateName,
                 cborMap({{QStringLiteral("record"), record.toOrderedJson()},
                          {QStringLiteral("clock_shift_ms"), match->clockShiftMs}}));
        co_return JobEnd::next;
    }
    if (match->clockShiftMs != 0) {
        debugLog(QStringLiteral("info"),
                 QStringLiteral("ATP clock скорректирован для recovery · file=") + fileId + QStringLiteral(" · shift=")
                     + QString::number(match->clockShiftMs) + QStringLiteral("ms"),
                 QStringLiteral("team_offline_recovery_clock_shift"), binding,
                 cborMap({{QStringLiteral("job_id"), jobId},
                          {QStringLiteral("clock_shift_ms"), match->clockShiftMs},
                          {QStringLiteral("overlap_ms"), match->overlapMs}}));
    }
    if (!m_pool)
        co_return JobEnd::interrupted;
    const auto downloaded = co_await m_pool->downloadFinishedRecord(binding.deviceUuid, record);
    if (!guard)
        co_return JobEnd::interrupted;
    if (interrupted()) {
        fail(QStringLiteral("Восстановление поставлено на паузу новым Team Live"));
        co_return JobEnd::interrupted;
    }
    if (!downloaded.ok()) {
        fail(downloaded.error());
        co_return JobEnd::next;
    }
    const auto points = OfflineRecordMatcher::pointsForJob(record, downloaded.value(), job, match->clockShiftMs);
    if (points.isEmpty()) {
        markWaiting(jobId, QStringLiteral("Файл ") + fileId + QStringLiteral(" прочитан, но точек окна матча нет"));
        co_return JobEnd::next;
    }
    const QCborMap map = recordMap(*match);
    for (qsizetype from = 0; from < points.size(); from += chunkSize) {
        if (interrupted()) {
            fail(QStringLiteral("Восстановление прервано новым Team Live"));
            co_return JobEnd::interrupted;
        }
        QCborArray chunk;
        for (qsizetype i = from; i < std::min<qsizetype>(points.size(), from + chunkSize); ++i)
            chunk.append(points.at(i).toCbor());
        const auto sent = co_await m_api.uploadOfflineRecoveryChunk(jobId, chunk, map, from == 0);
        if (!guard)
            co_return JobEnd::interrupted;
        if (!sent.ok()) {
            fail(sent.error());
            co_return JobEnd::next;
        }
    }
    const auto result = co_await m_api.finalizeOfflineRecovery(jobId, map);
    if (!guard)
        co_return JobEnd::interrupted;
    if (!result.ok()) {
        fail(result.error());
        co_return JobEnd::next;
    }
    const QCborMap reply = result.value();
    m_host.notify(QStringLiteral("GPS восстановлен: ") + binding.playerName + QStringLiteral(" · ")
                  + QString::number(points.size()) + QStringLiteral(" точек · session ") + finalSession);
    debugLog(QStringLiteral("info"),
             QStringLiteral("Офлайн GPS восстановлен · ") + name + QStringLiteral(" · file=") + fileId
                 + QStringLiteral(" · downloaded=") + QString::number(downloaded.value().size())
                 + QStringLiteral(" · window=") + QString::number(points.size()) + QStringLiteral(" · inserted=")
                 + QString::number(OfflineRecordMatcher::jobInteger(reply, QStringLiteral("inserted_points"))),
             QStringLiteral("team_offline_recovery_done"), binding,
             cborMap({{QStringLiteral("job_id"), jobId}, {QStringLiteral("record"), map}, {QStringLiteral("result"), reply}}));
    co_return JobEnd::next;
}

QCoro::Task<Result<QList<ActionTrackerRecord>>> OfflineGpsRecovery::requestRecordListWithRetry(QString deviceUuid)
{
    QPointer guard(this);
    QString lastError;
    for (int attempt = 1; attempt <= recordListTries; ++attempt) {
        if (!m_pool)
            break;
        auto records = co_await m_pool->requestRecordListFor(deviceUuid);
        if (!guard)
            co_return Result<QList<ActionTrackerRecord>>::failure(QString());
        if (records.ok())
            co_return records;
        lastError = records.error();
        if (attempt < recordListTries)
            co_await trackerble::sleep(std::chrono::milliseconds(600 * attempt));
    }
    co_return Result<QList<ActionTrackerRecord>>::failure(
        QStringLiteral("Список записей GPS не получен после 3 попыток: ") + lastError);
}

QCoro::Task<> OfflineGpsRecovery::recoverBindingsSequentially(QList<TeamTrackerBinding> bindings, bool force)
{
    QPointer guard(this);
    for (const TeamTrackerBinding &binding : bindings) {
        if (!guard || interrupted())
            co_return;
        co_await tryRecoverPendingForBinding(binding, force);
    }
}

QCoro::Task<> OfflineGpsRecovery::recoverAllNow(QList<TeamTrackerBinding> bindings)
{
    QStringList order;
    QHash<QString, TeamTrackerBinding> byKey;
    for (const TeamTrackerBinding &binding : bindings) {
        const QString key = OfflineRecordMatcher::recoveryKey(binding.deviceUuid, binding.deviceName);
        if (!byKey.contains(key))
            order.append(key);
        byKey.insert(key, binding);
        rememberBinding(binding);
    }
    QList<TeamTrackerBinding> distinct;
    for (const QString &key : order)
        distinct.append(byKey.value(key));
    co_await recoverBindingsSequentially(distinct, true);
}

QCoro::Task<> OfflineGpsRecovery::runRetryTick()
{
    if (m_tickInFlight)
        co_return;
    m_tickInFlight = true;
    QPointer guard(this);
    const auto done = qScopeGuard([&] {
        if (guard)
            m_tickInFlight = false;
    });
    if (m_host.liveActive())
        co_return;
    if (m_host.stoppedRunPending() || !m_pendingKeys.isEmpty())
        sendInBackground(m_api, [token = m_bleLeaseToken, team = m_teamId](TrackerLiveApi &api) {
            return api.heartbeatBleTrackerLeases(token, team);
        });
    if (m_host.stoppedRunPending()) {
        co_await m_host.finalizeStoppedRun();
        if (!guard || m_host.stoppedRunPending())
            co_return;
    }
    for (const TeamTrackerBinding &binding : rememberedBindings()) {
        if (!guard || m_host.liveActive())
            co_return;
        co_await tryRecoverPendingForBinding(binding);
    }
    if (!guard)
        co_return;
    releasePersistentLeaseIfIdle();
    if (!m_host.stoppedRunPending() && m_pendingKeys.isEmpty())
        sendInBackground(m_api, [token = m_bleLeaseToken, team = m_teamId](TrackerLiveApi &api) {
            return api.releaseBleTrackerLeases(token, team);
        });
}

QCoro::Task<QList<QJsonObject>> OfflineGpsRecovery::loadRecoveryOverview(QList<TeamTrackerBinding> bindings)
{
    QPointer guard(this);
    QStringList order;
    QHash<QString, TeamTrackerBinding> byKey;
    for (const TeamTrackerBinding &binding : bindings) {
        const QString key = OfflineRecordMatcher::recoveryKey(binding.deviceUuid, binding.deviceName);
        if (!byKey.contains(key))
            order.append(key);
        byKey.insert(key, binding);
    }
    QList<QJsonObject> rows;
    for (const QString &key : order) {
        const TeamTrackerBinding binding = byKey.value(key);
        const auto connectedNow = [&] { return m_pool && m_pool->isConnected(binding.deviceUuid); };
        const auto jobs = co_await m_api.loadPendingOfflineRecoveryJobs(binding.deviceName, binding.deviceUuid, m_teamId);
        if (!guard)
            co_return rows;
        if (!jobs.ok()) {
            rows.append(QJsonObject{{QStringLiteral("player_id"), binding.playerId},
                                    {QStringLiteral("player_name"), binding.playerName},
                                    {QStringLiteral("device_uuid"), binding.deviceUuid},
                                    {QStringLiteral("device_name"), binding.deviceName},
                                    {QStringLiteral("connected"), connectedNow()},
                                    {QStringLiteral("error"), jobs.error()}});
            continue;
        }
        if (jobs.value().isEmpty())
            continue;
        rememberBinding(binding);
        m_pendingKeys.insert(key);
        ensurePersistentLease();
        const bool connected = connectedNow();
        const bool transfer = m_pool && m_pool->offlineTransferActive();
        std::optional<QList<ActionTrackerRecord>> records;
        std::optional<QString> recordError;
        if (!connected || interrupted() || transfer || m_activeRecoveries != 0) {
            if (transfer || m_activeRecoveries > 0)
                recordError = QStringLiteral("Автовыгрузка уже выполняется");
        } else {
            auto list = co_await requestRecordListWithRetry(binding.deviceUuid);
            if (!guard)
                co_return rows;
            if (list.ok())
                records = list.value();
            else
                recordError = list.error();
        }
        const QList<ActionTrackerRecord> recordList = records.value_or(QList<ActionTrackerRecord>());
        std::optional<qint64> preferredShift;
        if (const auto offset = m_host.clockOffsetMs(key))
            preferredShift = OfflineRecordMatcher::roundToHalfHour(*offset);
        for (const QCborMap &job : jobs.value()) {
            qint64 playerId = OfflineRecordMatcher::jobInteger(job, QStringLiteral("player_id"));
            if (playerId < 1)
                playerId = binding.playerId;
            QJsonObject overview{
                {QStringLiteral("player_id"), playerId},
                {QStringLiteral("player_name"), playerId == binding.playerId
                     ? binding.playerName : QStringLiteral("Игрок #") + QString::number(playerId)},
                {QStringLiteral("device_uuid"), binding.deviceUuid},
                {QStringLiteral("device_name"), binding.deviceName},
                {QStringLiteral("connected"), connected},
            };
            if (connected && !recordError && records)
                overview.insert(QStringLiteral("record_list_count"), recordList.size());
            const auto match = OfflineRecordMatcher::findMatch(recordList, job, preferredShift);
            if (!recordList.isEmpty() && !match) {
                QStringList candidates;
                for (qsizetype i = 0; i < std::min<qsizetype>(6, recordList.size()); ++i) {
                    const ActionTrackerRecord &record = recordList.at(i);
                    const auto start = OfflineRecordMatcher::recordDateTime(record.startDateRaw, record.startTimeMs);
                    candidates.append(QStringLiteral("file ") + QString::number(record.fileId) + QStringLiteral(" · ")
                                      + actionTrackerRecordStateName(record.state) + QStringLiteral(" · ")
                                      + (start ? start->toString(Qt::ISODateWithMs) : QStringLiteral("время неизвестно")));
                }
                overview.insert(QStringLiteral("record_candidates"), candidates.join(QStringLiteral(" | ")));
            }
            overview.insert(QStringLiteral("job_id"), OfflineRecordMatcher::jobId(job));
            overview.insert(QStringLiteral("final_session_id"),
                            OfflineRecordMatcher::jobInteger(job, QStringLiteral("final_session_id")));
            const QString status = json::presentText(job.value(QStringLiteral("status")));
            overview.insert(QStringLiteral("status"), status.isEmpty() ? QStringLiteral("pending") : status);
            overview.insert(QStringLiteral("message"), json::presentText(job.value(QStringLiteral("message"))));
            overview.insert(QStringLiteral("received_points"),
                            OfflineRecordMatcher::jobInteger(job, QStringLiteral("received_points")));
            if (recordError)
                overview.insert(QStringLiteral("record_error"), *recordError);
            if (match) {
                overview.insert(QStringLiteral("file_id"), match->record.fileId);
                overview.insert(QStringLiteral("file_state"), actionTrackerRecordStateName(match->record.state));
                overview.insert(QStringLiteral("file_length"), match->record.length);
                overview.insert(QStringLiteral("clock_shift_ms"), match->clockShiftMs);
                overview.insert(QStringLiteral("overlap_ms"), match->overlapMs);
            }
            rows.append(overview);
        }
    }
    co_return rows;
}
