#pragma once

#include "presentation/workspace_os/workspace_entity_data_bridge.h"
#include "presentation/workspace_os/workspace_page.h"
#include "presentation/workspace_os/workspace_team_sections.h"

#include <QCborMap>
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;
class WorkspaceElidedLabel;
class WorkspaceEntityRecordBrowser;
class WorkspaceEntityRecordDocument;
class WorkspaceProjectTile;

// One team of a club as a project of the document workspace: a header with the team's name and
// category and nine section folders. A folder opens the section's records in the record
// browser; a record opens as a record document, a roster entry as the player project. The team
// card edits the team's name and category on the server. Edits go into the screen's own copy
// of the team, never the caller's map, and only after the server saved them.
class VelmorandaTeamProjectScreen : public QWidget
{
    Q_OBJECT

public:
    using ModuleOpener = std::function<void(const QString &moduleKey)>;

    VelmorandaTeamProjectScreen(QCborMap team, qint64 clubId, QList<QCborMap> players, WorkspaceAction onChanged,
                                ModuleOpener onOpenModule, WorkspaceCloseAction onClose, qint64 userId,
                                QWidget *parent = nullptr);

    // The working copy.
    const QCborMap &team() const { return m_team; }
    QString teamName() const;
    qint64 teamId() const;
    bool isCompact() const { return m_compact; }

    // Each completes when the page it opened is closed.
    QCoro::Task<void> open(TeamSection section);
    QCoro::Task<void> openRecord(TeamSection section, QCborMap record);
    // Asks for the new name and category and saves them; completes when the dialog closes and,
    // after a save, once the on-changed action has run.
    QCoro::Task<void> editTeam();

    WorkspaceEntityRecordBrowser *browser(TeamSection section);
    WorkspaceEntityRecordDocument *cardDocument();
    // The document of a record of any section but the roster.
    WorkspaceEntityRecordDocument *recordDocument(TeamSection section, const QCborMap &record);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<Status> saveTeam(QString name, QString category);
    void refreshHeader();
    void applyCompact(bool compact);

    QCborMap m_team;
    qint64 m_clubId;
    QList<QCborMap> m_players;
    WorkspaceAction m_onChanged;
    ModuleOpener m_onOpenModule;
    WorkspaceCloseAction m_onClose;
    qint64 m_userId;
    WorkspaceEntityDataBridge m_bridge;

    bool m_compact = false;
    QWidget *m_header = nullptr;
    WorkspaceElidedLabel *m_name = nullptr;
    WorkspaceElidedLabel *m_subtitle = nullptr;
    QList<WorkspaceProjectTile *> m_tiles;
};
