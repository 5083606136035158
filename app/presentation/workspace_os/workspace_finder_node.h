#pragma once

#include <QCborMap>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QDebug;

// What a node of the document workspace stands for. The order is the order in which the
// server-row reader looks names up; the wire form of a member is its name in lower case.
enum class WorkspaceFinderNodeKind {
    folder,
    team,
    player,
    trainer,
    match,
    training,
    plan,
    tracker,
    testing,
    calendar,
    document,
    video,
    report,
    chat,
    medical,
    parent,
    shortcut,
    note,
};

// All kinds in declaration order.
const QList<WorkspaceFinderNodeKind> &workspaceFinderNodeKinds();
// "folder", "team", ... as stored and sent.
QString workspaceFinderNodeKindName(WorkspaceFinderNodeKind kind);
// The kind whose name equals the text exactly (case-sensitive), or nothing.
std::optional<WorkspaceFinderNodeKind> workspaceFinderNodeKindFromName(QStringView name);
// "WorkspaceFinderNodeKind.folder"
QDebug operator<<(QDebug debug, WorkspaceFinderNodeKind kind);

// One entry of the document workspace: a folder, module entry, document, uploaded file,
// shortcut or entity record. A plain value: a changed node is a new node.
class WorkspaceFinderNode
{
public:
    // The optional fields, given by name: WorkspaceFinderNode(id, title, subtitle, kind, {.parentId = ...}).
    struct Fields
    {
        std::optional<QString> moduleKey;
        std::optional<QCborMap> payload;
        std::optional<QString> parentId; // none: the workspace root ("home" on the server)
        bool isSystem = false;
        bool isFavorite = false;
        bool isShortcut = false;
        QDateTime createdAt; // invalid: none
        QDateTime updatedAt;
    };

    // The values copyWith may replace; one left empty keeps the old value.
    struct Changes
    {
        std::optional<bool> isSystem;
        std::optional<QString> parentId;
        std::optional<QCborMap> payload;
        std::optional<QString> title;
        QDateTime updatedAt;
    };

    WorkspaceFinderNode(QString id, QString title, QString subtitle, WorkspaceFinderNodeKind kind);
    WorkspaceFinderNode(QString id, QString title, QString subtitle, WorkspaceFinderNodeKind kind, Fields fields);

    const QString &id() const { return m_id; }
    const QString &title() const { return m_title; }
    const QString &subtitle() const { return m_subtitle; }
    WorkspaceFinderNodeKind kind() const { return m_kind; }
    const std::optional<QString> &moduleKey() const { return m_fields.moduleKey; }
    const std::optional<QCborMap> &payload() const { return m_fields.payload; }
    const std::optional<QString> &parentId() const { return m_fields.parentId; }
    bool isSystem() const { return m_fields.isSystem; }
    bool isFavorite() const { return m_fields.isFavorite; }
    bool isShortcut() const { return m_fields.isShortcut; }
    const QDateTime &createdAt() const { return m_fields.createdAt; }
    const QDateTime &updatedAt() const { return m_fields.updatedAt; }

    // A folder by kind, or an entity record shown as a folder: the payload's
    // "_workspace_entity_folder" is the boolean true (not the text "true", not 1).
    bool isFolder() const;

    // A copy with the given values replaced; id, subtitle, kind, module key, favourite,
    // shortcut and creation time always stay. It cannot clear a value to none.
    WorkspaceFinderNode copyWith() const { return *this; }
    WorkspaceFinderNode copyWith(const Changes &changes) const;

    bool operator==(const WorkspaceFinderNode &other) const;
    bool operator!=(const WorkspaceFinderNode &other) const { return !(*this == other); }

private:
    QString m_id;
    QString m_title;
    QString m_subtitle;
    WorkspaceFinderNodeKind m_kind;
    Fields m_fields;
};
