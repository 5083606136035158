#include "presentation/tracker/live/live_upload_queue.h"

#include "presentation/tracker/services/tracker_ble_async.h"

#include <QDebug>
#include <QPointer>

struct LiveUploadQueue::Lane
{
    QQueue<Item> waiting;
    std::optional<Item> inFlight;
    quint64 generation = 0;
    trackerble::Signal idle; // completed when the lane runs dry
};

LiveUploadQueue::LiveUploadQueue(Uploader uploader, QObject *parent)
    : QObject(parent)
    , m_uploader(std::move(uploader))
{
}

LiveUploadQueue::~LiveUploadQueue()
{
    for (const auto &lane : std::as_const(m_lanes))
        lane->idle.complete({});
}

void LiveUploadQueue::enqueue(const QString &deviceUuid, Item item)
{
    auto &lane = m_lanes[deviceUuid];
    if (!lane) {
        lane = std::make_shared<Lane>();
        lane->generation = m_generation;
    }
    if (lane->waiting.size() >= maxWaitingPerTracker) {
        // The server cannot keep up: the waiting points go to the gap, the newest is tried.
        leaveToGap(*lane->waiting.head().segment, lane->waiting.head().payload.timeMs,
                   lane->waiting.last().payload.timeMs);
        lane->waiting.clear();
    }
    lane->waiting.enqueue(std::move(item));
    if (!lane->inFlight)
        pump(deviceUuid, lane->generation);
}

bool LiveUploadQueue::isIdle(const QString &deviceUuid) const
{
    const auto lane = m_lanes.value(deviceUuid);
    return !lane || (!lane->inFlight && lane->waiting.isEmpty());
}

bool LiveUploadQueue::isIdle() const
{
    for (auto it = m_lanes.cbegin(); it != m_lanes.cend(); ++it) {
        if (!isIdle(it.key()))
            return false;
    }
    return true;
}

int LiveUploadQueue::waitingCount(const QString &deviceUuid) const
{
    const auto lane = m_lanes.value(deviceUuid);
    return lane ? int(lane->waiting.size()) : 0;
}

QCoro::Task<bool> LiveUploadQueue::waitIdle(QString deviceUuid, std::chrono::milliseconds limit)
{
    if (isIdle(deviceUuid))
        co_return true;
    const trackerble::Signal idle = m_lanes.value(deviceUuid)->idle;
    const auto outcome = co_await idle.wait(limit);
    co_return outcome.ok();
}

QCoro::Task<> LiveUploadQueue::drain(std::chrono::milliseconds limit)
{
    QPointer guard(this);
    const qint64 deadline = toolkit::Clock::instance().elapsedMs() + limit.count();
    for (const QString &uuid : m_lanes.keys()) {
        const qint64 left = deadline - toolkit::Clock::instance().elapsedMs();
        if (left > 0)
            co_await waitIdle(uuid, std::chrono::milliseconds(left));
        if (!guard)
            co_return;
    }
    for (const auto &lane : std::as_const(m_lanes))
        abandon(*lane);
}

void LiveUploadQueue::reset()
{
    ++m_generation;
    for (const auto &lane : std::as_const(m_lanes))
        lane->idle.complete({});
    m_lanes.clear();
}

QCoro::Task<> LiveUploadQueue::pump(QString deviceUuid, quint64 generation)
{
    QPointer guard(this);
    while (true) {
        const auto lane = m_lanes.value(deviceUuid);
        if (!lane || lane->generation != generation || lane->waiting.isEmpty()) {
            if (lane && lane->generation == generation)
                finish(*lane);
            co_return;
        }
        lane->inFlight = lane->waiting.dequeue();
        const Item item = *lane->inFlight;
        const Status status = co_await m_uploader(item.payload);
        if (!guard || lane->generation != generation || !lane->inFlight)
            co_return; // reset or given up while the reply was on its way
        lane->inFlight.reset();
        if (status.ok())
            applySuccess(*item.segment, item.payload.timeMs);
        else
            applyFailure(*item.segment, item.payload.timeMs, status.error());
    }
}

void LiveUploadQueue::finish(Lane &lane)
{
    lane.idle.complete({});
    lane.idle = trackerble::Signal();
}

void LiveUploadQueue::abandon(Lane &lane)
{
    std::optional<Item> first = lane.inFlight;
    if (!first && !lane.waiting.isEmpty())
        first = lane.waiting.head();
    if (first) {
        const qint64 last = lane.waiting.isEmpty() ? first->payload.timeMs : lane.waiting.last().payload.timeMs;
        leaveToGap(*first->segment, first->payload.timeMs, last);
    }
    lane.inFlight.reset();
    lane.waiting.clear();
    ++lane.generation;
    finish(lane);
}

void LiveUploadQueue::applySuccess(TrackerLiveSegment &segment, qint64 timeMs)
{
    segment.savedPoints += 1;
    segment.lastSaveAt = trackerble::clockNow();
    segment.lastSavedTimeMs = timeMs;
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(timeMs, Qt::UTC);
    if (segment.offlineSince && segment.unsentUntilMs && timeMs < *segment.unsentUntilMs) {
        // A point sent before newer ones were given up: the gap starts after it.
        segment.offlineSince = std::max(*segment.offlineSince, at);
    } else {
        segment.closeOfflinePeriod(at);
    }
    segment.lastError.reset();
}

void LiveUploadQueue::applyFailure(TrackerLiveSegment &segment, qint64 timeMs, const QString &error)
{
    qDebug().noquote() << "[TEAM_LIVE][UPLOAD]" << segment.binding.deviceName << "point" << timeMs << "not stored:" << error;
    leaveToGap(segment, timeMs, timeMs);
    segment.lastError = QStringLiteral("server offline · Live локально продолжается: ") + error;
}

void LiveUploadQueue::leaveToGap(TrackerLiveSegment &segment, qint64 firstUnsentMs, qint64 lastUnsentMs)
{
    segment.openOfflinePeriod(
        QDateTime::fromMSecsSinceEpoch(segment.lastSavedTimeMs.value_or(firstUnsentMs), Qt::UTC));
    segment.unsentUntilMs = std::max(segment.unsentUntilMs.value_or(lastUnsentMs), lastUnsentMs);
}
