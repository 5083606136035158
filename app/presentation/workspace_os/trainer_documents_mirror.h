#pragma once

#include "core/result.h"
#include "presentation/workspace_os/trainer_project_records.h"
#include "presentation/workspace_os/workspace_serial_queue.h"

#include <QCborMap>
#include <QList>

#include <qcoro/qcorotask.h>

class WorkspaceFinderNode;
class WorkspaceServerStorage;

// Mirrors a trainer's HR documents into the club's document workspace: one folder node per
// trainer under the workspace's documents folder and one document node per HR document in it.
// Workspace failures are dropped; a failed HR read touches no mirror. All runs of one screen
// go through one queue, so two syncs never both decide from the same read. The mirror goes
// with its screen: a run still waiting then stops quietly (the queue, gone with it, tells).
class TrainerDocumentsMirror
{
public:
    using Rows = QList<QCborMap>;

    TrainerDocumentsMirror(qint64 clubId, qint64 userId);

    void setTrainer(QCborMap trainer) { m_trainer = std::move(trainer); }

    static QString documentsFolderId(qint64 trainerId);
    static QString mirrorId(qint64 trainerId, const QCborMap &document, int index);
    static QString documentTitle(const QCborMap &document);
    static QString documentSubtitle(const QCborMap &document);
    static QString documentFileUrl(const QCborMap &document);
    // The same against a base read once: a sync resolves every document of the list.
    static QString documentFileUrl(const QCborMap &document, const QString &apiBase);

    QCoro::Task<void> ensureDocumentsFolder();
    // The HR documents, mirrored on the way; an empty list when they cannot be read.
    QCoro::Task<Rows> loadDocumentsLinked();
    QCoro::Task<void> syncDocuments(Rows documents);
    // Uploads the files, then reads and mirrors again; the upload's failure is passed on.
    QCoro::Task<Status> uploadDocuments(QStringList paths);

private:
    QCoro::Task<bool> ensureFolderIn(const WorkspaceServerStorage &storage, const QList<WorkspaceFinderNode> &nodes);
    TrainerProjectRecords records() const { return TrainerProjectRecords(m_trainer, m_clubId); }
    bool hasScope() const;

    qint64 m_clubId;
    qint64 m_userId;
    QCborMap m_trainer;
    std::unique_ptr<WorkspaceSerialQueue> m_queue;
};
