#pragma once

#include "presentation/personal_trainings/personal_live_figures.h"
#include "presentation/personal_trainings/personal_route.h"
#include "presentation/tracker/services/action_tracker_ble_service.h"
#include "presentation/tracker/services/polar_heart_rate_ble_service.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class PersonalLiveOutbox;
class PlayerPersonalTrackerApi;
namespace toolkit {
class ClockTimer;
}

// Whose trainings the screen records: the opener's parameters.
struct PersonalTrainingOwner
{
    qint64 teamId = 0;
    QString teamName;
    qint64 userId = 0;
    std::optional<qint64> playerId; // the user stands for the player when absent

    qint64 effectivePlayerId() const { return playerId.value_or(userId); }
};

// A player's own Live: starts and stops it on the tracker server, sends a heartbeat with the
// training's figures every 5 s, asks the GPS tracker for its position every 3 s, and hands
// every accepted point and heart-rate sample to the Live's outbox, which keeps them on disk
// until the server took them. A Live the server still runs when the recorder starts is taken
// up again with its devices and its unsent measurements; a sensor that drops during a Live is
// connected again. Only the start and the stop report errors to the player (errorRaised);
// everything else goes to the log of 80 lines. Time comes from the application clock.
class PersonalLiveRecorder : public QObject
{
    Q_OBJECT

public:
    static constexpr int keptHeartRateSamples = 1200;
    static constexpr int keptLogLines = 80;
    static constexpr int uploadBatch = 20;
    static constexpr int stopBatch = 5000;

    // The client is shared with the requests still on their way when the recorder goes.
    PersonalLiveRecorder(PersonalTrainingOwner owner, std::shared_ptr<PlayerPersonalTrackerApi> api,
                         HeartRateBleService &heartRate,
                         ActionTrackerBleService &gps, QString journalFolder, QObject *parent = nullptr);
    ~PersonalLiveRecorder() override;

    // Prepares both sensor services; a failure of one is logged and the other still runs.
    QCoro::Task<> initSensors();
    // Takes up the player's running Live, when the server has one.
    QCoro::Task<> restoreActiveLive();
    QCoro::Task<> startLive();
    QCoro::Task<> stopLive();

    // Ignored while a Live runs.
    void setActivityType(const QString &type);
    // The player's club, once the session list names it.
    void setClubId(qint64 clubId);
    void setErrorText(const QString &text);

    const PersonalTrainingOwner &owner() const { return m_owner; }
    QString activityType() const { return m_activityType; }
    bool isBusy() const { return m_busy; }
    std::optional<qint64> liveSessionId() const { return m_liveSessionId; }
    bool isLive() const { return m_liveSessionId.has_value(); }
    std::optional<qint64> finalSessionId() const { return m_finalSessionId; }
    QString errorText() const { return m_errorText; }
    const QStringList &log() const { return m_log; }

    const PersonalRoute &route() const { return m_route; }
    const QList<HeartRateSample> &heartRateSamples() const { return m_samples; }
    std::optional<HeartRateSample> lastHeartRateSample() const { return m_lastSample; }
    int pendingHeartRateCount() const;
    int pendingPointCount() const;
    int pendingCount() const { return pendingHeartRateCount() + pendingPointCount(); }
    qint64 savedHeartRateCount() const { return m_savedHeartRate; }

    qint64 durationSec() const;
    PersonalLiveFigures figures() const;

    bool gpsReady() const;
    bool polarReady() const { return m_heartRate.heartRateReady(); }
    bool fieldRequired() const;

    void addLog(const QString &text);

Q_SIGNALS:
    void changed();
    // A start or stop failure, in the player's words.
    void errorRaised(const QString &text);
    // A stop went through; the session list should be read again.
    void liveStopped(std::optional<qint64> finalSessionId);

private:
    void bindSensors();
    void startTimers();
    void stopTimers();
    void onHeartRateSample(const HeartRateSample &sample);
    void onGpsPacket(const ActionTrackerParseResult &result);
    void handleGpsPoint(const ActionTrackerGpsPoint &fix, const QString &rawHex);
    void pollGps();
    void keepSensorsConnected();
    QCoro::Task<> reconnectBelt(HeartRateBleDevice belt);
    QCoro::Task<> reconnectTracker(ActionTrackerDevice tracker);
    QCoro::Task<> requestGpsPosition();
    QCoro::Task<> syncSessionEnvironment(ActionTrackerGpsPoint point);
    QCoro::Task<> sendHeartbeat();
    QCoro::Task<> flushPending(int maxItems = uploadBatch);
    QCoro::Task<> waitForFlush();
    void openOutbox(qint64 liveSessionId);
    void rememberLiveDetails();
    void raiseError(const QString &text);
    QString trackerDeviceId() const;

    PersonalTrainingOwner m_owner;
    std::shared_ptr<PlayerPersonalTrackerApi> m_api;
    HeartRateBleService &m_heartRate;
    ActionTrackerBleService &m_gps;
    QString m_journalFolder;

    QString m_activityType = QStringLiteral("football_field");
    qint64 m_clubId = 0;
    bool m_busy = false;
    std::optional<qint64> m_liveSessionId;
    QDateTime m_startedAt;
    std::optional<qint64> m_finalSessionId;
    QString m_errorText;
    QStringList m_log;

    PersonalRoute m_route;
    QList<HeartRateSample> m_samples;
    std::optional<HeartRateSample> m_lastSample;
    // Shared with an upload run, which may outlive the recorder by one request.
    std::shared_ptr<PersonalLiveOutbox> m_outbox;
    qint64 m_savedHeartRate = 0;
    bool m_flushing = false;
    // The player asked to stop: what is measured from now on comes after the training's end
    // and is shown but not sent (a failed stop takes it up again).
    bool m_closing = false;

    // The devices of the running Live, kept with it so that a drop or a reopening finds them.
    std::optional<ActionTrackerDevice> m_liveTracker;
    std::optional<HeartRateBleDevice> m_liveBelt;
    bool m_beltReconnecting = false;
    bool m_trackerReconnecting = false;
    bool m_gpsRequestInFlight = false;

    struct PlaceUpdate
    {
        std::optional<qint64> atMs;
        double latitude = 0.0;
        double longitude = 0.0;
        bool inFlight = false;
    };
    PlaceUpdate m_place;

    toolkit::ClockTimer *m_heartbeatTimer = nullptr;
    toolkit::ClockTimer *m_uploadTimer = nullptr;
    toolkit::ClockTimer *m_gpsTimer = nullptr;
};
