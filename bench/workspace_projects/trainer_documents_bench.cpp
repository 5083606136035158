#include "presentation/workspace_os/trainer_documents_mirror.h"
#include "presentation/workspace_os/workspace_entity_data_bridge.h"
#include "presentation/workspace_os/workspace_server_storage.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"
#include "tests/workspace_projects/fake_workspace.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int documentCount = 200;
constexpr qint64 clubId = 3;
constexpr qint64 trainerId = 7;

QJsonArray documents()
{
    QJsonArray rows;
    for (int i = 1; i <= documentCount; ++i) {
        rows.append(QJsonObject{{"id", i},
                                {"title", QStringLiteral("Документ %1").arg(i)},
                                {"document_type", "Договор"},
                                {"document_number", QString::number(1000 + i)},
                                {"file_url", QStringLiteral("/uploads/trainer/%1.pdf").arg(i)},
                                {"created_at", "2024-01-05 10:00:00"}});
    }
    return rows;
}

// A scripted server holding the trainer's documents and a workspace that already mirrors them.
struct Fixture
{
    Fixture()
    {
        endpoints.pointAt(server.baseUrl());
        server.on(QStringLiteral("/api/get_trainer_documents.php"),
                  testing::ScriptedReply::json(QJsonObject{{"success", true}, {"data", documents()}}));
        workspace.install(server);
        mirror.setTrainer(QCborMap{{QStringLiteral("id"), trainerId}, {QStringLiteral("name"), QStringLiteral("Тренер")}});
        QCoro::waitFor(mirror.loadDocumentsLinked());
        if (workspace.nodes.size() != documentCount + 1)
            qFatal("the mirror was not written: %d nodes", int(workspace.nodes.size()));
        workspace.writes.clear();
    }

    testing::TemporaryPreferences preferences;
    testing::ScriptedHttpServer server;
    testing::TemporaryEndpoints endpoints;
    FakeWorkspace workspace;
    TrainerDocumentsMirror mirror{clubId, 9};
};

void bareDocumentsRead(benchmark::State &state)
{
    Fixture fixture;
    const WorkspaceEntityDataBridge bridge;
    for (auto _ : state) {
        // The result type has no empty state, which waitFor needs: count the rows in place.
        const qsizetype read = QCoro::waitFor([](const WorkspaceEntityDataBridge &b) -> QCoro::Task<qsizetype> {
            const auto rows = co_await b.loadTrainerDocuments(clubId, trainerId);
            co_return rows.ok() ? rows->size() : -1;
        }(bridge));
        if (read != documentCount)
            state.SkipWithError("the documents were not read");
    }
}

// What opening "Документы" costs: the read, the folder check and the mirror comparison, with
// nothing to write because nothing changed.
void documentsOpenedWithUnchangedMirrors(benchmark::State &state)
{
    Fixture fixture;
    for (auto _ : state) {
        const auto rows = QCoro::waitFor(fixture.mirror.loadDocumentsLinked());
        if (rows.size() != documentCount || !fixture.workspace.writes.isEmpty())
            state.SkipWithError("the open read or wrote what it should not");
    }
}

void workspaceReadAlone(benchmark::State &state)
{
    Fixture fixture;
    const WorkspaceServerStorage storage(clubId, 9);
    for (auto _ : state) {
        const qsizetype read = QCoro::waitFor([](const WorkspaceServerStorage &s) -> QCoro::Task<qsizetype> {
            const auto snapshot = co_await s.load();
            co_return snapshot.ok() ? snapshot->nodes.size() : -1;
        }(storage));
        if (read != documentCount + 1)
            state.SkipWithError("the workspace was not read");
    }
}

} // namespace

BENCHMARK(workspaceReadAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(bareDocumentsRead)->Unit(benchmark::kMillisecond);
BENCHMARK(documentsOpenedWithUnchangedMirrors)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
