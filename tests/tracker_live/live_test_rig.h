#pragma once

#include "fake_live_server.h"

#include "presentation/tracker/live/team_tracker_live_coordinator.h"
#include "presentation/tracker/services/team_action_tracker_ble_pool.h"
#include "tests/support/exchange_stepper.h"
#include "tests/tracker_devices/ble_test_fixture.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// One team's radio, trackers, pool and tracker server, with a coordinator over them: club 3,
// team 7, players 11, 12, 13 ... on trackers "$ATP-0001" ... Every tracker walks north at 2 m/s
// from the rig's creation and records its walk into its file 1 (one fix per second, on its own
// clock) until recordingStops().
class LiveRig
{
public:
    static constexpr qint64 clubId = 3;
    static constexpr qint64 teamId = 7;

    explicit LiveRig(int trackerCount, QList<qint64> clockOffsetsMs = {});
    ~LiveRig();

    // A coordinator of this team (the next one takes over what the previous one saved).
    TeamTrackerLiveCoordinator &coordinator();
    void dropCoordinator();

    QList<TeamTrackerBinding> bindings() const { return m_bindings; }
    TeamTrackerBinding binding(int index) const { return m_bindings.at(index); }
    std::shared_ptr<bletest::SimulatedGpsTracker> tracker(int index) const { return m_trackers.at(index); }

    Status start(const QList<TeamTrackerBinding> &bindings, const QCborMap &sharedRun = {});
    Status stop(bool createFinalSession);
    void advance(std::chrono::milliseconds total);
    // Lets time pass until the condition holds, at most `limit`; true when it held.
    bool advanceUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit);
    // Runs a coroutine in test time; nothing when it did not finish within `limit`.
    template <class T>
    std::optional<T> run(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(60))
    {
        bletest::Running<T> running(std::move(task));
        if (!advanceUntil([&] { return running.done(); }, limit))
            return std::nullopt;
        return running.value();
    }
    bool runVoid(QCoro::Task<> task, std::chrono::milliseconds limit = std::chrono::seconds(60));

    // The trackers stop recording now (their files become finished).
    void recordingStops();
    // The UTC times of the fixes in a tracker's file that lie in [fromMs, toMs].
    QList<qint64> recordedUtcTimes(int index, qint64 fromMs, qint64 toMs) const;

    bletest::Radio radio;
    FakeLiveServer server;
    TeamActionTrackerBlePool pool;
    QStringList notices;

private:
    QList<std::shared_ptr<bletest::SimulatedGpsTracker>> m_trackers;
    QList<TeamTrackerBinding> m_bindings;
    QList<qint64> m_recordingFromMs; // per tracker
    std::unique_ptr<TeamTrackerLiveCoordinator> m_coordinator;
    testing::ExchangeStepper m_stepper;
};
