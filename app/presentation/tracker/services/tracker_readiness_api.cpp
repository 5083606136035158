#include "presentation/tracker/services/tracker_readiness_api.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "presentation/tracker/models/tracker_json_readers.h"

#include <QCborArray>

#include <algorithm>
#include <cmath>

namespace {

// The readiness module's lenient readers, over the shared ones: a real or an integer from a
// number or from a text holding one (an integer also from a real, cut to its integer part).

using tracker_json::orNull;
using tracker_json::scalarTextOr;

double readinessDouble(const QCborValue &value, double fallback)
{
    return json::real(value).value_or(fallback);
}

// 0 when nothing parses.
qint64 readinessInt(const QCborValue &value)
{
    return json::truncatedInteger(value).value_or(0);
}

// A positive integer; none for anything else.
std::optional<qint64> readinessNullableInt(const QCborValue &value)
{
    const std::optional<qint64> number = json::truncatedInteger(value);
    return number && *number > 0 ? number : std::nullopt;
}

// 0 (or nothing) gives the default; anything else is kept within 1..5.
int readinessScale(const QCborValue &value, int fallback)
{
    const qint64 number = readinessInt(value);
    if (number == 0)
        return fallback;
    return int(std::clamp<qint64>(number, 1, 5));
}

QString readinessThresholdMode(const QString &value)
{
    const QString mode = value.trimmed().toLower();
    return mode == u"manual" || mode == u"history" ? mode : QStringLiteral("team");
}

QCborMap mapOf(const QCborValue &value)
{
    return value.toMap(); // anything but an object reads as an empty map
}

QCborValue field(const QCborMap &map, QStringView key)
{
    return map.value(key.toString());
}

QList<qint64> readMatchSessionIds(const QCborValue &value)
{
    QList<qint64> ids;
    const auto add = [&ids](qint64 id) {
        if (id > 0 && !ids.contains(id))
            ids.append(id);
    };
    const auto addList = [&add](const QCborArray &list) {
        for (const QCborValue &element : list)
            add(readinessInt(element));
    };
    if (value.isArray()) {
        addList(value.toArray());
    } else if (value.isString() && !value.toString().trimmed().isEmpty()) {
        const QString text = value.toString().trimmed();
        if (const auto parsed = OrderedJson::parse(text.toUtf8())) {
            if (parsed->isArray())
                addList(parsed->toArray());
        } else {
            for (const QString &piece : text.split(u','))
                add(readinessInt(piece.trimmed()));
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
TrackerReadinessResult<T> failedLike(const TrackerReadinessResult<QCborMap> &reply)
{
    return reply.isUnavailable() ? TrackerReadinessResult<T>::unavailable()
                                 : TrackerReadinessResult<T>::failure(reply.error());
}

// Status 404 means the module is missing; otherwise the body must be JSON, and a reply
// fails on a status outside 200-299 or "success": false.
TrackerReadinessResult<QCborMap> decodeResponse(const HttpResponse &response)
{
    using Reply = TrackerReadinessResult<QCborMap>;
    if (!response.hasReply())
        return Reply::failure(ApiReply::transportMessage(response));
    if (response.status == 404)
        return Reply::unavailable();

    const auto parsed = OrderedJson::parse(response.text().toUtf8());
    if (!parsed)
        return Reply::failure(QStringLiteral("HTTP %1: сервер вернул не JSON").arg(response.status));
    const QCborMap map = mapOf(*parsed);
    if (response.isHttpSuccess() && !map.value(QStringLiteral("success")).isFalse())
        return map;
    return Reply::failure(tracker_json::firstNonEmpty(map, {u"message", u"error"}, QStringLiteral("Ошибка API")));
}

} // namespace

// --- TrackerPerformanceProfile ---

TrackerPerformanceProfile TrackerPerformanceProfile::fromJson(const QCborMap &json, qint64 playerId)
{
    TrackerPerformanceProfile profile;
    const qint64 named = readinessInt(field(json, u"player_id"));
    profile.playerId = named > 0 ? named : playerId;
    profile.thresholdMode = readinessThresholdMode(scalarTextOr(field(json, u"threshold_mode")));
    profile.hsrThresholdKmh = json::real(field(json, u"hsr_threshold_kmh"));
    profile.sprintThresholdKmh = json::real(field(json, u"sprint_threshold_kmh"));
    profile.accelerationThresholdMps2 = readinessDouble(field(json, u"acceleration_threshold_mps2"), 1.8);
    profile.decelerationThresholdMps2 = readinessDouble(field(json, u"deceleration_threshold_mps2"), 1.8);
    profile.referenceMaxSpeedKmh = json::real(field(json, u"reference_max_speed_kmh"));
    profile.matchSessionIds = readMatchSessionIds(field(json, u"match_session_ids"));
    profile.updatedAt = scalarTextOr(field(json, u"updated_at"));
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

TrackerReadinessCheckin TrackerReadinessCheckin::fromJson(const QCborMap &json, const QString &date, qint64 playerId)
{
    TrackerReadinessCheckin checkin;
    const qint64 named = readinessInt(field(json, u"player_id"));
    checkin.playerId = named > 0 ? named : playerId;
    const QCborValue checkinDate = field(json, u"checkin_date");
    checkin.checkinDate = json::isPresent(checkinDate) ? scalarTextOr(checkinDate) : date;
    checkin.hasEntry =
        !json.isEmpty() && (json::isPresent(field(json, u"id")) || json::isPresent(field(json, u"checkin_date")));
    checkin.sleepHours = std::clamp(readinessDouble(field(json, u"sleep_hours"), 8.0), 0.0, 16.0);
    checkin.sleepQuality = readinessScale(field(json, u"sleep_quality"), 3);
    checkin.fatigue = readinessScale(field(json, u"fatigue"), 3);
    checkin.muscleSoreness = readinessScale(field(json, u"muscle_soreness"), 2);
    checkin.stress = readinessScale(field(json, u"stress_level"), 2);
    checkin.mood = readinessScale(field(json, u"mood"), 3);
    checkin.pain = int(std::clamp<qint64>(readinessInt(field(json, u"pain_score")), 0, 10));
    checkin.rpe = int(std::clamp<qint64>(readinessInt(field(json, u"rpe")), 0, 10));
    checkin.rpeSessionId = readinessNullableInt(field(json, u"rpe_session_id"));
    checkin.note = scalarTextOr(field(json, u"note"));
    checkin.updatedAt = scalarTextOr(field(json, u"updated_at"));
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

QCoro::Task<TrackerReadinessResult<QCborMap>> TrackerReadinessApi::get(QString path,
                                                                       QList<QPair<QString, QString>> query)
{
    HttpRequest request;
    request.url = HttpClient::withQuery(QUrl(m_baseUrl + path), query);
    request.headers = {{"Accept", "application/json"}};
    request.timeout = timeout;
    const HttpResponse response = co_await HttpClient::send(std::move(request));
    co_return decodeResponse(response);
}

QCoro::Task<TrackerReadinessResult<QCborMap>> TrackerReadinessApi::post(QCborMap body)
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
        TrackerPerformanceProfile::fromJson(mapOf(field(*reply, u"profile")), playerId),
        TrackerReadinessCheckin::fromJson(mapOf(field(*reply, u"checkin")), referenceDate, playerId)};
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
    for (const QCborMap &item : json::objectElements(field(*reply, u"items"))) {
        const qint64 playerId = readinessInt(field(item, u"player_id"));
        if (playerId < 1)
            continue;
        snapshots.insert(playerId,
                         {TrackerPerformanceProfile::fromJson(mapOf(field(item, u"profile")), playerId),
                          TrackerReadinessCheckin::fromJson(mapOf(field(item, u"checkin")), referenceDate, playerId)});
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
    co_return TrackerPerformanceProfile::fromJson(mapOf(field(*reply, u"profile")), profile.playerId);
}

QCoro::Task<TrackerReadinessResult<TrackerReadinessCheckin>>
TrackerReadinessApi::saveCheckin(TrackerReadinessCheckin checkin, qint64 clubId, qint64 teamId, qint64 userId)
{
    const QCborMap body = saveBody(QStringLiteral("save_checkin"), clubId, teamId, userId, checkin.toOrderedJson());
    const auto reply = co_await post(body);
    if (!reply)
        co_return failedLike<TrackerReadinessCheckin>(reply);
    co_return TrackerReadinessCheckin::fromJson(mapOf(field(*reply, u"checkin")), checkin.checkinDate,
                                                checkin.playerId);
}
