#include "presentation/workspace_os/trainer_documents_mirror.h"

#include "core/json/json_value.h"
#include "core/network/endpoints.h"
#include "presentation/workspace_os/workspace_entity_data_bridge.h"
#include "presentation/workspace_os/workspace_server_storage.h"

#include <QCborValue>
#include <QRegularExpression>
#include <QHash>
#include <QSet>

namespace {

using Bridge = WorkspaceEntityDataBridge;

QString text(const QCborMap &record, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QCborValue value = record.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull())
            return Bridge::asString(value);
    }
    return {};
}

qint64 documentId(const QCborMap &document)
{
    for (const char *key : {"id", "record_id", "document_id"}) {
        const QCborValue value = document.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull())
            return Bridge::asInt(value);
    }
    return 0;
}

// Payloads travel through JSON: the same content may come back with its keys in another order.
// The reader marks every stored payload with its server id; those marks are never written,
// so they are skipped in place rather than removed from a copy.
bool sameContent(const std::optional<QCborMap> &stored, const QCborMap &wanted)
{
    if (!stored)
        return false;
    qsizetype marks = 0;
    for (const QString &mark : {QStringLiteral("_workspace_server_id"), QStringLiteral("_workspace_server")}) {
        if (stored->contains(mark))
            ++marks;
    }
    if (stored->size() - marks != wanted.size())
        return false;
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it) {
        const auto match = stored->constFind(it.key());
        if (match == stored->constEnd() || !json::sameContent(match.value(), it.value()))
            return false;
    }
    return true;
}

bool sameNode(const WorkspaceFinderNode &stored, const WorkspaceFinderNode &wanted)
{
    return stored.title() == wanted.title() && stored.subtitle() == wanted.subtitle()
           && stored.kind() == wanted.kind() && stored.parentId() == wanted.parentId()
           && sameContent(stored.payload(), wanted.payload().value_or(QCborMap()));
}

} // namespace

TrainerDocumentsMirror::TrainerDocumentsMirror(qint64 clubId, qint64 userId)
    : m_clubId(clubId)
    , m_userId(userId)
    , m_queue(std::make_unique<WorkspaceSerialQueue>())
{
}

QString TrainerDocumentsMirror::documentsFolderId(qint64 trainerId)
{
    return QStringLiteral("local-folder:trainer-documents:") + QString::number(trainerId);
}

QString TrainerDocumentsMirror::mirrorId(qint64 trainerId, const QCborMap &document, int index)
{
    const QString prefix = QStringLiteral("trainer-hr-document:") + QString::number(trainerId) + u':';
    const qint64 id = documentId(document);
    if (id > 0)
        return prefix + QString::number(id);
    static const QRegularExpression outside(QStringLiteral("[^a-z0-9а-яё_-]+"), QRegularExpression::CaseInsensitiveOption);
    QString slug = (documentTitle(document) + u'|' + text(document, {"created_at", "issue_date"}) + u'|'
                    + QString::number(index))
                       .toLower();
    slug.replace(outside, QStringLiteral("_"));
    return prefix + slug.left(80);
}

QString TrainerDocumentsMirror::documentTitle(const QCborMap &document)
{
    const QString title = text(document, {"title", "name", "file_name", "document_type", "type"});
    return title.isEmpty() ? QStringLiteral("Документ") : title;
}

QString TrainerDocumentsMirror::documentSubtitle(const QCborMap &document)
{
    QStringList parts;
    const QString type = text(document, {"document_type", "type", "record_type"});
    const QString number = text(document, {"document_number", "number"});
    if (!type.isEmpty())
        parts.append(type);
    if (!number.isEmpty())
        parts.append(QStringLiteral("№ ") + number);
    return parts.join(QStringLiteral(" · "));
}

QString TrainerDocumentsMirror::documentFileUrl(const QCborMap &document)
{
    return documentFileUrl(document, Endpoints::apiBase());
}

QString TrainerDocumentsMirror::documentFileUrl(const QCborMap &document, const QString &apiBase)
{
    const QString file = text(document, {"file_url", "document_url", "file", "url", "pdf_url"});
    if (file.isEmpty())
        return {};
    if (file.startsWith(QLatin1String("http://")) || file.startsWith(QLatin1String("https://")))
        return file;
    if (file.startsWith(QLatin1String("//")))
        return QStringLiteral("https:") + file;
    if (file.startsWith(u'/'))
        return apiBase + file;
    return apiBase + u'/' + file;
}

bool TrainerDocumentsMirror::hasScope() const
{
    return records().trainerId() > 0 && m_clubId > 0;
}

QCoro::Task<void> TrainerDocumentsMirror::ensureDocumentsFolder()
{
    if (!hasScope())
        co_return;
    const QPointer<WorkspaceSerialQueue> alive(m_queue.get());
    const WorkspaceServerStorage storage(m_clubId, m_userId);
    auto turn = co_await m_queue->acquire();
    if (!alive)
        co_return;
    const auto snapshot = co_await storage.load();
    if (alive && snapshot.ok())
        co_await ensureFolderIn(storage, snapshot->nodes);
}

QCoro::Task<bool> TrainerDocumentsMirror::ensureFolderIn(const WorkspaceServerStorage &storage,
                                                         const QList<WorkspaceFinderNode> &nodes)
{
    const TrainerProjectRecords trainer = records();
    const qint64 trainerId = trainer.trainerId();
    const QString folderId = documentsFolderId(trainerId);
    const WorkspaceFinderNode folder(folderId, QStringLiteral("Документы · ") + trainer.trainerName(), QStringLiteral("Документы тренера"),
                                     WorkspaceFinderNodeKind::folder,
                                     {.payload = QCborMap{{QStringLiteral("_trainer_documents_folder"), true},
                                                          {QStringLiteral("trainer_id"), trainerId},
                                                          {QStringLiteral("trainer_name"), trainer.trainerName()},
                                                          {QStringLiteral("club_id"), m_clubId}},
                                      .parentId = QStringLiteral("documents")});
    for (const WorkspaceFinderNode &node : nodes) {
        if (node.id() != folderId)
            continue;
        if (node.title() == folder.title() && node.subtitle() == folder.subtitle() && node.parentId() == folder.parentId())
            co_return true;
        co_return (co_await storage.updateNode(folder)).ok();
    }
    co_return (co_await storage.createNode(folder)).ok();
}

QCoro::Task<TrainerDocumentsMirror::Rows> TrainerDocumentsMirror::loadDocumentsLinked()
{
    const QPointer<WorkspaceSerialQueue> alive(m_queue.get());
    const Result<Rows> documents = co_await Bridge().loadTrainerDocuments(m_clubId, records().trainerId());
    if (!alive || !documents.ok())
        co_return Rows();
    co_await syncDocuments(documents.value());
    co_return documents.value();
}

QCoro::Task<void> TrainerDocumentsMirror::syncDocuments(Rows documents)
{
    if (!hasScope())
        co_return;
    // Everything the run needs is taken now: the owner may go while the run waits.
    const TrainerProjectRecords trainer = records();
    const qint64 clubId = m_clubId;
    const WorkspaceServerStorage storage(m_clubId, m_userId);
    const QPointer<WorkspaceSerialQueue> alive(m_queue.get());
    auto turn = co_await m_queue->acquire();
    // One read serves the folder and the mirrors: writing the folder does not change which
    // mirrors exist, and the queue keeps every other write of this screen out meanwhile.
    const auto snapshot = co_await storage.load();
    if (!alive || !snapshot.ok())
        co_return;
    // GCC 12 mishandles co_await inside a conditional expression: one await per statement.
    const bool folderReady = co_await ensureFolderIn(storage, snapshot->nodes);
    if (!folderReady)
        co_return;

    const qint64 trainerId = trainer.trainerId();
    const QString trainerName = trainer.trainerName();
    const QString folderId = documentsFolderId(trainerId);
    const QString apiBase = Endpoints::apiBase();
    // Mirrors by id: every document looks its mirror up once.
    QHash<QString, WorkspaceFinderNode> existing;
    QStringList existingInOrder;
    for (const WorkspaceFinderNode &node : snapshot->nodes) {
        const bool isMirror = node.parentId() == folderId && node.payload()
                              && node.payload()->value(QStringLiteral("_trainer_hr_mirror")) == QCborValue(true);
        if (isMirror && !existing.contains(node.id())) {
            existing.insert(node.id(), node);
            existingInOrder.append(node.id());
        }
    }

    QSet<QString> seen;
    for (int index = 0; index < documents.size(); ++index) {
        const QCborMap &document = documents.at(index);
        const QString id = mirrorId(trainerId, document, index);
        seen.insert(id);
        QCborMap payload = document;
        payload.insert(QStringLiteral("_workspace_real_record"), true);
        payload.insert(QStringLiteral("_trainer_hr_mirror"), true);
        payload.insert(QStringLiteral("_workspace_owner"), trainerName);
        payload.insert(QStringLiteral("trainer_id"), trainerId);
        payload.insert(QStringLiteral("club_id"), clubId);
        const QString fileUrl = documentFileUrl(document, apiBase);
        if (!fileUrl.isEmpty())
            payload.insert(QStringLiteral("file_url"), fileUrl);
        const WorkspaceFinderNode mirror(id, documentTitle(document), documentSubtitle(document),
                                         WorkspaceFinderNodeKind::document, {.payload = payload, .parentId = folderId});
        const auto found = existing.constFind(id);
        const WorkspaceFinderNode *stored = found == existing.constEnd() ? nullptr : &found.value();
        // An unchanged mirror is left alone: opening the section must not rewrite every document.
        if (stored && sameNode(*stored, mirror))
            continue;
        // GCC 12 mishandles co_await inside a conditional expression: one await per statement.
        Status written = success();
        if (stored)
            written = co_await storage.updateNode(mirror);
        else
            written = co_await storage.createNode(mirror);
        if (!written.ok())
            co_return;
    }
    for (const QString &id : std::as_const(existingInOrder)) {
        if (seen.contains(id))
            continue;
        if (!(co_await storage.deleteNode(id)).ok())
            co_return;
    }
}

QCoro::Task<Status> TrainerDocumentsMirror::uploadDocuments(QStringList paths)
{
    const Bridge bridge;
    const qint64 trainerId = records().trainerId();
    const QPointer<WorkspaceSerialQueue> alive(m_queue.get());
    const Status uploaded = co_await bridge.uploadTrainerDocuments(m_clubId, paths, trainerId);
    if (!uploaded.ok() || !alive)
        co_return uploaded;
    const Result<Rows> documents = co_await bridge.loadTrainerDocuments(m_clubId, trainerId);
    if (alive && documents.ok())
        co_await syncDocuments(documents.value());
    co_return success();
}
