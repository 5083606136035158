#include "presentation/tracker/services/tracker_readiness_api.h"

#include "core/json/legacy_json_record.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "presentation/tracker/models/tracker_pro_models.h"

#include <QCborArray>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace {

// The readiness module's lenient readers, over the shared ones: a real or an integer from a
// number or from a text holding one (an integer also from a real, cut to its integer part).

using legacy_json::toReal;
using TrackerJson::orNull;
using TrackerJson::textForm;

double readinessDouble(const QJsonValue &value, double fallback)
{
    return legacy_json::toReal(value).value_or(fallback);
}

// 0 when nothing parses.
qint64 readinessInt(const QJsonValue &value)
{
    return legacy_json::toInteger(value).value_or(0);
}

// A positive integer; none for anything else.
std::optional<qint64> readinessNullableInt(const QJsonValue &value)
{
    const std::optional<qint64> number = legacy_json::toInteger(value);
    return number && *number > 0 ? number : std::nullopt;
}

// 0 (or nothing) gives the default; anything else is kept within 1..5.
int readinessScale(const QJsonValue &value, int fallback)
{
    const qint64 number = readinessInt(value);
    if (number == 0)
        return fallback;
    return int(std::clamp<qint64>(number, 1, 5));
}

QString readinessThresholdMode(const QJsonValue &value)
{
    const QString mode = textForm(value).trimmed().toLower();
    return mode == u"manual" || mode == u"history" ? mode : QStringLiteral("team");
}

QString readinessThresholdMode(const QString &value)
{
    return readinessThresholdMode(QJsonValue(value));
}

QJsonObject mapOf(const QJsonValue &value)
{
    return value.toObject(); // anything but an object reads as an empty map
}

QList<qint64> readMatchSessionIds(const QJsonValue &value)
{
    QList<qint64> ids;
    const auto add = [&ids](qint64 id) {
        if (id > 0 && !ids.contains(id))
            ids.append(id);
    };
    const auto addList = [&add](const QJsonArray &list) {
        for (const QJsonValue &element : list)
            add(readinessInt(element));
    };
    if (value.isArray()) {
        addList(value.toArray());
    } else if (value.isString() && !value.toString().trimmed().isEmpty()) {
        const QString text = value.toString().trimmed();
        if (const auto parsed = OrderedJson::parse(text.toUtf8())) {
            if (parsed->isArray())
                addList(parsed->toJsonValue().toArray());
        } else {
            for (const QString &piece : text.split(u','))
                add(readinessInt(QJsonValue(piece.trimmed())));
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A save request: the action, the club, the team and the author, then the record's fields.
QCborMap saveBody(const QString &action, qint64 clubId, qint64 teamId, qint64 userId, const QCborMap &fields)
{
    QCborMap body;
    body.insert(QStringLiteral("action"), action);
    body.insert(QStringLiteral("club_id"), clubId);
    body.insert(QStringLiteral("team_id"), teamId);
    body.insert(QStringLiteral("created_by"), userId);
    for (auto it = fields.begin(); it != fields.end(); ++it)
        body.insert(it.key(), it.value());
    return body;
}

template <class T>
TrackerReadinessResult<T> failedLike(const TrackerReadinessResult<QJsonObject> &reply)
{
    return reply.isUnavailable() ? TrackerReadinessResult<T>::unavailable()
                                 : TrackerReadinessResult<T>::failure(reply.error());
}

// Status 404 means the module is missing; otherwise the body must be JSON, and a reply
// fails on a status outside 200-299 or "success": false.
TrackerReadinessResult<QJsonObject> decodeResponse(const HttpResponse &response)
{
    if (!response.hasReply())
        return TrackerReadinessResult<QJsonObject>::failure(ApiReply::transportMessage(response));
    if (response.status == 404)
        return TrackerReadinessResult<QJsonObject>::unavailable();

    const auto parsed = OrderedJson::parse(response.text().toUtf8());
    if (!parsed)
        return TrackerReadinessResult<QJsonObject>::failure(
            QStringLiteral("HTTP %1: сервер вернул не JSON").arg(response.status));
    const QJsonObject map = mapOf(parsed->toJsonValue());
    const QJsonValue success = map.value(u"success");
    if (response.isHttpSuccess() && !(success.isBool() && !success.toBool()))
        return map;
    const QString message = TrackerJson::firstNonEmpty(map, {u"message", u"error"}, QStringLiteral("Ошибка API"));
    return TrackerReadinessResult<QJsonObject>::failure(message);
}

} // namespace

// --- TrackerPerformanceProfile ---

TrackerPerformanceProfile TrackerPerformanceProfile::fromJson(const QJsonObject &json, qint64 playerId)
{
    TrackerPerformanceProfile profile;
    const qint64 named = readinessInt(json.value(u"player_id"));
    profile.playerId = named > 0 ? named : playerId;
    profile.thresholdMode = readinessThresholdMode(json.value(u"threshold_mode"));
    profile.hsrThresholdKmh = toReal(json.value(u"hsr_threshold_kmh"));
    profile.sprintThresholdKmh = toReal(json.value(u"sprint_threshold_kmh"));
    profile.accelerationThresholdMps2 = readinessDouble(json.value(u"acceleration_threshold_mps2"), 1.8);
    profile.decelerationThresholdMps2 = readinessDouble(json.value(u"deceleration_threshold_mps2"), 1.8);
    profile.referenceMaxSpeedKmh = toReal(json.value(u"reference_max_speed_kmh"));
    profile.matchSessionIds = readMatchSessionIds(json.value(u"match_session_ids"));
    profile.updatedAt = textForm(json.value(u"updated_at"));
    return profile;
}

QCborMap TrackerPerformanceProfile::toOrderedJson() const
{
    QCborMap map;
    map.insert(QStringLiteral("player_id"), playerId);
    map.insert(QStringLiteral("threshold_mode"), readinessThresholdMode(thresholdMode));
    map.insert(QStringLiteral("hsr_threshold_kmh"), orNull(hsrThresholdKmh));
    map.insert(QStringLiteral("sprint_threshold_kmh"), orNull(sprintThresholdKmh));
    map.insert(QStringLiteral("acceleration_threshold_mps2"), accelerationThresholdMps2);
    map.insert(QStringLiteral("deceleration_threshold_mps2"), decelerationThresholdMps2);
    map.insert(QStringLiteral("reference_max_speed_kmh"), orNull(referenceMaxSpeedKmh));
    QCborArray ids;
    for (const qint64 id : matchSessionIds)
        ids.append(id);
    map.insert(QStringLiteral("match_session_ids"), ids);
    return map;
}

QJsonObject TrackerPerformanceProfile::toJson() const
{
    return toOrderedJson().toJsonObject();
}

TrackerPerformanceProfile TrackerPerformanceProfile::copyWith(
    std::optional<QString> newThresholdMode, std::optional<double> newHsrThresholdKmh,
    std::optional<double> newSprintThresholdKmh, std::optional<double> newAccelerationThresholdMps2,
    std::optional<double> newDecelerationThresholdMps2, std::optional<double> newReferenceMaxSpeedKmh,
    std::optional<QList<qint64>> newMatchSessionIds) const
{
    TrackerPerformanceProfile copy = *this;
    if (newThresholdMode)
        copy.thresholdMode = *newThresholdMode;
    if (newHsrThresholdKmh)
        copy.hsrThresholdKmh = newHsrThresholdKmh;
    if (newSprintThresholdKmh)
        copy.sprintThresholdKmh = newSprintThresholdKmh;
    if (newAccelerationThresholdMps2)
        copy.accelerationThresholdMps2 = *newAccelerationThresholdMps2;
    if (newDecelerationThresholdMps2)
        copy.decelerationThresholdMps2 = *newDecelerationThresholdMps2;
    if (newReferenceMaxSpeedKmh)
        copy.referenceMaxSpeedKmh = newReferenceMaxSpeedKmh;
    if (newMatchSessionIds)
        copy.matchSessionIds = *newMatchSessionIds;
    return copy;
}

// --- TrackerReadinessCheckin ---

TrackerReadinessCheckin TrackerReadinessCheckin::fromJson(const QJsonObject &json, const QString &date, qint64 playerId)
{
    TrackerReadinessCheckin checkin;
    const qint64 named = readinessInt(json.value(u"player_id"));
    checkin.playerId = named > 0 ? named : playerId;
    const QJsonValue dateValue = json.value(u"checkin_date");
    checkin.checkinDate = dateValue.isUndefined() || dateValue.isNull() ? date : textForm(dateValue);
    const auto present = [&json](QStringView key) {
        const QJsonValue value = json.value(key);
        return !value.isUndefined() && !value.isNull();
    };
    checkin.hasEntry = !json.isEmpty() && (present(u"id") || present(u"checkin_date"));
    checkin.sleepHours = std::clamp(readinessDouble(json.value(u"sleep_hours"), 8.0), 0.0, 16.0);
    checkin.sleepQuality = readinessScale(json.value(u"sleep_quality"), 3);
    checkin.fatigue = readinessScale(json.value(u"fatigue"), 3);
    checkin.muscleSoreness = readinessScale(json.value(u"muscle_soreness"), 2);
    checkin.stress = readinessScale(json.value(u"stress_level"), 2);
    checkin.mood = readinessScale(json.value(u"mood"), 3);
    checkin.pain = int(std::clamp<qint64>(readinessInt(json.value(u"pain_score")), 0, 10));
    checkin.rpe = int(std::clamp<qint64>(readinessInt(json.value(u"rpe")), 0, 10));
    checkin.rpeSessionId = readinessNullableInt(json.value(u"rpe_session_id"));
    checkin.note = textForm(json.value(u"note"));
    checkin.updatedAt = textForm(json.value(u"updated_at"));
    return checkin;
}

QCborMap TrackerReadinessCheckin::toOrderedJson() const
{
    QCborMap map;
    map.insert(QStringLiteral("player_id"), playerId);
    map.insert(QStringLiteral("checkin_date"), checkinDate);
    map.insert(QStringLiteral("sleep_hours"), sleepHours);
    map.insert(QStringLiteral("sleep_quality"), sleepQuality);
    map.insert(QStringLiteral("fatigue"), fatigue);
    map.insert(QStringLiteral("muscle_soreness"), muscleSoreness);
    map.insert(QStringLiteral("stress_level"), stress);
    map.insert(QStringLiteral("mood"), mood);
    map.insert(QStringLiteral("pain_score"), pain);
    map.insert(QStringLiteral("rpe"), rpe);
    map.insert(QStringLiteral("rpe_session_id"), orNull(rpeSessionId));
    map.insert(QStringLiteral("note"), note);
    return map;
}

QJsonObject TrackerReadinessCheckin::toJson() const
{
    return toOrderedJson().toJsonObject();
}

TrackerReadinessCheckin TrackerReadinessCheckin::copyWith(std::optional<bool> newHasEntry,
                                                          std::optional<double> newSleepHours,
                                                          std::optional<int> newSleepQuality,
                                                          std::optional<int> newFatigue,
                                                          std::optional<int> newMuscleSoreness,
                                                          std::optional<int> newStress, std::optional<int> newMood,
                                                          std::optional<int> newPain, std::optional<int> newRpe,
                                                          std::optional<qint64> newRpeSessionId,
                                                          std::optional<QString> newNote, bool clearRpeSessionId) const
{
    TrackerReadinessCheckin copy = *this;
    copy.hasEntry = newHasEntry.value_or(hasEntry);
    copy.sleepHours = newSleepHours.value_or(sleepHours);
    copy.sleepQuality = newSleepQuality.value_or(sleepQuality);
    copy.fatigue = newFatigue.value_or(fatigue);
    copy.muscleSoreness = newMuscleSoreness.value_or(muscleSoreness);
    copy.stress = newStress.value_or(stress);
    copy.mood = newMood.value_or(mood);
    copy.pain = newPain.value_or(pain);
    copy.rpe = newRpe.value_or(rpe);
    if (newRpeSessionId)
        copy.rpeSessionId = newRpeSessionId;
    if (clearRpeSessionId)
        copy.rpeSessionId.reset();
    copy.note = newNote.value_or(note);
    return copy;
}

// --- TrackerReadinessApi ---

TrackerReadinessApi::TrackerReadinessApi()
    : TrackerReadinessApi(Endpoints::trackerApiBase())
{
}

TrackerReadinessApi::TrackerReadinessApi(QString baseUrl)
    : m_baseUrl(std::move(baseUrl))
{
    while (m_baseUrl.endsWith(u'/'))
        m_baseUrl.chop(1);
}

QCoro::Task<TrackerReadinessResult<QJsonObject>> TrackerReadinessApi::get(QString path,
                                                                         QList<QPair<QString, QString>> query)
{
    HttpRequest request;
    request.url = HttpClient::withQuery(QUrl(m_baseUrl + path), query);
    request.headers = {{"Accept", "application/json"}};
    request.timeout = timeout;
    const HttpResponse response = co_await HttpClient::send(std::move(request));
    co_return decodeResponse(response);
}

QCoro::Task<TrackerReadinessResult<QJsonObject>> TrackerReadinessApi::post(QCborMap body)
{
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(m_baseUrl + QStringLiteral("/save_tracker_readiness.php"));
    request.headers = {{"Accept", "application/json"}, {"Content-Type", "application/json; charset=utf-8"}};
    request.body = OrderedJson::write(body);
    request.timeout = timeout;
    const HttpResponse response = co_await HttpClient::send(std::move(request));
    co_return decodeResponse(response);
}

QCoro::Task<TrackerReadinessResult<TrackerReadinessRemoteSnapshot>> TrackerReadinessApi::load(qint64 clubId,
                                                                                            qint64 playerId,
                                                                                            QString referenceDate,
                                                                                            qint64 teamId)
{
    const QList<QPair<QString, QString>> query{{QStringLiteral("club_id"), QString::number(clubId)},
                                               {QStringLiteral("team_id"), QString::number(teamId)},
                                               {QStringLiteral("player_id"), QString::number(playerId)},
                                               {QStringLiteral("reference_date"), referenceDate}};
    const auto reply = co_await get(QStringLiteral("/get_tracker_readiness.php"), query);
    if (!reply)
        co_return failedLike<TrackerReadinessRemoteSnapshot>(reply);
    co_return TrackerReadinessRemoteSnapshot{
        TrackerPerformanceProfile::fromJson(mapOf(reply->value(u"profile")), playerId),
        TrackerReadinessCheckin::fromJson(mapOf(reply->value(u"checkin")), referenceDate, playerId)};
}

QCoro::Task<TrackerReadinessResult<QHash<qint64, TrackerReadinessRemoteSnapshot>>>
TrackerReadinessApi::loadTeam(qint64 clubId, QString referenceDate, qint64 teamId)
{
    using Snapshots = QHash<qint64, TrackerReadinessRemoteSnapshot>;
    const QList<QPair<QString, QString>> query{{QStringLiteral("club_id"), QString::number(clubId)},
                                               {QStringLiteral("team_id"), QString::number(teamId)},
                                               {QStringLiteral("reference_date"), referenceDate}};
    const auto reply = co_await get(QStringLiteral("/get_tracker_readiness_team.php"), query);
    if (!reply)
        co_return failedLike<Snapshots>(reply);
    Snapshots snapshots;
    for (const QJsonValue &element : reply->value(u"items").toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject item = element.toObject();
        const qint64 playerId = readinessInt(item.value(u"player_id"));
        if (playerId < 1)
            continue;
        snapshots.insert(playerId,
                         {TrackerPerformanceProfile::fromJson(mapOf(item.value(u"profile")), playerId),
                          TrackerReadinessCheckin::fromJson(mapOf(item.value(u"checkin")), referenceDate, playerId)});
    }
    co_return snapshots;
}

QCoro::Task<TrackerReadinessResult<TrackerPerformanceProfile>>
TrackerReadinessApi::saveProfile(qint64 clubId, TrackerPerformanceProfile profile, qint64 teamId, qint64 userId)
{
    const QCborMap body = saveBody(QStringLiteral("save_profile"), clubId, teamId, userId, profile.toOrderedJson());
    const auto reply = co_await post(body);
    if (!reply)
        co_return failedLike<TrackerPerformanceProfile>(reply);
    co_return TrackerPerformanceProfile::fromJson(mapOf(reply->value(u"profile")), profile.playerId);
}

QCoro::Task<TrackerReadinessResult<TrackerReadinessCheckin>>
TrackerReadinessApi::saveCheckin(TrackerReadinessCheckin checkin, qint64 clubId, qint64 teamId, qint64 userId)
{
    const QCborMap body = saveBody(QStringLiteral("save_checkin"), clubId, teamId, userId, checkin.toOrderedJson());
    const auto reply = co_await post(body);
    if (!reply)
        co_return failedLike<TrackerReadinessCheckin>(reply);
    co_return TrackerReadinessCheckin::fromJson(mapOf(reply->value(u"checkin")), checkin.checkinDate,
                                                checkin.playerId);
}
