#include "presentation/tracker/reports/tracker_training_report_api.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "presentation/tracker/models/tracker_json_readers.h"
#include "presentation/tracker/models/tracker_pro_models.h"
#include "presentation/tracker/services/player_personal_tracker_api.h"
#include "presentation/tracker/reports/tracker_report_merge.h"
#include "presentation/tracker/reports/tracker_report_roster_identity.h"
#include "presentation/tracker/reports/tracker_report_speed_validation.h"
#include "presentation/tracker/reports/tracker_report_track_fit.h"
#include "presentation/tracker/services/tracker_pro_api.h"
#include "toolkit/clock.h"

#include <qcoro/qcorosignal.h>

#include <QCborArray>
#include <QCborValue>
#include <QPointer>
#include <QStringDecoder>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using ReportResult = TrackerReportResult;

ReportResult generalFailure(QString message)
{
    return ReportResult::failure(TrackerReportFailure::general(std::move(message)));
}

ReportResult consistencyFailure(QString message)
{
    return ReportResult::failure(TrackerReportFailure::consistency(std::move(message)));
}

// The sections asked for, from the richest set to none; the next is tried while the server
// fails.
const QStringList &requestVariants()
{
    static const QStringList variants{
        u"&include_maps=1&include_heatmap=1&include_hr=1&include_players=1&include_charts=1&include_locomotor=1"
        "&include_mechanics=1&include_internal=1&ai_stub=1"_s,
        u"&include_maps=1&include_heatmap=1&include_hr=1&include_players=1&include_charts=1&hr_fallback=1"_s,
        u"&include_hr=1&include_players=1&include_charts=1&hr_fallback=1"_s,
        u"&include_hr=1&include_players=1&hr_fallback=1"_s,
        u"&include_players=1"_s,
        QString(),
    };
    return variants;
}

const QString &unreadableReport()
{
    static const QString message = u"Некорректный JSON отчёта"_s;
    return message;
}

// The server said no ("success" false) in an otherwise readable reply: its message.
std::optional<QString> serverRefusal(const QByteArray &body)
{
    const auto reply = json::parseObject(body);
    if (!reply || !reply->value(u"success"_s).isFalse())
        return std::nullopt;
    const QCborValue message = reply->value(u"message"_s);
    const QString text = message.isString() ? message.toString().trimmed() : QString();
    return text.isEmpty() ? u"API вернул ошибку"_s : text;
}

// The report of an accepted reply: strict UTF-8 JSON, an object, not refused, its report
// under "report" or at the top. None for anything else.
std::optional<TrackerTrainingReport> readReportReply(const QByteArray &body)
{
    QStringDecoder strictUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = strictUtf8.decode(body);
    if (strictUtf8.hasError())
        return std::nullopt;
    const auto decoded = OrderedJson::parse(body);
    if (!decoded || !decoded->isMap())
        return std::nullopt;
    const QCborMap reply = decoded->toMap();
    if (reply.value(u"success"_s).isFalse())
        return std::nullopt;
    const QCborValue inner = reply.value(u"report"_s);
    if (json::isPresent(inner) && !inner.isMap())
        return std::nullopt;
    Result<TrackerTrainingReport> report = TrackerTrainingReport::fromJson(inner.isMap() ? inner.toMap() : reply);
    if (!report)
        return std::nullopt;
    return std::move(report).value();
}

// Waits for `work` at most `limit` of clock time; `fallback` when the time runs out first.
// The work goes on by itself after that and its result is dropped.
template <class T>
QCoro::Task<T> within(QCoro::Task<T> work, std::chrono::milliseconds limit, T fallback)
{
    auto outcome = std::make_shared<std::optional<T>>();
    auto *timer = toolkit::Clock::instance().createTimer();
    timer->setSingleShot(true);
    timer->start(limit);
    [](QCoro::Task<T> work, std::shared_ptr<std::optional<T>> outcome, QPointer<toolkit::ClockTimer> timer)
        -> QCoro::Task<> {
        T value = co_await work;
        if (timer && timer->isActive()) {
            *outcome = std::move(value);
            timer->stop();
            Q_EMIT timer->timeout();
        }
    }(std::move(work), outcome, timer);
    if (!*outcome)
        co_await qCoro(timer, &toolkit::ClockTimer::timeout);
    timer->deleteLater(); // not at once: the work may be inside the timer's signal right now
    co_return outcome->has_value() ? std::move(**outcome) : std::move(fallback);
}

// The session's recorded fixes of all players; empty on any failure or after 18 s.
QCoro::Task<QList<ActionTrackerGpsPoint>> recordedPoints(QString base, qint64 sessionId, qint64 teamId)
{
    auto tracker = std::make_shared<ZorevizIruApi>(base); // a fresh, empty reply cache
    TrackerPointsQuery query;
    query.limit = TrackerTrainingReportApi::teamPointsLimit;
    auto load = [](std::shared_ptr<ZorevizIruApi> tracker, qint64 sessionId, qint64 teamId,
                   TrackerPointsQuery query) -> QCoro::Task<QList<ActionTrackerGpsPoint>> {
        const auto points = co_await tracker->loadSessionPoints(std::nullopt, sessionId, teamId, query);
        co_return points ? *points : QList<ActionTrackerGpsPoint>();
    };
    co_return co_await within(load(tracker, sessionId, teamId, query), TrackerTrainingReportApi::pointsTimeout,
                              QList<ActionTrackerGpsPoint>());
}

// The team's roster for naming the rows; none when it cannot be had within 10 s.
QCoro::Task<std::optional<QList<TrackerPlayerOption>>> teamRoster(QString base, qint64 teamId)
{
    const HttpResponse response =
        co_await HttpClient::get(QUrl(base + u"/get_tracker_players.php?team_id="_s + QString::number(teamId)), {},
                                 TrackerTrainingReportApi::rosterTimeout);
    if (!response.isHttpSuccess())
        co_return std::nullopt;
    const auto reply = OrderedJson::parse(response.body);
    if (!reply || !reply->isMap())
        co_return std::nullopt;
    const QCborValue list = json::firstPresent(reply->toMap(), {u"players", u"data"});
    if (json::isPresent(list) && !list.isArray())
        co_return std::nullopt;
    QList<TrackerPlayerOption> roster;
    for (const QCborMap &entry : json::objectElements(list)) {
        TrackerPlayerOption player = TrackerPlayerOption::fromJson(entry);
        if (player.id > 0)
            roster.append(std::move(player));
    }
    co_return roster;
}

QCoro::Task<ReportResult> loadOne(QString base, qint64 sessionId, qint64 teamId, QList<TrackerPlayerOption> roster)
{
    const QString prefix = base + u"/get_training_report.php?session_id="_s + QString::number(sessionId)
                           + u"&team_id="_s + QString::number(teamId);
    const QStringList &variants = requestVariants();
    std::optional<HttpResponse> accepted;
    QString lastFailure;
    for (qsizetype i = 0; i < variants.size(); ++i) {
        if (i > 0)
            co_await toolkit::Clock::instance().sleep(TrackerTrainingReportApi::retryPause);
        HttpResponse response =
            co_await HttpClient::get(QUrl(prefix + variants.at(i)), {}, TrackerTrainingReportApi::requestTimeout);
        if (response.isHttpSuccess()) {
            accepted = std::move(response);
            break;
        }
        lastFailure = response.hasReply()
                          ? u"Ошибка API (%1): %2"_s.arg(response.status).arg(QString::fromUtf8(response.body))
                          : ApiReply::transportMessage(response);
    }
    if (!accepted) {
        co_return generalFailure(
            u"Не удалось загрузить данные отчёта. Сервер закрыл соединение. Повторите попытку. "_s + lastFailure);
    }

    std::optional<TrackerTrainingReport> read = readReportReply(accepted->body);
    if (!read) {
        const auto failure = serverRefusal(accepted->body);
        co_return generalFailure(failure.value_or(unreadableReport()));
    }
    TrackerTrainingReport report = std::move(*read);

    const QList<ActionTrackerGpsPoint> points = co_await recordedPoints(base, sessionId, teamId);
    // A reply that fills the limit holds only part of the session: maxima taken from it would
    // zero the faster points elsewhere, so the server's speeds stay.
    const bool validatable = !points.isEmpty() && points.size() < TrackerTrainingReportApi::teamPointsLimit;
    if (validatable)
        report = tracker_report::withValidatedGpsSpeeds(report, points, roster);
    if (!roster.isEmpty())
        co_return tracker_report::withRosterIdentity(report, roster);

    const std::optional<QList<TrackerPlayerOption>> fetched = co_await teamRoster(base, teamId);
    if (!fetched)
        co_return report;
    if (validatable) // players known only by another id are found through the roster now
        report = tracker_report::withValidatedGpsSpeeds(report, points, *fetched);
    co_return tracker_report::withRosterIdentity(report, *fetched);
}

QCoro::Task<ReportResult> loadMany(QString base, qint64 sessionId, QList<qint64> sessionIds, qint64 teamId,
                                   QList<TrackerPlayerOption> roster)
{
    QList<qint64> ids;
    if (sessionId > 0)
        ids.append(sessionId);
    for (const qint64 id : std::as_const(sessionIds)) {
        if (id > 0 && !ids.contains(id))
            ids.append(id);
    }
    if (ids.isEmpty())
        co_return TrackerTrainingReport::empty(sessionId, QString());
    if (ids.size() == 1)
        co_return co_await loadOne(base, ids.first(), teamId, roster);

    // All recordings load at once; the merge waits for every one of them.
    std::vector<QCoro::Task<ReportResult>> loads;
    loads.reserve(ids.size());
    for (const qint64 id : std::as_const(ids))
        loads.push_back(loadOne(base, id, teamId, roster));
    QList<TrackerTrainingReport> delivered;
    for (auto &load : loads) {
        ReportResult report = co_await load;
        if (report)
            delivered.append(std::move(report).value());
    }
    if (delivered.isEmpty())
        co_return generalFailure(u"Не удалось загрузить ни одну запись выбранной тренировки."_s);
    co_return tracker_report::mergeTrainingReports(delivered, ids);
}

// --- A personal recording's report, built from its own data ---

// A number as is, a text read as a number, anything else 0.
double numberOf(const QCborValue &value)
{
    return json::real(value).value_or(0.0);
}

// The value of the first key that is present and whose text is neither blank nor "0" (a real
// always prints with a fraction, "0.0", and so counts).
QCborValue firstMeaningful(const QCborMap &object, std::initializer_list<QStringView> keys)
{
    for (const QStringView key : keys) {
        const QCborValue value = json::valueAt(object, key);
        const QString text = json::presentText(value).trimmed();
        if (!text.isEmpty() && text != u"0")
            return value;
    }
    return QCborValue(QCborSimpleType::Undefined);
}

// The list itself, or of an object its first present "items", "players", "timeline",
// "points" or "data" when that is a list.
QCborArray listValue(const QCborValue &value)
{
    if (value.isArray())
        return value.toArray();
    if (value.isMap()) {
        const QCborValue inner =
            json::firstPresent(value.toMap(), {u"items", u"players", u"timeline", u"points", u"data"});
        return inner.isArray() ? inner.toArray() : QCborArray();
    }
    return {};
}

// A whole number of a personal session row: a number truncated, a text holding an integer;
// 0 otherwise.
qint64 rowWhole(const QCborMap &row, std::initializer_list<QStringView> keys)
{
    return json::numberTruncatedOrIntegerText(json::firstPresent(row, keys));
}

QCoro::Task<ReportResult> loadPersonal(QString base, qint64 ownerUserId, std::optional<qint64> playerId,
                                       qint64 sessionId, qint64 teamId, QString teamName,
                                       QList<TrackerPlayerOption> roster)
{
    if (sessionId < 1)
        co_return TrackerTrainingReport::empty(sessionId, teamName);
    if (ownerUserId < 1)
        co_return generalFailure(u"Не передан пользователь личной тренировки."_s);

    qint64 lookupId = ownerUserId;
    if (playerId && *playerId >= 1)
        lookupId = *playerId;
    else if (roster.size() == 1 && roster.first().id >= 1)
        lookupId = roster.first().id;
    PlayerPersonalTrackerApi personal(base);
    const auto sessions = co_await personal.loadSessions(500, lookupId, teamId, ownerUserId);
    if (!sessions)
        co_return generalFailure(sessions.error());

    std::optional<QCborMap> entry;
    for (const QCborMap &candidate : *sessions) {
        if (json::wholeByText(json::firstPresent(candidate, {u"id", u"session_id"})) == sessionId) {
            entry = candidate;
            break;
        }
    }
    if (!entry)
        co_return generalFailure(u"Личная тренировка #%1 не найдена."_s.arg(sessionId));
    const TrackerSessionModel session = TrackerSessionModel::fromJson(*entry);

    const qint64 owner = rowWhole(*entry, {u"user_id", u"owner_user_id"});
    if (owner >= 1 && owner != ownerUserId)
        co_return consistencyFailure(u"Сервер вернул тренировку другого пользователя."_s);
    const qint64 sessionPlayer = session.playerId.value_or(0);
    if (playerId && *playerId >= 1 && sessionPlayer >= 1 && *playerId != sessionPlayer) {
        // Two ids of one person are told apart only by the roster.
        const auto chosen = tracker_report::uniqueReportRosterPlayer(roster, *playerId);
        const auto recorded = tracker_report::uniqueReportRosterPlayer(roster, sessionPlayer);
        if (!chosen || !recorded || chosen->id != recorded->id)
            co_return consistencyFailure(u"Игрок личной сессии не совпадает с выбранным игроком."_s);
    }
    if (sessionPlayer >= 1)
        lookupId = sessionPlayer;

    const auto pointsResult = co_await personal.loadSessionPoints(TrackerTrainingReportApi::personalPointsLimit,
                                                                  sessionId, teamId, ownerUserId);
    const QList<ActionTrackerGpsPoint> points = pointsResult ? *pointsResult : QList<ActionTrackerGpsPoint>();

    ZorevizIruApi tracker(base);
    const QCborMap heart = co_await tracker.loadHeartRateSummary(lookupId, sessionId, u"personal"_s, teamId);

    const QCborValue summaryValue = heart.value(u"summary"_s);
    QCborMap heartSummary = summaryValue.isMap() ? summaryValue.toMap() : QCborMap();
    // Top-level values of the reply go over the summary's; the second name of each wins.
    const QList<std::pair<QString, QString>> lifted{{u"avg_bpm"_s, u"avg_bpm"_s},
                                                    {u"heart_rate_avg_bpm"_s, u"avg_bpm"_s},
                                                    {u"max_bpm"_s, u"max_bpm"_s},
                                                    {u"heart_rate_max_bpm"_s, u"max_bpm"_s},
                                                    {u"samples_count"_s, u"samples_count"_s},
                                                    {u"heart_rate_samples_count"_s, u"samples_count"_s}};
    for (const auto &[from, to] : lifted) {
        const QCborValue value = heart.value(from);
        if (json::isPresent(value))
            heartSummary.insert(to, value);
    }

    QCborArray heartRows = listValue(heart.value(u"items"_s));
    if (heartRows.isEmpty())
        heartRows = listValue(heart.value(u"players"_s));
    if (heartRows.isEmpty())
        heartRows = listValue(heart.value(u"player_summaries"_s));
    QCborMap heartRow;
    bool matched = false;
    for (const QCborValue &row : std::as_const(heartRows)) {
        if (!row.isMap())
            continue;
        const qint64 id = rowWhole(row.toMap(), {u"player_id", u"playerId", u"id"});
        if (id == lookupId || id == ownerUserId) {
            heartRow = row.toMap();
            matched = true;
            break;
        }
    }
    if (!matched) {
        for (const QCborValue &row : std::as_const(heartRows)) {
            if (row.isMap()) {
                heartRow = row.toMap();
                break;
            }
        }
    }

    QCborArray timeline;
    for (const QStringView key : {u"timeline", u"heart_rate_timeline", u"hr_timeline"}) {
        timeline = listValue(json::valueAt(heart, key));
        if (!timeline.isEmpty())
            break;
    }
    if (timeline.isEmpty())
        timeline = listValue(heart.value(u"points"_s));

    // Movement.
    double distance = session.distanceM;
    if (!(distance > 0.0)) {
        double largestTotal = 0.0;
        for (const auto &point : points)
            largestTotal = std::max(largestTotal, point.totalDistanceM.value_or(0.0));
        distance = largestTotal;
        if (!(distance > 0.0)) {
            distance = 0.0;
            for (const auto &point : points) {
                const double step = point.distanceDeltaM.value_or(0.0);
                if (step > 0.0 && step < 100.0)
                    distance += step;
            }
        }
    }
    double maxSpeed = 0.0;
    double speedTotal = 0.0;
    int speedCount = 0;
    for (const auto &point : points) {
        const double speed = point.speedKmh.value_or(0.0);
        if (speed < 0.0 || speed > 50.0)
            continue;
        maxSpeed = std::max(maxSpeed, speed);
        speedTotal += speed;
        ++speedCount;
    }
    double avgSpeed = speedCount > 0 ? speedTotal / speedCount : 0.0;
    if (session.maxSpeedKmh > 0.0)
        maxSpeed = session.maxSpeedKmh;
    if (session.avgSpeedKmh > 0.0)
        avgSpeed = session.avgSpeedKmh;
    qint64 duration = session.durationSec;
    if (duration < 1 && points.size() >= 2) {
        qint64 earliest = points.first().timeMs;
        qint64 latest = points.first().timeMs;
        for (const auto &point : points) {
            if (point.timeMs > 0 && point.timeMs < earliest)
                earliest = point.timeMs;
            latest = std::max(latest, point.timeMs);
        }
        if (latest > earliest)
            duration = std::llround(static_cast<double>(latest - earliest) / 1000.0);
    }
    const double minutes = static_cast<double>(duration) / 60.0;
    const double metersPerMin = session.meteragePerMin > 0.0 ? session.meteragePerMin
                                : duration < 1                ? 0.0
                                                              : distance / minutes;
    const qint64 accelerations = session.accelCount;
    const qint64 decelerations = session.decelCount;
    const double accDecPerMin = duration < 1 ? 0.0 : static_cast<double>(accelerations + decelerations) / minutes;
    const qint64 explosive = accelerations + decelerations + session.sprintCount;
    const double highSpeed =
        session.hsrDistanceM > 0.0 ? session.hsrDistanceM : session.vhirDistanceM + session.hirDistanceM;
    const double v4 = session.hsrDistanceM > 0.0 ? session.hsrDistanceM : session.vhirDistanceM;

    // Heart rate.
    const auto fromRowOrSummary = [&heartRow, &heartSummary](std::initializer_list<QStringView> rowKeys,
                                                             std::initializer_list<QStringView> summaryKeys) {
        QCborValue value = firstMeaningful(heartRow, rowKeys);
        if (!json::isPresent(value))
            value = firstMeaningful(heartSummary, summaryKeys);
        return value;
    };
    const double avgBpm =
        numberOf(fromRowOrSummary({u"avg_bpm", u"heart_rate_avg_bpm", u"average_bpm"}, {u"avg_bpm", u"heart_rate_avg_bpm"}));
    const double maxBpm = numberOf(fromRowOrSummary({u"max_bpm", u"heart_rate_max_bpm"}, {u"max_bpm", u"heart_rate_max_bpm"}));
    const double minBpm = numberOf(firstMeaningful(heartRow, {u"min_bpm", u"heart_rate_min_bpm"}));
    const QCborValue samplesValue = fromRowOrSummary({u"samples_count", u"heart_rate_samples_count"},
                                                     {u"samples_count", u"heart_rate_samples_count"});
    const qint64 samples =
        json::isPresent(samplesValue) ? static_cast<qint64>(std::trunc(numberOf(samplesValue))) : timeline.size();

    // Identity.
    const auto rosterPlayer = tracker_report::uniqueReportRosterPlayer(roster, lookupId);
    const QString name = (rosterPlayer ? rosterPlayer->name : session.playerName.value_or(QString())).trimmed();
    const qint64 reportPlayerId = rosterPlayer ? rosterPlayer->id : lookupId;
    const qint64 clubId = rowWhole(*entry, {u"club_id", u"clubId"});

    // No pitch is known for a personal recording: the track is fitted into one, keeping its shape.
    QList<QPointF> fixes;
    fixes.reserve(points.size());
    for (const auto &point : points)
        fixes.append(QPointF(point.latitude, point.longitude));
    const QList<QPointF> positions = tracker_report::fitTrackToPitch(fixes);
    QCborArray routePoints;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const ActionTrackerGpsPoint &point = points.at(i);
        QCborMap object;
        object.insert(u"player_id"_s, point.playerId.value_or(reportPlayerId));
        object.insert(u"player_name"_s, name);
        object.insert(u"x"_s, positions.at(i).x());
        object.insert(u"y"_s, positions.at(i).y());
        object.insert(u"speed_kmh"_s, point.speedKmh.value_or(0.0));
        object.insert(u"distance_m"_s, point.totalDistanceM.value_or(0.0));
        object.insert(u"time_ms"_s, point.timeMs);
        object.insert(u"break_before"_s, point.breakBefore);
        routePoints.append(object);
    }

    const QCborValue zonesValue = json::firstPresent(heartRow, {u"zones", u"hr_zones"});
    const QCborMap rowZones = zonesValue.isMap() ? zonesValue.toMap() : QCborMap();
    QCborMap row;
    row.insert(u"player_id"_s, reportPlayerId);
    row.insert(u"player_name"_s, name.isEmpty() ? u"Игрок"_s : name);
    const auto rosterText = [&rosterPlayer](std::optional<QString> TrackerPlayerOption::*field) {
        return rosterPlayer ? ((*rosterPlayer).*field).value_or(QString()) : QString();
    };
    row.insert(u"avatar_url"_s, rosterText(&TrackerPlayerOption::avatar));
    row.insert(u"number"_s, rosterText(&TrackerPlayerOption::number));
    row.insert(u"position"_s, rosterText(&TrackerPlayerOption::position));
    row.insert(u"device_name"_s, session.deviceName);
    row.insert(u"duration"_s, tracker_report::durationLabel(duration));
    row.insert(u"distance_m"_s, distance);
    row.insert(u"meters_per_min"_s, metersPerMin);
    row.insert(u"max_speed_kmh"_s, maxSpeed);
    row.insert(u"avg_speed_kmh"_s, avgSpeed);
    row.insert(u"accelerations"_s, accelerations);
    row.insert(u"decelerations"_s, decelerations);
    row.insert(u"acc_dec_per_min"_s, accDecPerMin);
    row.insert(u"explosive_actions"_s, explosive);
    row.insert(u"v3_run_m"_s, session.hirDistanceM);
    row.insert(u"v4_hsr_m"_s, v4);
    row.insert(u"v5_sprint_m"_s, session.sprintDistanceM);
    row.insert(u"sprint_count"_s, session.sprintCount);
    row.insert(u"high_speed_work_m"_s, highSpeed);
    row.insert(u"high_speed_actions"_s, session.sprintCount);
    row.insert(u"player_load"_s, session.loadScore);
    row.insert(u"heart_rate_avg_bpm"_s, avgBpm);
    row.insert(u"heart_rate_max_bpm"_s, maxBpm);
    row.insert(u"heart_rate_min_bpm"_s, minBpm);
    row.insert(u"heart_rate_samples_count"_s, samples);
    row.insert(u"hr_zones"_s, rowZones);
    row.insert(u"points_count"_s, points.size());
    row.insert(u"sessions_count"_s, 1);
    row.insert(u"has_movement"_s, distance > 0.0 || !points.isEmpty());

    QCborMap summary;
    summary.insert(u"average_distance_m"_s, distance);
    summary.insert(u"total_distance_m"_s, distance);
    summary.insert(u"high_speed_distance_m"_s, highSpeed);
    summary.insert(u"player_load"_s, session.loadScore);
    summary.insert(u"acc_dec_per_min"_s, accDecPerMin);
    summary.insert(u"max_speed_kmh"_s, maxSpeed);
    summary.insert(u"avg_speed_kmh"_s, avgSpeed);
    summary.insert(u"distance_per_min_m"_s, metersPerMin);
    summary.insert(u"acceleration_count"_s, accelerations);
    summary.insert(u"deceleration_count"_s, decelerations);
    summary.insert(u"explosive_actions"_s, explosive);
    summary.insert(u"sprint_count"_s, session.sprintCount);
    summary.insert(u"sprint_distance_m"_s, session.sprintDistanceM);
    summary.insert(u"v3_run_m"_s, session.hirDistanceM);
    summary.insert(u"v4_hsr_m"_s, v4);
    summary.insert(u"v5_sprint_m"_s, session.sprintDistanceM);
    summary.insert(u"heart_rate_avg_bpm"_s, avgBpm);
    summary.insert(u"heart_rate_max_bpm"_s, maxBpm);
    summary.insert(u"heart_rate_samples_count"_s, samples);

    QCborMap report;
    report.insert(u"session_id"_s, sessionId);
    report.insert(u"session_ids"_s, QCborArray{sessionId});
    report.insert(u"team_id"_s, teamId);
    report.insert(u"club_id"_s, clubId);
    report.insert(u"team_name"_s, teamName);
    report.insert(u"title"_s, session.title.trimmed().isEmpty() ? u"Личная тренировка"_s : session.title);
    report.insert(u"date_label"_s, session.createdAt);
    report.insert(u"duration_label"_s, tracker_report::durationLabel(duration));
    report.insert(u"players_count"_s, 1);
    report.insert(u"points_count"_s, points.size());
    report.insert(u"has_data"_s, distance > 0.0 || !points.isEmpty() || samples > 0);
    report.insert(u"data_status"_s, u"personal_verified"_s);
    report.insert(u"summary"_s, summary);
    report.insert(u"players"_s, QCborArray{row});
    report.insert(u"route_points"_s, routePoints);
    report.insert(u"heart_rate_timeline"_s, timeline);

    Result<TrackerTrainingReport> built = TrackerTrainingReport::fromJson(report);
    if (!built)
        co_return generalFailure(unreadableReport());
    TrackerTrainingReport result = std::move(built).value();
    // As for a team: a reply that fills the limit is only part of the session.
    if (!points.isEmpty() && points.size() < TrackerTrainingReportApi::personalPointsLimit)
        result = tracker_report::withValidatedGpsSpeeds(result, points, roster);
    if (!roster.isEmpty())
        result = tracker_report::withRosterIdentity(result, roster);
    co_return result;
}

} // namespace

TrackerTrainingReportApi::TrackerTrainingReportApi()
    : TrackerTrainingReportApi(Endpoints::trackerApiBase())
{
}

TrackerTrainingReportApi::TrackerTrainingReportApi(QString baseUrl)
    : m_baseUrl(std::move(baseUrl))
{
    while (m_baseUrl.endsWith(u'/'))
        m_baseUrl.chop(1);
}

QCoro::Task<TrackerReportResult> TrackerTrainingReportApi::loadTrainingReport(
    qint64 sessionId, qint64 teamId, QList<TrackerPlayerOption> rosterPlayers) const
{
    return loadOne(m_baseUrl, sessionId, teamId, std::move(rosterPlayers));
}

QCoro::Task<TrackerReportResult> TrackerTrainingReportApi::loadTrainingReports(
    qint64 sessionId, QList<qint64> sessionIds, qint64 teamId, QList<TrackerPlayerOption> rosterPlayers) const
{
    return loadMany(m_baseUrl, sessionId, std::move(sessionIds), teamId, std::move(rosterPlayers));
}

QCoro::Task<TrackerReportResult> TrackerTrainingReportApi::loadPersonalTrainingReport(
    qint64 ownerUserId, std::optional<qint64> playerId, qint64 sessionId, qint64 teamId, QString teamName,
    QList<TrackerPlayerOption> rosterPlayers) const
{
    return loadPersonal(m_baseUrl, ownerUserId, playerId, sessionId, teamId, std::move(teamName),
                        std::move(rosterPlayers));
}
