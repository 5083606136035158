#include "core/json/ordered_json.h"
#include "core/utils/pref_utils.h"
#include "presentation/workspace_os/workspace_entity_data_bridge.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"
#include "tests/workspace_data/workspace_test_support.h"

#include <QCborArray>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using testing::ScriptedReply;
using workspace_testing::finish;
using workspace_testing::map;
using workspace_testing::queryPairs;
using Rows = WorkspaceEntityDataBridge::Rows;
using RowsCall = std::function<QCoro::Task<Result<Rows>>(const WorkspaceEntityDataBridge &)>;
Q_DECLARE_METATYPE(RowsCall)

namespace {

QCborValue json(const char *text)
{
    return OrderedJson::parse(QByteArray(text)).value_or(QCborValue());
}

QStringList ids(const Rows &rows)
{
    return workspace_testing::column(rows, QStringLiteral("id"));
}

QString writeFile(QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return file.fileName();
}

} // namespace

class WorkspaceEntityDataBridgeTest : public workspace_testing::ServerTestCase
{
    Q_OBJECT

private:
    WorkspaceEntityDataBridge m_bridge;

private Q_SLOTS:
    void readers_data()
    {
        QTest::addColumn<QCborMap>("record");
        QTest::addColumn<qint64>("teamId");
        QTest::addColumn<QString>("teamName");
        QTest::addColumn<qint64>("trainerId");
        QTest::newRow("padded text id") << map({{"team_id", QStringLiteral("12 ")}}) << qint64(12) << QStringLiteral("Команда") << qint64(0);
        QTest::newRow("real truncated") << map({{"team_id", 12.9}, {"trainer_id", 7.5}}) << qint64(12) << QStringLiteral("Команда") << qint64(7);
        QTest::newRow("real beyond 64 bits") << map({{"team_id", 1e300}, {"trainer_id", -1e19}}) << qint64(0)
                                             << QStringLiteral("Команда") << qint64(0);
        QTest::newRow("unreadable first key wins") << map({{"team_id", QStringLiteral("abc")}, {"id", 5}})
                                                   << qint64(0) << QStringLiteral("Команда") << qint64(5);
        QTest::newRow("null name passes on") << map({{"team_name", QCborValue(nullptr)}, {"name", QStringLiteral("U12")}})
                                             << qint64(0) << QStringLiteral("U12") << qint64(0);
        QTest::newRow("blank name does not pass on") << map({{"team_name", QStringLiteral("  ")}, {"name", QStringLiteral("U12")}})
                                                     << qint64(0) << QStringLiteral("Команда") << qint64(0);
        QTest::newRow("text null is empty") << map({{"teamName", QStringLiteral("null")}, {"trainer_id", QCborValue(nullptr)},
                                                    {"user_id", QStringLiteral("15")}})
                                            << qint64(0) << QStringLiteral("Команда") << qint64(15);
    }

    void readers()
    {
        QFETCH(QCborMap, record);
        QFETCH(qint64, teamId);
        QFETCH(QString, teamName);
        QFETCH(qint64, trainerId);
        QCOMPARE(WorkspaceEntityDataBridge::teamId(record), teamId);
        QCOMPARE(WorkspaceEntityDataBridge::teamName(record), teamName);
        QCOMPARE(WorkspaceEntityDataBridge::trainerId(record), trainerId);
    }

    void listAndMapFindTheirRows()
    {
        QVERIFY(WorkspaceEntityDataBridge::list(json("{\"data\":{\"items\":[{\"id\":1}]}}"), {}).isEmpty());
        QCOMPARE(ids(WorkspaceEntityDataBridge::list(json("{\"items\":[{\"id\":2}],\"events\":[{\"id\":1}]}"),
                                                     {QStringLiteral("events")})),
                 QStringList({"1"}));
        QCOMPARE(ids(WorkspaceEntityDataBridge::list(json("[{\"id\":1},5,\"x\"]"), {})), QStringList({"1"}));
        QCOMPARE(ids(WorkspaceEntityDataBridge::list(json("{\"events\":{\"id\":9},\"items\":[{\"id\":3}]}"),
                                                     {QStringLiteral("events")})),
                 QStringList({"3"}));
        QVERIFY(WorkspaceEntityDataBridge::list(WorkspaceEntityDataBridge::decode(QStringLiteral("<html>")), {}).isEmpty());

        const QCborValue reply = json("{\"success\":true,\"profile\":{\"id\":3}}");
        QCOMPARE(WorkspaceEntityDataBridge::map(reply, {QStringLiteral("profile")}), map({{"id", 3}}));
        QCOMPARE(WorkspaceEntityDataBridge::map(reply, {QStringLiteral("user")}), reply.toMap());
        QVERIFY(WorkspaceEntityDataBridge::map(json("[1]")).isEmpty());
    }

    void rowReadsAskTheirEndpoints_data()
    {
        QTest::addColumn<RowsCall>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QByteArray>("reply");

        QTest::newRow("team events") << RowsCall([](const WorkspaceEntityDataBridge &b) { return b.loadTeamEvents(0); })
                                     << QStringLiteral("/api/get_team_events.php") << QStringList({"team_id=0"})
                                     << QByteArray("{\"events\":[{\"id\":1}],\"items\":[{\"id\":2}]}");
        QTest::newRow("team matches") << RowsCall([](const WorkspaceEntityDataBridge &b) { return b.loadTeamMatches(4); })
                                      << QStringLiteral("/api/get_team_matches.php") << QStringList({"team_id=4"})
                                      << QByteArray("{\"matches\":[{\"id\":1}]}");
        QTest::newRow("team testing") << RowsCall([](const WorkspaceEntityDataBridge &b) { return b.loadTeamTesting(3, 4); })
                                      << QStringLiteral("/api/get_testing_sessions.php")
                                      << QStringList({"team_id=4", "club_id=3", "category=physical"})
                                      << QByteArray("{\"sessions\":[{\"id\":1}]}");
        QTest::newRow("team plans") << RowsCall([](const WorkspaceEntityDataBridge &b) { return b.loadTeamPlans(3, 4); })
                                    << QStringLiteral("/api/get_latest_training_plans.php")
                                    << QStringList({"team_id=4", "club_id=3", "limit=500"})
                                    << QByteArray("{\"result\":[{\"id\":1}]}");
        QTest::newRow("trainer plans") << RowsCall([](const WorkspaceEntityDataBridge &b) { return b.loadTrainerPlans(3, 7); })
                                       << QStringLiteral("/api/get_latest_training_plans.php")
                                       << QStringList({"club_id=3", "trainer_id=7", "limit=500"})
                                       << QByteArray("{\"plans\":[{\"id\":1}]}");
        QTest::newRow("trainer documents") << RowsCall([](const WorkspaceEntityDataBridge &b) { return b.loadTrainerDocuments(3, 7); })
                                           << QStringLiteral("/api/get_trainer_documents.php")
                                           << QStringList({"trainer_id=7", "club_id=3"}) << QByteArray("[{\"id\":1}]");
        QTest::newRow("trainer health") << RowsCall([](const WorkspaceEntityDataBridge &b) { return b.loadTrainerHealth(0, 0); })
                                        << QStringLiteral("/api/get_trainer_medical_records.php")
                                        << QStringList({"trainer_id=0", "club_id=0"}) << QByteArray("{\"records\":[{\"id\":1}]}");
        QTest::newRow("trainer attendance") << RowsCall([](const WorkspaceEntityDataBridge &b) { return b.loadTrainerAttendance(3, 7); })
                                            << QStringLiteral("/api/get_trainer_attendance.php")
                                            << QStringList({"trainer_id=7", "club_id=3"}) << QByteArray("{\"data\":[{\"id\":1}]}");
    }

    void rowReadsAskTheirEndpoints()
    {
        QFETCH(RowsCall, call);
        QFETCH(QString, path);
        QFETCH(QStringList, query);
        QFETCH(QByteArray, reply);
        m_server->on(path, ScriptedReply::raw(reply));
        const Result<Rows> rows = finish(call(m_bridge));
        QVERIFY2(rows.ok(), qPrintable(rows.error()));
        QCOMPARE(ids(*rows), QStringList({"1"}));
        const auto request = m_server->lastRequest(path);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(queryPairs(request), query);
    }

    // A read that fails must not look like an empty list: a caller that mirrors the rows
    // would otherwise delete its mirrors.
    void failedReadsAreFailures_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("html error page") << ScriptedReply::html(502) << QStringLiteral("Ошибка сервера (код 502)");
        QTest::newRow("html with 200") << ScriptedReply::html(200) << QStringLiteral("Сервер вернул некорректный ответ");
        QTest::newRow("empty 200") << ScriptedReply::raw("") << QStringLiteral("Сервер вернул пустой ответ");
        QTest::newRow("json error object") << ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Нет прав"}})
                                           << QStringLiteral("Нет прав");
        QTest::newRow("500 json") << ScriptedReply::json(QJsonObject{{"error", "db down"}}, 500) << QStringLiteral("db down");
        QTest::newRow("dropped") << ScriptedReply::drop() << QStringLiteral("Ошибка сети. Проверьте подключение к интернету");
        QTest::newRow("bare text") << ScriptedReply::raw("\"ok\"") << QStringLiteral("Сервер вернул некорректный ответ");
        QTest::newRow("null") << ScriptedReply::raw("null") << QStringLiteral("Сервер вернул некорректный ответ");
        QTest::newRow("success false as text") << ScriptedReply::raw(R"({"success":"false","data":[{"id":1}]})")
                                               << QStringLiteral("Не удалось загрузить данные");
        QTest::newRow("success 0 with a reason") << ScriptedReply::raw(R"({"success":0,"error":"Нет доступа"})")
                                                 << QStringLiteral("Нет доступа");
    }

    void failedReadsAreFailures()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        m_server->on(QStringLiteral("/api/get_trainer_documents.php"), reply);
        const Result<Rows> rows = finish(m_bridge.loadTrainerDocuments(3, 7));
        QVERIFY(!rows.ok());
        QCOMPARE(rows.error(), message);
    }

    void emptyRepliesAreEmptyLists()
    {
        m_server->enqueue(QStringLiteral("/api/get_trainer_documents.php"), ScriptedReply::json(QJsonObject{{"success", true}}));
        m_server->enqueue(QStringLiteral("/api/get_trainer_documents.php"), ScriptedReply::json(QJsonArray{}));
        for (int i = 0; i < 2; ++i) {
            const Result<Rows> rows = finish(m_bridge.loadTrainerDocuments(3, 7));
            QVERIFY(rows.ok());
            QVERIFY(rows->isEmpty());
        }
    }

    void rosterPrefersTheClubsOwnPlayers()
    {
        const Rows players{map({{"id", 1}, {"team_id", 4}}), map({{"id", 2}, {"teamId", QStringLiteral("4")}}),
                           map({{"id", 3}, {"team_id", 5}})};
        const auto local = finish(m_bridge.loadTeamRoster(players, map({{"id", 4}})));
        QCOMPARE(ids(*local), QStringList({"1", "2"}));
        QVERIFY(finish(m_bridge.loadTeamRoster(players, map({{"name", QStringLiteral("x")}})))->isEmpty());
        QCOMPARE(m_server->requests().size(), 0);

        m_server->on(QStringLiteral("/api/get_players_by_team.php"), ScriptedReply::raw("{\"members\":[{\"id\":8}]}"));
        const auto remote = finish(m_bridge.loadTeamRoster(players, map({{"team_id", 9}})));
        QCOMPARE(ids(*remote), QStringList({"8"}));
        QCOMPARE(queryPairs(m_server->lastRequest(QStringLiteral("/api/get_players_by_team.php"))), QStringList({"team_id=9"}));
    }

    void teamProfileSave()
    {
        const QString path = QStringLiteral("/api/update_team_profile.php");
        QCOMPARE(*finish(m_bridge.saveTeamProfile(QString(), QStringLiteral("   "), map({{"id", 4}}))), false);
        QCOMPARE(*finish(m_bridge.saveTeamProfile(QString(), QStringLiteral("U12"), map({{"name", QStringLiteral("U12")}}))), false);
        QCOMPARE(m_server->requestCount(path), 0);

        m_server->enqueue(path, ScriptedReply::json(QJsonObject{{"status", "ok"}}));
        QCOMPARE(*finish(m_bridge.saveTeamProfile(QStringLiteral("  "), QStringLiteral(" U12 "), map({{"id", 4}}))), true);
        const auto parts = workspace_testing::multipartParts(m_server->lastRequest(path));
        QCOMPARE(workspace_testing::partNames(parts), QStringList({"team_id", "team_name", "name", "category"}));
        QCOMPARE(workspace_testing::partText(parts, QStringLiteral("team_name")), QStringLiteral("U12"));
        QCOMPARE(workspace_testing::partText(parts, QStringLiteral("category")), QStringLiteral("Футбол"));

        m_server->enqueue(path, ScriptedReply::json(QJsonObject{{"success", 1}}));
        QCOMPARE(*finish(m_bridge.saveTeamProfile(QStringLiteral("Хоккей"), QStringLiteral("U12"), map({{"id", 4}}))), false);
        m_server->enqueue(path, ScriptedReply::raw("OK", "text/plain"));
        QCOMPARE(*finish(m_bridge.saveTeamProfile(QStringLiteral("Хоккей"), QStringLiteral("U12"), map({{"id", 4}}))), false);
        // A dropped connection is retried once by the network layer, so it is scripted for good.
        m_server->on(path, ScriptedReply::drop());
        QVERIFY(!finish(m_bridge.saveTeamProfile(QStringLiteral("Хоккей"), QStringLiteral("U12"), map({{"id", 4}}))).ok());
    }

    void trainerTeams()
    {
        const Rows club{map({{"id", 4}, {"name", QStringLiteral("A")}}), map({{"team_id", 7}}), map({{"id", 9}})};
        QCborMap trainer = map({{"teams", QCborArray()}});
        trainer.insert(QStringLiteral("team_ids"), json("[\"4\", 7, \"x\"]"));
        QCOMPARE(WorkspaceEntityDataBridge::trainerTeams(trainer, club), (Rows{club.at(0), club.at(1)}));

        QCborMap own = map({});
        own.insert(QStringLiteral("teams"), json("[{\"id\": 9}, 3]"));
        QCOMPARE(WorkspaceEntityDataBridge::trainerTeams(own, {}), Rows{map({{"id", 9}})});
        QVERIFY(WorkspaceEntityDataBridge::trainerTeams(map({{"name", QStringLiteral("x")}}), club).isEmpty());
        QCOMPARE(WorkspaceEntityDataBridge::trainerTeams(map({{"team_id", 9}, {"teamId", QStringLiteral("4")}}), club),
                 (Rows{club.at(0), club.at(2)}));
    }

    void trainerProfileIsMergedOverTheRecord()
    {
        const QString path = QStringLiteral("/api/get_trainer_profile.php");
        const QCborMap anonymous = map({{"name", QStringLiteral("Без id")}});
        QCOMPARE(finish(m_bridge.loadTrainerProfile(anonymous)), anonymous);
        QCOMPARE(m_server->requestCount(path), 0);

        m_server->enqueue(path, ScriptedReply::raw("{\"success\":true,\"profile\":{\"city\":\"Казань\",\"name\":\"Петров\"}}"));
        const QCborMap merged = finish(m_bridge.loadTrainerProfile(map({{"trainer_id", 7}, {"name", QStringLiteral("П.")}})));
        QCOMPARE(merged, map({{"trainer_id", 7}, {"name", QStringLiteral("Петров")}, {"city", QStringLiteral("Казань")}}));
        QCOMPARE(QString::fromUtf8(m_server->lastRequest(path).body), QStringLiteral("{\"trainer_id\":7}"));
        QCOMPARE(m_server->lastRequest(path).header("Content-Type"), QByteArray("application/json; charset=utf-8"));

        m_server->on(path, ScriptedReply::drop());
        QCOMPARE(finish(m_bridge.loadTrainerProfile(map({{"id", 7}}))), map({{"id", 7}}));
    }

    void trainerProfileSaveSendsTheActorFirst()
    {
        const QString path = QStringLiteral("/api/update_trainer_profile.php");
        m_server->on(path, ScriptedReply::json(QJsonObject{{"status", "success"}}));
        PrefUtils::setRole(QStringLiteral(" Тренер "));
        QCborMap fields;
        fields.insert(QStringLiteral("city"), QStringLiteral("Казань"));
        fields.insert(QStringLiteral("actor_role"), QStringLiteral("admin"));
        const auto saved = finish(m_bridge.saveTrainerProfile(fields, map({{"user_id", 7}})));
        QVERIFY(saved.ok() && *saved);
        QCOMPARE(QString::fromUtf8(m_server->lastRequest(path).body),
                 QStringLiteral("{\"trainer_id\":7,\"actor_user_id\":0,\"actor_role\":\"admin\",\"city\":\"Казань\"}"));

        PrefUtils::setUserId(12);
        finish(m_bridge.saveTrainerProfile({}, map({{"user_id", 7}})));
        QCOMPARE(QString::fromUtf8(m_server->lastRequest(path).body),
                 QStringLiteral("{\"trainer_id\":7,\"actor_user_id\":12,\"actor_role\":\"тренер\"}"));
        QCOMPARE(*finish(m_bridge.saveTrainerProfile({}, map({}))), false);
    }

    void scheduleMergesTeamsNewestFirst()
    {
        m_server->on(QStringLiteral("/api/get_team_events.php"),
                     ScriptedReply::raw("{\"events\":[{\"id\":1,\"start_at\":\"2025-03-01 18:00\",\"team_id\":99},"
                                        "{\"id\":2},{\"id\":3,\"date\":\"2025-03-05\"}]}"));
        const Rows club{map({{"id", 4}, {"name", QStringLiteral("A")}}), map({{"id", 5}, {"name", QStringLiteral("B")}})};
        QCborMap trainer;
        trainer.insert(QStringLiteral("team_ids"), json("[4, 5]"));
        const Rows rows = finish(m_bridge.loadTrainerSchedule(club, trainer));
        QCOMPARE(m_server->requestCount(QStringLiteral("/api/get_team_events.php")), 2);
        QCOMPARE(ids(rows), QStringList({"3", "3", "1", "1", "2", "2"}));
        QSet<qint64> teams;
        for (const QCborMap &row : rows)
            teams.insert(row.value(QStringLiteral("team_id")).toInteger());
        QCOMPARE(teams, (QSet<qint64>{4, 5}));
    }

    void testingAsksTeamsInTurnAndSkipsAFailure()
    {
        const QString path = QStringLiteral("/api/get_testing_sessions.php");
        m_server->enqueue(path, ScriptedReply::raw("{\"sessions\":[{\"id\":1}]}"));
        m_server->enqueue(path, ScriptedReply::html(500));
        m_server->enqueue(path, ScriptedReply::raw("{\"items\":[{\"id\":3,\"team_name\":\"старое\"}]}"));
        const Rows club{map({{"id", 4}}), map({{"id", 5}}), map({{"id", 6}, {"name", QStringLiteral("C")}})};
        QCborMap trainer;
        trainer.insert(QStringLiteral("team_ids"), json("[4, 5, 6]"));
        const Rows rows = finish(m_bridge.loadTrainerTesting(club, 3, trainer));
        QCOMPARE(ids(rows), QStringList({"1", "3"}));
        QCOMPARE(rows.at(1).value(QStringLiteral("team_name")).toString(), QStringLiteral("C"));
        QStringList asked;
        for (const auto &request : m_server->requests(path))
            asked.append(request.queryValue(QStringLiteral("team_id")));
        QCOMPARE(asked, QStringList({"4", "5", "6"}));
    }

    void trainerDocumentsUploadOneAfterAnother()
    {
        testing::ManualClock clock(QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC));
        PrefUtils::setUserId(12);
        QTemporaryDir dir;
        const QString windowsStyle = writeFile(dir, QStringLiteral("C:\\docs\\Паспорт.скан.pdf"), "PDF");
        const QString second = writeFile(dir, QStringLiteral(".env"), "X");
        const QString path = QStringLiteral("/api/trainer_hr/save_trainer_document.php");
        m_server->enqueue(path, ScriptedReply::json(QJsonObject{{"success", true}}));
        m_server->enqueue(path, ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Файл слишком большой"}}));

        const Status status = finish(m_bridge.uploadTrainerDocuments(3, {windowsStyle, QStringLiteral("  "), second}, 7));
        QVERIFY(!status.ok());
        QCOMPARE(status.error(), QStringLiteral("Файл слишком большой"));
        const auto requests = m_server->requests(path);
        QCOMPARE(requests.size(), 2);
        const auto parts = workspace_testing::multipartParts(requests.at(0));
        QCOMPARE(workspace_testing::partNames(parts),
                 QStringList({"record_id", "trainer_id", "club_id", "created_by", "title", "valid_until", "note", "remove_file",
                              "document_type", "document_number", "issued_by", "issue_date", "file"}));
        QCOMPARE(workspace_testing::partText(parts, QStringLiteral("title")), QStringLiteral("Паспорт.скан"));
        QCOMPARE(parts.last().fileName, QStringLiteral("Паспорт.скан.pdf"));
        QCOMPARE(workspace_testing::partText(parts, QStringLiteral("issue_date")), QStringLiteral("2025-03-05"));
        QCOMPARE(workspace_testing::partText(parts, QStringLiteral("document_type")), QStringLiteral("Файл"));
        QCOMPARE(workspace_testing::partText(workspace_testing::multipartParts(requests.at(1)), QStringLiteral("title")),
                 QStringLiteral(".env"));

        QVERIFY(finish(m_bridge.uploadTrainerDocuments(0, {windowsStyle}, 7)).ok());
        QVERIFY(finish(m_bridge.uploadTrainerDocuments(3, {}, 7)).ok());
        QCOMPARE(m_server->requestCount(path), 2);

        m_server->enqueue(path, ScriptedReply::raw("", "text/plain"));
        const Status unconfirmed = finish(m_bridge.uploadTrainerDocuments(3, {windowsStyle}, 7));
        QCOMPARE(unconfirmed.error(), QStringLiteral("Не удалось загрузить документ тренера"));
    }

    void trainerDocumentEdit()
    {
        const QString path = QStringLiteral("/api/trainer_hr/save_trainer_document.php");
        const Status missing = finish(m_bridge.updateTrainerDocument(3, {}, map({{"id", 0}}), 7));
        QCOMPARE(missing.error(), QStringLiteral("Не удалось определить документ тренера"));
        QCOMPARE(m_server->requestCount(path), 0);

        m_server->enqueue(path, ScriptedReply::json(QJsonObject{{"status", "ok"}}));
        TrainerDocumentEdit edit;
        edit.title = QStringLiteral("  ");
        edit.documentNumber = QStringLiteral(" 12 ");
        edit.note = QStringLiteral(" продлить ");
        QVERIFY(finish(m_bridge.updateTrainerDocument(3, edit, map({{"record_id", 41}}), 7)).ok());
        const auto parts = workspace_testing::multipartParts(m_server->lastRequest(path));
        QCOMPARE(workspace_testing::partNames(parts),
                 QStringList({"record_id", "trainer_id", "club_id", "title", "valid_until", "note", "remove_file",
                              "document_type", "document_number", "issued_by", "issue_date"}));
        QCOMPARE(workspace_testing::partText(parts, QStringLiteral("record_id")), QStringLiteral("41"));
        QCOMPARE(workspace_testing::partText(parts, QStringLiteral("title")), QStringLiteral("Документ"));
        QCOMPARE(workspace_testing::partText(parts, QStringLiteral("document_number")), QStringLiteral("12"));

        m_server->enqueue(path, ScriptedReply::json(QJsonObject{{"success", false}}));
        QCOMPARE(finish(m_bridge.updateTrainerDocument(3, edit, map({{"id", 41}}), 7)).error(),
                 QStringLiteral("Не удалось обновить документ тренера"));
    }
};

VELMORANDA_TEST(WorkspaceEntityDataBridgeTest)
#include "workspace_entity_data_bridge_test.moc"
