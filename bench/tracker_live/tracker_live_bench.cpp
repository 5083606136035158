// The team Live's cost, measured as process CPU time (all threads) in one run:
// - 30 trackers for 90 simulated minutes through the coordinator (polling, filtering, uploads to
//   a loopback server), against a bare client on the same pool that makes the same radio and
//   HTTP traffic (a round-robin poll, each position uploaded through the live client, the
//   heartbeats) without the Live's logic. The loopback server runs in a thread of its own and
//   its time is taken off both.
// - preparing a 54,000-point recovery (choosing the record, placing its points in the window,
//   building the upload chunks) against decoding the tracker's file packets.
#include "presentation/tracker/live/offline_gps_recovery.h"
#include "presentation/tracker/live/offline_record_matcher.h"
#include "presentation/tracker/live/team_tracker_live_coordinator.h"
#include "presentation/tracker/services/team_action_tracker_ble_pool.h"
#include "tests/support/exchange_stepper.h"
#include "tests/tracker_devices/ble_test_fixture.h"
#include "tests/tracker_live/fake_live_server.h"

#include <QApplication>
#include <QCborArray>
#include <QLoggingCategory>
#include <QSemaphore>
#include <QThread>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <ctime>
#include <time.h>

using namespace std::chrono_literals;
using bletest::SimulatedGpsTracker;

namespace {

constexpr int trackerCount = 30;
constexpr auto liveDuration = 90min;
constexpr auto step = 250ms;

double cpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec spent{};
    clock_gettime(clock, &spent);
    return double(spent.tv_sec) + double(spent.tv_nsec) / 1e9;
}

// The loopback server in a thread of its own, so that its work is not counted as the client's.
class ServerThread : public QThread
{
public:
    ServerThread()
    {
        start();
        m_ready.acquire();
    }
    ~ServerThread() override
    {
        quit();
        wait();
    }
    QString apiBase() const { return m_apiBase; }
    // After the thread ended.
    qint64 storedPoints() const { return m_storedPoints; }
    double cpu() const { return m_cpu; }
    void finish()
    {
        quit();
        wait();
    }

protected:
    void run() override
    {
        FakeLiveServer server;
        m_apiBase = server.apiBase();
        m_ready.release();
        exec();
        for (const auto &session : server.sessions())
            m_storedPoints += session.pointTimes.size();
        m_cpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    }

private:
    QSemaphore m_ready;
    QString m_apiBase;
    qint64 m_storedPoints = 0;
    double m_cpu = 0.0;
};

// A team of walking trackers linked to one pool.
struct Team
{
    Team()
    {
        for (int i = 0; i < trackerCount; ++i) {
            const QString id = QStringLiteral("C0:11:22:33:%1:%2").arg(i / 100, 2, 10, QLatin1Char('0')).arg(i % 100, 2, 10, QLatin1Char('0'));
            const QString name = QStringLiteral("$ATP-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
            auto tracker = radio.addTracker(id, name);
            const qint64 from = radio.clock.nowMs();
            tracker->setPath({{from, 55.75, 37.60 + i * 0.001}, {from + 4 * 3'600'000, 55.75 + 0.26, 37.60 + i * 0.001}});
            trackers.append(tracker);
            bindings.append(TeamTrackerBinding{100 + i, name, id, name, 80});
            radio.run(pool.connect(ActionTrackerDevice{id, name, -50}));
        }
        radio.advance(300ms);
    }

    // Test time from one due timer to the next; after each move every loopback exchange it set
    // going gets its answer, so test time never runs ahead of the network thread.
    void advance(std::chrono::milliseconds total) { stepper.advance(total); }

    bletest::Radio radio;
    testing::ExchangeStepper stepper{radio.clock, &bletest::settle, [] { return 0; }};
    TeamActionTrackerBlePool pool;
    QList<std::shared_ptr<SimulatedGpsTracker>> trackers;
    QList<TeamTrackerBinding> bindings;
};

// The same radio and HTTP traffic as the Live, without its logic: asks each tracker in turn
// every 250 ms (its battery every 20 s), uploads every position it gets through the live
// client as it comes, and every 5 s beats the leases and each session.
class BareLiveClient : public QObject
{
public:
    BareLiveClient(TeamActionTrackerBlePool &pool, TrackerLiveApi api, QList<TeamTrackerBinding> bindings,
                   QHash<QString, qint64> sessionByUuid)
        : m_pool(pool)
        , m_api(std::move(api))
        , m_bindings(std::move(bindings))
        , m_sessionByUuid(std::move(sessionByUuid))
        , m_pollTimer(toolkit::Clock::instance().createTimer(this))
        , m_heartbeatTimer(toolkit::Clock::instance().createTimer(this))
    {
        connect(&pool, &TeamActionTrackerBlePool::dataReceived, this, [this](const TeamTrackerBleEvent &event) {
            ++replies;
            if (event.result.gps) {
                for (const ActionTrackerGpsPoint &point : event.result.gps->points)
                    upload(event.deviceUuid, point, event.result.rawHex());
            }
        });
        connect(m_pollTimer, &toolkit::ClockTimer::timeout, this, [this] { poll(); });
        connect(m_heartbeatTimer, &toolkit::ClockTimer::timeout, this, [this] { beat(); });
        m_pollTimer->start(step);
        m_heartbeatTimer->start(5s);
    }

    qint64 replies = 0;
    qint64 uploadsInFlight = 0;

private:
    void poll()
    {
        if (m_pollInFlight)
            return;
        m_pollInFlight = true;
        ask(m_bindings.at(m_cursor++ % m_bindings.size()).deviceUuid);
    }
    QCoro::Task<> ask(QString uuid)
    {
        const qint64 nowMs = toolkit::Clock::instance().elapsedMs();
        auto last = m_lastBatteryMs.find(uuid);
        if (last == m_lastBatteryMs.end() || nowMs - *last >= 20'000) {
            m_lastBatteryMs.insert(uuid, nowMs);
            co_await m_pool.requestBattery(uuid);
        } else {
            co_await m_pool.requestCurrentGps(uuid);
        }
        m_pollInFlight = false;
    }
    QCoro::Task<> upload(QString uuid, ActionTrackerGpsPoint point, QString rawHex)
    {
        TrackerLivePointPayload payload;
        payload.liveSessionId = m_sessionByUuid.value(uuid);
        payload.clubId = 1;
        payload.teamId = 2;
        payload.deviceUuid = uuid;
        payload.latitude = payload.rawLatitude.emplace(point.latitude);
        payload.longitude = payload.rawLongitude.emplace(point.longitude);
        payload.acceptedForMetrics = true;
        payload.timeMs = point.timeMs;
        payload.rawHex = rawHex;
        ++uploadsInFlight;
        co_await m_api.saveLivePoint(payload);
        --uploadsInFlight;
    }
    QCoro::Task<> beat()
    {
        co_await m_api.heartbeatBleTrackerLeases(QStringLiteral("tablet_bench"), 2);
        for (const TeamTrackerBinding &binding : std::as_const(m_bindings))
            co_await m_api.heartbeatLiveSession(m_sessionByUuid.value(binding.deviceUuid), QStringLiteral("team_live"));
    }

    TeamActionTrackerBlePool &m_pool;
    TrackerLiveApi m_api;
    QList<TeamTrackerBinding> m_bindings;
    QHash<QString, qint64> m_sessionByUuid;
    QHash<QString, qint64> m_lastBatteryMs;
    toolkit::ClockTimer *m_pollTimer;
    toolkit::ClockTimer *m_heartbeatTimer;
    int m_cursor = 0;
    bool m_pollInFlight = false;
};

// Opens the team's live sessions on the server for the bare client, as a Live's start does.
QHash<QString, qint64> openSessions(Team &team, TrackerLiveApi api)
{
    TeamLiveSessionsRequest request;
    request.clubId = 1;
    request.teamId = 2;
    request.bindings = team.bindings;
    request.clientSessionKey = QStringLiteral("bare");
    request.startedAtMs = team.radio.clock.nowMs();
    request.leaseToken = QStringLiteral("tablet_bench");
    bletest::Running<Result<QList<QCborMap>>> opening(api.startTeamLiveSessions(request));
    team.stepper.advanceUntil([&] { return opening.done(); }, 60s);
    QHash<QString, qint64> sessions;
    for (const QCborMap &row : opening.value().value())
        sessions.insert(row.value(QStringLiteral("device_uuid")).toString(), row.value(QStringLiteral("live_session_id")).toInteger());
    return sessions;
}

void teamLiveAgainstBarePoller(benchmark::State &state)
{
    for (auto _ : state) {
        Team team;
        QStringList ids;
        for (const auto &binding : team.bindings)
            ids.append(binding.deviceUuid);

        double bare = 0.0;
        {
            ServerThread server;
            TrackerLiveApi api(server.apiBase());
            BareLiveClient client(team.pool, api, team.bindings, openSessions(team, api));
            const double before = cpuSeconds();
            const double mainBefore = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            team.advance(liveDuration);
            team.stepper.advanceUntil([&] { return client.uploadsInFlight == 0; }, 60s);
            bare = cpuSeconds() - before;
            state.counters["bare_main_thread_cpu_s"] = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainBefore;
            state.counters["bare_replies"] = double(client.replies);
            server.finish();
            bare -= server.cpu();
            state.counters["bare_points_stored"] = double(server.storedPoints());
        }
        ServerThread server;
        OfflineGpsRecovery::resetSharedState();
        TeamTrackerLiveCoordinator live(TrackerLiveApi(server.apiBase()), QStringLiteral("tablet_bench"), 1, {},
                                        &team.pool, 2);
        qint64 positions = 0; // every position the trackers sent during the Live
        const auto counting = QObject::connect(&team.pool, &TeamActionTrackerBlePool::dataReceived, &team.pool,
                                               [&positions](const TeamTrackerBleEvent &event) {
                                                   if (event.result.gps)
                                                       positions += event.result.gps->points.size();
                                               });
        bletest::Running<Status> started(live.start(team.bindings));
        while (!started.done())
            team.advance(step);
        const double before = cpuSeconds();
        const double mainBefore = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        team.advance(liveDuration);
        const double coordinator = cpuSeconds() - before;
        state.counters["coordinator_main_thread_cpu_s"] = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainBefore;
        qint64 received = 0;
        qint64 saved = 0;
        for (const auto &row : live.debugRows()) {
            received += row.receivedPackets;
            saved += row.savedPoints;
        }
        state.counters["packets_received"] = double(received);
        state.counters["points_saved"] = double(saved);
        bletest::Running<Status> stopping(live.stop(false));
        while (!stopping.done())
            team.advance(step);
        QObject::disconnect(counting);
        state.counters["positions_received"] = double(positions);
        server.finish();
        // The server thread's time since its start (a few connections before the Live) is
        // taken off: what is left is the client's, its network thread included.
        const double clientSide = coordinator - server.cpu();

        state.counters["bare_cpu_s"] = bare;
        state.counters["coordinator_cpu_s"] = clientSide;
        state.counters["server_cpu_s"] = server.cpu();
        state.counters["ratio"] = clientSide / bare;
        state.counters["points_stored"] = double(server.storedPoints());
    }
}

// The packets of one 54,000-point recording (7.5 h, two fixes a second), as the tracker sends
// them, and the record as its list names it.
struct Recording
{
    Recording()
    {
        auto tracker = radio.addTracker(QStringLiteral("C0:11:22:33:44:01"), QStringLiteral("$ATP-0001"));
        const qint64 from = radio.clock.nowMs();
        tracker->setPath({{from, 55.75, 37.60}, {from + 8 * 3'600'000, 55.80, 37.65}});
        tracker->startRecording(1, SimulatedGpsTracker::FileEncoding::compressed500ms, radio.clock.now());
        radio.advance(27'000s - 500ms, 60s);
        tracker->stopRecording();
        radio.run(pool.connect(ActionTrackerDevice{QStringLiteral("C0:11:22:33:44:01"), QStringLiteral("$ATP-0001"), -50}));
        const auto records = radio.run(pool.requestRecordListFor(QStringLiteral("C0:11:22:33:44:01")));
        record = records->value().first();
        auto *service = pool.serviceFor(QStringLiteral("C0:11:22:33:44:01"));
        QObject::connect(service, &ActionTrackerBleService::dataReceived, service,
                         [this](const ActionTrackerParseResult &result) { packets.append(result.bytes); });
        const auto points = radio.run(pool.downloadFinishedRecord(QStringLiteral("C0:11:22:33:44:01"), record), 3600s, 200ms);
        pointCount = points->value().size();
        downloaded = points->value();
        job.insert(QStringLiteral("id"), 1);
        job.insert(QStringLiteral("live_started_ms"), from);
        job.insert(QStringLiteral("live_stopped_ms"), from + 27'000'000);
    }

    bletest::Radio radio;
    TeamActionTrackerBlePool pool;
    ActionTrackerRecord record;
    QList<QByteArray> packets;
    QList<ActionTrackerGpsPoint> downloaded;
    qsizetype pointCount = 0;
    QCborMap job;
};

Recording &recording()
{
    static Recording instance;
    return instance;
}

void decodeRecordingFile(benchmark::State &state)
{
    const Recording &r = recording();
    const auto &parser = ActionZorevizIrutocolParser::instance();
    for (auto _ : state) {
        qsizetype points = 0;
        for (const QByteArray &packet : r.packets) {
            const auto result = parser.parse(packet, r.record);
            if (result.gps)
                points += result.gps->points.size();
        }
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = double(r.pointCount);
}

// Choosing the record and placing its points in the job's window.
void prepareRecovery(benchmark::State &state)
{
    const Recording &r = recording();
    for (auto _ : state) {
        const auto match = OfflineRecordMatcher::findMatch({r.record}, r.job);
        const auto points = OfflineRecordMatcher::pointsForJob(match->record, r.downloaded, r.job, match->clockShiftMs);
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = double(r.pointCount);
}

// The bodies of the 36 upload chunks, for comparison: their cost belongs to the upload.
void buildUploadChunks(benchmark::State &state)
{
    const Recording &r = recording();
    const auto match = OfflineRecordMatcher::findMatch({r.record}, r.job);
    const auto points = OfflineRecordMatcher::pointsForJob(match->record, r.downloaded, r.job, match->clockShiftMs);
    for (auto _ : state) {
        QList<QCborArray> chunks;
        for (qsizetype from = 0; from < points.size(); from += 1500) {
            QCborArray chunk;
            for (qsizetype i = from; i < std::min<qsizetype>(points.size(), from + 1500); ++i)
                chunk.append(points.at(i).toCbor());
            chunks.append(chunk);
        }
        benchmark::DoNotOptimize(chunks);
    }
    state.counters["points"] = double(r.pointCount);
}

} // namespace

BENCHMARK(teamLiveAgainstBarePoller)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(decodeRecordingFile)->Unit(benchmark::kMillisecond);
BENCHMARK(prepareRecovery)->Unit(benchmark::kMillisecond);
BENCHMARK(buildUploadChunks)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    qRegisterMetaType<TeamTrackerBleEvent>();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
