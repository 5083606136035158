#include "presentation/tracker/services/tracker_workspace_ai_archive_service.h"

#include "core/json/ordered_json.h"
#include "presentation/workspace_os/workspace_server_storage.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_ai_archive/ai_archive_test_support.h"

#include <QStandardPaths>
#include <QTest>

#include <algorithm>

using namespace ai_archive_testing;
using testing::ScriptedHttpServer;
using testing::ScriptedReply;

namespace {

// An analysis node as the workspace returns it.
QCborMap analysisRow(const QString &uid, const QCborValue &sessionIds, const QCborValue &teamId = QCborValue(),
                     const QString &updatedAt = {}, const QString &createdAt = {})
{
    QCborMap payload = map({{u"_workspace_ai_training_analysis"_qs, true}, {u"session_ids"_qs, sessionIds}});
    if (!teamId.isUndefined())
        payload.insert(u"team_id"_qs, teamId);
    QCborMap row = map({{u"client_uid"_qs, uid}, {u"title"_qs, u"Анализ ИИ · "_qs + uid}, {u"kind"_qs, u"note"_qs},
                        {u"payload"_qs, payload}});
    if (!createdAt.isEmpty())
        row.insert(u"created_at"_qs, createdAt);
    if (!updatedAt.isEmpty())
        row.insert(u"updated_at"_qs, updatedAt);
    return row;
}

QList<qint64> sorted(const QSet<qint64> &ids)
{
    QList<qint64> list(ids.cbegin(), ids.cend());
    std::sort(list.begin(), list.end());
    return list;
}

struct Setup
{
    ScriptedHttpServer server;
    testing::TemporaryPreferences preferences;
    testing::TemporaryEndpoints endpoints;
    FakeWorkspace workspace{server};
    std::optional<TrackerWorkspaceAiArchiveService> service;

    Setup()
    {
        endpoints.pointAt(server.baseUrl());
        service.emplace();
    }
};

} // namespace

class TrackerAiAnalysisLookupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void sessionIdsOfAPayload_data()
    {
        QTest::addColumn<QByteArray>("value"); // JSON of the payload's "session_ids"
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("text with commas") << QByteArray("\"815,812\"") << QList<qint64>{812, 815};
        QTest::newRow("text with semicolon and blank") << QByteArray("\"812; 815\"") << QList<qint64>{812, 815};
        QTest::newRow("text holding a JSON list") << QByteArray("\"[815, 812]\"") << QList<qint64>{812, 815};
        QTest::newRow("whole real") << QByteArray("812.0") << QList<qint64>{812};
        QTest::newRow("nested list with a text") << QByteArray("[\"815\", [812, 812], 0, -3]") << QList<qint64>{812, 815};
        QTest::newRow("text of a single id") << QByteArray("\" 812 \"") << QList<qint64>{812};
        QTest::newRow("letters") << QByteArray("\"abc\"") << QList<qint64>{};
        QTest::newRow("map") << QByteArray("{\"id\": 812}") << QList<qint64>{};
        QTest::newRow("false") << QByteArray("false") << QList<qint64>{};
    }

    void sessionIdsOfAPayload()
    {
        QFETCH(QByteArray, value);
        QFETCH(QList<qint64>, ids);
        Setup setup;
        setup.workspace.nodes = {analysisRow(u"a"_qs, *OrderedJson::parse(value))};
        const auto found = finish(setup.service->existingAnalysisSessionIds(3, 7, 5));
        QVERIFY(found && found->ok());
        QCOMPARE(sorted(found->value()), ids);
    }

    void teamOfAnAnalysis_data()
    {
        QTest::addColumn<QCborValue>("nodeTeam");
        QTest::addColumn<qint64>("wantedTeam");
        QTest::addColumn<bool>("found");
        QTest::newRow("same team") << QCborValue(9) << qint64(9) << true;
        QTest::newRow("team as text") << QCborValue(u"9"_qs) << qint64(9) << true;
        QTest::newRow("other team") << QCborValue(7) << qint64(9) << false;
        QTest::newRow("lookup of any team") << QCborValue(7) << qint64(0) << true;
        QTest::newRow("node of team 0") << QCborValue(0) << qint64(9) << true;
        QTest::newRow("node without team") << QCborValue() << qint64(9) << true;
        QTest::newRow("team not a number") << QCborValue(u"U14"_qs) << qint64(9) << true;
    }

    void teamOfAnAnalysis()
    {
        QFETCH(QCborValue, nodeTeam);
        QFETCH(qint64, wantedTeam);
        QFETCH(bool, found);
        Setup setup;
        setup.workspace.nodes = {analysisRow(u"a"_qs, list({812}), nodeTeam, u"2024-05-03 18:00:00"_qs)};
        const auto ids = finish(setup.service->existingAnalysisSessionIds(3, wantedTeam, 5));
        QVERIFY(ids && ids->ok());
        QCOMPARE(ids->value().contains(812), found);
        const auto analysis = finish(setup.service->findExistingAnalysis(3, 812, wantedTeam, 5));
        QVERIFY(analysis && analysis->ok());
        QCOMPARE(analysis->value().has_value(), found);
    }

    void onlyMarkedNodesAreAnalyses()
    {
        Setup setup;
        QCborMap textMarker = analysisRow(u"text"_qs, list({1}));
        QCborMap payload = textMarker.value(u"payload"_qs).toMap();
        payload.insert(u"_workspace_ai_training_analysis"_qs, u"true"_qs);
        textMarker.insert(u"payload"_qs, payload);
        QCborMap numberMarker = analysisRow(u"number"_qs, list({2}));
        payload = numberMarker.value(u"payload"_qs).toMap();
        payload.insert(u"_workspace_ai_training_analysis"_qs, 1);
        numberMarker.insert(u"payload"_qs, payload);
        const QCborMap plain = map({{u"client_uid"_qs, u"plain"_qs}, {u"title"_qs, u"Заметка"_qs},
                                    {u"payload"_qs, map({{u"session_ids"_qs, list({3})}})}});
        setup.workspace.nodes = {textMarker, numberMarker, plain, analysisRow(u"real"_qs, list({4}))};
        const auto ids = finish(setup.service->existingAnalysisSessionIds(3, 0, 5));
        QVERIFY(ids && ids->ok());
        QCOMPARE(sorted(ids->value()), (QList<qint64>{4}));
    }

    void noClubMeansNoRequest()
    {
        Setup setup;
        const auto ids = finish(setup.service->existingAnalysisSessionIds(0, 7, 5));
        QVERIFY(ids && ids->ok());
        QVERIFY(ids->value().isEmpty());
        const auto noClub = finish(setup.service->findExistingAnalysis(0, 812, 7, 5));
        const auto noSession = finish(setup.service->findExistingAnalysis(3, 0, 7, 5));
        QVERIFY(noClub && noClub->ok() && !noClub->value().has_value());
        QVERIFY(noSession && noSession->ok() && !noSession->value().has_value());
        QVERIFY(setup.server.requests().isEmpty());
    }

    void unloadableWorkspaceIsTheCallersFailure()
    {
        Setup setup;
        setup.workspace.intercept = [](const QString &, const QCborMap &,
                                       const testing::RecordedRequest &) -> std::optional<ScriptedReply> {
            return ScriptedReply::html(500);
        };
        const auto expected = finish(WorkspaceServerStorage(3, 5).load());
        QVERIFY(expected && !expected->ok());
        const auto ids = finish(setup.service->existingAnalysisSessionIds(3, 7, 5));
        QVERIFY(ids && !ids->ok());
        QCOMPARE(ids->error(), expected->error());
        const auto analysis = finish(setup.service->findExistingAnalysis(3, 812, 7, 5));
        QVERIFY(analysis && !analysis->ok());
        QCOMPARE(analysis->error(), expected->error());
    }

    void newestAnalysisOfTheSessionWithItsText()
    {
        Setup setup;
        setup.workspace.nodes = {
            analysisRow(u"older"_qs, u"812,815"_qs, 7, u"2024-05-03 18:00:00"_qs),
            analysisRow(u"created-later"_qs, list({812}), 7, {}, u"2024-05-04 08:00:00"_qs),
            analysisRow(u"not-this-session"_qs, list({700}), 7, u"2024-06-01 08:00:00"_qs)};
        setup.workspace.documents.insert(u"created-later"_qs, u"  Текст анализа \n"_qs);
        const auto analysis = finish(setup.service->findExistingAnalysis(3, 812, 7, 5));
        QVERIFY(analysis && analysis->ok());
        QVERIFY(analysis->value().has_value());
        QCOMPARE(*analysis->value(), (TrackerAiAnalysisDocument{u"created-later"_qs, u"Анализ ИИ · created-later"_qs,
                                                                u"Текст анализа"_qs}));
        QVERIFY(workspaceRequests(setup.server, u"load_document"_qs).isEmpty());

        const auto none = finish(setup.service->findExistingAnalysis(3, 999, 7, 5));
        QVERIFY(none && none->ok() && !none->value().has_value());
    }

    void missingTextIsLoadedFromTheDocument_data()
    {
        QTest::addColumn<QCborMap>("document");
        QTest::addColumn<QString>("body");
        QTest::newRow("inner content") << map({{u"title"_qs, u"x"_qs},
                                               {u"document"_qs, map({{u"content"_qs, u" Разбор "_qs}})}})
                                       << u"Разбор"_qs;
        QTest::newRow("null word falls through") << map({{u"body"_qs, u"NULL"_qs}, {u"text"_qs, u"Текст"_qs}})
                                                 << u"Текст"_qs;
        QTest::newRow("nothing usable") << map({{u"body"_qs, u"  "_qs}}) << QString();
    }

    void missingTextIsLoadedFromTheDocument()
    {
        QFETCH(QCborMap, document);
        QFETCH(QString, body);
        Setup setup;
        setup.workspace.nodes = {analysisRow(u"a"_qs, list({812}), 7)};
        setup.workspace.loadableDocuments.insert(u"a"_qs, document);
        const auto analysis = finish(setup.service->findExistingAnalysis(3, 812, 7, 5));
        QVERIFY(analysis && analysis->ok() && analysis->value().has_value());
        QCOMPARE(analysis->value()->body, body);
        const auto loads = workspaceRequests(setup.server, u"load_document"_qs);
        QCOMPARE(loads.size(), 1);
        QCOMPARE(loads.first().queryValue(u"client_uid"_qs), u"a"_qs);
    }

    void unloadableTextLeavesTheBodyEmpty()
    {
        Setup setup;
        setup.workspace.nodes = {analysisRow(u"a"_qs, list({812}), 7)};
        setup.workspace.intercept = [](const QString &action, const QCborMap &,
                                       const testing::RecordedRequest &) -> std::optional<ScriptedReply> {
            if (action == u"load_document")
                return refusal(u"Документ удалён"_qs);
            return std::nullopt;
        };
        LogCapture log;
        const auto analysis = finish(setup.service->findExistingAnalysis(3, 812, 7, 5));
        QVERIFY(analysis && analysis->ok() && analysis->value().has_value());
        QCOMPARE(analysis->value()->documentId, u"a"_qs);
        QVERIFY(analysis->value()->body.isEmpty());
        QCOMPARE(log.matching(u"[TRACKER_AI_ARCHIVE]"_qs),
                 (QStringList{u"[TRACKER_AI_ARCHIVE] load existing body failed: Документ удалён"_qs}));
    }
};

VELMORANDA_TEST(TrackerAiAnalysisLookupTest)
#include "tracker_ai_analysis_lookup_test.moc"
