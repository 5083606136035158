#include "presentation/tracker/services/tracker_workspace_ai_archive_service.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "presentation/workspace_os/workspace_finder_node.h"
#include "presentation/workspace_os/workspace_server_storage.h"
#include "presentation/workspace_os/workspace_sync_signal.h"
#include "presentation/workspace_os/workspace_values.h"
#include "toolkit/clock.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDebug>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
namespace wv = workspace_values;

namespace {

using ArchiveResult = Result<TrackerAiAnalysisDocument>;

// How much of the workspace goes into the AI context.
constexpr int trainingDocumentsLimit = 6;
constexpr int contextSessionsLimit = 12;
constexpr int sessionDocumentsLimit = 6;
constexpr int attachmentsLimit = 20;
constexpr qsizetype documentTextLimit = 4500;
// How much of a failed reply's body the final message quotes.
constexpr qsizetype failureQuoteLimit = 300;

// Ids of trainings that have no calendar event, in ranges of their own so that they cannot
// meet a real event id in the workspace's entity links.
constexpr qint64 syntheticIdModulus = 400000000;
constexpr qint64 syntheticTeamBase = 1100000000;
constexpr qint64 syntheticPersonalBase = 1500000000;

const QString analysisMarker = u"_workspace_ai_training_analysis"_s;

void log(const QString &message)
{
    qDebug().noquote() << u"[TRACKER_AI_ARCHIVE] "_s + message;
}

// "[812, 815]"
QString idList(const QList<qint64> &ids)
{
    QStringList parts;
    for (const qint64 id : ids)
        parts.append(QString::number(id));
    return u"["_s + parts.join(u", "_s) + u"]"_s;
}

QString joinedIds(const QList<qint64> &ids, QStringView separator, QStringView prefix = {})
{
    QStringList parts;
    for (const qint64 id : ids)
        parts.append(prefix.toString() + QString::number(id));
    return parts.join(separator);
}

QList<qint64> normalisedSessionIds(const QList<qint64> &ids)
{
    QList<qint64> result;
    for (const qint64 id : ids) {
        if (id > 0 && !result.contains(id))
            result.append(id);
    }
    std::sort(result.begin(), result.end());
    return result;
}

// --- Names and dates ---

QString firstNonEmpty(const QStringList &texts)
{
    for (const QString &text : texts) {
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty() && trimmed.compare(u"null"_s, Qt::CaseInsensitive) != 0)
            return trimmed;
    }
    return {};
}

QString resolvePlayerName(const TrackerTrainingReport &report, const QString &given, std::optional<qint64> playerId)
{
    if (playerId && *playerId > 0) {
        for (const auto &row : report.players) {
            if (row.playerId == playerId && !row.name.trimmed().isEmpty())
                return row.name.trimmed();
        }
    }
    for (const auto &row : report.players) {
        const QString name = row.name.trimmed();
        if (!name.isEmpty() && name.toLower() != u"игрок")
            return name;
    }
    return given.trimmed();
}

// A day written day.month.year; the day counts over into the next month as a calendar
// would (31.04 is 1 May).
QDate overflowingDate(int day, int month, int year)
{
    return QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
}

std::optional<QDateTime> reportDate(const TrackerTrainingReport &report)
{
    const QString label = report.dateLabel.trimmed();
    if (label.isEmpty())
        return std::nullopt;
    const QDateTime parsed = wv::parseServerDateTime(label);
    if (parsed.isValid())
        return parsed;
    static const QRegularExpression dotted(u"^(\\d{1,2})[.\\-/](\\d{1,2})[.\\-/](\\d{4})"_s);
    const QRegularExpressionMatch match = dotted.match(label);
    if (match.hasMatch()) {
        const QDate date = overflowingDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        if (date.isValid())
            return QDateTime(date, QTime(0, 0), Qt::LocalTime);
    }
    return std::nullopt;
}

// ISO 8601 with milliseconds; "Z" for a moment given in UTC, nothing for local time.
QString isoText(const QDateTime &moment)
{
    return moment.toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s) + (moment.timeSpec() == Qt::UTC ? u"Z"_s : QString());
}

QString dayText(const QDateTime &moment)
{
    const QDate date = moment.date();
    return u"%1.%2.%3"_s.arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

QDateTime localNow()
{
    return toolkit::Clock::instance().now().toLocalTime();
}

// --- The calendar training ---

bool looksLikeTraining(const QCborMap &event)
{
    const QString type =
        json::presentText(json::firstPresent(event, {u"type", u"event_type", u"kind", u"category"})).toLower();
    if (type.contains(u"training"_s) || type.contains(u"трен"_s) || type == u"gym" || type.contains(u"ofp"_s)
        || type.contains(u"офп"_s) || type.contains(u"зал"_s)) {
        return true;
    }
    const QString title = json::presentText(json::firstPresent(event, {u"title", u"event_title", u"name"})).toLower();
    return title.contains(u"трениров"_s);
}

qint64 eventId(const QCborMap &event)
{
    return json::wholeByText(json::firstPresent(event, {u"event_id", u"training_id", u"calendar_event_id", u"id"}))
        .value_or(0);
}

std::optional<QDateTime> eventDate(const QCborMap &event)
{
    for (const QStringView key : {u"start_at", u"event_date", u"training_date", u"date", u"created_at"}) {
        const QString text = json::presentText(event.value(key.toString())).trimmed();
        if (text.isEmpty() || text == u"null")
            continue;
        const QDateTime parsed = wv::parseServerDateTime(text);
        if (parsed.isValid())
            return parsed;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QCborMap>> findCalendarTraining(WorkspaceEntityDataBridge calendar, QDateTime date,
                                                          qint64 teamId)
{
    const Result<WorkspaceEntityDataBridge::Rows> events = co_await calendar.loadTeamEvents(teamId);
    if (!events) {
        log(u"calendar match skipped: "_s + events.error());
        co_return std::nullopt;
    }
    std::optional<QCborMap> chosen;
    qint64 closest = 0;
    for (const QCborMap &event : *events) {
        if (!looksLikeTraining(event) || eventId(event) < 1)
            continue;
        const auto when = eventDate(event);
        if (!when || when->date() != date.date())
            continue;
        const qint64 distance = std::abs(when->toMSecsSinceEpoch() - date.toMSecsSinceEpoch());
        if (!chosen || distance < closest) {
            chosen = event;
            closest = distance;
        }
    }
    co_return chosen;
}

qint64 syntheticTrainingEntityId(bool personal, qint64 firstSessionId)
{
    const qint64 a = std::abs(firstSessionId);
    return a % syntheticIdModulus + (personal ? syntheticPersonalBase : syntheticTeamBase);
}

// --- The AI context ---

// The event's value, unchanged, under the first key whose text is not blank or "null".
QCborValue pickEventValue(const QCborMap &event, std::initializer_list<QStringView> keys)
{
    for (const QStringView key : keys) {
        const QCborValue value = event.value(key.toString());
        const QString text = json::textForm(value).trimmed();
        if (!text.isEmpty() && text.compare(u"null"_s, Qt::CaseInsensitive) != 0)
            return value;
    }
    return QString();
}

QCborMap calendarContext(const QCborMap &event)
{
    QCborMap context;
    context.insert(u"id"_s, eventId(event));
    context.insert(u"title"_s, pickEventValue(event, {u"title", u"event_title", u"name", u"training_title"}));
    context.insert(u"type"_s, pickEventValue(event, {u"type", u"event_type", u"kind", u"category"}));
    context.insert(u"date"_s, pickEventValue(event, {u"start_at", u"event_date", u"training_date", u"date"}));
    context.insert(u"location"_s, pickEventValue(event, {u"location", u"venue", u"place", u"address"}));
    context.insert(u"description"_s, pickEventValue(event, {u"description", u"note", u"notes", u"comment"}));
    context.insert(u"team_name"_s, pickEventValue(event, {u"team_name"}));
    return context;
}

// The first `limit` characters followed by "…"; a character outside the BMP is never cut
// in half.
QString clipped(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    qsizetype length = limit;
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length) + u"…"_s;
}

QString documentKey(const QCborMap &document)
{
    return json::presentText(json::firstPresent(document, {u"document_key", u"client_uid"})).trimmed();
}

QCborMap documentEntry(const QCborMap &document, const QString &key, const WorkspaceServerSnapshot &snapshot)
{
    const QCborValue titleValue = json::firstPresent(document, {u"title", u"name"});
    QCborMap entry;
    entry.insert(u"title"_s, json::isPresent(titleValue) ? json::textForm(titleValue).trimmed() : u"Документ"_s);
    entry.insert(u"document_key"_s, key);
    const QString text = snapshot.documents.value(key).trimmed();
    if (!text.isEmpty())
        entry.insert(u"text"_s, clipped(text, documentTextLimit));
    return entry;
}

QCoro::Task<QCborMap> loadWorkspaceTrainingContext(std::optional<QCborMap> calendarTraining,
                                                   qint64 trainingEntityId, WorkspaceServerStorage storage,
                                                   QList<qint64> sessionIds)
{
    QCborMap context;
    if (calendarTraining)
        context.insert(u"calendar_training"_s, calendarContext(*calendarTraining));

    const auto unavailable = [&context](const QString &error) {
        log(u"workspace context unavailable: "_s + error);
        return context;
    };
    const auto trainingDocuments =
        co_await storage.listEntityDocuments(QString::number(trainingEntityId), u"training"_s, u"documents"_s);
    if (!trainingDocuments)
        co_return unavailable(trainingDocuments.error());
    const auto attachments = co_await storage.listAttachments(trainingEntityId, u"training"_s, u"documents"_s);
    if (!attachments)
        co_return unavailable(attachments.error());
    const auto snapshot = co_await storage.load();
    if (!snapshot)
        co_return unavailable(snapshot.error());

    QCborArray documents;
    QStringList collected;
    const QList<QCborMap> firstTrainingDocuments = trainingDocuments->mid(0, trainingDocumentsLimit);
    for (const QCborMap &document : firstTrainingDocuments) {
        const QString key = documentKey(document);
        if (key.isEmpty() || key.startsWith(u"workspace-ai-training-"_s))
            continue;
        documents.append(documentEntry(document, key, *snapshot));
        collected.append(key);
    }
    const QList<qint64> contextSessions = sessionIds.mid(0, contextSessionsLimit);
    for (const qint64 sessionId : contextSessions) {
        const auto sessionDocuments =
            co_await storage.listEntityDocuments(QString::number(sessionId), u"tracker"_s, u"documents"_s);
        if (!sessionDocuments) {
            log(u"tracker documents of %1 skipped: %2"_s.arg(sessionId).arg(sessionDocuments.error()));
            continue;
        }
        const QList<QCborMap> firstDocuments = sessionDocuments->mid(0, sessionDocumentsLimit);
        for (const QCborMap &document : firstDocuments) {
            const QString key = documentKey(document);
            if (key.isEmpty() || key.startsWith(u"workspace-ai-"_s) || collected.contains(key))
                continue;
            documents.append(documentEntry(document, key, *snapshot));
            collected.append(key);
        }
    }
    QCborArray attachmentList;
    const QList<QCborMap> firstAttachments = attachments->mid(0, attachmentsLimit);
    for (const QCborMap &attachment : firstAttachments) {
        const QCborValue name = json::firstPresent(attachment, {u"original_name", u"title", u"file_name"});
        const QCborValue type = json::firstPresent(attachment, {u"mime_type", u"type"});
        QCborMap entry;
        entry.insert(u"name"_s, json::isPresent(name) ? json::textForm(name).trimmed() : u"Файл"_s);
        entry.insert(u"type"_s, json::isPresent(type) ? json::textForm(type).trimmed() : QString());
        attachmentList.append(entry);
    }
    context.insert(u"documents"_s, documents);
    context.insert(u"attachments"_s, attachmentList);
    co_return context;
}

struct TrainingFacts
{
    QDateTime trainingDate;
    bool personal = false;
    std::optional<qint64> playerId;
    QString playerName;
    TrackerTrainingReport report;
    QList<qint64> sessionIds;
    qint64 teamId = 0;
    QString teamName;
};

QCborMap playerContext(const TrackerTrainingPlayerRow &row)
{
    QCborMap player;
    player.insert(u"player_id"_s, row.playerId ? QCborValue(*row.playerId) : QCborValue(nullptr));
    player.insert(u"name"_s, row.name);
    player.insert(u"number"_s, row.number);
    player.insert(u"position"_s, row.position);
    player.insert(u"duration"_s, row.duration);
    player.insert(u"distance_m"_s, row.distanceM);
    player.insert(u"meters_per_min"_s, row.metersPerMin);
    player.insert(u"max_speed_kmh"_s, row.maxSpeedKmh);
    player.insert(u"avg_speed_kmh"_s, row.avgSpeedKmh);
    player.insert(u"accelerations"_s, row.accelerations);
    player.insert(u"decelerations"_s, row.decelerations);
    player.insert(u"acc_dec_per_min"_s, row.accDecPerMin);
    player.insert(u"explosive_actions"_s, row.explosiveActions);
    player.insert(u"sprint_count"_s, row.sprintCount);
    player.insert(u"high_speed_work_m"_s, row.highSpeedWorkM);
    player.insert(u"player_load"_s, row.playerLoad);
    player.insert(u"heart_rate_avg_bpm"_s, row.avgBpm);
    player.insert(u"heart_rate_max_bpm"_s, row.maxBpm);
    player.insert(u"heart_rate_samples_count"_s, row.heartRateSamplesCount);
    player.insert(u"gps_points_count"_s, row.gpsPointsCount);
    return player;
}

QCborMap verifiedContext(const TrainingFacts &facts, const QCborMap &workspaceContext)
{
    const TrackerTrainingReport &report = facts.report;
    const TrackerReportSummary &summary = report.summary;

    QCborMap totals;
    totals.insert(u"duration"_s, report.durationLabel);
    totals.insert(u"players_count"_s, report.players.size());
    totals.insert(u"gps_points_count"_s, report.routePoints.size());
    totals.insert(u"heart_rate_samples_count"_s, summary.heartRateSamplesCount);
    totals.insert(u"average_distance_m"_s, summary.averageDistanceM);
    totals.insert(u"total_distance_m"_s, summary.totalDistanceM);
    totals.insert(u"high_speed_distance_m"_s, summary.highSpeedDistanceM);
    totals.insert(u"distance_per_min"_s, summary.distancePerMinM);
    totals.insert(u"max_speed_kmh"_s, summary.maxSpeedKmh);
    totals.insert(u"avg_speed_kmh"_s, summary.avgSpeedKmh);
    totals.insert(u"sprint_count"_s, summary.sprintCount);
    totals.insert(u"sprint_distance_m"_s, summary.sprintDistanceM);
    totals.insert(u"acceleration_count"_s, summary.accelerationCount);
    totals.insert(u"deceleration_count"_s, summary.decelerationCount);
    totals.insert(u"acc_dec_per_min"_s, summary.accDecPerMin);
    totals.insert(u"explosive_actions"_s, summary.explosiveActions);
    totals.insert(u"player_load"_s, summary.playerLoad);
    totals.insert(u"heart_rate_avg_bpm"_s, summary.avgBpm);
    totals.insert(u"heart_rate_max_bpm"_s, summary.maxBpm);

    QCborArray players;
    for (const auto &row : report.players)
        players.append(playerContext(row));

    QCborArray sessionIds;
    for (const qint64 id : facts.sessionIds)
        sessionIds.append(id);

    QCborMap context;
    context.insert(u"source"_s, u"tracker_auto_training_archive"_s);
    context.insert(u"scope"_s, facts.personal ? u"personal_training_report"_s : u"team_training_report"_s);
    context.insert(u"personal_session"_s, facts.personal);
    context.insert(u"session_id"_s, report.sessionId);
    context.insert(u"session_ids"_s, sessionIds);
    context.insert(u"team_id"_s, facts.teamId);
    context.insert(u"team_name"_s, facts.teamName);
    if (facts.playerId && *facts.playerId > 0)
        context.insert(u"player_id"_s, *facts.playerId);
    if (!facts.playerName.isEmpty())
        context.insert(u"player_name"_s, facts.playerName);
    context.insert(u"report_title"_s, report.title);
    context.insert(u"report_date"_s, report.dateLabel);
    context.insert(u"archive_date"_s, isoText(facts.trainingDate));
    context.insert(u"verified_data"_s, true);
    context.insert(u"velmoranda_workspace_context"_s, workspaceContext);
    context.insert(u"verified_report_summary"_s, totals);
    context.insert(u"verified_players"_s, players);
    return context;
}

QString analysisPrompt(bool personal, const QString &playerName, const QString &teamName)
{
    QStringList sentences;
    if (personal) {
        const QString player = playerName.trimmed().isEmpty() ? u"игрока"_s : playerName.trimmed();
        sentences << u"Составь расширенный итоговый анализ завершённой ЛИЧНОЙ тренировки "_s + player
                         + u" для автоматического документа Velmoranda OS."_s
                  << u"Используй verified_report_summary, verified_players и velmoranda_workspace_context из context."_s
                  << u"Планы/описания из Velmoranda OS можно использовать как контекст того, что планировалось или было "
                     "записано, а числовые выводы делай только по проверенным Radedad-данным."_s
                  << u"Не придумывай цифры, упражнения, диагнозы или события."_s
                  << u"В начале явно укажи игрока, команду и дату."_s << u"Затем последовательно раскрой:"_s
                  << u"1) что фактически произошло на тренировке;"_s << u"2) объём и интенсивность;"_s
                  << u"3) скоростную и спринтерскую работу;"_s << u"4) ускорения/торможения и механическую нагрузку;"_s
                  << u"5) пульс и внутреннюю нагрузку, только если есть данные;"_s
                  << u"6) сильные стороны и сигналы внимания;"_s << u"7) восстановление;"_s
                  << u"8) конкретные советы игроку;"_s << u"9) рекомендации к следующей личной тренировке."_s
                  << u"Если показателя нет, прямо напиши, что данных недостаточно."_s
                  << u"Пиши по-русски, профессионально, понятно игроку и тренеру, с подробными абзацами и короткими "
                     "маркированными рекомендациями. Не используй общие фразы без опоры на данные."_s;
    } else {
        sentences << u"Составь расширенный итоговый анализ завершённой КОМАНДНОЙ тренировки команды «"_s + teamName
                         + u"» для автоматического документа Velmoranda OS."_s
                  << u"Используй verified_report_summary, verified_players и velmoranda_workspace_context из context."_s
                  << u"Сопоставь план/описание/документы тренировки с фактическими Radedad-показателями, но не "
                     "утверждай, что упражнение выполнялось, если это есть только в плане."_s
                  << u"Не придумывай цифры, упражнения, диагнозы или события."_s
                  << u"В начале явно укажи команду и дату."_s << u"Затем раскрой:"_s
                  << u"1) что фактически произошло;"_s << u"2) общий объём и интенсивность;"_s
                  << u"3) скоростную/спринтерскую работу;"_s << u"4) ускорения, торможения и механическую нагрузку;"_s
                  << u"5) пульс, если он измерялся;"_s << u"6) распределение нагрузки по игрокам с ФИО;"_s
                  << u"7) игроков с заметными отклонениями и почему это важно;"_s
                  << u"8) восстановление и контроль нагрузки;"_s << u"9) конкретные рекомендации тренеру;"_s
                  << u"10) задачи и акценты для следующей командной тренировки."_s
                  << u"Если данных нет — так и напиши."_s
                  << u"Не делай медицинских диагнозов. Пиши по-русски, подробно, профессионально, с понятными "
                     "выводами."_s;
    }
    return sentences.join(u' ');
}

struct AiRequest
{
    QUrl endpoint;
    qint64 clubId = 0;
    qint64 userId = 0;
    qint64 teamId = 0;
    bool personal = false;
    QString playerName;
    QString teamName;
    QList<qint64> sessionIds;
    QCborMap context;
};

// One attempt: the answer, or the text of the failure.
QCoro::Task<Result<QString>> askAi(AiRequest ai)
{
    QCborMap body;
    body.insert(u"club_id"_s, ai.clubId);
    body.insert(u"user_id"_s, ai.userId);
    body.insert(u"team_id"_s, ai.teamId);
    body.insert(u"conversation_id"_s, u"tracker_auto_"_s + (ai.personal ? u"personal"_s : u"team"_s) + u"_"_s
                                          + joinedIds(ai.sessionIds, u"_"));
    body.insert(u"q"_s, analysisPrompt(ai.personal, ai.playerName, ai.teamName));
    body.insert(u"context"_s, ai.context);
    body.insert(u"memory"_s, QCborMap());

    HttpRequest request;
    request.method = "POST";
    request.url = ai.endpoint;
    request.headers = {{"Content-Type", "application/json; charset=utf-8"}, {"Accept", "application/json"}};
    request.body = OrderedJson::write(body);
    request.timeout = TrackerWorkspaceAiArchiveService::aiTimeout;
    const HttpResponse response = co_await HttpClient::send(request);

    // The assistant has no envelope of its own: an object with an "answer" is the reply.
    const ApiReply checked = ApiReply::objectFromResponse(response);
    switch (checked.failure()) {
    case ApiReply::Failure::None:
        break;
    case ApiReply::Failure::Network:
    case ApiReply::Failure::Timeout:
    case ApiReply::Failure::Refused:
        co_return Result<QString>::failure(checked.message());
    case ApiReply::Failure::HttpStatus:
        co_return Result<QString>::failure(u"AI HTTP %1: %2"_s.arg(response.status).arg(response.text()));
    default:
        co_return Result<QString>::failure(u"AI вернул некорректный JSON"_s);
    }
    const QCborMap &reply = checked.object();
    const QString answer = json::presentText(reply.value(u"answer"_s)).trimmed();
    if (!answer.isEmpty())
        co_return answer;
    co_return Result<QString>::failure(u"AI вернул пустой answer: "_s
                                       + json::presentText(json::firstPresent(reply, {u"error", u"message"})));
}

QCoro::Task<Result<QString>> askAiWithRetry(AiRequest ai)
{
    QString lastFailure;
    for (int attempt = 0; attempt < TrackerWorkspaceAiArchiveService::aiAttempts; ++attempt) {
        if (attempt > 0)
            co_await toolkit::Clock::instance().sleep(std::chrono::seconds(attempt));
        const Result<QString> answer = co_await askAi(ai);
        if (answer)
            co_return answer;
        lastFailure = answer.error();
        log(u"AI attempt %1 failed: %2"_s.arg(attempt + 1).arg(lastFailure));
    }
    // The user sees this message: a long error page is quoted only in part.
    co_return Result<QString>::failure(u"VELMORANDA AI не создал анализ: "_s + clipped(lastFailure, failureQuoteLimit));
}

QCoro::Task<TrackerReportResult> loadReportWithRetry(TrackerTrainingReportApi reports, bool personal,
                                                               std::optional<qint64> playerId,
                                                               QList<qint64> sessionIds, qint64 teamId,
                                                               QString teamName, qint64 userId)
{
    const qint64 firstSessionId = sessionIds.first();
    for (int attempt = 0;; ++attempt) {
        const bool last = attempt == TrackerWorkspaceAiArchiveService::reportAttempts - 1;
        // Each await stands in a statement of its own: the compiler mishandles awaits inside
        // a conditional expression.
        TrackerReportResult report = TrackerReportResult::failure({});
        if (personal)
            report = co_await reports.loadPersonalTrainingReport(userId, playerId, firstSessionId, teamId, teamName);
        else
            report = co_await reports.loadTrainingReports(firstSessionId, sessionIds, teamId);
        if (last)
            co_return report;
        if (report && (report->hasData || !report->players.isEmpty()))
            co_return report;
        log(u"report attempt %1: %2"_s.arg(attempt + 1).arg(report ? u"no data yet"_s : report.error().message));
        co_await toolkit::Clock::instance().sleep(std::chrono::milliseconds(900 + 700 * attempt));
    }
}

// --- The analysis document ---

QString formatNumber(double value)
{
    if (!std::isfinite(value) || !(value > 0.0))
        return u"нет данных"_s;
    QString text = QString::number(value, 'f', 1);
    if (text.endsWith(u".0"_s))
        text.chop(2);
    return text;
}

QString formatMeters(double value)
{
    if (!std::isfinite(value) || !(value > 0.0))
        return u"нет данных"_s;
    if (value >= 1000.0)
        return formatNumber(value / 1000.0) + u" км"_s;
    return QString::number(std::llround(value)) + u" м"_s;
}

void collectSessionIds(const QCborValue &value, QSet<qint64> &ids)
{
    if (value.isInteger()) {
        if (value.toInteger() > 0)
            ids.insert(value.toInteger());
    } else if (value.isDouble()) {
        const double whole = std::trunc(value.toDouble());
        if (std::isfinite(whole) && whole > 0.0 && whole < 9.2e18)
            ids.insert(static_cast<qint64>(whole));
    } else if (value.isArray()) {
        for (const QCborValue &element : value.toArray())
            collectSessionIds(element, ids);
    } else if (value.isString()) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return;
        if (const auto decoded = OrderedJson::parse(text.toUtf8())) {
            collectSessionIds(*decoded, ids);
            return;
        }
        static const QRegularExpression separators(u"[,;\\s]+"_s);
        for (const QString &piece : text.split(separators)) {
            const auto id = json::parseInteger(piece.trimmed());
            if (id && *id > 0)
                ids.insert(*id);
        }
    }
}

// The distinct positive session ids a payload value holds, ascending.
QList<qint64> payloadSessionIds(const QCborValue &value)
{
    QSet<qint64> ids;
    collectSessionIds(value, ids);
    QList<qint64> sorted(ids.cbegin(), ids.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

QCborMap payloadOf(const WorkspaceFinderNode &node)
{
    return node.payload().value_or(QCborMap());
}

bool isAnalysis(const QCborMap &payload)
{
    return payload.value(analysisMarker).isTrue();
}

// A node of another team is skipped only when both teams are known; a node without a team,
// or a lookup without one, matches any team.
bool teamMatches(const QCborMap &payload, qint64 teamId)
{
    const qint64 nodeTeam = json::wholeByText(payload.value(u"team_id"_s)).value_or(0);
    return !(teamId >= 1 && nodeTeam >= 1 && nodeTeam != teamId);
}

std::optional<WorkspaceFinderNode> newest(QList<WorkspaceFinderNode> nodes)
{
    if (nodes.isEmpty())
        return std::nullopt;
    const auto stamp = [](const WorkspaceFinderNode &node) {
        if (node.updatedAt().isValid())
            return node.updatedAt().toMSecsSinceEpoch();
        if (node.createdAt().isValid())
            return node.createdAt().toMSecsSinceEpoch();
        return qint64(0);
    };
    std::stable_sort(nodes.begin(), nodes.end(),
                     [&stamp](const auto &a, const auto &b) { return stamp(a) > stamp(b); });
    return nodes.first();
}

QCoro::Task<std::optional<WorkspaceFinderNode>> findExistingAnalysisNode(QList<qint64> sessionIds,
                                                                         WorkspaceServerStorage storage, qint64 teamId)
{
    QSet<qint64> wanted;
    for (const qint64 id : std::as_const(sessionIds)) {
        if (id > 0)
            wanted.insert(id);
    }
    if (wanted.isEmpty())
        co_return std::nullopt;
    const auto snapshot = co_await storage.load();
    if (!snapshot) {
        log(u"existing document lookup failed: "_s + snapshot.error());
        co_return std::nullopt;
    }
    QList<WorkspaceFinderNode> candidates;
    for (const WorkspaceFinderNode &node : snapshot->nodes) {
        const QCborMap payload = payloadOf(node);
        if (!isAnalysis(payload) || !teamMatches(payload, teamId))
            continue;
        const QList<qint64> ids = payloadSessionIds(payload.value(u"session_ids"_s));
        if (std::any_of(ids.cbegin(), ids.cend(), [&wanted](qint64 id) { return wanted.contains(id); }))
            candidates.append(node);
    }
    co_return newest(candidates);
}

QString documentBodyFromRemote(const std::optional<QCborMap> &document)
{
    if (!document)
        return {};
    for (const QStringView key : {u"body", u"text", u"content"}) {
        const QString text = json::presentText(document->value(key.toString())).trimmed();
        if (!text.isEmpty() && text.compare(u"null"_s, Qt::CaseInsensitive) != 0)
            return text;
    }
    const QCborValue inner = document->value(u"document"_s);
    return inner.isMap() ? documentBodyFromRemote(inner.toMap()) : QString();
}

QString buildDocumentBody(const QString &answer, const TrainingFacts &facts)
{
    const TrackerTrainingReport &report = facts.report;
    const TrackerReportSummary &summary = report.summary;
    QStringList lines;
    lines << u"АНАЛИЗ ИИ"_s << QString() << u"Дата: "_s + dayText(facts.trainingDate)
          << u"Тип: "_s + (facts.personal ? u"Личная тренировка"_s : u"Командная тренировка"_s);
    if (facts.personal)
        lines << u"Игрок: "_s + (facts.playerName.isEmpty() ? u"не определён"_s : facts.playerName);
    lines << u"Команда: "_s + facts.teamName
          << u"Radedad-сессии: "_s + joinedIds(facts.sessionIds, u", ", u"#");
    if (!report.durationLabel.trimmed().isEmpty())
        lines << u"Длительность: "_s + report.durationLabel;
    if (!facts.personal)
        lines << u"Игроков в отчёте: "_s + QString::number(report.players.size());
    lines << QString() << u"ПРОВЕРЕННЫЕ ДАННЫЕ TRACKER"_s << u"• Дистанция: "_s + formatMeters(summary.totalDistanceM)
          << u"• Средняя дистанция"_s + (facts.personal ? QString() : u" на игрока"_s) + u": "_s
                 + formatMeters(summary.averageDistanceM)
          << u"• Максимальная скорость: "_s + formatNumber(summary.maxSpeedKmh) + u" км/ч"_s
          << u"• Средняя скорость: "_s + formatNumber(summary.avgSpeedKmh) + u" км/ч"_s
          << u"• Спринты: "_s + QString::number(summary.sprintCount)
          << u"• Спринтерская дистанция: "_s + formatMeters(summary.sprintDistanceM)
          << u"• Ускорения / торможения: "_s + QString::number(summary.accelerationCount) + u" / "_s
                 + QString::number(summary.decelerationCount)
          << u"• Взрывные действия: "_s + QString::number(summary.explosiveActions)
          << u"• Player Load: "_s + formatNumber(summary.playerLoad);
    if (summary.heartRateSamplesCount > 0) {
        lines << u"• Пульс: средний "_s + formatNumber(summary.avgBpm) + u" bpm · максимум "_s
                     + formatNumber(summary.maxBpm) + u" bpm · "_s + QString::number(summary.heartRateSamplesCount)
                     + u" измерений"_s;
    }
    lines << QString();
    if (!facts.personal && !report.players.isEmpty()) {
        lines << u"ИГРОКИ"_s;
        for (const auto &row : report.players) {
            const QString name = row.name.trimmed().isEmpty()
                                     ? u"Игрок #"_s + QString::number(row.playerId.value_or(0))
                                     : row.name;
            QString line = u"• "_s + name + u": "_s + formatMeters(row.distanceM) + u" · max "_s
                           + formatNumber(row.maxSpeedKmh) + u" км/ч · "_s + QString::number(row.sprintCount)
                           + u" спринтов · "_s + QString::number(row.accelerations) + u"/"_s
                           + QString::number(row.decelerations) + u" ускор./торм. · Load "_s
                           + formatNumber(row.playerLoad);
            if (row.heartRateSamplesCount >= 1)
                line += u" · HR "_s + formatNumber(row.avgBpm) + u"/"_s + formatNumber(row.maxBpm);
            lines << line;
        }
        lines << QString();
    }
    lines << u"РАЗБОР VELMORANDA AI"_s << answer.trimmed() << QString()
          << u"Источник данных: Radedad VELMORANDA · автоматический анализ VELMORANDA AI."_s
          << u"ИИ использовал проверенные показатели завершённой тренировки; отсутствующие показатели не должны "
             "подменяться предположениями."_s;
    return lines.join(u'\n');
}

WorkspaceFinderNode analysisNode(const std::optional<WorkspaceFinderNode> &existing, const TrainingFacts &facts,
                                 const std::optional<QCborMap> &calendarTraining)
{
    const QString kind = facts.personal ? u"personal"_s : u"team"_s;
    const QString id = existing ? existing->id()
                                : u"workspace-ai-tracker-"_s + kind + u"-"_s + joinedIds(facts.sessionIds, u"-");
    QString displayName = facts.personal ? facts.playerName.trimmed() : facts.teamName.trimmed();
    if (displayName.isEmpty())
        displayName = facts.personal ? u"Игрок"_s : u"Команда"_s;
    const QString title = u"Анализ ИИ · "_s + dayText(facts.trainingDate) + u" · "_s + displayName;
    const QString subtitle = facts.personal
                                 ? u"Личная тренировка · "_s + displayName + u" · "_s + facts.teamName
                                 : u"Командная тренировка · "_s + facts.teamName + u" · "_s
                                       + QString::number(facts.report.players.size()) + u" игроков"_s;

    QCborArray sessionIds;
    for (const qint64 sessionId : facts.sessionIds)
        sessionIds.append(sessionId);
    QCborMap payload;
    payload.insert(u"workspace_document"_s, true);
    payload.insert(analysisMarker, true);
    payload.insert(u"_workspace_entity_type"_s, u"tracker"_s);
    payload.insert(u"_workspace_entity_id"_s, QString::number(facts.sessionIds.first()));
    payload.insert(u"personal_session"_s, facts.personal);
    payload.insert(u"session_ids"_s, sessionIds);
    payload.insert(u"team_id"_s, facts.teamId);
    payload.insert(u"team_name"_s, facts.teamName);
    if (facts.playerId && *facts.playerId > 0)
        payload.insert(u"player_id"_s, *facts.playerId);
    if (!facts.playerName.isEmpty())
        payload.insert(u"player_name"_s, facts.playerName);
    payload.insert(u"training_date"_s, isoText(facts.trainingDate));
    payload.insert(u"calendar_training_id"_s,
                   calendarTraining ? QCborValue(eventId(*calendarTraining)) : QCborValue(nullptr));
    payload.insert(u"source"_s, u"tracker_auto_ai_analysis"_s);

    const QDateTime now = localNow();
    WorkspaceFinderNode::Fields fields;
    fields.payload = payload;
    fields.parentId = u"entity:tracker:"_s + QString::number(facts.sessionIds.first());
    fields.createdAt = now;
    fields.updatedAt = now;
    return WorkspaceFinderNode(id, title, subtitle, WorkspaceFinderNodeKind::note, std::move(fields));
}

// --- The operations ---

QCoro::Task<ArchiveResult> archive(TrackerTrainingReportApi reports, WorkspaceEntityDataBridge calendar,
                                   QUrl chatEndpoint, qint64 clubId, std::optional<QDateTime> givenDate,
                                   bool personal, QList<qint64> givenSessionIds, qint64 teamId, QString givenTeamName,
                                   qint64 userId, std::optional<qint64> playerId, QString givenPlayerName)
{
    const QList<qint64> sessionIds = normalisedSessionIds(givenSessionIds);
    if (clubId <= 0 || userId <= 0 || teamId <= 0 || sessionIds.isEmpty()) {
        const QString context = u"club=%1 user=%2 team=%3 sessions=%4"_s.arg(clubId).arg(userId).arg(teamId).arg(
            idList(sessionIds));
        log(u"skip invalid context "_s + context);
        co_return ArchiveResult::failure(u"Некорректный контекст анализа: "_s + context);
    }

    const auto loaded =
        co_await loadReportWithRetry(reports, personal, playerId, sessionIds, teamId, givenTeamName, userId);
    if (!loaded)
        co_return ArchiveResult::failure(loaded.error().message);

    TrainingFacts facts;
    facts.personal = personal;
    facts.playerId = playerId;
    facts.report = *loaded;
    facts.sessionIds = sessionIds;
    facts.teamId = teamId;
    facts.teamName = firstNonEmpty({facts.report.teamName, givenTeamName, u"Команда #"_s + QString::number(teamId)});
    facts.playerName = personal ? resolvePlayerName(facts.report, givenPlayerName, playerId) : QString();
    if (const auto fromReport = reportDate(facts.report))
        facts.trainingDate = *fromReport;
    else
        facts.trainingDate = givenDate && givenDate->isValid() ? *givenDate : localNow();

    std::optional<QCborMap> calendarTraining;
    if (!personal) {
        const QDateTime matchDate = givenDate && givenDate->isValid() ? *givenDate : facts.trainingDate;
        calendarTraining = co_await findCalendarTraining(calendar, matchDate, teamId);
    }
    const qint64 trainingEntityId =
        calendarTraining ? eventId(*calendarTraining) : syntheticTrainingEntityId(personal, sessionIds.first());

    const WorkspaceServerStorage storage(clubId, userId);
    const QCborMap workspaceContext =
        co_await loadWorkspaceTrainingContext(calendarTraining, trainingEntityId, storage, sessionIds);

    AiRequest ai;
    ai.endpoint = chatEndpoint;
    ai.clubId = clubId;
    ai.userId = userId;
    ai.teamId = teamId;
    ai.personal = personal;
    ai.playerName = facts.playerName;
    ai.teamName = facts.teamName;
    ai.sessionIds = sessionIds;
    ai.context = verifiedContext(facts, workspaceContext);
    const Result<QString> answer = co_await askAiWithRetry(ai);
    if (!answer)
        co_return ArchiveResult::failure(answer.error());

    // Looked up only now, after the answer: an analysis is asked for even when one exists,
    // and an existing one is overwritten under its own id.
    const auto existing = co_await findExistingAnalysisNode(sessionIds, storage, teamId);
    const WorkspaceFinderNode node = analysisNode(existing, facts, calendarTraining);
    const QString body = buildDocumentBody(*answer, facts);
    const Status saved = co_await storage.syncNodeDocument(body, node, true);
    if (!saved)
        co_return ArchiveResult::failure(saved.error());

    for (const qint64 sessionId : sessionIds) {
        const Status linked = co_await storage.linkDocument(node.id(), QString::number(sessionId), u"tracker"_s,
                                                            u"documents"_s, node.title());
        if (!linked)
            log(u"tracker link %1 skipped: %2"_s.arg(sessionId).arg(linked.error()));
    }
    const qint64 calendarId = calendarTraining ? eventId(*calendarTraining) : 0;
    if (calendarTraining) {
        const Status linked = co_await storage.linkDocument(node.id(), QString::number(calendarId), u"training"_s,
                                                            u"documents"_s, node.title());
        if (!linked)
            co_return ArchiveResult::failure(linked.error());
    }

    WorkspaceSyncSignal::trackerChanged(sessionIds, teamId);
    log(u"saved entity=tracker:%1 calendarTraining=%2 personal=%3 title=%4"_s.arg(joinedIds(sessionIds, u","))
            .arg(calendarId)
            .arg(personal ? u"true"_s : u"false"_s)
            .arg(node.title()));
    co_return TrackerAiAnalysisDocument{node.id(), node.title(), body};
}

QCoro::Task<Result<QSet<qint64>>> analysedSessionIds(qint64 clubId, qint64 teamId, qint64 userId)
{
    if (clubId < 1)
        co_return QSet<qint64>();
    const WorkspaceServerStorage storage(clubId, userId);
    const auto snapshot = co_await storage.load();
    if (!snapshot)
        co_return Result<QSet<qint64>>::failure(snapshot.error());
    QSet<qint64> ids;
    for (const WorkspaceFinderNode &node : snapshot->nodes) {
        const QCborMap payload = payloadOf(node);
        if (!isAnalysis(payload) || !teamMatches(payload, teamId))
            continue;
        for (const qint64 id : payloadSessionIds(payload.value(u"session_ids"_s)))
            ids.insert(id);
    }
    co_return ids;
}

QCoro::Task<Result<std::optional<TrackerAiAnalysisDocument>>> existingAnalysis(qint64 clubId, qint64 sessionId,
                                                                               qint64 teamId, qint64 userId)
{
    using Found = Result<std::optional<TrackerAiAnalysisDocument>>;
    if (clubId <= 0 || sessionId <= 0)
        co_return std::optional<TrackerAiAnalysisDocument>();
    const WorkspaceServerStorage storage(clubId, userId);
    const auto snapshot = co_await storage.load();
    if (!snapshot)
        co_return Found::failure(snapshot.error());
    QList<WorkspaceFinderNode> candidates;
    for (const WorkspaceFinderNode &node : snapshot->nodes) {
        const QCborMap payload = payloadOf(node);
        if (isAnalysis(payload) && teamMatches(payload, teamId)
            && payloadSessionIds(payload.value(u"session_ids"_s)).contains(sessionId)) {
            candidates.append(node);
        }
    }
    const auto node = newest(candidates);
    if (!node)
        co_return std::optional<TrackerAiAnalysisDocument>();
    QString body = snapshot->documents.value(node->id()).trimmed();
    if (body.isEmpty()) {
        const auto document = co_await storage.loadDocument(node->id());
        if (document)
            body = documentBodyFromRemote(*document);
        else
            log(u"load existing body failed: "_s + document.error());
    }
    co_return std::optional<TrackerAiAnalysisDocument>(TrackerAiAnalysisDocument{node->id(), node->title(), body});
}

} // namespace

TrackerWorkspaceAiArchiveService::TrackerWorkspaceAiArchiveService()
    : m_chatEndpoint(Endpoints::aiBase() + u"/api/ai/v1/assistant/chat"_s)
{
}

QCoro::Task<Result<TrackerAiAnalysisDocument>>
TrackerWorkspaceAiArchiveService::archiveTraining(qint64 clubId, std::optional<QDateTime> trainingDate, bool personal,
                                                  QList<qint64> sessionIds, qint64 teamId, QString teamName,
                                                  qint64 userId, std::optional<qint64> playerId,
                                                  QString playerName) const
{
    return archive(m_reports, m_calendar, m_chatEndpoint, clubId, std::move(trainingDate), personal,
                   std::move(sessionIds), teamId, std::move(teamName), userId, playerId, std::move(playerName));
}

QCoro::Task<Result<QSet<qint64>>> TrackerWorkspaceAiArchiveService::existingAnalysisSessionIds(qint64 clubId,
                                                                                             qint64 teamId,
                                                                                             qint64 userId) const
{
    return analysedSessionIds(clubId, teamId, userId);
}

QCoro::Task<Result<std::optional<TrackerAiAnalysisDocument>>>
TrackerWorkspaceAiArchiveService::findExistingAnalysis(qint64 clubId, qint64 sessionId, qint64 teamId,
                                                       qint64 userId) const
{
    return existingAnalysis(clubId, sessionId, teamId, userId);
}
