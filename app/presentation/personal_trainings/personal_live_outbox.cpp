#include "presentation/personal_trainings/personal_live_outbox.h"

#include "core/json/json_value.h"
#include "presentation/tracker/live/tracker_live_models.h"
#include "presentation/tracker/services/player_personal_tracker_api.h"
#include "presentation/tracker/services/polar_heart_rate_ble_service.h"

#include <QCborArray>
#include <QDateTime>

namespace {

const QString kindKey = QStringLiteral("kind");
const QString pointKind = QStringLiteral("point");
const QString heartRateKind = QStringLiteral("hr");
const QString bodyKey = QStringLiteral("body");

bool isHeartRate(const PersonalLiveJournal::Item &item)
{
    return item.content.value(kindKey).toString() == heartRateKind;
}

template <class T>
void readOptional(const QCborMap &map, const char *key, std::optional<T> &target)
{
    const QCborValue value = map.value(QString::fromLatin1(key));
    if (value.isNull() || value.isUndefined())
        return;
    if constexpr (std::is_same_v<T, double>)
        target = value.toDouble();
    else if constexpr (std::is_same_v<T, qint64>)
        target = value.toInteger();
    else if constexpr (std::is_same_v<T, QString>)
        target = value.toString();
    else if constexpr (std::is_same_v<T, bool>)
        target = value.toInteger() != 0;
    else if constexpr (std::is_same_v<T, QCborMap>)
        target = value.toMap();
}

// The payload back from the JSON that encodePoint wrote (its own toJson keys).
TrackerLivePointPayload decodePoint(const QCborMap &json)
{
    TrackerLivePointPayload p;
    p.liveSessionId = json.value(QStringLiteral("live_session_id")).toInteger();
    p.clubId = json.value(QStringLiteral("club_id")).toInteger();
    p.teamId = json.value(QStringLiteral("team_id")).toInteger();
    readOptional(json, "player_id", p.playerId);
    p.deviceUuid = json.value(QStringLiteral("device_uuid")).toString();
    p.latitude = json.value(QStringLiteral("latitude")).toDouble();
    p.longitude = json.value(QStringLiteral("longitude")).toDouble();
    readOptional(json, "raw_latitude", p.rawLatitude);
    readOptional(json, "raw_longitude", p.rawLongitude);
    readOptional(json, "accepted_for_metrics", p.acceptedForMetrics);
    readOptional(json, "reject_reason", p.rejectReason);
    p.timeMs = json.value(QStringLiteral("time_ms")).toInteger();
    readOptional(json, "battery_percent", p.batteryPercent);
    readOptional(json, "field_x_m", p.fieldXM);
    readOptional(json, "field_y_m", p.fieldYM);
    p.speedKmh = json.value(QStringLiteral("speed_kmh")).toDouble();
    readOptional(json, "raw_speed_kmh", p.rawSpeedKmh);
    p.distanceDeltaM = json.value(QStringLiteral("distance_delta_m")).toDouble();
    p.totalDistanceM = json.value(QStringLiteral("total_distance_m")).toDouble();
    p.maxSpeedKmh = json.value(QStringLiteral("max_speed_kmh")).toDouble();
    p.avgSpeedKmh = json.value(QStringLiteral("avg_speed_kmh")).toDouble();
    readOptional(json, "meterage_per_min", p.meteragePerMin);
    readOptional(json, "load_score", p.loadScore);
    readOptional(json, "load_per_min", p.loadPerMin);
    readOptional(json, "fatigue_index", p.fatigueIndex);
    readOptional(json, "speed_drop_percent", p.speedDropPercent);
    readOptional(json, "hsr_distance_m", p.hsrDistanceM);
    readOptional(json, "hir_distance_m", p.hirDistanceM);
    readOptional(json, "vhir_distance_m", p.vhirDistanceM);
    readOptional(json, "sprint_distance_m", p.sprintDistanceM);
    readOptional(json, "run_distance_m", p.runDistanceM);
    readOptional(json, "walk_distance_m", p.walkDistanceM);
    readOptional(json, "run_duration_sec", p.runDurationSec);
    readOptional(json, "walk_duration_sec", p.walkDurationSec);
    readOptional(json, "sprint_duration_sec", p.sprintDurationSec);
    readOptional(json, "run_percent", p.runPercent);
    readOptional(json, "walk_percent", p.walkPercent);
    readOptional(json, "sprint_count", p.sprintCount);
    readOptional(json, "accel_count", p.accelCount);
    readOptional(json, "decel_count", p.decelCount);
    readOptional(json, "change_of_direction_count", p.changeOfDirectionCount);
    readOptional(json, "football_movement_score", p.footballMovementScore);
    readOptional(json, "metabolic_power_proxy", p.metabolicPowerProxy);
    readOptional(json, "duration_sec", p.durationSec);
    readOptional(json, "analysis_json", p.analysisJson);
    readOptional(json, "raw_hex", p.rawHex);
    return p;
}

HeartRateSample decodeHeartRate(const QCborMap &json)
{
    HeartRateSample sample;
    sample.deviceId = json.value(QStringLiteral("device_id")).toString();
    sample.deviceName = json.value(QStringLiteral("device_name")).toString();
    sample.bpm = int(json.value(QStringLiteral("bpm")).toInteger());
    if (json.value(QStringLiteral("battery_percent")).isInteger())
        sample.batteryPercent = int(json.value(QStringLiteral("battery_percent")).toInteger());
    if (json.value(QStringLiteral("sensor_contact")).isBool())
        sample.sensorContact = json.value(QStringLiteral("sensor_contact")).toBool();
    for (const QCborValue &rr : json.value(QStringLiteral("rr_intervals_ms")).toArray())
        sample.rrIntervalsMs.append(int(rr.toInteger()));
    sample.measuredAt = QDateTime::fromMSecsSinceEpoch(json.value(QStringLiteral("measured_at_ms")).toInteger(), Qt::UTC);
    return sample;
}

} // namespace

PersonalLiveOutbox::PersonalLiveOutbox(QString folder, PersonalLiveOwner owner)
    : m_owner(std::move(owner))
    , m_journal(std::make_unique<PersonalLiveJournal>(std::move(folder), m_owner.liveSessionId))
{
    m_journal->load();
    const auto pending = m_journal->pending();
    m_pendingHeartRate = int(std::count_if(pending.cbegin(), pending.cend(), isHeartRate));
}

PersonalLiveOutbox::~PersonalLiveOutbox() = default;

QCborMap PersonalLiveOutbox::encodePoint(const TrackerLivePointPayload &payload)
{
    QCborMap item;
    item.insert(kindKey, pointKind);
    item.insert(bodyKey, payload.toJson());
    return item;
}

QCborMap PersonalLiveOutbox::encodeHeartRate(const HeartRateSample &sample)
{
    QCborMap body;
    body.insert(QStringLiteral("device_id"), sample.deviceId);
    body.insert(QStringLiteral("device_name"), sample.deviceName);
    body.insert(QStringLiteral("bpm"), sample.bpm);
    body.insert(QStringLiteral("battery_percent"),
                sample.batteryPercent ? QCborValue(*sample.batteryPercent) : QCborValue(nullptr));
    body.insert(QStringLiteral("sensor_contact"),
                sample.sensorContact ? QCborValue(*sample.sensorContact) : QCborValue(nullptr));
    QCborArray rr;
    for (int interval : sample.rrIntervalsMs)
        rr.append(interval);
    body.insert(QStringLiteral("rr_intervals_ms"), rr);
    body.insert(QStringLiteral("measured_at_ms"), sample.measuredAt.toMSecsSinceEpoch());
    QCborMap item;
    item.insert(kindKey, heartRateKind);
    item.insert(bodyKey, body);
    return item;
}

void PersonalLiveOutbox::addPoint(const TrackerLivePointPayload &payload)
{
    m_journal->append(encodePoint(payload));
}

void PersonalLiveOutbox::addHeartRate(const HeartRateSample &sample)
{
    m_journal->append(encodeHeartRate(sample));
    ++m_pendingHeartRate;
}

int PersonalLiveOutbox::pendingCount() const
{
    return int(m_journal->pending().size());
}


QCoro::Task<PersonalLiveOutbox::Report> PersonalLiveOutbox::send(PlayerPersonalTrackerApi &api, int maxItems)
{
    Report report;
    while (report.sent < maxItems && !m_journal->pending().isEmpty()) {
        const PersonalLiveJournal::Item item = m_journal->pending().constFirst();
        const QCborMap body = item.content.value(bodyKey).toMap();
        const std::optional<qint64> club = m_owner.clubId >= 1 ? std::optional(m_owner.clubId) : std::nullopt;
        QString error;
        if (isHeartRate(item)) {
            const auto reply = co_await api.saveHeartRateSample(m_owner.activityType, club, m_owner.liveSessionId,
                                                                m_owner.playerId, decodeHeartRate(body),
                                                                m_owner.teamId, m_owner.userId);
            error = reply.ok() ? QString() : reply.error();
        } else {
            const auto reply = co_await api.saveLivePoint(m_owner.activityType, decodePoint(body), m_owner.userId);
            error = reply.ok() ? QString() : reply.error();
        }
        if (!error.isEmpty()) {
            report.failedKind = isHeartRate(item) ? Kind::heartRate : Kind::point;
            report.error = error;
            co_return report;
        }
        m_journal->acknowledge(item.sequence);
        ++report.sent;
        if (isHeartRate(item)) {
            ++report.heartRateSent;
            --m_pendingHeartRate;
        }
    }
    co_return report;
}

void PersonalLiveOutbox::discard()
{
    m_journal->remove();
    m_pendingHeartRate = 0;
}
