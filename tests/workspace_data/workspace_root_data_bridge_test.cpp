#include "core/json/ordered_json.h"
#include "presentation/workspace_os/workspace_root_data_bridge.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"
#include "tests/workspace_data/workspace_test_support.h"

#include <QJsonArray>
#include <QTest>

using testing::ScriptedReply;
using workspace_testing::api;
using workspace_testing::finish;
using workspace_testing::map;
using workspace_testing::queryPairs;
using Nodes = QList<WorkspaceFinderNode>;
using Rows = WorkspaceRootDataBridge::Rows;

namespace {

QStringList nodeIds(const Nodes &nodes)
{
    QStringList ids;
    for (const auto &node : nodes)
        ids.append(node.id());
    return ids;
}

QStringList titles(const Nodes &nodes)
{
    QStringList result;
    for (const auto &node : nodes)
        result.append(node.title());
    return result;
}

QStringList subtitles(const Nodes &nodes)
{
    QStringList result;
    for (const auto &node : nodes)
        result.append(node.subtitle());
    return result;
}

const WorkspaceFinderNode *findNode(const Nodes &nodes, const QString &id)
{
    for (const auto &node : nodes) {
        if (node.id() == id)
            return &node;
    }
    return nullptr;
}

quint32 fnv(const QString &text)
{
    quint32 hash = 2166136261u;
    for (const QChar unit : text) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    return hash;
}

const Rows oneTeam{map({{"id", 4}, {"name", QStringLiteral("U12")}})};
const Rows twoTeams{map({{"id", 4}, {"name", QStringLiteral("U12")}}), map({{"team_id", 6}, {"team_name", QStringLiteral("U14")}})};

} // namespace

class WorkspaceRootDataBridgeTest : public workspace_testing::ServerTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void trainingsAreTheTrainingLikeEvents()
    {
        m_server->on(api("/get_team_events.php"), ScriptedReply::fromFile(QStringLiteral("workspace_data/team_events.json")));
        const WorkspaceRootDataBridge bridge(3, oneTeam, {}, {});
        const Nodes trainings = finish(bridge.loadFolder(QStringLiteral("trainings")));
        QCOMPARE(nodeIds(trainings), QStringList({"real:calendar:4:102", "real:calendar:4:105", "real:calendar:4:101"}));
        QCOMPARE(titles(trainings), QStringList({"Тренировочный матч", "Тренировка", "Тренировка"}));
        QCOMPARE(subtitles(trainings), QStringList({"05.03.2025 · Товарищеская игра", "04.03.2025 · Тренировка",
                                                    "03.03.2025 · Зал №2 · ОФП / Зал"}));
        const WorkspaceFinderNode &gym = trainings.at(2);
        QCOMPARE(gym.kind(), WorkspaceFinderNodeKind::training);
        QCOMPARE(gym.moduleKey(), std::optional<QString>(QStringLiteral("calendar")));
        QVERIFY(gym.isSystem() && gym.isFolder());
        QVERIFY(!gym.parentId().has_value());
        QCOMPARE(QString::fromUtf8(OrderedJson::write(*gym.payload())),
                 QStringLiteral("{\"id\":101,\"title\":\"\",\"type\":\"gym\",\"start_at\":\"2025-03-03 10:00:00\","
                                "\"location\":\"Зал №2\",\"team_id\":4,\"team_name\":\"U12\",\"_workspace_real_record\":true,"
                                "\"_workspace_section\":\"calendar\",\"_workspace_entity_type\":\"training\","
                                "\"_workspace_entity_id\":\"101\",\"_workspace_entity_folder\":true,"
                                "\"_workspace_entity_folder_parent\":\"trainings\"}"));
        QCOMPARE(gym.createdAt(), QDateTime(QDate(2025, 3, 3), QTime(10, 0), Qt::LocalTime));
        QCOMPARE(gym.updatedAt(), gym.createdAt());
        // The zone of an event time is converted, and the date is shown as converted.
        QCOMPARE(trainings.at(1).createdAt(), QDateTime(QDate(2025, 3, 4), QTime(6, 0), Qt::UTC));
    }

    void calendarHasEveryEvent()
    {
        m_server->on(api("/get_team_events.php"), ScriptedReply::fromFile(QStringLiteral("workspace_data/team_events.json")));
        const Nodes calendar = finish(WorkspaceRootDataBridge(3, oneTeam, {}, {}).loadFolder(QStringLiteral("calendar")));
        QCOMPARE(calendar.size(), 7);
        const WorkspaceFinderNode *camp = findNode(calendar, QStringLiteral("real:calendar:4:104"));
        QVERIFY(camp);
        QCOMPARE(camp->title(), QStringLiteral("Событие"));
        QCOMPARE(camp->subtitle(), QStringLiteral("01.03.2025 · Сочи · camp"));
        QCOMPARE(camp->kind(), WorkspaceFinderNodeKind::calendar);
        QCOMPARE(camp->payload()->value(QStringLiteral("_workspace_entity_folder_parent")).toString(), QStringLiteral("calendar"));
        const WorkspaceFinderNode &last = calendar.last();
        QCOMPARE(last.title(), QStringLiteral("Разбор"));
        QVERIFY(!last.createdAt().isValid()); // "14.03.2025" is no date
        QCOMPARE(last.subtitle(), QStringLiteral("Теория"));
        // A row without an id is named by a stable hash of its date and its position.
        QVERIFY(findNode(calendar, QStringLiteral("real:calendar:4:%1:5").arg(fnv(QStringLiteral("2025-03-06")))));
        const Nodes again = finish(WorkspaceRootDataBridge(3, oneTeam, {}, {}).loadFolder(QStringLiteral("calendar")));
        QCOMPARE(nodeIds(again), nodeIds(calendar));
    }

    void matchesWithSeveralTeamsNameTheirTeam()
    {
        m_server->on(api("/get_team_matches.php"), ScriptedReply::fromFile(QStringLiteral("workspace_data/team_matches.json")));
        const Nodes matches = finish(WorkspaceRootDataBridge(3, twoTeams, {}, {}).loadFolder(QStringLiteral("matches")));
        QCOMPARE(matches.size(), 6);
        QCOMPARE(m_server->requestCount(api("/get_team_matches.php")), 2);
        const WorkspaceFinderNode *spartak = findNode(matches, QStringLiteral("real:matches:6:501"));
        QVERIFY(spartak);
        QCOMPARE(spartak->title(), QStringLiteral("Матч · Спартак"));
        QCOMPARE(spartak->subtitle(), QStringLiteral("20.02.2025 · 2:1 · U14"));
        QCOMPARE(findNode(matches, QStringLiteral("real:matches:4:502"))->title(), QStringLiteral("Матч"));
        QCOMPARE(matches.first().createdAt(), QDateTime(QDate(2025, 2, 27), QTime(15, 0), Qt::LocalTime));
        QCOMPARE(matches.last().createdAt(), QDateTime(QDate(2025, 2, 20), QTime(15, 0), Qt::LocalTime));

        const Nodes single = finish(WorkspaceRootDataBridge(3, oneTeam, {}, {}).loadFolder(QStringLiteral("matches")));
        QCOMPARE(findNode(single, QStringLiteral("real:matches:4:501"))->subtitle(), QStringLiteral("20.02.2025 · 2:1"));
        QCOMPARE(findNode(single, QStringLiteral("real:matches:4:501"))->payload()->value(QStringLiteral("_workspace_entity_id")).toString(),
                 QStringLiteral("501"));
    }

    void aFailingTeamContributesNothing()
    {
        m_server->enqueue(api("/get_team_matches.php"), ScriptedReply::html(500));
        m_server->enqueue(api("/get_team_matches.php"), ScriptedReply::fromFile(QStringLiteral("workspace_data/team_matches.json")));
        const Nodes matches = finish(WorkspaceRootDataBridge(3, twoTeams, {}, {}).loadFolder(QStringLiteral("matches")));
        QCOMPARE(matches.size(), 3);
        const QString team = matches.first().id().section(u':', 2, 2);
        for (const auto &node : matches)
            QCOMPARE(node.id().section(u':', 2, 2), team);
    }

    void scopeTeamNarrowsEveryFolder()
    {
        m_server->on(api("/get_team_matches.php"), ScriptedReply::json(QJsonObject{{"matches", QJsonArray{QJsonObject{{"id", 1}}}}}));
        const Nodes scoped = finish(WorkspaceRootDataBridge(3, twoTeams, {}, {}, 6).loadFolder(QStringLiteral("matches")));
        QCOMPARE(nodeIds(scoped), QStringList({"real:matches:6:1"}));
        QCOMPARE(scoped.first().subtitle(), QString());

        const Nodes synthetic = finish(WorkspaceRootDataBridge(3, twoTeams, {}, {}, 9, QStringLiteral("Сборная")).loadFolder(QStringLiteral("matches")));
        QCOMPARE(nodeIds(synthetic), QStringList({"real:matches:9:1"}));
        QCOMPARE(synthetic.first().payload()->value(QStringLiteral("team_name")).toString(), QStringLiteral("Сборная"));
        QCOMPARE(queryPairs(m_server->lastRequest(api("/get_team_matches.php"))), QStringList({"team_id=9"}));

        const Nodes all = finish(WorkspaceRootDataBridge(3, twoTeams, {}, {}, 0).loadFolder(QStringLiteral("matches")));
        QCOMPARE(all.size(), 2);
    }

    void testingFolder()
    {
        m_server->on(api("/get_testing_sessions.php"),
                     ScriptedReply::json(QJsonObject{{"sessions", QJsonArray{QJsonObject{{"session_id", 7}, {"test_date", "2025-01-20"}, {"stage", "U12"}}}}}));
        const Nodes testing = finish(WorkspaceRootDataBridge(3, oneTeam, {}, {}).loadFolder(QStringLiteral("testing")));
        QCOMPARE(nodeIds(testing), QStringList({"real:testing:4:7"}));
        QCOMPARE(testing.first().title(), QStringLiteral("Тестирование"));
        QCOMPARE(testing.first().subtitle(), QStringLiteral("20.01.2025 · U12"));
        QVERIFY(!testing.first().isFolder());
        QCOMPARE(queryPairs(m_server->lastRequest(api("/get_testing_sessions.php"))),
                 QStringList({"team_id=4", "club_id=3", "category=physical"}));
    }

    void trackerSessions()
    {
        m_server->on(api("/tracker/get_tracker_sessions.php"), ScriptedReply::fromFile(QStringLiteral("workspace_data/tracker_sessions.json")));
        const Nodes sessions = finish(WorkspaceRootDataBridge(3, oneTeam, {}, {}).loadFolder(QStringLiteral("tracker")));
        QCOMPARE(queryPairs(m_server->lastRequest(api("/tracker/get_tracker_sessions.php"))),
                 QStringList({"team_id=4", "limit=120", "include_personal=1", "include_player_sessions=1"}));
        // "tracker_session_id" names the entity but not the row: that row's id is its date hash.
        const QString sprints = QStringLiteral("real:tracker:4:%1:2").arg(fnv(QStringLiteral("2025-02-28")));
        QCOMPARE(nodeIds(sessions), QStringList({"real:tracker:4:901", "real:tracker:4:900", sprints, "real:tracker:4:903"}));
        QCOMPARE(titles(sessions), QStringList({"Сессия · Иванов", "Radedad сессия", "Спринты", "Radedad сессия"}));
        QCOMPARE(subtitles(sessions), QStringList({"02.03.2025 · 3000 м", "01.03.2025 · 4521 м · 28.4 км/ч", "28.02.2025", QString()}));
        QCOMPARE(sessions.at(2).payload()->value(QStringLiteral("_workspace_entity_id")).toString(), QStringLiteral("902"));
        QVERIFY(sessions.first().isFolder());
        QCOMPARE(sessions.first().kind(), WorkspaceFinderNodeKind::tracker);

        m_server->on(api("/tracker/get_tracker_sessions.php"), ScriptedReply::json(QJsonArray{QJsonObject{{"id", 1}}}));
        QCOMPARE(finish(WorkspaceRootDataBridge(3, oneTeam, {}, {}).loadFolder(QStringLiteral("tracker"))).size(), 1);
        m_server->on(api("/tracker/get_tracker_sessions.php"), ScriptedReply::json(QJsonObject{{"list", QJsonArray{QJsonObject{{"id", 1}}}}}));
        QVERIFY(finish(WorkspaceRootDataBridge(3, oneTeam, {}, {}).loadFolder(QStringLiteral("tracker"))).isEmpty());
    }

    void documentsAndMedicalRecords()
    {
        m_server->on(api("/medical/get_medical_records.php"), ScriptedReply::fromFile(QStringLiteral("workspace_data/medical_records.json")));
        m_server->on(api("/get_trainer_documents.php"), ScriptedReply::fromFile(QStringLiteral("workspace_data/trainer_documents.json")));
        const Rows players{map({{"id", 5}, {"first_name", QStringLiteral("Иван")}, {"last_name", QStringLiteral("Сидоров")}})};
        const Rows trainers{map({{"trainer_id", 7}, {"first_name", QStringLiteral("Иван")}, {"last_name", QStringLiteral("Петров")}}),
                            map({{"name", QStringLiteral("Без id")}})};
        const WorkspaceRootDataBridge bridge(3, oneTeam, players, trainers);

        const Nodes documents = finish(bridge.loadFolder(QStringLiteral("documents")));
        QCOMPARE(m_server->requestCount(api("/get_trainer_documents.php")), 1);
        QCOMPARE(nodeIds(documents).mid(0, 3), QStringList({"real:documents:trainer:7:41", "real:documents:player:5:73",
                                                            "real:documents:player:5:71"}));
        const WorkspaceFinderNode *contract = findNode(documents, QStringLiteral("real:documents:trainer:7:41"));
        QCOMPARE(contract->subtitle(), QStringLiteral("Петров Иван · Договор · 11.02.2025"));
        QCOMPARE(contract->moduleKey(), std::optional<QString>(QStringLiteral("trainers")));
        QCOMPARE(contract->payload()->value(QStringLiteral("_workspace_trainer")).toMap().value(QStringLiteral("trainer_id")).toInteger(), 7);
        const WorkspaceFinderNode *scan = findNode(documents, QStringLiteral("real:documents:player:5:73"));
        QCOMPARE(scan->subtitle(), QStringLiteral("Сидоров Иван · Документ · 11.02.2025"));
        QCOMPARE(scan->kind(), WorkspaceFinderNodeKind::document);
        QCOMPARE(scan->moduleKey(), std::optional<QString>(QStringLiteral("players")));
        QVERIFY(!findNode(documents, QStringLiteral("real:documents:player:5:72")));
        QCOMPARE(documents.size(), 4); // the licence without a date comes last
        QCOMPARE(documents.last().title(), QStringLiteral("Лицензия"));

        const Nodes medical = finish(bridge.loadFolder(QStringLiteral("medical")));
        QCOMPARE(medical.size(), 4);
        const WorkspaceFinderNode *examination = findNode(medical, QStringLiteral("real:medical:player:5:72"));
        QVERIFY(examination);
        QCOMPARE(examination->kind(), WorkspaceFinderNodeKind::medical);
        QCOMPARE(examination->payload()->value(QStringLiteral("_workspace_entity_type")).toString(), QStringLiteral("medical_record"));
        QCOMPARE(findNode(medical, QStringLiteral("real:medical:player:5:74"))->title(), QStringLiteral("Запись медкарты"));
    }

    void aFailedMedicalReadHidesOnlyThatPlayer()
    {
        m_server->enqueue(api("/medical/get_medical_records.php"), ScriptedReply::html(502));
        m_server->enqueue(api("/medical/get_medical_records.php"), ScriptedReply::fromFile(QStringLiteral("workspace_data/medical_records.json")));
        const Rows players{map({{"id", 5}}), map({{"id", 6}})};
        const Nodes medical = finish(WorkspaceRootDataBridge(3, oneTeam, players, {}).loadFolder(QStringLiteral("medical")));
        QCOMPARE(medical.size(), 4);
    }

    void linkFolders_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("modules");
        QTest::newRow("reports") << QStringLiteral("reports") << QStringList({"smart:reports:tracker", "smart:reports:testing", "smart:reports:attendance"})
                                 << QStringList({"tracker", "testing", "attendance"});
        QTest::newRow("video") << QStringLiteral("video") << QStringList({"smart:video:analysis", "smart:video:lessons"})
                               << QStringList({"videoAnalysis", "videoLessons"});
        QTest::newRow("chat") << QStringLiteral("chat") << QStringList({"smart:chat:open"}) << QStringList({"chat"});
        QTest::newRow("parents") << QStringLiteral("parents") << QStringList({"smart:parents:open"}) << QStringList({"parents"});
        QTest::newRow("journal") << QStringLiteral("journal") << QStringList() << QStringList();
        QTest::newRow("schemes") << QStringLiteral("schemes") << QStringList() << QStringList();
        QTest::newRow("empty") << QString() << QStringList() << QStringList();
        QTest::newRow("other case") << QStringLiteral("Reports") << QStringList() << QStringList();
    }

    void linkFolders()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, modules);
        const Nodes nodes = finish(WorkspaceRootDataBridge(3, oneTeam, {}, {}).loadFolder(key));
        QCOMPARE(nodeIds(nodes), ids);
        QStringList moduleKeys;
        for (const auto &node : nodes) {
            moduleKeys.append(node.moduleKey().value_or(QString()));
            QVERIFY(node.isSystem() && !node.payload() && !node.createdAt().isValid());
        }
        QCOMPARE(moduleKeys, modules);
        QCOMPARE(m_server->requests().size(), 0);
    }

    void planLibraryRoot()
    {
        m_server->on(api("/list_plan_folders.php"), ScriptedReply::fromFile(QStringLiteral("workspace_data/plan_folders.json")));
        m_server->on(api("/get_latest_training_plans.php"), ScriptedReply::fromFile(QStringLiteral("workspace_data/team_plans.json")));
        m_server->on(api("/list_training_graphics.php"), ScriptedReply::fromFile(QStringLiteral("workspace_data/training_graphics.json")));
        const WorkspaceRootDataBridge bridge(3, oneTeam, {}, {});
        const Nodes root = finish(bridge.loadFolder(QStringLiteral("plans")));
        QCOMPARE(nodeIds(root), QStringList({"plan-folder:1", "plan-folder:8", "plan-folder:2", "real:plans:4:302", "real:plans:4:303",
                                             "training-graphic:4:0", "training-graphic:4:1", "training-graphic:4:55"}));
        QCOMPARE(subtitles(root).mid(0, 3), QStringList({"2 планов · 3 схем", "Планы-конспекты и схемы", "Планы-конспекты и схемы"}));
        QCOMPARE(root.at(0).payload()->value(QStringLiteral("_workspace_plan_folder_id")).toInteger(), 1);
        QCOMPARE(root.at(2).title(), QStringLiteral("Соревновательный"));
        QCOMPARE(root.at(3).title(), QStringLiteral("Удары"));
        QCOMPARE(root.at(3).payload()->value(QStringLiteral("_workspace_entity_id")).toString(), QStringLiteral("302"));
        QVERIFY(!root.at(3).payload()->contains(QStringLiteral("_workspace_entity_folder")));
        QCOMPARE(titles(root).mid(5), QStringList({"Угловой", "Штрафной", "Стенка"}));
        QCOMPARE(subtitles(root).mid(5), QStringList({"Схема · 01.03.2025", "Схема", "Схема"}));
        QCOMPARE(root.at(5).kind(), WorkspaceFinderNodeKind::plan);
        QCOMPARE(root.at(5).payload()->value(QStringLiteral("_workspace_plan_folder_id")).toInteger(), 0);

        QCOMPARE(QString::fromUtf8(m_server->lastRequest(api("/list_plan_folders.php")).body), QStringLiteral("{\"club_id\":3}"));
        QCOMPARE(QString::fromUtf8(m_server->lastRequest(api("/list_training_graphics.php")).body),
                 QStringLiteral("{\"club_id\":3,\"clubId\":3,\"team_id\":4,\"teamId\":4,\"folder_id\":0,\"folderId\":0}"));
    }

    void planLibrarySubFolders()
    {
        m_server->on(api("/list_plan_folders.php"), ScriptedReply::fromFile(QStringLiteral("workspace_data/plan_folders.json")));
        m_server->on(api("/get_latest_training_plans.php"), ScriptedReply::fromFile(QStringLiteral("workspace_data/team_plans.json")));
        m_server->on(api("/list_training_graphics.php"), ScriptedReply::json(QJsonObject{{"success", true}, {"graphics", QJsonArray{}}}));
        const WorkspaceRootDataBridge bridge(3, twoTeams, {}, {});
        const Nodes seven = finish(bridge.loadPlanLibraryFolder(7));
        QCOMPARE(nodeIds(seven), QStringList({"plan-folder:9", "real:plans:4:301", "real:plans:6:301"}));
        QCOMPARE(seven.at(1).subtitle(), QStringLiteral("02.03.2025 · Петров · U12"));
        const Nodes one = finish(bridge.loadPlanLibraryFolder(1));
        QCOMPARE(nodeIds(one), QStringList({"plan-folder:7"}));
        QCOMPARE(one.first().subtitle(), QStringLiteral("1 план"));
    }

    void planFoldersNeedAClearSuccess()
    {
        m_server->on(api("/list_plan_folders.php"), ScriptedReply::json(QJsonObject{{"success", 1}, {"tree", QJsonArray{QJsonObject{{"id", 1}}}}}));
        m_server->on(api("/get_latest_training_plans.php"), ScriptedReply::json(QJsonObject{{"plans", QJsonArray{}}}));
        m_server->on(api("/list_training_graphics.php"), ScriptedReply::json(QJsonObject{{"success", "true"}, {"items", QJsonArray{QJsonObject{}}}}));
        QVERIFY(finish(WorkspaceRootDataBridge(3, oneTeam, {}, {}).loadPlanLibraryFolder()).isEmpty());

        QVERIFY(finish(WorkspaceRootDataBridge(0, {}, {}, {}).loadPlanLibraryFolder()).isEmpty());
        QCOMPARE(m_server->requestCount(api("/list_plan_folders.php")), 1);
    }
};

VELMORANDA_TEST(WorkspaceRootDataBridgeTest)
#include "workspace_root_data_bridge_test.moc"
