#pragma once

#include "presentation/workspace_os/velmoranda_workspace_icon.h"
#include "presentation/workspace_os/workspace_entity_property.h"
#include "presentation/workspace_os/workspace_page.h"
#include "widgets/placeholder_page.h"

// The document page of one entity record. Its real page (property ribbon, materials, working
// note) is not built yet; this stand-in keeps everything it was opened with and names it.
class WorkspaceEntityRecordDocument : public PlaceholderPage
{
    Q_OBJECT

public:
    struct Inputs
    {
        QString entityName;
        QString sectionTitle;
        QString title;
        VelmorandaWorkspaceIconKind iconKind = VelmorandaWorkspaceIconKind::document;
        QCborMap record;
        WorkspaceEntityProperties properties;
        QString noteKey;
        QStringList legacyNoteKeys;
        QString entityType;
        QString entityId;
        WorkspaceFallibleAction onEdit;
        WorkspaceAction onChanged;
        QString fileUrl;
        qint64 clubId = 0;
        QString workspaceScopeKey;
        WorkspaceCloseAction onClose;
        qint64 userId = 0;
    };

    explicit WorkspaceEntityRecordDocument(Inputs inputs, QWidget *parent = nullptr);

    const Inputs &inputs() const { return m_inputs; }

private:
    Inputs m_inputs;
};
