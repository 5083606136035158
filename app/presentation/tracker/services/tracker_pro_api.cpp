#include "presentation/tracker/services/tracker_pro_api.h"

#include "core/json/json_record.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "presentation/tracker/models/tracker_json_readers.h"
#include "toolkit/clock.h"

#include <QCborArray>
#include <QDebug>

#include <algorithm>

namespace {

using Query = QList<QPair<QString, QString>>;
using json::firstPresentOf;
using tracker_json::nested;
using tracker_json::orNull;

const QString emptyBodyText = QStringLiteral(
    "Сервер вернул пустой ответ: PHP-файл не отдал JSON. Проверьте, что на сервер загружены "
    "tracker_debug_bootstrap.php и нужный API-файл из патча v37.");

QString number(qint64 value)
{
    return QString::number(value);
}

void addOptional(Query &query, const QString &key, const std::optional<qint64> &value)
{
    if (value)
        query.append({key, number(*value)});
}

// Date and clock-time filters go out trimmed, and not at all when blank.
void addText(Query &query, const QString &key, const QString &value)
{
    const QString trimmed = value.trimmed();
    if (!trimmed.isEmpty())
        query.append({key, trimmed});
}

void addTimeFilter(Query &query, const QString &date, const QString &fromTime, const QString &toTime)
{
    addText(query, QStringLiteral("date"), date);
    addText(query, QStringLiteral("from_time"), fromTime);
    addText(query, QStringLiteral("to_time"), toTime);
}

template <class T>
Result<T> failed(const QString &message)
{
    return Result<T>::failure(message);
}

QString wrongShape(QStringView key, QStringView expected)
{
    return QStringLiteral("Некорректный ответ сервера: \"%1\" не %2").arg(key, expected);
}

// The objects of a payload list. Absent or null gives an empty list; another type fails;
// elements that are not objects fail the reading or, with `skipOthers`, are left out.
Result<QList<QCborMap>> objectList(const QCborValue &value, QStringView key, bool skipOthers = false)
{
    QList<QCborMap> rows;
    if (!json::isPresent(value))
        return rows;
    if (!value.isArray())
        return failed<QList<QCborMap>>(wrongShape(key, u"список"));
    for (const QCborValue &element : value.toArray()) {
        if (element.isMap())
            rows.append(element.toMap());
        else if (!skipOthers)
            return failed<QList<QCborMap>>(wrongShape(key, u"список объектов"));
    }
    return rows;
}

template <class Record>
Result<QList<Record>> recordList(const QCborMap &reply, QStringView key)
{
    const auto rows = objectList(reply.value(key.toString()), key);
    if (!rows)
        return failed<QList<Record>>(rows.error());
    QList<Record> records;
    records.reserve(rows->size());
    for (const QCborMap &row : *rows)
        records.append(Record::fromJson(row));
    return records;
}

void logFallback(QStringView what, const QString &error)
{
    qDebug().noquote() << QStringLiteral("[TRACKER_ANALYTICS_API] %1: %2").arg(what, error);
}

// A row value as a whole number while rows are cleaned: a real is truncated here, so that a
// point sent with "session_id": 7.0 still counts as one of session 7.
qint64 rowInteger(const QCborMap &row, QStringView key)
{
    return json::numberTruncatedOrIntegerText(row.value(key.toString()));
}

QList<QCborMap> rowsWhere(const QList<QCborMap> &rows, const std::function<bool(const QCborMap &)> &keep)
{
    QList<QCborMap> kept;
    for (const QCborMap &row : rows) {
        if (keep(row))
            kept.append(row);
    }
    return kept;
}

// A heart-rate source of a training report as a list: an object gives its "items",
// "points", "timeline" or "players"; absent gives an empty list; another type fails.
Result<QCborArray> heartRateList(const QCborValue &source, QStringView name)
{
    QCborValue value = source;
    if (value.isMap())
        value = json::firstPresent(value.toMap(), {u"items", u"points", u"timeline", u"players"});
    if (!json::isPresent(value))
        return QCborArray();
    if (!value.isArray())
        return failed<QCborArray>(wrongShape(name, u"список"));
    return value.toArray();
}

// The objects of the rows whose "player_id", "id" or "playerId" (the first present, read by
// its text form) is the player.
QCborArray rowsOfPlayer(const QCborArray &rows, qint64 playerId)
{
    QCborArray kept;
    for (const QCborValue &element : rows) {
        if (!element.isMap())
            continue;
        if (json::wholeByText(json::firstPresent(element.toMap(), {u"player_id", u"id", u"playerId"})) == playerId)
            kept.append(element);
    }
    return kept;
}

// The body's object: trimmed and read from its first "{" (whatever stands before it, a PHP
// notice or a BOM, is skipped).
Result<QCborMap> replyObject(const HttpResponse &response, const QString &emptyBodyMessage)
{
    if (!response.hasReply())
        return failed<QCborMap>(ApiReply::transportMessage(response));

    const QString body = response.text().trimmed();
    if (body.isEmpty())
        return failed<QCborMap>(emptyBodyMessage);
    const qsizetype start = body.indexOf(u'{');
    if (start < 0)
        return failed<QCborMap>(QStringLiteral("Сервер вернул не JSON: ") + body);

    QString parseError;
    const auto document = OrderedJson::parse(QStringView(body).mid(start).toUtf8(), &parseError);
    if (!document)
        return failed<QCborMap>(QStringLiteral("Сервер вернул повреждённый JSON (%1)").arg(parseError));
    return document->toMap();
}

// "message" (default "Ошибка API"), then ": " and the trimmed "error" when there is one.
QString replyErrorText(const QCborMap &object)
{
    const QCborValue messageValue = object.value(QStringLiteral("message"));
    QString message = json::isPresent(messageValue) ? tracker_json::scalarTextOr(messageValue) : QStringLiteral("Ошибка API");
    const QString detail = tracker_json::scalarTextOr(object.value(QStringLiteral("error"))).trimmed();
    if (!detail.isEmpty())
        message += QStringLiteral(": ") + detail;
    // A refusal must never read as success to a caller that looks at the text.
    if (message.trimmed().isEmpty())
        message = QStringLiteral("Ошибка API");
    return message;
}

} // namespace

ZorevizIruApi::ZorevizIruApi()
    : ZorevizIruApi(Endpoints::trackerApiBase())
{
}

ZorevizIruApi::ZorevizIruApi(QString baseUrl)
    : m_baseUrl(std::move(baseUrl))
{
    while (m_baseUrl.endsWith(u'/'))
        m_baseUrl.chop(1);
}

ZorevizIruApi::~ZorevizIruApi() = default;

// --- Requests and the envelope ---

QUrl ZorevizIruApi::endpoint(QStringView path, const QList<QPair<QString, QString>> &query) const
{
    return HttpClient::withQuery(QUrl(m_baseUrl + path.toString()), query);
}

Result<QCborMap> ZorevizIruApi::decodeReply(const HttpResponse &response)
{
    return decodeReply(response, emptyBodyText);
}

Result<QCborMap> ZorevizIruApi::decodeReply(const HttpResponse &response, const QString &emptyBodyMessage)
{
    const Result<QCborMap> object = replyObject(response, emptyBodyMessage);
    if (!object)
        return object;
    const QCborValue status = object->value(QStringLiteral("status"));
    if (object->value(QStringLiteral("success")).isFalse() || (status.isString() && status.toString() == u"error"))
        return failed<QCborMap>(replyErrorText(*object));
    return object;
}

Result<QCborMap> ZorevizIruApi::decodeLiveReply(const HttpResponse &response, const QString &emptyBodyMessage)
{
    if (!response.hasReply() || response.status < 400)
        return decodeReply(response, emptyBodyMessage);
    const Result<QCborMap> object = replyObject(response, emptyBodyMessage);
    if (object && (json::isPresent(object->value(QStringLiteral("message")))
                   || !tracker_json::scalarTextOr(object->value(QStringLiteral("error"))).trimmed().isEmpty()))
        return failed<QCborMap>(replyErrorText(*object));
    return failed<QCborMap>(QStringLiteral("Сервер ответил ошибкой HTTP %1").arg(response.status));
}

QCoro::Task<Result<QCborMap>> ZorevizIruApi::get(QUrl url)
{
    HttpRequest request;
    request.url = std::move(url);
    request.timeout = getTimeout;
    const HttpResponse response = co_await HttpClient::send(std::move(request));
    co_return decodeReply(response);
}

QCoro::Task<Result<QCborMap>> ZorevizIruApi::post(QUrl url, QCborMap body)
{
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    request.body = OrderedJson::write(body);
    request.timeout = postTimeout;
    const HttpResponse response = co_await HttpClient::send(std::move(request));
    co_return decodeReply(response);
}

QCoro::Task<Result<QCborMap>> ZorevizIruApi::getAnalyticsCached(QUrl url)
{
    const QString key = url.toString(QUrl::FullyEncoded);
    const auto find = [this, &key]() -> CacheEntry * {
        for (CacheEntry &entry : m_cache) {
            if (entry.url == key)
                return &entry;
        }
        return nullptr;
    };

    const toolkit::Clock &clock = toolkit::Clock::instance();
    if (const CacheEntry *entry = find(); entry && clock.elapsedMs() - entry->fetchedAtMs < cacheLifetimeMs)
        co_return entry->payload;

    const Result<QCborMap> fresh = co_await get(std::move(url));
    CacheEntry *entry = find(); // the cache may have changed while the request ran
    if (!fresh) {
        if (!entry)
            co_return fresh;
        qDebug().noquote() << QStringLiteral("[TRACKER_ANALYTICS_API] stale-cache: %1").arg(fresh.error());
        co_return entry->payload;
    }

    const qint64 now = toolkit::Clock::instance().elapsedMs();
    if (entry) {
        entry->payload = *fresh;
        entry->fetchedAtMs = now;
    } else {
        m_cache.append({key, *fresh, now});
    }
    if (m_cache.size() > cacheCapacity) {
        // The earliest fetched goes; of equal times the one met last.
        qsizetype oldest = 0;
        for (qsizetype i = 1; i < m_cache.size(); ++i) {
            if (m_cache.at(i).fetchedAtMs <= m_cache.at(oldest).fetchedAtMs)
                oldest = i;
        }
        m_cache.removeAt(oldest);
    }
    co_return fresh;
}

// --- Workspace operations ---

QCoro::Task<Result<QList<TrackerFieldModel>>> ZorevizIruApi::loadFields(qint64 teamId)
{
    const QUrl url = endpoint(QStringLiteral("/get_tracker_fields.php"), {{QStringLiteral("team_id"), number(teamId)}});
    const auto reply = co_await get(url);
    if (!reply)
        co_return failed<QList<TrackerFieldModel>>(reply.error());
    co_return recordList<TrackerFieldModel>(*reply, u"fields");
}

QCoro::Task<Result<QList<TrackerDeviceModel>>> ZorevizIruApi::loadDevices(qint64 teamId)
{
    const QUrl url = endpoint(QStringLiteral("/get_tracker_devices.php"), {{QStringLiteral("team_id"), number(teamId)}});
    const auto reply = co_await get(url);
    if (!reply)
        co_return failed<QList<TrackerDeviceModel>>(reply.error());
    co_return recordList<TrackerDeviceModel>(*reply, u"devices");
}

QCoro::Task<Result<QList<TrackerPlayerOption>>> ZorevizIruApi::loadPlayers(qint64 teamId)
{
    const QUrl url = endpoint(QStringLiteral("/get_tracker_players.php"), {{QStringLiteral("team_id"), number(teamId)}});
    const auto reply = co_await get(url);
    if (!reply)
        co_return failed<QList<TrackerPlayerOption>>(reply.error());
    const bool fromPlayers = json::isPresent(reply->value(QStringLiteral("players")));
    auto options = recordList<TrackerPlayerOption>(*reply, fromPlayers ? u"players" : u"data");
    if (!options)
        co_return options;
    QList<TrackerPlayerOption> kept;
    for (const TrackerPlayerOption &option : *options) {
        if (option.id > 0)
            kept.append(option);
    }
    co_return kept;
}

QCoro::Task<Result<TrackerSpeedSettings>> ZorevizIruApi::loadSettings(qint64 teamId)
{
    const QUrl url = endpoint(QStringLiteral("/get_tracker_settings.php"), {{QStringLiteral("team_id"), number(teamId)}});
    const auto reply = co_await get(url);
    if (!reply)
        co_return failed<TrackerSpeedSettings>(reply.error());
    const QCborValue settings = reply->value(QStringLiteral("settings"));
    if (!json::isPresent(settings))
        co_return TrackerSpeedSettings::fromJson({});
    if (!settings.isMap())
        co_return failed<TrackerSpeedSettings>(wrongShape(u"settings", u"объект"));
    co_return TrackerSpeedSettings::fromJson(settings.toMap());
}

QCoro::Task<Status> ZorevizIruApi::saveSettings(TrackerSpeedSettings settings, qint64 teamId)
{
    QCborMap body;
    body.insert(QStringLiteral("team_id"), teamId);
    const QCborMap values = settings.toOrderedJson();
    for (auto it = values.begin(); it != values.end(); ++it)
        body.insert(it.key(), it.value());
    const QUrl url = endpoint(QStringLiteral("/save_tracker_settings.php"));
    const auto reply = co_await post(url, body);
    if (!reply)
        co_return Status::failure(reply.error());
    co_return success();
}

QCoro::Task<Result<QCborMap>> ZorevizIruApi::saveField(qint64 clubId, TrackerFieldModel field, qint64 teamId)
{
    const QUrl url = endpoint(QStringLiteral("/save_tracker_field.php"));
    co_return co_await post(url, field.toOrderedJson(clubId, teamId));
}

QCoro::Task<Result<QCborMap>> ZorevizIruApi::deleteField(qint64 fieldId, qint64 teamId)
{
    QCborMap body;
    body.insert(QStringLiteral("team_id"), teamId);
    body.insert(QStringLiteral("id"), fieldId);
    const QUrl url = endpoint(QStringLiteral("/delete_tracker_field.php"));
    co_return co_await post(url, body);
}

QCoro::Task<Status> ZorevizIruApi::registerOrBindDevice(std::optional<qint64> batteryPercent, qint64 clubId,
                                                        QString deviceName, QString deviceUuid,
                                                        std::optional<qint64> playerId, qint64 teamId)
{
    QCborMap body;
    body.insert(QStringLiteral("action"), playerId ? QStringLiteral("bind") : QStringLiteral("unbind"));
    body.insert(QStringLiteral("club_id"), clubId);
    body.insert(QStringLiteral("team_id"), teamId);
    body.insert(QStringLiteral("player_id"), orNull(playerId));
    body.insert(QStringLiteral("device_uuid"), deviceUuid);
    body.insert(QStringLiteral("device_name"), deviceName);
    body.insert(QStringLiteral("battery_percent"), orNull(batteryPercent));
    body.insert(QStringLiteral("replace_existing"), 1);
    const QUrl url = endpoint(QStringLiteral("/save_tracker_device.php"));
    const auto reply = co_await post(url, body);
    if (!reply)
        co_return Status::failure(reply.error());
    co_return success();
}

QCoro::Task<Result<QCborMap>> ZorevizIruApi::forgetServerDevice(std::optional<qint64> deviceId, QString deviceName,
                                                                QString deviceUuid, qint64 teamId)
{
    QCborMap body;
    body.insert(QStringLiteral("team_id"), teamId);
    body.insert(QStringLiteral("device_id"), orNull(deviceId));
    body.insert(QStringLiteral("device_uuid"), deviceUuid);
    body.insert(QStringLiteral("device_name"), deviceName);
    body.insert(QStringLiteral("delete_aliases"), true);
    const QUrl url = endpoint(QStringLiteral("/delete_tracker_device.php"));
    co_return co_await post(url, body);
}

QCoro::Task<Result<QCborMap>> ZorevizIruApi::processSession(qint64 sessionId)
{
    const QUrl url = endpoint(QStringLiteral("/process_tracker_session.php"), {{QStringLiteral("session_id"), number(sessionId)}});
    co_return co_await get(url);
}

QCoro::Task<Result<QCborMap>> ZorevizIruApi::saveGpsSession(qint64 clubId, QString deviceName, QString deviceUuid,
                                                            std::optional<qint64> fieldId,
                                                            std::optional<qint64> playerId,
                                                            QList<ActionTrackerGpsPoint> points,
                                                            ActionTrackerRecord record, qint64 teamId)
{
    QCborArray pointRows;
    for (const ActionTrackerGpsPoint &point : std::as_const(points))
        pointRows.append(QCborValue::fromJsonValue(point.toJson()));
    QCborMap body;
    body.insert(QStringLiteral("club_id"), clubId);
    body.insert(QStringLiteral("team_id"), teamId);
    body.insert(QStringLiteral("user_id"), QCborValue(nullptr));
    body.insert(QStringLiteral("player_id"), orNull(playerId));
    body.insert(QStringLiteral("device_uuid"), deviceUuid);
    body.insert(QStringLiteral("device_name"), deviceName);
    body.insert(QStringLiteral("record"), record.toOrderedJson());
    body.insert(QStringLiteral("points"), pointRows);
    body.insert(QStringLiteral("field_id"), orNull(fieldId));
    const QUrl url = endpoint(QStringLiteral("/save_tracker_session.php"));
    co_return co_await post(url, body);
}

std::optional<qint64> ZorevizIruApi::savedFieldId(const QCborMap &reply)
{
    const JsonRecord top(reply);
    const JsonRecord data = top.record({u"data"});
    for (const JsonRecord &source : {top, data}) {
        if (const auto id = source.truncatedInteger({u"field_id"}))
            return id;
    }
    for (const JsonRecord &source : {top, data}) {
        if (const auto id = source.truncatedInteger({u"id"}))
            return id;
    }
    for (const JsonRecord &source : {top, data}) {
        if (const auto id = source.record({u"field"}).truncatedInteger({u"id"}))
            return id;
    }
    return std::nullopt;
}

qint64 ZorevizIruApi::savedSessionId(const QCborMap &reply)
{
    return json::wholeByText(json::firstPresent(reply, {u"session_id", u"existing_session_id"})).value_or(0);
}

bool ZorevizIruApi::sessionAlreadyExisted(const QCborMap &reply)
{
    return reply.value(QStringLiteral("already_exists")).isTrue();
}

// --- Analytics operations ---

QCoro::Task<Result<QList<TrackerSessionModel>>> ZorevizIruApi::loadSessions(qint64 teamId, TrackerSessionsQuery query)
{
    Query items{{QStringLiteral("team_id"), number(teamId)}};
    addOptional(items, QStringLiteral("player_id"), query.playerId);
    addTimeFilter(items, query.date, query.fromTime, query.toTime);
    if (query.limit)
        items.append({QStringLiteral("limit"), number(*query.limit)});
    items.append({QStringLiteral("include_players"), QStringLiteral("1")});
    items.append({QStringLiteral("include_participants"), QStringLiteral("1")});
    items.append({QStringLiteral("include_player_photos"), QStringLiteral("1")});
    const QString kind = query.sessionKind.trimmed().toLower();
    if (kind == u"personal") {
        items.append({QStringLiteral("session_kind"), QStringLiteral("personal")});
        items.append({QStringLiteral("personal_session"), QStringLiteral("1")});
        items.append({QStringLiteral("include_personal"), QStringLiteral("1")});
    } else if (kind == u"team") {
        items.append({QStringLiteral("session_kind"), QStringLiteral("team")});
        items.append({QStringLiteral("exclude_personal"), QStringLiteral("1")});
    } else if (kind == u"all") {
        items.append({QStringLiteral("session_kind"), QStringLiteral("all")});
        items.append({QStringLiteral("include_personal"), QStringLiteral("1")});
        items.append({QStringLiteral("include_player_sessions"), QStringLiteral("1")});
    }

    const QUrl url = endpoint(QStringLiteral("/get_tracker_sessions.php"), items);
    const auto reply = co_await getAnalyticsCached(url);
    auto sessions = reply ? recordList<TrackerSessionModel>(*reply, u"sessions")
                          : failed<QList<TrackerSessionModel>>(reply.error());
    if (!sessions) {
        logFallback(u"sessions fallback", sessions.error());
        co_return QList<TrackerSessionModel>();
    }
    co_return sessions;
}

QCoro::Task<Result<QList<ActionTrackerGpsPoint>>> ZorevizIruApi::loadSessionPoints(std::optional<qint64> playerId,
                                                                                   std::optional<qint64> sessionId,
                                                                                   qint64 teamId,
                                                                                   TrackerPointsQuery query)
{
    Query items{{QStringLiteral("team_id"), number(teamId)}};
    addOptional(items, QStringLiteral("player_id"), playerId);
    addOptional(items, QStringLiteral("session_id"), sessionId);
    addTimeFilter(items, query.date, query.fromTime, query.toTime);
    items.append({QStringLiteral("limit"), number(query.limit)});

    const QUrl url = endpoint(QStringLiteral("/get_tracker_session_points.php"), items);
    const auto reply = co_await getAnalyticsCached(url);
    const auto rows = reply ? objectList(reply->value(QStringLiteral("points")), u"points", true)
                            : failed<QList<QCborMap>>(reply.error());
    if (!rows) {
        logFallback(u"session points fallback", rows.error());
        co_return QList<ActionTrackerGpsPoint>();
    }
    QList<ActionTrackerGpsPoint> points;
    for (const QCborMap &row : sanitizeSessionPointRows(*rows, sessionId.value_or(0), playerId.value_or(0))) {
        const ActionTrackerGpsPoint point = pointFromRow(row, sessionId, playerId);
        if (point.latitude != 0.0 && point.longitude != 0.0)
            points.append(point);
    }
    co_return points;
}

QCoro::Task<QList<TrackerHeatPoint>> ZorevizIruApi::loadHeatmap(qint64 teamId, std::optional<qint64> playerId,
                                                                std::optional<qint64> sessionId,
                                                                TrackerTimeFilter filter)
{
    Query items{{QStringLiteral("team_id"), number(teamId)}};
    addOptional(items, QStringLiteral("player_id"), playerId);
    addOptional(items, QStringLiteral("session_id"), sessionId);
    addTimeFilter(items, filter.date, filter.fromTime, filter.toTime);
    const QUrl url = endpoint(QStringLiteral("/get_tracker_heatmap.php"), items);
    const auto reply = co_await getAnalyticsCached(url);
    const auto points = reply ? recordList<TrackerHeatPoint>(*reply, u"points")
                              : failed<QList<TrackerHeatPoint>>(reply.error());
    if (!points) {
        logFallback(u"heatmap fallback", points.error());
        co_return QList<TrackerHeatPoint>();
    }
    co_return *points;
}

QCoro::Task<TrackerDashboardModel> ZorevizIruApi::loadDashboard(qint64 teamId, TrackerTimeFilter filter)
{
    Query items{{QStringLiteral("team_id"), number(teamId)}};
    addTimeFilter(items, filter.date, filter.fromTime, filter.toTime);
    const QUrl url = endpoint(QStringLiteral("/get_tracker_dashboard.php"), items);
    const auto reply = co_await getAnalyticsCached(url);
    const auto dashboard = reply ? TrackerDashboardModel::fromJson(*reply)
                                 : failed<TrackerDashboardModel>(reply.error());
    if (!dashboard) {
        logFallback(u"dashboard fallback", dashboard.error());
        co_return TrackerDashboardModel{};
    }
    co_return *dashboard;
}

QCoro::Task<QCborMap> ZorevizIruApi::loadHeartRateSummary(std::optional<qint64> playerId,
                                                          std::optional<qint64> sessionId, QString sessionKind,
                                                          qint64 teamId, TrackerHeartRateQuery query)
{
    Query items{{QStringLiteral("team_id"), number(teamId)}};
    addOptional(items, QStringLiteral("player_id"), playerId);
    addOptional(items, QStringLiteral("session_id"), sessionId);
    QStringList ids;
    for (const qint64 id : std::as_const(query.sessionIds)) {
        if (id > 0)
            ids.append(number(id));
    }
    if (!ids.isEmpty())
        items.append({QStringLiteral("session_ids"), ids.join(u',')});
    addTimeFilter(items, query.date, query.fromTime, query.toTime);
    addText(items, QStringLiteral("session_kind"), sessionKind);

    const QUrl url = endpoint(QStringLiteral("/get_tracker_heart_rate_summary.php"), items);
    const auto reply = co_await getAnalyticsCached(url);
    if (!reply) {
        logFallback(u"heart rate fallback", reply.error());
        QCborMap fallback;
        fallback.insert(QStringLiteral("success"), true);
        fallback.insert(QStringLiteral("items"), QCborArray());
        fallback.insert(QStringLiteral("timeline"), QCborArray());
        fallback.insert(QStringLiteral("summary"), QCborMap());
        co_return fallback;
    }
    co_return *reply;
}

QCoro::Task<QCborMap> ZorevizIruApi::loadTrainingReportHeartRate(std::optional<qint64> playerId, qint64 sessionId,
                                                                 qint64 teamId)
{
    if (sessionId <= 0)
        co_return QCborMap();
    const qint64 player = playerId.value_or(0);
    Query items{{QStringLiteral("session_id"), number(sessionId)}, {QStringLiteral("team_id"), number(teamId)}};
    if (player >= 1)
        items.append({QStringLiteral("player_id"), number(player)});
    for (const char *flag : {"hr_fallback", "include_hr", "include_players", "include_charts"})
        items.append({QLatin1String(flag), QStringLiteral("1")});

    const QUrl url = endpoint(QStringLiteral("/get_training_report.php"), items);
    const auto reply = co_await get(url);
    const auto build = [&]() -> Result<QCborMap> {
        if (!reply)
            return reply;
        const QCborValue reportValue = reply->value(QStringLiteral("report"));
        if (json::isPresent(reportValue) && !reportValue.isMap())
            return failed<QCborMap>(wrongShape(u"report", u"объект"));
        const QCborMap report = reportValue.isMap() ? reportValue.toMap() : *reply;

        const QCborValue summaryValue = report.value(QStringLiteral("summary"));
        if (json::isPresent(summaryValue) && !summaryValue.isMap())
            return failed<QCborMap>(wrongShape(u"summary", u"объект"));
        QCborMap summary = summaryValue.toMap();

        const QCborValue playersSource = firstPresentOf(
            {report.value(QStringLiteral("players")), report.value(QStringLiteral("player_summaries")),
             nested(report, u"heart_rate", u"players"), report.value(QStringLiteral("diagnostic_players"))});
        const QCborValue timelineSource = firstPresentOf(
            {report.value(QStringLiteral("heart_rate_timeline")), report.value(QStringLiteral("hr_timeline")),
             report.value(QStringLiteral("heartRateTimeline")), nested(report, u"heart_rate", u"timeline"),
             nested(report, u"hr", u"timeline"), nested(report, u"polar", u"timeline")});
        auto players = heartRateList(playersSource, u"players");
        if (!players)
            return failed<QCborMap>(players.error());
        auto timeline = heartRateList(timelineSource, u"timeline");
        if (!timeline)
            return failed<QCborMap>(timeline.error());
        QCborArray playerRows = *players;
        QCborArray timelineRows = *timeline;
        if (player >= 1) {
            playerRows = rowsOfPlayer(playerRows, player);
            timelineRows = rowsOfPlayer(timelineRows, player);
        }

        for (const auto &[target, source] : {std::pair{u"avg_bpm", u"heart_rate_avg_bpm"},
                                             std::pair{u"max_bpm", u"heart_rate_max_bpm"},
                                             std::pair{u"samples_count", u"heart_rate_samples_count"}}) {
            const QString sourceKey = QString::fromUtf16(source);
            if (summary.contains(sourceKey))
                summary.insert(QString::fromUtf16(target), summary.value(sourceKey));
        }
        QCborMap result;
        result.insert(QStringLiteral("success"), true);
        result.insert(QStringLiteral("summary"), summary);
        result.insert(QStringLiteral("players"), playerRows);
        result.insert(QStringLiteral("timeline"), timelineRows);
        result.insert(QStringLiteral("source"), QStringLiteral("training_report_fallback"));
        return result;
    };
    const Result<QCborMap> result = build();
    if (!result) {
        logFallback(u"training report HR fallback failed", result.error());
        co_return QCborMap();
    }
    co_return *result;
}

QCoro::Task<QList<QCborMap>> ZorevizIruApi::loadLiveReplayEvents(qint64 teamId)
{
    const QUrl url = endpoint(
        QStringLiteral("/get_tracker_live_events.php"), {{QStringLiteral("team_id"), number(teamId)}, {QStringLiteral("limit"), number(1200)}});
    const auto reply = co_await get(url);
    const auto events = reply ? objectList(reply->value(QStringLiteral("events")), u"events", true)
                              : failed<QList<QCborMap>>(reply.error());
    if (!events) {
        logFallback(u"live replay fallback", events.error());
        co_return QList<QCborMap>();
    }
    co_return *events;
}

// --- Session points ---

ActionTrackerGpsPoint ZorevizIruApi::pointFromRow(const QCborMap &row, std::optional<qint64> sessionId,
                                                  std::optional<qint64> playerId)
{
    // Whole numbers are read by their text form: a real such as 12.0 is none.
    const JsonRecord record(row);
    ActionTrackerGpsPoint point;
    point.timeMs = json::wholeByText(record.value({u"time_ms", u"timestamp_ms", u"ts"})).value_or(0);
    point.latitude = json::real(record.value({u"latitude", u"lat"})).value_or(0.0);
    point.longitude = json::real(record.value({u"longitude", u"lng", u"lon"})).value_or(0.0);
    point.speedKmh = record.real({u"speed_kmh"});
    point.distanceDeltaM = record.real({u"distance_delta_m"});
    point.totalDistanceM = record.real({u"total_distance_m"});
    point.pointIndex = json::wholeByText(record.value({u"point_index"}));
    point.liveSessionId = json::wholeByText(record.value({u"live_session_id"}));
    point.sessionId = json::wholeByText(record.value({u"session_id"}));
    if (!point.sessionId)
        point.sessionId = sessionId;
    point.playerId = json::wholeByText(record.value({u"player_id"}));
    if (!point.playerId)
        point.playerId = playerId;
    const QCborValue gap = record.value({u"break_before"});
    const QString gapText = json::textForm(gap);
    point.breakBefore = gap.isTrue() || gapText == u"1" || gapText.toLower() == u"true";
    return point;
}

// A reply for one session may also carry points of other players and of neighbouring
// sessions of the same Live. Keep the player's rows, then the session's own rows and the
// untagged rows that belong with them: by a shared live session, else by lying within
// 15 minutes of the session's timed points. When no row names the session, keep the live
// session with the most rows.
QList<QCborMap> ZorevizIruApi::sanitizeSessionPointRows(const QList<QCborMap> &rows, qint64 sessionId, qint64 playerId)
{
    if (rows.isEmpty())
        return rows;
    QList<QCborMap> playerRows = rows;
    if (playerId > 0) {
        playerRows = rowsWhere(rows, [playerId](const QCborMap &row) {
            const qint64 owner = rowInteger(row, u"player_id");
            return owner < 1 || owner == playerId;
        });
        if (playerRows.isEmpty())
            return {};
    }
    if (sessionId < 1)
        return playerRows;

    const QList<QCborMap> candidates = rowsWhere(playerRows, [sessionId](const QCborMap &row) {
        const qint64 session = rowInteger(row, u"session_id");
        return session < 1 || session == sessionId;
    });
    if (candidates.isEmpty())
        return {};

    const QList<QCborMap> own =
        rowsWhere(candidates, [sessionId](const QCborMap &row) { return rowInteger(row, u"session_id") == sessionId; });
    if (!own.isEmpty()) {
        QList<qint64> liveSessions;
        qint64 firstTime = 0;
        qint64 lastTime = 0;
        for (const QCborMap &row : own) {
            const qint64 live = rowInteger(row, u"live_session_id");
            if (live > 0 && !liveSessions.contains(live))
                liveSessions.append(live);
            const qint64 time = rowInteger(row, u"time_ms");
            if (time > 0) {
                firstTime = firstTime == 0 ? time : std::min(firstTime, time);
                lastTime = std::max(lastTime, time);
            }
        }
        constexpr qint64 slackMs = 900'000;
        return rowsWhere(candidates, [&](const QCborMap &row) {
            if (rowInteger(row, u"session_id") == sessionId)
                return true;
            if (!liveSessions.isEmpty())
                return liveSessions.contains(rowInteger(row, u"live_session_id"));
            const qint64 time = rowInteger(row, u"time_ms");
            return firstTime > 0 && lastTime >= firstTime && time > 0 && time >= firstTime - slackMs
                && time <= lastTime + slackMs;
        });
    }

    QList<QPair<qint64, int>> counts; // live session id, rows; in order of first appearance
    for (const QCborMap &row : candidates) {
        const qint64 live = rowInteger(row, u"live_session_id");
        if (live <= 0)
            continue;
        auto it = std::find_if(counts.begin(), counts.end(), [live](const auto &count) { return count.first == live; });
        if (it == counts.end())
            counts.append({live, 1});
        else
            ++it->second;
    }
    if (counts.isEmpty())
        return candidates;
    qint64 busiest = counts.first().first;
    int most = counts.first().second;
    for (const auto &[live, count] : std::as_const(counts)) {
        if (count > most) {
            busiest = live;
            most = count;
        }
    }
    return rowsWhere(candidates,
                     [busiest](const QCborMap &row) { return rowInteger(row, u"live_session_id") == busiest; });
}
