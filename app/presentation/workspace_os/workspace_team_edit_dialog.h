#pragma once

#include "presentation/workspace_os/workspace_save_dialog.h"

class QLineEdit;

// Edits a team's name and category; saving behaves as every workspace save dialog does.
class WorkspaceTeamEditDialog : public WorkspaceSaveDialog
{
    Q_OBJECT

public:
    // Gets the typed name and category as they are, untrimmed.
    using TeamSaveAction = std::function<QCoro::Task<Status>(QString name, QString category)>;

    WorkspaceTeamEditDialog(const QString &name, const QString &category, TeamSaveAction saveAction,
                            QWidget *parent = nullptr);

    QString name() const;
    QString category() const;

private:
    QLineEdit *m_name = nullptr;
    QLineEdit *m_category = nullptr;
};
