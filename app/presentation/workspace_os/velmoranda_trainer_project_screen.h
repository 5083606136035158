#pragma once

#include "core/result.h"
#include "presentation/workspace_os/trainer_documents_mirror.h"
#include "presentation/workspace_os/trainer_project_records.h"
#include "presentation/workspace_os/workspace_page.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;
class QWidget;
struct TrainerAutoFolder;

// The document workspace's project view of one trainer of a club: the trainer's name and role
// above eight section folders. Sections open as folder browsers (the documents section as the
// mirrored HR documents), records as record documents, a team of the trainer as its project.
class VelmorandaTrainerProjectScreen : public QWidget
{
    Q_OBJECT

public:
    using Rows = QList<QCborMap>;

    VelmorandaTrainerProjectScreen(QCborMap trainer, qint64 clubId, Rows teams, Rows players,
                                   WorkspaceAction onChanged = {}, WorkspaceCloseAction onClose = {},
                                   qint64 userId = 0, QWidget *parent = nullptr);

    const QCborMap &trainer() const { return m_trainer; }
    TrainerProjectRecords records() const { return TrainerProjectRecords(m_trainer, m_clubId); }
    bool isCompact() const { return m_compact; }

    QCoro::Task<void> refreshProfile();
    QCoro::Task<void> open(TrainerSection section);
    QCoro::Task<Result<Rows>> loadSection(TrainerSection section);
    QCoro::Task<void> openRecord(TrainerSection section, QCborMap record);
    // The places where the trainer works: team places, schedule places, profile lines.
    QCoro::Task<Rows> loadWorkFolders();
    // The trainer card's edit: asks for the profile fields and the club's own work places and
    // saves them; after a save the profile is read again and the opener told.
    QCoro::Task<Status> editTrainer();
    // The edit of an HR document's details; after a save the opener is told.
    QCoro::Task<Status> editTrainerDocument(QCborMap document);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *documentsBrowser();
    QWidget *folderBrowser(TrainerSection section);
    QCoro::Task<void> openAutoFolder(TrainerSection section, TrainerAutoFolder folder);
    QCoro::Task<void> openSectionDocuments(TrainerSection section);
    QWidget *cardDocument();
    WorkspaceFallibleAction editDocumentAction(const QCborMap &document);
    void applyTrainer(QCborMap trainer);
    void updateLayoutMode();

    QCborMap m_trainer;
    qint64 m_clubId;
    Rows m_teams;
    Rows m_players;
    WorkspaceAction m_onChanged;
    WorkspaceCloseAction m_onClose;
    qint64 m_userId;
    TrainerDocumentsMirror m_mirror;
    bool m_started = false;
    bool m_compact = false;
    int m_profileRun = 0;

    QWidget *m_header = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_role = nullptr;
};
