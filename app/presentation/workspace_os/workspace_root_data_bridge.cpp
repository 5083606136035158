#include "presentation/workspace_os/workspace_root_data_bridge.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "presentation/workspace_os/workspace_values.h"

#include <QCborArray>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace wv = workspace_values;
using K = WorkspaceFinderNodeKind;

namespace {

using Rows = WorkspaceRootDataBridge::Rows;
using Nodes = QList<WorkspaceFinderNode>;

// The type these scripts are sent JSON with, charset included.
const QByteArray jsonType = "application/json; charset=utf-8";

// The first key whose printed, trimmed value is neither empty nor "null" in any letter case.
QString first(const QCborMap &record, std::initializer_list<QStringView> keys, const QString &fallback = {})
{
    for (const QStringView key : keys) {
        const QCborValue value = record.value(key.toString());
        const QString text = json::presentText(value).trimmed();
        if (!text.isEmpty() && text.compare(u"null", Qt::CaseInsensitive) != 0)
            return text;
    }
    return fallback;
}

QString join(const QStringList &parts, const QString &separator = u" · "_s)
{
    QStringList kept;
    for (const QString &part : parts) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            kept.append(trimmed);
    }
    return kept.join(separator);
}

qint64 toInt(const QCborValue &value)
{
    return WorkspaceEntityDataBridge::asInt(value);
}

// The row's own id, else a hash of its date text with its position. The hash is FNV-1a so
// that a row without an id gets the same node id in every run.
QString recordId(const QCborMap &row, qsizetype index)
{
    const QString own = first(row, {u"id", u"match_id", u"event_id", u"plan_id", u"session_id", u"record_id", u"document_id"});
    if (!own.isEmpty())
        return own;
    const QString date = first(row, {u"date", u"match_date", u"start_at", u"event_date", u"test_date", u"created_at"});
    return QString::number(wv::fnv1a32(date)) + u':' + QString::number(index);
}

QDateTime rowDate(const QCborMap &row)
{
    const QString text = first(row, {u"start_at", u"event_date", u"training_date", u"match_date", u"test_date",
                                     u"plan_date", u"record_date", u"date", u"updated_at", u"created_at"});
    if (text.isEmpty())
        return {};
    return wv::parseServerDateTime(text);
}

QString friendlyDate(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QDate day = date.date();
    return u"%1.%2.%3"_s.arg(day.day(), 2, 10, QLatin1Char('0')).arg(day.month(), 2, 10, QLatin1Char('0')).arg(day.year());
}

QString entityTypeForKind(K kind)
{
    switch (kind) {
    case K::match: return u"match"_s;
    case K::training:
    case K::calendar: return u"training"_s;
    case K::plan: return u"plan"_s;
    case K::tracker: return u"tracker"_s;
    case K::testing: return u"testing"_s;
    case K::document: return u"document"_s;
    case K::video: return u"video"_s;
    case K::medical: return u"medical_record"_s;
    default: return workspaceFinderNodeKindName(kind);
    }
}

QString entityIdForKind(K kind, const QCborMap &row, qsizetype index)
{
    QString id;
    switch (kind) {
    case K::match: id = first(row, {u"match_id", u"id"}); break;
    case K::training:
    case K::calendar: id = first(row, {u"event_id", u"training_id", u"calendar_event_id", u"id"}); break;
    case K::plan: id = first(row, {u"plan_id", u"id"}); break;
    case K::tracker: id = first(row, {u"tracker_session_id", u"session_id", u"id"}); break;
    case K::testing: id = first(row, {u"test_id", u"testing_id", u"session_id", u"id"}); break;
    case K::document:
    case K::medical: id = first(row, {u"record_id", u"document_id", u"id"}); break;
    default: id = first(row, {u"id"}); break;
    }
    return id.isEmpty() ? recordId(row, index) : id;
}

QString personName(const QCborMap &record, const QString &fallback)
{
    const QString name = join({first(record, {u"last_name", u"lastname", u"surname"}),
                               first(record, {u"first_name", u"firstname", u"firstName"})},
                              u" "_s);
    if (!name.isEmpty())
        return name;
    return first(record, {u"full_name", u"fullName", u"name"}, fallback);
}

QString trainerName(const QCborMap &trainer)
{
    return personName(trainer, u"Тренер"_s);
}

QString playerName(const QCborMap &player)
{
    return personName(player, u"Игрок"_s);
}

// Sets a key only when the row has no value for it.
void fillMissing(QCborMap &row, const QString &key, const QCborValue &value)
{
    if (!json::isPresent(row.value(key)))
        row.insert(key, value);
}

WorkspaceFinderNode systemNode(const QString &id, const QString &title, const QString &subtitle, K kind,
                               std::optional<QString> moduleKey, std::optional<QCborMap> payload, const QDateTime &date)
{
    WorkspaceFinderNode::Fields fields;
    fields.moduleKey = std::move(moduleKey);
    fields.payload = std::move(payload);
    fields.isSystem = true;
    fields.createdAt = date;
    fields.updatedAt = date;
    return WorkspaceFinderNode(id, title, subtitle, kind, std::move(fields));
}

// Newest first by `updatedAt` (else `createdAt` when asked), undated ones as `epoch`.
void sortNewestFirst(Nodes &nodes, bool useCreatedAt, const QDateTime &epoch)
{
    auto dateOf = [useCreatedAt, &epoch](const WorkspaceFinderNode &node) {
        if (node.updatedAt().isValid())
            return node.updatedAt();
        if (useCreatedAt && node.createdAt().isValid())
            return node.createdAt();
        return epoch;
    };
    std::stable_sort(nodes.begin(), nodes.end(),
                     [&dateOf](const WorkspaceFinderNode &a, const WorkspaceFinderNode &b) { return dateOf(a) > dateOf(b); });
}

const QDateTime utcEpoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);

QDateTime localEpoch()
{
    return QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime);
}

// Events of the calendar that count as trainings: the type says training, gym or general
// physical preparation, or the title says "тренировка".
bool isTraining(const QCborMap &row)
{
    const QString type = first(row, {u"type", u"event_type", u"kind", u"category"}).toLower();
    if (type.contains(u"training") || type.contains(u"трен") || type == u"gym" || type.contains(u"ofp")
        || type.contains(u"офп") || type.contains(u"зал"))
        return true;
    return first(row, {u"title", u"name", u"event_title", u"training_title"}).toLower().contains(u"трениров");
}

QString eventTypeLabel(const QString &raw)
{
    const QString type = raw.trimmed().toLower();
    if (type == u"training")
        return u"Тренировка"_s;
    if (type == u"gym" || type == u"ofp" || type == u"training_gym")
        return u"ОФП / Зал"_s;
    if (type == u"league" || type == u"league_match" || type == u"championship" || type == u"official")
        return u"Игра (чемпионат)"_s;
    if (type == u"friendly" || type == u"friendly_match")
        return u"Товарищеская игра"_s;
    if (type == u"theory" || type == u"lecture" || type == u"class")
        return u"Теория"_s;
    if (type == u"dayoff" || type == u"day_off" || type == u"off")
        return u"Выходной"_s;
    return raw.trimmed();
}

QString matchTitle(const QCborMap &row)
{
    const QString opponent = first(row, {u"opponent", u"opponent_name", u"rival", u"away_team", u"title"});
    return opponent.isEmpty() ? u"Матч"_s : u"Матч · "_s + opponent;
}

QString matchSubtitle(const QCborMap &row)
{
    return join({friendlyDate(rowDate(row)), first(row, {u"score", u"result", u"final_score"})});
}

QString eventTitle(const QCborMap &row)
{
    return first(row, {u"title", u"name", u"event_title", u"training_title"},
                 isTraining(row) ? u"Тренировка"_s : u"Событие"_s);
}

QString eventSubtitle(const QCborMap &row)
{
    return join({friendlyDate(rowDate(row)), first(row, {u"location", u"venue", u"place"}),
                 eventTypeLabel(first(row, {u"type", u"event_type"}))});
}

QString testingTitle(const QCborMap &row)
{
    return first(row, {u"title", u"name", u"test_name", u"category"}, u"Тестирование"_s);
}

QString testingSubtitle(const QCborMap &row)
{
    return join({friendlyDate(rowDate(row)), first(row, {u"category", u"stage", u"type"})});
}

QString planTitle(const QCborMap &row)
{
    return first(row, {u"title", u"name", u"plan_title", u"topic"}, u"План-конспект"_s);
}

QString planSubtitle(const QCborMap &row)
{
    return join({friendlyDate(rowDate(row)), first(row, {u"trainer_name", u"coach_name", u"author_name"})});
}

WorkspaceFinderNode link(const QString &section, const QString &action, const QString &title, const QString &subtitle,
                         K kind, const QString &moduleKey)
{
    return systemNode(u"smart:"_s + section + u':' + action, title, subtitle, kind, moduleKey, std::nullopt, {});
}

Nodes singleModuleLink(const QString &key, const QString &title, const QString &subtitle, K kind)
{
    return {link(key, u"open"_s, title, subtitle, kind, key)};
}

Nodes reportLinks()
{
    return {link(u"reports"_s, u"tracker"_s, u"Radedad отчёты"_s, u"GPS, ЧСС, нагрузка и карты"_s, K::report, u"tracker"_s),
            link(u"reports"_s, u"testing"_s, u"Отчёты тестирования"_s, u"Динамика и результаты тестов"_s, K::report,
                 u"testing"_s),
            link(u"reports"_s, u"attendance"_s, u"Посещаемость"_s, u"Журнал и выгрузка"_s, K::report, u"attendance"_s)};
}

Nodes videoLinks()
{
    return {link(u"video"_s, u"analysis"_s, u"Видеоанализ матчей"_s, u"Разбор, эпизоды и AI"_s, K::video, u"videoAnalysis"_s),
            link(u"video"_s, u"lessons"_s, u"Видеоуроки"_s, u"Методическая видеотека клуба"_s, K::video, u"videoLessons"_s)};
}

// A reply that counts only when it is an object whose "success" is the boolean true.
std::optional<QCborMap> acceptedObject(const HttpResponse &response)
{
    if (!response.hasReply())
        return std::nullopt;
    const auto object = json::parseObject(response.text().toUtf8());
    if (!object || !object->value(u"success"_s).isTrue())
        return std::nullopt;
    return object;
}

// A request for one team; all of them start before the first is awaited.
template <class T>
struct TeamRequest
{
    qint64 id;
    QString name;
    QCoro::Task<T> reply;
};

} // namespace

struct WorkspaceRootDataBridge::TeamCollection
{
    K kind;
    QString sectionKey;
    std::function<QCoro::Task<Result<Rows>>(const QCborMap &team)> loader;
    std::function<QString(const QCborMap &)> title;
    std::function<QString(const QCborMap &)> subtitle;
};

WorkspaceRootDataBridge::WorkspaceRootDataBridge(qint64 clubId, Rows teams, Rows players, Rows trainers,
                                                 std::optional<qint64> scopeTeamId, QString scopeTeamName)
    : m_clubId(clubId)
    , m_teams(std::move(teams))
    , m_players(std::move(players))
    , m_trainers(std::move(trainers))
    , m_scopeTeamId(scopeTeamId.value_or(0))
    , m_scopeTeamName(std::move(scopeTeamName))
{
}

Rows WorkspaceRootDataBridge::effectiveTeams() const
{
    if (m_scopeTeamId < 1)
        return m_teams;
    Rows scoped;
    for (const QCborMap &team : m_teams) {
        if (WorkspaceEntityDataBridge::teamId(team) == m_scopeTeamId)
            scoped.append(team);
    }
    if (scoped.isEmpty()) {
        QCborMap synthetic;
        synthetic.insert(u"id"_s, m_scopeTeamId);
        synthetic.insert(u"team_id"_s, m_scopeTeamId);
        synthetic.insert(u"name"_s, m_scopeTeamName);
        scoped.append(synthetic);
    }
    return scoped;
}

QCoro::Task<Nodes> WorkspaceRootDataBridge::loadFolder(QString moduleKey) const
{
    // The bridge may be dropped while its requests run; the coroutine keeps its own copy.
    const WorkspaceRootDataBridge self = *this;
    const WorkspaceEntityDataBridge entities = self.m_entityBridge;
    const qint64 clubId = self.m_clubId;

    if (moduleKey == u"matches") {
        const TeamCollection collection{K::match, u"matches"_s,
                                        [entities](const QCborMap &team) {
                                            return entities.loadTeamMatches(WorkspaceEntityDataBridge::teamId(team));
                                        },
                                        matchTitle, matchSubtitle};
        co_return co_await self.loadTeamCollection(collection);
    }
    if (moduleKey == u"trainings" || moduleKey == u"calendar") {
        const bool trainingsOnly = moduleKey == u"trainings";
        const TeamCollection collection{
            trainingsOnly ? K::training : K::calendar, u"calendar"_s,
            [entities, trainingsOnly](const QCborMap &team) -> QCoro::Task<Result<Rows>> {
                Result<Rows> rows = co_await entities.loadTeamEvents(WorkspaceEntityDataBridge::teamId(team));
                if (!rows || !trainingsOnly)
                    co_return rows;
                Rows trainings;
                for (const QCborMap &row : *rows) {
                    if (isTraining(row))
                        trainings.append(row);
                }
                co_return trainings;
            },
            eventTitle, eventSubtitle};
        co_return co_await self.loadTeamCollection(collection);
    }
    if (moduleKey == u"plans")
        co_return co_await self.loadPlanLibraryFolder();
    if (moduleKey == u"testing") {
        const TeamCollection collection{K::testing, u"testing"_s,
                                        [entities, clubId](const QCborMap &team) {
                                            return entities.loadTeamTesting(clubId, WorkspaceEntityDataBridge::teamId(team));
                                        },
                                        testingTitle, testingSubtitle};
        co_return co_await self.loadTeamCollection(collection);
    }
    if (moduleKey == u"medical")
        co_return co_await self.loadPlayerMedical(false);
    if (moduleKey == u"documents")
        co_return co_await self.loadDocuments();
    if (moduleKey == u"reports")
        co_return reportLinks();
    if (moduleKey == u"video")
        co_return videoLinks();
    if (moduleKey == u"tracker")
        co_return co_await self.loadTrackerSessions();
    if (moduleKey == u"chat")
        co_return singleModuleLink(u"chat"_s, u"Открыть чаты"_s, u"Сообщения клуба и команды"_s, K::chat);
    if (moduleKey == u"parents")
        co_return singleModuleLink(u"parents"_s, u"Родители и доступы"_s, u"Родители, ключи доступа и уведомления"_s, K::parent);
    co_return Nodes();
}

QCoro::Task<Nodes> WorkspaceRootDataBridge::loadTeamCollection(const TeamCollection &collection) const
{
    const Rows teams = effectiveTeams();
    const bool manyTeams = teams.size() > 1;
    std::vector<TeamRequest<Result<Rows>>> pending;
    for (const QCborMap &team : teams) {
        const qint64 id = WorkspaceEntityDataBridge::teamId(team);
        if (id < 1)
            continue;
        pending.push_back({id, WorkspaceEntityDataBridge::teamName(team), collection.loader(team)});
    }

    const bool entityFolder = collection.kind == K::match || collection.kind == K::training || collection.kind == K::calendar;
    const QString folderParent = collection.kind == K::match ? u"matches"_s
        : collection.kind == K::training                    ? u"trainings"_s
                                                            : u"calendar"_s;
    Nodes nodes;
    for (auto &team : pending) {
        const Rows rows = (co_await std::move(team.reply)).valueOr({});
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QCborMap &row = rows.at(i);
            QCborMap payload = row;
            fillMissing(payload, u"team_id"_s, team.id);
            fillMissing(payload, u"team_name"_s, team.name);
            payload.insert(u"_workspace_real_record"_s, true);
            payload.insert(u"_workspace_section"_s, collection.sectionKey);
            payload.insert(u"_workspace_entity_type"_s, entityTypeForKind(collection.kind));
            payload.insert(u"_workspace_entity_id"_s, entityIdForKind(collection.kind, row, i));
            if (entityFolder) {
                payload.insert(u"_workspace_entity_folder"_s, true);
                payload.insert(u"_workspace_entity_folder_parent"_s, folderParent);
            }
            QStringList subtitle{collection.subtitle(row)};
            if (manyTeams)
                subtitle.append(team.name);
            nodes.append(systemNode(u"real:%1:%2:%3"_s.arg(collection.sectionKey).arg(team.id).arg(recordId(row, i)),
                                    collection.title(row), join(subtitle), collection.kind, collection.sectionKey,
                                    payload, rowDate(row)));
        }
    }
    sortNewestFirst(nodes, true, utcEpoch);
    co_return nodes;
}

QCoro::Task<Nodes> WorkspaceRootDataBridge::loadTrackerSessions() const
{
    const Rows teams = effectiveTeams();
    const bool manyTeams = teams.size() > 1;
    const QUrl url = Endpoints::api(u"tracker/get_tracker_sessions.php"_s);
    std::vector<TeamRequest<HttpResponse>> pending;
    for (const QCborMap &team : teams) {
        const qint64 id = WorkspaceEntityDataBridge::teamId(team);
        if (id <= 0)
            continue;
        const QueryItems query{{u"team_id"_s, QString::number(id)},
                               {u"limit"_s, u"120"_s},
                               {u"include_personal"_s, u"1"_s},
                               {u"include_player_sessions"_s, u"1"_s}};
        pending.push_back({id, WorkspaceEntityDataBridge::teamName(team), HttpClient::get(url, query, 18s)});
    }

    Nodes nodes;
    for (auto &team : pending) {
        const HttpResponse response = co_await std::move(team.reply);
        if (!response.hasReply())
            continue;
        const auto decoded = OrderedJson::parse(response.text().toUtf8());
        if (!decoded)
            continue;
        const QCborValue rows = decoded->isMap() ? json::firstPresent(decoded->toMap(), {u"sessions", u"items", u"data", u"rows"})
                                                 : *decoded;
        const Rows sessions = json::objectElements(rows);
        for (qsizetype i = 0; i < sessions.size(); ++i) {
            const QCborMap &row = sessions.at(i);
            QCborMap payload = row;
            fillMissing(payload, u"team_id"_s, team.id);
            fillMissing(payload, u"team_name"_s, team.name);
            payload.insert(u"_workspace_real_record"_s, true);
            payload.insert(u"_workspace_section"_s, u"tracker"_s);
            payload.insert(u"_workspace_entity_type"_s, u"tracker"_s);
            payload.insert(u"_workspace_entity_id"_s, entityIdForKind(K::tracker, row, i));
            payload.insert(u"_workspace_entity_folder"_s, true);
            payload.insert(u"_workspace_entity_folder_parent"_s, u"tracker"_s);

            QString title = first(row, {u"title", u"session_title"});
            if (title.isEmpty()) {
                const QString player = first(row, {u"player_name", u"athlete_name", u"name"});
                title = player.isEmpty() ? u"Radedad сессия"_s : u"Сессия · "_s + player;
            }
            QStringList subtitle{friendlyDate(rowDate(row))};
            const double distance = json::realWithDecimalComma(json::firstPresent(row, {u"distance_m", u"total_distance_m"}));
            if (distance > 0)
                subtitle.append(QString::number(std::llround(distance)) + u" м"_s);
            const double speed = json::realWithDecimalComma(row.value(u"max_speed_kmh"_s));
            if (speed > 0)
                subtitle.append(QString::number(speed, 'f', 1) + u" км/ч"_s);
            if (manyTeams)
                subtitle.append(team.name);
            nodes.append(systemNode(u"real:tracker:%1:%2"_s.arg(team.id).arg(recordId(row, i)), title, join(subtitle),
                                    K::tracker, u"tracker"_s, payload, rowDate(row)));
        }
    }
    sortNewestFirst(nodes, false, localEpoch());
    co_return nodes;
}

QCoro::Task<Nodes> WorkspaceRootDataBridge::loadDocuments() const
{
    QCoro::Task<Nodes> players = loadPlayerMedical(true);
    std::vector<QCoro::Task<Nodes>> trainers;
    for (const QCborMap &trainer : m_trainers)
        trainers.push_back(loadTrainerDocuments(trainer));

    Nodes nodes = co_await std::move(players);
    for (auto &trainer : trainers)
        nodes.append(co_await std::move(trainer));
    sortNewestFirst(nodes, false, localEpoch());
    co_return nodes;
}

QCoro::Task<Nodes> WorkspaceRootDataBridge::loadTrainerDocuments(QCborMap trainer) const
{
    const qint64 id = WorkspaceEntityDataBridge::trainerId(trainer);
    if (id <= 0)
        co_return Nodes();
    const Result<Rows> rows = co_await m_entityBridge.loadTrainerDocuments(m_clubId, id);
    if (!rows)
        co_return Nodes();
    const QString owner = trainerName(trainer);
    Nodes nodes;
    for (qsizetype i = 0; i < rows->size(); ++i) {
        QCborMap payload = rows->at(i);
        const QString rowId = recordId(payload, i);
        payload.insert(u"_workspace_real_record"_s, true);
        payload.insert(u"_workspace_section"_s, u"documents"_s);
        payload.insert(u"_workspace_entity_type"_s, u"document"_s);
        payload.insert(u"_workspace_entity_id"_s, rowId);
        payload.insert(u"_workspace_owner"_s, owner);
        payload.insert(u"_workspace_trainer"_s, trainer);
        nodes.append(systemNode(u"real:documents:trainer:%1:%2"_s.arg(id).arg(rowId),
                                first(payload, {u"title", u"name", u"document_type", u"file_name"}, u"Документ тренера"_s),
                                join({owner, first(payload, {u"document_type", u"type"}), friendlyDate(rowDate(payload))}),
                                K::document, u"trainers"_s, payload, rowDate(payload)));
    }
    co_return nodes;
}

QCoro::Task<Nodes> WorkspaceRootDataBridge::loadPlayerMedical(bool documentsOnly) const
{
    struct Pending
    {
        QCborMap player;
        QCoro::Task<Result<Rows>> records;
    };
    std::vector<Pending> pending;
    for (const QCborMap &player : m_players)
        pending.push_back({player, m_playerBridge.loadMedicalRecords(player)});

    const QString section = documentsOnly ? u"documents"_s : u"medical"_s;
    Nodes nodes;
    for (Pending &entry : pending) {
        const Result<Rows> records = co_await std::move(entry.records);
        if (!records)
            continue;
        const QString owner = playerName(entry.player);
        const qint64 playerId = WorkspacePlayerDataBridge::resolvePlayerId(entry.player);
        for (qsizetype i = 0; i < records->size(); ++i) {
            QCborMap payload = records->at(i);
            const QString type = first(payload, {u"type", u"record_type", u"document_type"});
            const QString lowered = type.toLower();
            const bool isDocument = !first(payload, {u"file_url", u"file", u"url"}).isEmpty() || lowered.contains(u"док")
                || lowered.contains(u"справ") || lowered.contains(u"document") || lowered.contains(u"file");
            if (documentsOnly && !isDocument)
                continue;
            const QString rowId = recordId(payload, i);
            const QDateTime date = rowDate(payload);
            payload.insert(u"_workspace_real_record"_s, true);
            payload.insert(u"_workspace_section"_s, section);
            payload.insert(u"_workspace_entity_type"_s, documentsOnly ? u"document"_s : u"medical_record"_s);
            payload.insert(u"_workspace_entity_id"_s, rowId);
            payload.insert(u"_workspace_owner"_s, owner);
            payload.insert(u"_workspace_player"_s, entry.player);
            nodes.append(systemNode(u"real:%1:player:%2:%3"_s.arg(section).arg(playerId).arg(rowId),
                                    first(payload, {u"title", u"name", u"file_name"},
                                          documentsOnly ? u"Документ"_s : u"Запись медкарты"_s),
                                    join({owner, type, friendlyDate(date)}), documentsOnly ? K::document : K::medical,
                                    documentsOnly ? u"players"_s : u"medical"_s, payload, date));
        }
    }
    sortNewestFirst(nodes, false, localEpoch());
    co_return nodes;
}

QCoro::Task<Nodes> WorkspaceRootDataBridge::loadPlanLibraryFolder(std::optional<qint64> folderId) const
{
    const WorkspaceRootDataBridge self = *this;
    const qint64 folder = folderId.value_or(0);

    // Sub-folders: wherever they sit in the tree, those whose parent is this folder.
    Nodes nodes;
    const Rows tree = co_await self.loadPlanFolderTree();
    std::function<void(const QCborValue &)> walk = [&](const QCborValue &elements) {
        for (const QCborValue &element : elements.toArray()) {
            if (!element.isMap())
                continue;
            const QCborMap record = element.toMap();
            if (toInt(record.value(u"parent_id"_s)) == folder) {
                const qint64 id = toInt(record.value(u"id"_s));
                const qint64 plans = toInt(json::firstPresent(record, {u"plans_count", u"plan_count", u"items_count"}));
                const qint64 schemes = toInt(json::firstPresent(record, {u"graphics_count", u"schemes_count"}));
                QStringList counts;
                if (plans > 0)
                    counts.append(QString::number(plans) + u" план"_s + (plans == 1 ? QString() : u"ов"_s));
                if (schemes > 0)
                    counts.append(QString::number(schemes) + u" схем"_s);
                QCborMap payload = record;
                payload.insert(u"_workspace_plan_folder"_s, true);
                payload.insert(u"_workspace_plan_folder_id"_s, id);
                nodes.append(systemNode(u"plan-folder:"_s + QString::number(id), first(record, {u"title", u"name"}, u"Папка"_s),
                                        counts.isEmpty() ? u"Планы-конспекты и схемы"_s : counts.join(u" · "_s), K::folder,
                                        std::nullopt, payload, {}));
            }
            const QCborValue children = record.value(u"children"_s);
            if (children.isArray() && !children.toArray().isEmpty())
                walk(children);
        }
    };
    QCborArray roots;
    for (const QCborMap &element : tree)
        roots.append(element);
    walk(roots);

    // Plans filed in this folder (a plan without a folder is at the root).
    const WorkspaceEntityDataBridge entities = self.m_entityBridge;
    const qint64 clubId = self.m_clubId;
    const TeamCollection plans{K::plan, u"plans"_s,
                               [entities, clubId](const QCborMap &team) {
                                   return entities.loadTeamPlans(clubId, WorkspaceEntityDataBridge::teamId(team));
                               },
                               planTitle, planSubtitle};
    for (const WorkspaceFinderNode &plan : co_await self.loadTeamCollection(plans)) {
        if (toInt(json::firstPresent(*plan.payload(), {u"folder_id", u"folderId"})) == folder)
            nodes.append(plan);
    }

    nodes.append(co_await self.loadTrainingGraphicsForFolder(folder));
    co_return nodes;
}

QCoro::Task<Rows> WorkspaceRootDataBridge::loadPlanFolderTree() const
{
    if (m_clubId <= 0)
        co_return Rows();
    QCborMap body;
    body.insert(u"club_id"_s, m_clubId);
    const QUrl url = Endpoints::api(u"list_plan_folders.php"_s);
    const HttpResponse response = co_await HttpClient::postJson(url, body, 12s, jsonType);
    const auto reply = acceptedObject(response);
    if (!reply)
        co_return Rows();
    const QCborValue tree = json::firstPresent(*reply, {u"tree", u"folders", u"items", u"data"});
    if (!tree.isArray())
        co_return Rows();
    // Non-object elements are skipped by the walk; keep them out here as well.
    co_return json::objectElements(tree);
}

QCoro::Task<Nodes> WorkspaceRootDataBridge::loadTrainingGraphicsForFolder(qint64 folderId) const
{
    const Rows teams = effectiveTeams();
    const bool manyTeams = teams.size() > 1;
    const QUrl url = Endpoints::api(u"list_training_graphics.php"_s);
    std::vector<TeamRequest<HttpResponse>> pending;
    for (const QCborMap &team : teams) {
        const qint64 id = WorkspaceEntityDataBridge::teamId(team);
        if (id <= 0)
            continue;
        QCborMap body;
        body.insert(u"club_id"_s, m_clubId);
        body.insert(u"clubId"_s, m_clubId);
        body.insert(u"team_id"_s, id);
        body.insert(u"teamId"_s, id);
        body.insert(u"folder_id"_s, folderId);
        body.insert(u"folderId"_s, folderId);
        pending.push_back({id, WorkspaceEntityDataBridge::teamName(team), HttpClient::postJson(url, body, 12s, jsonType)});
    }

    Nodes nodes;
    for (auto &team : pending) {
        const auto reply = acceptedObject(co_await std::move(team.reply));
        if (!reply)
            continue;
        const QCborValue rows = json::firstPresent(*reply, {u"items", u"graphics", u"data"});
        if (!rows.isArray())
            continue;
        const QCborArray elements = rows.toArray();
        for (qsizetype i = 0; i < elements.size(); ++i) {
            if (!elements.at(i).isMap())
                continue;
            const QCborMap row = elements.at(i).toMap();
            const qint64 graphicId = toInt(json::firstPresent(row, {u"id", u"graphic_id"}));
            QCborMap payload = row;
            fillMissing(payload, u"team_id"_s, team.id);
            fillMissing(payload, u"team_name"_s, team.name);
            payload.insert(u"_workspace_training_graphic"_s, true);
            payload.insert(u"_workspace_plan_folder_id"_s, folderId);
            const QDateTime date = rowDate(row);
            nodes.append(systemNode(u"training-graphic:%1:%2"_s.arg(team.id).arg(graphicId < 1 ? qint64(i) : graphicId),
                                    first(row, {u"title", u"name"}, u"Тактическая схема"_s),
                                    join({u"Схема"_s, manyTeams ? team.name : QString(), friendlyDate(date)}), K::plan,
                                    std::nullopt, payload, date));
        }
    }
    co_return nodes;
}
