#include "presentation/tracker/live/team_tracker_live_types.h"

namespace {

// Whole milliseconds, rounded towards minus infinity.
qint64 floorMs(const QDateTime &at)
{
    return at.toMSecsSinceEpoch();
}

} // namespace

QCborMap TrackerGap::toJson() const
{
    QCborMap map;
    map.insert(QStringLiteral("from_ms"), floorMs(from));
    map.insert(QStringLiteral("to_ms"), floorMs(to));
    return map;
}

std::optional<qint64> TrackerLiveSegment::serverSessionId() const
{
    if (liveSessionId && !liveSessionIsLocal)
        return liveSessionId;
    return stoppedLiveSessionId;
}

void TrackerLiveSegment::openOfflinePeriod(const QDateTime &since)
{
    if (!offlineSince)
        offlineSince = since;
    needsRecovery = true;
}

void TrackerLiveSegment::closeOfflinePeriod(const QDateTime &at)
{
    if (!offlineSince)
        return;
    const QDateTime since = *offlineSince;
    offlineSince.reset();
    unsentUntilMs.reset();
    if (at > since) {
        gaps.append(TrackerGap{since, at});
        needsRecovery = true;
    }
}

void TrackerLiveSegment::requireFullWindow(const QDateTime &end)
{
    needsRecovery = true;
    if (startedAt && end > *startedAt)
        gaps = {TrackerGap{*startedAt, end}};
}
