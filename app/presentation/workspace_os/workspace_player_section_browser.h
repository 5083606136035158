#pragma once

#include "presentation/workspace_os/workspace_page.h"
#include "presentation/workspace_os/workspace_player_section.h"
#include "widgets/placeholder_page.h"

// The page listing one section of a player (diary, readiness, …) with the player's local and
// server records. Not built yet: this stand-in keeps everything it was opened with.
class WorkspacePlayerSectionBrowser : public PlaceholderPage
{
    Q_OBJECT

public:
    struct Inputs
    {
        QCborMap player;
        qint64 clubId = 0;
        qint64 teamId = 0;
        QString teamName;
        bool createNote = false; // with the diary: open a new note once the first load ends
        WorkspacePlayerSection section = WorkspacePlayerSection::diary;
        WorkspaceAction onChanged;
        qint64 userId = 0;
    };

    explicit WorkspacePlayerSectionBrowser(Inputs inputs, QWidget *parent = nullptr);

    const Inputs &inputs() const { return m_inputs; }

private:
    Inputs m_inputs;
};
