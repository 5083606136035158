#include "presentation/tracker/services/team_action_tracker_ble_pool.h"

#include "toolkit/clock.h"

#include <QPointer>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

constexpr auto gpsReplyWindow = 350ms;
constexpr auto recordListReplyLimit = 12s;
constexpr std::chrono::milliseconds recordListReadyCheck = 1s;
// A lost notification leaves no trace in a record-list reply (it has no count and no end
// mark), so a list counts only when two reads name the same files.
constexpr int recordListMaxReads = 3;
constexpr auto downloadSlice = 5s;
constexpr qint64 downloadSilenceLimitMs = 35'000;
constexpr qint64 downloadTotalLimitMs = 900'000;
constexpr auto keepAliveTick = 900ms;
constexpr qint64 keepAlivePingSeconds = 8;
constexpr qint64 keepAliveReviveSeconds = 30;
constexpr qint64 rescueScanSpacingMs = 90'000;
constexpr auto pausePollStep = 50ms;
constexpr qint64 pauseLimitMs = 8'000;
constexpr auto releasePollStep = 250ms;

const QString poolClosed = QStringLiteral("Team BLE pool уже закрыт");

QHash<QString, TeamActionTrackerBlePool *> &sharedPools()
{
    static QHash<QString, TeamActionTrackerBlePool *> pools;
    return pools;
}

QHash<QString, int> &sharedPoolUsers()
{
    static QHash<QString, int> users;
    return users;
}

qint64 wholeSecondsSince(const QDateTime &moment)
{
    return trackerble::msSince(moment) / 1000;
}

QString notInPool(const QString &id)
{
    return QStringLiteral("GPS ") + id + QStringLiteral(" не найден в командном pool");
}

QString notReady(const QString &id)
{
    return QStringLiteral("TX/RX GPS ") + id + QStringLiteral(" не готов");
}

QList<int> fileIdsOf(const QList<ActionTrackerRecord> &records)
{
    QList<int> ids;
    ids.reserve(records.size());
    for (const ActionTrackerRecord &record : records)
        ids.append(record.fileId);
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

struct TeamActionTrackerBlePool::Connection
{
    ActionTrackerDevice device;
    QPointer<ActionTrackerBleService> service;
    QMetaObject::Connection dataSubscription;
    QMetaObject::Connection logSubscription;
    QMetaObject::Connection recordListSubscription;
    QDateTime lastCommandAt;
    QDateTime lastReconnectAttemptAt;
    QList<ActionTrackerRecord> lastRecords;
    std::optional<trackerble::Completer<QList<ActionTrackerRecord>>> recordListCompleter;
    bool transferActive = false;
    QList<ActionTrackerGpsPoint> offlinePoints;
    std::optional<trackerble::Completer<QList<ActionTrackerGpsPoint>>> downloadCompleter;
    QDateTime lastOfflineChunkAt;
    std::optional<QString> transferError;
    bool keepAliveQueued = false; // one waiting keep-alive action per tracker at most
};

TeamActionTrackerBlePool::TeamActionTrackerBlePool(QObject *parent)
    : QObject(parent)
{
}

TeamActionTrackerBlePool::~TeamActionTrackerBlePool()
{
    stopIdleKeepAlive();
    for (const auto &connection : std::as_const(m_connections)) {
        unsubscribe(*connection);
        if (connection->service)
            delete connection->service.data();
    }
}

// ---------------------------------------------------------------------------------------------
// Sharing

TeamActionTrackerBlePool *TeamActionTrackerBlePool::acquireShared(const QString &key)
{
    const QString trimmed = key.trimmed();
    TeamActionTrackerBlePool *pool = sharedPools().value(trimmed);
    if (!pool) {
        pool = new TeamActionTrackerBlePool();
        sharedPools().insert(trimmed, pool);
    }
    sharedPoolUsers()[trimmed] = sharedPoolUsers().value(trimmed, 0) + 1;
    return pool;
}

TeamActionTrackerBlePool *TeamActionTrackerBlePool::sharedPool(const QString &key)
{
    return sharedPools().value(key.trimmed());
}

int TeamActionTrackerBlePool::sharedUserCount(const QString &key)
{
    return sharedPoolUsers().value(key.trimmed(), 0);
}

QCoro::Task<> TeamActionTrackerBlePool::releaseShared(QString key)
{
    key = key.trimmed();
    const int users = sharedPoolUsers().value(key, 0);
    if (users <= 0)
        co_return;
    if (users >= 2) {
        sharedPoolUsers()[key] = users - 1;
        co_return;
    }
    sharedPoolUsers()[key] = 0;
    QPointer<TeamActionTrackerBlePool> pool = sharedPools().value(key);
    if (!pool) {
        sharedPoolUsers().remove(key);
        co_return;
    }
    while (pool && (pool->m_backgroundWorkHolds > 0 || pool->offlineTransferActive())) {
        co_await trackerble::sleep(releasePollStep);
        if (sharedPoolUsers().value(key, 0) > 0)
            co_return; // a new screen took the pool meanwhile
    }
    if (sharedPoolUsers().value(key, 0) >= 1)
        co_return;
    sharedPoolUsers().remove(key);
    if (pool && sharedPools().value(key) == pool.data()) {
        sharedPools().remove(key);
        co_await pool->dispose();
        if (pool)
            pool->deleteLater();
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

bool TeamActionTrackerBlePool::isReady(const Connection &connection)
{
    return connection.service && connection.service->isCommandChannelOpen();
}

QList<ActionTrackerDevice> TeamActionTrackerBlePool::connectedInfos() const
{
    QList<ActionTrackerDevice> devices;
    for (const QString &id : m_order) {
        const auto connection = m_connections.value(id);
        if (connection && isReady(*connection))
            devices.append(connection->device);
    }
    return devices;
}

bool TeamActionTrackerBlePool::isConnected(const QString &id) const
{
    const auto connection = m_connections.value(id);
    return connection && isReady(*connection);
}

ActionTrackerBleService *TeamActionTrackerBlePool::serviceFor(const QString &id) const
{
    const auto connection = m_connections.value(id);
    return connection ? connection->service.data() : nullptr;
}

bool TeamActionTrackerBlePool::offlineTransferActive() const
{
    for (const auto &connection : m_connections) {
        if (connection->transferActive)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Output

void TeamActionTrackerBlePool::emitData(const QString &id, const QString &name, const ActionTrackerParseResult &result)
{
    if (!m_disposed)
        Q_EMIT dataReceived(TeamTrackerBleEvent{id, name, result});
}

void TeamActionTrackerBlePool::emitLog(const QString &id, const QString &name, const QString &message)
{
    if (!m_disposed)
        Q_EMIT logReceived(TeamTrackerBleLog{id, name, message});
}

void TeamActionTrackerBlePool::notifyState()
{
    if (!m_disposed)
        Q_EMIT stateChanged(connectedCount());
}

// ---------------------------------------------------------------------------------------------
// Connecting

bool TeamActionTrackerBlePool::isAndroidGatt133(const QString &error)
{
    const QString text = error.toLower();
    return text.contains(QLatin1String("android-code: 133")) || text.contains(QLatin1String("android code: 133"))
        || (text.contains(QLatin1String("gatt_error")) && text.contains(QLatin1String("133")));
}

bool TeamActionTrackerBlePool::isExpectedAppleRecoveryWait(const QString &error)
{
    // The link's refusal to connect a saved MAC address that the platform has not seen on
    // the air yet (platforms whose identifiers are not MAC addresses).
    const QString text = error.toLower();
    return text.contains(QStringLiteral("сохранённый mac нельзя подключать напрямую"))
        || (text.contains(QLatin1String("gps ")) && text.contains(QStringLiteral("пока не найден рядом")));
}

QCoro::Task<Status> TeamActionTrackerBlePool::connect(ActionTrackerDevice device, int maxAttempts)
{
    QPointer guard(this);
    auto step = [guard, device, maxAttempts]() -> QCoro::Task<Status> {
        if (!guard)
            co_return Status::failure(poolClosed);
        co_return co_await guard->connectNow(device, maxAttempts);
    };
    co_return co_await serializedCommand(std::move(step));
}

void TeamActionTrackerBlePool::subscribe(const std::shared_ptr<Connection> &connection, const ActionTrackerDevice &device)
{
    unsubscribe(*connection);
    std::weak_ptr<Connection> weak = connection;
    const QString id = device.id;
    const QString name = device.name;
    connection->dataSubscription = QObject::connect(
        connection->service, &ActionTrackerBleService::dataReceived, this,
        [this, weak, id, name](const ActionTrackerParseResult &result) {
            if (const auto c = weak.lock())
                routePacket(c, id, name, result);
        });
    connection->logSubscription = QObject::connect(connection->service, &ActionTrackerBleService::logAdded, this,
                                                   [this, weak, id, name](const QString &line) {
                                                       if (const auto c = weak.lock())
                                                           forwardLog(c, id, name, line);
                                                   });
    // Whole record lists, gathered by the link from all the packets of one reply.
    connection->recordListSubscription = QObject::connect(
        connection->service, &ActionTrackerBleService::recordListReceived, this,
        [weak](const QList<ActionTrackerRecord> &records) {
            const auto c = weak.lock();
            if (!c)
                return;
            c->lastRecords = records;
            if (c->recordListCompleter)
                c->recordListCompleter->complete(records);
        });
}

void TeamActionTrackerBlePool::unsubscribe(Connection &connection)
{
    QObject::disconnect(connection.dataSubscription);
    QObject::disconnect(connection.logSubscription);
    QObject::disconnect(connection.recordListSubscription);
    connection.dataSubscription = {};
    connection.logSubscription = {};
    connection.recordListSubscription = {};
}

QCoro::Task<Status> TeamActionTrackerBlePool::connectNow(ActionTrackerDevice device, int maxAttempts)
{
    QPointer guard(this);
    if (m_disposed)
        co_return Status::failure(poolClosed);
    std::shared_ptr<Connection> connection = m_connections.value(device.id);
    if (m_livePolling && !connection)
        co_return Status::failure(
            QStringLiteral("Новый BLE-канал нельзя открывать во время Team Live. Дождитесь Stop."));
    if (connection && isReady(*connection))
        co_return success();

    if (!connection || !connection->service) {
        auto *service = new ActionTrackerBleService(this);
        if (!connection) {
            connection = std::make_shared<Connection>();
            connection->device = device;
            m_connections.insert(device.id, connection);
            m_order.append(device.id);
        }
        connection->service = service;
    }
    const QPointer<ActionTrackerBleService> service = connection->service;
    service->setLivePollingActive(m_livePolling);
    subscribe(connection, device);

    m_connectInProgress = true;
    const Status initialised = co_await service->init();
    if (!guard)
        co_return Status::failure(poolClosed);
    if (!initialised.ok())
        co_return co_await dropFailedConnection(connection, initialised.error());

    const int attempts = std::clamp(maxAttempts, 1, 4);
    QString lastError;
    bool linked = false;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (!service)
            break;
        const Status result = co_await service->connect(device, false, false);
        if (!guard)
            co_return Status::failure(poolClosed);
        if (result.ok()) {
            co_await trackerble::sleep(750ms);
            if (!guard)
                co_return Status::failure(poolClosed);
            linked = true;
            break;
        }
        lastError = result.error();
        const bool gatt133 = isAndroidGatt133(lastError);
        if (!isExpectedAppleRecoveryWait(lastError))
            emitLog(device.id, device.name,
                    QStringLiteral("Подключение %1/%2 не прошло").arg(attempt).arg(attempts)
                        + (gatt133 ? QStringLiteral(" (Android GATT 133)") : QString()) + QStringLiteral(": ") + lastError);
        if (attempt < attempts && service) {
            co_await service->disconnect(
                false, QStringLiteral("BLE connect retry cleanup: закрываю незавершённый GATT перед следующей попыткой"));
            if (!guard)
                co_return Status::failure(poolClosed);
            co_await trackerble::sleep(std::chrono::milliseconds((gatt133 ? 1800 : 900) * attempt));
            if (!guard)
                co_return Status::failure(poolClosed);
        }
    }
    if (!linked)
        co_return co_await dropFailedConnection(connection, lastError.isEmpty() ? poolClosed : lastError);

    connection->lastCommandAt = trackerble::clockNow();
    ensureIdleKeepAlive();
    notifyState();
    m_connectInProgress = false;
    co_return success();
}

QCoro::Task<Status> TeamActionTrackerBlePool::dropFailedConnection(std::shared_ptr<Connection> connection, QString error)
{
    QPointer guard(this);
    const QString id = connection->device.id;
    if (m_connections.value(id) == connection) {
        m_connections.remove(id);
        m_order.removeAll(id);
    }
    unsubscribe(*connection);
    if (const QPointer<ActionTrackerBleService> service = connection->service) {
        co_await service->dispose();
        if (service)
            service->deleteLater();
    }
    if (!guard)
        co_return Status::failure(error);
    notifyState();
    m_connectInProgress = false;
    if (m_connections.isEmpty())
        stopIdleKeepAlive();
    co_return Status::failure(error);
}

QCoro::Task<Status> TeamActionTrackerBlePool::ensureConnected(QList<ActionTrackerDevice> devices)
{
    QPointer guard(this);
    for (const auto &device : std::as_const(devices)) {
        if (!guard)
            co_return Status::failure(poolClosed);
        if (isConnected(device.id))
            continue;
        const Status linked = co_await connect(device, 4);
        if (!linked.ok())
            co_return linked;
    }
    co_return success();
}

QCoro::Task<bool> TeamActionTrackerBlePool::ensureRecoveryConnection(QString id, QString name)
{
    QPointer guard(this);
    if (m_livePolling)
        co_return false;
    if (isConnected(id))
        co_return true;
    ActionTrackerDevice device;
    if (const auto existing = m_connections.value(id))
        device = existing->device;
    else
        device = ActionTrackerDevice{id, name.trimmed().isEmpty() ? id : name.trimmed(), -100};
    const Status linked = co_await connect(device, 1);
    if (!guard)
        co_return false;
    if (!linked.ok()) {
        if (!isExpectedAppleRecoveryWait(linked.error()))
            emitLog(device.id, device.name,
                    QStringLiteral("POST-STOP AUTO RECOVERY: GPS пока не переподключён: ") + linked.error());
        co_return false;
    }
    co_return isConnected(id);
}

// ---------------------------------------------------------------------------------------------
// Routing

void TeamActionTrackerBlePool::routePacket(const std::shared_ptr<Connection> &connection, const QString &id,
                                           const QString &name, const ActionTrackerParseResult &result)
{
    // Record-list packets reach lastRecords and a waiting request only as a whole list (see
    // subscribe): one packet may hold a part of it.
    if (connection->transferActive) {
        if (result.gps && !result.gps->points.isEmpty()) {
            connection->offlinePoints.append(result.gps->points);
            connection->lastOfflineChunkAt = trackerble::clockNow();
        }
        if ((result.endOfFile || (result.gps && result.gps->isLast)) && connection->downloadCompleter)
            connection->downloadCompleter->complete(connection->offlinePoints);
        return; // nothing of a tracker in transfer reaches the data stream
    }

    if (result.kind == ActionZorevizIrutocolParser::kindCurrentGps
        || result.kind == ActionZorevizIrutocolParser::kindCompressed100
        || result.kind == ActionZorevizIrutocolParser::kindCompressed100Late) {
        if (!m_pendingGpsPoll) {
            const qint64 n = ++m_orphanLivePackets;
            if (n <= 5 || n % 100 == 0)
                emitLog(id, name,
                        QStringLiteral("RX DROP orphan live packet #") + QString::number(n) + QStringLiteral(" type=")
                            + QString::number(result.kind, 16).toUpper());
            return;
        }
        if (m_pendingGpsPoll->deviceUuid == id) {
            m_pendingGpsPoll->completer.complete({});
            m_pendingGpsPoll.reset();
        } else {
            const qint64 n = ++m_crossRoutedPackets;
            if (n <= 10 || n % 100 == 0)
                emitLog(id, name,
                        QStringLiteral("RX DROP cross-routed #") + QString::number(n) + QStringLiteral(": owner=")
                            + m_pendingGpsPoll->deviceUuid + QStringLiteral(" source=") + id + QStringLiteral(" seq=")
                            + QString::number(m_pendingGpsPoll->seq));
            return;
        }
    }
    emitData(id, name, result);
}

void TeamActionTrackerBlePool::forwardLog(const std::shared_ptr<Connection> &connection, const QString &id,
                                          const QString &name, const QString &line)
{
    emitLog(id, name, line);
    if (!connection->transferActive)
        return;
    const QString lower = line.toLower();
    if (lower.contains(QStringLiteral("ble вне зоны")) || lower.contains(QLatin1String("device is not connected"))
        || lower.contains(QLatin1String("reconnect direct error")))
        connection->transferError = QStringLiteral("BLE оборвался при чтении offline-файла · получено ")
            + QString::number(connection->offlinePoints.size()) + QStringLiteral(" точек");
}

// ---------------------------------------------------------------------------------------------
// Commands

QCoro::Task<Status> TeamActionTrackerBlePool::requestCurrentGps(QString id)
{
    QPointer guard(this);
    const auto connection = m_connections.value(id);
    if (!connection)
        co_return Status::failure(QStringLiteral("GPS ") + id + QStringLiteral(" не подключён"));
    if (m_watchdogRecoveryActive)
        co_return success();
    if (m_livePolling && !isReady(*connection))
        co_return Status::failure(notReady(id) + QStringLiteral(" · ожидаю BLE watchdog"));

    auto step = [guard, id, connection]() -> QCoro::Task<Status> {
        if (!guard)
            co_return Status::failure(poolClosed);
        auto *pool = guard.data();
        if (pool->m_watchdogRecoveryActive)
            co_return success();
        const QPointer<ActionTrackerBleService> service = connection->service;
        if (!service)
            co_return Status::failure(notReady(id));
        if (pool->m_livePolling) {
            if (!isReady(*connection))
                co_return Status::failure(notReady(id));
        } else {
            const bool open = co_await service->ensureCommandChannel(true);
            if (!guard)
                co_return Status::failure(poolClosed);
            if (!open)
                co_return Status::failure(notReady(id));
        }
        pool = guard.data();
        const qint64 seq = ++pool->m_gpsPollSeq;
        const PendingGpsPoll poll{id, seq, trackerble::Signal()};
        pool->m_pendingGpsPoll = poll;
        const auto stillThisPoll = [guard, seq] {
            return guard && guard->m_pendingGpsPoll && guard->m_pendingGpsPoll->seq == seq;
        };
        Status written = Status::failure(notReady(id));
        if (service)
            written = co_await service->requestCurrentGpsCandidate();
        if (!guard)
            co_return Status::failure(poolClosed);
        if (!written.ok()) {
            if (stillThisPoll())
                guard->m_pendingGpsPoll.reset();
            co_return written;
        }
        const auto reply = co_await poll.completer.wait(gpsReplyWindow);
        if (!guard)
            co_return Status::failure(poolClosed);
        if (reply.timedOut)
            guard->emitLog(id, connection->device.name,
                           QStringLiteral("GPS poll timeout seq=") + QString::number(seq)
                               + QStringLiteral(" · ответ 3B/44/45 не пришёл за ")
                               + QString::number(gpsReplyWindow.count()) + QStringLiteral(" ms"));
        if (stillThisPoll())
            guard->m_pendingGpsPoll.reset();
        if (guard->m_connections.value(id) == connection)
            connection->lastCommandAt = trackerble::clockNow();
        co_return success();
    };
    co_return co_await serializedCommand(std::move(step));
}

QCoro::Task<Status> TeamActionTrackerBlePool::requestBattery(QString id)
{
    QPointer guard(this);
    const auto connection = m_connections.value(id);
    if (!connection || m_watchdogRecoveryActive || (m_livePolling && !isReady(*connection)))
        co_return success();
    auto step = [guard, connection]() -> QCoro::Task<Status> {
        if (!guard)
            co_return Status::failure(poolClosed);
        if (guard->m_watchdogRecoveryActive || (guard->m_livePolling && !isReady(*connection)))
            co_return success();
        const QPointer<ActionTrackerBleService> service = connection->service;
        if (!service)
            co_return success();
        const Status written = co_await service->requestBatteryAndGpsState();
        if (!written.ok())
            co_return written;
        connection->lastCommandAt = trackerble::clockNow();
        co_return success();
    };
    co_return co_await serializedCommand(std::move(step));
}

QCoro::Task<Result<QList<ActionTrackerRecord>>> TeamActionTrackerBlePool::requestRecordListFor(QString id)
{
    using RecordsResult = Result<QList<ActionTrackerRecord>>;
    QPointer guard(this);
    const auto connection = m_connections.value(id);
    if (!connection)
        co_return RecordsResult::failure(notInPool(id));
    auto step = [guard, id, connection]() -> QCoro::Task<RecordsResult> {
        if (!guard)
            co_return RecordsResult::failure(poolClosed);
        if (guard->m_livePolling)
            co_return RecordsResult::failure(
                QStringLiteral("Полный запрос списка записей выполняется только вне Team Live"));
        const QPointer<ActionTrackerBleService> service = connection->service;
        if (!service)
            co_return RecordsResult::failure(notReady(id));
        const bool open = co_await service->ensureCommandChannel(true);
        if (!guard)
            co_return RecordsResult::failure(poolClosed);
        if (!open || !service)
            co_return RecordsResult::failure(notReady(id));

        // The pause for a new Live breaks a list off by completing it empty and leaving its
        // reason in transferError (downloads and lists never overlap on the pool's queue).
        connection->transferError.reset();
        const auto finish = [connection] {
            connection->recordListCompleter.reset();
            connection->transferError.reset();
            connection->lastCommandAt = trackerble::clockNow();
        };
        QList<QList<int>> earlierReads; // the files each earlier read named
        for (int read = 1; read <= recordListMaxReads; ++read) {
            const trackerble::Completer<QList<ActionTrackerRecord>> completer;
            connection->recordListCompleter = completer;
            Status written = Status::failure(notReady(id));
            if (service)
                written = co_await service->requestRecordList();
            if (!guard) {
                finish();
                co_return RecordsResult::failure(poolClosed);
            }
            if (!written.ok()) {
                finish();
                co_return RecordsResult::failure(written.error());
            }
            // The list comes whole after the link's quiet window; a link lost meanwhile drops
            // the part received, so a lost link ends the wait at once instead of at the limit.
            const qint64 waitEnds = toolkit::Clock::instance().elapsedMs()
                + std::chrono::milliseconds(recordListReplyLimit).count();
            std::optional<trackerble::Completion<QList<ActionTrackerRecord>>> reply;
            while (!reply) {
                const qint64 left = std::max<qint64>(waitEnds - toolkit::Clock::instance().elapsedMs(), 0);
                const auto slice = std::min(std::chrono::milliseconds(left), recordListReadyCheck);
                auto outcome = co_await completer.wait(slice);
                if (!guard) {
                    finish();
                    co_return RecordsResult::failure(poolClosed);
                }
                if (!outcome.timedOut || slice.count() >= left)
                    reply = std::move(outcome);
                else if (!isReady(*connection)) {
                    finish();
                    co_return RecordsResult::failure(QStringLiteral("BLE отключён при чтении списка записей GPS ") + id);
                }
            }
            if (reply->error) {
                finish();
                co_return RecordsResult::failure(*reply->error);
            }
            if (!reply->value) {
                finish();
                co_return RecordsResult::failure(trackerble::timeoutMessage(
                    QStringLiteral("список записей GPS ") + id, recordListReplyLimit));
            }
            const QList<ActionTrackerRecord> records = *reply->value;
            if (connection->transferError) {
                finish();
                co_return records;
            }
            const QList<int> files = fileIdsOf(records);
            if (earlierReads.contains(files)) {
                finish();
                co_return records;
            }
            if (!earlierReads.isEmpty() && read < recordListMaxReads)
                guard->emitLog(id, connection->device.name,
                               QStringLiteral("GPS record list: чтения разошлись (")
                                   + QString::number(earlierReads.last().size()) + QStringLiteral(" и ")
                                   + QString::number(files.size()) + QStringLiteral(" файлов) · читаю ещё раз"));
            earlierReads.append(files);
        }
        finish();
        co_return RecordsResult::failure(QStringLiteral("Список записей GPS ") + id
                                         + QStringLiteral(" пришёл не полностью: ")
                                         + QString::number(recordListMaxReads)
                                         + QStringLiteral(" чтения разошлись. Повторите позже."));
    };
    co_return co_await serializedCommand(std::move(step));
}

QCoro::Task<Result<QList<ActionTrackerGpsPoint>>> TeamActionTrackerBlePool::downloadFinishedRecord(
    QString id, ActionTrackerRecord record)
{
    using PointsResult = Result<QList<ActionTrackerGpsPoint>>;
    QPointer guard(this);
    const auto connection = m_connections.value(id);
    if (!connection)
        co_return PointsResult::failure(notInPool(id));
    if (record.state != ActionTrackerRecordState::finished)
        co_return PointsResult::failure(QStringLiteral("Файл ") + QString::number(record.fileId)
                                        + QStringLiteral(" ещё не finished (")
                                        + actionTrackerRecordStateName(record.state) + QLatin1Char(')'));

    auto step = [guard, id, connection, record]() -> QCoro::Task<PointsResult> {
        if (!guard)
            co_return PointsResult::failure(poolClosed);
        if (guard->m_livePolling)
            co_return PointsResult::failure(QStringLiteral("Офлайн-файл нельзя скачивать во время Team Live"));
        const QPointer<ActionTrackerBleService> service = connection->service;
        if (!service)
            co_return PointsResult::failure(notReady(id));
        const bool open = co_await service->ensureCommandChannel(true);
        if (!guard)
            co_return PointsResult::failure(poolClosed);
        if (!open || !service)
            co_return PointsResult::failure(notReady(id));

        connection->transferActive = true;
        connection->offlinePoints.clear();
        connection->lastOfflineChunkAt = QDateTime();
        connection->transferError.reset();
        const trackerble::Completer<QList<ActionTrackerGpsPoint>> completer;
        connection->downloadCompleter = completer;
        const auto finish = [connection, service] {
            connection->transferActive = false;
            connection->downloadCompleter.reset();
            connection->lastOfflineChunkAt = QDateTime();
            connection->transferError.reset();
            if (service)
                service->clearSelectedRecord();
            connection->lastCommandAt = trackerble::clockNow();
        };

        const QString fileText = QString::number(record.fileId);
        guard->emitLog(id, connection->device.name, QStringLiteral("OFFLINE DOWNLOAD START · file=") + fileText);
        const Status requested = co_await service->requestGpsRecord(record);
        if (!guard) {
            finish();
            co_return PointsResult::failure(poolClosed);
        }
        if (!requested.ok()) {
            finish();
            co_return PointsResult::failure(requested.error());
        }
        const QDateTime startedAt = trackerble::clockNow();
        while (true) {
            const auto slice = co_await completer.wait(downloadSlice);
            if (slice.value) {
                const QList<ActionTrackerGpsPoint> points = *slice.value;
                if (guard)
                    guard->emitLog(id, connection->device.name,
                                   QStringLiteral("OFFLINE DOWNLOAD DONE · file=") + fileText
                                       + QStringLiteral(" · points=") + QString::number(points.size()));
                finish();
                co_return points;
            }
            if (slice.error) {
                finish();
                co_return PointsResult::failure(*slice.error);
            }
            const QString received = QString::number(connection->offlinePoints.size());
            if (!guard) {
                finish();
                co_return PointsResult::failure(poolClosed);
            }
            if (connection->transferError) {
                const QString error = *connection->transferError;
                finish();
                co_return PointsResult::failure(error);
            }
            if (!isReady(*connection)) {
                finish();
                co_return PointsResult::failure(QStringLiteral("BLE отключён при чтении file ") + fileText
                                                + QStringLiteral(" · получено ") + received + QStringLiteral(" точек"));
            }
            const QDateTime lastChunk = connection->lastOfflineChunkAt.isValid() ? connection->lastOfflineChunkAt : startedAt;
            if (trackerble::msSince(lastChunk) >= downloadSilenceLimitMs) {
                finish();
                co_return PointsResult::failure(QStringLiteral("file ") + fileText
                                                + QStringLiteral(": нет новых BLE-данных 35s · получено ") + received
                                                + QStringLiteral(" точек; повтор после reconnect"));
            }
            if (trackerble::msSince(startedAt) >= downloadTotalLimitMs) {
                finish();
                co_return PointsResult::failure(QStringLiteral("file ") + fileText + QStringLiteral(": общий timeout · получено ")
                                                + received + QStringLiteral(" точек"));
            }
        }
    };
    co_return co_await serializedCommand(std::move(step));
}

// ---------------------------------------------------------------------------------------------
// Keep-alive and watchdog

void TeamActionTrackerBlePool::ensureIdleKeepAlive()
{
    if (m_idleKeepAliveTimer || m_connections.isEmpty() || m_disposed)
        return;
    m_idleKeepAliveTimer = toolkit::Clock::instance().createTimer(this);
    QObject::connect(m_idleKeepAliveTimer, &toolkit::ClockTimer::timeout, this,
                     &TeamActionTrackerBlePool::runIdleKeepAliveTick);
    m_idleKeepAliveTimer->start(keepAliveTick);
}

void TeamActionTrackerBlePool::stopIdleKeepAlive()
{
    delete std::exchange(m_idleKeepAliveTimer, nullptr);
    m_idleKeepAliveCursor = 0;
}

void TeamActionTrackerBlePool::runIdleKeepAliveTick()
{
    if (m_livePolling || m_connectInProgress || m_connections.isEmpty())
        return;
    const QStringList snapshot = m_order;
    if (m_idleKeepAliveCursor >= snapshot.size())
        m_idleKeepAliveCursor = 0;
    const QString id = snapshot.at(m_idleKeepAliveCursor);
    m_idleKeepAliveCursor += 1;
    const auto connection = m_connections.value(id);
    if (!connection || connection->keepAliveQueued)
        return;
    QPointer guard(this);

    if (!isReady(*connection)) {
        if (connection->lastReconnectAttemptAt.isValid()
            && wholeSecondsSince(connection->lastReconnectAttemptAt) < keepAliveReviveSeconds)
            return;
        connection->lastReconnectAttemptAt = trackerble::clockNow();
        connection->keepAliveQueued = true;
        serializedCommand([guard, connection]() -> QCoro::Task<Status> {
            connection->keepAliveQueued = false;
            const QPointer<ActionTrackerBleService> service = connection->service;
            if (!guard || !service)
                co_return success();
            const bool revived = co_await service->ensureReadyForWrite(false);
            if (guard && revived) {
                connection->lastCommandAt = trackerble::clockNow();
                guard->notifyState();
                guard->emitLog(connection->device.id, connection->device.name,
                               QStringLiteral("Предстартовый BLE-канал восстановлен автоматически"));
            }
            co_return success();
        });
        return;
    }

    if (connection->lastCommandAt.isValid() && wholeSecondsSince(connection->lastCommandAt) < keepAlivePingSeconds)
        return;
    connection->keepAliveQueued = true;
    serializedCommand([guard, connection]() -> QCoro::Task<Status> {
        connection->keepAliveQueued = false;
        const QPointer<ActionTrackerBleService> service = connection->service;
        if (!guard || !service || !isReady(*connection))
            co_return success();
        const Status pinged = co_await service->requestBatteryAndGpsState();
        if (!guard)
            co_return success();
        if (pinged.ok())
            connection->lastCommandAt = trackerble::clockNow();
        else
            guard->emitLog(connection->device.id, connection->device.name,
                           QStringLiteral("Предстартовый keep-alive не прошёл: ") + pinged.error());
        co_return success();
    });
}

QCoro::Task<bool> TeamActionTrackerBlePool::recoverConnection(QString id, QString reason)
{
    QPointer guard(this);
    const auto connection = m_connections.value(id);
    if (!connection)
        co_return false;
    if (m_watchdogRecoveryActive) {
        emitLog(id, connection->device.name,
                QStringLiteral("BLE watchdog: восстановление ") + m_watchdogRecoveryDeviceId.value_or(QStringLiteral("другого канала"))
                    + QStringLiteral(" уже идёт · новый reconnect не ставлю в очередь"));
        co_return false;
    }
    m_watchdogRecoveryActive = true;
    m_watchdogRecoveryDeviceId = id;
    auto step = [guard, id, connection, reason]() -> QCoro::Task<Result<bool>> {
        if (!guard || guard->m_connections.value(id) != connection)
            co_return false;
        const QPointer<ActionTrackerBleService> service = connection->service;
        if (!service)
            co_return false;
        const QString name = connection->device.name;
        connection->lastReconnectAttemptAt = trackerble::clockNow();
        guard->emitLog(id, name,
                       QStringLiteral("BLE watchdog: ") + reason
                           + QStringLiteral(" · сначала direct reconnect; общий rescue scan только при необходимости"));
        const bool scanAllowed = !guard->m_lastRescueScanAt.isValid()
            || trackerble::msSince(guard->m_lastRescueScanAt) >= rescueScanSpacingMs;
        const QDateTime noted = ActionTrackerBleService::lastReconnectScanAt();
        const bool restored = co_await service->forceReconnectCommandChannel(scanAllowed, scanAllowed);
        if (!guard)
            co_return false;
        const QDateTime after = ActionTrackerBleService::lastReconnectScanAt();
        if (scanAllowed && after.isValid() && (!noted.isValid() || after > noted)) {
            guard->m_lastRescueScanAt = after;
            guard->emitLog(id, name, QStringLiteral("BLE watchdog: общий rescue scan выполнен · следующий не раньше 90s"));
        }
        if (restored) {
            connection->lastCommandAt = trackerble::clockNow();
            guard->emitLog(id, name,
                           QStringLiteral("BLE watchdog: канал восстановлен · Live GPS продолжен, разрыв будет "
                                          "дочитан после Stop"));
            Status battery = Status::failure(notReady(id));
            if (service)
                battery = co_await service->requestBatteryAndGpsState();
            if (!guard)
                co_return restored;
            if (battery.ok())
                connection->lastCommandAt = trackerble::clockNow();
            else
                guard->emitLog(id, name,
                               QStringLiteral("BLE восстановлен, проверка батареи ожидает следующий poll: ")
                                   + battery.error());
        } else {
            guard->emitLog(id, name,
                           QStringLiteral("BLE watchdog: датчик пока далеко · Live не останавливаю, повторю прямой UUID "
                                          "позже"));
        }
        guard->notifyState();
        co_return restored;
    };
    const Result<bool> outcome = co_await serializedCommand(std::move(step));
    if (guard) {
        m_watchdogRecoveryActive = false;
        m_watchdogRecoveryDeviceId.reset();
    }
    co_return outcome.ok() && outcome.value();
}

// ---------------------------------------------------------------------------------------------
// Live polling, pause, holds

void TeamActionTrackerBlePool::setLivePolling(bool on)
{
    if (m_livePolling == on)
        return;
    m_livePolling = on;
    ActionTrackerBleService::setTeamLiveGuard(on);
    for (const auto &connection : std::as_const(m_connections)) {
        if (connection->service)
            connection->service->setLivePollingActive(on);
    }
    if (!on)
        ensureIdleKeepAlive();
}

QCoro::Task<Result<QList<ActionTrackerDevice>>> TeamActionTrackerBlePool::pauseOfflineRecoveryForLive()
{
    using DevicesResult = Result<QList<ActionTrackerDevice>>;
    QPointer guard(this);
    const auto busy = [](const Connection &c) { return c.transferActive || c.recordListCompleter.has_value(); };
    QList<std::shared_ptr<Connection>> busyConnections;
    for (const QString &id : std::as_const(m_order)) {
        if (const auto connection = m_connections.value(id); connection && busy(*connection))
            busyConnections.append(connection);
    }
    if (busyConnections.isEmpty())
        co_return QList<ActionTrackerDevice>();

    for (const auto &connection : std::as_const(busyConnections)) {
        if (connection->recordListCompleter)
            connection->recordListCompleter->complete({});
        connection->transferError = QStringLiteral("Offline recovery поставлен на паузу новым Team Live");
        if (connection->downloadCompleter)
            connection->downloadCompleter->complete({});
        emitLog(connection->device.id, connection->device.name,
                QStringLiteral("OFFLINE RECOVERY PAUSE · приоритет новому Team Live"));
        if (const QPointer<ActionTrackerBleService> service = connection->service) {
            co_await service->disconnect(false);
            if (!guard)
                co_return DevicesResult::failure(poolClosed);
        }
    }
    const qint64 started = toolkit::Clock::instance().elapsedMs();
    while (true) {
        if (!guard)
            co_return DevicesResult::failure(poolClosed);
        const bool stillBusy = std::any_of(guard->m_connections.cbegin(), guard->m_connections.cend(),
                                           [&](const std::shared_ptr<Connection> &c) { return busy(*c); });
        if (!stillBusy)
            break;
        if (toolkit::Clock::instance().elapsedMs() - started >= pauseLimitMs)
            co_return DevicesResult::failure(QStringLiteral("Не удалось поставить offline recovery на паузу перед Team Live"));
        co_await trackerble::sleep(pausePollStep);
    }
    notifyState();
    QList<ActionTrackerDevice> devices;
    for (const auto &connection : std::as_const(busyConnections))
        devices.append(connection->device);
    co_return devices;
}

void TeamActionTrackerBlePool::retainBackgroundWork()
{
    ++m_backgroundWorkHolds;
}

void TeamActionTrackerBlePool::releaseBackgroundWork()
{
    if (m_backgroundWorkHolds > 0)
        --m_backgroundWorkHolds;
}

// ---------------------------------------------------------------------------------------------
// Disconnects and disposal

QCoro::Task<> TeamActionTrackerBlePool::disconnect(QString id)
{
    QPointer guard(this);
    if (m_pendingGpsPoll && m_pendingGpsPoll->deviceUuid == id) {
        m_pendingGpsPoll->completer.complete({});
        m_pendingGpsPoll.reset();
    }
    const auto connection = m_connections.take(id);
    if (!connection)
        co_return;
    m_order.removeAll(id);
    if (connection->recordListCompleter)
        connection->recordListCompleter->completeError(QStringLiteral("BLE ") + id + QStringLiteral(" отключён"));
    if (connection->downloadCompleter)
        connection->downloadCompleter->completeError(QStringLiteral("BLE ") + id
                                                     + QStringLiteral(" отключён во время выгрузки"));
    connection->recordListCompleter.reset();
    connection->downloadCompleter.reset();
    connection->transferActive = false;
    unsubscribe(*connection);
    if (const QPointer<ActionTrackerBleService> service = connection->service) {
        service->clearSelectedRecord();
        co_await service->disconnect(true);
        if (service)
            co_await service->dispose();
        if (service)
            service->deleteLater();
    }
    if (!guard)
        co_return;
    notifyState();
    if (m_connections.isEmpty())
        stopIdleKeepAlive();
}

QCoro::Task<QList<ActionTrackerDevice>> TeamActionTrackerBlePool::disconnectExcept(QSet<QString> keep)
{
    QPointer guard(this);
    QList<ActionTrackerDevice> dropped;
    const QStringList ids = m_order;
    for (const QString &id : ids) {
        if (!guard)
            break;
        if (keep.contains(id))
            continue;
        const auto connection = m_connections.value(id);
        if (!connection)
            continue;
        emitLog(id, connection->device.name, QStringLiteral("BLE LIVE CAPACITY: отключаю канал вне текущего состава"));
        dropped.append(connection->device);
        co_await disconnect(id);
    }
    co_return dropped;
}

QCoro::Task<> TeamActionTrackerBlePool::disconnectAll()
{
    QPointer guard(this);
    const QStringList ids = m_order;
    for (const QString &id : ids) {
        if (!guard)
            co_return;
        co_await disconnect(id);
    }
}

QCoro::Task<> TeamActionTrackerBlePool::dispose()
{
    if (m_disposed)
        co_return;
    m_disposed = true;
    if (m_livePolling)
        setLivePolling(false);
    stopIdleKeepAlive();
    co_await disconnectAll();
}
