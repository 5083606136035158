#pragma once

#include "presentation/workspace_os/workspace_page.h"
#include "presentation/workspace_os/workspace_player_section.h"
#include "widgets/placeholder_page.h"

// One player section shown as a document (the player card). Not built yet: this stand-in
// keeps everything it was opened with.
class WorkspacePlayerSectionDocument : public PlaceholderPage
{
    Q_OBJECT

public:
    struct Inputs
    {
        QCborMap player;
        qint64 clubId = 0;
        qint64 teamId = 0;
        WorkspacePlayerSection section = WorkspacePlayerSection::card;
        WorkspaceAction onChanged;
        qint64 userId = 0;
    };

    explicit WorkspacePlayerSectionDocument(Inputs inputs, QWidget *parent = nullptr);

    const Inputs &inputs() const { return m_inputs; }

private:
    Inputs m_inputs;
};
