#include "presentation/workspace_os/workspace_player_data_bridge.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "core/time/iso_date_time.h"
#include "core/utils/pref_utils.h"
#include "presentation/workspace_os/workspace_values.h"
#include "toolkit/clock.h"

#include <QCborArray>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace wv = workspace_values;

namespace {

using Rows = WorkspacePlayerDataBridge::Rows;

const QString formType = u"application/x-www-form-urlencoded; charset=utf-8"_s;

// A decoded reply: the object (empty for JSON that is not an object), and whether the body
// was JSON at all. An empty body, an HTML page or other text is not JSON.
struct Reply
{
    QCborMap record;
    bool isJson = false;
    int status = 0;
};

Reply decodeReply(const HttpResponse &response)
{
    Reply reply;
    reply.status = response.status;
    const QString text = response.text().trimmed();
    if (text.isEmpty())
        return reply;
    const auto value = OrderedJson::parse(text.toUtf8());
    if (!value)
        return reply;
    reply.isJson = true;
    if (value->isMap())
        reply.record = value->toMap();
    return reply;
}

bool statusSays(const QCborMap &record, std::initializer_list<QStringView> words)
{
    const QCborValue status = record.value(u"status"_s);
    const QString text = json::presentText(status).toLower();
    return std::any_of(words.begin(), words.end(), [&text](QStringView word) { return text == word; });
}

bool successIsTrueOrOne(const QCborMap &record)
{
    const QCborValue value = record.value(u"success"_s);
    return value.isTrue() || (value.isInteger() && value.toInteger() == 1)
        || (value.isDouble() && value.toDouble() == 1.0);
}

// Acceptance of a write reply. `textOne`: the text "1" in "success" also counts; `ok`: the
// status "ok" also counts. A 2xx reply whose body is not JSON confirms nothing.
bool accepted(const Reply &reply, bool textOne, bool ok)
{
    if (reply.status < 200 || reply.status > 299 || !reply.isJson)
        return false;
    if (reply.record.isEmpty() || successIsTrueOrOne(reply.record))
        return true;
    if (textOne && reply.record.value(u"success"_s) == QCborValue(u"1"_s))
        return true;
    return ok ? statusSays(reply.record, {u"success", u"ok"}) : statusSays(reply.record, {u"success"});
}

// The diary writes and the diary list.
bool mapOk(const Reply &reply)
{
    return accepted(reply, true, true);
}

// The medical upload and update.
bool responseOk(const Reply &reply)
{
    return accepted(reply, false, true);
}

// The event note, match and player field writes.
bool plainOk(const Reply &reply)
{
    return accepted(reply, false, false);
}

QString failureText(const QList<QCborMap> &records, const QString &fallback)
{
    for (const QCborMap &record : records) {
        if (const auto reason = json::textOf(json::firstPresent(record, {u"message", u"error"})))
            return *reason;
    }
    return fallback;
}

// The whole number of the first key that is present and not null; only that key is read.
std::optional<qint64> chainNumber(const QCborMap &record, std::initializer_list<QStringView> keys)
{
    return json::wholeByText(json::firstPresent(record, keys));
}

qint64 firstPositive(const QCborMap &record, std::initializer_list<QStringView> keys)
{
    for (const QStringView key : keys) {
        const auto number = json::wholeByText(record.value(key.toString()));
        if (number && *number > 0)
            return *number;
    }
    return 0;
}

QString dateOf(const std::optional<QDateTime> &date)
{
    const QDateTime moment = date && date->isValid() ? *date : toolkit::Clock::instance().now();
    return wv::dateText(moment.toLocalTime().date());
}

qint64 actingUser()
{
    return PrefUtils::getUserId().value_or(0);
}

QString trimmedOr(const QString &text, const QString &fallback)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

// Sets `key` in place when present, else appends it.
void setField(QueryItems &fields, const QString &key, const QString &value)
{
    for (auto &field : fields) {
        if (field.first == key) {
            field.second = value;
            return;
        }
    }
    fields.append({key, value});
}

std::optional<MultipartField> pickedFilePart(const WorkspacePickedFile &file, QString *error)
{
    if (!file.path.trimmed().isEmpty()) {
        auto part = wv::filePart(file.path.trimmed(), file.name);
        if (!part)
            *error = u"Не удалось прочитать файл "_s + file.name;
        return part;
    }
    if (file.bytes)
        return MultipartField{u"file"_s, *file.bytes, file.name, {}};
    *error = u"Не удалось получить содержимое выбранного файла"_s;
    return std::nullopt;
}

// Posts one form write. A request without a reply fails with the transport message, a reply
// that `accept` does not take with the reply's own message or `failure`.
QCoro::Task<Status> postFormWrite(QUrl address, QueryItems fields, std::chrono::milliseconds timeout,
                                  bool (*accept)(const Reply &), QString failure)
{
    const HttpResponse response = co_await HttpClient::postForm(address, fields, timeout, formType.toUtf8());
    if (!response.hasReply())
        co_return Status::failure(ApiReply::transportMessage(response));
    const Reply reply = decodeReply(response);
    if (!accept(reply))
        co_return Status::failure(failureText({reply.record}, failure));
    co_return success();
}

} // namespace

WorkspacePlayerDataBridge::WorkspacePlayerDataBridge(QString apiBase)
    : m_apiBase(apiBase.isEmpty() ? Endpoints::apiBase() + u"/api"_s : std::move(apiBase))
{
}

QUrl WorkspacePlayerDataBridge::url(const QString &path) const
{
    return QUrl(m_apiBase + path);
}

qint64 WorkspacePlayerDataBridge::resolvePlayerId(const QCborMap &player)
{
    return firstPositive(player, {u"player_id", u"playerId", u"id", u"member_id", u"memberId"});
}

qint64 WorkspacePlayerDataBridge::resolveUserId(const QCborMap &player)
{
    const qint64 user = firstPositive(player, {u"user_id", u"userId", u"player_user_id", u"playerUserId"});
    return user > 0 ? user : resolvePlayerId(player);
}

qint64 WorkspacePlayerDataBridge::resolveTeamId(const QCborMap &player, std::optional<qint64> fallbackTeamId)
{
    const qint64 own = firstPositive(player, {u"team_id", u"teamId", u"teamID"});
    if (own > 0)
        return own;
    return fallbackTeamId && *fallbackTeamId > 0 ? *fallbackTeamId : 0;
}

QCoro::Task<Result<Rows>> WorkspacePlayerDataBridge::loadMedicalRecords(QCborMap player) const
{
    const QString base = m_apiBase;
    const qint64 userId = resolveUserId(player);
    const qint64 playerId = resolvePlayerId(player);
    if (userId == 0 && playerId == 0)
        co_return Rows();
    QueryItems query;
    if (playerId > 0)
        query.append({u"player_id"_s, QString::number(playerId)});
    if (userId > 0)
        query.append({u"user_id"_s, QString::number(userId)});
    const QUrl address(base + u"/medical/get_medical_records.php"_s);
    const HttpResponse response = co_await HttpClient::get(address, query, 20s);
    if (!response.hasReply())
        co_return Result<Rows>::failure(ApiReply::transportMessage(response));

    const QString fixedMessage = u"Не удалось загрузить медкарту"_s;
    const QString text = response.text().trimmed();
    const auto decoded = text.isEmpty() ? std::nullopt : OrderedJson::parse(text.toUtf8());
    // An empty body or a page that is not JSON is a read that failed, not an empty card.
    if (!decoded)
        co_return Result<Rows>::failure(fixedMessage);

    QCborValue rows;
    if (decoded->isMap()) {
        const QCborMap object = decoded->toMap();
        const QCborValue successValue = object.value(u"success"_s);
        const bool refused = json::isPresent(successValue) && !successIsTrueOrOne(object)
            && !statusSays(object, {u"success", u"ok"});
        if (!response.isHttpSuccess() || refused)
            co_return Result<Rows>::failure(failureText({object}, fixedMessage));
        rows = json::firstPresent(object, {u"records", u"items", u"data", u"rows"});
    } else if (decoded->isArray()) {
        rows = *decoded;
    }

    Rows result;
    for (QCborMap row : json::objectElements(rows)) {
        auto fill = [&row](const QString &key, const QCborValue &value) {
            if (!json::isPresent(row.value(key)))
                row.insert(key, value);
        };
        if (playerId > 0)
            fill(u"player_id"_s, playerId);
        if (userId > 0)
            fill(u"user_id"_s, userId);
        const QCborValue note = row.contains(u"note"_s) ? row.value(u"note"_s) : QCborValue(nullptr);
        fill(u"value"_s, note);
        fill(u"comment"_s, note);
        fill(u"date"_s, row.contains(u"record_date"_s) ? row.value(u"record_date"_s) : QCborValue(nullptr));
        if (json::presentText(row.value(u"type"_s)).trimmed().isEmpty() && !json::presentText(row.value(u"file_url"_s)).trimmed().isEmpty())
            row.insert(u"type"_s, u"Документ"_s);
        result.append(row);
    }
    co_return result;
}

QCoro::Task<Status> WorkspacePlayerDataBridge::uploadMedicalAttachment(QString comment, std::optional<QDateTime> date,
                                                                       WorkspacePickedFile file, QCborMap player,
                                                                       QString title, QString type) const
{
    const QString base = m_apiBase;
    const qint64 userId = resolveUserId(player);
    const qint64 playerId = resolvePlayerId(player);
    if (playerId < 1)
        co_return Status::failure(u"Не удалось определить player_id игрока"_s);
    const qint64 uploader = chainNumber(player, {u"created_by", u"actor_user_id"}).value_or(0);
    const QString recordTitle = trimmedOr(title, file.name);
    const QString note = comment.trimmed();
    const QString recordDate = dateOf(date);

    QString error;
    auto currentFile = pickedFilePart(file, &error);
    if (!currentFile)
        co_return Status::failure(error);
    QList<MultipartField> current{wv::textPart(u"player_id"_s, QString::number(playerId))};
    if (userId > 0)
        current.append(wv::textPart(u"user_id"_s, QString::number(userId)));
    if (uploader > 0)
        current.append(wv::textPart(u"created_by"_s, QString::number(uploader)));
    current.append(wv::textPart(u"title"_s, recordTitle));
    current.append(wv::textPart(u"note"_s, note));
    current.append(wv::textPart(u"record_date"_s, recordDate));
    current.append(*currentFile);
    const QUrl currentUrl(base + u"/medical/save_medical_record.php"_s);
    const HttpResponse first =
        co_await HttpClient::postMultipart(currentUrl, current, 90s, HttpRequest::Limit::UntilHead);
    if (!first.hasReply())
        co_return Status::failure(ApiReply::transportMessage(first));
    const Reply firstReply = decodeReply(first);
    if (responseOk(firstReply))
        co_return success();

    auto legacyFile = pickedFilePart(file, &error);
    if (!legacyFile)
        co_return Status::failure(error);
    QList<MultipartField> legacy;
    if (userId > 0)
        legacy.append(wv::textPart(u"user_id"_s, QString::number(userId)));
    legacy.append(wv::textPart(u"player_id"_s, QString::number(playerId)));
    legacy.append(wv::textPart(u"type"_s, trimmedOr(type, u"Документ"_s)));
    legacy.append(wv::textPart(u"title"_s, recordTitle));
    legacy.append(wv::textPart(u"value"_s, QString()));
    legacy.append(wv::textPart(u"date"_s, recordDate));
    legacy.append(wv::textPart(u"comment"_s, comment.trimmed()));
    legacy.append(*legacyFile);
    const QUrl legacyUrl(base + u"/medical/add_record.php"_s);
    const HttpResponse second =
        co_await HttpClient::postMultipart(legacyUrl, legacy, 90s, HttpRequest::Limit::UntilHead);
    if (!second.hasReply())
        co_return Status::failure(ApiReply::transportMessage(second));
    const Reply secondReply = decodeReply(second);
    if (responseOk(secondReply))
        co_return success();
    co_return Status::failure(failureText({firstReply.record, secondReply.record}, u"Не удалось загрузить файл"_s));
}

QCoro::Task<Status> WorkspacePlayerDataBridge::updateMedicalRecord(QString comment, QDateTime date, QCborMap player,
                                                                   QCborMap record, QString title, QString type,
                                                                   QString value) const
{
    const QString base = m_apiBase;
    const qint64 recordId = chainNumber(record, {u"id", u"record_id"}).value_or(0);
    const qint64 playerId = chainNumber(record, {u"player_id", u"playerId"}).value_or(resolvePlayerId(player));
    const qint64 userId = chainNumber(record, {u"user_id", u"userId"}).value_or(resolveUserId(player));
    if (recordId < 1)
        co_return Status::failure(u"Не удалось определить id медицинской записи"_s);
    const QString recordDate = dateOf(date);

    QStringList noteParts;
    for (const QString &part : {value.trimmed(), comment.trimmed()}) {
        if (!part.isEmpty())
            noteParts.append(part);
    }
    QList<MultipartField> current{wv::textPart(u"record_id"_s, QString::number(recordId)),
                                  wv::textPart(u"id"_s, QString::number(recordId))};
    if (playerId > 0)
        current.append(wv::textPart(u"player_id"_s, QString::number(playerId)));
    if (userId > 0)
        current.append(wv::textPart(u"user_id"_s, QString::number(userId)));
    current.append(wv::textPart(u"title"_s, trimmedOr(title, u"Запись"_s)));
    current.append(wv::textPart(u"note"_s, noteParts.join(u"\n\n"_s)));
    current.append(wv::textPart(u"record_date"_s, recordDate));
    const QUrl currentUrl(base + u"/medical/save_medical_record.php"_s);
    const HttpResponse first =
        co_await HttpClient::postMultipart(currentUrl, current, 30s, HttpRequest::Limit::UntilHead);
    if (!first.hasReply())
        co_return Status::failure(ApiReply::transportMessage(first));
    const Reply firstReply = decodeReply(first);
    if (responseOk(firstReply))
        co_return success();

    QList<MultipartField> legacy{wv::textPart(u"id"_s, QString::number(recordId)),
                                 wv::textPart(u"type"_s, trimmedOr(type, u"Запись"_s)),
                                 wv::textPart(u"title"_s, title.trimmed()),
                                 wv::textPart(u"value"_s, value.trimmed()),
                                 wv::textPart(u"date"_s, recordDate),
                                 wv::textPart(u"comment"_s, comment.trimmed())};
    const QUrl legacyUrl(base + u"/medical/update_record.php"_s);
    const HttpResponse second =
        co_await HttpClient::postMultipart(legacyUrl, legacy, 30s, HttpRequest::Limit::UntilHead);
    if (!second.hasReply())
        co_return Status::failure(ApiReply::transportMessage(second));
    const Reply secondReply = decodeReply(second);
    if (responseOk(secondReply))
        co_return success();
    co_return Status::failure(failureText({firstReply.record, secondReply.record}, u"Не удалось обновить запись"_s));
}

QCoro::Task<Rows> WorkspacePlayerDataBridge::loadDiary(qint64 clubId, QCborMap player,
                                                       std::optional<qint64> fallbackTeamId) const
{
    const QString base = m_apiBase;
    const qint64 playerId = resolvePlayerId(player);
    const qint64 teamId = resolveTeamId(player, fallbackTeamId);
    if (playerId < 1 || teamId < 1)
        co_return Rows();
    const QString marker = u"_workspace_diary_source"_s;

    Rows collected;
    {
        const QueryItems query{{u"team_id"_s, QString::number(teamId)}, {u"player_id"_s, QString::number(playerId)}};
        const QUrl address(base + u"/get_player_self_assessments.php"_s);
        const HttpResponse response = co_await HttpClient::get(address, query, 20s);
        if (response.hasReply()) {
            const Reply reply = decodeReply(response);
            if (successIsTrueOrOne(reply.record) || statusSays(reply.record, {u"success"})) {
                for (QCborMap row : json::objectElements(json::firstPresent(reply.record, {u"items", u"data"}))) {
                    if (!json::isPresent(row.value(marker)))
                        row.insert(marker, u"self_assessment"_s);
                    collected.append(row);
                }
            }
        }
    }

    const bool hasDiaryRows = std::any_of(collected.cbegin(), collected.cend(), [&marker](const QCborMap &row) {
        return json::presentText(row.value(marker)) == u"player_diary";
    });
    if (!hasDiaryRows) {
        QueryItems query;
        if (clubId > 0)
            query.append({u"club_id"_s, QString::number(clubId)});
        query.append({u"team_id"_s, QString::number(teamId)});
        query.append({u"player_id"_s, QString::number(playerId)});
        query.append({u"action"_s, u"list"_s});
        const QUrl address(base + u"/workspace/player_diary.php"_s);
        const HttpResponse response = co_await HttpClient::get(address, query, 20s);
        if (response.hasReply()) {
            const Reply reply = decodeReply(response);
            if (mapOk(reply)) {
                for (QCborMap row : json::objectElements(reply.record.value(u"items"_s))) {
                    row.insert(marker, u"player_diary"_s);
                    collected.append(row);
                }
            }
        }
    }

    // One row per source, entry, event, date and note; the first occurrence stays.
    QSet<QString> seen;
    struct Dated
    {
        QCborMap row;
        QDateTime date;
    };
    std::vector<Dated> kept;
    for (const QCborMap &row : collected) {
        const QString source = json::presentText(row.value(marker));
        QString entry;
        if (source == u"player_diary")
            entry = json::presentText(row.value(u"diary_entry_id"_s)).trimmed();
        if (entry.isEmpty())
            entry = json::presentText(row.value(u"id"_s));
        const QString key = QStringList{source, entry, json::presentText(row.value(u"event_id"_s)),
                                        json::presentText(json::firstPresent(row, {u"entry_date", u"start_at", u"created_at"})),
                                        json::presentText(row.value(u"note"_s))}
                                .join(u'|');
        if (seen.contains(key))
            continue;
        seen.insert(key);
        QString dateText = json::presentText(json::firstPresent(row, {u"entry_date", u"start_at", u"updated_at", u"created_at"})).trimmed();
        dateText.replace(u' ', u'T');
        QDateTime date = IsoDateTime::parse(dateText, Qt::LocalTime);
        if (!date.isValid())
            date = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
        kept.push_back({row, date});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Dated &a, const Dated &b) { return a.date > b.date; });
    Rows result;
    for (const Dated &entry : kept)
        result.append(entry.row);
    co_return result;
}

QCoro::Task<Status> WorkspacePlayerDataBridge::saveDiaryNote(qint64 clubId, QString note, QCborMap player,
                                                             std::optional<qint64> fallbackTeamId,
                                                             std::optional<QDateTime> date) const
{
    const QString base = m_apiBase;
    const qint64 playerId = resolvePlayerId(player);
    const qint64 teamId = resolveTeamId(player, fallbackTeamId);
    if (playerId < 1 || teamId < 1)
        co_return Status::failure(u"Не удалось определить игрока или команду дневника"_s);
    const qint64 user = actingUser();
    if (user < 1)
        co_return Status::failure(u"Не удалось определить пользователя для записи дневника"_s);
    const QString text = note.trimmed();
    if (text.isEmpty())
        co_return Status::failure(u"Заметка дневника пустая"_s);

    const QueryItems fields{{u"action"_s, u"save"_s},
                            {u"club_id"_s, QString::number(clubId)},
                            {u"team_id"_s, QString::number(teamId)},
                            {u"player_id"_s, QString::number(playerId)},
                            {u"user_id"_s, QString::number(user)},
                            {u"author_user_id"_s, QString::number(user)},
                            {u"author_role"_s, u"coach"_s},
                            {u"entry_type"_s, u"coach_note"_s},
                            {u"entry_date"_s, dateOf(date)},
                            {u"note"_s, text}};
    co_return co_await postFormWrite(QUrl(base + u"/workspace/player_diary.php"_s), fields, 20s, mapOk,
                                     u"Не удалось сохранить дневник игрока"_s);
}

QCoro::Task<Status> WorkspacePlayerDataBridge::updateDiaryEntry(qint64 clubId, QDateTime date, qint64 diaryEntryId,
                                                                QString note, QCborMap player,
                                                                std::optional<qint64> fallbackTeamId) const
{
    const QString base = m_apiBase;
    const qint64 playerId = resolvePlayerId(player);
    const qint64 teamId = resolveTeamId(player, fallbackTeamId);
    if (playerId < 1 || teamId < 1 || diaryEntryId < 1)
        co_return Status::failure(u"Не удалось определить запись дневника"_s);
    const qint64 user = actingUser();
    if (user < 1)
        co_return Status::failure(u"Не удалось определить пользователя"_s);
    const QString text = note.trimmed();
    if (text.isEmpty())
        co_return Status::failure(u"Заметка дневника пустая"_s);

    const QueryItems fields{{u"action"_s, u"update"_s},
                            {u"club_id"_s, QString::number(clubId)},
                            {u"team_id"_s, QString::number(teamId)},
                            {u"player_id"_s, QString::number(playerId)},
                            {u"user_id"_s, QString::number(user)},
                            {u"diary_entry_id"_s, QString::number(diaryEntryId)},
                            {u"entry_date"_s, dateOf(date)},
                            {u"note"_s, text}};
    co_return co_await postFormWrite(QUrl(base + u"/workspace/player_diary.php"_s), fields, 20s, mapOk,
                                     u"Не удалось обновить дневник игрока"_s);
}

QCoro::Task<Status> WorkspacePlayerDataBridge::savePlayerEventNote(QString note, QCborMap player, QCborMap event) const
{
    const QString base = m_apiBase;
    const qint64 playerId = resolvePlayerId(player);
    const qint64 eventId = chainNumber(event, {u"event_id", u"team_event_id", u"training_id"}).value_or(0);
    if (playerId < 1 || eventId < 1)
        co_return Status::failure(u"У этой записи нет event_id для серверной заметки"_s);
    const QueryItems fields{{u"event_id"_s, QString::number(eventId)},
                            {u"player_id"_s, QString::number(playerId)},
                            {u"note"_s, note.trimmed()}};
    co_return co_await postFormWrite(QUrl(base + u"/save_player_event_note.php"_s), fields, 20s, plainOk,
                                     u"Не удалось сохранить заметку"_s);
}

QCoro::Task<Status> WorkspacePlayerDataBridge::updatePlayerMatch(QueryItems fields, QCborMap player, QCborMap match,
                                                                 std::optional<qint64> fallbackTeamId) const
{
    const QString base = m_apiBase;
    const qint64 playerId = resolvePlayerId(player);
    const qint64 teamId = resolveTeamId(player, fallbackTeamId);
    const qint64 matchId = chainNumber(match, {u"match_id", u"id"}).value_or(0);
    if (playerId < 1 || teamId < 1 || matchId < 1)
        co_return Status::failure(u"Не удалось определить игрока, команду или матч"_s);
    QueryItems form{{u"id"_s, QString::number(matchId)},
                    {u"match_id"_s, QString::number(matchId)},
                    {u"player_id"_s, QString::number(playerId)},
                    {u"team_id"_s, QString::number(teamId)}};
    for (const auto &[key, value] : fields)
        setField(form, key, value);
    co_return co_await postFormWrite(QUrl(base + u"/update_player_match.php"_s), form, 30s, plainOk,
                                     u"Не удалось обновить матч"_s);
}

QCoro::Task<Status> WorkspacePlayerDataBridge::updatePlayerFields(QueryItems fields, QCborMap player,
                                                                  std::optional<qint64> fallbackTeamId) const
{
    const QString base = m_apiBase;
    const qint64 playerId = resolvePlayerId(player);
    if (playerId < 1)
        co_return Status::failure(u"Не удалось определить player_id"_s);
    QueryItems form{{u"id"_s, QString::number(playerId)}, {u"player_id"_s, QString::number(playerId)}};
    const qint64 teamId = resolveTeamId(player, fallbackTeamId);
    if (teamId > 0)
        form.append({u"team_id"_s, QString::number(teamId)});
    for (const auto &[key, value] : fields)
        setField(form, key, value);
    co_return co_await postFormWrite(QUrl(base + u"/update_player.php"_s), form, 20s, plainOk,
                                     u"Не удалось сохранить данные игрока"_s);
}
