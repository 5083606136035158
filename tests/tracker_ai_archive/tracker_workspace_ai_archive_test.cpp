#include "presentation/tracker/services/tracker_workspace_ai_archive_service.h"

#include "core/json/ordered_json.h"
#include "core/network/endpoints.h"
#include "presentation/workspace_os/workspace_sync_signal.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_ai_archive/ai_archive_test_support.h"

#include <QStandardPaths>
#include <QTest>

using namespace std::chrono_literals;
using namespace ai_archive_testing;
using testing::RecordedRequest;
using testing::ScriptedHttpServer;
using testing::ScriptedReply;

namespace {

const QDateTime mayThird(QDate(2024, 5, 3), QTime(17, 30), Qt::LocalTime);
const QString teamAnswer = u"  Команда выдержала объём.\nРекомендации: снизить нагрузку.  "_qs;

QString json(const QCborValue &value)
{
    return QString::fromUtf8(OrderedJson::write(value));
}

// The recorded team report with another date label.
ScriptedReply teamReportDated(const QString &dateLabel)
{
    QCborMap root = OrderedJson::parse(dataText(u"tracker_ai_archive/report_team_812.json"_qs).toUtf8())->toMap();
    QCborMap report = root.value(u"report"_qs).toMap();
    report.insert(u"date_label"_qs, dateLabel);
    root.insert(u"report"_qs, report);
    return reply(root);
}

// One server plays the tracker server, the club endpoints, the workspace and the AI service.
struct Setup
{
    ScriptedHttpServer server;
    testing::TemporaryPreferences preferences;
    testing::TemporaryEndpoints endpoints;
    FakeWorkspace workspace{server};
    std::optional<TrackerWorkspaceAiArchiveService> service; // made once the addresses point here

    Setup()
    {
        endpoints.pointAt(server.baseUrl());
        service.emplace();
    }

    // The team training of 3 May with its calendar, documents and an AI answer.
    void scriptTeamTraining()
    {
        server.on(reportPath, ScriptedReply::fromFile(u"tracker_ai_archive/report_team_812.json"_qs));
        server.on(eventsPath, ScriptedReply::fromFile(u"tracker_ai_archive/team_events.json"_qs));
        server.on(chatPath, reply(map({{u"answer"_qs, teamAnswer}})));
        workspace.entityDocuments.insert(
            u"training:9003"_qs,
            {map({{u"document_key"_qs, u"plan-doc"_qs}, {u"title"_qs, u"  План тренировки "_qs}}),
             map({{u"document_key"_qs, u"workspace-ai-training-old"_qs}, {u"title"_qs, u"Старый"_qs}}),
             map({{u"client_uid"_qs, u"notes-1"_qs}, {u"name"_qs, u"Заметки тренера"_qs}}),
             map({{u"document_key"_qs, u" "_qs}, {u"title"_qs, u"Пустой"_qs}}), map({{u"document_key"_qs, u"d5"_qs}}),
             map({{u"document_key"_qs, u"d6"_qs}}), map({{u"document_key"_qs, u"d7"_qs}})});
        workspace.entityDocuments.insert(
            u"tracker:812"_qs,
            {map({{u"document_key"_qs, u"workspace-ai-tracker-team-812"_qs}}), map({{u"document_key"_qs, u"notes-1"_qs}}),
             map({{u"document_key"_qs, u"video-note"_qs}, {u"title"_qs, u"Видео"_qs}})});
        workspace.attachments = {map({{u"original_name"_qs, u"schema.pdf"_qs}, {u"mime_type"_qs, u"application/pdf"_qs}}),
                                 map({{u"file_name"_qs, u"x.docx"_qs}, {u"type"_qs, QCborValue(nullptr)}}),
                                 map({{u"size"_qs, 5}})};
        workspace.documents.insert(u"plan-doc"_qs, QString(6000, u'а'));
        workspace.documents.insert(u"notes-1"_qs, u"  Акцент на прессинг  "_qs);
        workspace.documents.insert(u"d5"_qs, u"   "_qs);
    }

    void scriptPersonalTraining()
    {
        server.on(personalSessionsPath, ScriptedReply::fromFile(u"tracker_ai_archive/personal_sessions.json"_qs));
        server.on(personalPointsPath, ScriptedReply::fromFile(u"tracker_ai_archive/personal_points.json"_qs));
        server.on(heartRateSummaryPath, ScriptedReply::fromFile(u"tracker_ai_archive/personal_heart_rate.json"_qs));
        server.on(chatPath, reply(map({{u"answer"_qs, u"Личный разбор."_qs}})));
    }

    std::optional<Result<TrackerAiAnalysisDocument>> archiveTeam(QList<qint64> sessions,
                                                                 std::optional<QDateTime> date = mayThird)
    {
        return finish(service->archiveTraining(3, date, false, std::move(sessions), 7, u"Команда"_qs, 5));
    }

    QCborMap aiBody() const { return orderedBody(server.lastRequest(chatPath)); }
    QCborMap aiContext() const { return aiBody().value(u"context"_qs).toMap(); }
    QCborMap createdNode() const { return orderedBody(workspaceRequests(server, u"create_node"_qs).last()); }
};

QStringList linkTargets(const FakeWorkspace &workspace)
{
    QStringList targets;
    for (const QCborMap &link : workspace.links)
        targets.append(link.value(u"entity_type"_qs).toString() + u':' + link.value(u"entity_id"_qs).toString());
    return targets;
}

} // namespace

class TrackerWorkspaceAiArchiveTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void teamTrainingBecomesALinkedNoteDocument()
    {
        Setup setup;
        setup.scriptTeamTraining();
        LogCapture log;
        const qint64 revision = WorkspaceSyncSignal::trackerRevision().value();

        const auto result = setup.archiveTeam({812});
        QVERIFY(result);
        QVERIFY2(result->ok(), qPrintable(result->error()));
        const QString expectedBody = dataText(u"tracker_ai_archive/expected_team_body.txt"_qs);
        QCOMPARE(result->value().documentId, u"workspace-ai-tracker-team-812"_qs);
        QCOMPARE(result->value().title, u"Анализ ИИ · 03.05.2024 · U14 Север"_qs);
        QCOMPARE(result->value().body, expectedBody);

        QCOMPARE(workspaceActions(setup.server),
                 (QStringList{u"list_entity_documents"_qs, u"list_attachments"_qs, u"bootstrap"_qs,
                              u"list_entity_documents"_qs, u"bootstrap"_qs, u"create_node"_qs, u"save_document"_qs,
                              u"link_document"_qs, u"link_document"_qs}));

        const QCborMap node = setup.createdNode();
        QCOMPARE(keysOf(node), (QStringList{u"action"_qs, u"club_id"_qs, u"user_id"_qs, u"client_uid"_qs,
                                            u"parent_key"_qs, u"kind"_qs, u"title"_qs, u"subtitle"_qs,
                                            u"module_key"_qs, u"payload"_qs, u"is_shortcut"_qs}));
        QCOMPARE(node.value(u"club_id"_qs).toInteger(), 3);
        QCOMPARE(node.value(u"user_id"_qs).toInteger(), 5);
        QCOMPARE(node.value(u"parent_key"_qs).toString(), u"entity:tracker:812"_qs);
        QCOMPARE(node.value(u"kind"_qs).toString(), u"note"_qs);
        QCOMPARE(node.value(u"subtitle"_qs).toString(), u"Командная тренировка · U14 Север · 2 игроков"_qs);
        QVERIFY(node.value(u"module_key"_qs).isNull());
        QVERIFY(node.value(u"is_shortcut"_qs).isFalse());
        const QCborMap payload = node.value(u"payload"_qs).toMap();
        QCOMPARE(json(payload),
                 json(map({{u"workspace_document"_qs, true},
                           {u"_workspace_ai_training_analysis"_qs, true},
                           {u"_workspace_entity_type"_qs, u"tracker"_qs},
                           {u"_workspace_entity_id"_qs, u"812"_qs},
                           {u"personal_session"_qs, false},
                           {u"session_ids"_qs, list({812})},
                           {u"team_id"_qs, 7},
                           {u"team_name"_qs, u"U14 Север"_qs},
                           {u"training_date"_qs, u"2024-05-03T17:30:00.000"_qs},
                           {u"calendar_training_id"_qs, 9003},
                           {u"source"_qs, u"tracker_auto_ai_analysis"_qs}})));

        const QCborMap saved = orderedBody(workspaceRequests(setup.server, u"save_document"_qs).first());
        QCOMPARE(saved.value(u"client_uid"_qs).toString(), u"workspace-ai-tracker-team-812"_qs);
        QCOMPARE(saved.value(u"body"_qs).toString(), expectedBody);
        QCOMPARE(saved.value(u"format"_qs).toString(), u"velmoranda-richtext-v1"_qs);
        QCOMPARE(setup.workspace.documents.value(u"workspace-ai-tracker-team-812"_qs), expectedBody);

        QCOMPARE(linkTargets(setup.workspace), (QStringList{u"tracker:812"_qs, u"training:9003"_qs}));
        for (const QCborMap &link : std::as_const(setup.workspace.links)) {
            QCOMPARE(link.value(u"document_key"_qs).toString(), u"workspace-ai-tracker-team-812"_qs);
            QCOMPARE(link.value(u"section_key"_qs).toString(), u"documents"_qs);
            QCOMPARE(link.value(u"title"_qs).toString(), u"Анализ ИИ · 03.05.2024 · U14 Север"_qs);
        }

        QCOMPARE(WorkspaceSyncSignal::trackerRevision().value(), revision + 1);
        QCOMPARE(WorkspaceSyncSignal::lastTrackerTeamId(), 7);
        QCOMPARE(log.matching(u"[TRACKER_AI_ARCHIVE] saved"_qs),
                 (QStringList{u"[TRACKER_AI_ARCHIVE] saved entity=tracker:812 calendarTraining=9003 personal=false "
                              "title=Анализ ИИ · 03.05.2024 · U14 Север"_qs}));
    }

    void aiIsAskedWithTheVerifiedContext()
    {
        Setup setup;
        setup.scriptTeamTraining();
        QVERIFY(setup.archiveTeam({812})->ok());

        const RecordedRequest request = setup.server.lastRequest(chatPath);
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        const QCborMap body = setup.aiBody();
        QCOMPARE(keysOf(body), (QStringList{u"club_id"_qs, u"user_id"_qs, u"team_id"_qs, u"conversation_id"_qs, u"q"_qs,
                                            u"context"_qs, u"memory"_qs}));
        QCOMPARE(body.value(u"club_id"_qs).toInteger(), 3);
        QCOMPARE(body.value(u"user_id"_qs).toInteger(), 5);
        QCOMPARE(body.value(u"team_id"_qs).toInteger(), 7);
        QCOMPARE(body.value(u"conversation_id"_qs).toString(), u"tracker_auto_team_812"_qs);
        QCOMPARE(body.value(u"q"_qs).toString(), dataText(u"tracker_ai_archive/expected_team_prompt.txt"_qs));
        QCOMPARE(json(body.value(u"memory"_qs)), u"{}"_qs);

        const QCborMap context = setup.aiContext();
        QCOMPARE(keysOf(context),
                 (QStringList{u"source"_qs, u"scope"_qs, u"personal_session"_qs, u"session_id"_qs, u"session_ids"_qs,
                              u"team_id"_qs, u"team_name"_qs, u"report_title"_qs, u"report_date"_qs,
                              u"archive_date"_qs, u"verified_data"_qs, u"velmoranda_workspace_context"_qs,
                              u"verified_report_summary"_qs, u"verified_players"_qs}));
        QCOMPARE(context.value(u"source"_qs).toString(), u"tracker_auto_training_archive"_qs);
        QCOMPARE(context.value(u"scope"_qs).toString(), u"team_training_report"_qs);
        QCOMPARE(context.value(u"session_id"_qs).toInteger(), 812);
        QCOMPARE(context.value(u"report_title"_qs).toString(), u"Тренировка U14"_qs);
        QCOMPARE(context.value(u"report_date"_qs).toString(), u"2024-05-03 17:30:00"_qs);
        QCOMPARE(context.value(u"archive_date"_qs).toString(), u"2024-05-03T17:30:00.000"_qs);
        QVERIFY(context.value(u"verified_data"_qs).isTrue());

        const QCborMap summary = context.value(u"verified_report_summary"_qs).toMap();
        QCOMPARE(keysOf(summary),
                 (QStringList{u"duration"_qs, u"players_count"_qs, u"gps_points_count"_qs,
                              u"heart_rate_samples_count"_qs, u"average_distance_m"_qs, u"total_distance_m"_qs,
                              u"high_speed_distance_m"_qs, u"distance_per_min"_qs, u"max_speed_kmh"_qs,
                              u"avg_speed_kmh"_qs, u"sprint_count"_qs, u"sprint_distance_m"_qs,
                              u"acceleration_count"_qs, u"deceleration_count"_qs, u"acc_dec_per_min"_qs,
                              u"explosive_actions"_qs, u"player_load"_qs, u"heart_rate_avg_bpm"_qs,
                              u"heart_rate_max_bpm"_qs}));
        QCOMPARE(summary.value(u"duration"_qs).toString(), u"01:10:00"_qs);
        QCOMPARE(summary.value(u"players_count"_qs), QCborValue(2));
        QCOMPARE(summary.value(u"gps_points_count"_qs), QCborValue(3));
        QCOMPARE(summary.value(u"total_distance_m"_qs), QCborValue(12345.0)); // a real stays a real
        QCOMPARE(summary.value(u"heart_rate_max_bpm"_qs), QCborValue(191.0));
        QCOMPARE(summary.value(u"sprint_count"_qs), QCborValue(9));
        QCOMPARE(summary.value(u"distance_per_min"_qs), QCborValue(88.2));

        const QCborArray players = context.value(u"verified_players"_qs).toArray();
        QCOMPARE(players.size(), 2);
        QCOMPARE(keysOf(players.at(1).toMap()),
                 (QStringList{u"player_id"_qs, u"name"_qs, u"number"_qs, u"position"_qs, u"duration"_qs,
                              u"distance_m"_qs, u"meters_per_min"_qs, u"max_speed_kmh"_qs, u"avg_speed_kmh"_qs,
                              u"accelerations"_qs, u"decelerations"_qs, u"acc_dec_per_min"_qs,
                              u"explosive_actions"_qs, u"sprint_count"_qs, u"high_speed_work_m"_qs,
                              u"player_load"_qs, u"heart_rate_avg_bpm"_qs, u"heart_rate_max_bpm"_qs,
                              u"heart_rate_samples_count"_qs, u"gps_points_count"_qs}));
        const QCborMap smirnov = players.at(1).toMap();
        QCOMPARE(smirnov.value(u"player_id"_qs), QCborValue(102));
        QCOMPARE(smirnov.value(u"name"_qs).toString(), u"Смирнов Сергей"_qs);
        QCOMPARE(smirnov.value(u"number"_qs).toString(), u"7"_qs);
        QCOMPARE(smirnov.value(u"distance_m"_qs), QCborValue(5945.5));
        QCOMPARE(smirnov.value(u"max_speed_kmh"_qs), QCborValue(27.0)); // 41 km/h refused, 7.5 m/s taken

        const QCborMap workspace = context.value(u"velmoranda_workspace_context"_qs).toMap();
        QCOMPARE(keysOf(workspace), (QStringList{u"calendar_training"_qs, u"documents"_qs, u"attachments"_qs}));
        QCOMPARE(json(workspace.value(u"calendar_training"_qs)),
                 json(map({{u"id"_qs, 9003},
                           {u"title"_qs, u"Силовая"_qs},
                           {u"type"_qs, u"ОФП"_qs},
                           {u"date"_qs, u"2024-05-03 18:00:00"_qs},
                           {u"location"_qs, u"Зал"_qs},
                           {u"description"_qs, u"Круговая"_qs},
                           {u"team_name"_qs, u"U14 Север"_qs}})));
        QCOMPARE(json(workspace.value(u"documents"_qs)),
                 json(list({map({{u"title"_qs, u"План тренировки"_qs}, {u"document_key"_qs, u"plan-doc"_qs},
                                 {u"text"_qs, QString(4500, u'а') + u"…"_qs}}),
                            map({{u"title"_qs, u"Заметки тренера"_qs}, {u"document_key"_qs, u"notes-1"_qs},
                                 {u"text"_qs, u"Акцент на прессинг"_qs}}),
                            map({{u"title"_qs, u"Документ"_qs}, {u"document_key"_qs, u"d5"_qs}}),
                            map({{u"title"_qs, u"Документ"_qs}, {u"document_key"_qs, u"d6"_qs}}),
                            map({{u"title"_qs, u"Видео"_qs}, {u"document_key"_qs, u"video-note"_qs}})})));
        QCOMPARE(json(workspace.value(u"attachments"_qs)),
                 json(list({map({{u"name"_qs, u"schema.pdf"_qs}, {u"type"_qs, u"application/pdf"_qs}}),
                            map({{u"name"_qs, u"x.docx"_qs}, {u"type"_qs, u""_qs}}),
                            map({{u"name"_qs, u"Файл"_qs}, {u"type"_qs, u""_qs}})})));
    }

    void sessionIdsAreTakenPositiveDistinctAndAscending()
    {
        Setup setup;
        setup.scriptTeamTraining();
        setup.server.respondWith(reportPath, [](const RecordedRequest &) {
            return std::optional<ScriptedReply>(ScriptedReply::fromFile(u"tracker_ai_archive/report_team_812.json"_qs));
        });
        LogCapture log;
        const auto result = setup.archiveTeam({815, 0, 812, 815, -4});
        QVERIFY(result && result->ok());

        QStringList asked;
        for (const auto &request : setup.server.requests(reportPath))
            asked.append(request.queryValue(u"session_id"_qs));
        asked.sort();
        QCOMPARE(asked, (QStringList{u"812"_qs, u"815"_qs}));
        QCOMPARE(setup.aiBody().value(u"conversation_id"_qs).toString(), u"tracker_auto_team_812_815"_qs);
        QCOMPARE(setup.aiContext().value(u"session_ids"_qs), QCborValue(list({812, 815})));
        QCOMPARE(result->value().documentId, u"workspace-ai-tracker-team-812-815"_qs);
        const QCborMap node = setup.createdNode();
        QCOMPARE(node.value(u"parent_key"_qs).toString(), u"entity:tracker:812"_qs);
        QCOMPARE(node.value(u"payload"_qs).toMap().value(u"session_ids"_qs), QCborValue(list({812, 815})));
        QCOMPARE(node.value(u"payload"_qs).toMap().value(u"_workspace_entity_id"_qs).toString(), u"812"_qs);
        QCOMPARE(linkTargets(setup.workspace),
                 (QStringList{u"tracker:812"_qs, u"tracker:815"_qs, u"training:9003"_qs}));
        QVERIFY(result->value().body.contains(u"\nRadedad-сессии: #812, #815\n"_qs));
        QStringList trackerLists;
        for (const auto &request : workspaceRequests(setup.server, u"list_entity_documents"_qs)) {
            if (request.queryValue(u"entity_type"_qs) == u"tracker")
                trackerLists.append(request.queryValue(u"entity_id"_qs));
        }
        QCOMPARE(trackerLists, (QStringList{u"812"_qs, u"815"_qs}));
        QCOMPARE(log.matching(u"saved entity=tracker:812,815 "_qs).size(), 1);
    }

    void numbersAndDistancesOfTheBody()
    {
        Setup setup;
        setup.scriptTeamTraining();
        const auto row = [](const QString &name, const QCborValue &distance, const QCborValue &speed,
                            const QCborValue &load) {
            return map({{u"player_id"_qs, 1}, {u"player_name"_qs, name}, {u"distance_m"_qs, distance},
                        {u"max_speed_kmh"_qs, speed}, {u"player_load"_qs, load}});
        };
        setup.server.on(
            reportPath,
            reply(map({{u"report"_qs,
                        map({{u"session_id"_qs, 812},
                             {u"date_label"_qs, u"2024-05-03 17:30:00"_qs},
                             {u"summary"_qs, map({{u"total_distance_m"_qs, 12345}, {u"average_distance_m"_qs, 999.6},
                                                  {u"sprint_distance_m"_qs, 1000}, {u"max_speed_kmh"_qs, 31.0},
                                                  {u"avg_speed_kmh"_qs, 7.25}, {u"player_load"_qs, -3}})},
                             {u"players"_qs, list({row(u"А"_qs, 999.4, 7.26, 0), row(u"Б"_qs, -3, 0, 12.35)})}})}})));
        const auto result = setup.archiveTeam({812});
        QVERIFY(result && result->ok());
        const QString body = result->value().body;
        QVERIFY2(body.contains(u"\n• Дистанция: 12.3 км\n• Средняя дистанция на игрока: 1000 м\n"
                               "• Максимальная скорость: 31 км/ч\n• Средняя скорость: 7.3 км/ч\n"_qs),
                 qPrintable(body));
        QVERIFY(body.contains(u"\n• Спринтерская дистанция: 1 км\n"_qs));
        QVERIFY(body.contains(u"\nИГРОКИ\n• А: 999 м · max 7.3 км/ч · 0 спринтов · 0/0 ускор./торм. · "
                              "Load нет данных\n• Б: нет данных · max нет данных км/ч · 0 спринтов · "
                              "0/0 ускор./торм. · Load 12.3\n\n"_qs));
        // A load not above 0 is filled from the rows that hold data: here only А, whose load is 0.
        QVERIFY(body.contains(u"\n• Player Load: нет данных\n"_qs));
    }

    void invalidContextRequestsNothing_data()
    {
        QTest::addColumn<qint64>("club");
        QTest::addColumn<qint64>("user");
        QTest::addColumn<qint64>("team");
        QTest::addColumn<QList<qint64>>("sessions");
        QTest::addColumn<QString>("context");
        QTest::newRow("no club") << qint64(0) << qint64(5) << qint64(7) << QList<qint64>{815, 812}
                                 << u"club=0 user=5 team=7 sessions=[812, 815]"_qs;
        QTest::newRow("no user") << qint64(3) << qint64(-1) << qint64(7) << QList<qint64>{812}
                                 << u"club=3 user=-1 team=7 sessions=[812]"_qs;
        QTest::newRow("no team") << qint64(3) << qint64(5) << qint64(0) << QList<qint64>{812}
                                 << u"club=3 user=5 team=0 sessions=[812]"_qs;
        QTest::newRow("no session above 0") << qint64(3) << qint64(5) << qint64(7) << QList<qint64>{0, -3}
                                            << u"club=3 user=5 team=7 sessions=[]"_qs;
    }

    void invalidContextRequestsNothing()
    {
        QFETCH(qint64, club);
        QFETCH(qint64, user);
        QFETCH(qint64, team);
        QFETCH(QList<qint64>, sessions);
        QFETCH(QString, context);
        Setup setup;
        setup.scriptTeamTraining();
        LogCapture log;
        const auto result =
            finish(setup.service->archiveTraining(club, mayThird, false, sessions, team, u"Команда"_qs, user));
        QVERIFY(result && !result->ok());
        QCOMPARE(result->error(), u"Некорректный контекст анализа: "_qs + context);
        QCOMPARE(log.matching(u"[TRACKER_AI_ARCHIVE]"_qs),
                 (QStringList{u"[TRACKER_AI_ARCHIVE] skip invalid context "_qs + context}));
        QVERIFY(setup.server.requests().isEmpty());
    }

    void emptyReportIsAskedAgainThenUsed()
    {
        testing::ManualClock clock;
        Setup setup;
        setup.scriptTeamTraining();
        setup.server.on(reportPath, ScriptedReply::fromFile(u"tracker_ai_archive/report_empty.json"_qs));
        ArrivalClock arrivals(setup.server, clock);

        // Each load also asks for the recorded points and the roster: test time moves in small
        // steps, so their trips over loopback add little to the measured pauses.
        const auto result =
            finishInTestTime(setup.service->archiveTraining(3, mayThird, false, {812}, 7, {}, 5), clock, 10ms);
        QVERIFY(result);
        QVERIFY2(result->ok(), qPrintable(result->error()));
        QCOMPARE(setup.server.requestCount(reportPath), 4);
        const QList<qint64> gaps = arrivals.gaps(reportPath);
        const QList<qint64> waits{900, 1600, 2300};
        for (int i = 0; i < 3; ++i)
            QVERIFY2(gaps.at(i) >= waits.at(i) && gaps.at(i) < waits.at(i) + 400, qPrintable(QString::number(gaps.at(i))));

        // The fourth empty report is used as it is.
        const QString body = result->value().body;
        QVERIFY(body.contains(u"\nИгроков в отчёте: 0\n"_qs));
        QVERIFY(body.contains(u"\n• Дистанция: нет данных\n• Средняя дистанция на игрока: нет данных\n"
                              "• Максимальная скорость: нет данных км/ч\n"_qs));
        QVERIFY(!body.contains(u"ИГРОКИ"_qs));
        QVERIFY(!body.contains(u"• Пульс"_qs));
        QCOMPARE(result->value().title, u"Анализ ИИ · 03.05.2024 · U14 Север"_qs); // the caller's date
    }

    void reportWithDataEndsTheRetries()
    {
        testing::ManualClock clock;
        Setup setup;
        setup.scriptTeamTraining();
        setup.server.enqueue(reportPath, ScriptedReply::fromFile(u"tracker_ai_archive/report_empty.json"_qs));
        const auto result = finishInTestTime(setup.service->archiveTraining(3, mayThird, false, {812}, 7, {}, 5), clock);
        QVERIFY(result && result->ok());
        QCOMPARE(setup.server.requestCount(reportPath), 2);
        QCOMPARE(result->value().body, dataText(u"tracker_ai_archive/expected_team_body.txt"_qs));
    }

    void unloadableReportEndsTheArchive()
    {
        testing::ManualClock clock;
        Setup setup;
        setup.scriptTeamTraining();
        setup.server.on(reportPath, reply(map({{u"error"_qs, u"db"_qs}}), 500));
        const auto result = finishInTestTime(setup.service->archiveTraining(3, mayThird, false, {812}, 7, {}, 5), clock,
                                             100ms);
        QVERIFY(result && !result->ok());
        QCOMPARE(result->error(), u"Не удалось загрузить данные отчёта. Сервер закрыл соединение. Повторите попытку. "
                                  "Ошибка API (500): {\"error\":\"db\"}"_qs);
        QCOMPARE(setup.server.requestCount(reportPath), 4 * 6);
        QCOMPARE(setup.server.requestCount(chatPath), 0);
        QVERIFY(setup.server.requests(workspacePath).isEmpty());
    }

    void aiIsAskedAgainAfterAFailure()
    {
        testing::ManualClock clock;
        Setup setup;
        setup.scriptTeamTraining();
        setup.server.enqueue(chatPath, ScriptedReply::html(502));
        setup.server.enqueue(chatPath, reply(map({{u"answer"_qs, QCborValue(nullptr)}, {u"error"_qs, u"модель занята"_qs}})));
        setup.server.on(chatPath, reply(map({{u"answer"_qs, u"  Итог тренировки.  "_qs}})));
        ArrivalClock arrivals(setup.server, clock);
        LogCapture log;

        const auto result = finishInTestTime(setup.service->archiveTraining(3, mayThird, false, {812}, 7, {}, 5), clock);
        QVERIFY(result && result->ok());
        QVERIFY(result->value().body.contains(u"\nРАЗБОР VELMORANDA AI\nИтог тренировки.\n\n"_qs));
        QCOMPARE(setup.server.requestCount(chatPath), 3);
        const QList<qint64> gaps = arrivals.gaps(chatPath);
        QVERIFY2(gaps.at(0) >= 1000 && gaps.at(0) < 1400, qPrintable(QString::number(gaps.at(0))));
        QVERIFY2(gaps.at(1) >= 2000 && gaps.at(1) < 2400, qPrintable(QString::number(gaps.at(1))));
        const QStringList failures = log.matching(u"[TRACKER_AI_ARCHIVE] AI attempt"_qs);
        QCOMPARE(failures.size(), 2);
        QVERIFY(failures.at(0).startsWith(u"[TRACKER_AI_ARCHIVE] AI attempt 1 failed: AI HTTP 502: <!DOCTYPE html>"_qs));
        QCOMPARE(failures.at(1), u"[TRACKER_AI_ARCHIVE] AI attempt 2 failed: AI вернул пустой answer: модель занята"_qs);
    }

    void aiThatNeverAnswersLeavesNothingWritten_data()
    {
        QTest::addColumn<ScriptedReply>("answer");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("stepMs");
        QTest::newRow("status") << reply(map({{u"error"_qs, u"down"_qs}}), 500) << u"AI HTTP 500: {\"error\":\"down\"}"_qs
                                << 50;
        QTest::newRow("html page") << ScriptedReply::html(200) << u"AI вернул некорректный JSON"_qs << 50;
        QTest::newRow("not an object") << reply(list({1})) << u"AI вернул некорректный JSON"_qs << 50;
        QTest::newRow("empty body") << ScriptedReply::raw("  ") << u"AI вернул некорректный JSON"_qs << 50;
        QTest::newRow("blank answer") << reply(map({{u"answer"_qs, u"  "_qs}, {u"message"_qs, u"лимит"_qs}}))
                                      << u"AI вернул пустой answer: лимит"_qs << 50;
        QTest::newRow("no answer, no reason") << reply(map({{u"ok"_qs, true}})) << u"AI вернул пустой answer: "_qs << 50;
        QTest::newRow("time limit") << ScriptedReply::stall() << u"Сервер не ответил вовремя. Попробуйте ещё раз"_qs
                                    << 1000;
    }

    void aiThatNeverAnswersLeavesNothingWritten()
    {
        QFETCH(ScriptedReply, answer);
        QFETCH(QString, failure);
        QFETCH(int, stepMs);
        testing::ManualClock clock;
        Setup setup;
        setup.scriptTeamTraining();
        setup.server.on(chatPath, answer);
        const qint64 revision = WorkspaceSyncSignal::trackerRevision().value();

        const auto result = finishInTestTime(setup.service->archiveTraining(3, mayThird, false, {812}, 7, {}, 5), clock,
                                             std::chrono::milliseconds(stepMs));
        QVERIFY(result && !result->ok());
        QCOMPARE(result->error(), u"VELMORANDA AI не создал анализ: "_qs + failure);
        QCOMPARE(setup.server.requestCount(chatPath), 3);
        QCOMPARE(workspaceActions(setup.server).filter(u"_node"_qs).size(), 0);
        QVERIFY(workspaceRequests(setup.server, u"save_document"_qs).isEmpty());
        QVERIFY(setup.workspace.links.isEmpty());
        QCOMPARE(WorkspaceSyncSignal::trackerRevision().value(), revision);
    }

    void longErrorPageIsQuotedInPart()
    {
        testing::ManualClock clock;
        Setup setup;
        setup.scriptTeamTraining();
        setup.server.on(chatPath, ScriptedReply::raw(QByteArray(5000, 'e'), "text/plain", 502));
        const auto result = finishInTestTime(setup.service->archiveTraining(3, mayThird, false, {812}, 7, {}, 5), clock);
        QVERIFY(result && !result->ok());
        const QString prefix = u"VELMORANDA AI не создал анализ: AI HTTP 502: eee"_qs;
        QVERIFY(result->error().startsWith(prefix));
        QVERIFY(result->error().endsWith(u"e…"_qs));
        QCOMPARE(result->error().size(), u"VELMORANDA AI не создал анализ: "_qs.size() + 300 + 1);
    }

    void archivingAgainOverwritesTheAnalysis()
    {
        Setup setup;
        setup.scriptTeamTraining();
        const auto first = setup.archiveTeam({812, 815});
        QVERIFY(first && first->ok());
        QCOMPARE(first->value().documentId, u"workspace-ai-tracker-team-812-815"_qs);
        setup.server.clearRequests();

        // Overlapping sessions of the same team find the stored analysis.
        const auto second = setup.archiveTeam({815, 820});
        QVERIFY(second);
        QVERIFY2(second->ok(), qPrintable(second->error()));
        QCOMPARE(second->value().documentId, u"workspace-ai-tracker-team-812-815"_qs);
        QCOMPARE(workspaceActions(setup.server).filter(u"_node"_qs), (QStringList{u"create_node"_qs, u"update_node"_qs}));

        const QList<QCborMap> analyses = setup.workspace.analysisNodes();
        QCOMPARE(analyses.size(), 1);
        QCOMPARE(analyses.first().value(u"client_uid"_qs).toString(), u"workspace-ai-tracker-team-812-815"_qs);
        QCOMPARE(analyses.first().value(u"payload"_qs).toMap().value(u"session_ids"_qs), QCborValue(list({815, 820})));
        QCOMPARE(setup.workspace.documents.value(u"workspace-ai-tracker-team-812-815"_qs), second->value().body);
        QVERIFY(second->value().body.contains(u"Radedad-сессии: #815, #820"_qs));
        QCOMPARE(setup.server.lastRequest(chatPath).body.isEmpty(), false); // asked even though one existed
    }

    void newestOverlappingAnalysisOfTheTeamIsReused()
    {
        Setup setup;
        setup.scriptTeamTraining();
        const auto analysis = [](const QString &uid, const QCborValue &sessions, const QCborValue &team,
                                 const QString &created, const QString &updated) {
            QCborMap row = map({{u"client_uid"_qs, uid}, {u"title"_qs, u"Анализ"_qs}, {u"kind"_qs, u"note"_qs},
                                {u"payload"_qs, map({{u"_workspace_ai_training_analysis"_qs, true},
                                                     {u"session_ids"_qs, sessions}, {u"team_id"_qs, team}})}});
            if (!created.isEmpty())
                row.insert(u"created_at"_qs, created);
            if (!updated.isEmpty())
                row.insert(u"updated_at"_qs, updated);
            return row;
        };
        setup.workspace.nodes = {
            analysis(u"older"_qs, u"812,815"_qs, 7, u"2024-05-01 10:00:00"_qs, u"2024-05-01 12:00:00"_qs),
            analysis(u"newer"_qs, list({815}), u"7"_qs, u"2024-05-02 09:00:00"_qs, {}),
            analysis(u"other-team"_qs, list({815}), 9, {}, u"2024-05-09 09:00:00"_qs),
            analysis(u"no-overlap"_qs, list({700}), 7, {}, u"2024-05-10 09:00:00"_qs)};
        const auto result = setup.archiveTeam({815});
        QVERIFY(result && result->ok());
        QCOMPARE(result->value().documentId, u"newer"_qs);
    }

    void failedLookupWritesUnderANewId()
    {
        Setup setup;
        setup.scriptTeamTraining();
        setup.workspace.nodes = {map({{u"client_uid"_qs, u"legacy"_qs}, {u"title"_qs, u"Анализ"_qs},
                                      {u"payload"_qs, map({{u"_workspace_ai_training_analysis"_qs, true},
                                                           {u"session_ids"_qs, list({812})}})}})};
        int bootstraps = 0;
        setup.workspace.intercept = [&bootstraps](const QString &action, const QCborMap &,
                                                  const RecordedRequest &) -> std::optional<ScriptedReply> {
            if (action == u"bootstrap" && ++bootstraps == 2)
                return ScriptedReply::html(500);
            return std::nullopt;
        };
        LogCapture log;
        const auto result = setup.archiveTeam({812});
        QVERIFY(result && result->ok());
        QCOMPARE(result->value().documentId, u"workspace-ai-tracker-team-812"_qs);
        QCOMPARE(log.matching(u"[TRACKER_AI_ARCHIVE] existing document lookup failed: "_qs).size(), 1);
    }

    void failedTrackerLinkIsSkipped()
    {
        Setup setup;
        setup.scriptTeamTraining();
        setup.server.on(reportPath, ScriptedReply::fromFile(u"tracker_ai_archive/report_team_812.json"_qs));
        setup.workspace.intercept = [](const QString &action, const QCborMap &body,
                                       const RecordedRequest &) -> std::optional<ScriptedReply> {
            if (action == u"link_document" && body.value(u"entity_id"_qs).toString() == u"812")
                return refusal(u"Нет доступа"_qs);
            return std::nullopt;
        };
        LogCapture log;
        const auto result = setup.archiveTeam({812, 815, 820});
        QVERIFY(result && result->ok());
        QCOMPARE(linkTargets(setup.workspace),
                 (QStringList{u"tracker:815"_qs, u"tracker:820"_qs, u"training:9003"_qs}));
        QCOMPARE(log.matching(u"[TRACKER_AI_ARCHIVE] tracker link"_qs),
                 (QStringList{u"[TRACKER_AI_ARCHIVE] tracker link 812 skipped: Нет доступа"_qs}));
    }

    void failedCalendarLinkFailsAfterTheDocumentIsSaved()
    {
        Setup setup;
        setup.scriptTeamTraining();
        setup.workspace.intercept = [](const QString &action, const QCborMap &body,
                                       const RecordedRequest &) -> std::optional<ScriptedReply> {
            if (action == u"link_document" && body.value(u"entity_type"_qs).toString() == u"training")
                return refusal(u"Тренировка закрыта"_qs);
            return std::nullopt;
        };
        const qint64 revision = WorkspaceSyncSignal::trackerRevision().value();
        const auto result = setup.archiveTeam({812});
        QVERIFY(result && !result->ok());
        QCOMPARE(result->error(), u"Тренировка закрыта"_qs);
        QVERIFY(setup.workspace.documents.contains(u"workspace-ai-tracker-team-812"_qs));
        QCOMPARE(linkTargets(setup.workspace), (QStringList{u"tracker:812"_qs}));
        QCOMPARE(WorkspaceSyncSignal::trackerRevision().value(), revision);
    }

    void unwritableNodeFailsWithTheStoreError()
    {
        Setup setup;
        setup.scriptTeamTraining();
        setup.workspace.intercept = [](const QString &action, const QCborMap &,
                                       const RecordedRequest &) -> std::optional<ScriptedReply> {
            if (action.endsWith(u"_node"_qs))
                return refusal(u"Нет прав на запись"_qs);
            return std::nullopt;
        };
        const qint64 revision = WorkspaceSyncSignal::trackerRevision().value();
        const auto result = setup.archiveTeam({812});
        QVERIFY(result && !result->ok());
        QCOMPARE(result->error(), u"Нет прав на запись"_qs);
        QCOMPARE(workspaceActions(setup.server).filter(u"_node"_qs), (QStringList{u"create_node"_qs, u"update_node"_qs}));
        QVERIFY(workspaceRequests(setup.server, u"save_document"_qs).isEmpty());
        QVERIFY(setup.workspace.links.isEmpty());
        QCOMPARE(WorkspaceSyncSignal::trackerRevision().value(), revision);
    }

    void workspaceContextFailureKeepsTheCalendarOnly()
    {
        Setup setup;
        setup.scriptTeamTraining();
        setup.workspace.intercept = [](const QString &action, const QCborMap &,
                                       const RecordedRequest &) -> std::optional<ScriptedReply> {
            if (action == u"list_attachments")
                return ScriptedReply::html(500);
            return std::nullopt;
        };
        LogCapture log;
        const auto result = setup.archiveTeam({812});
        QVERIFY(result && result->ok());
        const QCborMap workspace = setup.aiContext().value(u"velmoranda_workspace_context"_qs).toMap();
        QCOMPARE(keysOf(workspace), (QStringList{u"calendar_training"_qs}));
        QCOMPARE(log.matching(u"[TRACKER_AI_ARCHIVE] workspace context unavailable: "_qs).size(), 1);
        QCOMPARE(workspaceActions(setup.server).first(3),
                 (QStringList{u"list_entity_documents"_qs, u"list_attachments"_qs, u"bootstrap"_qs}));
    }

    void calendarTrainingOfTheDay_data()
    {
        QTest::addColumn<ScriptedReply>("events");
        QTest::addColumn<QDateTime>("givenDate");
        QTest::addColumn<QString>("entityId");
        QTest::addColumn<bool>("linked");
        const ScriptedReply recorded = ScriptedReply::fromFile(u"tracker_ai_archive/team_events.json"_qs);
        QTest::newRow("closest training that day") << recorded << mayThird << u"9003"_qs << true;
        QTest::newRow("report date when none given") << recorded << QDateTime() << u"9003"_qs << true;
        QTest::newRow("nothing on the given day")
            << recorded << QDateTime(QDate(2024, 5, 5), QTime(17, 30), Qt::LocalTime) << u"1100000812"_qs << false;
        QTest::newRow("title names a training")
            << reply(map({{u"events"_qs, list({map({{u"id"_qs, 77}, {u"title"_qs, u"Тренировка вратарей"_qs},
                                                     {u"date"_qs, u"2024-05-03 16:00"_qs}})})}}))
            << mayThird << u"77"_qs << true;
        QTest::newRow("a match is no training")
            << reply(map({{u"events"_qs, list({map({{u"id"_qs, 78}, {u"type"_qs, u"match"_qs}, {u"title"_qs, u"Матч"_qs},
                                                     {u"start_at"_qs, u"2024-05-03 17:30:00"_qs}})})}}))
            << mayThird << u"1100000812"_qs << false;
        QTest::newRow("calendar unreadable") << ScriptedReply::html(500) << mayThird << u"1100000812"_qs << false;
    }

    void calendarTrainingOfTheDay()
    {
        QFETCH(ScriptedReply, events);
        QFETCH(QDateTime, givenDate);
        QFETCH(QString, entityId);
        QFETCH(bool, linked);
        Setup setup;
        setup.scriptTeamTraining();
        setup.server.on(eventsPath, events);
        LogCapture log;
        const auto result = setup.archiveTeam(
            {812}, givenDate.isValid() ? std::optional<QDateTime>(givenDate) : std::optional<QDateTime>());
        QVERIFY(result && result->ok());

        QCOMPARE(setup.server.lastRequest(eventsPath).queryValue(u"team_id"_qs), u"7"_qs);
        const RecordedRequest first = workspaceRequests(setup.server, u"list_entity_documents"_qs).first();
        QCOMPARE(first.queryValue(u"entity_type"_qs), u"training"_qs);
        QCOMPARE(first.queryValue(u"entity_id"_qs), entityId);
        QCOMPARE(first.queryValue(u"section_key"_qs), u"documents"_qs);
        QCOMPARE(workspaceRequests(setup.server, u"list_attachments"_qs).first().queryValue(u"entity_id"_qs), entityId);
        QCOMPARE(linkTargets(setup.workspace).contains(u"training:"_qs + entityId), linked);
        const QCborValue calendarId =
            setup.createdNode().value(u"payload"_qs).toMap().value(u"calendar_training_id"_qs);
        QCOMPARE(calendarId, linked ? QCborValue(entityId.toLongLong()) : QCborValue(nullptr));
        QCOMPARE(setup.aiContext().value(u"velmoranda_workspace_context"_qs).toMap().contains(u"calendar_training"_qs),
                 linked);
        QCOMPARE(log.matching(u"[TRACKER_AI_ARCHIVE] calendar match skipped: "_qs).size(),
                 QTest::currentDataTag() == QByteArray("calendar unreadable") ? 1 : 0);
    }

    void trainingDate_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QDateTime>("givenDate");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("iso");
        QTest::newRow("date and time") << u"2024-05-03 17:30:00"_qs << QDateTime() << u"03.05.2024"_qs
                                       << u"2024-05-03T17:30:00.000"_qs;
        QTest::newRow("day first") << u"03/05/2024"_qs << QDateTime() << u"03.05.2024"_qs << u"2024-05-03T00:00:00.000"_qs;
        QTest::newRow("day first with time") << u"3.5.2024 18:00"_qs << QDateTime() << u"03.05.2024"_qs
                                             << u"2024-05-03T00:00:00.000"_qs;
        QTest::newRow("with a zone") << u"2024-05-03T14:30:00Z"_qs << QDateTime() << u"03.05.2024"_qs
                                     << u"2024-05-03T14:30:00.000Z"_qs;
        QTest::newRow("unreadable: the caller's")
            << u"когда-то"_qs << QDateTime(QDate(2024, 4, 20), QTime(9, 15), Qt::LocalTime) << u"20.04.2024"_qs
            << u"2024-04-20T09:15:00.000"_qs;
        // "Now" is the local wall-clock time of the test clock's 15 January 2026, 09:00 UTC.
        const QDateTime now = QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC).toLocalTime();
        QTest::newRow("none at all: now") << u" "_qs << QDateTime() << now.toString(u"dd.MM.yyyy")
                                          << now.toString(u"yyyy-MM-ddTHH:mm:ss.zzz");
    }

    void trainingDate()
    {
        QFETCH(QString, label);
        QFETCH(QDateTime, givenDate);
        QFETCH(QString, day);
        QFETCH(QString, iso);
        testing::ManualClock clock; // now: 15 January 2026, 09:00 UTC
        Setup setup;
        setup.scriptTeamTraining();
        setup.server.on(reportPath, teamReportDated(label));
        setup.server.on(eventsPath, ok({{u"events"_qs, QCborArray()}}));
        const auto result = setup.archiveTeam(
            {812}, givenDate.isValid() ? std::optional<QDateTime>(givenDate) : std::optional<QDateTime>());
        QVERIFY(result && result->ok());
        QCOMPARE(result->value().title, u"Анализ ИИ · "_qs + day + u" · U14 Север"_qs);
        QVERIFY(result->value().body.contains(u"\nДата: "_qs + day + u'\n'));
        QCOMPARE(setup.createdNode().value(u"payload"_qs).toMap().value(u"training_date"_qs).toString(), iso);
        QCOMPARE(setup.aiContext().value(u"archive_date"_qs).toString(), iso);
    }

    void personalTrainingOfAPlayer()
    {
        Setup setup;
        setup.scriptPersonalTraining();
        const auto result = finish(setup.service->archiveTraining(
            3, QDateTime(QDate(2024, 5, 3), QTime(18, 0), Qt::LocalTime), true, {57}, 7, u"U14 Север"_qs, 5, 34,
            u"П. Сидоров"_qs));
        QVERIFY(result);
        QVERIFY2(result->ok(), qPrintable(result->error()));

        QCOMPARE(setup.server.requestCount(eventsPath), 0); // a personal training has no calendar event
        QCOMPARE(setup.server.lastRequest(personalSessionsPath).queryValue(u"player_id"_qs), u"34"_qs);
        QCOMPARE(setup.server.lastRequest(personalSessionsPath).queryValue(u"owner_user_id"_qs), u"5"_qs);
        const RecordedRequest first = workspaceRequests(setup.server, u"list_entity_documents"_qs).first();
        QCOMPARE(first.queryValue(u"entity_id"_qs), u"1500000057"_qs);
        QCOMPARE(linkTargets(setup.workspace), (QStringList{u"tracker:57"_qs}));

        QCOMPARE(result->value().documentId, u"workspace-ai-tracker-personal-57"_qs);
        QCOMPARE(result->value().title, u"Анализ ИИ · 03.05.2024 · Пётр Сидоров"_qs);
        const QCborMap node = setup.createdNode();
        QCOMPARE(node.value(u"subtitle"_qs).toString(), u"Личная тренировка · Пётр Сидоров · U14 Север"_qs);
        const QCborMap payload = node.value(u"payload"_qs).toMap();
        QVERIFY(payload.value(u"personal_session"_qs).isTrue());
        QCOMPARE(payload.value(u"player_id"_qs), QCborValue(34));
        QCOMPARE(payload.value(u"player_name"_qs).toString(), u"Пётр Сидоров"_qs);
        QVERIFY(payload.value(u"calendar_training_id"_qs).isNull());
        QCOMPARE(keysOf(payload).indexOf(u"player_name"_qs), keysOf(payload).indexOf(u"player_id"_qs) + 1);

        const QCborMap body = setup.aiBody();
        QCOMPARE(body.value(u"conversation_id"_qs).toString(), u"tracker_auto_personal_57"_qs);
        QCOMPARE(body.value(u"q"_qs).toString(), dataText(u"tracker_ai_archive/expected_personal_prompt.txt"_qs));
        const QCborMap context = setup.aiContext();
        QCOMPARE(context.value(u"scope"_qs).toString(), u"personal_training_report"_qs);
        QCOMPARE(keysOf(context).mid(5, 4),
                 (QStringList{u"team_id"_qs, u"team_name"_qs, u"player_id"_qs, u"player_name"_qs}));

        const QString text = result->value().body;
        QVERIFY(text.startsWith(u"АНАЛИЗ ИИ\n\nДата: 03.05.2024\nТип: Личная тренировка\nИгрок: Пётр Сидоров\n"
                                "Команда: U14 Север\nRadedad-сессии: #57\nДлительность: 00:25:00\n\n"_qs));
        QVERIFY(text.contains(u"\n• Дистанция: 1.2 км\n• Средняя дистанция: 1.2 км\n"_qs));
        QVERIFY(text.contains(u"\n• Пульс: средний 139.4 bpm · максимум 176 bpm · 900 измерений\n\nРАЗБОР"_qs));
        QVERIFY(!text.contains(u"Игроков в отчёте"_qs));
        QVERIFY(!text.contains(u"ИГРОКИ"_qs));
    }

    void personalTrainingWithoutAName()
    {
        Setup setup;
        setup.scriptPersonalTraining();
        QCborMap sessions = OrderedJson::parse(dataText(u"tracker_ai_archive/personal_sessions.json"_qs).toUtf8())->toMap();
        QCborMap session = sessions.value(u"sessions"_qs).toArray().at(0).toMap();
        session.remove(u"player_name"_qs);
        sessions.insert(u"sessions"_qs, list({session}));
        setup.server.on(personalSessionsPath, reply(sessions));
        const auto result = finish(setup.service->archiveTraining(3, std::nullopt, true, {57}, 7, u"U14 Север"_qs, 5));
        QVERIFY(result && result->ok());
        QVERIFY(result->value().title.endsWith(u" · Игрок"_qs));
        QVERIFY(result->value().body.contains(u"\nИгрок: не определён\n"_qs));
        QVERIFY(setup.aiBody().value(u"q"_qs).toString().startsWith(
            u"Составь расширенный итоговый анализ завершённой ЛИЧНОЙ тренировки игрока для"_qs));
        const QCborMap payload = setup.createdNode().value(u"payload"_qs).toMap();
        QVERIFY(!payload.contains(u"player_name"_qs));
        QVERIFY(!payload.contains(u"player_id"_qs));
    }

    void aiServiceAddressIsASetting()
    {
        Setup setup;
        setup.scriptTeamTraining();
        ScriptedHttpServer aiServer;
        aiServer.on(chatPath, reply(map({{u"answer"_qs, u"С отдельного сервера."_qs}})));
        setup.endpoints.set(Endpoints::aiBaseKey, aiServer.baseUrl());
        const TrackerWorkspaceAiArchiveService service;
        const auto result = finish(service.archiveTraining(3, mayThird, false, {812}, 7, {}, 5));
        QVERIFY(result && result->ok());
        QCOMPARE(aiServer.requestCount(chatPath), 1);
        QCOMPARE(setup.server.requestCount(chatPath), 0);
    }
};

VELMORANDA_TEST(TrackerWorkspaceAiArchiveTest)
#include "tracker_workspace_ai_archive_test.moc"
