#include "presentation/workspace_os/workspace_entity_data_bridge.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "core/utils/pref_utils.h"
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

using Rows = WorkspaceEntityDataBridge::Rows;

// The type these scripts are sent JSON with, charset included.
const QByteArray jsonType = "application/json; charset=utf-8";

QUrl api(const QString &endpoint)
{
    return Endpoints::api(endpoint);
}

// A read of rows: the rows, or why they could not be read. A reply counts as read when it
// arrived with a 2xx status, is a JSON object or list, and does not say "success" is false
// (as a truth value or its text).
QCoro::Task<Result<Rows>> getRows(QString endpoint, QueryItems query, QStringList preferredKeys,
                                  std::chrono::milliseconds timeout = 15s)
{
    const QUrl url = api(endpoint);
    const HttpResponse response = co_await HttpClient::get(url, query, timeout);
    if (!response.hasReply())
        co_return Result<Rows>::failure(ApiReply::transportMessage(response));
    const auto decoded = OrderedJson::parse(response.text().toUtf8());
    const QCborMap object = decoded && decoded->isMap() ? decoded->toMap() : QCborMap();
    const QString serverText = json::presentText(json::firstPresent(object, {u"message", u"error"})).trimmed();
    if (!response.isHttpSuccess()) {
        co_return Result<Rows>::failure(serverText.isEmpty()
                                            ? ApiReply::messageFor(ApiReply::Failure::HttpStatus, response.status)
                                            : serverText);
    }
    if (!decoded)
        co_return Result<Rows>::failure(ApiReply::objectFromResponse(response).message());
    // A bare text, number or null holds no rows: reading it as an empty list would tell a
    // mirroring caller that every record is gone.
    if (!decoded->isMap() && !decoded->isArray())
        co_return Result<Rows>::failure(ApiReply::messageFor(ApiReply::Failure::NotObject));
    // Some scripts write their flag as text ("false", "0"): a refusal all the same.
    if (json::truth(object.value(u"success"_s)) == false)
        co_return Result<Rows>::failure(serverText.isEmpty() ? u"Не удалось загрузить данные"_s : serverText);
    co_return WorkspaceEntityDataBridge::list(*decoded, preferredKeys);
}

// "success" true, or "status" "success" / "ok".
bool reportsSuccess(const QCborValue &decoded)
{
    if (!decoded.isMap())
        return false;
    const QCborMap object = decoded.toMap();
    if (object.value(u"success"_s).isTrue())
        return true;
    const QCborValue status = object.value(u"status"_s);
    return status == QCborValue(u"success"_s) || status == QCborValue(u"ok"_s);
}

QString failureText(const QCborValue &decoded, const QString &fallback)
{
    const QCborValue reason = json::firstPresent(decoded.isMap() ? decoded.toMap() : QCborMap(), {u"message", u"error"});
    return json::textOf(reason).value_or(fallback);
}

qint64 chainInt(const QCborMap &record, std::initializer_list<QStringView> keys)
{
    return WorkspaceEntityDataBridge::asInt(json::firstPresent(record, keys));
}

QString chainString(const QCborMap &record, std::initializer_list<QStringView> keys)
{
    return WorkspaceEntityDataBridge::asString(json::firstPresent(record, keys));
}

QString lastPathPiece(const QString &path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

QString titleOfFile(const QString &fileName)
{
    static const QRegularExpression extension(u"\\.[^.]+$"_s);
    QString title = fileName;
    title.remove(extension);
    return title.isEmpty() ? fileName : title;
}

qint64 signedInUser()
{
    return PrefUtils::getUserId().value_or(0);
}

QString todayText()
{
    return wv::dateText(toolkit::Clock::instance().now().toLocalTime().date());
}

bool storedTrainerDocument(const HttpResponse &response)
{
    if (!response.isHttpSuccess())
        return false;
    return reportsSuccess(WorkspaceEntityDataBridge::decode(response.text()));
}

} // namespace

qint64 WorkspaceEntityDataBridge::asInt(const QCborValue &value)
{
    const auto number = value.isDouble() ? json::truncated(value.toDouble()) : json::wholeByText(value);
    return number.value_or(0);
}

QString WorkspaceEntityDataBridge::asString(const QCborValue &value)
{
    const QString text = json::presentText(value).trimmed();
    return text == u"null" ? QString() : text;
}

qint64 WorkspaceEntityDataBridge::teamId(const QCborMap &team)
{
    return chainInt(team, {u"team_id", u"teamId", u"id"});
}

QString WorkspaceEntityDataBridge::teamName(const QCborMap &team)
{
    const QString name = chainString(team, {u"team_name", u"teamName", u"name", u"title"});
    return name.isEmpty() ? u"Команда"_s : name;
}

QCborValue WorkspaceEntityDataBridge::decode(const QString &body)
{
    return OrderedJson::parse(body.toUtf8()).value_or(QCborValue(nullptr));
}

Rows WorkspaceEntityDataBridge::list(const QCborValue &decoded, const QStringList &preferredKeys)
{
    QCborValue value = decoded;
    if (value.isMap()) {
        const QCborMap object = value.toMap();
        bool found = false;
        for (const QString &key : preferredKeys) {
            if (object.value(key).isArray()) {
                value = object.value(key);
                found = true;
                break;
            }
        }
        if (!found) {
            for (const char16_t *key : {u"items", u"data", u"rows", u"result", u"records"}) {
                if (object.value(QString::fromUtf16(key)).isArray()) {
                    value = object.value(QString::fromUtf16(key));
                    break;
                }
            }
        }
    }
    return json::objectElements(value);
}

QCborMap WorkspaceEntityDataBridge::map(const QCborValue &source, const QStringList &keys)
{
    if (!source.isMap())
        return {};
    const QCborMap object = source.toMap();
    for (const QString &key : keys) {
        if (object.value(key).isMap())
            return object.value(key).toMap();
    }
    return object;
}

QCoro::Task<Result<Rows>> WorkspaceEntityDataBridge::loadTeamRoster(Rows players, QCborMap team) const
{
    const qint64 id = teamId(team);
    if (id > 0) {
        Rows local;
        for (const QCborMap &player : players) {
            if (chainInt(player, {u"team_id", u"teamId"}) == id)
                local.append(player);
        }
        if (!local.isEmpty())
            co_return local;
    }
    if (id <= 0)
        co_return Rows();
    const QueryItems query{{u"team_id"_s, QString::number(id)}};
    const QStringList keys{u"players"_s, u"data"_s, u"items"_s, u"members"_s};
    co_return co_await getRows(u"get_players_by_team.php"_s, query, keys, 12s);
}

QCoro::Task<Result<Rows>> WorkspaceEntityDataBridge::loadTeamEvents(qint64 teamId) const
{
    const QueryItems query{{u"team_id"_s, QString::number(teamId)}};
    const QStringList keys{u"events"_s, u"items"_s, u"rows"_s, u"data"_s};
    co_return co_await getRows(u"get_team_events.php"_s, query, keys);
}

QCoro::Task<Result<Rows>> WorkspaceEntityDataBridge::loadTeamMatches(qint64 teamId) const
{
    const QueryItems query{{u"team_id"_s, QString::number(teamId)}};
    const QStringList keys{u"matches"_s, u"data"_s, u"items"_s};
    co_return co_await getRows(u"get_team_matches.php"_s, query, keys);
}

QCoro::Task<Result<Rows>> WorkspaceEntityDataBridge::loadTeamTesting(qint64 clubId, qint64 teamId) const
{
    const QueryItems query{{u"team_id"_s, QString::number(teamId)},
                           {u"club_id"_s, QString::number(clubId)},
                           {u"category"_s, u"physical"_s}};
    const QStringList keys{u"sessions"_s, u"items"_s, u"data"_s, u"rows"_s};
    co_return co_await getRows(u"get_testing_sessions.php"_s, query, keys);
}

QCoro::Task<Result<Rows>> WorkspaceEntityDataBridge::loadTeamPlans(qint64 clubId, qint64 teamId) const
{
    const QueryItems query{{u"team_id"_s, QString::number(teamId)},
                           {u"club_id"_s, QString::number(clubId)},
                           {u"limit"_s, u"500"_s}};
    const QStringList keys{u"plans"_s, u"items"_s, u"data"_s, u"result"_s, u"rows"_s};
    co_return co_await getRows(u"get_latest_training_plans.php"_s, query, keys);
}

QCoro::Task<Result<bool>> WorkspaceEntityDataBridge::saveTeamProfile(QString category, QString name, QCborMap team) const
{
    const qint64 id = teamId(team);
    const QString trimmedName = name.trimmed();
    if (id <= 0 || trimmedName.isEmpty())
        co_return false;
    const QString trimmedCategory = category.trimmed();
    QList<MultipartField> fields{wv::textPart(u"team_id"_s, QString::number(id)),
                                 wv::textPart(u"team_name"_s, trimmedName),
                                 wv::textPart(u"name"_s, trimmedName),
                                 wv::textPart(u"category"_s, trimmedCategory.isEmpty() ? u"Футбол"_s : trimmedCategory)};
    const QUrl url = api(u"update_team_profile.php"_s);
    const HttpResponse response = co_await HttpClient::postMultipart(url, fields, 20s, HttpRequest::Limit::UntilHead);
    if (!response.hasReply())
        co_return Result<bool>::failure(ApiReply::transportMessage(response));
    co_return reportsSuccess(decode(response.text()));
}

qint64 WorkspaceEntityDataBridge::trainerId(const QCborMap &trainer)
{
    return chainInt(trainer, {u"trainer_id", u"trainerId", u"user_id", u"id"});
}

Rows WorkspaceEntityDataBridge::trainerTeams(const QCborMap &trainer, const Rows &teams)
{
    const Rows own = json::objectElements(trainer.value(u"teams"_s));
    if (!own.isEmpty())
        return own;

    QSet<qint64> ids;
    for (const QString &key : {u"team_id"_s, u"teamId"_s}) {
        if (trainer.contains(key))
            ids.insert(asInt(trainer.value(key)));
    }
    const QCborValue list = json::firstPresent(trainer, {u"team_ids", u"teamIds"});
    if (list.isArray()) {
        for (const QCborValue &value : list.toArray())
            ids.insert(asInt(value));
    }
    Rows result;
    for (const QCborMap &team : teams) {
        const qint64 id = teamId(team);
        if (id > 0 && ids.contains(id))
            result.append(team);
    }
    return result;
}

QCoro::Task<QCborMap> WorkspaceEntityDataBridge::loadTrainerProfile(QCborMap trainer) const
{
    const qint64 id = trainerId(trainer);
    if (id <= 0)
        co_return trainer;
    QCborMap body;
    body.insert(u"trainer_id"_s, id);
    const QUrl url = api(u"get_trainer_profile.php"_s);
    const HttpResponse response = co_await HttpClient::postJson(url, body, 15s, jsonType);
    if (!response.hasReply())
        co_return trainer;
    const QCborMap profile = map(decode(response.text()), {u"profile"_s, u"trainer"_s, u"user"_s, u"data"_s});
    QCborMap merged = trainer;
    for (auto it = profile.constBegin(); it != profile.constEnd(); ++it)
        merged.insert(it.key(), it.value());
    co_return merged;
}

QCoro::Task<Result<bool>> WorkspaceEntityDataBridge::saveTrainerProfile(QCborMap fields, QCborMap trainer) const
{
    const qint64 id = trainerId(trainer);
    if (id <= 0)
        co_return false;
    QCborMap body;
    body.insert(u"trainer_id"_s, id);
    body.insert(u"actor_user_id"_s, signedInUser());
    body.insert(u"actor_role"_s, PrefUtils::getRole().trimmed().toLower());
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        body.insert(it.key(), it.value());
    const QUrl url = api(u"update_trainer_profile.php"_s);
    const HttpResponse response = co_await HttpClient::postJson(url, body, 20s, jsonType);
    if (!response.hasReply())
        co_return Result<bool>::failure(ApiReply::transportMessage(response));
    co_return reportsSuccess(decode(response.text()));
}

QCoro::Task<Rows> WorkspaceEntityDataBridge::loadTrainerSchedule(Rows teams, QCborMap trainer) const
{
    const Rows own = trainerTeams(trainer, teams);
    struct Pending
    {
        qint64 id;
        QString name;
        QCoro::Task<Result<Rows>> task;
    };
    std::vector<Pending> pending;
    const QStringList keys{u"events"_s, u"items"_s, u"rows"_s, u"data"_s};
    for (const QCborMap &team : own) {
        const qint64 id = teamId(team);
        if (id <= 0)
            continue;
        const QueryItems query{{u"team_id"_s, QString::number(id)}};
        pending.push_back({id, teamName(team), getRows(u"get_team_events.php"_s, query, keys, 12s)});
    }

    struct Dated
    {
        QCborMap row;
        QDateTime date;
    };
    std::vector<Dated> dated;
    for (Pending &team : pending) {
        const Result<Rows> rows = co_await std::move(team.task);
        for (QCborMap row : rows.valueOr({})) {
            row.insert(u"team_id"_s, team.id);
            row.insert(u"team_name"_s, team.name);
            const QDateTime date = wv::parseServerDateTime(chainString(row, {u"start_at", u"event_date", u"date", u"created_at"}));
            dated.push_back({row, date});
        }
    }
    std::stable_sort(dated.begin(), dated.end(), [](const Dated &a, const Dated &b) {
        if (a.date.isValid() != b.date.isValid())
            return a.date.isValid();
        return a.date.isValid() && a.date > b.date;
    });
    Rows result;
    for (const Dated &entry : dated)
        result.append(entry.row);
    co_return result;
}

QCoro::Task<Rows> WorkspaceEntityDataBridge::loadTrainerTesting(Rows teams, qint64 clubId, QCborMap trainer) const
{
    Rows result;
    const QStringList keys{u"sessions"_s, u"items"_s, u"data"_s, u"rows"_s};
    for (const QCborMap &team : trainerTeams(trainer, teams)) {
        const qint64 id = chainInt(team, {u"team_id", u"teamId", u"id"});
        if (id < 1)
            continue;
        const QueryItems query{{u"club_id"_s, QString::number(clubId)},
                               {u"team_id"_s, QString::number(id)},
                               {u"category"_s, u"physical"_s}};
        const Result<Rows> rows = co_await getRows(u"get_testing_sessions.php"_s, query, keys, 12s);
        if (!rows)
            continue;
        const QString name = teamName(team);
        for (QCborMap row : *rows) {
            row.insert(u"team_id"_s, id);
            row.insert(u"team_name"_s, name);
            result.append(row);
        }
    }
    co_return result;
}

QCoro::Task<Result<Rows>> WorkspaceEntityDataBridge::loadTrainerPlans(qint64 clubId, qint64 trainerId) const
{
    if (trainerId <= 0)
        co_return Rows();
    const QueryItems query{{u"club_id"_s, QString::number(clubId)},
                           {u"trainer_id"_s, QString::number(trainerId)},
                           {u"limit"_s, u"500"_s}};
    const QStringList keys{u"plans"_s, u"items"_s, u"data"_s, u"result"_s, u"rows"_s};
    co_return co_await getRows(u"get_latest_training_plans.php"_s, query, keys);
}

QCoro::Task<Result<Rows>> WorkspaceEntityDataBridge::loadTrainerDocuments(qint64 clubId, qint64 trainerId) const
{
    const QueryItems query{{u"trainer_id"_s, QString::number(trainerId)}, {u"club_id"_s, QString::number(clubId)}};
    co_return co_await getRows(u"get_trainer_documents.php"_s, query, {});
}

QCoro::Task<Result<Rows>> WorkspaceEntityDataBridge::loadTrainerHealth(qint64 clubId, qint64 trainerId) const
{
    const QueryItems query{{u"trainer_id"_s, QString::number(trainerId)}, {u"club_id"_s, QString::number(clubId)}};
    co_return co_await getRows(u"get_trainer_medical_records.php"_s, query, {});
}

QCoro::Task<Result<Rows>> WorkspaceEntityDataBridge::loadTrainerAttendance(qint64 clubId, qint64 trainerId) const
{
    const QueryItems query{{u"trainer_id"_s, QString::number(trainerId)}, {u"club_id"_s, QString::number(clubId)}};
    co_return co_await getRows(u"get_trainer_attendance.php"_s, query, {});
}

QCoro::Task<Status> WorkspaceEntityDataBridge::uploadTrainerDocuments(qint64 clubId, QStringList paths,
                                                                      qint64 trainerId) const
{
    if (trainerId <= 0 || clubId <= 0 || paths.isEmpty())
        co_return success();
    const qint64 user = signedInUser();
    const QString today = todayText();
    const QUrl url = api(u"trainer_hr/save_trainer_document.php"_s);
    for (const QString &rawPath : paths) {
        const QString path = rawPath.trimmed();
        if (path.isEmpty())
            continue;
        const QString fileName = lastPathPiece(path);
        const auto file = wv::filePart(path, fileName);
        if (!file)
            co_return Status::failure(u"Не удалось прочитать файл "_s + fileName);

        QList<MultipartField> fields{wv::textPart(u"record_id"_s, u"0"_s), wv::textPart(u"trainer_id"_s, QString::number(trainerId)),
                                     wv::textPart(u"club_id"_s, QString::number(clubId))};
        if (user > 0)
            fields.append(wv::textPart(u"created_by"_s, QString::number(user)));
        fields.append(wv::textPart(u"title"_s, titleOfFile(fileName)));
        fields.append(wv::textPart(u"valid_until"_s, QString()));
        fields.append(wv::textPart(u"note"_s, QString()));
        fields.append(wv::textPart(u"remove_file"_s, u"0"_s));
        fields.append(wv::textPart(u"document_type"_s, u"Файл"_s));
        fields.append(wv::textPart(u"document_number"_s, QString()));
        fields.append(wv::textPart(u"issued_by"_s, QString()));
        fields.append(wv::textPart(u"issue_date"_s, today));
        fields.append(*file);

        const HttpResponse response = co_await HttpClient::postMultipart(url, fields, 90s, HttpRequest::Limit::UntilHead);
        if (!response.hasReply())
            co_return Status::failure(ApiReply::transportMessage(response));
        if (!storedTrainerDocument(response))
            co_return Status::failure(failureText(decode(response.text()), u"Не удалось загрузить документ тренера"_s));
    }
    co_return success();
}

QCoro::Task<Status> WorkspaceEntityDataBridge::updateTrainerDocument(qint64 clubId, TrainerDocumentEdit edit,
                                                                     QCborMap record, qint64 trainerId) const
{
    const qint64 documentId = chainInt(record, {u"id", u"record_id", u"document_id"});
    if (trainerId < 1 || clubId < 1 || documentId < 1)
        co_return Status::failure(u"Не удалось определить документ тренера"_s);
    const qint64 user = signedInUser();
    const QString title = edit.title.trimmed();

    QList<MultipartField> fields{wv::textPart(u"record_id"_s, QString::number(documentId)),
                                 wv::textPart(u"trainer_id"_s, QString::number(trainerId)),
                                 wv::textPart(u"club_id"_s, QString::number(clubId))};
    if (user > 0)
        fields.append(wv::textPart(u"created_by"_s, QString::number(user)));
    fields.append(wv::textPart(u"title"_s, title.isEmpty() ? u"Документ"_s : title));
    fields.append(wv::textPart(u"valid_until"_s, edit.validUntil.trimmed()));
    fields.append(wv::textPart(u"note"_s, edit.note.trimmed()));
    fields.append(wv::textPart(u"remove_file"_s, u"0"_s));
    fields.append(wv::textPart(u"document_type"_s, edit.documentType.trimmed()));
    fields.append(wv::textPart(u"document_number"_s, edit.documentNumber.trimmed()));
    fields.append(wv::textPart(u"issued_by"_s, edit.issuedBy.trimmed()));
    fields.append(wv::textPart(u"issue_date"_s, edit.issueDate.trimmed()));

    const QUrl url = api(u"trainer_hr/save_trainer_document.php"_s);
    const HttpResponse response = co_await HttpClient::postMultipart(url, fields, 45s, HttpRequest::Limit::UntilHead);
    if (!response.hasReply())
        co_return Status::failure(ApiReply::transportMessage(response));
    if (!storedTrainerDocument(response))
        co_return Status::failure(failureText(decode(response.text()), u"Не удалось обновить документ тренера"_s));
    co_return success();
}
