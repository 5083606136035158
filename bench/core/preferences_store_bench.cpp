#include "platform/sqlite_key_value_store.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

using platform::SqliteKeyValueStore;

namespace {

constexpr int largeValueCount = 200;
constexpr int largeValueLength = 100 * 1024; // 200 values of 100 KB: 20 MB
constexpr int startupKeyCount = 10'000;

// A store in a folder of its own, kept for the whole run.
struct BenchStore
{
    QTemporaryDir folder;
    std::unique_ptr<SqliteKeyValueStore> store;

    BenchStore()
        : store(std::make_unique<SqliteKeyValueStore>(path()))
    {
    }
    QString path() const { return folder.filePath(QStringLiteral("preferences.sqlite")); }
};

// What the library, the notes and the drafts leave behind: 200 base64-like texts of 100 KB.
BenchStore &storeHolding20Mb()
{
    static BenchStore held = [] {
        BenchStore bench;
        for (int i = 0; i < largeValueCount; ++i) {
            QString text(largeValueLength, QChar(u'A' + i % 26));
            bench.store->setValue(QStringLiteral("library.record.%1").arg(i), text);
        }
        return bench;
    }();
    return held;
}

BenchStore &emptyStore()
{
    static BenchStore held;
    return held;
}

// The path of a store holding 10,000 small keys of every kind, written once.
QString storeOf10000Keys()
{
    static BenchStore held = [] {
        BenchStore bench;
        QVariantMap values;
        for (int i = 0; i < startupKeyCount; ++i) {
            const QString key = QStringLiteral("com.velmoranda.app.feature.%1").arg(i);
            switch (i % 4) {
            case 0: values.insert(key, QVariant::fromValue<qlonglong>(i)); break;
            case 1: values.insert(key, i * 0.5); break;
            case 2: values.insert(key, i % 3 == 0); break;
            default: values.insert(key, QStringLiteral("значение %1").arg(i)); break;
            }
        }
        bench.store->update(values, {});
        return bench;
    }();
    return held.path();
}

void writeShortText(benchmark::State &state, SqliteKeyValueStore &store)
{
    qint64 n = 0;
    for (auto _ : state) {
        if (!store.setValue(QStringLiteral("draft.title"), QStringLiteral("Тренировка %1").arg(++n)))
            state.SkipWithError("the write failed");
    }
}

void BM_SetShortText_EmptyStore(benchmark::State &state)
{
    writeShortText(state, *emptyStore().store);
}
BENCHMARK(BM_SetShortText_EmptyStore)->Unit(benchmark::kMicrosecond);

void BM_SetShortText_StoreHolding20Mb(benchmark::State &state)
{
    writeShortText(state, *storeHolding20Mb().store);
}
BENCHMARK(BM_SetShortText_StoreHolding20Mb)->Unit(benchmark::kMicrosecond);

// A read later in the same turn of the event loop: answered from memory alone.
void BM_ReadOneKey_SameTurn(benchmark::State &state)
{
    SqliteKeyValueStore &store = *storeHolding20Mb().store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.value(QStringLiteral("library.record.7")));
}
BENCHMARK(BM_ReadOneKey_SameTurn)->Unit(benchmark::kMicrosecond);

// The first read of a turn also asks SQLite whether another program has committed.
void BM_ReadOneKey_FirstOfATurn(benchmark::State &state)
{
    SqliteKeyValueStore &store = *storeHolding20Mb().store;
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.value(QStringLiteral("library.record.7")));
    }
}
BENCHMARK(BM_ReadOneKey_FirstOfATurn)->Unit(benchmark::kMicrosecond);

// A read right after another store on the same file wrote: only the new row is read back.
void BM_ReadAfterAnotherStoreWrote_StoreHolding20Mb(benchmark::State &state)
{
    BenchStore &held = storeHolding20Mb();
    SqliteKeyValueStore other(held.path());
    qint64 n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        other.setValue(QStringLiteral("draft.body"), QStringLiteral("черновик %1").arg(++n));
        state.ResumeTiming();
        benchmark::DoNotOptimize(held.store->value(QStringLiteral("draft.body")));
    }
}
BENCHMARK(BM_ReadAfterAnotherStoreWrote_StoreHolding20Mb)->Unit(benchmark::kMicrosecond);

// Start-up: open the database (integrity check included) and read every one of 10,000 keys.
void BM_OpenAndRead10000Keys(benchmark::State &state)
{
    const QString path = storeOf10000Keys();
    for (auto _ : state) {
        SqliteKeyValueStore store(path);
        const QStringList keys = store.keys();
        if (keys.size() != startupKeyCount)
            state.SkipWithError("the store did not hold 10,000 keys");
        for (const QString &key : keys)
            benchmark::DoNotOptimize(store.value(key));
    }
}
BENCHMARK(BM_OpenAndRead10000Keys)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
