// The two editors of the staff access panel: the issue set-up editor shown before a key
// exists, and the scope editor of an existing key. Both edit the panel's draft.

#include "core/staff_access/staff_access_records.h"
#include "presentation/club_workspace/zad_staff_access_panel.h"
#include "presentation/club_workspace/zad_staff_access_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace staff_widgets;

namespace {

QString roleAccessHint(const QString &code)
{
    if (code == u"press_assistant")
        return u"Пресс-служба получит доступ только к выбранным командам: новости, публикации и пресс-функции."_s;
    if (code == u"doctor")
        return u"Медик будет видеть рабочие разделы только выбранных команд в пределах своей роли."_s;
    if (code == u"assistant")
        return u"Ассистент получит рабочий доступ только к выбранным командам."_s;
    if (code == u"main")
        return u"Главный тренер получит рабочий доступ к выбранным командам."_s;
    if (code == u"manager")
        return u"Администратор получит рабочий доступ к выбранным командам. Клубные полномочия определяются отдельно."_s;
    return u"Тренер получит рабочий доступ только к выбранным командам."_s;
}

// A picker over these roles showing `current`; a current role the list does not offer is
// shown too, so that it is kept unless another one is chosen.
QComboBox *rolePicker(QWidget *parent, const QString &objectName, const QList<StaffRole> &roles, const QString &current)
{
    auto *picker = new QComboBox(parent);
    picker->setObjectName(objectName);
    for (const StaffRole &role : roles)
        picker->addItem(role.title, role.code);
    if (picker->findData(current) < 0)
        picker->addItem(StaffRoles::titleFor(current).value_or(current), current);
    picker->setCurrentIndex(picker->findData(current));
    return picker;
}

QLabel *editorTitle(QWidget *parent, const QString &text)
{
    auto *title = new QLabel(text, parent);
    title->setStyleSheet(u"font-weight: bold; font-size: 15px;"_s);
    return title;
}

} // namespace

QWidget *ZadStaffAccessPanel::buildDefaultRolePicker()
{
    auto *box = new QWidget(m_content);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(u"Должность по умолчанию для новых команд"_s, box));
    auto *picker = rolePicker(box, u"defaultRolePicker"_s, StaffRoles::all(), m_draft.defaultRole());
    picker->setEnabled(!m_busy);
    connect(picker, &QComboBox::currentIndexChanged, this, [this, picker] {
        m_draft.setDefaultRole(picker->currentData().toString());
        rebuild();
    });
    layout->addWidget(picker);
    layout->addWidget(note(box, u"roleAccessHint"_s, roleAccessHint(m_draft.defaultRole())));
    return box;
}

QWidget *ZadStaffAccessPanel::buildTeamRolePicker(qint64 teamId)
{
    QList<StaffRole> offered;
    const bool pressDefault = m_draft.defaultRole() == u"press_assistant";
    for (const StaffRole &role : StaffRoles::all()) {
        if ((role.code == u"press_assistant") == pressDefault)
            offered.append(role);
    }
    auto *box = new QWidget(m_content);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(24, 0, 0, 0);
    layout->addWidget(new QLabel(u"Должность в этой команде"_s, box));
    auto *picker = rolePicker(box, u"teamRole_"_s + QString::number(teamId), offered, m_draft.roleForTeam(teamId));
    picker->setEnabled(!m_busy);
    connect(picker, &QComboBox::currentIndexChanged, this, [this, picker, teamId] {
        m_draft.setTeamRole(teamId, picker->currentData().toString());
        rebuild();
    });
    layout->addWidget(picker, 1);
    return box;
}

QWidget *ZadStaffAccessPanel::buildIssueSetupEditor()
{
    const QList<qint64> clubIds = staff_teams::clubTeamIds(m_options.clubTeams);
    auto *editor = new QWidget(m_content);
    editor->setObjectName(u"issueSetupEditor"_s);
    auto *layout = new QVBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editorTitle(editor, u"Настроить рабочий доступ"_s));
    layout->addWidget(note(editor, u"issueSetupHint"_s,
                           u"Выберите роль и команды до выпуска Staff Key. Один ключ действует на весь клуб, а этот список определяет видимые команды."_s));
    layout->addWidget(buildDefaultRolePicker());

    const QList<qint64> &selected = m_draft.teamIds();
    const bool allSelected = !clubIds.isEmpty() && selected.size() == clubIds.size()
        && std::all_of(clubIds.cbegin(), clubIds.cend(), [&](qint64 id) { return selected.contains(id); });
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(u"Видимые команды"_s, editor), 1);
    auto *toggleAll = new QPushButton(allSelected ? u"Снять все"_s : u"Все команды"_s, editor);
    toggleAll->setObjectName(u"toggleAllTeams"_s);
    toggleAll->setEnabled(!m_busy && !clubIds.isEmpty());
    connect(toggleAll, &QPushButton::clicked, this, [this, allSelected, clubIds] {
        if (allSelected)
            m_draft.clearSelection();
        else
            m_draft.selectOnly(clubIds);
        rebuild();
    });
    line->addWidget(toggleAll);
    layout->addLayout(line);

    if (m_options.clubTeams.isEmpty()) {
        layout->addWidget(note(editor, u"noClubTeams"_s,
                               u"У клуба пока нет команд. Staff Key можно выпустить после создания команды."_s));
    } else {
        auto *list = new QWidget;
        auto *rows = new QVBoxLayout(list);
        for (const QCborMap &team : m_options.clubTeams) {
            const qint64 id = staff_teams::clubTeamId(team);
            auto *check = new QCheckBox(staff_teams::clubTeamName(team), list);
            check->setObjectName(u"teamCheck_"_s + QString::number(id));
            check->setChecked(m_draft.isSelected(id));
            check->setEnabled(!m_busy && id >= 1);
            connect(check, &QCheckBox::toggled, this, [this, id](bool checked) {
                m_draft.setChecked(id, checked);
                rebuild();
            });
            rows->addWidget(check);
            if (id >= 1 && m_draft.isSelected(id))
                rows->addWidget(buildTeamRolePicker(id));
        }
        rows->addStretch();
        auto *scroll = new QScrollArea(editor);
        scroll->setWidgetResizable(true);
        scroll->setWidget(list);
        scroll->setMaximumHeight(260);
        layout->addWidget(scroll);
    }

    auto *issue = new QPushButton(m_busy ? u"Выпуск доступа..."_s : u"🔑 Выпустить Staff Key и отправить на почту"_s, editor);
    issue->setObjectName(u"issueKeyButton"_s);
    issue->setEnabled(!m_busy && !m_options.clubTeams.isEmpty() && !selected.isEmpty());
    connect(issue, &QPushButton::clicked, this, [this] { issueWithScope(); });
    layout->addWidget(issue);

    auto *password = new QPushButton(u"Сменить / перевыпустить пароль"_s, editor);
    password->setObjectName(u"issueNewPasswordButton"_s);
    password->setFlat(true);
    password->setEnabled(!m_busy);
    connect(password, &QPushButton::clicked, this, [this] { openConfirmation(Confirmation::NewPassword); });
    layout->addWidget(password);
    if (QWidget *confirmation = buildConfirmation())
        layout->addWidget(confirmation);
    return editor;
}

QWidget *ZadStaffAccessPanel::buildScopeEditor()
{
    const QList<qint64> clubIds = staff_teams::clubTeamIds(m_options.clubTeams);
    auto *editor = new QWidget(m_content);
    editor->setObjectName(u"scopeEditor"_s);
    auto *layout = new QVBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editorTitle(editor, u"Редактирование рабочего профиля"_s));
    layout->addWidget(note(editor, u"scopeEditorHint"_s,
                           u"Выберите команды и установите должность отдельно для каждой команды."_s));
    layout->addWidget(buildDefaultRolePicker());

    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(u"Видимые команды"_s, editor), 1);
    auto *toggleAll = new QPushButton(u"Все команды"_s, editor);
    toggleAll->setObjectName(u"toggleAllTeams"_s);
    toggleAll->setEnabled(!m_busy && !m_options.clubTeams.isEmpty());
    connect(toggleAll, &QPushButton::clicked, this, [this, clubIds] {
        if (m_draft.teamIds().size() == clubIds.size())
            m_draft.clearSelection();
        else
            m_draft.selectOnly(clubIds);
        rebuild();
    });
    line->addWidget(toggleAll);
    layout->addLayout(line);

    if (m_options.clubTeams.isEmpty())
        layout->addWidget(note(editor, u"noClubTeams"_s, u"У клуба пока нет команд."_s));
    for (const QCborMap &team : m_options.clubTeams) {
        const qint64 id = staff_teams::clubTeamId(team);
        auto *check = new QCheckBox(staff_teams::clubTeamName(team), editor);
        check->setObjectName(u"teamCheck_"_s + QString::number(id));
        check->setChecked(m_draft.isSelected(id));
        check->setEnabled(!m_busy);
        connect(check, &QCheckBox::toggled, this, [this, id](bool checked) {
            m_draft.setChecked(id, checked);
            rebuild();
        });
        layout->addWidget(check);
        if (id > 0 && m_draft.isSelected(id))
            layout->addWidget(buildTeamRolePicker(id));
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(u"Отмена"_s, editor);
    cancel->setObjectName(u"scopeCancel"_s);
    cancel->setEnabled(!m_busy);
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_scopeEditorOpen = false;
        syncDraft();
        rebuild();
    });
    buttons->addWidget(cancel);
    auto *save = new QPushButton(u"Сохранить профиль"_s, editor);
    save->setObjectName(u"scopeSave"_s);
    save->setEnabled(!m_busy);
    connect(save, &QPushButton::clicked, this, [this] { saveScope(); });
    buttons->addWidget(save);
    layout->addLayout(buttons);
    return editor;
}
