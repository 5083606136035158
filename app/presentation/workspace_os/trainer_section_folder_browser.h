#pragma once

#include "core/result.h"
#include "presentation/workspace_os/workspace_serial_queue.h"

#include <QCborMap>
#include <QList>
#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QVBoxLayout;
class WorkspaceServerStorage;

// One automatic folder of a trainer section: its records grouped by day, team, place or
// profile, or a folder that only the workspace still knows (no records).
struct TrainerAutoFolder
{
    QString folderKey;
    QString title;
    QString subtitle;
    QString nodeId;
    QList<QCborMap> records;
};

// A trainer section shown as automatic folders. Folders are written into the club's workspace
// under the section's parent key and keep a name the user gave them. Every workspace write of
// the browser goes through one queue, so a background write-back never undoes a rename.
class TrainerSectionFolderBrowser : public QWidget
{
    Q_OBJECT

public:
    struct Inputs
    {
        QString trainerName;
        QString sectionTitle;
        qint64 trainerId = 0;
        qint64 clubId = 0;
        qint64 userId = 0;
        QString sectionKey;
        std::function<QCoro::Task<Result<QList<QCborMap>>>()> loadRecords;
        std::function<QString(const QCborMap &)> folderKeyFor;
        std::function<QString(const QList<QCborMap> &)> folderTitleFor;
        std::function<QString(const QList<QCborMap> &)> folderSubtitleFor;
        std::function<QCoro::Task<void>(TrainerAutoFolder)> onOpenFolder;
        std::function<QCoro::Task<void>()> onOpenDocuments;
    };

    explicit TrainerSectionFolderBrowser(Inputs inputs, QWidget *parent = nullptr);

    static QString folderNodeId(qint64 trainerId, const QString &sectionKey, const QString &folderKey);
    QString sectionParentKey() const;
    const QList<TrainerAutoFolder> &folders() const { return m_folders; }
    bool isLoading() const { return m_loading; }
    // Below 620 wide the header is lower and "Добавить документ" sits under it.
    bool isCompact() const { return m_compact; }

    QCoro::Task<void> load();
    // Gives the folder `newTitle`; on a failed write the old title comes back with a message.
    QCoro::Task<void> renameFolder(QString nodeId, QString newTitle);
    // Completes when every workspace write started so far has ended.
    QCoro::Task<void> settled();

Q_SIGNALS:
    void foldersChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<QList<TrainerAutoFolder>> mergePersistedFolders(QList<TrainerAutoFolder> folders);
    QCoro::Task<void> syncFolders(QList<TrainerAutoFolder> folders);
    QCoro::Task<void> askRename(QString nodeId);
    QCborMap folderPayload(const TrainerAutoFolder &folder, const std::optional<QCborMap> &stored) const;
    bool hasScope() const { return m_inputs.clubId > 0 && m_inputs.trainerId > 0; }
    void rebuild();
    void applyCompact(bool compact);
    void openDocuments();

    Inputs m_inputs;
    bool m_loading = true;
    QString m_error;
    QList<TrainerAutoFolder> m_folders;
    WorkspaceSerialQueue m_writes;
    int m_loadRun = 0;

    bool m_compact = false;
    QWidget *m_header = nullptr;
    QPushButton *m_documents = nullptr;
    QPushButton *m_addDocument = nullptr;
    QPushButton *m_refresh = nullptr;
    QLabel *m_footer = nullptr;
    QLabel *m_message = nullptr;
    QVBoxLayout *m_body = nullptr;
};
