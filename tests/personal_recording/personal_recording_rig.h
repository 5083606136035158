#pragma once

#include "presentation/personal_trainings/personal_live_recorder.h"
#include "presentation/tracker/services/player_personal_tracker_api.h"
#include "tests/support/scripted_http_server.h"
#include "tests/tracker_clients/await_result.h"
#include "tests/tracker_devices/ble_test_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTemporaryDir>

#include <memory>

// One player's recording against the scripted tracker server and simulated sensors: a GPS
// tracker walking a path and a heart-rate belt, both in range, and the recorder of a screen
// that the test may close and open again.
namespace recordingtest {

using namespace std::chrono_literals;
using bletest::Radio;
using testing::ScriptedHttpServer;
using testing::ScriptedReply;
using trackertest::path;

inline const QString trackerId = QStringLiteral("C0:11:22:33:44:01");
inline const QString trackerName = QStringLiteral("$ATP-00123");
inline const QString beltId = QStringLiteral("E0:11:22:33:44:01");
inline const QString beltName = QStringLiteral("Polar H10 1234");
constexpr qint64 liveId = 501;
constexpr qint64 teamId = 3;
constexpr qint64 userId = 40;
constexpr qint64 playerId = 12;

inline ScriptedReply ok(QJsonObject extra = {})
{
    extra.insert(QStringLiteral("success"), true);
    return ScriptedReply::json(extra);
}

// The sensor services and the recorder of one opening of the screen.
struct Screen
{
    Screen(std::shared_ptr<PlayerPersonalTrackerApi> api, const QString &journalFolder)
    {
        PersonalTrainingOwner owner;
        owner.teamId = teamId;
        owner.teamName = QStringLiteral("Юниоры");
        owner.userId = userId;
        owner.playerId = playerId;
        recorder = std::make_unique<PersonalLiveRecorder>(owner, api, heartRate, gps, journalFolder);
    }

    HeartRateBleService heartRate;
    ActionTrackerBleService gps;
    std::unique_ptr<PersonalLiveRecorder> recorder;
};

class Rig
{
public:
    Rig()
        : api(std::make_shared<PlayerPersonalTrackerApi>(server.baseUrl() + QStringLiteral("/api/tracker")))
    {
        tracker = radio.addTracker(trackerId, trackerName);
        belt = radio.addBelt(beltId, beltName);
        const qint64 startMs = radio.clock.nowMs();
        tracker->setPath({{startMs, 55.75, 37.62}, {startMs + 3'600'000, 55.75 + 0.09, 37.62}}); // 10 km/h north
        server.on(path("player_start_live_session.php"), ok({{"live_session_id", liveId}}));
        server.on(path("player_heartbeat_live_session.php"), ok());
        server.on(path("player_save_heart_rate_sample.php"), ok());
        server.on(path("player_save_live_point.php"), ok());
        server.on(path("player_update_session_environment.php"), ok());
        server.on(path("player_stop_live_session.php"), ok({{"session_id", 901}}));
        server.on(path("player_get_live_state.php"), ok({{"sessions", QJsonArray()}}));
        open();
    }

    ~Rig()
    {
        close();
    }

    void open() { screen = std::make_unique<Screen>(api, journals.path()); }

    // Closes the screen as the application does: the Live stays on the server.
    void close()
    {
        if (!screen)
            return;
        screen->recorder.reset();
        runVoid(screen->heartRate.dispose());
        runVoid(screen->gps.dispose());
        screen.reset();
        advance(2s);
    }

    // Test time moves in steps; after each the scripted server gets a moment of real time to
    // answer, as a real one would within a step.
    void advance(std::chrono::milliseconds total, std::chrono::milliseconds step = 100ms)
    {
        advanceUntil([] { return false; }, total, step);
    }

    template <class Condition>
    bool advanceUntil(Condition condition, std::chrono::milliseconds limit, std::chrono::milliseconds step = 100ms)
    {
        std::chrono::milliseconds passed{0};
        breathe();
        while (!condition()) {
            if (passed >= limit)
                return false;
            radio.clock.advance(step);
            breathe();
            passed += step;
        }
        return true;
    }

    template <class T>
    std::optional<T> run(QCoro::Task<T> task, std::chrono::milliseconds limit = 120s)
    {
        bletest::Running<T> running(std::move(task));
        if (!advanceUntil([&] { return running.done(); }, limit, 20ms))
            return std::nullopt;
        return running.value();
    }

    bool runVoid(QCoro::Task<> task, std::chrono::milliseconds limit = 120s)
    {
        bletest::RunningVoid running(std::move(task));
        return advanceUntil([&] { return running.done(); }, limit, 20ms);
    }

    static void breathe()
    {
        bletest::settle();
        QTest::qWait(1);
        bletest::settle();
    }

    PersonalLiveRecorder &recorder() { return *screen->recorder; }

    bool connectTracker() { return run(screen->gps.connect(ActionTrackerDevice{trackerId, trackerName, -50}, false)).value_or(Status::failure({})).ok(); }
    bool connectBelt() { return run(screen->heartRate.connect(HeartRateBleDevice{beltId, beltName, -60, true, false})).value_or(Status::failure({})).ok(); }

    bool start()
    {
        runVoid(recorder().startLive());
        return recorder().isLive();
    }

    // The bodies the server got on an endpoint, in order.
    QList<QJsonObject> bodies(const char *endpoint) const
    {
        QList<QJsonObject> list;
        for (const auto &request : server.requests(path(endpoint)))
            list.append(request.jsonBody());
        return list;
    }

    Radio radio;
    ScriptedHttpServer server;
    std::shared_ptr<PlayerPersonalTrackerApi> api;
    QTemporaryDir journals;
    std::shared_ptr<testing::SimulatedGpsTracker> tracker;
    std::shared_ptr<testing::SimulatedHeartRateBelt> belt;
    std::unique_ptr<Screen> screen;
};

} // namespace recordingtest
