#include "presentation/profile_screen/controller/profile_controller.h"

#include "core/json/json_record.h"
#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "core/utils/pref_utils.h"
#include "platform/key_value_store.h"

#include <QCborArray>
#include <QDebug>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

const QString networkTitle = QStringLiteral("Сеть недоступна");
const QString networkMessage = QStringLiteral("Не удалось связаться с сервером. Повторите позже.");
const QString errorTitle = QStringLiteral("Ошибка");

// Why a request brought back nothing to read: no reply at all, or an HTTP error.
std::optional<QString> requestFailure(const HttpResponse &response)
{
    if (!response.hasReply())
        return ApiReply::transportMessage(response);
    if (!response.isHttpSuccess())
        return ApiReply::messageFor(ApiReply::Failure::HttpStatus, response.status);
    return std::nullopt;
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

qint64 ProfileController::asInt(const QCborValue &value)
{
    // Only a number is truncated: a text must hold a whole number, so "4.2" gives 0.
    if (value.isString())
        return json::parseInteger(value.toString()).value_or(0);
    if (value.isInteger() || value.isDouble())
        return json::truncatedInteger(value).value_or(0);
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

QCborMap ProfileController::decode(const HttpResponse &response)
{
    const QByteArray body = response.body.trimmed();
    if (body.isEmpty())
        return QCborMap{{u"status"_s, u"error"_s}, {u"message"_s, u"EMPTY_BODY"_s}};
    return json::parseObject(body).value_or(QCborMap{{u"status"_s, u"error"_s}});
}

bool ProfileController::isOkResponse(const QCborMap &reply)
{
    if (reply.value(u"success"_s).isTrue())
        return true;
    const QString status = json::presentText(reply.value(u"status"_s)).toLower();
    return status == u"success" || status == u"ok";
}

QList<QCborMap> ProfileController::extractListFromResponse(const QCborMap &reply)
{
    for (const QString &key : {u"teams"_s, u"assigned_teams"_s, u"data"_s, u"items"_s, u"result"_s}) {
        const QCborValue value = reply.value(key);
        if (value.isArray())
            return json::objectElements(value);
        if (value.isMap()) {
            QList<QCborMap> nested = extractListFromResponse(value.toMap());
            if (!nested.isEmpty())
                return nested;
        }
    }
    return {};
}

QCborMap ProfileController::normalizeAssignedTeam(const QCborMap &record)
{
    const JsonRecord team(record);
    const qint64 id = asInt(team.value({u"id", u"team_id", u"teamId"}));
    const QString name = json::presentText(team.value({u"name", u"team_name", u"teamName", u"title"}));
    const QString category = json::presentText(team.value({u"category", u"sport_type", u"sport", u"team_category"}));
    const QString logo =
        normalizeFileUrl(json::presentText(team.value({u"logo", u"logo_url", u"team_logo", u"teamLogo"})));
    const qint64 clubId = asInt(team.value({u"club_id", u"clubId"}));
    const QString clubName = json::presentText(team.value({u"club_name", u"clubName"}));

    QCborMap normalised = record;
    normalised.insert(u"id"_s, id);
    normalised.insert(u"team_id"_s, id);
    normalised.insert(u"name"_s, name);
    normalised.insert(u"team_name"_s, name);
    normalised.insert(u"category"_s, category);
    normalised.insert(u"logo"_s, logo);
    normalised.insert(u"club_id"_s, clubId);
    normalised.insert(u"club_name"_s, clubName);
    return normalised;
}

QList<QCborMap> ProfileController::uniqueAssignedTeams(const QList<QCborMap> &records)
{
    QList<QCborMap> unique;
    QSet<QString> seen;
    for (const QCborMap &record : records) {
        const QCborMap team = normalizeAssignedTeam(record);
        const JsonRecord read(team);
        const qint64 id = asInt(read.value({u"id", u"team_id"}));
        const QString name = json::presentText(read.value({u"name", u"team_name"})).trimmed().toLower();
        const QString identity = id >= 1 ? QStringLiteral("id:%1").arg(id) : QStringLiteral("name:") + name;
        if (identity == u"name:" || seen.contains(identity))
            continue;
        seen.insert(identity);
        unique.append(team);
    }
    return unique;
}

ProfileController::ClubTeams ProfileController::readClubTeams(const QCborMap &reply)
{
    const JsonRecord read(reply);
    ClubTeams teams;
    const QCborValue list = read.value({u"teams", u"data", u"items"});
    if (list.isArray()) {
        const QCborArray array = list.toArray();
        teams.count = array.size();
        if (!array.isEmpty() && array.first().isMap()) {
            const JsonRecord first(array.first().toMap());
            teams.firstTeamName = json::presentText(first.value({u"name", u"team_name", u"title"}));
            teams.firstTeamLogo =
                normalizeFileUrl(json::presentText(first.value({u"logo", u"logo_url", u"team_logo", u"teamLogo"})));
        }
        return teams;
    }
    teams.count = asInt(read.value({u"teams_count", u"count", u"total", u"total_teams"}));
    return teams;
}

ProfileController::TeamSummary ProfileController::readMyCoachTeam(const QCborMap &reply)
{
    const QCborValue team = reply.value(u"team"_s);
    if (!reply.value(u"success"_s).isTrue() || !team.isMap())
        return {};
    const QCborMap record = team.toMap();
    return TeamSummary{asInt(record.value(u"id"_s)), json::presentText(record.value(u"name"_s)),
                       normalizeFileUrl(json::presentText(record.value(u"logo"_s)))};
}

ProfileController::TeamSummary ProfileController::readPlayerTeam(const QCborMap &reply)
{
    const QCborValue status = reply.value(u"status"_s);
    const bool good =
        reply.value(u"success"_s).isTrue() || (status.isString() && status.toString() == u"success");
    const QCborValue team = reply.value(u"team"_s);
    if (!good || !team.isMap())
        return {};
    const JsonRecord record(team.toMap());
    return TeamSummary{asInt(record.value({u"team_id", u"id"})),
                       json::presentText(record.value({u"team_name", u"name"})),
                       normalizeFileUrl(json::presentText(record.value({u"team_logo", u"logo"})))};
}

QList<QCborMap> ProfileController::assignedTeamsOf(const QCborMap &reply)
{
    QList<QCborMap> list = extractListFromResponse(reply);
    const QCborValue team = reply.value(u"team"_s);
    if (list.isEmpty() && isOkResponse(reply) && team.isMap())
        list.append(team.toMap());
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

QCoro::Task<Result<QList<QCborMap>>> ProfileController::loadAssignedCoachTeams(qint64 trainerId)
{
    using Teams = Result<QList<QCborMap>>;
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
    const QCborMap firstReply = decode(first);
    qDebug().noquote() << QStringLiteral("PROFILE assigned teams response user=%1 status=%2 data=%3")
                              .arg(trainerId)
                              .arg(first.status)
                              .arg(QString::fromUtf8(OrderedJson::write(firstReply)));
    // An HTTP error on the first address (an older server without it) falls back as well.
    QList<QCborMap> list = first.isHttpSuccess() ? assignedTeamsOf(firstReply) : QList<QCborMap>();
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
    const ApiReply reply = ApiReply::objectFromResponse(response);
    if (!reply.ok())
        return {false, errorTitle, ApiReply::messageFor(reply.failure()) + QStringLiteral(". Аккаунт не удалён.")};
    const QCborValue message = reply.object().value(u"message"_s);
    const QString text = message.isString() ? message.toString().trimmed() : QString();
    if (reply.object().value(u"success"_s).isTrue())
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
