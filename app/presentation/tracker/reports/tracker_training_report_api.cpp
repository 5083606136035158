#include "presentation/tracker/reports/tracker_training_report_api.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "presentation/tracker/models/tracker_json_readers.h"
#include "presentation/tracker/models/tracker_pro_models.h"
#include "presentation/tracker/services/player_personal_tracker_api.h"
#include "presentation/tracker/services/tracker_pro_api.h"
#include "toolkit/clock.h"

#include <QCborArray>
#include <QCborValue>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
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

    const auto decoded = OrderedJson::parse(accepted->body);
    if (!decoded || !decoded->isMap())
        co_return generalFailure(unreadableReport());
    const QCborMap reply = decoded->toMap();
    if (reply.value(u"success"_s).isFalse()) {
        const QCborValue message = reply.value(u"message"_s);
        const QString text = message.isString() ? message.toString().trimmed() : QString();
        co_return generalFailure(text.isEmpty() ? u"API вернул ошибку"_s : text);
    }
    const QCborValue inner = reply.value(u"report"_s);
    if (json::isPresent(inner) && !inner.isMap())
        co_return generalFailure(unreadableReport());
    Result<TrackerTrainingReport> report = TrackerTrainingReport::fromJson(inner.isMap() ? inner.toMap() : reply);
    if (!report)
        co_return generalFailure(unreadableReport());
    co_return std::move(report).value();
}

// --- Merging several recordings of one training ---
// The recordings are overlapping views of the same training, not consecutive parts: a
// player's values are the largest any recording holds, never a sum.

bool isPlaceholderName(const QString &name)
{
    static const QRegularExpression placeholder(u"^(?:игрок|player)\\s*#?\\d*$"_s,
                                                QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() || placeholder.match(trimmed).hasMatch();
}

QString preferIdentity(const QString &earlier, const QString &later)
{
    const bool earlierPlaceholder = isPlaceholderName(earlier);
    const bool laterPlaceholder = isPlaceholderName(later);
    if (earlierPlaceholder && !laterPlaceholder)
        return later;
    if (earlierPlaceholder && laterPlaceholder)
        return later.trimmed().isEmpty() ? earlier : later;
    return earlier;
}

QString firstFilled(const QString &earlier, const QString &later)
{
    return earlier.trimmed().isEmpty() ? later : earlier;
}

TrackerTrainingPlayerRow mergeRow(const TrackerTrainingPlayerRow &a, const TrackerTrainingPlayerRow &b)
{
    TrackerTrainingPlayerRow row = a;
    row.playerId = a.playerId ? a.playerId : b.playerId;
    row.name = preferIdentity(a.name, b.name);
    row.avatarUrl = firstFilled(a.avatarUrl, b.avatarUrl);
    row.number = firstFilled(a.number, b.number);
    row.position = firstFilled(a.position, b.position);
    row.deviceName = firstFilled(a.deviceName, b.deviceName);
    row.trackerUid = firstFilled(a.trackerUid, b.trackerUid);
    row.duration = tracker_report::durationLabel(
        std::max(tracker_report::durationSeconds(a.duration), tracker_report::durationSeconds(b.duration)));
    for (auto field : {&TrackerTrainingPlayerRow::distanceM, &TrackerTrainingPlayerRow::metersPerMin,
                       &TrackerTrainingPlayerRow::maxSpeedKmh, &TrackerTrainingPlayerRow::avgSpeedKmh,
                       &TrackerTrainingPlayerRow::accDecPerMin, &TrackerTrainingPlayerRow::v3RunM,
                       &TrackerTrainingPlayerRow::v4HsrM, &TrackerTrainingPlayerRow::v5SprintM,
                       &TrackerTrainingPlayerRow::highSpeedWorkM, &TrackerTrainingPlayerRow::playerLoad,
                       &TrackerTrainingPlayerRow::hrMaxPercent, &TrackerTrainingPlayerRow::hrExertion,
                       &TrackerTrainingPlayerRow::maxBpm}) {
        row.*field = std::max(a.*field, b.*field);
    }
    for (auto field : {&TrackerTrainingPlayerRow::accelerations, &TrackerTrainingPlayerRow::decelerations,
                       &TrackerTrainingPlayerRow::explosiveActions, &TrackerTrainingPlayerRow::sprintCount,
                       &TrackerTrainingPlayerRow::highSpeedActions, &TrackerTrainingPlayerRow::heartRateSamplesCount,
                       &TrackerTrainingPlayerRow::hrZ1Samples, &TrackerTrainingPlayerRow::hrZ2Samples,
                       &TrackerTrainingPlayerRow::hrZ3Samples, &TrackerTrainingPlayerRow::hrZ4Samples,
                       &TrackerTrainingPlayerRow::hrZ5Samples, &TrackerTrainingPlayerRow::gpsPointsCount,
                       &TrackerTrainingPlayerRow::sessionsCount}) {
        row.*field = std::max(a.*field, b.*field);
    }
    const double weightA = static_cast<double>(std::max<qint64>(0, a.heartRateSamplesCount));
    const double weightB = static_cast<double>(std::max<qint64>(0, b.heartRateSamplesCount));
    row.avgBpm = weightA + weightB >= 1.0 ? (a.avgBpm * weightA + b.avgBpm * weightB) / (weightA + weightB)
                                          : std::max(a.avgBpm, b.avgBpm);
    row.minBpm = a.minBpm > 0.0 && b.minBpm > 0.0 ? std::min(a.minBpm, b.minBpm) : std::max(a.minBpm, b.minBpm);
    row.hasMovement = a.hasMovement || b.hasMovement;
    return row;
}

QString rowKey(const TrackerTrainingPlayerRow &row)
{
    if (row.playerId && *row.playerId >= 1)
        return u"id:"_s + QString::number(*row.playerId);
    static const QRegularExpression numbered(u"(?:игрок|player)\\s*#?(\\d+)"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = numbered.match(row.name);
    if (match.hasMatch())
        return u"id:"_s + match.captured(1);
    return u"name:"_s + tracker_report::nameKey(row.name);
}

QList<TrackerTrainingPlayerRow> mergeRows(const QList<TrackerTrainingPlayerRow> &rows)
{
    QStringList order;
    QHash<QString, TrackerTrainingPlayerRow> held;
    for (const auto &row : rows) {
        const QString key = rowKey(row);
        const auto found = held.find(key);
        if (found == held.end()) {
            order.append(key);
            held.insert(key, row);
        } else {
            *found = mergeRow(*found, row);
        }
    }
    QList<TrackerTrainingPlayerRow> merged;
    for (const QString &key : std::as_const(order))
        merged.append(held.value(key));
    std::stable_sort(merged.begin(), merged.end(), [](const auto &a, const auto &b) { return a.name < b.name; });
    return merged;
}

TrackerReportSummary summaryFromPlayers(const QList<TrackerTrainingPlayerRow> &rows)
{
    const double n = static_cast<double>(rows.size());
    const auto sum = [&rows](auto field) {
        double total = 0.0;
        for (const auto &row : rows)
            total += row.*field;
        return total;
    };
    const auto intSum = [&rows](auto field) {
        qint64 total = 0;
        for (const auto &row : rows)
            total += row.*field;
        return total;
    };
    using Row = TrackerTrainingPlayerRow;
    TrackerReportSummary summary;
    summary.averageDistanceM = sum(&Row::distanceM) / n;
    summary.totalDistanceM = sum(&Row::distanceM);
    summary.highSpeedDistanceM = sum(&Row::highSpeedWorkM);
    summary.playerLoad = sum(&Row::playerLoad);
    summary.accDecPerMin = sum(&Row::accDecPerMin) / n;
    for (const auto &row : rows)
        summary.maxSpeedKmh = std::max(summary.maxSpeedKmh, row.maxSpeedKmh);
    summary.avgSpeedKmh = sum(&Row::avgSpeedKmh) / n;
    summary.distancePerMinM = sum(&Row::metersPerMin) / n;
    summary.accelerationCount = intSum(&Row::accelerations);
    summary.decelerationCount = intSum(&Row::decelerations);
    summary.explosiveActions = intSum(&Row::explosiveActions);
    summary.sprintCount = intSum(&Row::sprintCount);
    summary.sprintDistanceM = sum(&Row::v5SprintM);
    summary.v3RunM = sum(&Row::v3RunM);
    summary.v4HsrM = sum(&Row::v4HsrM);
    summary.v5SprintM = sum(&Row::v5SprintM);
    double weighted = 0.0;
    double weights = 0.0;
    for (const auto &row : rows) {
        if (!row.holdsHeartRate())
            continue;
        const double weight = row.heartRateSamplesCount >= 1 ? static_cast<double>(row.heartRateSamplesCount) : 1.0;
        weighted += row.avgBpm * weight;
        weights += weight;
        summary.maxBpm = std::max(summary.maxBpm, row.maxBpm);
        summary.heartRateSamplesCount += row.heartRateSamplesCount;
    }
    summary.avgBpm = weights > 0.0 ? weighted / weights : 0.0;
    return summary;
}

QList<TrackerReportPoint> mergePoints(const QList<TrackerReportPoint> &points)
{
    QSet<QString> seen;
    QList<TrackerReportPoint> kept;
    for (const auto &point : points) {
        const QString key = QStringList{QString::number(point.playerId.value_or(0)), point.playerName,
                                        QString::number(point.timeMs), QString::number(point.x, 'f', 5),
                                        QString::number(point.y, 'f', 5), QString::number(point.speedKmh, 'f', 3)}
                                .join(u'|');
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(point);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) { return a.timeMs < b.timeMs; });
    return kept;
}

QList<TrackerHeartRatePoint> mergeHeartRatePoints(const QList<TrackerHeartRatePoint> &points)
{
    QSet<QString> seen;
    QList<TrackerHeartRatePoint> kept;
    for (const auto &point : points) {
        const QString key = QStringList{QString::number(point.playerId.value_or(0)), point.playerName,
                                        QString::number(point.timeMs), QString::number(point.minute),
                                        QString::number(point.bpm), point.zone}
                                .join(u'|');
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(point);
    }
    const auto timeKey = [](const TrackerHeartRatePoint &point) {
        return point.timeMs >= 1 ? point.timeMs : point.minute * 60000;
    };
    std::stable_sort(kept.begin(), kept.end(),
                     [&timeKey](const auto &a, const auto &b) { return timeKey(a) < timeKey(b); });
    return kept;
}

TrackerTrainingReport mergeTrainingReports(const QList<TrackerTrainingReport> &reports, const QList<qint64> &sessionIds)
{
    const TrackerTrainingReport &first = reports.first();
    const auto firstNonEmpty = [&reports](auto field) {
        for (const auto &report : reports) {
            const QString value = (report.*field).trimmed();
            if (!value.isEmpty())
                return value;
        }
        return QString();
    };
    const auto firstId = [&reports, &first](auto field) {
        if (first.*field >= 1)
            return first.*field;
        for (const auto &report : reports) {
            if (report.*field >= 1)
                return report.*field;
        }
        return reports.last().*field;
    };

    QList<TrackerTrainingPlayerRow> players;
    QList<TrackerTrainingPlayerRow> diagnostics;
    QList<TrackerReportPoint> route;
    QList<TrackerHeartRatePoint> heartRate;
    qint64 longest = 0;
    qint64 largestPlayersCount = 0;
    bool anyData = false;
    for (const auto &report : reports) {
        players += report.players;
        diagnostics += report.diagnosticPlayers;
        route += report.routePoints;
        heartRate += report.heartRatePoints;
        longest = std::max(longest, tracker_report::durationSeconds(report.durationLabel));
        largestPlayersCount = std::max(largestPlayersCount, report.playersCount);
        anyData = anyData || report.hasData;
    }

    TrackerTrainingReport merged;
    merged.sessionId = first.sessionId >= 1 ? first.sessionId : sessionIds.first();
    merged.sessionIds = sessionIds;
    merged.title = firstNonEmpty(&TrackerTrainingReport::title);
    merged.dateLabel = firstNonEmpty(&TrackerTrainingReport::dateLabel);
    merged.teamName = firstNonEmpty(&TrackerTrainingReport::teamName);
    merged.teamId = firstId(&TrackerTrainingReport::teamId);
    merged.clubId = firstId(&TrackerTrainingReport::clubId);
    merged.durationLabel = tracker_report::durationLabel(longest);
    merged.players = mergeRows(players);
    merged.diagnosticPlayers = mergeRows(diagnostics);
    merged.routePoints = mergePoints(route);
    merged.heartRatePoints = mergeHeartRatePoints(heartRate);
    const QList<TrackerTrainingPlayerRow> &rows = merged.players.isEmpty() ? merged.diagnosticPlayers : merged.players;
    merged.playersCount = rows.isEmpty() ? largestPlayersCount : rows.size();
    merged.pointsCount = merged.routePoints.size();
    merged.hasData = anyData || !rows.isEmpty() || !merged.routePoints.isEmpty() || !merged.heartRatePoints.isEmpty();
    merged.summary = rows.isEmpty() ? first.summary : summaryFromPlayers(rows);
    return merged;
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
    co_return mergeTrainingReports(delivered, ids);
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
        const QCborValue value = object.value(key.toString());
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

    qint64 lookupId = playerId && *playerId >= 1 ? *playerId : ownerUserId;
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
    // Without a roster two different ids cannot be told to be the same person.
    if (playerId && *playerId >= 1 && sessionPlayer >= 1 && *playerId != sessionPlayer)
        co_return consistencyFailure(u"Игрок личной сессии не совпадает с выбранным игроком."_s);
    if (sessionPlayer >= 1)
        lookupId = sessionPlayer;

    const auto pointsResult = co_await personal.loadSessionPoints(15000, sessionId, teamId, ownerUserId);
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
        timeline = listValue(heart.value(key.toString()));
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
    const QString name = session.playerName.value_or(QString()).trimmed();
    const qint64 reportPlayerId = lookupId;
    const qint64 clubId = rowWhole(*entry, {u"club_id", u"clubId"});

    // No pitch is known for a personal recording: its route points carry no pitch position.
    QCborArray routePoints;
    for (const auto &point : points) {
        QCborMap object;
        object.insert(u"player_id"_s, point.playerId.value_or(reportPlayerId));
        object.insert(u"player_name"_s, name);
        object.insert(u"x"_s, 0.0);
        object.insert(u"y"_s, 0.0);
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
    row.insert(u"avatar_url"_s, QString());
    row.insert(u"number"_s, QString());
    row.insert(u"position"_s, QString());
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
    co_return std::move(built).value();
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
