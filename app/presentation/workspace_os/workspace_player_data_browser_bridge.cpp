#include "presentation/workspace_os/workspace_player_data_browser_bridge.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/http_client.h"
#include "presentation/workspace_os/workspace_values.h"
#include "toolkit/clock.h"

#include <QCborArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace wv = workspace_values;

namespace {

using Rows = WorkspacePlayerDataBrowserBridge::Rows;

// The reply from its first "{" or "[": servers write warnings ahead of the JSON.
std::optional<QCborValue> browserDecodeAny(const QString &raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const qsizetype brace = text.indexOf(u'{');
    const qsizetype bracket = text.indexOf(u'[');
    qsizetype start = 0;
    if (brace >= 0 && bracket >= 0)
        start = std::min(brace, bracket);
    else if (brace >= 0)
        start = brace;
    else if (bracket >= 0)
        start = bracket;
    return OrderedJson::parse(text.mid(start).toUtf8());
}

QCborMap browserDecodeMap(const QString &text)
{
    const auto value = browserDecodeAny(text);
    return value && value->isMap() ? value->toMap() : QCborMap();
}

Rows extract(const QCborValue &value, int depth, const QStringList &keys)
{
    if (depth > 3 || !json::isPresent(value))
        return {};
    if (value.isArray())
        return json::objectElements(value);
    if (value.isMap()) {
        const QCborMap object = value.toMap();
        for (const QString &key : keys) {
            if (!object.contains(key))
                continue;
            const Rows rows = extract(object.value(key), depth + 1, keys);
            if (!rows.isEmpty())
                return rows;
        }
    }
    return {};
}

Rows browserExtractRows(const QString &text, const QStringList &preferredKeys)
{
    const auto decoded = browserDecodeAny(text);
    if (!decoded)
        return {};
    QStringList keys;
    for (const QString &key : preferredKeys + QStringList{u"items"_s, u"data"_s, u"rows"_s, u"result"_s, u"records"_s,
                                                          u"matches"_s, u"events"_s, u"trainings"_s, u"sessions"_s,
                                                          u"attendance"_s}) {
        if (!keys.contains(key))
            keys.append(key);
    }
    return extract(*decoded, 0, keys);
}

QDateTime browserRowDate(const QCborMap &row)
{
    for (const char16_t *key : {u"test_date", u"match_date", u"event_date", u"scheduled_at", u"start_at", u"start_time",
                                u"datetime", u"date", u"created_at", u"updated_at", u"uploaded_at", u"record_date"}) {
        const QString text = json::presentText(row.value(QString::fromUtf16(key))).trimmed();
        if (text.isEmpty())
            continue;
        const QDateTime date = wv::parseServerDateTime(text);
        if (date.isValid())
            return date;
    }
    return QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime);
}

void sortBrowserRows(Rows &rows)
{
    std::vector<std::pair<QDateTime, QCborMap>> dated;
    dated.reserve(rows.size());
    for (const QCborMap &row : rows)
        dated.emplace_back(browserRowDate(row), row);
    std::stable_sort(dated.begin(), dated.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    rows.clear();
    for (const auto &entry : dated)
        rows.append(entry.second);
}

QString browserStage(const QCborMap &player)
{
    static const QRegularExpression stage(u"U\\d{1,2}"_s);
    QList<QCborValue> candidates;
    for (const char16_t *key : {u"stage", u"stage_code", u"category_code", u"age_group", u"team_stage"})
        candidates.append(player.value(QString::fromUtf16(key)));
    candidates.append(json::firstPresent(player, {u"team_name", u"teamName"}));
    for (const QCborValue &value : candidates) {
        const QRegularExpressionMatch match = stage.match(json::presentText(value).toUpper());
        if (match.hasMatch())
            return match.captured(0);
    }
    return u"U13"_s;
}

QString browserYmd(const QDateTime &date)
{
    return wv::dateText(date.date());
}

qint64 playerClubId(const QCborMap &player, qint64 fallback)
{
    return json::wholeByText(json::firstPresent(player, {u"club_id", u"clubId"})).value_or(fallback);
}

void markRows(Rows &rows, qint64 teamId, const QString &type)
{
    const bool match = type == u"match";
    for (QCborMap &row : rows) {
        if (!json::isPresent(row.value(u"team_id"_s)))
            row.insert(u"team_id"_s, teamId);
        if (!json::isPresent(row.value(u"_workspace_entity_type"_s)))
            row.insert(u"_workspace_entity_type"_s, type);
        if (!json::isPresent(row.value(u"_workspace_entity_id"_s))) {
            const QCborValue id = match ? json::firstPresent(row, {u"match_id", u"id"})
                                        : json::firstPresent(row, {u"event_id", u"training_id", u"id"});
            row.insert(u"_workspace_entity_id"_s, json::presentText(id));
        }
    }
}

qint64 participantId(const QCborValue &element)
{
    QCborValue value = element;
    if (element.isMap())
        value = json::firstPresent(element.toMap(), {u"player_id", u"footballer_id", u"athlete_id", u"user_id", u"id"});
    return json::wholeByText(value).value_or(0);
}

bool browserMatchBelongsToAnyPlayer(const QCborMap &match, const QSet<qint64> &playerIds)
{
    if (playerIds.isEmpty())
        return true;
    QSet<qint64> direct;
    for (const char16_t *key : {u"player_id", u"footballer_id", u"athlete_id", u"user_id", u"playerId", u"player_user_id",
                                u"member_id"}) {
        const auto id = json::wholeByText(match.value(QString::fromUtf16(key)));
        if (id && *id > 0)
            direct.insert(*id);
    }
    if (!direct.isEmpty())
        return direct.intersects(playerIds);

    static const QRegularExpression digits(u"\\d+"_s);
    bool informed = false;
    for (const char16_t *key : {u"players", u"participants", u"lineup", u"squad", u"roster", u"player_ids",
                                u"participant_ids", u"lineup_player_ids"}) {
        const QCborValue holder = match.value(QString::fromUtf16(key));
        QList<qint64> ids;
        if (holder.isArray()) {
            informed = true;
            for (const QCborValue &element : holder.toArray())
                ids.append(participantId(element));
        } else if (holder.isMap()) {
            informed = true;
            const QCborMap object = holder.toMap();
            for (auto it = object.constBegin(); it != object.constEnd(); ++it)
                ids.append(participantId(it.value()));
        } else if (holder.isString() && !holder.toString().trimmed().isEmpty()) {
            informed = true;
            auto found = digits.globalMatch(holder.toString());
            while (found.hasNext())
                ids.append(found.next().captured(0).toLongLong());
        }
        for (const qint64 id : ids) {
            if (playerIds.contains(id))
                return true;
        }
    }
    return !informed;
}

} // namespace

QCoro::Task<Result<Rows>> WorkspacePlayerDataBrowserBridge::loadTestingSessions(WorkspacePlayerDataBridge bridge,
                                                                                qint64 clubId, QCborMap player,
                                                                                std::optional<qint64> fallbackTeamId)
{
    const qint64 teamId = WorkspacePlayerDataBridge::resolveTeamId(player, fallbackTeamId);
    if (teamId < 1)
        co_return Rows();
    const qint64 club = playerClubId(player, clubId);
    const QString stage = browserStage(player);
    const QUrl address(bridge.apiBase() + u"/get_testing_sessions.php"_s);

    Rows result;
    const QStringList categories{u"physical"_s, u"technical"_s, u"tactical"_s};
    for (const QString &category : categories) {
        const QueryItems query{{u"club_id"_s, QString::number(club)},
                               {u"team_id"_s, QString::number(teamId)},
                               {u"category"_s, category},
                               {u"stage"_s, stage}};
        const HttpResponse response = co_await HttpClient::get(address, query, 20s);
        if (!response.hasReply())
            co_return Result<Rows>::failure(ApiReply::transportMessage(response));
        const auto decoded = browserDecodeAny(response.text());
        if (!decoded || !decoded->isMap())
            continue;
        const QCborValue rows = json::firstPresent(decoded->toMap(), {u"sessions", u"items", u"data"});
        for (QCborMap row : json::objectElements(rows)) {
            row.insert(u"category"_s, category);
            row.insert(u"stage"_s, stage);
            result.append(row);
        }
    }
    sortBrowserRows(result);
    co_return result;
}

QCoro::Task<QCborMap> WorkspacePlayerDataBrowserBridge::enrichTestingSessionForPlayer(
    WorkspacePlayerDataBridge bridge, qint64 clubId, QCborMap player, QCborMap session,
    std::optional<qint64> fallbackTeamId)
{
    const qint64 playerId = WorkspacePlayerDataBridge::resolvePlayerId(player);
    const qint64 teamId = WorkspacePlayerDataBridge::resolveTeamId(player, fallbackTeamId);
    if (playerId < 1 || teamId < 1)
        co_return session;
    const qint64 club = playerClubId(player, clubId);

    QString category = json::presentText(json::firstPresent(session, {u"category", u"category_code"})).trimmed();
    if (category.isEmpty())
        category = u"physical"_s;
    QString stage = json::presentText(json::firstPresent(session, {u"stage", u"stage_code"})).trimmed();
    if (stage.isEmpty())
        stage = browserStage(player);
    QString testDate = json::presentText(json::firstPresent(session, {u"test_date", u"date"})).trimmed();
    if (testDate.size() >= 10)
        testDate = testDate.left(10);
    const qint64 sessionId = json::wholeByText(json::firstPresent(session, {u"session_id", u"id"})).value_or(0);

    QueryItems query{{u"club_id"_s, QString::number(club)},
                     {u"team_id"_s, QString::number(teamId)},
                     {u"category"_s, category},
                     {u"stage"_s, stage}};
    if (!testDate.isEmpty())
        query.append({u"test_date"_s, testDate});
    if (sessionId > 0)
        query.append({u"session_id"_s, QString::number(sessionId)});
    const QUrl address(bridge.apiBase() + u"/get_testing_matrix.php"_s);
    const HttpResponse response = co_await HttpClient::get(address, query, 20s);
    if (!response.hasReply())
        co_return session;
    const QCborMap matrix = browserDecodeMap(response.text());
    const Rows tests = json::objectElements(matrix.value(u"tests"_s));

    std::optional<QCborMap> playerRow;
    for (const QCborMap &row : json::objectElements(matrix.value(u"players"_s))) {
        if (json::wholeByText(json::firstPresent(row, {u"player_id", u"id", u"user_id"})).value_or(0) == playerId) {
            playerRow = row;
            break;
        }
    }

    QCborArray results;
    if (playerRow && playerRow->value(u"results"_s).isMap()) {
        const QCborMap entries = playerRow->value(u"results"_s).toMap();
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
            const QString code = json::textForm(it.key());
            QCborMap test;
            for (const QCborMap &candidate : tests) {
                if (json::presentText(candidate.value(u"code"_s)) == code) {
                    test = candidate;
                    break;
                }
            }
            QString value, rating, points, status;
            if (it.value().isMap()) {
                const QCborMap entry = it.value().toMap();
                value = json::presentText(json::firstPresent(entry, {u"value", u"result", u"score"})).trimmed();
                rating = json::presentText(json::firstPresent(entry, {u"rating", u"rating_code"})).trimmed();
                points = json::presentText(json::firstPresent(entry, {u"points", u"score_points"})).trimmed();
                status = json::presentText(json::firstPresent(entry, {u"status", u"grade", u"level"})).trimmed();
            } else {
                value = json::presentText(it.value()).trimmed();
            }
            if (value.isEmpty() || value == u"null")
                continue;
            const QCborValue title = json::firstPresent(test, {u"title", u"name"});
            QCborMap result;
            result.insert(u"code"_s, code);
            result.insert(u"title"_s, json::textOf(title).value_or(code));
            result.insert(u"value"_s, value);
            result.insert(u"unit"_s, json::presentText(test.value(u"unit"_s)));
            result.insert(u"rating"_s, rating);
            result.insert(u"points"_s, points);
            result.insert(u"status"_s, status);
            results.append(result);
        }
    }
    QCborMap enriched = session;
    enriched.insert(u"workspace_results"_s, results);
    if (playerRow)
        enriched.insert(u"workspace_player_row"_s, *playerRow);
    co_return enriched;
}

QCoro::Task<Rows> WorkspacePlayerDataBrowserBridge::loadTeamMatches(WorkspacePlayerDataBridge bridge, QCborMap player,
                                                                    std::optional<qint64> fallbackTeamId)
{
    const qint64 playerId = WorkspacePlayerDataBridge::resolvePlayerId(player);
    const qint64 userId = WorkspacePlayerDataBridge::resolveUserId(player);
    const qint64 teamId = WorkspacePlayerDataBridge::resolveTeamId(player, fallbackTeamId);
    if (teamId < 1)
        co_return Rows();
    QSet<qint64> playerIds;
    if (playerId > 0)
        playerIds.insert(playerId);
    if (userId > 0)
        playerIds.insert(userId);
    const QStringList keys{u"matches"_s, u"items"_s, u"rows"_s, u"data"_s, u"result"_s, u"records"_s};

    if (!playerIds.isEmpty()) {
        QueryItems query{{u"team_id"_s, QString::number(teamId)}};
        if (playerId > 0)
            query.append({u"player_id"_s, QString::number(playerId)});
        if (userId > 0)
            query.append({u"user_id"_s, QString::number(userId)});
        const QStringList endpoints{u"get_player_matches.php"_s, u"get_player_match_history.php"_s,
                                    u"get_matches_by_player.php"_s};
        for (const QString &name : endpoints) {
            const QUrl address(bridge.apiBase() + u'/' + name);
            const HttpResponse response = co_await HttpClient::get(address, query, 12s);
            if (!response.hasReply())
                continue;
            Rows rows = browserExtractRows(response.text(), keys);
            if (rows.isEmpty())
                continue;
            markRows(rows, teamId, u"match"_s);
            sortBrowserRows(rows);
            co_return rows;
        }
    }

    QueryItems query{{u"team_id"_s, QString::number(teamId)}};
    if (playerId > 0)
        query.append({u"player_id"_s, QString::number(playerId)});
    const QUrl address(bridge.apiBase() + u"/get_team_matches.php"_s);
    const HttpResponse response = co_await HttpClient::get(address, query, 20s);
    if (!response.hasReply())
        co_return Rows();
    const Rows all = browserExtractRows(response.text(), keys);
    if (all.isEmpty())
        co_return Rows();
    Rows used;
    if (playerIds.isEmpty()) {
        used = all;
    } else {
        for (const QCborMap &row : all) {
            if (browserMatchBelongsToAnyPlayer(row, playerIds))
                used.append(row);
        }
        if (used.isEmpty())
            used = all; // nothing names the player: the section shows the team's matches
    }
    markRows(used, teamId, u"match"_s);
    sortBrowserRows(used);
    co_return used;
}

QCoro::Task<Rows> WorkspacePlayerDataBrowserBridge::loadPlayerActivity(WorkspacePlayerDataBridge bridge, QCborMap player,
                                                                       std::optional<qint64> fallbackTeamId)
{
    const qint64 playerId = WorkspacePlayerDataBridge::resolvePlayerId(player);
    const qint64 teamId = WorkspacePlayerDataBridge::resolveTeamId(player, fallbackTeamId);
    if (playerId < 1 || teamId < 1)
        co_return Rows();
    const QDateTime now = toolkit::Clock::instance().now().toLocalTime();
    const QDateTime from = now.addDays(-365);
    const QDateTime to = now.addDays(1);
    const QueryItems query{{u"team_id"_s, QString::number(teamId)},
                           {u"player_id"_s, QString::number(playerId)},
                           {u"from"_s, browserYmd(from)},
                           {u"to"_s, browserYmd(to)}};

    {
        const QUrl address(bridge.apiBase() + u"/get_player_training_history.php"_s);
        const HttpResponse response = co_await HttpClient::get(address, query, 20s);
        if (response.hasReply()) {
            Rows rows = browserExtractRows(response.text(), {u"items"_s, u"events"_s, u"trainings"_s, u"data"_s,
                                                             u"rows"_s, u"result"_s, u"records"_s});
            if (!rows.isEmpty()) {
                markRows(rows, teamId, u"training"_s);
                sortBrowserRows(rows);
                co_return rows;
            }
        }
    }

    {
        const QUrl address(bridge.apiBase() + u"/get_player_attendance_log.php"_s);
        const HttpResponse response = co_await HttpClient::get(address, query, 20s);
        if (response.hasReply()) {
            const auto decoded = browserDecodeAny(response.text());
            QCborValue value;
            if (decoded && decoded->isMap()) {
                value = json::firstPresent(decoded->toMap(), {u"items", u"attendance", u"events", u"data", u"rows"});
                if (!json::isPresent(value))
                    value = QCborArray();
            } else if (decoded) {
                value = *decoded;
            }
            Rows rows;
            if (value.isArray()) {
                rows = json::objectElements(value);
            } else if (value.isMap()) {
                const QCborMap byEvent = value.toMap();
                for (auto it = byEvent.constBegin(); it != byEvent.constEnd(); ++it) {
                    QCborMap row;
                    const QCborValue entry = it.value();
                    const QCborValue ownEvent = entry.isMap() ? entry.toMap().value(u"event_id"_s) : QCborValue();
                    row.insert(u"event_id"_s, json::isPresent(ownEvent) ? ownEvent : it.key());
                    if (entry.isMap()) {
                        const QCborMap fields = entry.toMap();
                        for (auto field = fields.constBegin(); field != fields.constEnd(); ++field)
                            row.insert(field.key(), field.value());
                    }
                    rows.append(row);
                }
            }
            if (!rows.isEmpty()) {
                markRows(rows, teamId, u"training"_s);
                sortBrowserRows(rows);
                co_return rows;
            }
        }
    }

    const QueryItems eventsQuery{{u"team_id"_s, QString::number(teamId)}};
    const QUrl address(bridge.apiBase() + u"/get_team_events.php"_s);
    const HttpResponse response = co_await HttpClient::get(address, eventsQuery, 20s);
    if (!response.hasReply())
        co_return Rows();
    Rows kept;
    for (const QCborMap &row : browserExtractRows(response.text(), {u"events"_s, u"items"_s, u"trainings"_s, u"rows"_s,
                                                                    u"data"_s, u"result"_s, u"records"_s})) {
        const QDateTime date = browserRowDate(row);
        if ((date >= from && date <= to) || date.date().year() <= 1970)
            kept.append(row);
    }
    markRows(kept, teamId, u"training"_s);
    sortBrowserRows(kept);
    co_return kept;
}
