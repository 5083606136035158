#include "presentation/workspace_os/workspace_entity_move_bridge.h"
#include "presentation/workspace_os/workspace_finder_node.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"
#include "tests/workspace_data/workspace_test_support.h"

#include <QTest>

using testing::ScriptedReply;
using workspace_testing::finish;
using workspace_testing::map;

namespace {

const QString updatePlayer = QStringLiteral("/api/update_player.php");

WorkspaceFinderNode node(WorkspaceFinderNodeKind kind, std::initializer_list<std::pair<QString, QCborValue>> payload)
{
    WorkspaceFinderNode::Fields fields;
    fields.payload = map(payload);
    return WorkspaceFinderNode(QStringLiteral("n"), QStringLiteral("N"), QString(), kind, fields);
}

} // namespace

class WorkspaceEntityMoveBridgeTest : public workspace_testing::ServerTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void onlyAPlayerOnATeamIsHandled()
    {
        const WorkspaceEntityMoveBridge bridge;
        const auto player = node(WorkspaceFinderNodeKind::player, {{"player_id", 4}});
        const auto folder = node(WorkspaceFinderNodeKind::folder, {{"team_id", 3}});
        const auto team = node(WorkspaceFinderNodeKind::team, {{"team_id", 3}});
        for (const auto &[dragged, target] : {std::pair{player, folder}, std::pair{team, team}, std::pair{folder, team}}) {
            const auto result = finish(bridge.move(dragged, target));
            QVERIFY(result.ok());
            QVERIFY(!result->handled && !result->ok);
            QVERIFY(result->message.isEmpty());
        }
        QCOMPARE(m_server->requests().size(), 0);
    }

    void idsAreReadFromThePayload_data()
    {
        QTest::addColumn<QCborMap>("playerPayload");
        QTest::addColumn<QCborMap>("teamPayload");
        QTest::addColumn<QStringList>("form");

        QTest::newRow("padded id text") << map({{"id", QStringLiteral(" 12 ")}}) << map({{"team_id", 3}})
                                        << QStringList({"id=12", "player_id=12", "team_id=3"});
        QTest::newRow("player_id wins, team id from id") << map({{"player_id", 5}, {"id", 99}}) << map({{"id", QStringLiteral("8")}})
                                                          << QStringList({"id=5", "player_id=5", "team_id=8"});
        QTest::newRow("a real team id is no id") << map({{"player_id", 5}}) << map({{"team_id", 3.0}}) << QStringList();
        QTest::newRow("null player id falls to id") << map({{"player_id", QCborValue(nullptr)}, {"id", 6}}) << map({{"team_id", 2}})
                                                    << QStringList({"id=6", "player_id=6", "team_id=2"});
        QTest::newRow("no player id") << map({{"name", QStringLiteral("Иванов")}}) << map({{"team_id", 2}}) << QStringList();
    }

    void idsAreReadFromThePayload()
    {
        QFETCH(QCborMap, playerPayload);
        QFETCH(QCborMap, teamPayload);
        QFETCH(QStringList, form);
        m_server->on(updatePlayer, ScriptedReply::json(QJsonObject{{"success", true}}));
        WorkspaceFinderNode::Fields playerFields;
        playerFields.payload = playerPayload;
        WorkspaceFinderNode::Fields teamFields;
        teamFields.payload = teamPayload;
        const auto result = finish(WorkspaceEntityMoveBridge().move(
            WorkspaceFinderNode(QStringLiteral("p"), QStringLiteral("P"), QString(), WorkspaceFinderNodeKind::player, playerFields),
            WorkspaceFinderNode(QStringLiteral("t"), QStringLiteral("T"), QString(), WorkspaceFinderNodeKind::team, teamFields)));
        QVERIFY(result.ok());
        QVERIFY(result->handled);
        if (form.isEmpty()) {
            QVERIFY(!result->ok);
            QCOMPARE(result->message, QStringLiteral("Не удалось определить игрока или команду"));
            QCOMPARE(m_server->requestCount(updatePlayer), 0);
        } else {
            QVERIFY(result->ok);
            QCOMPARE(workspace_testing::formPairs(m_server->lastRequest(updatePlayer)), form);
        }
    }

    void repliesDecideTheOutcome_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        const QString moved = QStringLiteral("Игрок переведён в команду");
        QTest::newRow("success true") << ScriptedReply::json(QJsonObject{{"success", true}}) << true << moved;
        QTest::newRow("ok true") << ScriptedReply::json(QJsonObject{{"ok", true}}) << true << moved;
        QTest::newRow("status success") << ScriptedReply::json(QJsonObject{{"status", "success"}}) << true << moved;
        QTest::newRow("json that is not an object") << ScriptedReply::json(QJsonArray{}) << true << moved;
        QTest::newRow("refused with error") << ScriptedReply::json(QJsonObject{{"success", false}, {"error", "Команда закрыта"}})
                                            << false << QStringLiteral("Команда закрыта");
        QTest::newRow("object without a verdict") << ScriptedReply::json(QJsonObject{{"updated", 1}})
                                                  << false << QStringLiteral("Не удалось переместить игрока");
        QTest::newRow("status Success is not success") << ScriptedReply::json(QJsonObject{{"status", "Success"}})
                                                       << false << QStringLiteral("Не удалось переместить игрока");
        QTest::newRow("403") << ScriptedReply::json(QJsonObject{{"success", true}}, 403) << false << QStringLiteral("Сервер 403");
        // A 2xx reply that confirms nothing is not a transfer.
        QTest::newRow("empty body") << ScriptedReply::raw("") << false << QStringLiteral("Сервер вернул пустой ответ");
        QTest::newRow("html page") << ScriptedReply::html(200) << false << QStringLiteral("Сервер вернул некорректный ответ");
        QTest::newRow("plain text") << ScriptedReply::raw("done", "text/plain") << false
                                    << QStringLiteral("Сервер вернул некорректный ответ");
    }

    void repliesDecideTheOutcome()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        m_server->on(updatePlayer, reply);
        const auto result = finish(WorkspaceEntityMoveBridge().move(node(WorkspaceFinderNodeKind::player, {{"player_id", 4}}),
                                                                    node(WorkspaceFinderNodeKind::team, {{"team_id", 3}})));
        QVERIFY(result.ok());
        QVERIFY(result->handled);
        QCOMPARE(result->ok, ok);
        QCOMPARE(result->message, message);
    }

    void transportFailureFailsTheMove()
    {
        m_server->on(updatePlayer, ScriptedReply::drop());
        const auto result = finish(WorkspaceEntityMoveBridge().move(node(WorkspaceFinderNodeKind::player, {{"player_id", 4}}),
                                                                    node(WorkspaceFinderNodeKind::team, {{"team_id", 3}})));
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), QStringLiteral("Ошибка сети. Проверьте подключение к интернету"));
    }
};

VELMORANDA_TEST(WorkspaceEntityMoveBridgeTest)
#include "workspace_entity_move_bridge_test.moc"
