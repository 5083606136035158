#pragma once

#include "presentation/workspace_os/workspace_page.h"
#include "presentation/workspace_os/workspace_player_section.h"

#include <QCborMap>
#include <QList>
#include <QWidget>

class QBoxLayout;
class QLabel;
class WorkspaceElidedLabel;
class WorkspaceProjectTile;

// One player of a club as a project of the document workspace: a header with the photo (or the
// initials), the name, team, position and shirt number; the player's eight sections as tiles,
// each opening that section's page; and, from 900 px wide, a summary column with a new diary
// note and the player card. Everything it shows comes from its inputs; it stores nothing.
class VelmorandaPlayerProjectScreen : public QWidget
{
    Q_OBJECT

public:
    VelmorandaPlayerProjectScreen(QCborMap player, qint64 clubId, qint64 teamId, QString teamName,
                                  WorkspaceAction onChanged, WorkspaceCloseAction onClose, qint64 userId,
                                  QWidget *parent = nullptr);

    const QCborMap &player() const { return m_player; }
    qint64 clubId() const { return m_clubId; }
    qint64 teamId() const { return m_teamId; }
    QString teamName() const { return m_teamName; }
    bool isCompact() const { return m_compact; }
    bool showsSummary() const;

    // Opens the section's page; completes when it is closed. `createNote` asks the diary to
    // open a new note once it has loaded.
    QCoro::Task<void> openSection(WorkspacePlayerSection section, bool createNote = false);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildSummary();
    void applyWidth(int width);
    void placeAvatar();

    QCborMap m_player;
    qint64 m_clubId;
    qint64 m_teamId;
    QString m_teamName;
    WorkspaceAction m_onChanged;
    WorkspaceCloseAction m_onClose;
    qint64 m_userId;

    bool m_compact = false;
    QWidget *m_header = nullptr;
    QBoxLayout *m_avatarSlot = nullptr;
    QWidget *m_avatar = nullptr;
    QWidget *m_summary = nullptr;
    QList<WorkspaceProjectTile *> m_tiles;
};
