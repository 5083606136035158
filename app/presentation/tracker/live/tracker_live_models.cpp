#include "presentation/tracker/live/tracker_live_models.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/result.h"
#include "presentation/tracker/models/tracker_pro_models.h"
#include "presentation/tracker/models/tracker_json_readers.h"
#include "presentation/tracker/services/polar_heart_rate_ble_service.h"
#include "toolkit/clock.h"

#include <QCborArray>
#include <QDateTime>

#include <cmath>

namespace {

using tracker_json::orNull;

using json::Keys;

// The live rows' readings. "As text" is the value's text form with null as the empty text;
// "null" written out counts as no value where a reading is nullable.

bool isBlankText(const QString &trimmed)
{
    return trimmed.isEmpty() || trimmed == u"null";
}

std::optional<QString> nullableText(const QCborValue &value)
{
    const QString text = json::presentText(value).trimmed();
    if (isBlankText(text))
        return std::nullopt;
    return text;
}

std::optional<qint64> nullableInteger(const QCborValue &value)
{
    if (isBlankText(json::presentText(value).trimmed()))
        return std::nullopt;
    if (const auto whole = json::wholeByText(value))
        return whole;
    if (value.isDouble())
        return json::truncated(value.toDouble());
    return std::nullopt;
}

std::optional<double> nullableReal(const QCborValue &value)
{
    const QString text = json::presentText(value).trimmed();
    if (isBlankText(text))
        return std::nullopt;
    if (const auto parsed = json::parseReal(text))
        return parsed;
    if (value.isDouble() || value.isInteger()) {
        const double real = value.toDouble();
        if (std::isfinite(real))
            return real;
    }
    return std::nullopt;
}

// The decimal integer of the text form, else a number truncated toward zero, else 0.
qint64 integerOr0(const QCborValue &value)
{
    return json::numberTruncatedOrIntegerText(value, 0);
}

double realOr0(const QCborValue &value)
{
    return json::real(value).value_or(0.0);
}

bool truthAny(const QCborValue &value)
{
    if (value.isTrue())
        return true;
    const QString text = json::presentText(value).trimmed().toLower();
    return text == u"1" || text == u"true" || text == u"yes";
}

// The value of the first key that is not null, as text; `fallback` when every key is.
QString textOr(const QCborMap &row, Keys keys, const QString &fallback)
{
    const QCborValue value = json::firstPresent(row, keys);
    return json::isPresent(value) ? json::textForm(value) : fallback;
}

const Keys metricContainers{u"analysis_json", u"analysis",  u"metrics",     u"live_metrics", u"movement_profile",
                            u"football_movement_profile", u"zones", u"speed_zones", u"summary"};

std::optional<QCborMap> metricContainer(const QCborValue &value)
{
    if (value.isMap())
        return value.toMap();
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        if (!isBlankText(text))
            return json::parseObject(text.toUtf8());
    }
    return std::nullopt;
}

// The row, then every nested metric record depth first, parent before its children.
void collectMetricMaps(const QCborMap &map, QList<QCborMap> &into)
{
    into.append(map);
    for (const QStringView key : metricContainers) {
        if (const auto nested = metricContainer(map.value(key.toString())))
            collectMetricMaps(*nested, into);
    }
}

class MetricSearch
{
public:
    explicit MetricSearch(const QCborMap &row) { collectMetricMaps(row, m_maps); }

    // The first value above ±0.000001; else the first finite one seen (a zero); else 0.
    double real(Keys keys) const
    {
        std::optional<double> firstSeen;
        for (const QCborMap &map : m_maps) {
            for (const QStringView key : keys) {
                const QCborValue value = map.value(key.toString());
                if (!json::isPresent(value))
                    continue;
                const auto read = json::real(value);
                if (!read)
                    continue;
                if (std::abs(*read) > 0.000001)
                    return *read;
                if (!firstSeen)
                    firstSeen = read;
            }
        }
        return firstSeen.value_or(0.0);
    }

    // The first value that is not 0; else 0.
    qint64 integer(Keys keys) const
    {
        for (const QCborMap &map : m_maps) {
            for (const QStringView key : keys) {
                if (const qint64 read = integerOr0(map.value(key.toString())); read != 0)
                    return read;
            }
        }
        return 0;
    }

private:
    QList<QCborMap> m_maps;
};

bool containsAny(const QString &text, std::initializer_list<QStringView> needles)
{
    for (const QStringView needle : needles) {
        if (text.contains(needle))
            return true;
    }
    return false;
}

QCborValue flagOrNull(const std::optional<bool> &value)
{
    return value ? QCborValue(*value ? 1 : 0) : QCborValue(nullptr);
}

} // namespace

// --- TrackerLiveSessionModel ---

TrackerLiveSessionModel TrackerLiveSessionModel::fromJson(const QCborMap &row)
{
    const MetricSearch metrics(row);
    TrackerLiveSessionModel model;
    model.id = integerOr0(json::firstPresent(row, {u"id", u"live_session_id"}));
    model.playerId = nullableInteger(row.value(QStringLiteral("player_id")));
    model.playerName = nullableText(json::firstPresent(row, {u"player_name", u"name", u"full_name"}));
    model.avatarUrl = nullableText(json::firstPresent(row, {u"avatar_url", u"avatar", u"photo_url", u"photo"}));
    model.deviceUuid = textOr(row, {u"device_uuid", u"device_id", u"uuid"}, QString());
    model.deviceName = textOr(row, {u"device_name", u"tracker_name", u"name"}, model.deviceName);
    model.status = textOr(row, {u"status"}, model.status);
    model.source = textOr(row, {u"source"}, model.source);
    model.personalSession = truthAny(json::firstPresent(row, {u"personal_session", u"is_personal", u"personalSession"}));
    model.activityType = textOr(row, {u"activity_type"}, QString());
    model.totalDistanceM =
        metrics.real({u"total_distance_m", u"distance_m", u"distance", u"total_distance", u"session_distance_m"});
    model.maxSpeedKmh = metrics.real({u"max_speed_kmh", u"top_speed_kmh", u"max_speed"});
    model.avgSpeedKmh = metrics.real({u"avg_speed_kmh", u"average_speed_kmh", u"avg_speed"});
    model.meteragePerMin =
        metrics.real({u"meterage_per_min", u"meters_per_minute", u"meters_per_min", u"m_per_min", u"distance_per_min"});
    model.loadScore = metrics.real({u"load_score", u"player_load", u"player_load_estimate", u"load"});
    model.hirDistanceM = metrics.real({u"hir_distance_m", u"hir_m", u"hir", u"run_distance_m", u"high_intensity_run_m"});
    model.vhirDistanceM = metrics.real({u"vhir_distance_m", u"vhir_m", u"vhir", u"very_high_intensity_distance_m"});
    model.sprintDistanceM = metrics.real({u"sprint_distance_m", u"sprint_distance", u"sprint_m", u"sprints_distance_m"});
    model.sprintCount = metrics.integer({u"sprint_count", u"sprints_count", u"sprints"});
    model.accelCount = metrics.integer(
        {u"accel_count", u"acc_count", u"acc", u"accelerations", u"acceleration_count", u"accelerations_count"});
    model.decelCount = metrics.integer(
        {u"decel_count", u"dec_count", u"dec", u"decelerations", u"deceleration_count", u"decelerations_count"});
    model.changeOfDirectionCount = metrics.integer(
        {u"change_of_direction_count", u"cod_count", u"cod", u"turn_count", u"turns", u"change_of_direction"});
    model.durationSec = metrics.integer({u"duration_sec", u"duration_seconds", u"session_duration_sec"});
    model.lastLatitude = nullableReal(json::firstPresent(row, {u"last_latitude", u"latitude", u"lat"}));
    model.lastLongitude = nullableReal(json::firstPresent(row, {u"last_longitude", u"longitude", u"lng", u"lon"}));
    model.lastFieldXM = nullableReal(json::firstPresent(row, {u"last_field_x_m", u"field_x_m", u"x_m"}));
    model.lastFieldYM = nullableReal(json::firstPresent(row, {u"last_field_y_m", u"field_y_m", u"y_m"}));
    model.lastSpeedKmh = metrics.real({u"last_speed_kmh", u"speed_kmh", u"current_speed_kmh", u"speed"});
    model.lastSeenAt = nullableText(json::firstPresent(row, {u"last_seen_at", u"updated_at", u"last_point_at"}));

    if (!(model.maxSpeedKmh > 0))
        model.maxSpeedKmh = model.lastSpeedKmh;
    if (!(model.vhirDistanceM > 0))
        model.vhirDistanceM =
            metrics.real({u"hsr_distance_m", u"high_speed_distance_m", u"high_intensity_distance_m"});
    return model;
}

bool TrackerLiveSessionModel::isOnline() const
{
    return isOnlineAt(toolkit::Clock::instance().now());
}

bool TrackerLiveSessionModel::isOnlineAt(const QDateTime &nowUtc) const
{
    const QString state = status.trimmed().toLower();
    if (state != u"active" && state != u"online" && state != u"live")
        return false;
    const auto lastSignal = trackerServerUtc(QCborValue(lastSeenAt.value_or(QString())));
    if (!lastSignal)
        return false;
    const qint64 ageSeconds = lastSignal->msecsTo(nowUtc) / 1000; // truncated toward zero
    return ageSeconds >= -15 && ageSeconds <= 45;
}

bool TrackerLiveSessionModel::belongsToPersonalOrPhoneLive() const
{
    if (personalSession)
        return true;
    const QString kind = source.trimmed().toLower();
    if (containsAny(kind, {u"personal", u"player_phone", u"mobile_phone"}))
        return true;
    const QString name = deviceName.trimmed().toLower();
    if (containsAny(name, {u"iphone", u"android", u"телефон", u"phone", u"sberbox"}))
        return !kind.contains(u"team");
    return false;
}

// --- TrackerLiveEventModel ---

TrackerLiveEventModel TrackerLiveEventModel::fromJson(const QCborMap &entry)
{
    TrackerLiveEventModel event;
    event.playerId = nullableInteger(entry.value(QStringLiteral("player_id")));
    event.playerName = textOr(entry, {u"player_name", u"name"}, event.playerName);
    if (const QCborValue type = entry.value(QStringLiteral("type")); json::isPresent(type))
        event.type = json::textForm(type).trimmed();
    if (const QCborValue severity = entry.value(QStringLiteral("severity")); json::isPresent(severity))
        event.severity = json::textForm(severity).trimmed().toLower();
    event.title = textOr(entry, {u"title"}, event.title);
    event.detail = textOr(entry, {u"detail"}, QString());
    event.timeMs = integerOr0(entry.value(QStringLiteral("time_ms")));
    event.latitude = nullableReal(json::firstPresent(entry, {u"latitude", u"lat"}));
    event.longitude = nullableReal(json::firstPresent(entry, {u"longitude", u"lng", u"lon"}));
    event.speedKmh = realOr0(entry.value(QStringLiteral("speed_kmh")));
    event.loadScore = realOr0(entry.value(QStringLiteral("load_score")));

    const QCborValue eventId = entry.value(QStringLiteral("event_id"));
    if (json::isPresent(eventId)) {
        event.eventId = json::textForm(eventId);
    } else {
        const qint64 pointId = integerOr0(json::firstPresent(entry, {u"point_id", u"source_id", u"id"}));
        event.eventId = QString::number(pointId) + u':' + event.type;
    }
    return event;
}

// --- TrackerLiveEventsPage ---

Result<TrackerLiveEventsPage> TrackerLiveEventsPage::fromJson(const QCborMap &reply)
{
    TrackerLiveEventsPage page;
    const QCborValue events = reply.value(QStringLiteral("events"));
    if (json::isPresent(events) && !events.isArray())
        return Result<TrackerLiveEventsPage>::failure(QStringLiteral("Некорректный ответ сервера: \"events\" не список"));
    for (const QCborMap &entry : json::objectElements(events))
        page.events.append(TrackerLiveEventModel::fromJson(entry));

    const QCborValue summary = reply.value(QStringLiteral("player_summary"));
    if (summary.isMap()) {
        const QCborMap map = summary.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            const qint64 player = json::wholeByText(it.key()).value_or(0);
            if (player > 0 && it.value().isMap())
                page.playerSummary.insert(player, it.value().toMap());
        }
    } else if (summary.isArray()) {
        for (const QCborMap &row : json::objectElements(summary)) {
            const qint64 player = json::wholeByText(row.value(QStringLiteral("player_id"))).value_or(0);
            if (player > 0)
                page.playerSummary.insert(player, row);
        }
    }
    page.lastPointId = json::wholeByText(reply.value(QStringLiteral("last_point_id"))).value_or(0);
    return page;
}

// --- TrackerLivePointPayload ---

QCborMap TrackerLivePointPayload::toJson() const
{
    QCborMap map;
    const auto put = [&map](const char *key, const QCborValue &value) { map.insert(QString::fromLatin1(key), value); };
    put("live_session_id", liveSessionId);
    put("club_id", clubId);
    put("team_id", teamId);
    put("player_id", orNull(playerId));
    put("device_uuid", deviceUuid);
    put("latitude", latitude);
    put("longitude", longitude);
    put("raw_latitude", orNull(rawLatitude));
    put("raw_longitude", orNull(rawLongitude));
    put("accepted_for_metrics", flagOrNull(acceptedForMetrics));
    put("reject_reason", orNull(rejectReason));
    put("time_ms", timeMs);
    put("battery_percent", orNull(batteryPercent));
    put("field_x_m", orNull(fieldXM));
    put("field_y_m", orNull(fieldYM));
    put("speed_kmh", speedKmh);
    put("raw_speed_kmh", orNull(rawSpeedKmh));
    put("distance_delta_m", distanceDeltaM);
    put("total_distance_m", totalDistanceM);
    put("distance_m", totalDistanceM);
    put("max_speed_kmh", maxSpeedKmh);
    put("avg_speed_kmh", avgSpeedKmh);
    put("meterage_per_min", orNull(meteragePerMin));
    put("meters_per_minute", orNull(meteragePerMin));
    put("load_score", orNull(loadScore));
    put("load_per_min", orNull(loadPerMin));
    put("fatigue_index", orNull(fatigueIndex));
    put("speed_drop_percent", orNull(speedDropPercent));
    put("hsr_distance_m", orNull(hsrDistanceM));
    put("hir_distance_m", orNull(hirDistanceM));
    put("vhir_distance_m", orNull(vhirDistanceM));
    put("sprint_distance_m", orNull(sprintDistanceM));
    put("run_distance_m", orNull(runDistanceM));
    put("walk_distance_m", orNull(walkDistanceM));
    put("run_duration_sec", orNull(runDurationSec));
    put("walk_duration_sec", orNull(walkDurationSec));
    put("sprint_duration_sec", orNull(sprintDurationSec));
    put("run_percent", orNull(runPercent));
    put("walk_percent", orNull(walkPercent));
    put("sprint_count", orNull(sprintCount));
    put("accel_count", orNull(accelCount));
    put("decel_count", orNull(decelCount));
    put("change_of_direction_count", orNull(changeOfDirectionCount));
    put("football_movement_score", orNull(footballMovementScore));
    put("metabolic_power_proxy", orNull(metabolicPowerProxy));
    put("duration_sec", orNull(durationSec));
    put("analysis_json", analysisJson ? QCborValue(*analysisJson) : QCborValue(nullptr));
    put("raw_hex", orNull(rawHex));
    return trackerLiveWithoutNulls(map);
}

QCborMap trackerLiveWithoutNulls(const QCborMap &map)
{
    QCborMap cleaned;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.value().isNull())
            cleaned.insert(it.key(), it.value());
    }
    return cleaned;
}

void appendHeartRateFields(QCborMap &body, const HeartRateSample &sample)
{
    QCborArray intervals;
    for (const int rr : sample.rrIntervalsMs)
        intervals.append(rr);
    body.insert(QStringLiteral("device_uuid"), sample.deviceId);
    body.insert(QStringLiteral("device_name"), sample.deviceName);
    body.insert(QStringLiteral("bpm"), sample.bpm);
    body.insert(QStringLiteral("battery_percent"), orNull(sample.batteryPercent));
    body.insert(QStringLiteral("sensor_contact"), flagOrNull(sample.sensorContact));
    body.insert(QStringLiteral("rr_intervals_ms"), intervals);
    body.insert(QStringLiteral("measured_at"),
                sample.measuredAt.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")));
}
