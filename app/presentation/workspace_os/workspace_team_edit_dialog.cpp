#include "presentation/workspace_os/workspace_team_edit_dialog.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

WorkspaceTeamEditDialog::WorkspaceTeamEditDialog(const QString &name, const QString &category,
                                                 TeamSaveAction saveAction, QWidget *parent)
    : WorkspaceSaveDialog({.title = u"Редактировать команду"_s,
                           .objectName = u"teamEditDialog"_s,
                           .messageName = u"teamEditMessage"_s,
                           .contentWidth = 460},
                          parent)
{
    m_name = addLineField(u"Название команды"_s, u"teamNameField"_s, name);
    m_category = addLineField(u"Категория"_s, u"teamCategoryField"_s, category);
    setSaveAction([this, save = std::move(saveAction)] { return save(this->name(), this->category()); });
}

QString WorkspaceTeamEditDialog::name() const
{
    return m_name->text();
}

QString WorkspaceTeamEditDialog::category() const
{
    return m_category->text();
}
