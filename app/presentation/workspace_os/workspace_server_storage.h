#pragma once

#include "core/result.h"
#include "presentation/workspace_os/workspace_finder_node.h"

#include <QCborMap>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

// The whole workspace of a club as the bootstrap action returns it.
struct WorkspaceServerSnapshot
{
    QList<WorkspaceFinderNode> nodes;   // in the order of the reply
    QMap<QString, QString> documents;   // document bodies by node id
    QStringList favorites;              // a set: distinct ids in the order of the reply
    QStringList recent;                 // in the order of the reply
};

// The client of the action-based workspace endpoint for one club and one acting user. Reads
// are GET requests with "action" in the query, writes JSON POSTs with "action" in the body;
// every fault comes back as a failed Result carrying the message the caller may show, and
// every step is written to the debug console under "[WORKSPACE_SYNC][HTTP]".
class WorkspaceServerStorage
{
public:
    // The document markup that save_document names.
    static constexpr QStringView documentFormat = u"velmoranda-richtext-v1";

    // `endpoint` empty: the API server base followed by "/api/workspace/index.php".
    WorkspaceServerStorage(qint64 clubId, qint64 userId, QUrl endpoint = {});

    qint64 clubId() const { return m_clubId; }
    qint64 userId() const { return m_userId; }
    const QUrl &endpoint() const { return m_endpoint; }

    // Bootstrap: nodes, document bodies, favourites and recent list.
    QCoro::Task<Result<WorkspaceServerSnapshot>> load() const;

    // Writes.
    QCoro::Task<Status> createNode(WorkspaceFinderNode node) const;
    QCoro::Task<Status> updateNode(WorkspaceFinderNode node) const;
    QCoro::Task<Status> deleteNode(QString nodeId) const;
    // `parentKey`: the new parent's key, "home" for the root.
    QCoro::Task<Status> moveNode(QString nodeId, QString parentKey) const;
    QCoro::Task<Status> saveDocument(QString body, QString nodeId, QString title) const;
    // Sends nothing and succeeds when the trimmed key, type or id is empty.
    QCoro::Task<Status> linkDocument(QString documentKey, QString entityId, QString entityType,
                                     QString sectionKey, QString title) const;
    QCoro::Task<Status> deleteAttachment(qint64 attachmentId) const;
    // `favorites` is a set: its order is kept as given.
    QCoro::Task<Status> saveState(QStringList favorites, QStringList recent) const;
    // `blocksJson`: the JSON text of the block list, carried without being read.
    QCoro::Task<Status> saveLiveBlocks(QString blocksJson, QString documentKey) const;

    // Reads.
    // The reply's "document" record, or none when it is not an object.
    QCoro::Task<Result<std::optional<QCborMap>>> loadDocument(QString nodeId) const;
    QCoro::Task<Result<QList<QCborMap>>> listAttachments(qint64 entityId, QString entityType,
                                                         QString sectionKey) const;
    // An empty list without a request when the trimmed type or id is empty.
    QCoro::Task<Result<QList<QCborMap>>> listEntityDocuments(QString entityId, QString entityType,
                                                             QString sectionKey = {}) const;
    // The text of "blocks_json", exactly "[]" when the server holds none.
    QCoro::Task<Result<QString>> loadLiveBlocks(QString documentKey) const;

    // Writes the node (create first with `createHint`, else update first, each falling back
    // to the other once) and then its document; never the document before the node.
    QCoro::Task<Status> syncNodeDocument(QString body, WorkspaceFinderNode node, bool createHint = false) const;

    // Uploads one file for an entity and returns the attachment record (empty when the
    // reply carries none).
    QCoro::Task<Result<QCborMap>> uploadAttachment(qint64 entityId, QString entityType, QString filePath,
                                                   QString sectionKey, QString title) const;

    // The node as a server row, in the order the endpoint expects.
    static QCborMap nodeRow(const WorkspaceFinderNode &node);
    // A server row as a node; none for a row without id or title.
    static std::optional<WorkspaceFinderNode> nodeFromServer(const QCborMap &row);

private:
    using Fields = QList<std::pair<QString, QCborValue>>;
    using Parameters = QList<std::pair<QString, QString>>;

    QCoro::Task<Result<QCborMap>> post(QString action, Fields fields) const;
    QCoro::Task<Result<QCborMap>> get(Parameters parameters) const;
    QUrl requestUrl(const Parameters &extra) const;
    QString requestMeta(const QString &action, const Fields &fields) const;
    QCoro::Task<Status> writeNode(bool create, const WorkspaceFinderNode &node) const;

    qint64 m_clubId;
    qint64 m_userId;
    QUrl m_endpoint;
};
