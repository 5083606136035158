#pragma once

#include "core/result.h"
#include "presentation/tracker/live/team_tracker_live_types.h"
#include "presentation/tracker/live/tracker_live_models.h"

#include <QHash>
#include <QObject>
#include <QQueue>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

// The upload side of a team Live's intake. Points are filtered and counted the moment they
// arrive; their uploads wait here, per tracker: in order, one in flight, at most 8 waiting.
// When a stalled server lets more pile up, the waiting ones are left to the recovery from the
// tracker's memory (the offline period opens, as after a failed upload) and only the newest is
// still tried, so a stop never waits for more than one upload's time-out.
class LiveUploadQueue : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxWaitingPerTracker = 8;

    using Uploader = std::function<QCoro::Task<Status>(TrackerLivePointPayload)>;

    struct Item
    {
        std::shared_ptr<TrackerLiveSegment> segment;
        TrackerLivePointPayload payload;
    };

    explicit LiveUploadQueue(Uploader uploader, QObject *parent = nullptr);
    ~LiveUploadQueue() override;

    void enqueue(const QString &deviceUuid, Item item);
    bool isIdle(const QString &deviceUuid) const;
    bool isIdle() const;
    int waitingCount(const QString &deviceUuid) const;
    // True when the tracker's uploads finished within `limit`.
    QCoro::Task<bool> waitIdle(QString deviceUuid, std::chrono::milliseconds limit);
    // Waits for every tracker's uploads, at most `limit` in all; whatever is left is given up
    // to the offline period of its segment.
    QCoro::Task<> drain(std::chrono::milliseconds limit);
    // Forgets every tracker's uploads (a new Live); replies still under way are ignored.
    void reset();

private:
    struct Lane;

    QCoro::Task<> pump(QString deviceUuid, quint64 generation);
    void finish(Lane &lane);
    void abandon(Lane &lane);
    static void applySuccess(TrackerLiveSegment &segment, qint64 timeMs);
    static void applyFailure(TrackerLiveSegment &segment, qint64 timeMs, const QString &error);
    // Opens the offline period of the segment for points it could not send, oldest to newest.
    static void leaveToGap(TrackerLiveSegment &segment, qint64 firstUnsentMs, qint64 lastUnsentMs);

    Uploader m_uploader;
    QHash<QString, std::shared_ptr<Lane>> m_lanes;
    quint64 m_generation = 0;
};
