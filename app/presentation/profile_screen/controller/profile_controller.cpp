#include "presentation/profile_screen/controller/profile_controller.h"

#include "core/json/legacy_json_record.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "core/utils/pref_utils.h"
#include "platform/key_value_store.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cmath>

namespace {

const QString networkTitle = QStringLiteral("Сеть недоступна");
const QString networkMessage = QStringLiteral("Не удалось связаться с сервером. Повторите позже.");
const QString errorTitle = QStringLiteral("Ошибка");

// The first of `keys` that is present and not null.
QJsonValue firstPresent(const QJsonObject &object, std::initializer_list<QStringView> keys)
{
    for (const QStringView key : keys) {
        const QJsonValue value = object.value(key);
        if (!value.isUndefined() && !value.isNull())
            return value;
    }
    return QJsonValue(QJsonValue::Undefined);
}

// A value as text: texts as they are, numbers and truth values written out, empty otherwise.
QString textOf(const QJsonValue &value)
{
    return legacy_json::toText(value).value_or(QString());
}

// Why a request brought back nothing to read: no reply at all, or an HTTP error.
std::optional<QString> requestFailure(const HttpResponse &response)
{
    if (!response.hasReply())
        return ApiReply::transportMessage(response);
    if (!response.isHttpSuccess())
        return ApiReply::messageFor(ApiReply::Failure::HttpStatus, response.status);
    return std::nullopt;
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QueryItems idField(const char *name, qint64 id)
{
    return {{QString::fromLatin1(name), QString::number(id)}};
}

} // namespace

ProfileController::ProfileController(QObject *parent)
    : QObject(parent)
{
}

ProfileController::~ProfileController() = default;

const QStringList &ProfileController::avatarKeys()
{
    static const QStringList keys{QStringLiteral("photo"),         QStringLiteral("photo_url"),
                                  QStringLiteral("avatar"),        QStringLiteral("image"),
                                  QStringLiteral("user_photo"),    QStringLiteral("user_avatar"),
                                  QStringLiteral("profile_photo"), QStringLiteral("profile_image")};
    return keys;
}

qint64 ProfileController::asInt(const QJsonValue &value)
{
    if (value.isDouble()) {
        if (legacy_json::isIntegerValue(value))
            return value.toInteger();
        const double number = value.toDouble();
        return std::isfinite(number) ? qint64(std::trunc(number)) : 0;
    }
    if (value.isString()) {
        bool ok = false;
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok, 10);
        return ok ? parsed : 0;
    }
    return 0;
}

QString ProfileController::normalizeFileUrl(const QString &text)
{
    const QString value = text.trimmed();
    if (value.isEmpty() || value == u"null")
        return {};
    if (value.startsWith(u"http://") || value.startsWith(u"https://"))
        return value;
    return Endpoints::apiBase() + (value.startsWith(u'/') ? value : u'/' + value);
}

QString ProfileController::loadSavedAvatarUrl()
{
    for (const QString &key : avatarKeys()) {
        const QString url = normalizeFileUrl(PrefUtils::getStringValue(key).value_or(QString()));
        if (!url.isEmpty())
            return url;
    }
    return {};
}

QJsonObject ProfileController::decode(const HttpResponse &response)
{
    const QByteArray body = response.body.trimmed();
    if (body.isEmpty())
        return {{QStringLiteral("status"), QStringLiteral("error")}, {QStringLiteral("message"), QStringLiteral("EMPTY_BODY")}};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError && document.isObject())
        return document.object();
    return {{QStringLiteral("status"), QStringLiteral("error")}};
}

bool ProfileController::isOkResponse(const QJsonObject &reply)
{
    if (reply.value(u"success").isBool() && reply.value(u"success").toBool())
        return true;
    const QString status = textOf(reply.value(u"status")).toLower();
    return status == u"success" || status == u"ok";
}

QList<QJsonObject> ProfileController::extractListFromResponse(const QJsonObject &reply)
{
    for (const QStringView key : {u"teams", u"assigned_teams", u"data", u"items", u"result"}) {
        const QJsonValue value = reply.value(key);
        if (value.isArray()) {
            QList<QJsonObject> records;
            for (const QJsonValue element : value.toArray()) {
                if (element.isObject())
                    records.append(element.toObject());
            }
            return records;
        }
        if (value.isObject()) {
            QList<QJsonObject> nested = extractListFromResponse(value.toObject());
            if (!nested.isEmpty())
                return nested;
        }
    }
    return {};
}

QJsonObject ProfileController::normalizeAssignedTeam(const QJsonObject &record)
{
    const qint64 id = asInt(firstPresent(record, {u"id", u"team_id", u"teamId"}));
    const QString name = textOf(firstPresent(record, {u"name", u"team_name", u"teamName", u"title"}));
    const QString category = textOf(firstPresent(record, {u"category", u"sport_type", u"sport", u"team_category"}));
    const QString logo = normalizeFileUrl(textOf(firstPresent(record, {u"logo", u"logo_url", u"team_logo", u"teamLogo"})));
    const qint64 clubId = asInt(firstPresent(record, {u"club_id", u"clubId"}));
    const QString clubName = textOf(firstPresent(record, {u"club_name", u"clubName"}));

    QJsonObject normalised = record;
    normalised.insert(QStringLiteral("id"), id);
    normalised.insert(QStringLiteral("team_id"), id);
    normalised.insert(QStringLiteral("name"), name);
    normalised.insert(QStringLiteral("team_name"), name);
    normalised.insert(QStringLiteral("category"), category);
    normalised.insert(QStringLiteral("logo"), logo);
    normalised.insert(QStringLiteral("club_id"), clubId);
    normalised.insert(QStringLiteral("club_name"), clubName);
    return normalised;
}

QList<QJsonObject> ProfileController::uniqueAssignedTeams(const QList<QJsonObject> &records)
{
    QList<QJsonObject> unique;
    QSet<QString> seen;
    for (const QJsonObject &record : records) {
        const QJsonObject team = normalizeAssignedTeam(record);
        const qint64 id = asInt(team.value(u"id").isNull() ? team.value(u"team_id") : team.value(u"id"));
        const QJsonValue nameValue = team.value(u"name").isNull() ? team.value(u"team_name") : team.value(u"name");
        const QString name = textOf(nameValue).trimmed().toLower();
        const QString identity = id >= 1 ? QStringLiteral("id:%1").arg(id) : QStringLiteral("name:") + name;
        if (identity == u"name:" || seen.contains(identity))
            continue;
        seen.insert(identity);
        unique.append(team);
    }
    return unique;
}

ProfileController::ClubTeams ProfileController::readClubTeams(const QJsonObject &reply)
{
    ClubTeams teams;
    const QJsonValue list = firstPresent(reply, {u"teams", u"data", u"items"});
    if (list.isArray()) {
        const QJsonArray array = list.toArray();
        teams.count = array.size();
        if (!array.isEmpty() && array.first().isObject()) {
            const QJsonObject first = array.first().toObject();
            teams.firstTeamName = textOf(firstPresent(first, {u"name", u"team_name", u"title"}));
            teams.firstTeamLogo =
                normalizeFileUrl(textOf(firstPresent(first, {u"logo", u"logo_url", u"team_logo", u"teamLogo"})));
        }
        return teams;
    }
    teams.count = asInt(firstPresent(reply, {u"teams_count", u"count", u"total", u"total_teams"}));
    return teams;
}

ProfileController::TeamSummary ProfileController::readMyCoachTeam(const QJsonObject &reply)
{
    const QJsonValue success = reply.value(u"success");
    const QJsonValue team = reply.value(u"team");
    if (!(success.isBool() && success.toBool()) || !team.isObject())
        return {};
    const QJsonObject record = team.toObject();
    return TeamSummary{asInt(record.value(u"id")), textOf(record.value(u"name")),
                       normalizeFileUrl(textOf(record.value(u"logo")))};
}

ProfileController::TeamSummary ProfileController::readPlayerTeam(const QJsonObject &reply)
{
    const QJsonValue success = reply.value(u"success");
    const QJsonValue status = reply.value(u"status");
    const bool good = (success.isBool() && success.toBool()) || (status.isString() && status.toString() == u"success");
    const QJsonValue team = reply.value(u"team");
    if (!good || !team.isObject())
        return {};
    const QJsonObject record = team.toObject();
    return TeamSummary{asInt(firstPresent(record, {u"team_id", u"id"})),
                       textOf(firstPresent(record, {u"team_name", u"name"})),
                       normalizeFileUrl(textOf(firstPresent(record, {u"team_logo", u"logo"})))};
}

QList<QJsonObject> ProfileController::assignedTeamsOf(const QJsonObject &reply)
{
    QList<QJsonObject> list = extractListFromResponse(reply);
    if (list.isEmpty() && isOkResponse(reply) && reply.value(u"team").isObject())
        list.append(reply.value(u"team").toObject());
    return list;
}

QCoro::Task<Result<ProfileController::ClubTeams>> ProfileController::loadClubTeams(qint64 clubId)
{
    const HttpResponse response =
        co_await HttpClient::postForm(Endpoints::api(u"get_club_teams.php"), idField("club_id", clubId), requestTimeout);
    if (const auto failure = requestFailure(response)) {
        qDebug().noquote() << "PROFILE _loadClubTeamsCount error: " + *failure;
        co_return Result<ClubTeams>::failure(*failure);
    }
    co_return readClubTeams(decode(response));
}

QCoro::Task<Result<ProfileController::TeamSummary>> ProfileController::loadMyCoachTeam(qint64 trainerId)
{
    const HttpResponse response = co_await HttpClient::postForm(Endpoints::api(u"get_my_team_by_coach.php"),
                                                                idField("trainer_id", trainerId), requestTimeout);
    if (const auto failure = requestFailure(response)) {
        qDebug().noquote() << "PROFILE _loadMyCoachTeam error: " + *failure;
        co_return Result<TeamSummary>::failure(*failure);
    }
    co_return readMyCoachTeam(decode(response));
}

QCoro::Task<Result<QList<QJsonObject>>> ProfileController::loadAssignedCoachTeams(qint64 trainerId)
{
    using Teams = Result<QList<QJsonObject>>;
    const QueryItems ids{{QStringLiteral("coach_id"), QString::number(trainerId)},
                         {QStringLiteral("trainer_id"), QString::number(trainerId)}};
    const HttpResponse first = co_await HttpClient::postForm(
        HttpClient::withQuery(Endpoints::api(u"get_team_by_coach.php"), ids), ids, requestTimeout);
    // No reply at all means the server is out of reach: asking it again on another address
    // would only double the wait.
    if (!first.hasReply()) {
        const QString failure = *requestFailure(first);
        qDebug().noquote() << "PROFILE _loadAssignedCoachTeam error: " + failure;
        co_return Teams::failure(failure);
    }
    const QJsonObject firstReply = decode(first);
    qDebug().noquote() << QStringLiteral("PROFILE assigned teams response user=%1 status=%2 data=%3")
                              .arg(trainerId)
                              .arg(first.status)
                              .arg(compact(firstReply));
    // An HTTP error on the first address (an older server without it) falls back as well.
    QList<QJsonObject> list = first.isHttpSuccess() ? assignedTeamsOf(firstReply) : QList<QJsonObject>();
    if (list.isEmpty()) {
        const HttpResponse fallback = co_await HttpClient::postForm(Endpoints::api(u"get_trainer_team.php"),
                                                                    idField("trainer_id", trainerId), requestTimeout);
        if (const auto failure = requestFailure(fallback)) {
            qDebug().noquote() << "PROFILE _loadAssignedCoachTeam error: " + *failure;
            co_return Teams::failure(*failure);
        }
        list = assignedTeamsOf(decode(fallback));
    }
    co_return uniqueAssignedTeams(list);
}

QCoro::Task<Result<ProfileController::TeamSummary>> ProfileController::loadPlayerTeam(qint64 userId)
{
    const HttpResponse response =
        co_await HttpClient::get(Endpoints::api(u"get_player_team.php"), idField("user_id", userId), requestTimeout);
    if (const auto failure = requestFailure(response)) {
        qDebug().noquote() << "PROFILE _loadPlayerTeam error: " + *failure;
        co_return Result<TeamSummary>::failure(*failure);
    }
    co_return readPlayerTeam(decode(response));
}

bool ProfileController::clearLocalAuth()
{
    if (!PrefUtils::endSession())
        return false;
    // The tab also reads the avatar under other names than the session's own one; none of
    // them may show the previous user's picture to the next one.
    auto *store = PrefUtils::instance();
    for (const QString &key : avatarKeys()) {
        if (store && store->contains(key) && !PrefUtils::removeKey(key))
            qDebug().noquote() << "[PROFILE] a stored avatar could not be removed:" << key;
    }
    return true;
}

ProfileController::AccountDeletion ProfileController::readDeletionReply(const HttpResponse &response)
{
    if (!response.hasReply())
        return {false, networkTitle, networkMessage};
    if (response.status != 200)
        return {false, errorTitle, QStringLiteral("Сервер вернул статус %1.").arg(response.status)};

    // Only the server's explicit word deletes the local session: an error page, an empty or
    // damaged body says nothing about the account.
    const std::optional<QJsonObject> reply = legacy_json::parseObject(response.body.trimmed());
    if (!reply)
        return {false, errorTitle, QStringLiteral("Сервер вернул некорректный ответ. Аккаунт не удалён.")};
    const QJsonValue success = reply->value(u"success");
    const QJsonValue message = reply->value(u"message");
    const QString text = message.isString() ? message.toString().trimmed() : QString();
    if (success.isBool() && success.toBool())
        return {true, QStringLiteral("Готово"), text.isEmpty() ? QStringLiteral("Аккаунт удалён.") : text};
    return {false, errorTitle, text.isEmpty() ? QStringLiteral("Сервер не подтвердил удаление аккаунта.") : text};
}

QCoro::Task<ProfileController::AccountDeletion> ProfileController::deleteAccount()
{
    const qint64 userId = PrefUtils::getUserId().value_or(0);
    if (userId <= 0)
        co_return AccountDeletion{false, errorTitle, QStringLiteral("Не найден идентификатор пользователя.")};

    const HttpResponse response = co_await HttpClient::postForm(Endpoints::site(u"api/delete_account.php"),
                                                                idField("user_id", userId), requestTimeout);
    AccountDeletion outcome = readDeletionReply(response);
    if (!response.hasReply())
        qDebug().noquote() << "[PROFILE] account deletion got no reply:" << response.errorText;
    if (outcome.deleted && !clearLocalAuth()) {
        qDebug().noquote() << "[PROFILE] the session could not be removed after the account deletion";
        co_return AccountDeletion{false, errorTitle, QStringLiteral("Не удалось завершить сеанс на этом устройстве.")};
    }
    co_return outcome;
}
