#include "presentation/workspace_os/workspace_player_data_browser_bridge.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"
#include "tests/workspace_data/workspace_test_support.h"

#include <QCborArray>
#include <QJsonArray>
#include <QTest>

using testing::ScriptedReply;
using workspace_testing::api;
using workspace_testing::column;
using workspace_testing::finish;
using workspace_testing::map;
using workspace_testing::queryPairs;
using Browser = WorkspacePlayerDataBrowserBridge;
using Rows = Browser::Rows;

class WorkspacePlayerDataBrowserBridgeTest : public workspace_testing::ServerTestCase
{
    Q_OBJECT

private:
    WorkspacePlayerDataBridge bridge() const { return WorkspacePlayerDataBridge(); }

private Q_SLOTS:
    void testingSessionsOfThreeCategories()
    {
        const QString path = api("/get_testing_sessions.php");
        m_server->enqueue(path, ScriptedReply::json(QJsonObject{{"sessions", QJsonArray{QJsonObject{{"id", 1}, {"test_date", "2025-01-10"}, {"category", "x"}}}}}));
        m_server->enqueue(path, ScriptedReply::json(QJsonArray{QJsonObject{{"id", 9}}}));
        m_server->enqueue(path, ScriptedReply::raw("Notice: x\n{\"items\":[{\"id\":3,\"test_date\":\"2025-02-01 10:00\"}]}", "text/html"));
        const auto rows = finish(Browser::loadTestingSessions(bridge(), 2, map({{"id", 5}, {"team_id", 4}, {"team_name", QStringLiteral("Юниоры u15-2")}})));
        QVERIFY(rows.ok());
        QCOMPARE(column(*rows, QStringLiteral("id")), QStringList({"3", "1"}));
        QCOMPARE(column(*rows, QStringLiteral("category")), QStringList({"tactical", "physical"}));
        QCOMPARE(column(*rows, QStringLiteral("stage")), QStringList({"U15", "U15"}));
        QStringList asked;
        for (const auto &request : m_server->requests(path))
            asked.append(queryPairs(request).join(u'&'));
        QCOMPARE(asked, QStringList({"club_id=2&team_id=4&category=physical&stage=U15",
                                     "club_id=2&team_id=4&category=technical&stage=U15",
                                     "club_id=2&team_id=4&category=tactical&stage=U15"}));

        QVERIFY(finish(Browser::loadTestingSessions(bridge(), 2, map({{"id", 5}})))->isEmpty());
        QCOMPARE(m_server->requestCount(path), 3);
    }

    void testingSessionsFailWhenARequestFails()
    {
        m_server->on(api("/get_testing_sessions.php"), ScriptedReply::drop());
        const auto rows = finish(Browser::loadTestingSessions(bridge(), 2, map({{"id", 5}, {"team_id", 4}})));
        QVERIFY(!rows.ok());
    }

    void stageComesFromTheFirstAgeGroup_data()
    {
        QTest::addColumn<QCborMap>("player");
        QTest::addColumn<QString>("stage");
        QTest::newRow("team name") << map({{"team_name", QStringLiteral("Академия U15")}}) << QStringLiteral("U15");
        QTest::newRow("three digits") << map({{"stage", QStringLiteral("u123")}}) << QStringLiteral("U12");
        QTest::newRow("stage before team") << map({{"age_group", QStringLiteral("U9")}, {"team_name", QStringLiteral("U17")}}) << QStringLiteral("U9");
        QTest::newRow("nothing") << map({{"team_name", QStringLiteral("Основа")}}) << QStringLiteral("U13");
    }

    void stageComesFromTheFirstAgeGroup()
    {
        QFETCH(QCborMap, player);
        QFETCH(QString, stage);
        player.insert(QStringLiteral("id"), 5);
        player.insert(QStringLiteral("team_id"), 4);
        m_server->on(api("/get_testing_sessions.php"), ScriptedReply::json(QJsonObject{}));
        QVERIFY(finish(Browser::loadTestingSessions(bridge(), 2, player)).ok());
        QCOMPARE(m_server->lastRequest(api("/get_testing_sessions.php")).queryValue(QStringLiteral("stage")), stage);
    }

    void enrichmentAddsThePlayersResults()
    {
        const QString path = api("/get_testing_matrix.php");
        m_server->enqueue(path, ScriptedReply::json(QJsonObject{
                                    {"tests", QJsonArray{QJsonObject{{"code", "run30"}, {"title", "Бег 30 м"}, {"unit", "с"}},
                                                         QJsonObject{{"code", "jump"}, {"name", "Прыжок"}}}},
                                    {"players", QJsonArray{QJsonObject{{"player_id", 4}},
                                                           QJsonObject{{"player_id", "5"},
                                                                       {"results", QJsonObject{{"run30", QJsonObject{{"result", 4.9}, {"grade", "A"}}},
                                                                                               {"jump", 210},
                                                                                               {"flex", "null"},
                                                                                               {"x", " "},
                                                                                               {"unknown", QJsonObject{{"value", "7"}}}}}}}}}));
        const QCborMap session = map({{"id", 88}, {"category", QStringLiteral("physical")}, {"test_date", QStringLiteral("2025-02-01 10:00:00")}});
        const QCborMap enriched = finish(Browser::enrichTestingSessionForPlayer(bridge(), 2, map({{"id", 5}, {"team_id", 4}}), session));
        QCOMPARE(queryPairs(m_server->lastRequest(path)), QStringList({"club_id=2", "team_id=4", "category=physical", "stage=U13",
                                                                       "test_date=2025-02-01", "session_id=88"}));
        const QCborArray results = enriched.value(QStringLiteral("workspace_results")).toArray();
        QStringList printed;
        for (const QCborValue &result : results) {
            const QCborMap r = result.toMap();
            QStringList fields;
            for (const char *key : {"code", "title", "value", "unit", "rating", "points", "status"})
                fields.append(r.value(QString::fromLatin1(key)).toString());
            printed.append(fields.join(u'|'));
        }
        QCOMPARE(printed, QStringList({"jump|Прыжок|210||||", "run30|Бег 30 м|4.9|с|||A", "unknown|unknown|7||||"}));
        QVERIFY(enriched.value(QStringLiteral("workspace_player_row")).isMap());

        m_server->enqueue(path, ScriptedReply::json(QJsonObject{{"players", QJsonArray{QJsonObject{{"id", 4}}}}}));
        const QCborMap without = finish(Browser::enrichTestingSessionForPlayer(bridge(), 2, map({{"id", 5}, {"team_id", 4}}), session));
        QVERIFY(without.value(QStringLiteral("workspace_results")).toArray().isEmpty());
        QVERIFY(!without.contains(QStringLiteral("workspace_player_row")));

        m_server->on(path, ScriptedReply::drop());
        QCOMPARE(finish(Browser::enrichTestingSessionForPlayer(bridge(), 2, map({{"id", 5}, {"team_id", 4}}), session)), session);
    }

    void matchesFromTheFirstPlayerEndpointThatAnswers()
    {
        m_server->on(api("/get_player_matches.php"), ScriptedReply::json(QJsonObject{{"matches", QJsonArray{}}}));
        m_server->on(api("/get_player_match_history.php"),
                     ScriptedReply::raw("Warning: x\n{\"data\":{\"result\":{\"matches\":[{\"id\":1,\"player_id\":99,\"match_date\":\"2025-01-01\"},"
                                        "{\"match_id\":2,\"match_date\":\"2025-02-01\",\"_workspace_entity_type\":\"game\"}]}}}",
                                        "text/html"));
        const Rows rows = finish(Browser::loadTeamMatches(bridge(), map({{"id", 5}, {"user_id", 50}, {"team_id", 4}})));
        QCOMPARE(column(rows, QStringLiteral("_workspace_entity_id")), QStringList({"2", "1"}));
        QCOMPARE(column(rows, QStringLiteral("_workspace_entity_type")), QStringList({"game", "match"}));
        QCOMPARE(column(rows, QStringLiteral("team_id")), QStringList({"4", "4"}));
        QCOMPARE(queryPairs(m_server->lastRequest(api("/get_player_matches.php"))), QStringList({"team_id=4", "player_id=5", "user_id=50"}));
        QCOMPARE(m_server->requestCount(api("/get_matches_by_player.php")), 0);
        QCOMPARE(m_server->requestCount(api("/get_team_matches.php")), 0);
    }

    void teamFallbackKeepsTheMatchesOfThePlayer()
    {
        m_server->on(api("/get_team_matches.php"),
                     ScriptedReply::json(QJsonObject{{"matches", QJsonArray{
                         QJsonObject{{"id", 1}, {"player_id", 7}, {"players", QJsonArray{5}}},
                         QJsonObject{{"id", 2}, {"players", QJsonArray{}}},
                         QJsonObject{{"id", 3}},
                         QJsonObject{{"id", 4}, {"lineup", QJsonArray{QJsonObject{{"footballer_id", "5"}}}}},
                         QJsonObject{{"id", 5}, {"player_ids", "7, 12, 5"}},
                         QJsonObject{{"id", 6}, {"squad", QJsonObject{{"a", 8}}}},
                         QJsonObject{{"id", 7}, {"roster", "  "}}}}}));
        const Rows rows = finish(Browser::loadTeamMatches(bridge(), map({{"id", 5}, {"team_id", 4}})));
        QCOMPARE(m_server->requestCount(api("/get_player_matches.php")), 1);
        QCOMPARE(m_server->requestCount(api("/get_matches_by_player.php")), 1);
        QStringList matchIds = column(rows, QStringLiteral("id"));
        matchIds.sort();
        QCOMPARE(matchIds, QStringList({"3", "4", "5", "7"}));
        QCOMPARE(queryPairs(m_server->lastRequest(api("/get_team_matches.php"))), QStringList({"team_id=4", "player_id=5"}));

        // When no match names the player, the team's matches are shown.
        m_server->on(api("/get_team_matches.php"), ScriptedReply::json(QJsonArray{QJsonObject{{"id", 1}, {"player_id", 7}}}));
        QCOMPARE(column(finish(Browser::loadTeamMatches(bridge(), map({{"id", 5}, {"team_id", 4}}))), QStringLiteral("id")), QStringList({"1"}));
    }

    void rowsAreFoundAtMostThreeKeysDeep()
    {
        m_server->on(api("/get_team_matches.php"),
                     ScriptedReply::raw("{\"data\":{\"result\":{\"items\":{\"rows\":[{\"id\":1}]}}}}"));
        QVERIFY(finish(Browser::loadTeamMatches(bridge(), map({{"team_id", 4}}))).isEmpty());
        m_server->on(api("/get_team_matches.php"), ScriptedReply::raw("{\"data\":{\"result\":{\"items\":[{\"id\":1}]}}}"));
        QCOMPARE(finish(Browser::loadTeamMatches(bridge(), map({{"team_id", 4}}))).size(), 1);
        QCOMPARE(m_server->requestCount(api("/get_player_matches.php")), 0); // no player ids: no player endpoints
    }

    void activityFromTheFirstSourceWithRows()
    {
        testing::ManualClock clock(QDateTime(QDate(2025, 3, 10), QTime(12, 0), Qt::UTC));
        m_server->on(api("/get_player_training_history.php"), ScriptedReply::json(QJsonObject{{"items", QJsonArray{}}}));
        m_server->on(api("/get_player_attendance_log.php"),
                     ScriptedReply::json(QJsonObject{{"attendance", QJsonObject{{"31", QJsonObject{{"status", "present"}, {"date", "2025-03-01"}}},
                                                                                {"32", QJsonObject{{"event_id", 320}, {"date", "2025-03-05"}}},
                                                                                {"33", "absent"}}}}));
        const Rows rows = finish(Browser::loadPlayerActivity(bridge(), map({{"id", 5}, {"team_id", 4}})));
        QCOMPARE(queryPairs(m_server->lastRequest(api("/get_player_training_history.php"))),
                 QStringList({"team_id=4", "player_id=5", "from=2024-03-10", "to=2025-03-11"}));
        QCOMPARE(column(rows, QStringLiteral("event_id")), QStringList({"320", "31", "33"}));
        QCOMPARE(column(rows, QStringLiteral("_workspace_entity_type")), QStringList({"training", "training", "training"}));
        QCOMPARE(column(rows, QStringLiteral("_workspace_entity_id")), QStringList({"320", "31", "33"}));
        QCOMPARE(m_server->requestCount(api("/get_team_events.php")), 0);
    }

    void activityFallsBackToTheTeamsEventsInTheWindow()
    {
        testing::ManualClock clock(QDateTime(QDate(2025, 3, 10), QTime(12, 0), Qt::UTC));
        m_server->on(api("/get_player_training_history.php"), ScriptedReply::drop());
        m_server->on(api("/get_player_attendance_log.php"), ScriptedReply::raw("not json", "text/plain"));
        m_server->on(api("/get_team_events.php"),
                     ScriptedReply::json(QJsonObject{{"events", QJsonArray{QJsonObject{{"id", 1}, {"start_at", "2025-03-09 10:00"}},
                                                                          QJsonObject{{"id", 2}, {"start_at", "2024-01-01"}},
                                                                          QJsonObject{{"id", 3}, {"start_at", "2025-03-12"}},
                                                                          QJsonObject{{"id", 4}},
                                                                          QJsonObject{{"id", 5}, {"date", "2024-12-31"}}}}}));
        const Rows rows = finish(Browser::loadPlayerActivity(bridge(), map({{"id", 5}, {"team_id", 4}})));
        QCOMPARE(column(rows, QStringLiteral("id")), QStringList({"1", "5", "4"}));
        QCOMPARE(queryPairs(m_server->lastRequest(api("/get_team_events.php"))), QStringList({"team_id=4"}));
        QVERIFY(finish(Browser::loadPlayerActivity(bridge(), map({{"team_id", 4}}))).isEmpty());
    }
};

VELMORANDA_TEST(WorkspacePlayerDataBrowserBridgeTest)
#include "workspace_player_data_browser_bridge_test.moc"
