#include "presentation/tracker/services/tracker_pro_api.h"

#include "core/json/legacy_json_record.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "toolkit/clock.h"

#include <QCborArray>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

using Query = QList<QPair<QString, QString>>;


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
Result<QList<QJsonObject>> objectList(const QJsonValue &value, QStringView key, bool skipOthers = false)
{
    QList<QJsonObject> rows;
    if (value.isUndefined() || value.isNull())
        return rows;
    if (!value.isArray())
        return failed<QList<QJsonObject>>(wrongShape(key, u"список"));
    for (const QJsonValue &element : value.toArray()) {
        if (element.isObject())
            rows.append(element.toObject());
        else if (!skipOthers)
            return failed<QList<QJsonObject>>(wrongShape(key, u"список объектов"));
    }
    return rows;
}

template <class Record>
Result<QList<Record>> recordList(const QJsonObject &reply, QStringView key)
{
    const auto rows = objectList(reply.value(key), key);
    if (!rows)
        return failed<QList<Record>>(rows.error());
    QList<Record> records;
    records.reserve(rows->size());
    for (const QJsonObject &row : *rows)
        records.append(Record::fromJson(row));
    return records;
}

void logFallback(QStringView what, const QString &error)
{
    qDebug().noquote() << QStringLiteral("[TRACKER_ANALYTICS_API] %1: %2").arg(what, error);
}

// A row value as a whole number: integers unchanged, reals truncated, texts parsed as whole
// numbers; 0 otherwise.
qint64 rowInteger(const QJsonObject &row, QStringView key)
{
    const QJsonValue value = row.value(key);
    if (value.isDouble())
        return legacy_json::toInteger(value).value_or(0);
    return TrackerJson::wholeByText(value).value_or(0);
}

// An optional whole number: none when absent, blank or "null", or when the text form is
// not a whole number.
std::optional<qint64> optionalWhole(const QJsonValue &value)
{
    return TrackerJson::wholeByText(value);
}

QList<QJsonObject> rowsWhere(const QList<QJsonObject> &rows, const std::function<bool(const QJsonObject &)> &keep)
{
    QList<QJsonObject> kept;
    for (const QJsonObject &row : rows) {
        if (keep(row))
            kept.append(row);
    }
    return kept;
}

// A heart-rate source of a training report as a list: an object gives its "items",
// "points", "timeline" or "players"; absent gives an empty list; another type fails.
Result<QJsonArray> heartRateList(const QJsonValue &source, QStringView name)
{
    QJsonValue value = source;
    if (value.isObject())
        value = LegacyJsonRecord(value.toObject()).value({u"items", u"points", u"timeline", u"players"});
    if (value.isUndefined() || value.isNull())
        return QJsonArray();
    if (!value.isArray())
        return failed<QJsonArray>(wrongShape(name, u"список"));
    return value.toArray();
}

QJsonValue nestedTimeline(const QJsonObject &report, QStringView key)
{
    const QJsonValue holder = report.value(key);
    return holder.isObject() ? holder.toObject().value(u"timeline") : QJsonValue(QJsonValue::Undefined);
}

QJsonValue firstPresent(std::initializer_list<QJsonValue> values)
{
    for (const QJsonValue &value : values) {
        if (!value.isUndefined() && !value.isNull())
            return value;
    }
    return QJsonValue(QJsonValue::Undefined);
}

QJsonArray rowsOfPlayer(const QJsonArray &rows, qint64 playerId)
{
    QJsonArray kept;
    for (const QJsonValue &element : rows) {
        if (!element.isObject())
            continue;
        const LegacyJsonRecord row(element.toObject());
        if (TrackerJson::wholeByText(row.value({u"player_id", u"id", u"playerId"})) == playerId)
            kept.append(element);
    }
    return kept;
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

Result<QJsonObject> ZorevizIruApi::decodeReply(const HttpResponse &response)
{
    return decodeReply(response, emptyBodyText);
}

Result<QJsonObject> ZorevizIruApi::decodeReply(const HttpResponse &response, const QString &emptyBodyMessage)
{
    if (!response.hasReply())
        return failed<QJsonObject>(ApiReply::transportMessage(response));

    const QString body = response.text().trimmed();
    if (body.isEmpty())
        return failed<QJsonObject>(emptyBodyMessage);
    // Whatever stands before the object (a PHP notice, a BOM) is skipped.
    const qsizetype start = body.indexOf(u'{');
    if (start < 0)
        return failed<QJsonObject>(QStringLiteral("Сервер вернул не JSON: ") + body);

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(QStringView(body).mid(start).toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return failed<QJsonObject>(QStringLiteral("Сервер вернул повреждённый JSON (%1, позиция %2)")
                                       .arg(parseError.errorString())
                                       .arg(parseError.offset));

    const QJsonObject object = document.object();
    const QJsonValue success = object.value(u"success");
    const QJsonValue status = object.value(u"status");
    if ((success.isBool() && !success.toBool()) || (status.isString() && status.toString() == u"error")) {
        const QJsonValue messageValue = object.value(u"message");
        QString message = messageValue.isUndefined() || messageValue.isNull() ? QStringLiteral("Ошибка API")
                                                                                : TrackerJson::textForm(messageValue);
        const QString detail = TrackerJson::textForm(object.value(u"error")).trimmed();
        if (!detail.isEmpty())
            message += QStringLiteral(": ") + detail;
        // A refusal must never read as success to a caller that looks at the text.
        if (message.trimmed().isEmpty())
            message = QStringLiteral("Ошибка API");
        return failed<QJsonObject>(message);
    }
    return object;
}

QCoro::Task<Result<QJsonObject>> ZorevizIruApi::get(QUrl url)
{
    HttpRequest request;
    request.url = std::move(url);
    request.timeout = getTimeout;
    const HttpResponse response = co_await HttpClient::send(std::move(request));
    co_return decodeReply(response);
}

QCoro::Task<Result<QJsonObject>> ZorevizIruApi::post(QUrl url, QCborMap body)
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

QCoro::Task<Result<QJsonObject>> ZorevizIruApi::getAnalyticsCached(QUrl url)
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

    const Result<QJsonObject> fresh = co_await get(std::move(url));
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
    const QJsonValue players = reply->value(u"players");
    const bool fromPlayers = !players.isUndefined() && !players.isNull();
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
    const QJsonValue settings = reply->value(u"settings");
    if (settings.isUndefined() || settings.isNull())
        co_return TrackerSpeedSettings::fromJson({});
    if (!settings.isObject())
        co_return failed<TrackerSpeedSettings>(wrongShape(u"settings", u"объект"));
    co_return TrackerSpeedSettings::fromJson(settings.toObject());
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

QCoro::Task<Result<QJsonObject>> ZorevizIruApi::saveField(qint64 clubId, TrackerFieldModel field, qint64 teamId)
{
    const QUrl url = endpoint(QStringLiteral("/save_tracker_field.php"));
    co_return co_await post(url, field.toOrderedJson(clubId, teamId));
}

QCoro::Task<Result<QJsonObject>> ZorevizIruApi::deleteField(qint64 fieldId, qint64 teamId)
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
    body.insert(QStringLiteral("player_id"), TrackerJson::orNull(playerId));
    body.insert(QStringLiteral("device_uuid"), deviceUuid);
    body.insert(QStringLiteral("device_name"), deviceName);
    body.insert(QStringLiteral("battery_percent"), TrackerJson::orNull(batteryPercent));
    body.insert(QStringLiteral("replace_existing"), 1);
    const QUrl url = endpoint(QStringLiteral("/save_tracker_device.php"));
    const auto reply = co_await post(url, body);
    if (!reply)
        co_return Status::failure(reply.error());
    co_return success();
}

QCoro::Task<Result<QJsonObject>> ZorevizIruApi::forgetServerDevice(std::optional<qint64> deviceId, QString deviceName,
                                                                   QString deviceUuid, qint64 teamId)
{
    QCborMap body;
    body.insert(QStringLiteral("team_id"), teamId);
    body.insert(QStringLiteral("device_id"), TrackerJson::orNull(deviceId));
    body.insert(QStringLiteral("device_uuid"), deviceUuid);
    body.insert(QStringLiteral("device_name"), deviceName);
    body.insert(QStringLiteral("delete_aliases"), true);
    const QUrl url = endpoint(QStringLiteral("/delete_tracker_device.php"));
    co_return co_await post(url, body);
}

QCoro::Task<Result<QJsonObject>> ZorevizIruApi::processSession(qint64 sessionId)
{
    const QUrl url = endpoint(QStringLiteral("/process_tracker_session.php"), {{QStringLiteral("session_id"), number(sessionId)}});
    co_return co_await get(url);
}

QCoro::Task<Result<QJsonObject>> ZorevizIruApi::saveGpsSession(qint64 clubId, QString deviceName, QString deviceUuid,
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
    body.insert(QStringLiteral("player_id"), TrackerJson::orNull(playerId));
    body.insert(QStringLiteral("device_uuid"), deviceUuid);
    body.insert(QStringLiteral("device_name"), deviceName);
    body.insert(QStringLiteral("record"), record.toOrderedJson());
    body.insert(QStringLiteral("points"), pointRows);
    body.insert(QStringLiteral("field_id"), TrackerJson::orNull(fieldId));
    const QUrl url = endpoint(QStringLiteral("/save_tracker_session.php"));
    co_return co_await post(url, body);
}

std::optional<qint64> ZorevizIruApi::savedFieldId(const QJsonObject &reply)
{
    const LegacyJsonRecord top(reply);
    const LegacyJsonRecord data = top.record({u"data"});
    for (const LegacyJsonRecord &source : {top, data}) {
        if (const auto id = source.integer({u"field_id"}))
            return id;
    }
    for (const LegacyJsonRecord &source : {top, data}) {
        if (const auto id = source.integer({u"id"}))
            return id;
    }
    for (const LegacyJsonRecord &source : {top, data}) {
        if (const auto id = source.record({u"field"}).integer({u"id"}))
            return id;
    }
    return std::nullopt;
}

qint64 ZorevizIruApi::savedSessionId(const QJsonObject &reply)
{
    return TrackerJson::wholeByText(LegacyJsonRecord(reply).value({u"session_id", u"existing_session_id"})).value_or(0);
}

bool ZorevizIruApi::sessionAlreadyExisted(const QJsonObject &reply)
{
    return reply.value(u"already_exists") == QJsonValue(true);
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
    const auto rows = reply ? objectList(reply->value(u"points"), u"points", true)
                            : failed<QList<QJsonObject>>(reply.error());
    if (!rows) {
        logFallback(u"session points fallback", rows.error());
        co_return QList<ActionTrackerGpsPoint>();
    }
    QList<ActionTrackerGpsPoint> points;
    for (const QJsonObject &row : sanitizeSessionPointRows(*rows, sessionId.value_or(0), playerId.value_or(0))) {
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

QCoro::Task<QJsonObject> ZorevizIruApi::loadHeartRateSummary(std::optional<qint64> playerId,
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
        co_return QJsonObject{{QStringLiteral("success"), true},
                              {QStringLiteral("items"), QJsonArray()},
                              {QStringLiteral("timeline"), QJsonArray()},
                              {QStringLiteral("summary"), QJsonObject()}};
    }
    co_return *reply;
}

QCoro::Task<QJsonObject> ZorevizIruApi::loadTrainingReportHeartRate(std::optional<qint64> playerId, qint64 sessionId,
                                                                    qint64 teamId)
{
    if (sessionId <= 0)
        co_return QJsonObject();
    const qint64 player = playerId.value_or(0);
    Query items{{QStringLiteral("session_id"), number(sessionId)}, {QStringLiteral("team_id"), number(teamId)}};
    if (player >= 1)
        items.append({QStringLiteral("player_id"), number(player)});
    for (const char *flag : {"hr_fallback", "include_hr", "include_players", "include_charts"})
        items.append({QLatin1String(flag), QStringLiteral("1")});

    const QUrl url = endpoint(QStringLiteral("/get_training_report.php"), items);
    const auto reply = co_await get(url);
    const auto build = [&]() -> Result<QJsonObject> {
        if (!reply)
            return reply;
        const QJsonValue reportValue = reply->value(u"report");
        if (!reportValue.isUndefined() && !reportValue.isNull() && !reportValue.isObject())
            return failed<QJsonObject>(wrongShape(u"report", u"объект"));
        const QJsonObject report = reportValue.isObject() ? reportValue.toObject() : *reply;

        const QJsonValue summaryValue = report.value(u"summary");
        if (!summaryValue.isUndefined() && !summaryValue.isNull() && !summaryValue.isObject())
            return failed<QJsonObject>(wrongShape(u"summary", u"объект"));
        QJsonObject summary = summaryValue.toObject();

        const QJsonValue heartRate = report.value(u"heart_rate");
        const QJsonValue playersSource = firstPresent(
            {report.value(u"players"), report.value(u"player_summaries"),
             heartRate.isObject() ? heartRate.toObject().value(u"players") : QJsonValue(QJsonValue::Undefined),
             report.value(u"diagnostic_players")});
        const QJsonValue timelineSource = firstPresent(
            {report.value(u"heart_rate_timeline"), report.value(u"hr_timeline"), report.value(u"heartRateTimeline"),
             nestedTimeline(report, u"heart_rate"), nestedTimeline(report, u"hr"), nestedTimeline(report, u"polar")});
        auto players = heartRateList(playersSource, u"players");
        if (!players)
            return failed<QJsonObject>(players.error());
        auto timeline = heartRateList(timelineSource, u"timeline");
        if (!timeline)
            return failed<QJsonObject>(timeline.error());
        QJsonArray playerRows = *players;
        QJsonArray timelineRows = *timeline;
        if (player >= 1) {
            playerRows = rowsOfPlayer(playerRows, player);
            timelineRows = rowsOfPlayer(timelineRows, player);
        }

        for (const auto &[target, source] : {std::pair{u"avg_bpm", u"heart_rate_avg_bpm"},
                                             std::pair{u"max_bpm", u"heart_rate_max_bpm"},
                                             std::pair{u"samples_count", u"heart_rate_samples_count"}}) {
            if (summary.contains(QStringView(source)))
                summary.insert(QStringView(target), summary.value(QStringView(source)));
        }
        return QJsonObject{{QStringLiteral("success"), true},
                           {QStringLiteral("summary"), summary},
                           {QStringLiteral("players"), playerRows},
                           {QStringLiteral("timeline"), timelineRows},
                           {QStringLiteral("source"), QStringLiteral("training_report_fallback")}};
    };
    const Result<QJsonObject> result = build();
    if (!result) {
        logFallback(u"training report HR fallback failed", result.error());
        co_return QJsonObject();
    }
    co_return *result;
}

QCoro::Task<QList<QJsonObject>> ZorevizIruApi::loadLiveReplayEvents(qint64 teamId)
{
    const QUrl url = endpoint(
        QStringLiteral("/get_tracker_live_events.php"), {{QStringLiteral("team_id"), number(teamId)}, {QStringLiteral("limit"), number(1200)}});
    const auto reply = co_await get(url);
    const auto events = reply ? objectList(reply->value(u"events"), u"events", true)
                              : failed<QList<QJsonObject>>(reply.error());
    if (!events) {
        logFallback(u"live replay fallback", events.error());
        co_return QList<QJsonObject>();
    }
    co_return *events;
}

// --- Session points ---

ActionTrackerGpsPoint ZorevizIruApi::pointFromRow(const QJsonObject &row, std::optional<qint64> sessionId,
                                                  std::optional<qint64> playerId)
{
    const LegacyJsonRecord record(row);
    ActionTrackerGpsPoint point;
    point.timeMs = TrackerJson::wholeByText(record.value({u"time_ms", u"timestamp_ms", u"ts"})).value_or(0);
    point.latitude = legacy_json::toReal(record.value({u"latitude", u"lat"})).value_or(0.0);
    point.longitude = legacy_json::toReal(record.value({u"longitude", u"lng", u"lon"})).value_or(0.0);
    point.speedKmh = legacy_json::toReal(row.value(u"speed_kmh"));
    point.distanceDeltaM = legacy_json::toReal(row.value(u"distance_delta_m"));
    point.totalDistanceM = legacy_json::toReal(row.value(u"total_distance_m"));
    point.pointIndex = optionalWhole(row.value(u"point_index"));
    point.liveSessionId = optionalWhole(row.value(u"live_session_id"));
    point.sessionId = optionalWhole(row.value(u"session_id"));
    if (!point.sessionId)
        point.sessionId = sessionId;
    point.playerId = optionalWhole(row.value(u"player_id"));
    if (!point.playerId)
        point.playerId = playerId;
    const QJsonValue gap = row.value(u"break_before");
    const QString gapText = TrackerJson::textForm(gap);
    point.breakBefore = (gap.isBool() && gap.toBool()) || gapText == u"1" || gapText.toLower() == u"true";
    return point;
}

// A reply for one session may also carry points of other players and of neighbouring
// sessions of the same Live. Keep the player's rows, then the session's own rows and the
// untagged rows that belong with them: by a shared live session, else by lying within
// 15 minutes of the session's timed points. When no row names the session, keep the live
// session with the most rows.
QList<QJsonObject> ZorevizIruApi::sanitizeSessionPointRows(const QList<QJsonObject> &rows, qint64 sessionId,
                                                           qint64 playerId)
{
    if (rows.isEmpty())
        return rows;
    QList<QJsonObject> playerRows = rows;
    if (playerId > 0) {
        playerRows = rowsWhere(rows, [playerId](const QJsonObject &row) {
            const qint64 owner = rowInteger(row, u"player_id");
            return owner < 1 || owner == playerId;
        });
        if (playerRows.isEmpty())
            return {};
    }
    if (sessionId < 1)
        return playerRows;

    const QList<QJsonObject> candidates = rowsWhere(playerRows, [sessionId](const QJsonObject &row) {
        const qint64 session = rowInteger(row, u"session_id");
        return session < 1 || session == sessionId;
    });
    if (candidates.isEmpty())
        return {};

    const QList<QJsonObject> own = rowsWhere(candidates, [sessionId](const QJsonObject &row) {
        return rowInteger(row, u"session_id") == sessionId;
    });
    if (!own.isEmpty()) {
        QList<qint64> liveSessions;
        qint64 firstTime = 0;
        qint64 lastTime = 0;
        for (const QJsonObject &row : own) {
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
        return rowsWhere(candidates, [&](const QJsonObject &row) {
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
    for (const QJsonObject &row : candidates) {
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
    return rowsWhere(candidates, [busiest](const QJsonObject &row) {
        return rowInteger(row, u"live_session_id") == busiest;
    });
}
