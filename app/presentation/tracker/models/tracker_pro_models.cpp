#include "presentation/tracker/models/tracker_pro_models.h"

#include "core/json/json_record.h"
#include "core/json/ordered_json.h"
#include "presentation/tracker/models/tracker_json_readers.h"
#include "toolkit/clock.h"

#include <QCborArray>
#include <QColor>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

using tracker_json::firstNonEmpty;
using tracker_json::oneFlag;
using tracker_json::orNull;
using tracker_json::scalarTextOr;

// The tracker server's reading rules, composed from the shared JSON readers. An alias chain
// (JsonRecord::value) stops at the first present value even when it is empty or unreadable;
// a typed JsonRecord reader (truncatedInteger: the server's "any integer") tries the next key.

qint64 wholeByTextOr(const QCborValue &value, qint64 fallback)
{
    return json::wholeByText(value).value_or(fallback);
}

double realOr(const QCborValue &value, double fallback)
{
    return json::real(value).value_or(fallback);
}

std::optional<QString> nonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<QString> photoAny(const QCborMap &object)
{
    return nonEmpty(firstNonEmpty(object, {u"photo", u"avatar", u"image", u"photo_url", u"avatar_url", u"user_photo",
                                           u"profile_photo", u"player_photo"}));
}

// "safe top speed": a recorded speed above 36 km/h is a GPS glitch and counts as none.
double safeTrackerMaxSpeedKmh(const QCborValue &value)
{
    const double speed = json::real(value).value_or(0.0);
    if (speed < 0.0 || speed > 36.0)
        return 0.0;
    return speed;
}

std::optional<QString> playerNameOf(const QCborMap &object)
{
    return nonEmpty(firstNonEmpty(object, {u"player_name", u"full_name", u"fullName", u"name", u"fio"}));
}

// Marked nearby by the server and seen from 15 s in the future to 90 s ago.
bool looksNearby(const JsonRecord &record)
{
    const bool marked = json::textForm(record.value({u"is_nearby", u"nearby"})) == u"1"
        || record.map().value(QStringLiteral("is_nearby")).isTrue();
    if (!marked)
        return false;
    const auto seen = trackerServerUtc(record.value({u"nearby_at", u"last_seen_at", u"updated_at", u"created_at"}));
    if (!seen)
        return false;
    const qint64 ageSeconds = (toolkit::Clock::instance().nowMs() - seen->toMSecsSinceEpoch()) / 1000;
    return ageSeconds >= -15 && ageSeconds <= 90;
}

// Ids and names of the players who took part in a session, gathered from whichever shape
// the server used: lists of objects, lists of ids or names, JSON texts, comma lists.
class Participants
{
public:
    QList<qint64> ids;
    QStringList names;

    void addValue(const QCborValue &value, int depth = 0)
    {
        if (depth > 16)
            return;
        if (value.isString()) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                return;
            if (const auto parsed = OrderedJson::parse(text.toUtf8())) {
                addValue(*parsed, depth + 1);
                return;
            }
            for (const QString &part : text.split(u',')) {
                const QString piece = part.trimmed();
                const auto id = json::parseInteger(piece);
                if (id && *id >= 1)
                    addId(*id);
                else
                    addName(piece);
            }
            return;
        }
        if (value.isMap()) {
            const JsonRecord object(value.toMap());
            const QCborValue nested = object.value({u"items", u"players", u"participants"});
            if (json::isPresent(nested)) {
                addValue(nested, depth + 1);
                return;
            }
            QCborArray values;
            for (auto it = object.map().begin(); it != object.map().end(); ++it)
                values.append(it.value());
            addValue(values, depth + 1);
            return;
        }
        if (value.isArray()) {
            for (const QCborValue &element : value.toArray()) {
                if (element.isMap()) {
                    const JsonRecord row(element.toMap());
                    addId(row.truncatedInteger({u"player_id", u"playerId", u"id", u"user_id", u"userId"}).value_or(0));
                    addName(firstNonEmpty(row.map(), {u"player_name", u"full_name", u"fullName", u"name", u"fio"}));
                    continue;
                }
                const auto id = json::wholeByText(element);
                if (id && *id > 0)
                    addId(*id);
                else
                    addName(scalarTextOr(element));
            }
        }
    }

    void addId(qint64 id)
    {
        if (id > 0 && !ids.contains(id))
            ids.append(id);
    }

    void addName(const QString &name)
    {
        const QString text = name.trimmed();
        if (text.isEmpty() || text == u"null")
            return;
        for (const QString &known : std::as_const(names)) {
            if (known.compare(text, Qt::CaseInsensitive) == 0)
                return;
        }
        names.append(text);
    }
};

bool sessionLooksPersonal(const JsonRecord &record)
{
    for (const QStringView key : {u"personal_session", u"is_personal"}) {
        const QString text = scalarTextOr(record.map().value(key.toString())).trimmed().toLower();
        if (text == u"1" || text == u"true" || text == u"yes")
            return true;
    }
    const QString kind =
        scalarTextOr(record.value({u"session_kind", u"source", u"activity_source", u"started_by_role"}))
            .trimmed()
            .toLower();
    return kind.contains(u"personal") || kind.contains(u"player_tracker") || kind == u"player";
}

QString sessionGroupKeyAny(const QCborMap &object)
{
    const QString key = firstNonEmpty(
        object, {u"team_session_id", u"teamSessionId", u"session_group_id", u"sessionGroupId", u"group_session_id",
                 u"groupSessionId", u"team_training_id", u"teamTrainingId", u"team_live_group_id", u"teamLiveGroupId",
                 u"session_batch_id", u"sessionBatchId", u"training_id", u"trainingId", u"workout_id", u"workoutId",
                 u"batch_id", u"batchId", u"live_batch_id", u"liveBatchId", u"parent_session_id", u"parentSessionId"});
    const QString lower = key.toLower();
    if (lower == u"0" || lower == u"-" || lower == u"null")
        return {};
    return key;
}

const QList<TrackerSpeedPreset> &speedPresets()
{
    static const QList<TrackerSpeedPreset> presets{
        {QStringLiteral("u13"), QStringLiteral("U13 / Академия"), 1.2, 3.0, 4.0, 5.5, 1.8},
        {QStringLiteral("u17"), QStringLiteral("U17 / Полупрофи"), 1.5, 3.5, 5.0, 6.4, 2.0},
        {QStringLiteral("pro"), QStringLiteral("Профи / Элита"), 1.8, 4.0, 5.5, 7.0, 2.5},
    };
    return presets;
}

} // namespace

std::optional<QDateTime> trackerServerUtc(const QCborValue &value)
{
    QString text = scalarTextOr(value).trimmed();
    if (text.isEmpty() || text.compare(u"null", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const qsizetype blank = text.indexOf(u' ');
    if (blank >= 0)
        text[blank] = u'T';
    const QDateTime parsed = QDateTime::fromString(text.toUpper(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    if (parsed.timeSpec() == Qt::LocalTime)
        return QDateTime(parsed.date(), parsed.time(), Qt::UTC);
    return parsed.toUTC();
}

// --- TrackerFieldModel ---

bool TrackerFieldModel::hasCalibration() const
{
    return cornerALat && cornerALng && cornerBLat && cornerBLng && cornerCLat && cornerCLng && cornerDLat && cornerDLng;
}

TrackerFieldModel TrackerFieldModel::fromJson(const QCborMap &json)
{
    const JsonRecord record(json);
    TrackerFieldModel field;
    field.id = json::wholeByText(record.value({u"id"}));
    field.clubId = json::wholeByText(record.value({u"club_id", u"clubId"}));
    field.teamId = json::wholeByText(record.value({u"team_id", u"teamId"}));
    field.title = scalarTextOr(record.value({u"title", u"name"}), field.title);
    field.lengthM = realOr(record.value({u"length_m"}), 105.0);
    field.widthM = realOr(record.value({u"width_m"}), 68.0);
    field.cornerALat = record.real({u"corner_a_lat"});
    field.cornerALng = record.real({u"corner_a_lng"});
    field.cornerBLat = record.real({u"corner_b_lat"});
    field.cornerBLng = record.real({u"corner_b_lng"});
    field.cornerCLat = record.real({u"corner_c_lat"});
    field.cornerCLng = record.real({u"corner_c_lng"});
    field.cornerDLat = record.real({u"corner_d_lat"});
    field.cornerDLng = record.real({u"corner_d_lng"});
    field.isDefault = oneFlag(record.value({u"is_default"}));
    return field;
}

QCborMap TrackerFieldModel::toOrderedJson(std::optional<qint64> overrideClubId, std::optional<qint64> overrideTeamId) const
{
    QCborMap map;
    map.insert(QStringLiteral("id"), orNull(id));
    map.insert(QStringLiteral("club_id"), orNull(overrideClubId ? overrideClubId : clubId));
    map.insert(QStringLiteral("team_id"), orNull(overrideTeamId ? overrideTeamId : teamId));
    map.insert(QStringLiteral("title"), title);
    map.insert(QStringLiteral("length_m"), lengthM);
    map.insert(QStringLiteral("width_m"), widthM);
    map.insert(QStringLiteral("corner_a_lat"), orNull(cornerALat));
    map.insert(QStringLiteral("corner_a_lng"), orNull(cornerALng));
    map.insert(QStringLiteral("corner_b_lat"), orNull(cornerBLat));
    map.insert(QStringLiteral("corner_b_lng"), orNull(cornerBLng));
    map.insert(QStringLiteral("corner_c_lat"), orNull(cornerCLat));
    map.insert(QStringLiteral("corner_c_lng"), orNull(cornerCLng));
    map.insert(QStringLiteral("corner_d_lat"), orNull(cornerDLat));
    map.insert(QStringLiteral("corner_d_lng"), orNull(cornerDLng));
    map.insert(QStringLiteral("is_default"), isDefault);
    return map;
}

QJsonObject TrackerFieldModel::toJson(std::optional<qint64> overrideClubId, std::optional<qint64> overrideTeamId) const
{
    return toOrderedJson(overrideClubId, overrideTeamId).toJsonObject();
}

// --- TrackerDeviceModel ---

TrackerDeviceModel TrackerDeviceModel::fromJson(const QCborMap &json)
{
    const JsonRecord record(json);
    TrackerDeviceModel device;
    device.id = json::wholeByText(record.value({u"id"}));
    device.clubId = json::wholeByText(record.value({u"club_id", u"clubId"}));
    device.teamId = json::wholeByText(record.value({u"team_id", u"teamId"}));
    device.playerId = json::wholeByText(record.value({u"player_id", u"playerId"}));
    device.deviceUuid = scalarTextOr(record.value({u"device_uuid", u"device_id", u"uuid"}), QString());
    device.deviceName = scalarTextOr(record.value({u"device_name", u"name"}), device.deviceName);
    device.batteryPercent = json::wholeByText(record.value({u"battery_percent"}));
    device.isNearby = looksNearby(record);
    device.playerName = playerNameOf(json);
    return device;
}

// --- TrackerPlayerOption ---

QString TrackerPlayerOption::legacySurnameFirst(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList parts = text.split(blanks, Qt::SkipEmptyParts);
    if (parts.size() >= 2)
        parts.prepend(parts.takeLast());
    return parts.join(u' ').trimmed();
}

TrackerPlayerOption TrackerPlayerOption::fromJson(const QCborMap &json)
{
    const JsonRecord record(json);
    TrackerPlayerOption option;
    option.id = record.truncatedInteger({u"id", u"player_id", u"playerId", u"user_id"}).value_or(0);

    const QString firstName = scalarTextOr(record.value({u"first_name", u"firstName"})).trimmed();
    const QString surname = scalarTextOr(record.value({u"last_name", u"lastName"})).trimmed();
    QStringList nameParts;
    if (!surname.isEmpty())
        nameParts.append(surname);
    if (!firstName.isEmpty())
        nameParts.append(firstName);
    const QString fullName = nameParts.join(u' ');
    const QString plainPlayerName = firstNonEmpty(json, {u"player_name"});
    const QString anyName = firstNonEmpty(json, {u"player_name", u"name", u"full_name", u"fullName"}, fullName).trimmed();

    if (!fullName.isEmpty())
        option.name = fullName;
    else if (!anyName.isEmpty())
        option.name = anyName;

    QString display = firstNonEmpty(json, {u"display_name", u"displayName"});
    if (display.isEmpty())
        display = !fullName.isEmpty() ? fullName
                                      : legacySurnameFirst(!plainPlayerName.isEmpty() ? plainPlayerName : anyName);
    option.displayName = nonEmpty(display);

    option.avatar = photoAny(json);
    option.number = nonEmpty(firstNonEmpty(json, {u"jersey_number", u"number", u"shirt_number"}));
    const QString position = scalarTextOr(record.value({u"position"}));
    if (!position.trimmed().isEmpty())
        option.position = position;

    const auto addIdentity = [&option](qint64 id) {
        if (id > 0 && !option.identityIds.contains(id))
            option.identityIds.append(id);
    };
    for (const QStringView key :
         {u"id", u"player_id", u"playerId", u"user_id", u"userId", u"owner_user_id", u"ownerUserId"})
        addIdentity(record.truncatedInteger({key}).value_or(0));
    addIdentity(option.id);
    return option;
}

QCborMap TrackerPlayerOption::toOrderedJson() const
{
    QCborMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("name"), name);
    map.insert(QStringLiteral("display_name"), orNull(displayName));
    map.insert(QStringLiteral("avatar"), orNull(avatar));
    map.insert(QStringLiteral("number"), orNull(number));
    map.insert(QStringLiteral("position"), orNull(position));
    QCborArray ids;
    for (const qint64 identity : identityIds)
        ids.append(identity);
    map.insert(QStringLiteral("identity_ids"), ids);
    return map;
}

QJsonObject TrackerPlayerOption::toJson() const
{
    return toOrderedJson().toJsonObject();
}

// --- TrackerSessionModel ---

TrackerSessionModel TrackerSessionModel::fromJson(const QCborMap &json)
{
    const JsonRecord record(json);
    TrackerSessionModel session;
    session.id = wholeByTextOr(record.value({u"id"}), 0);
    session.playerId = record.truncatedInteger({u"player_id", u"playerId", u"user_id"});
    session.playerName = playerNameOf(json);
    session.deviceName = scalarTextOr(record.value({u"device_name"}), session.deviceName);
    session.source = scalarTextOr(record.value({u"source", u"session_source", u"device_source"}), QString());
    session.title = scalarTextOr(record.value({u"title"}), session.title);
    session.createdAt = scalarTextOr(record.value({u"created_at"}), QString());
    session.processingStatus = scalarTextOr(record.value({u"processing_status"}), session.processingStatus);
    session.distanceM = realOr(record.value({u"distance_m", u"total_distance_m", u"distance"}), 0.0);
    session.maxSpeedKmh = safeTrackerMaxSpeedKmh(record.value({u"max_speed_kmh", u"top_speed_kmh"}));
    session.avgSpeedKmh = realOr(record.value({u"avg_speed_kmh"}), 0.0);
    session.meteragePerMin = realOr(record.value({u"meterage_per_min", u"meters_per_minute"}), 0.0);
    session.hsrDistanceM = realOr(record.value({u"hsr_distance_m", u"high_speed_distance_m"}), 0.0);
    session.hirDistanceM = realOr(record.value({u"hir_distance_m"}), 0.0);
    session.vhirDistanceM = realOr(record.value({u"vhir_distance_m"}), 0.0);
    session.sprintDistanceM = realOr(record.value({u"sprint_distance_m"}), 0.0);
    session.sprintCount = record.truncatedInteger({u"sprint_count", u"sprints_count", u"sprints"}).value_or(0);
    session.accelCount = wholeByTextOr(record.value({u"accel_count", u"acceleration_count"}), 0);
    session.decelCount = wholeByTextOr(record.value({u"decel_count", u"deceleration_count"}), 0);
    session.durationSec = wholeByTextOr(record.value({u"duration_sec"}), 0);
    session.loadScore = realOr(record.value({u"load_score", u"tracker_load", u"hr_load"}), 0.0);
    session.loadPerMin = realOr(record.value({u"load_per_min"}), 0.0);
    session.personalSession = sessionLooksPersonal(record);
    session.heartRateSamplesCount = wholeByTextOr(record.value({u"heart_rate_samples_count", u"hr_samples_count"}), 0);
    session.polarDurationSec = record
                                   .truncatedInteger({u"polar_duration_sec", u"heart_rate_duration_sec",
                                                      u"hr_duration_sec", u"polar_work_sec"})
                                   .value_or(0);
    session.gpsDurationSec =
        record.truncatedInteger({u"gps_duration_sec", u"tracker_duration_sec", u"gps_work_sec", u"device_duration_sec"})
            .value_or(0);

    Participants participants;
    for (const QStringView key : {u"players", u"participants", u"session_players", u"members", u"player_ids",
                                  u"participant_ids", u"players_ids", u"athlete_ids", u"player_names",
                                  u"participant_names"})
        participants.addValue(json.value(key.toString()));
    participants.addId(session.playerId.value_or(0));
    participants.addName(firstNonEmpty(json, {u"player_name", u"full_name", u"fullName", u"name", u"fio"}));
    session.participantIds = participants.ids;
    session.participantNames = participants.names;
    session.participantsCount = record
                                    .truncatedInteger({u"players_count", u"player_count", u"participants_count",
                                                       u"participantsCount", u"members_count", u"athletes_count"})
                                    .value_or(participants.ids.size());
    session.sessionGroupKey = sessionGroupKeyAny(json);
    return session;
}

// --- TrackerSpeedSettings ---

QString TrackerSpeedSettings::normalizePreset(const QString &value)
{
    const QString text = value.trimmed().toLower();
    if (text == u"u13" || text == u"academy" || text == u"дети")
        return QStringLiteral("u13");
    if (text == u"u17" || text == u"semi-pro" || text == u"semipro")
        return QStringLiteral("u17");
    if (text == u"pro" || text == u"elite" || text == u"профи")
        return QStringLiteral("pro");
    if (text == u"custom" || text == u"manual" || text == u"свой")
        return QStringLiteral("custom");
    if (text.isEmpty() || text == u"youth")
        return QStringLiteral("youth");
    QString cleaned = text;
    for (QChar &character : cleaned) {
        const char16_t unit = character.unicode();
        const bool allowed = (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9') || unit == u'_'
            || unit == u'-';
        if (!allowed)
            character = u'_';
    }
    return cleaned.left(24);
}

QString TrackerSpeedSettings::normalizePreset(const QCborValue &value)
{
    return normalizePreset(scalarTextOr(value));
}

QString TrackerSpeedSettings::presetTitle(const QString &preset)
{
    const QString name = normalizePreset(preset);
    if (const auto values = presetValues(name))
        return values->title;
    if (name == u"custom")
        return QStringLiteral("Свой");
    return QStringLiteral("Юношеский");
}

std::optional<TrackerSpeedPreset> TrackerSpeedSettings::presetValues(const QString &preset)
{
    const QString name = normalizePreset(preset);
    for (const TrackerSpeedPreset &candidate : speedPresets()) {
        if (candidate.name == name)
            return candidate;
    }
    return std::nullopt;
}

TrackerSpeedSettings TrackerSpeedSettings::fromJson(const QCborMap &json)
{
    const JsonRecord record(json);
    TrackerSpeedSettings settings;
    settings.preset = normalizePreset(record.value({u"preset"}));
    settings.jogRuleMps = record.realOr({u"jog_rule_mps"}, 1.2);
    settings.mediumRuleMps = record.realOr({u"medium_rule_mps"}, 3.0);
    settings.highRuleMps = record.realOr({u"high_rule_mps"}, 5.0);
    settings.sprintRuleMps = record.realOr({u"sprint_rule_mps"}, 5.5);
    settings.sprintTimeSec = record.realOr({u"sprint_time_sec"}, 2.0);
    settings.accelerationRuleMps2 = record.realOr({u"acceleration_rule_mps2"}, 0.3);
    // An absent flag counts as "1".
    const QCborValue trace = record.value({u"is_sprint_trace_mode"});
    settings.isSprintTraceMode = !json::isPresent(trace) || oneFlag(trace);
    return settings;
}

QCborMap TrackerSpeedSettings::toOrderedJson() const
{
    QCborMap map;
    map.insert(QStringLiteral("preset"), normalizePreset(preset));
    map.insert(QStringLiteral("jog_rule_mps"), jogRuleMps);
    map.insert(QStringLiteral("medium_rule_mps"), mediumRuleMps);
    map.insert(QStringLiteral("high_rule_mps"), highRuleMps);
    map.insert(QStringLiteral("sprint_rule_mps"), sprintRuleMps);
    map.insert(QStringLiteral("sprint_time_sec"), sprintTimeSec);
    map.insert(QStringLiteral("acceleration_rule_mps2"), accelerationRuleMps2);
    map.insert(QStringLiteral("is_sprint_trace_mode"), isSprintTraceMode);
    return map;
}

QJsonObject TrackerSpeedSettings::toJson() const
{
    return toOrderedJson().toJsonObject();
}

TrackerSpeedSettings TrackerSpeedSettings::copyWith(const QString &newPreset, double newAccelerationRuleMps2,
                                                    double newHighRuleMps, double newJogRuleMps,
                                                    double newMediumRuleMps, double newSprintRuleMps) const
{
    TrackerSpeedSettings copy = *this;
    copy.preset = newPreset;
    copy.accelerationRuleMps2 = newAccelerationRuleMps2;
    copy.highRuleMps = newHighRuleMps;
    copy.jogRuleMps = newJogRuleMps;
    copy.mediumRuleMps = newMediumRuleMps;
    copy.sprintRuleMps = newSprintRuleMps;
    return copy;
}

// --- TrackerPlayerLoadRow ---

TrackerPlayerLoadRow TrackerPlayerLoadRow::fromJson(const QCborMap &json)
{
    const JsonRecord record(json);
    TrackerPlayerLoadRow row;
    row.playerId = record.truncatedInteger({u"player_id", u"playerId", u"id", u"user_id"});
    row.playerName = firstNonEmpty(json, {u"player_name", u"full_name", u"fullName", u"name", u"fio"}, row.playerName);
    row.photo = photoAny(json);
    row.sessionsCount = record.truncatedInteger({u"sessions_count", u"session_count", u"sessions"}).value_or(0);
    row.distanceM = realOr(record.value({u"distance_m", u"total_distance_m", u"distance"}), 0.0);
    row.avgSpeedKmh = realOr(record.value({u"avg_speed_kmh", u"average_speed_kmh"}), 0.0);
    row.maxSpeedKmh = safeTrackerMaxSpeedKmh(record.value({u"max_speed_kmh", u"top_speed_kmh"}));
    row.highSpeedDistanceM = realOr(
        record.value({u"high_speed_distance_m", u"hsr_distance_m", u"hir_distance_m", u"vhir_distance_m"}), 0.0);
    row.sprintDistanceM = realOr(record.value({u"sprint_distance_m", u"spr_distance_m"}), 0.0);
    row.sprintCount = record.truncatedInteger({u"sprint_count", u"sprints_count", u"sprints"}).value_or(0);
    row.accelerationCount =
        record.truncatedInteger({u"acceleration_count", u"accel_count", u"accelerations"}).value_or(0);
    row.decelerationCount =
        record.truncatedInteger({u"deceleration_count", u"decel_count", u"decelerations"}).value_or(0);
    row.loadScore = realOr(record.value({u"load_score", u"tracker_load", u"hr_load"}), 0.0);
    return row;
}

// --- TrackerHeatPoint ---

TrackerHeatPoint TrackerHeatPoint::fromJson(const QCborMap &json)
{
    const JsonRecord record(json);
    TrackerHeatPoint point;
    point.x = realOr(record.value({u"x", u"field_x", u"field_x_m", u"x_m", u"local_x", u"local_x_m", u"pos_x"}), 0.0);
    point.y = realOr(record.value({u"y", u"field_y", u"field_y_m", u"y_m", u"local_y", u"local_y_m", u"pos_y"}), 0.0);
    point.value = realOr(record.value({u"value", u"intensity", u"weight", u"count"}), 1.0);
    return point;
}

// --- TrackerDashboardModel ---

Result<TrackerDashboardModel> TrackerDashboardModel::fromJson(const QCborMap &json)
{
    TrackerDashboardModel dashboard;
    const QCborValue summary = json.value(QStringLiteral("summary"));
    if (summary.isMap())
        dashboard.summary = summary.toMap();
    else if (json::isPresent(summary))
        return Result<TrackerDashboardModel>::failure(QStringLiteral("Некорректная сводка команды: \"summary\" не объект"));

    const QCborValue players = json.value(QStringLiteral("players"));
    if (players.isArray()) {
        for (const QCborValue &row : players.toArray()) {
            if (!row.isMap())
                return Result<TrackerDashboardModel>::failure(
                    QStringLiteral("Некорректная сводка команды: строка \"players\" не объект"));
            dashboard.players.append(TrackerPlayerLoadRow::fromJson(row.toMap()));
        }
    } else if (json::isPresent(players)) {
        return Result<TrackerDashboardModel>::failure(QStringLiteral("Некорректная сводка команды: \"players\" не список"));
    }
    return dashboard;
}

// --- TrackerGeoPoint, TrackerGeoTrack ---

bool TrackerGeoPoint::isValid() const
{
    return std::isfinite(lat) && std::isfinite(lon) && std::abs(lat) <= 90.0 && std::abs(lon) <= 180.0
        && !(lat == 0.0 && lon == 0.0);
}

QJsonObject TrackerGeoPoint::toJson() const
{
    QJsonObject json{{QStringLiteral("lat"), lat},
                     {QStringLiteral("lon"), lon},
                     {QStringLiteral("time_ms"), timeMs},
                     {QStringLiteral("speed_kmh"), std::isfinite(speedKmh) ? speedKmh : 0.0}};
    if (breakBefore)
        json.insert(QStringLiteral("break_before"), true);
    return json;
}

QList<TrackerGeoPoint> TrackerGeoTrack::downsample(const QList<TrackerGeoPoint> &points)
{
    if (points.size() <= maxDrawnPoints)
        return points;
    const qsizetype step = std::max<qsizetype>(1, (points.size() + maxDrawnPoints - 1) / maxDrawnPoints);
    QList<TrackerGeoPoint> thinned;
    qsizetype last = -1;
    for (qsizetype i = 0; i < points.size(); i += step) {
        thinned.append(points.at(i));
        last = i;
    }
    if (last != points.size() - 1)
        thinned.append(points.last());
    return thinned;
}

namespace {

QList<TrackerGeoPoint> validPoints(const QList<TrackerGeoPoint> &points)
{
    QList<TrackerGeoPoint> valid;
    for (const TrackerGeoPoint &point : points) {
        if (point.isValid())
            valid.append(point);
    }
    return valid;
}

} // namespace

std::optional<TrackerGeoPoint> TrackerGeoTrack::currentPoint(std::optional<qint64> cursorTimeMs) const
{
    const QList<TrackerGeoPoint> valid = validPoints(points);
    if (valid.isEmpty())
        return std::nullopt;
    const qint64 cursor = cursorTimeMs.value_or(0);
    if (cursor <= 0)
        return valid.last();

    qsizetype nextIndex = -1;
    for (qsizetype i = 0; i < valid.size(); ++i) {
        if (valid.at(i).timeMs > cursor) {
            nextIndex = i;
            break;
        }
    }
    if (nextIndex < 0)
        return valid.last();
    const TrackerGeoPoint &previous = valid.at(std::max<qsizetype>(0, nextIndex - 1));
    const TrackerGeoPoint &next = valid.at(nextIndex);
    const bool interpolate = previous.timeMs < next.timeMs && !next.breakBefore
        && next.timeMs - previous.timeMs <= maxInterpolationGapMs && previous.timeMs <= cursor && cursor <= next.timeMs;
    if (!interpolate)
        return previous;
    const double t = std::clamp(double(cursor - previous.timeMs) / double(next.timeMs - previous.timeMs), 0.0, 1.0);
    return TrackerGeoPoint{previous.lat + (next.lat - previous.lat) * t, previous.lon + (next.lon - previous.lon) * t,
                           cursor, previous.speedKmh + (next.speedKmh - previous.speedKmh) * t, false};
}

QCborMap TrackerGeoTrack::toOrderedJson(std::optional<qint64> cursorTimeMs, std::optional<qint64> routeWindowMs) const
{
    const QList<TrackerGeoPoint> valid = validPoints(points);
    qint64 cursor = cursorTimeMs.value_or(0);
    if (cursor <= 0)
        cursor = valid.isEmpty() ? 0 : valid.last().timeMs;
    QList<TrackerGeoPoint> drawn = valid;
    if (routeWindowMs.value_or(0) > 0 && cursor > 0) {
        drawn.clear();
        for (const TrackerGeoPoint &point : valid) {
            if (point.timeMs >= cursor - *routeWindowMs && point.timeMs <= cursor)
                drawn.append(point);
        }
    }
    QCborArray drawnJson;
    for (const TrackerGeoPoint &point : downsample(drawn))
        drawnJson.append(QCborMap::fromJsonObject(point.toJson()));

    const QString trimmedName = name.trimmed();
    QCborMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("name"), trimmedName.isEmpty() ? QStringLiteral("Игрок") : trimmedName);
    map.insert(QStringLiteral("avatar"), avatar.value_or(QString()).trimmed());
    map.insert(QStringLiteral("color"), color.name(QColor::HexRgb).toLower());
    map.insert(QStringLiteral("selected"), selected);
    map.insert(QStringLiteral("points"), drawnJson);
    if (const auto current = currentPoint(cursorTimeMs))
        map.insert(QStringLiteral("current"), QCborMap::fromJsonObject(current->toJson()));
    return map;
}

QJsonObject TrackerGeoTrack::toJson(std::optional<qint64> cursorTimeMs, std::optional<qint64> routeWindowMs) const
{
    return toOrderedJson(cursorTimeMs, routeWindowMs).toJsonObject();
}
