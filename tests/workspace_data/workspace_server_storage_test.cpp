#include "core/json/ordered_json.h"
#include "presentation/workspace_os/workspace_server_storage.h"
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

using namespace std::chrono_literals;
using testing::ScriptedReply;
using workspace_testing::finish;

using WriteCall = std::function<QCoro::Task<Status>(WorkspaceServerStorage)>;
Q_DECLARE_METATYPE(WriteCall)

namespace {

const QString endpointPath = QStringLiteral("/api/workspace/index.php");

ScriptedReply ok(QJsonObject extra = {})
{
    extra.insert(QStringLiteral("success"), true);
    return ScriptedReply::json(extra);
}

WorkspaceFinderNode sampleNode()
{
    QCborMap payload;
    payload.insert(QStringLiteral("rating"), 4.0);
    payload.insert(QStringLiteral("_workspace_server_id"), 55);
    payload.insert(QStringLiteral("team_id"), 3);
    payload.insert(QStringLiteral("_workspace_server"), true);
    WorkspaceFinderNode::Fields fields;
    fields.payload = payload;
    fields.isShortcut = true;
    fields.isFavorite = true;
    fields.isSystem = true;
    return WorkspaceFinderNode(QStringLiteral("note+1&x"), QStringLiteral("Заметка"), QStringLiteral("Документ"),
                               WorkspaceFinderNodeKind::note, fields);
}

} // namespace

class WorkspaceServerStorageTest : public workspace_testing::ServerTestCase
{
    Q_OBJECT

private:
    WorkspaceServerStorage storage(qint64 clubId = 3, qint64 userId = 9) const
    {
        return WorkspaceServerStorage(clubId, userId);
    }

    testing::RecordedRequest lastRequest() const { return m_server->lastRequest(endpointPath); }

    QStringList actionsSent() const
    {
        QStringList actions;
        for (const auto &request : m_server->requests(endpointPath)) {
            actions.append(request.method == "GET" ? request.queryValue(QStringLiteral("action"))
                                                   : workspace_testing::orderedBody(request)
                                                         .value(QStringLiteral("action"))
                                                         .toString());
        }
        return actions;
    }

private Q_SLOTS:
    void endpointIsUnderTheApiBase()
    {
        QCOMPARE(storage().endpoint(), QUrl(m_server->baseUrl() + endpointPath));
    }

    void writesSendTheEnvelopeThenTheirFieldsInOrder_data()
    {
        QTest::addColumn<WriteCall>("call");
        QTest::addColumn<QString>("expectedBody");

        QTest::newRow("create_node") << WriteCall([](WorkspaceServerStorage s) { return s.createNode(sampleNode()); })
                                     << QStringLiteral("{\"action\":\"create_node\",\"club_id\":3,\"user_id\":9,"
                                                       "\"client_uid\":\"note+1&x\",\"parent_key\":\"home\",\"kind\":\"note\","
                                                       "\"title\":\"Заметка\",\"subtitle\":\"Документ\",\"module_key\":null,"
                                                       "\"payload\":{\"rating\":4.0,\"team_id\":3},\"is_shortcut\":true}");
        QTest::newRow("update_node with parent and module")
            << WriteCall([](WorkspaceServerStorage s) {
                   WorkspaceFinderNode::Fields fields;
                   fields.parentId = QStringLiteral("local-folder:docs:7");
                   fields.moduleKey = QStringLiteral("documents");
                   return s.updateNode(WorkspaceFinderNode(QStringLiteral("f1"), QStringLiteral("Папка"), QString(),
                                                           WorkspaceFinderNodeKind::folder, fields));
               })
            << QStringLiteral("{\"action\":\"update_node\",\"club_id\":3,\"user_id\":9,\"client_uid\":\"f1\","
                              "\"parent_key\":\"local-folder:docs:7\",\"kind\":\"folder\",\"title\":\"Папка\","
                              "\"subtitle\":\"\",\"module_key\":\"documents\",\"payload\":null,\"is_shortcut\":false}");
        QTest::newRow("delete_node") << WriteCall([](WorkspaceServerStorage s) { return s.deleteNode(QStringLiteral("n1")); })
                                     << QStringLiteral("{\"action\":\"delete_node\",\"club_id\":3,\"user_id\":9,\"client_uid\":\"n1\"}");
        QTest::newRow("move_node")
            << WriteCall([](WorkspaceServerStorage s) { return s.moveNode(QStringLiteral("n1"), QStringLiteral("home")); })
            << QStringLiteral("{\"action\":\"move_node\",\"club_id\":3,\"user_id\":9,\"client_uid\":\"n1\",\"parent_key\":\"home\"}");
        QTest::newRow("save_document")
            << WriteCall([](WorkspaceServerStorage s) {
                   return s.saveDocument(QStringLiteral("Тело\n1+1"), QStringLiteral("n1"), QStringLiteral("Заголовок"));
               })
            << QStringLiteral("{\"action\":\"save_document\",\"club_id\":3,\"user_id\":9,\"client_uid\":\"n1\","
                              "\"title\":\"Заголовок\",\"body\":\"Тело\\n1+1\",\"format\":\"velmoranda-richtext-v1\"}");
        QTest::newRow("link_document trims every value")
            << WriteCall([](WorkspaceServerStorage s) {
                   return s.linkDocument(QStringLiteral(" doc-1 "), QStringLiteral(" 42 "), QStringLiteral(" match "),
                                         QStringLiteral(" documents "), QStringLiteral(" Протокол "));
               })
            << QStringLiteral("{\"action\":\"link_document\",\"club_id\":3,\"user_id\":9,\"document_key\":\"doc-1\","
                              "\"entity_type\":\"match\",\"entity_id\":\"42\",\"section_key\":\"documents\",\"title\":\"Протокол\"}");
        QTest::newRow("delete_attachment sends a number")
            << WriteCall([](WorkspaceServerStorage s) { return s.deleteAttachment(77); })
            << QStringLiteral("{\"action\":\"delete_attachment\",\"club_id\":3,\"user_id\":9,\"attachment_id\":77}");
        QTest::newRow("save_state keeps the set order")
            << WriteCall([](WorkspaceServerStorage s) {
                   return s.saveState({QStringLiteral("b"), QStringLiteral("a")}, {QStringLiteral("z"), QStringLiteral("y")});
               })
            << QStringLiteral("{\"action\":\"save_state\",\"club_id\":3,\"user_id\":9,"
                              "\"state\":{\"favorites\":[\"b\",\"a\"],\"recent\":[\"z\",\"y\"]}}");
        QTest::newRow("save_live_blocks carries the text unread")
            << WriteCall([](WorkspaceServerStorage s) {
                   return s.saveLiveBlocks(QStringLiteral("[{\"type\":\"chart\"}]"), QStringLiteral("doc-1"));
               })
            << QStringLiteral("{\"action\":\"save_live_blocks\",\"club_id\":3,\"user_id\":9,\"document_key\":\"doc-1\","
                              "\"blocks_json\":\"[{\\\"type\\\":\\\"chart\\\"}]\"}");
    }

    void writesSendTheEnvelopeThenTheirFieldsInOrder()
    {
        QFETCH(WriteCall, call);
        QFETCH(QString, expectedBody);
        m_server->on(endpointPath, ok());

        const Status status = finish(call(storage()));

        QVERIFY2(status.ok(), qPrintable(status.error()));
        const auto request = lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(workspace_testing::queryPairs(request), QStringList({"club_id=3", "user_id=9"}));
        QCOMPARE(QString::fromUtf8(request.body), expectedBody);
    }

    void userIdBelowOneIsNeverSentButClubZeroIs()
    {
        m_server->on(endpointPath, ok({{"document", QJsonObject{}}}));
        QVERIFY(finish(storage(0, 0).deleteNode(QStringLiteral("n"))).ok());
        QCOMPARE(workspace_testing::queryPairs(lastRequest()), QStringList({"club_id=0"}));
        QCOMPARE(workspace_testing::keysOf(workspace_testing::orderedBody(lastRequest())),
                 QStringList({"action", "club_id", "client_uid"}));

        QVERIFY(finish(storage(0, -4).loadDocument(QStringLiteral("n"))).ok());
        QCOMPARE(workspace_testing::queryPairs(lastRequest()),
                 QStringList({"club_id=0", "action=load_document", "client_uid=n"}));
    }

    void readsCarryEverythingInTheQuery_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("query");
        QTest::newRow("load_document") << 0 << QStringList({"club_id=3", "user_id=9", "action=load_document", "client_uid=a+b&c"});
        QTest::newRow("list_attachments with empty section")
            << 1 << QStringList({"club_id=3", "user_id=9", "action=list_attachments", "entity_type=player", "entity_id=15", "section_key="});
        QTest::newRow("list_entity_documents trims and drops an empty section")
            << 2 << QStringList({"club_id=3", "user_id=9", "action=list_entity_documents", "entity_type=match", "entity_id=42"});
        QTest::newRow("list_entity_documents with section")
            << 3 << QStringList({"club_id=3", "user_id=9", "action=list_entity_documents", "entity_type=match", "entity_id=42", "section_key=documents"});
        QTest::newRow("load_live_blocks") << 4 << QStringList({"club_id=3", "user_id=9", "action=load_live_blocks", "document_key=doc-1"});
        QTest::newRow("bootstrap") << 5 << QStringList({"club_id=3", "user_id=9", "action=bootstrap"});
    }

    void readsCarryEverythingInTheQuery()
    {
        QFETCH(int, which);
        QFETCH(QStringList, query);
        m_server->on(endpointPath, ok());
        const auto s = storage();
        switch (which) {
        case 0: QVERIFY(finish(s.loadDocument(QStringLiteral("a+b&c"))).ok()); break;
        case 1: QVERIFY(finish(s.listAttachments(15, QStringLiteral("player"), QString())).ok()); break;
        case 2: QVERIFY(finish(s.listEntityDocuments(QStringLiteral(" 42 "), QStringLiteral(" match "), QStringLiteral("  "))).ok()); break;
        case 3: QVERIFY(finish(s.listEntityDocuments(QStringLiteral("42"), QStringLiteral("match"), QStringLiteral(" documents "))).ok()); break;
        case 4: QVERIFY(finish(s.loadLiveBlocks(QStringLiteral("doc-1"))).ok()); break;
        case 5: QVERIFY(finish(s.load()).ok()); break;
        }
        const auto request = lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QVERIFY(request.body.isEmpty());
        QCOMPARE(workspace_testing::queryPairs(request), query);
        if (which == 0) // "+" and "&" travel encoded, or the server would read a blank and a new field
            QVERIFY(request.rawQuery.endsWith("client_uid=a%2Bb%26c"));
    }

    void blankArgumentsSendNothing()
    {
        m_server->on(endpointPath, ok());
        const auto s = storage();
        QVERIFY(finish(s.linkDocument(QStringLiteral("doc"), QStringLiteral("   "), QStringLiteral("match"), QString(), QString())).ok());
        QVERIFY(finish(s.linkDocument(QStringLiteral(" "), QStringLiteral("4"), QStringLiteral("match"), QString(), QString())).ok());
        QVERIFY(finish(s.linkDocument(QStringLiteral("doc"), QStringLiteral("4"), QString(), QString(), QString())).ok());
        const auto documents = finish(s.listEntityDocuments(QStringLiteral("4"), QStringLiteral("  ")));
        QVERIFY(documents.ok());
        QVERIFY(documents->isEmpty());
        QCOMPARE(m_server->requestCount(endpointPath), 0);
    }

    void failuresCarryTheEnvelopeMessages_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("message");

        QTest::newRow("success 1 is not success")
            << ScriptedReply::json(QJsonObject{{"success", 1}}) << QStringLiteral("Workspace API error");
        QTest::newRow("success text true is not success")
            << ScriptedReply::json(QJsonObject{{"success", "true"}, {"error", "Нет доступа"}}) << QStringLiteral("Нет доступа");
        QTest::newRow("message before error")
            << ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Узел занят"}, {"error", "busy"}})
            << QStringLiteral("Узел занят");
        QTest::newRow("500 without body") << ScriptedReply::raw("", "text/plain", 500) << QStringLiteral("Workspace API 500");
        QTest::newRow("500 with body")
            << ScriptedReply::raw("  Internal failure \n", "text/plain", 500) << QStringLiteral("Workspace API 500: Internal failure");
        QTest::newRow("404 json") << ScriptedReply::json(QJsonObject{{"success", true}}, 404)
                                  << QStringLiteral("Workspace API 404: {\"success\":true}");
        QTest::newRow("json list") << ScriptedReply::json(QJsonArray{1, 2}) << QStringLiteral("Некорректный ответ Workspace API");
        QTest::newRow("html page with 200") << ScriptedReply::html(200) << QStringLiteral("Сервер вернул некорректный ответ");
        QTest::newRow("empty 200") << ScriptedReply::raw("") << QStringLiteral("Сервер вернул пустой ответ");
        QTest::newRow("plain text 200") << ScriptedReply::raw("saved", "text/plain")
                                        << QStringLiteral("Сервер вернул некорректный ответ");
        QTest::newRow("dropped connection") << ScriptedReply::drop()
                                            << QStringLiteral("Ошибка сети. Проверьте подключение к интернету");
    }

    void failuresCarryTheEnvelopeMessages()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        m_server->on(endpointPath, reply);
        const auto s = storage();

        const Status write = finish(s.saveDocument(QStringLiteral("body"), QStringLiteral("n1"), QStringLiteral("t")));
        QVERIFY(!write.ok());
        QCOMPARE(write.error(), message);

        const auto read = finish(s.listAttachments(1, QStringLiteral("team"), QStringLiteral("documents")));
        QVERIFY(!read.ok());
        QCOMPARE(read.error(), message);

        const auto snapshot = finish(s.load());
        QVERIFY(!snapshot.ok());
        QCOMPARE(snapshot.error(), message);
    }

    void writesGiveUpAfterTwelveSecondsReadsAfterTen()
    {
        testing::ManualClock clock;
        m_server->on(endpointPath, ScriptedReply::stall());
        const auto s = storage();

        std::optional<Status> write;
        QCoro::connect(s.deleteNode(QStringLiteral("n")), this, [&write](Status r) { write = std::move(r); });
        std::optional<Result<QString>> read;
        QCoro::connect(s.loadLiveBlocks(QStringLiteral("d")), this, [&read](Result<QString> r) { read = std::move(r); });
        QTRY_COMPARE(m_server->requestCount(endpointPath), 2);

        clock.advance(9900ms);
        QVERIFY(!read && !write);
        clock.advance(200ms);
        QTRY_VERIFY(read.has_value());
        QVERIFY(!write.has_value());
        QCOMPARE(read->error(), QStringLiteral("Сервер не ответил вовремя. Попробуйте ещё раз"));
        clock.advance(2000ms);
        QTRY_VERIFY(write.has_value());
        QVERIFY(!write->ok());
    }

    void bootstrapMapsServerRowsToNodes()
    {
        m_server->on(endpointPath, ScriptedReply::fromFile(QStringLiteral("workspace_data/bootstrap.json")));
        const auto snapshot = finish(storage().load());
        QVERIFY2(snapshot.ok(), qPrintable(snapshot.error()));

        QStringList ids;
        for (const auto &node : snapshot->nodes)
            ids.append(node.id());
        QCOMPARE(ids, QStringList({"7", "note-1", "folder-2", "broken-payload", "list-payload", "unknown-kind"}));

        // A numeric id, a padded title and a kind name in another letter case.
        const auto &team = snapshot->nodes.at(0);
        QCOMPARE(team.title(), QStringLiteral("Команда U12"));
        QCOMPARE(team.kind(), WorkspaceFinderNodeKind::folder);
        QVERIFY(!team.parentId().has_value());
        QCOMPARE(team.subtitle(), QString());
        QCborMap teamPayload;
        teamPayload.insert(QStringLiteral("_workspace_server_id"), 7);
        teamPayload.insert(QStringLiteral("_workspace_server"), true);
        QCOMPARE(team.payload(), std::optional<QCborMap>(teamPayload));
        QVERIFY(!team.isSystem() && !team.isFavorite() && !team.isShortcut());

        // The markers overwrite the row's own keys; the row's real stays a real.
        const auto &note = snapshot->nodes.at(1);
        QCOMPARE(note.kind(), WorkspaceFinderNodeKind::note);
        QCOMPARE(note.subtitle(), QStringLiteral("  Документ "));
        QCOMPARE(note.moduleKey(), std::optional<QString>(QStringLiteral("matches")));
        QCOMPARE(note.parentId(), std::optional<QString>(QStringLiteral("local-folder:matches:3")));
        QCOMPARE(QString::fromUtf8(OrderedJson::write(*note.payload())),
                 QStringLiteral("{\"workspace_document\":true,\"rating\":4.0,\"_workspace_server\":true,"
                                "\"_workspace_server_id\":1031}"));
        QVERIFY(note.isShortcut());
        QCOMPARE(note.createdAt(), QDateTime(QDate(2025, 3, 14), QTime(18, 30, 5), Qt::LocalTime));
        QCOMPARE(note.createdAt().timeSpec(), Qt::LocalTime);
        QCOMPARE(note.updatedAt(), QDateTime(QDate(2025, 3, 15), QTime(9, 0), Qt::UTC));

        // A payload given as JSON text; an empty time gives none.
        const auto &folder = snapshot->nodes.at(2);
        QCOMPARE(folder.payload()->value(QStringLiteral("color")).toString(), QStringLiteral("blue"));
        QCOMPARE(folder.payload()->value(QStringLiteral("order")).toInteger(), 2);
        QVERIFY(folder.payload()->value(QStringLiteral("_workspace_server_id")).isNull());
        QCOMPARE(folder.parentId(), std::optional<QString>(QStringLiteral("home")));
        QVERIFY(folder.isShortcut());
        QVERIFY(!folder.createdAt().isValid());

        // Unreadable payload text and a list payload add nothing but the markers.
        for (int index : {3, 4}) {
            const auto &node = snapshot->nodes.at(index);
            QCOMPARE(workspace_testing::keysOf(*node.payload()), QStringList({"_workspace_server_id", "_workspace_server"}));
        }
        QVERIFY(snapshot->nodes.at(3).isShortcut());
        QVERIFY(!snapshot->nodes.at(3).moduleKey().has_value());
        QVERIFY(!snapshot->nodes.at(4).isShortcut()); // the text "true" is not "1"
        QVERIFY(!snapshot->nodes.at(4).createdAt().isValid());
        QCOMPARE(snapshot->nodes.at(5).kind(), WorkspaceFinderNodeKind::folder);
        QCOMPARE(snapshot->nodes.at(5).subtitle(), QString());

        QCOMPARE(snapshot->documents.value(QStringLiteral("note-1")), QStringLiteral("Текст заметки"));
        QVERIFY(snapshot->documents.contains(QStringLiteral("empty")));
        QCOMPARE(snapshot->documents.value(QStringLiteral("empty")), QString());
        QCOMPARE(snapshot->documents.value(QStringLiteral("number")), QStringLiteral("42"));
        QCOMPARE(snapshot->favorites, QStringList({"note-1", "folder-2", "7"}));
        QCOMPARE(snapshot->recent, QStringList({"folder-2", "note-1", "folder-2"}));
    }

    void bootstrapWithoutListsIsAnEmptyWorkspace()
    {
        m_server->on(endpointPath, ScriptedReply::json(QJsonObject{{"success", true}, {"nodes", "none"}, {"state", 5}}));
        const auto snapshot = finish(storage().load());
        QVERIFY(snapshot.ok());
        QVERIFY(snapshot->nodes.isEmpty() && snapshot->documents.isEmpty());
        QVERIFY(snapshot->favorites.isEmpty() && snapshot->recent.isEmpty());
    }

    void readResultsFollowTheReply()
    {
        const auto s = storage();
        m_server->enqueue(endpointPath, ok({{"document", QJsonValue::Null}}));
        const auto missing = finish(s.loadDocument(QStringLiteral("n")));
        QVERIFY(missing.ok());
        QVERIFY(!missing->has_value());

        m_server->enqueue(endpointPath, ok({{"document", QJsonObject{{"exists", true}, {"body", "B"}, {"version", 3}}}}));
        const auto present = finish(s.loadDocument(QStringLiteral("n")));
        QCOMPARE(present->value().value(QStringLiteral("body")).toString(), QStringLiteral("B"));

        m_server->enqueue(endpointPath, ok({{"attachments", QJsonArray{QJsonObject{{"id", 1}}, 5, "x", QJsonObject{{"id", 2}}}}}));
        const auto attachments = finish(s.listAttachments(1, QStringLiteral("team"), QStringLiteral("documents")));
        QCOMPARE(attachments->size(), 2);
        QCOMPARE(attachments->at(1).value(QStringLiteral("id")).toInteger(), 2);

        m_server->enqueue(endpointPath, ok({{"documents", QJsonObject{{"a", 1}}}}));
        QVERIFY(finish(s.listEntityDocuments(QStringLiteral("1"), QStringLiteral("team")))->isEmpty());

        m_server->enqueue(endpointPath, ok());
        QCOMPARE(*finish(s.loadLiveBlocks(QStringLiteral("d"))), QStringLiteral("[]"));
        m_server->enqueue(endpointPath, ok({{"blocks_json", QJsonValue::Null}}));
        QCOMPARE(*finish(s.loadLiveBlocks(QStringLiteral("d"))), QStringLiteral("[]"));
        m_server->enqueue(endpointPath, ok({{"blocks_json", 5}}));
        QCOMPARE(*finish(s.loadLiveBlocks(QStringLiteral("d"))), QStringLiteral("5"));
        m_server->enqueue(endpointPath, ok({{"blocks_json", "[{\"id\":\"b1\"}]"}}));
        QCOMPARE(*finish(s.loadLiveBlocks(QStringLiteral("d"))), QStringLiteral("[{\"id\":\"b1\"}]"));
        // A list sent as JSON rather than as text still reaches the caller as JSON text.
        m_server->enqueue(endpointPath, ok({{"blocks_json", QJsonArray{QJsonObject{{"id", "b1"}}}}}));
        QCOMPARE(*finish(s.loadLiveBlocks(QStringLiteral("d"))), QStringLiteral("[{\"id\":\"b1\"}]"));
    }

    void syncNodeDocumentWritesTheNodeBeforeTheDocument_data()
    {
        QTest::addColumn<bool>("createHint");
        QTest::addColumn<QList<ScriptedReply>>("replies");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("logged");

        const ScriptedReply fail = ScriptedReply::json(QJsonObject{{"success", false}, {"message", "exists"}});
        const ScriptedReply saveFail = ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Документ занят"}});
        QTest::newRow("create then save") << true << QList<ScriptedReply>{ok(), ok()}
                                          << QStringList({"create_node", "save_document"}) << QString()
                                          << QStringList({"SYNC BEGIN uid=n1 title=Заметка bodyLen=5 createHint=true club=3 user=9",
                                                          "SYNC NODE create OK uid=n1", "SYNC DOCUMENT OK uid=n1 bodyLen=5",
                                                          "SYNC END uid=n1 SUCCESS"});
        QTest::newRow("create fails, update follows") << true << QList<ScriptedReply>{fail, ok(), ok()}
                                                      << QStringList({"create_node", "update_node", "save_document"}) << QString()
                                                      << QStringList({"SYNC NODE create FAILED uid=n1 error=exists -> trying update",
                                                                      "SYNC NODE update-after-create-fail OK uid=n1",
                                                                      "SYNC END uid=n1 SUCCESS"});
        QTest::newRow("update fails, create follows") << false << QList<ScriptedReply>{fail, ok(), ok()}
                                                      << QStringList({"update_node", "create_node", "save_document"}) << QString()
                                                      << QStringList({"SYNC NODE update FAILED uid=n1 error=exists -> trying create",
                                                                      "SYNC NODE create-after-update-fail OK uid=n1"});
        QTest::newRow("both node writes fail: no document") << false << QList<ScriptedReply>{fail, ScriptedReply::raw("", "text/plain", 503)}
                                                            << QStringList({"update_node", "create_node"})
                                                            << QStringLiteral("Workspace API 503") << QStringList();
        QTest::newRow("document save fails") << true << QList<ScriptedReply>{ok(), saveFail}
                                             << QStringList({"create_node", "save_document"}) << QStringLiteral("Документ занят")
                                             << QStringList({"SYNC DOCUMENT FAILED uid=n1 bodyLen=5 error=Документ занят"});
    }

    void syncNodeDocumentWritesTheNodeBeforeTheDocument()
    {
        QFETCH(bool, createHint);
        QFETCH(QList<ScriptedReply>, replies);
        QFETCH(QStringList, actions);
        QFETCH(QString, error);
        QFETCH(QStringList, logged);
        for (const auto &reply : replies)
            m_server->enqueue(endpointPath, reply);

        workspace_testing::LogCapture log;
        const WorkspaceFinderNode node(QStringLiteral("n1"), QStringLiteral("Заметка"), QString(), WorkspaceFinderNodeKind::note);
        const Status status = finish(storage().syncNodeDocument(QStringLiteral("Текст"), node, createHint));

        QCOMPARE(actionsSent(), actions);
        QCOMPARE(status.ok(), error.isEmpty());
        QCOMPARE(status.error(), error);
        if (error.isEmpty())
            QVERIFY(log.matching(QStringLiteral("SYNC END")).size() == 1);
        else
            QVERIFY(log.matching(QStringLiteral("SYNC END")).isEmpty());
        for (const QString &line : logged)
            QVERIFY2(log.lines().contains(QStringLiteral("[WORKSPACE_SYNC][HTTP] ") + line), qPrintable(line));
        const auto saved = m_server->requests(endpointPath);
        if (actions.last() == u"save_document") {
            const QCborMap body = workspace_testing::orderedBody(saved.last());
            QCOMPARE(body.value(QStringLiteral("body")).toString(), QStringLiteral("Текст"));
            QCOMPARE(body.value(QStringLiteral("title")).toString(), QStringLiteral("Заметка"));
        }
    }

    void logLinesDescribeEachStep()
    {
        workspace_testing::LogCapture log;
        const QString padding(5000 - 23, u'x');
        const QByteArray reply = "{\"success\":true,\"p\":\"" + padding.toUtf8() + "\"}";
        QCOMPARE(reply.size(), 5000);
        m_server->enqueue(endpointPath, ScriptedReply::raw(reply));
        m_server->enqueue(endpointPath, ok({{"debug_id", "d-7"}}));
        m_server->enqueue(endpointPath, ScriptedReply::json(QJsonObject{{"success", false}, {"error", "нет"}, {"debug_id", 12}}));
        const auto s = storage();
        QVERIFY(finish(s.loadDocument(QStringLiteral("n"))).ok());
        QVERIFY(finish(s.saveDocument(QStringLiteral("abc"), QStringLiteral(" n2 "), QStringLiteral("  Длинный\n  заголовок "))).ok());
        QVERIFY(!finish(s.saveLiveBlocks(QStringLiteral("[]"), QStringLiteral("doc"))).ok());

        const QString prefix = QStringLiteral("[WORKSPACE_SYNC][HTTP] ");
        const QString uri = m_server->baseUrl() + endpointPath;
        const QStringList lines = log.matching(prefix);
        QVERIFY(lines.contains(prefix + QStringLiteral("GET -> action=load_document club=3 user=9 uri=") + uri
                               + QStringLiteral("?club_id=3&user_id=9&action=load_document&client_uid=n")));
        QVERIFY(lines.contains(prefix + QStringLiteral("GET <- action=load_document status=200 response=")
                               + QString::fromUtf8(reply.left(1200)) + QStringLiteral("…(5000 chars)")));
        QVERIFY(log.matching(QStringLiteral("GET OK")).isEmpty());
        const QString meta = QStringLiteral("action=save_document club=3 user=9 uid=n2 title=Длинный заголовок bodyLen=3");
        QVERIFY(lines.contains(prefix + QStringLiteral("POST -> ") + meta + QStringLiteral(" uri=") + uri
                               + QStringLiteral("?club_id=3&user_id=9")));
        QVERIFY(lines.contains(prefix + QStringLiteral("POST OK ") + meta + QStringLiteral(" debug_id=d-7")));
        QVERIFY(lines.contains(prefix + QStringLiteral("POST !! action=save_live_blocks club=3 user=9 uid=doc blocksLen=2 "
                                                       "API_ERROR=нет debug_id=12")));
    }

    void uploadSendsAMultipartFormAndReturnsTheAttachment()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Протокол матча.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 bytes");
        file.close();

        m_server->enqueue(endpointPath, ok({{"attachment", QJsonObject{{"id", 91}, {"url", "/uploads/a.pdf"}}}}));
        const auto attachment = finish(storage().uploadAttachment(42, QStringLiteral("match"), path,
                                                                  QStringLiteral("documents"), QStringLiteral("Протокол")));
        QVERIFY2(attachment.ok(), qPrintable(attachment.error()));
        QCOMPARE(attachment->value(QStringLiteral("id")).toInteger(), 91);

        const auto request = lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(workspace_testing::queryPairs(request), QStringList({"club_id=3", "user_id=9"}));
        const auto parts = workspace_testing::multipartParts(request);
        QCOMPARE(workspace_testing::partNames(parts),
                 QStringList({"action", "club_id", "user_id", "entity_type", "entity_id", "section_key", "title", "file"}));
        QCOMPARE(workspace_testing::partText(parts, QStringLiteral("action")), QStringLiteral("upload_attachment"));
        QCOMPARE(workspace_testing::partText(parts, QStringLiteral("entity_id")), QStringLiteral("42"));
        QCOMPARE(parts.last().fileName, QStringLiteral("Протокол матча.pdf"));
        QCOMPARE(parts.last().data, QByteArray("%PDF-1.4 bytes"));

        // Without an attachment record the result is an empty map; no user: no user_id part.
        m_server->enqueue(endpointPath, ok());
        const auto empty = finish(WorkspaceServerStorage(3, 0).uploadAttachment(1, QStringLiteral("club"), path,
                                                                                 QStringLiteral("images"), QString()));
        QVERIFY(empty.ok());
        QVERIFY(empty->isEmpty());
        QVERIFY(!workspace_testing::partNames(workspace_testing::multipartParts(lastRequest())).contains(QStringLiteral("user_id")));
    }

    void uploadFailures_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("413") << ScriptedReply::raw("Too large", "text/plain", 413) << QStringLiteral("Workspace upload 413: Too large");
        QTest::newRow("not an object") << ScriptedReply::json(QJsonArray{}) << QStringLiteral("Некорректный ответ Workspace upload");
        QTest::newRow("refused without text") << ScriptedReply::json(QJsonObject{{"success", false}}) << QStringLiteral("Upload error");
        QTest::newRow("refused with error") << ScriptedReply::json(QJsonObject{{"success", 1}, {"error", "Квота"}}) << QStringLiteral("Квота");
        QTest::newRow("html with 200") << ScriptedReply::html(200) << QStringLiteral("Сервер вернул некорректный ответ");
    }

    void uploadFailures()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("a.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a");
        file.close();
        m_server->on(endpointPath, reply);
        const auto result = finish(storage().uploadAttachment(1, QStringLiteral("team"), file.fileName(),
                                                              QStringLiteral("documents"), QString()));
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), message);
    }

    void uploadOfAMissingFileSendsNothing()
    {
        workspace_testing::LogCapture log;
        const auto result = finish(storage().uploadAttachment(1, QStringLiteral("team"), QStringLiteral("/nonexistent/x.pdf"),
                                                              QStringLiteral("documents"), QString()));
        QVERIFY(!result.ok());
        QCOMPARE(m_server->requestCount(endpointPath), 0);
        QVERIFY(log.matching(QStringLiteral("NETWORK_ERROR")).isEmpty());
    }

    void uploadTimeLimitCoversOnlyTheWaitForTheHead()
    {
        testing::ManualClock clock;
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("a.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a");
        file.close();
        m_server->on(endpointPath, ScriptedReply::stall());
        std::optional<Result<QCborMap>> result;
        QCoro::connect(storage().uploadAttachment(1, QStringLiteral("team"), file.fileName(), QStringLiteral("d"), QString()),
                       this, [&result](Result<QCborMap> r) { result = std::move(r); });
        QTRY_COMPARE(m_server->requestCount(endpointPath), 1);
        clock.advance(29s);
        QVERIFY(!result);
        clock.advance(2s);
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->error(), QStringLiteral("Сервер не ответил вовремя. Попробуйте ещё раз"));
    }
};

VELMORANDA_TEST(WorkspaceServerStorageTest)
#include "workspace_server_storage_test.moc"
