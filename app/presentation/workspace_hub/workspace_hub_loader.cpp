#include "presentation/workspace_hub/workspace_hub_loader.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "core/utils/pref_utils.h"
#include "presentation/esports_workspace/esports_direction_service.h"
#include "presentation/workspace_hub/workspace_hub_values.h"

#include <QCborArray>
#include <QDebug>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using workspace_hub::asInt;
using workspace_hub::firstOf;
using workspace_hub::normalizeMediaUrl;

namespace {

void logFailure(const QString &what, const QString &reason)
{
    qDebug().noquote() << "[WORKSPACE_HUB]" << what + reason;
}

QString reasonOf(const HttpResponse &response)
{
    if (!response.hasReply())
        return response.errorText;
    return u"HTTP "_s + QString::number(response.status);
}

// The JSON object of a 200 reply in strict UTF-8; nothing (and a log line) otherwise.
std::optional<QCborMap> objectOf200(const HttpResponse &response, const QString &what)
{
    if (!response.hasReply() || response.status != 200) {
        logFailure(what, reasonOf(response));
        return std::nullopt;
    }
    auto object = json::parseStrictUtf8Object(response.body);
    if (!object)
        logFailure(what, u"reply is not a JSON object"_s);
    return object;
}

QCborMap objectOrEmpty(const QCborValue &value)
{
    return value.isMap() ? value.toMap() : QCborMap();
}

void setIfNotEmpty(QString &field, const QString &value)
{
    if (!value.isEmpty())
        field = value;
}

bool isPressValue(const QCborValue &value)
{
    const QString text = json::presentText(value).trimmed().toLower();
    return text == u"press_assistant"_s || text == u"press"_s || text == u"press_service"_s
        || text.contains(u"press_assistant"_s) || text.contains(u"пресс"_s);
}

void walkPress(const QCborValue &node, QList<QCborMap> &rows)
{
    if (node.isArray()) {
        for (const QCborValue &element : node.toArray())
            walkPress(element, rows);
        return;
    }
    if (!node.isMap())
        return;
    const QCborMap object = node.toMap();
    const bool press = isPressValue(object.value(u"profile"_s)) || isPressValue(object.value(u"link_profile"_s))
        || isPressValue(object.value(u"staff_role"_s)) || isPressValue(object.value(u"position_code"_s));
    const qint64 teamId = asInt(json::firstPresent(object, {u"team_id"_s, u"teamId"_s}));
    const qint64 clubId = asInt(json::firstPresent(object, {u"club_id"_s, u"clubId"_s}));
    if (press && (teamId > 0 || clubId > 0)) {
        const bool seen = std::any_of(rows.cbegin(), rows.cend(), [&](const QCborMap &row) {
            return asInt(json::firstPresent(row, {u"club_id"_s, u"clubId"_s})) == clubId
                && asInt(json::firstPresent(row, {u"team_id"_s, u"teamId"_s})) == teamId;
        });
        if (!seen)
            rows << object;
    }
    for (auto it = object.cbegin(); it != object.cend(); ++it)
        walkPress(it.value(), rows);
}

bool hasPositiveTeamId(const QCborMap &object)
{
    return asInt(json::firstPresent(object, {u"id"_s, u"team_id"_s})) > 0;
}

constexpr json::Keys teamListKeys = {u"teams", u"assigned_teams", u"data", u"items", u"result"};

// The user reply's names, role, player record, pictures, club and the player's team.
void applyUserRecord(WorkspaceHubData &data, const QCborMap &r)
{
    const QCborValue userValue = r.value(u"user"_s);
    const QCborMap user = userValue.isMap() ? userValue.toMap() : r;
    const QCborValue playerValue = r.value(u"player"_s);
    const std::optional<QCborMap> player
        = playerValue.isMap() ? std::optional<QCborMap>(playerValue.toMap()) : std::nullopt;
    const QCborValue teamValue = r.value(u"player_team"_s);
    const QCborMap club = objectOrEmpty(r.value(u"club"_s));

    auto keep = [&user](QString &field, json::Keys keys) {
        const QCborValue value = json::firstPresent(user, keys);
        if (json::isPresent(value))
            field = json::presentText(value).trimmed();
    };
    keep(data.firstName, {u"first_name"_s, u"firstName"_s});
    keep(data.lastName, {u"last_name"_s, u"lastName"_s});
    keep(data.role, {u"role"_s});
    data.playerRecord = player;

    const QCborMap playerMap = player.value_or(QCborMap());
    setIfNotEmpty(data.avatarUrl,
                  normalizeMediaUrl(firstOf({
                      {&user, {u"avatar_url"_s, u"avatarUrl"_s, u"avatar"_s, u"photo_url"_s, u"photoUrl"_s, u"photo"_s, u"image_url"_s,
                               u"imageUrl"_s, u"image"_s, u"profile_photo"_s, u"profilePhoto"_s, u"avatar_path"_s, u"avatarPath"_s}},
                      {&r, {u"avatar_url"_s, u"avatar"_s, u"photo_url"_s, u"photo"_s}},
                      {&playerMap, {u"avatar_url"_s, u"avatarUrl"_s, u"avatar"_s, u"photo_url"_s, u"photoUrl"_s, u"photo"_s,
                                    u"profile_photo"_s, u"profilePhoto"_s, u"avatar_path"_s, u"avatarPath"_s}},
                  })));
    setIfNotEmpty(data.clubLogoUrl,
                  normalizeMediaUrl(firstOf({
                      {&user, {u"club_logo_url"_s, u"clubLogoUrl"_s, u"club_logo"_s, u"clubLogo"_s}},
                      {&r, {u"club_logo_url"_s, u"clubLogoUrl"_s, u"club_logo"_s, u"clubLogo"_s}},
                      {&club, {u"logo_url"_s, u"logoUrl"_s, u"logo"_s, u"image_url"_s, u"imageUrl"_s, u"image"_s, u"logo_path"_s,
                               u"logoPath"_s}},
                  })));
    setIfNotEmpty(data.clubName,
                  json::cleanText(firstOf({
                      {&user, {u"club_name"_s, u"clubName"_s, u"organization_name"_s, u"organizationName"_s}},
                      {&club, {u"name"_s, u"club_name"_s, u"title"_s}},
                  })));

    if (teamValue.isMap()) {
        const QCborMap team = teamValue.toMap();
        const qint64 teamId = asInt(json::firstPresent(team, {u"id"_s, u"team_id"_s}));
        if (teamId > 0)
            data.teamId = teamId;
        setIfNotEmpty(data.teamName, json::cleanText(json::firstPresent(team, {u"name"_s, u"team_name"_s})));
        setIfNotEmpty(data.clubName, json::cleanText(json::firstPresent(team, {u"club_name"_s, u"clubName"_s})));
        setIfNotEmpty(data.teamLogoUrl,
                      normalizeMediaUrl(json::firstPresent(team, {u"logo_url"_s, u"logoUrl"_s, u"logo"_s, u"team_logo"_s, u"teamLogo"_s})));
        setIfNotEmpty(data.clubLogoUrl, normalizeMediaUrl(json::firstPresent(
                                              team, {u"club_logo_url"_s, u"clubLogoUrl"_s, u"club_logo"_s, u"clubLogo"_s})));
    }
}

QueryItems userQuery(qint64 userId)
{
    return {{u"user_id"_s, QString::number(userId)}};
}

QueryItems coachFields(qint64 userId)
{
    const QString id = QString::number(userId);
    return {{u"coach_id"_s, id}, {u"trainer_id"_s, id}};
}

QueryItems clubField(qint64 clubId)
{
    return {{u"club_id"_s, QString::number(clubId)}};
}

QCborMap trainerBody(qint64 userId)
{
    QCborMap body;
    body.insert(u"trainer_id"_s, userId);
    body.insert(u"user_id"_s, userId);
    return body;
}

QCborMap userBody(qint64 userId)
{
    QCborMap body;
    body.insert(u"user_id"_s, userId);
    return body;
}

// A club profile reply's name and logo, kept for the club when not empty.
void applyClubBranding(StaffClubBranding &branding, qint64 clubId, const QCborMap &reply)
{
    QCborMap brand = reply;
    if (reply.value(u"club"_s).isMap())
        brand = reply.value(u"club"_s).toMap();
    else if (reply.value(u"data"_s).isMap())
        brand = reply.value(u"data"_s).toMap();
    const QString name = json::cleanText(json::firstPresent(brand, {u"club_name", u"name", u"title"}));
    const QString logo = normalizeMediaUrl(json::firstPresent(
        brand, {u"club_logo_url", u"clubLogoUrl", u"club_logo", u"clubLogo", u"logo_url", u"logoUrl", u"logo",
                u"photo", u"avatar_url", u"avatarUrl", u"avatar"}));
    if (!name.isEmpty())
        branding.names.insert(clubId, name);
    if (!logo.isEmpty())
        branding.logos.insert(clubId, logo);
}

QList<qint64> staffClubIds(const QList<QCborMap> &rows)
{
    QList<qint64> clubIds;
    for (const QCborMap &row : rows) {
        const qint64 id = asInt(json::firstPresent(row, {u"club_id", u"clubId"}));
        if (id > 0 && !clubIds.contains(id))
            clubIds << id;
    }
    return clubIds;
}

// The first press row names the club and team when the account has none yet.
void applyPressNames(WorkspaceHubData &data)
{
    if (data.pressAssignments.isEmpty())
        return;
    const QCborMap &first = data.pressAssignments.first();
    if (data.clubName.trimmed().isEmpty())
        setIfNotEmpty(data.clubName, json::cleanText(json::firstPresent(first, {u"club_name", u"clubName"})));
    if (data.teamName.trimmed().isEmpty())
        setIfNotEmpty(data.teamName, json::cleanText(json::firstPresent(first, {u"team_name", u"teamName"})));
}

// The first team row with a positive id becomes the coach's team.
void applyCoachTeam(WorkspaceHubData &data, const QList<QCborMap> &rows)
{
    for (const QCborMap &row : rows) {
        const qint64 teamId = asInt(json::firstPresent(row, {u"id", u"team_id", u"teamId"}));
        if (teamId <= 0)
            continue;
        data.hasAssignedTeam = true;
        data.teamId = teamId;
        setIfNotEmpty(data.teamName, json::cleanText(json::firstPresent(row, {u"name", u"team_name", u"teamName", u"title"})));
        setIfNotEmpty(data.clubName, json::cleanText(json::firstPresent(row, {u"club_name", u"clubName", u"club_title"})));
        setIfNotEmpty(data.teamLogoUrl,
                      normalizeMediaUrl(json::firstPresent(row, {u"logo_url", u"logoUrl", u"logo", u"team_logo", u"teamLogo"})));
        setIfNotEmpty(data.clubLogoUrl, normalizeMediaUrl(json::firstPresent(
                                            row, {u"club_logo_url", u"clubLogoUrl", u"club_logo", u"clubLogo"})));
        return;
    }
}

// A my_status reply that said success: its rows, and whether the account has any.
void applyStaffStatus(WorkspaceHubData &data, const QCborMap &reply)
{
    data.staffStatusLoaded = true;
    QList<QCborMap> rows = WorkspaceHubLoader::extractStaffAccesses(reply);
    data.hasStaffAccess = workspace_hub::asBool(reply.value(u"has_access_rows"_s)) || !rows.isEmpty();
    if (data.hasStaffAccess && rows.isEmpty() && reply.value(u"access"_s).isMap())
        rows << reply.value(u"access"_s).toMap();
    data.staffAccesses = rows;
}

} // namespace

qint64 WorkspaceHubData::esportsClubId(qint64 userId) const
{
    if (playerRecord) {
        const qint64 club = asInt(json::firstPresent(*playerRecord, {u"club_id"_s, u"clubId"_s}));
        if (club > 0)
            return club;
    }
    return roleOf().isClub() ? userId : 0;
}

namespace workspace_hub {

QCoro::Task<HttpResponse> sendJson(QString path, QCborMap body)
{
    HttpRequest request;
    request.method = "POST";
    request.url = Endpoints::api(path);
    request.headers = {{"Content-Type", "application/json; charset=utf-8"}, {"Accept", "application/json"}};
    request.body = OrderedJson::write(body);
    request.timeout = 15s;
    co_return co_await HttpClient::send(std::move(request));
}

QCoro::Task<std::optional<QCborMap>> postJson(QString path, QCborMap body)
{
    const HttpResponse response = co_await sendJson(path, std::move(body));
    if (!response.hasReply()) {
        logFailure(u"WorkspaceHub POST "_s + path + u" error: "_s, reasonOf(response));
        co_return std::nullopt;
    }
    auto object = json::parseStrictUtf8Object(response.body);
    if (!object)
        logFailure(u"WorkspaceHub POST "_s + path + u" error: "_s, u"reply is not a JSON object"_s);
    co_return object;
}

} // namespace workspace_hub

QCoro::Task<> WorkspaceHubLoader::run()
{
    const qint64 userId = PrefUtils::getUserId().value_or(0);
    m_data.firstName = PrefUtils::getUserFirstName();
    m_data.lastName = PrefUtils::getUserLastName();
    m_data.role = PrefUtils::getRole();
    if (userId <= 0)
        co_return;
    co_await loadUserFromServer(userId);
    co_await loadStaffAccesses(userId);
    if (m_data.hasStaffAccess)
        co_await loadStaffClubBranding();
    if (m_data.staffStatusLoaded && !m_data.hasStaffAccess) {
        co_await loadPressAssignments(userId);
        if (m_data.roleOf().isCoach())
            co_await loadAssignedTeamForCoach(userId);
    }
    const WorkspaceHubRole role = m_data.roleOf();
    if (role.isClub()) {
        co_await loadEsportsDirection(userId);
    } else if (role.isEsportsPlayer()) {
        m_data.esportsDirectionActive = true;
        m_data.esportsDirectionLoaded = true;
    }
}

QCoro::Task<> WorkspaceHubLoader::loadUserFromServer(qint64 userId)
{
    const HttpResponse response
        = co_await HttpClient::get(Endpoints::api(u"get_user.php"_s), userQuery(userId), 12s);
    const std::optional<QCborMap> reply = objectOf200(response, u"WorkspaceHub get_user error: "_s);
    if (reply)
        applyUserRecord(m_data, *reply);
}

QList<QCborMap> WorkspaceHubLoader::extractStaffAccesses(const QCborMap &reply)
{
    QCborValue value = json::firstPresent(reply, {u"accesses"_s, u"staff_accesses"_s, u"items"_s, u"data"_s, u"access"_s});
    if (value.isMap()) {
        const QCborValue inner = json::firstPresent(value.toMap(), {u"accesses"_s, u"items"_s});
        if (inner.isArray())
            value = inner;
    }
    if (value.isMap())
        return {value.toMap()};
    return json::objectElements(value);
}

QCoro::Task<> WorkspaceHubLoader::loadStaffAccesses(qint64 userId)
{
    m_data.staffAccesses.clear();
    m_data.staffStatusLoaded = false;
    m_data.hasStaffAccess = false;
    m_data.staffError.clear();
    const QString fallback = u"Не удалось проверить Staff Access"_s;
    const std::optional<QCborMap> reply
        = co_await workspace_hub::postJson(u"staff_access/my_status.php"_s, userBody(userId));
    if (!reply) {
        m_data.staffError = fallback;
        co_return;
    }
    const QCborValue success = reply->value(u"success"_s);
    if (success.isBool() && success.toBool()) {
        applyStaffStatus(m_data, *reply);
        co_return;
    }
    const QString message = json::cleanText(reply->value(u"message"_s));
    m_data.staffError = message.isEmpty() ? fallback : message;
}

QCoro::Task<> WorkspaceHubLoader::loadStaffClubBranding()
{
    m_data.branding = StaffClubBranding();
    const QList<qint64> clubIds = staffClubIds(m_data.staffAccesses);
    for (const qint64 clubId : clubIds) {
        const HttpResponse response = co_await HttpClient::postForm(
            Endpoints::api(u"get_club_profile.php"_s), clubField(clubId), 10s);
        const std::optional<QCborMap> reply = objectOf200(
            response, u"WorkspaceHub club branding error club_id="_s + QString::number(clubId) + u": "_s);
        if (reply)
            applyClubBranding(m_data.branding, clubId, *reply);
    }
}

QList<QCborMap> WorkspaceHubLoader::collectPressRows(const QCborValue &value)
{
    QList<QCborMap> rows;
    walkPress(value, rows);
    return rows;
}

QCoro::Task<> WorkspaceHubLoader::loadPressAssignments(qint64 userId)
{
    m_data.pressAssignments.clear();
    if (userId <= 0)
        co_return;
    const HttpResponse response = co_await HttpClient::postJson(
        Endpoints::api(u"get_trainer_profile.php"_s), trainerBody(userId), 12s, "application/json; charset=utf-8");
    if (!response.hasReply() || response.status != 200) {
        logFailure(u"WorkspaceHub press access error: "_s, reasonOf(response));
        co_return;
    }
    const std::optional<QCborValue> document = json::parseStrictUtf8(response.body);
    if (!document) {
        logFailure(u"WorkspaceHub press access error: "_s, u"reply is not JSON"_s);
        co_return;
    }
    m_data.pressAssignments = collectPressRows(*document);
    applyPressNames(m_data);
}

QList<QCborMap> WorkspaceHubLoader::extractTeamRows(const QCborValue &value)
{
    if (value.isArray())
        return json::objectElements(value);
    if (!value.isMap())
        return {};
    const QCborMap outer = value.toMap();
    for (QStringView key : teamListKeys) {
        const QCborValue held = outer.value(key.toString());
        QList<QCborMap> rows;
        if (held.isArray()) {
            rows = json::objectElements(held);
        } else if (held.isMap()) {
            const QCborMap inner = held.toMap();
            bool foundList = false;
            for (QStringView innerKey : teamListKeys) {
                const QCborValue list = inner.value(innerKey.toString());
                if (list.isArray()) {
                    rows = json::objectElements(list);
                    foundList = true;
                    break;
                }
            }
            if (!foundList && hasPositiveTeamId(inner))
                rows = {inner};
        }
        if (!rows.isEmpty())
            return rows;
    }
    return hasPositiveTeamId(outer) ? QList<QCborMap>{outer} : QList<QCborMap>{};
}

QCoro::Task<> WorkspaceHubLoader::loadAssignedTeamForCoach(qint64 userId)
{
    m_data.hasAssignedTeam = false;
    const QUrl url = HttpClient::withQuery(Endpoints::api(u"get_team_by_coach.php"_s), coachFields(userId));
    const HttpResponse response = co_await HttpClient::postForm(url, coachFields(userId), 12s);
    if (!response.hasReply()) {
        logFailure(u"WorkspaceHub coach teams error: "_s, reasonOf(response));
        co_return;
    }
    // The status is not looked at: the body in its declared character set decides.
    const std::optional<QCborValue> document = OrderedJson::parse(response.text().toUtf8());
    if (!document) {
        logFailure(u"WorkspaceHub coach teams error: "_s, u"reply is not JSON"_s);
        co_return;
    }
    applyCoachTeam(m_data, extractTeamRows(*document));
}

QCoro::Task<> WorkspaceHubLoader::loadEsportsDirection(qint64 userId)
{
    const qint64 clubId = m_data.esportsClubId(userId);
    if (clubId > 0) {
        const EsportsDirectionState state = co_await EsportsDirectionService::load(clubId, userId);
        m_data.esportsDirectionActive = state.active;
    } else {
        m_data.esportsDirectionActive = false;
    }
    m_data.esportsDirectionLoaded = true;
}
