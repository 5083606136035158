#include "presentation/tracker/live/team_live_run_store.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString tag = QStringLiteral("[TEAM_LIVE][STORE]");

QJsonValue timeValue(const std::optional<QDateTime> &at)
{
    return at ? QJsonValue(at->toMSecsSinceEpoch()) : QJsonValue();
}

std::optional<QDateTime> timeFrom(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(value.toDouble()), Qt::UTC);
}

template <class T>
QJsonValue optionalValue(const std::optional<T> &value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

std::optional<qint64> integerFrom(const QJsonValue &value)
{
    return value.isDouble() ? std::optional<qint64>(qint64(value.toDouble())) : std::nullopt;
}

std::optional<double> realFrom(const QJsonValue &value)
{
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

QJsonObject bindingJson(const TeamTrackerBinding &binding)
{
    QJsonObject object{{QStringLiteral("player_id"), binding.playerId},
                       {QStringLiteral("player_name"), binding.playerName},
                       {QStringLiteral("device_uuid"), binding.deviceUuid},
                       {QStringLiteral("device_name"), binding.deviceName}};
    if (binding.batteryPercent)
        object.insert(QStringLiteral("battery_percent"), *binding.batteryPercent);
    return object;
}

TeamTrackerBinding bindingFrom(const QJsonObject &object)
{
    TeamTrackerBinding binding;
    binding.playerId = object.value(QStringLiteral("player_id")).toInteger();
    binding.playerName = object.value(QStringLiteral("player_name")).toString();
    binding.deviceUuid = object.value(QStringLiteral("device_uuid")).toString();
    binding.deviceName = object.value(QStringLiteral("device_name")).toString();
    if (const auto battery = integerFrom(object.value(QStringLiteral("battery_percent"))))
        binding.batteryPercent = *battery;
    return binding;
}

QJsonObject segmentJson(const TrackerLiveSegment &segment)
{
    QJsonArray gaps;
    for (const TrackerGap &gap : segment.gaps)
        gaps.append(gap.toJson().toJsonObject());
    QJsonObject object{
        {QStringLiteral("binding"), bindingJson(segment.binding)},
        {QStringLiteral("live_session_id"), optionalValue(segment.liveSessionId)},
        {QStringLiteral("live_session_is_local"), segment.liveSessionIsLocal},
        {QStringLiteral("started_at_ms"), timeValue(segment.startedAt)},
        {QStringLiteral("ended_at_ms"), timeValue(segment.endedAt)},
        {QStringLiteral("final_session_id"), optionalValue(segment.finalSessionId)},
        {QStringLiteral("stopped_live_session_id"), optionalValue(segment.stoppedLiveSessionId)},
        {QStringLiteral("empty_replies"), segment.emptyReplies},
        {QStringLiteral("recovery_job_created"), segment.recoveryJobCreated},
        {QStringLiteral("given_up"), segment.givenUp},
        {QStringLiteral("needs_recovery"), segment.needsRecovery},
        {QStringLiteral("gaps"), gaps},
        {QStringLiteral("offline_since_ms"), timeValue(segment.offlineSince)},
        {QStringLiteral("ble_gap_started_at_ms"), timeValue(segment.bleGapStartedAt)},
        {QStringLiteral("last_gps_at_ms"), timeValue(segment.lastGpsAt)},
        {QStringLiteral("last_saved_time_ms"), optionalValue(segment.lastSavedTimeMs)},
        {QStringLiteral("anchor_time_ms"), optionalValue(segment.anchorTimeMs)},
        {QStringLiteral("total_distance_m"), segment.totalDistanceM},
        {QStringLiteral("last_speed_kmh"), segment.lastSpeedKmh},
        {QStringLiteral("max_speed_kmh"), segment.maxSpeedKmh},
        {QStringLiteral("speed_sum_kmh"), segment.speedSumKmh},
        {QStringLiteral("speed_samples"), segment.speedSamples},
    };
    if (segment.lastPoint)
        object.insert(QStringLiteral("last_point"), segment.lastPoint->toJson());
    return object;
}

TrackerLiveSegment segmentFrom(const QJsonObject &object)
{
    TrackerLiveSegment segment;
    segment.binding = bindingFrom(object.value(QStringLiteral("binding")).toObject());
    segment.liveSessionId = integerFrom(object.value(QStringLiteral("live_session_id")));
    segment.liveSessionIsLocal = object.value(QStringLiteral("live_session_is_local")).toBool();
    segment.startedAt = timeFrom(object.value(QStringLiteral("started_at_ms")));
    segment.endedAt = timeFrom(object.value(QStringLiteral("ended_at_ms")));
    segment.finalSessionId = integerFrom(object.value(QStringLiteral("final_session_id")));
    segment.stoppedLiveSessionId = integerFrom(object.value(QStringLiteral("stopped_live_session_id")));
    segment.emptyReplies = object.value(QStringLiteral("empty_replies")).toInt();
    segment.recoveryJobCreated = object.value(QStringLiteral("recovery_job_created")).toBool();
    segment.givenUp = object.value(QStringLiteral("given_up")).toBool();
    segment.needsRecovery = object.value(QStringLiteral("needs_recovery")).toBool();
    for (const QJsonValue &value : object.value(QStringLiteral("gaps")).toArray()) {
        const QJsonObject gap = value.toObject();
        const auto from = timeFrom(gap.value(QStringLiteral("from_ms")));
        const auto to = timeFrom(gap.value(QStringLiteral("to_ms")));
        if (from && to)
            segment.gaps.append(TrackerGap{*from, *to});
    }
    segment.offlineSince = timeFrom(object.value(QStringLiteral("offline_since_ms")));
    segment.bleGapStartedAt = timeFrom(object.value(QStringLiteral("ble_gap_started_at_ms")));
    segment.lastGpsAt = timeFrom(object.value(QStringLiteral("last_gps_at_ms")));
    segment.lastSavedTimeMs = integerFrom(object.value(QStringLiteral("last_saved_time_ms")));
    segment.anchorTimeMs = integerFrom(object.value(QStringLiteral("anchor_time_ms")));
    segment.totalDistanceM = object.value(QStringLiteral("total_distance_m")).toDouble();
    segment.lastSpeedKmh = object.value(QStringLiteral("last_speed_kmh")).toDouble();
    segment.maxSpeedKmh = object.value(QStringLiteral("max_speed_kmh")).toDouble();
    segment.speedSumKmh = object.value(QStringLiteral("speed_sum_kmh")).toDouble();
    segment.speedSamples = object.value(QStringLiteral("speed_samples")).toInt();
    const QJsonObject point = object.value(QStringLiteral("last_point")).toObject();
    if (!point.isEmpty()) {
        ActionTrackerGpsPoint last;
        last.timeMs = integerFrom(point.value(QStringLiteral("time_ms"))).value_or(0);
        last.latitude = realFrom(point.value(QStringLiteral("latitude"))).value_or(0.0);
        last.longitude = realFrom(point.value(QStringLiteral("longitude"))).value_or(0.0);
        last.playerId = segment.binding.playerId;
        segment.lastPoint = last;
    }
    segment.lastActivityAt = segment.startedAt.value_or(QDateTime());
    return segment;
}

QJsonArray segmentsJson(const QList<TrackerLiveSegment> &segments)
{
    QJsonArray array;
    for (const TrackerLiveSegment &segment : segments)
        array.append(segmentJson(segment));
    return array;
}

QList<TrackerLiveSegment> segmentsFrom(const QJsonValue &value)
{
    QList<TrackerLiveSegment> segments;
    for (const QJsonValue &item : value.toArray())
        segments.append(segmentFrom(item.toObject()));
    return segments;
}

} // namespace

TeamLiveRunStore::TeamLiveRunStore(int clubId, int teamId)
    : m_path(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/team_live_runs/club_")
             + QString::number(clubId) + QStringLiteral("_team_") + QString::number(teamId) + QStringLiteral(".json"))
{
}

bool TeamLiveRunStore::save(const TeamLiveRunSnapshot &snapshot) const
{
    QJsonArray bindings;
    for (const TeamTrackerBinding &binding : snapshot.recoveryBindings)
        bindings.append(bindingJson(binding));
    QJsonObject offsets;
    for (auto it = snapshot.clockOffsetsMs.cbegin(); it != snapshot.clockOffsetsMs.cend(); ++it)
        offsets.insert(it.key(), it.value());
    const QJsonObject content{
        {QStringLiteral("running"), snapshot.running},
        {QStringLiteral("local_only"), snapshot.localOnly},
        {QStringLiteral("stopped_run_pending"), snapshot.stoppedRunPending},
        {QStringLiteral("local_run_stopped_at_ms"), timeValue(snapshot.localRunStoppedAt)},
        {QStringLiteral("client_session_key"), snapshot.clientSessionKey},
        {QStringLiteral("shared_run_id"), optionalValue(snapshot.sharedRunId)},
        {QStringLiteral("shared_member_token"), snapshot.sharedMemberToken},
        {QStringLiteral("closed_segments"), segmentsJson(snapshot.closedSegments)},
        {QStringLiteral("current_segments"), segmentsJson(snapshot.currentSegments)},
        {QStringLiteral("recovery_bindings"), bindings},
        {QStringLiteral("pending_recovery_keys"), QJsonArray::fromStringList(snapshot.pendingRecoveryKeys)},
        {QStringLiteral("clock_offsets_ms"), offsets},
    };
    // The time of saving is read back only for a running Live (when it was last known to run),
    // so a stopped run that has not changed is not written again.
    if (!snapshot.running && content == m_writtenContent && QFile::exists(m_path))
        return true;
    QJsonObject root = content;
    root.insert(QStringLiteral("saved_at_ms"), snapshot.savedAt.toMSecsSinceEpoch());
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        qWarning().noquote() << tag << "no folder for" << m_path;
        return false;
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson(QJsonDocument::Compact)) < 0
        || !file.commit()) {
        qWarning().noquote() << tag << "cannot write" << m_path << file.errorString();
        return false;
    }
    m_writtenContent = content;
    return true;
}

std::optional<TeamLiveRunSnapshot> TeamLiveRunStore::load() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        qWarning().noquote() << tag << "unreadable" << m_path;
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    TeamLiveRunSnapshot snapshot;
    snapshot.savedAt = timeFrom(root.value(QStringLiteral("saved_at_ms"))).value_or(QDateTime());
    snapshot.running = root.value(QStringLiteral("running")).toBool();
    snapshot.localOnly = root.value(QStringLiteral("local_only")).toBool();
    snapshot.stoppedRunPending = root.value(QStringLiteral("stopped_run_pending")).toBool();
    snapshot.localRunStoppedAt = timeFrom(root.value(QStringLiteral("local_run_stopped_at_ms")));
    snapshot.clientSessionKey = root.value(QStringLiteral("client_session_key")).toString();
    snapshot.sharedRunId = integerFrom(root.value(QStringLiteral("shared_run_id")));
    snapshot.sharedMemberToken = root.value(QStringLiteral("shared_member_token")).toString();
    snapshot.closedSegments = segmentsFrom(root.value(QStringLiteral("closed_segments")));
    snapshot.currentSegments = segmentsFrom(root.value(QStringLiteral("current_segments")));
    for (const QJsonValue &value : root.value(QStringLiteral("recovery_bindings")).toArray())
        snapshot.recoveryBindings.append(bindingFrom(value.toObject()));
    for (const QJsonValue &value : root.value(QStringLiteral("pending_recovery_keys")).toArray())
        snapshot.pendingRecoveryKeys.append(value.toString());
    const QJsonObject offsets = root.value(QStringLiteral("clock_offsets_ms")).toObject();
    for (auto it = offsets.constBegin(); it != offsets.constEnd(); ++it)
        snapshot.clockOffsetsMs.insert(it.key(), qint64(it.value().toDouble()));
    return snapshot;
}

void TeamLiveRunStore::clear() const
{
    QFile::remove(m_path);
}
