#pragma once

#include "core/result.h"

#include <QCborMap>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The client of the user's personal folders, documents and files on the server (categories
// such as "schemes", "plans", "matches", "reports"). Form operations never fail: they give
// the server's reply map, or a map of their own with "success" false and a "message". The
// listings fail with a message instead, so that an empty folder is never mistaken for a
// listing that could not be read.
class PersonalWorkspaceOsService
{
public:
    // Items of one folder (`parentId` none, 0 or less: the category's root). No request and
    // an empty list for a user id below 1.
    static QCoro::Task<Result<QList<QCborMap>>> list(QString category, qint64 userId,
                                                     std::optional<qint64> parentId = std::nullopt);
    static QCoro::Task<QCborMap> createFolder(QString category, QString name, std::optional<qint64> parentId,
                                              qint64 userId);
    // `id` above 0 overwrites that document; 0 makes a new one.
    static QCoro::Task<QCborMap> saveDocument(QString category, QString content, QString name, qint64 userId,
                                              qint64 id = 0, std::optional<qint64> parentId = std::nullopt);
    static QCoro::Task<QCborMap> rename(qint64 id, QString name, qint64 userId);
    // The server's "delete" operation.
    static QCoro::Task<QCborMap> deleteItem(qint64 id, qint64 userId);
    // Uploads the file at `filePath`, named `filename` when given, else by the path's last part.
    static QCoro::Task<QCborMap> uploadFile(QString category, QString filePath, std::optional<qint64> parentId,
                                            qint64 userId, QString filename = {});
    // Every item of the "schemes" category, breadth-first, each with "_workspace_parent_id"
    // and "_workspace_parent_title"; each folder is walked once.
    static QCoro::Task<Result<QList<QCborMap>>> listRecursive(qint64 userId);
    // A document item's "content" as a JSON object, or none.
    static std::optional<QCborMap> decodeDocumentContent(const QCborMap &item);
};
