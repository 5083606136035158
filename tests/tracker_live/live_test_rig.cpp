#include "live_test_rig.h"

#include "presentation/tracker/live/offline_gps_recovery.h"

#include <QDir>
#include <QStandardPaths>

using namespace std::chrono_literals;

LiveRig::LiveRig(int trackerCount, QList<qint64> clockOffsetsMs)
    : m_stepper(radio.clock, &bletest::settle, [this] { return server.http().unansweredCount(); })
{
    OfflineGpsRecovery::resetSharedState();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/team_live_runs"))
        .removeRecursively();
    for (int i = 0; i < trackerCount; ++i) {
        const QString id = QStringLiteral("C0:11:22:33:44:%1").arg(i + 10, 2, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("$ATP-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        auto tracker = radio.addTracker(id, name);
        if (i < clockOffsetsMs.size())
            tracker->setClockOffsetMs(clockOffsetsMs.at(i));
        const qint64 from = radio.clock.nowMs();
        constexpr qint64 fourHoursMs = 4 * 3'600'000;
        const double longitude = 37.60 + i * 0.001;
        tracker->setPath({{from, 55.75, longitude}, {from + fourHoursMs, 55.75 + 2.0 * 14'400 / 111'194.93, longitude}});
        tracker->startRecording(1, bletest::SimulatedGpsTracker::FileEncoding::absolute, radio.clock.now());
        m_recordingFromMs.append(radio.clock.nowMs());
        m_trackers.append(tracker);
        m_bindings.append(TeamTrackerBinding{11 + i, QStringLiteral("Игрок %1").arg(i + 1), id, name, 80});
        const auto linked = radio.run(pool.connect(ActionTrackerDevice{id, name, -50}));
        Q_ASSERT(linked && linked->ok());
    }
    radio.advance(300ms);
}

LiveRig::~LiveRig()
{
    if (m_coordinator && m_coordinator->isRunning())
        stop(false);
    m_coordinator.reset();
    radio.runVoid(pool.dispose(), 30s);
    OfflineGpsRecovery::resetSharedState();
}

TeamTrackerLiveCoordinator &LiveRig::coordinator()
{
    if (!m_coordinator) {
        m_coordinator = std::make_unique<TeamTrackerLiveCoordinator>(
            TrackerLiveApi(server.apiBase()), QStringLiteral("tablet_7_1_1_1"), clubId,
            [this](const QString &text) { notices.append(text); }, &pool, teamId);
    }
    return *m_coordinator;
}

void LiveRig::dropCoordinator()
{
    m_coordinator.reset();
    radio.advance(100ms);
}

Status LiveRig::start(const QList<TeamTrackerBinding> &bindings, const QCborMap &sharedRun)
{
    const auto outcome = run(coordinator().start(bindings, sharedRun), 60s);
    return outcome.value_or(Status::failure(QStringLiteral("start did not finish")));
}

Status LiveRig::stop(bool createFinalSession)
{
    const auto outcome = run(coordinator().stop(createFinalSession), 120s);
    return outcome.value_or(Status::failure(QStringLiteral("stop did not finish")));
}

void LiveRig::recordingStops()
{
    for (const auto &tracker : std::as_const(m_trackers))
        tracker->stopRecording();
}

QList<qint64> LiveRig::recordedUtcTimes(int index, qint64 fromMs, qint64 toMs) const
{
    // One fix per second from the start of the recording, whatever the tracker's clock says.
    QList<qint64> times;
    const qint64 count = m_trackers.at(index)->recordedPoints(1).size();
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = m_recordingFromMs.at(index) + i * 1000;
        if (at >= fromMs && at <= toMs)
            times.append(at);
    }
    return times;
}

void LiveRig::advance(std::chrono::milliseconds total)
{
    m_stepper.advance(total);
}

bool LiveRig::advanceUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit)
{
    return m_stepper.advanceUntil(condition, limit);
}

bool LiveRig::runVoid(QCoro::Task<> task, std::chrono::milliseconds limit)
{
    bletest::RunningVoid running(std::move(task));
    return advanceUntil([&] { return running.done(); }, limit);
}
