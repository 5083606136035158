#include "presentation/workspace_os/trainer_documents_mirror.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"
#include "tests/workspace_data/workspace_test_support.h"
#include "tests/workspace_projects/fake_workspace.h"

#include <QCborValue>
#include <QJsonArray>
#include <QTest>

using namespace std::chrono_literals;
using testing::ScriptedReply;
using workspace_testing::finish;

namespace {

const QString documentsPath = QStringLiteral("/api/get_trainer_documents.php");

QCborMap trainer()
{
    return QCborMap{{QStringLiteral("id"), 7}, {QStringLiteral("last_name"), QStringLiteral("Иванова")},
                    {QStringLiteral("first_name"), QStringLiteral("Анна")}};
}

ScriptedReply documents(const QJsonArray &rows)
{
    return ScriptedReply::json(QJsonObject{{"success", true}, {"data", rows}});
}

} // namespace

class TrainerDocumentsMirrorTest : public workspace_testing::ServerTestCase
{
    Q_OBJECT

    // A workspace that mirrors trainer 7's one document, with its writes forgotten.
    void mirrorOnePassport(FakeWorkspace &workspace, TrainerDocumentsMirror &mirror)
    {
        workspace.install(*m_server);
        mirror.setTrainer(trainer());
        m_server->on(documentsPath, documents(QJsonArray{QJsonObject{{"id", 1}, {"title", "Паспорт"}}}));
        finish(mirror.loadDocumentsLinked());
        QVERIFY(workspace.ids().contains(QStringLiteral("trainer-hr-document:7:1")));
        workspace.writes.clear();
    }

private Q_SLOTS:
    void mirrorIds_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("id");
        QTest::newRow("positive id") << "{\"id\":15}" << 0 << "trainer-hr-document:7:15";
        QTest::newRow("slug") << "{\"title\":\"Договор №5\",\"created_at\":\"2024-01-05 10:00:00\"}" << 0
                              << "trainer-hr-document:7:договор_5_2024-01-05_10_00_00_0";
        QTest::newRow("slug follows the index") << "{\"title\":\"Скан\"}" << 3 << "trainer-hr-document:7:скан_3";
    }

    void mirrorIds()
    {
        QFETCH(QString, json);
        QFETCH(int, index);
        QFETCH(QString, id);
        const QCborMap document = QCborValue::fromJsonValue(QJsonDocument::fromJson(json.toUtf8()).object()).toMap();
        QCOMPARE(TrainerDocumentsMirror::mirrorId(7, document, index), id);
    }

    void subtitlesAndFileAddresses()
    {
        auto doc = [](const char *json) {
            return QCborValue::fromJsonValue(QJsonDocument::fromJson(json).object()).toMap();
        };
        QCOMPARE(TrainerDocumentsMirror::documentSubtitle(doc("{\"type\":\"Договор\",\"number\":\"12\"}")), QStringLiteral("Договор · № 12"));
        QCOMPARE(TrainerDocumentsMirror::documentSubtitle(doc("{\"number\":\"12\"}")), QStringLiteral("№ 12"));
        const QString base = m_server->baseUrl();
        QCOMPARE(TrainerDocumentsMirror::documentFileUrl(doc("{\"file_url\":\"uploads/a.pdf\"}")), base + "/uploads/a.pdf");
        QCOMPARE(TrainerDocumentsMirror::documentFileUrl(doc("{\"file_url\":\"/uploads/a.pdf\"}")), base + "/uploads/a.pdf");
        QCOMPARE(TrainerDocumentsMirror::documentFileUrl(doc("{\"file_url\":\"//cdn.test/a.pdf\"}")), QStringLiteral("https://cdn.test/a.pdf"));
        QCOMPARE(TrainerDocumentsMirror::documentFileUrl(doc("{\"file_url\":\"\",\"url\":\"https://x.test/a\"}")), QString());
    }

    void syncWritesOnlyWhatChangedAndRemovesStaleMirrors()
    {
        FakeWorkspace workspace;
        workspace.install(*m_server);
        TrainerDocumentsMirror mirror(3, 9);
        mirror.setTrainer(trainer());
        m_server->on(documentsPath, documents(QJsonArray{QJsonObject{{"id", 1}, {"title", "Паспорт"}},
                                                         QJsonObject{{"id", 2}, {"title", "Диплом"}}}));
        QCOMPARE(finish(mirror.loadDocumentsLinked()).size(), 2);
        QCOMPARE(workspace.writes, QStringList({"create_node:local-folder:trainer-documents:7",
                                                "create_node:trainer-hr-document:7:1",
                                                "create_node:trainer-hr-document:7:2"}));

        workspace.writes.clear();
        finish(mirror.loadDocumentsLinked());
        QCOMPARE(workspace.writes, QStringList());

        m_server->on(documentsPath, documents(QJsonArray{QJsonObject{{"id", 2}, {"title", "Диплом (копия)"}}}));
        finish(mirror.loadDocumentsLinked());
        QCOMPARE(workspace.writes, QStringList({"update_node:trainer-hr-document:7:2", "delete_node:trainer-hr-document:7:1"}));
    }

    void failedReadKeepsTheMirrors_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::newRow("html") << ScriptedReply::html(502);
        QTest::newRow("bad utf-8") << ScriptedReply::raw("{\"success\":true,\"documents\":[{\"title\":\"\xff\xfe\"}]");
        QTest::newRow("dropped") << ScriptedReply::drop();
        QTest::newRow("not an object") << ScriptedReply::raw("\"ok\"");
        QTest::newRow("success as text") << ScriptedReply::raw(R"({"success":"false","documents":[]})");
    }

    void failedReadKeepsTheMirrors()
    {
        QFETCH(ScriptedReply, reply);
        FakeWorkspace workspace;
        TrainerDocumentsMirror mirror(3, 9);
        mirrorOnePassport(workspace, mirror);
        m_server->on(documentsPath, reply);
        QVERIFY(finish(mirror.loadDocumentsLinked()).isEmpty());
        QCOMPARE(workspace.writes, QStringList());
        QVERIFY(workspace.ids().contains(QStringLiteral("trainer-hr-document:7:1")));
    }

    // The documents read gives up 15 s after it was sent and then touches no mirror.
    void stalledReadEndsAfterFifteenSecondsAndKeepsTheMirrors()
    {
        FakeWorkspace workspace;
        TrainerDocumentsMirror mirror(3, 9);
        mirrorOnePassport(workspace, mirror);

        testing::ManualClock clock;
        m_server->on(documentsPath, ScriptedReply::stall());
        bool done = false;
        QList<QCborMap> rows{QCborMap()};
        [](TrainerDocumentsMirror &m, bool &flag, QList<QCborMap> &out) -> QCoro::Task<> {
            out = co_await m.loadDocumentsLinked();
            flag = true;
        }(mirror, done, rows);
        QTRY_COMPARE(m_server->requestCount(documentsPath), 2);
        clock.advance(14900ms);
        QVERIFY(!done);
        clock.advance(200ms);
        QTRY_VERIFY(done);
        QVERIFY(rows.isEmpty());
        QCOMPARE(workspace.writes, QStringList());
        QVERIFY(workspace.ids().contains(QStringLiteral("trainer-hr-document:7:1")));
    }

    void overlappingSyncsCreateOnce()
    {
        FakeWorkspace workspace;
        workspace.install(*m_server);
        TrainerDocumentsMirror mirror(3, 9);
        mirror.setTrainer(trainer());
        const QList<QCborMap> rows{QCborMap{{QStringLiteral("id"), 4}, {QStringLiteral("title"), QStringLiteral("Справка")}}};
        auto first = mirror.syncDocuments(rows);
        auto second = mirror.syncDocuments(rows);
        QCoro::waitFor(std::move(first));
        QCoro::waitFor(std::move(second));
        QCOMPARE(workspace.writes.count(QStringLiteral("create_node:trainer-hr-document:7:4")), 1);
        QCOMPARE(workspace.writes.count(QStringLiteral("create_node:local-folder:trainer-documents:7")), 1);
    }

    // The screen, and its mirror with it, may close while the folder read is under way.
    void aMirrorGoneDuringTheReadWritesNothing()
    {
        ScriptedReply listing = ScriptedReply::json(QJsonObject{{"success", true}, {"nodes", QJsonArray()}});
        listing.held = true;
        m_server->on(QStringLiteral("/api/workspace/index.php"), listing);
        auto mirror = std::make_unique<TrainerDocumentsMirror>(3, 9);
        mirror->setTrainer(trainer());
        bool ended = false;
        QCoro::connect(mirror->ensureDocumentsFolder(), this, [&ended] { ended = true; });
        QTRY_COMPARE(m_server->heldCount(), 1);
        mirror.reset();
        m_server->releaseHeld();
        QTRY_VERIFY(ended);
        QCOMPARE(m_server->requestCount(QStringLiteral("/api/workspace/index.php")), 1);
    }

    void noScopeSendsNothingToTheWorkspace()
    {
        FakeWorkspace workspace;
        workspace.install(*m_server);
        TrainerDocumentsMirror mirror(0, 9);
        mirror.setTrainer(trainer());
        m_server->on(documentsPath, documents(QJsonArray{QJsonObject{{"id", 1}}}));
        QCOMPARE(finish(mirror.loadDocumentsLinked()).size(), 1);
        QCOMPARE(m_server->requestCount(QStringLiteral("/api/workspace/index.php")), 0);
    }
};

VELMORANDA_TEST(TrainerDocumentsMirrorTest)

#include "trainer_documents_mirror_test.moc"
