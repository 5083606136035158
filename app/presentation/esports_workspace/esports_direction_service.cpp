#include "presentation/esports_workspace/esports_direction_service.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "core/utils/pref_utils.h"
#include "platform/key_value_store.h"

#include <QCborArray>
#include <QCborMap>
#include <QDebug>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString defaultDiscipline = u"EA Sports FC"_s;

QUrl directionUrl(QStringView operation)
{
    return Endpoints::api(QString(u"esports/directions/"_s + operation.toString()));
}

// A truth value as it is; a number when it is not 0; a text when it says so.
bool asBool(const QCborValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isInteger())
        return value.toInteger() != 0;
    if (value.isDouble())
        return value.toDouble() != 0;
    const QString text = json::cleanText(value).toLower();
    return text == u"1"_s || text == u"true"_s || text == u"yes"_s || text == u"active"_s || text == u"enabled"_s;
}

// A list's texts without the empty ones; a text split at its commas.
QStringList asStringList(const QCborValue &value)
{
    QStringList list;
    if (value.isArray()) {
        for (const QCborValue &element : value.toArray()) {
            const QString text = json::cleanText(element);
            if (!text.isEmpty())
                list << text;
        }
    } else if (value.isString()) {
        for (const QString &piece : value.toString().split(u',')) {
            if (!piece.trimmed().isEmpty())
                list << piece.trimmed();
        }
    }
    return list;
}

QStringList cleanedDisciplines(const QStringList &disciplines)
{
    QStringList cleaned;
    for (const QString &discipline : disciplines) {
        const QString text = discipline.trimmed();
        if (!text.isEmpty() && !cleaned.contains(text))
            cleaned << text;
    }
    return cleaned;
}

std::optional<QString> messageOf(const QCborMap &reply)
{
    const QString message = json::cleanText(reply.value(u"message"_s));
    return message.isEmpty() ? std::nullopt : std::optional<QString>(message);
}

// The reply's object when the exchange gave a 2xx with a JSON object; nothing otherwise.
std::optional<QCborMap> usableReply(const HttpResponse &response, QStringView operation)
{
    if (!response.isHttpSuccess()) {
        const QString reason = response.hasReply() ? u"HTTP "_s + QString::number(response.status) : response.errorText;
        qDebug().noquote() << "[ESPORTS_DIRECTION]" << operation << "failed:" << reason;
        return std::nullopt;
    }
    auto object = json::parseStrictUtf8Object(response.body);
    if (!object)
        qDebug().noquote() << "[ESPORTS_DIRECTION]" << operation << "answered no JSON object";
    return object;
}

bool accepted(const std::optional<QCborMap> &reply)
{
    if (!reply)
        return false;
    const QString status = json::cleanText(reply->value(u"status"_s)).toLower();
    return asBool(reply->value(u"success"_s)) || status == u"success"_s || status == u"ok"_s;
}

void cache(qint64 clubId, bool active, const QStringList &disciplines)
{
    auto *store = PrefUtils::instance();
    if (!store)
        return;
    QCborArray list;
    for (const QString &discipline : disciplines)
        list.append(discipline);
    store->update({{EsportsDirectionService::activeKey(clubId), active},
                   {EsportsDirectionService::disciplinesKey(clubId), QString::fromUtf8(OrderedJson::write(list))}},
                  {});
}

EsportsDirectionState loadCached(qint64 clubId)
{
    EsportsDirectionState state;
    if (auto *store = PrefUtils::instance()) {
        state.active = store->value(EsportsDirectionService::activeKey(clubId)).toBool();
        const auto list = OrderedJson::parse(store->value(EsportsDirectionService::disciplinesKey(clubId)).toString().toUtf8());
        if (list)
            state.disciplines = asStringList(*list);
    }
    state.status = state.active ? u"active_local"_s : u"not_configured"_s;
    return state;
}

// Built outside the coroutines: GCC 12 cannot brace-initialise a value in a co_return.
EsportsDirectionState makeState(bool active, bool synced, QString status, QStringList disciplines,
                                std::optional<QString> message)
{
    EsportsDirectionState state;
    state.active = active;
    state.serverSynced = synced;
    state.status = std::move(status);
    state.disciplines = std::move(disciplines);
    state.message = std::move(message);
    return state;
}

// The state a usable status reply gives: its fields from "direction" when that is an object,
// the message always from the reply itself.
EsportsDirectionState stateFromReply(const QCborMap &reply)
{
    const QCborValue direction = reply.value(u"direction"_s);
    const QCborMap fields = direction.isMap() ? direction.toMap() : reply;
    const QString serverStatus = json::cleanText(fields.value(u"status"_s)).toLower();
    bool active = asBool(json::firstPresent(fields, {u"active"_s, u"enabled"_s, u"is_active"_s, u"has_esports"_s, u"esports"_s}));
    if (!active)
        active = serverStatus == u"active"_s;
    const QStringList disciplines = asStringList(json::firstPresent(fields, {u"disciplines"_s, u"games"_s, u"sports"_s}));
    const QString status = !serverStatus.isEmpty() ? serverStatus : (active ? u"active"_s : u"inactive"_s);
    return makeState(active, true, status, disciplines, messageOf(reply));
}

QueryItems statusQuery(qint64 clubId, qint64 userId)
{
    QueryItems query{{u"club_id"_s, QString::number(clubId)}};
    if (userId > 0)
        query.append({u"user_id"_s, QString::number(userId)});
    return query;
}

// What a device-side switch is sent again with: its disciplines, else the default game.
QStringList disciplinesToResend(const EsportsDirectionState &cached)
{
    return cached.disciplines.isEmpty() ? QStringList{defaultDiscipline} : cached.disciplines;
}

QCborMap directionBody(qint64 clubId, qint64 userId)
{
    QCborMap body;
    body.insert(u"club_id"_s, clubId);
    if (userId > 0)
        body.insert(u"user_id"_s, userId);
    body.insert(u"direction"_s, u"esports"_s);
    return body;
}

} // namespace

QString EsportsDirectionService::activeKey(qint64 clubId)
{
    return u"velmoranda_esports_direction_active_"_s + QString::number(clubId);
}

QString EsportsDirectionService::disciplinesKey(qint64 clubId)
{
    return u"velmoranda_esports_direction_disciplines_"_s + QString::number(clubId);
}

QCoro::Task<EsportsDirectionState> EsportsDirectionService::load(qint64 clubId, qint64 userId)
{
    if (clubId < 1)
        co_return makeState(false, false, u"not_configured"_s, {}, std::nullopt);

    const HttpResponse response = co_await HttpClient::get(directionUrl(u"status.php"_s), statusQuery(clubId, userId), 8s);
    const std::optional<QCborMap> reply = usableReply(response, u"status.php"_s);
    if (!reply)
        co_return loadCached(clubId);

    const EsportsDirectionState read = stateFromReply(*reply);
    if (!read.active && (read.status == u"not_configured"_s || read.status == u"inactive"_s)) {
        // A switch made on this device while the server was away is sent again now.
        const EsportsDirectionState cached = loadCached(clubId);
        if (cached.active) {
            co_return co_await activate(clubId, disciplinesToResend(cached), userId);
        }
    }
    cache(clubId, read.active, read.disciplines);
    co_return read;
}

QCoro::Task<EsportsDirectionState> EsportsDirectionService::activate(qint64 clubId, QStringList disciplines,
                                                                     qint64 userId)
{
    const QStringList cleaned = cleanedDisciplines(disciplines);
    QCborMap body = directionBody(clubId, userId);
    QCborArray list;
    for (const QString &discipline : cleaned)
        list.append(discipline);
    body.insert(u"disciplines"_s, list);
    const HttpResponse response = co_await HttpClient::postJson(directionUrl(u"activate.php"_s), body, 10s);
    const std::optional<QCborMap> reply = usableReply(response, u"activate.php"_s);
    cache(clubId, true, cleaned);
    if (accepted(reply))
        co_return makeState(true, true, u"active"_s, cleaned, messageOf(*reply));
    co_return makeState(
        true, false, u"active_local"_s, cleaned,
        u"Направление включено в приложении. Серверную синхронизацию можно подключить позже."_s);
}

QCoro::Task<EsportsDirectionState> EsportsDirectionService::deactivate(qint64 clubId, qint64 userId)
{
    const HttpResponse response
        = co_await HttpClient::postJson(directionUrl(u"deactivate.php"_s), directionBody(clubId, userId), 10s);
    const std::optional<QCborMap> reply = usableReply(response, u"deactivate.php"_s);
    cache(clubId, false, {});
    if (accepted(reply))
        co_return makeState(false, true, u"inactive"_s, {}, std::nullopt);
    co_return makeState(
        false, false, u"inactive_local"_s, {},
        u"Направление отключено в приложении. Серверную синхронизацию можно подключить позже."_s);
}
