#pragma once

#include "core/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QBoxLayout;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// What the tracker workspace hands the memory sheet.
struct TrackerPolarMemorySheetInputs
{
    using Progress = std::function<void(int confirmed, int total)>;

    qint64 teamId = 0;
    QList<QVariantMap> players;        // {"id": player id, "name": display name}
    bool downloadOnly = false;         // no "Начать запись"
    bool embedded = false;             // a section page: full height, no close button
    bool liveActive = false;
    QList<QVariantMap> connectedBelts; // {"id", "name", "player_id"}
    // Frees the belt from the workspace's own heart-rate link; fails while a Live runs.
    std::function<QCoro::Task<Status>(QString sensorId)> onPrepare;
    // Uploads one backup into the team's training analytics, reporting confirmed samples.
    std::function<QCoro::Task<Status>(QString backupPath, Progress progress)> onUpload;
};

// The tracker workspace's tool for a Polar H10 belt's own memory: find the belt and the
// player, start and check a recording, stop it and download it into an immutable local
// backup, assign a backup to a player and a start time, and upload it. Belt work goes through
// the heart-rate memory channel, which has a native side only on phones: without one the belt
// controls stay disabled, while saved backups can still be opened, assigned and uploaded.
// One action runs at a time; every failure ends in the status line.
class TrackerPolarMemorySheet : public QWidget
{
    Q_OBJECT

public:
    explicit TrackerPolarMemorySheet(TrackerPolarMemorySheetInputs inputs, QWidget *parent = nullptr);

    // Opens the sheet from the bottom of the window (0.91 of its height).
    static void open(QWidget *anchor, TrackerPolarMemorySheetInputs inputs);

    bool memorySupported() const;
    bool isBusy() const { return m_busy; }
    QString message() const { return m_message; }
    std::optional<QString> backupPath() const { return m_backupPath; }
    bool needsAssignment() const { return m_needsAssignment; }
    std::optional<QString> selectedSensorId() const { return m_selectedSensorId; }
    std::optional<qint64> selectedPlayerId() const { return m_selectedPlayerId; }
    std::optional<bool> recording() const { return m_recording; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    using Action = std::function<QCoro::Task<Status>()>;

    QCoro::Task<> run(Action action);
    void selectSingleDevice();
    void forgetBelt();

    QCoro::Task<Status> scan();
    QCoro::Task<Result<QString>> prepare();
    QCoro::Task<Status> status();
    QCoro::Task<Status> start();
    QCoro::Task<Status> stop();
    QCoro::Task<Status> readAfterStop(QString beltId);
    QCoro::Task<Status> listExercises();
    QCoro::Task<Status> fetch(QVariantMap entry);
    QCoro::Task<Status> downloadEntry(QString beltId, QVariantMap entry);
    QCoro::Task<Status> showLocalBackups();
    QCoro::Task<Status> openBackup();
    Status selectSavedBackup(const QString &path);
    QCoro::Task<Status> assignBackup();
    QCoro::Task<Status> upload();

    QString playerName(qint64 id) const;
    void buildSkeleton();
    void rebuild();

    TrackerPolarMemorySheetInputs m_inputs;
    bool m_busy = false;
    QString m_message = QStringLiteral("Найдите датчик с поддержкой автономной записи.");
    QList<QVariantMap> m_sensors;
    std::optional<QString> m_selectedSensorId;
    std::optional<qint64> m_selectedPlayerId;
    std::optional<bool> m_recording;
    QString m_lastEntryId;
    QList<QVariantMap> m_entries;
    QStringList m_localBackups;
    std::optional<QString> m_backupPath;
    bool m_needsAssignment = false;
    int m_confirmed = 0;
    int m_total = 0;

    QLabel *m_statusIcon = nullptr;
    QLabel *m_statusText = nullptr;
    QProgressBar *m_busyBar = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_scanButton = nullptr;
    QComboBox *m_sensorField = nullptr;
    QComboBox *m_playerField = nullptr;
    QPushButton *m_statusButton = nullptr;
    QPushButton *m_startButton = nullptr;
    QLabel *m_recordingLine = nullptr;
    QPushButton *m_stopButton = nullptr;
    QPushButton *m_listButton = nullptr;
    QVBoxLayout *m_entryRows = nullptr;
    QPushButton *m_savedButton = nullptr;
    QPushButton *m_openButton = nullptr;
    QVBoxLayout *m_backupRows = nullptr;
    QLabel *m_assignWarning = nullptr;
    QPushButton *m_assignButton = nullptr;
    QPushButton *m_uploadButton = nullptr;
    QProgressBar *m_uploadBar = nullptr;
    QBoxLayout *m_columns = nullptr;
};
