#include "presentation/tracker/live/team_tracker_live_types.h"

#include <algorithm>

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
        addGap(since, at);
        needsRecovery = true;
    }
}

void TrackerLiveSegment::addGap(const QDateTime &from, const QDateTime &to)
{
    TrackerGap merged{from, to};
    gaps.removeIf([&merged](const TrackerGap &gap) {
        if (gap.to < merged.from || merged.to < gap.from)
            return false;
        merged.from = std::min(merged.from, gap.from);
        merged.to = std::max(merged.to, gap.to);
        return true;
    });
    const auto later = std::find_if(gaps.begin(), gaps.end(), [&merged](const TrackerGap &gap) { return merged.to < gap.from; });
    gaps.insert(later, merged);
}

void TrackerLiveSegment::requireFullWindow(const QDateTime &end)
{
    needsRecovery = true;
    if (startedAt && end > *startedAt)
        gaps = {TrackerGap{*startedAt, end}};
}
