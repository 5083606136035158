#pragma once

#include "presentation/tracking_setup/tracking_models.h"

#include <QCborMap>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The session states the status card can show.
enum class SessionState { idle, scanning, connecting, ready, training, paused, finished, error };

// Finds and connects BLE devices through the shared TrackingBleService, shows which devices
// each athlete carries and registers a tracking session with the server. A coach, trainer or
// club in the team mode gets the team flow (a team, its players, devices bound on screen);
// everyone else the individual flow (the own profile and binding). Bindings are reloaded when
// a new device appears, not on every advertisement; choices made on the screen are kept, and
// only the selected team's replies are applied.
class TrackingDeviceSetupScreen : public QWidget
{
    Q_OBJECT

public:
    explicit TrackingDeviceSetupScreen(TrackingMode mode, QWidget *parent = nullptr);
    ~TrackingDeviceSetupScreen() override;

    TrackingMode mode() const { return m_mode; }
    bool isTeamFlow() const;
    SessionState sessionState() const { return m_state; }
    const QList<AthleteDeviceBinding> &bindings() const { return m_bindings; }

private:
    QCoro::Task<> init();
    QCoro::Task<> loadMyPersonalTrackingContext();
    QCoro::Task<> loadMyBindings();
    QCoro::Task<> loadMyCoachTeams();
    QCoro::Task<> loadPlayersByTeam(qint64 teamId);
    QCoro::Task<> loadTeamBindings(qint64 teamId);
    QCoro::Task<> scanDevices();
    QCoro::Task<> connectToDevice(TrackingDeviceModel device);
    QCoro::Task<> disconnectFromDevice(TrackingDeviceModel device);
    QCoro::Task<> startTraining();

    void onDevices(const QList<TrackingDeviceModel> &devices);
    std::optional<TrackingDeviceModel> findDeviceById(const QString &id) const;
    void bindDevice(qint64 athleteId, const TrackingDeviceModel &device, bool isHeartRate);
    void notice(const QString &text);
    void setState(SessionState state);
    void setLoading(bool loading);
    QCborMap startBody() const;

    void buildSkeleton();
    void rebuild();
    void rebuildDevices();
    void rebuildBindings();

    TrackingMode m_mode;
    SessionState m_state = SessionState::idle;
    bool m_loading = true;
    bool m_starting = false;
    std::optional<qint64> m_userId;
    std::optional<QString> m_role;
    std::optional<qint64> m_selectedTeam;
    std::optional<TrackingAthleteModel> m_ownAthlete;
    QList<QCborMap> m_teams;
    QList<TrackingAthleteModel> m_athletes;
    QList<TrackingDeviceModel> m_devices;
    QList<AthleteDeviceBinding> m_bindings;
    // Athletes whose devices were chosen on this screen: a reload keeps those choices.
    QSet<qint64> m_editedAthletes;

    QLabel *m_stateLabel = nullptr;
    QLabel *m_stateBadge = nullptr;
    QLabel *m_connectedCount = nullptr;
    QComboBox *m_teamField = nullptr;
    QLabel *m_athleteSummary = nullptr;
    QVBoxLayout *m_deviceList = nullptr;
    QVBoxLayout *m_bindingList = nullptr;
    QPushButton *m_startButton = nullptr;
};
