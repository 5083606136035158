#include "presentation/workspace_os/workspace_finder_node.h"

#include <QDebug>

using namespace Qt::StringLiterals;

const QList<WorkspaceFinderNodeKind> &workspaceFinderNodeKinds()
{
    using K = WorkspaceFinderNodeKind;
    static const QList<WorkspaceFinderNodeKind> kinds{
        K::folder, K::team,     K::player, K::trainer, K::match,   K::training,
        K::plan,   K::tracker,  K::testing, K::calendar, K::document, K::video,
        K::report, K::chat,     K::medical, K::parent,  K::shortcut, K::note,
    };
    return kinds;
}

QString workspaceFinderNodeKindName(WorkspaceFinderNodeKind kind)
{
    using K = WorkspaceFinderNodeKind;
    switch (kind) {
    case K::folder: return u"folder"_s;
    case K::team: return u"team"_s;
    case K::player: return u"player"_s;
    case K::trainer: return u"trainer"_s;
    case K::match: return u"match"_s;
    case K::training: return u"training"_s;
    case K::plan: return u"plan"_s;
    case K::tracker: return u"tracker"_s;
    case K::testing: return u"testing"_s;
    case K::calendar: return u"calendar"_s;
    case K::document: return u"document"_s;
    case K::video: return u"video"_s;
    case K::report: return u"report"_s;
    case K::chat: return u"chat"_s;
    case K::medical: return u"medical"_s;
    case K::parent: return u"parent"_s;
    case K::shortcut: return u"shortcut"_s;
    case K::note: return u"note"_s;
    }
    return u"folder"_s;
}

std::optional<WorkspaceFinderNodeKind> workspaceFinderNodeKindFromName(QStringView name)
{
    for (const WorkspaceFinderNodeKind kind : workspaceFinderNodeKinds()) {
        if (workspaceFinderNodeKindName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

QDebug operator<<(QDebug debug, WorkspaceFinderNodeKind kind)
{
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << "WorkspaceFinderNodeKind." << workspaceFinderNodeKindName(kind);
    return debug;
}

WorkspaceFinderNode::WorkspaceFinderNode(QString id, QString title, QString subtitle,
                                         WorkspaceFinderNodeKind kind)
    : WorkspaceFinderNode(std::move(id), std::move(title), std::move(subtitle), kind, Fields())
{
}

WorkspaceFinderNode::WorkspaceFinderNode(QString id, QString title, QString subtitle,
                                         WorkspaceFinderNodeKind kind, Fields fields)
    : m_id(std::move(id))
    , m_title(std::move(title))
    , m_subtitle(std::move(subtitle))
    , m_kind(kind)
    , m_fields(std::move(fields))
{
}

bool WorkspaceFinderNode::isFolder() const
{
    if (m_kind == WorkspaceFinderNodeKind::folder)
        return true;
    if (!m_fields.payload)
        return false;
    return m_fields.payload->value(u"_workspace_entity_folder"_s).isTrue();
}

WorkspaceFinderNode WorkspaceFinderNode::copyWith(const Changes &changes) const
{
    WorkspaceFinderNode copy = *this;
    if (changes.isSystem)
        copy.m_fields.isSystem = *changes.isSystem;
    if (changes.parentId)
        copy.m_fields.parentId = changes.parentId;
    if (changes.payload)
        copy.m_fields.payload = changes.payload;
    if (changes.title)
        copy.m_title = *changes.title;
    if (changes.updatedAt.isValid())
        copy.m_fields.updatedAt = changes.updatedAt;
    return copy;
}

bool WorkspaceFinderNode::operator==(const WorkspaceFinderNode &other) const
{
    return m_id == other.m_id && m_title == other.m_title && m_subtitle == other.m_subtitle
        && m_kind == other.m_kind && m_fields.moduleKey == other.m_fields.moduleKey
        && m_fields.payload == other.m_fields.payload && m_fields.parentId == other.m_fields.parentId
        && m_fields.isSystem == other.m_fields.isSystem && m_fields.isFavorite == other.m_fields.isFavorite
        && m_fields.isShortcut == other.m_fields.isShortcut && m_fields.createdAt == other.m_fields.createdAt
        && m_fields.updatedAt == other.m_fields.updatedAt;
}
