// The two editors of the staff access panel: the issue set-up editor shown before a key
// exists, and the scope editor of an existing key. Both edit the panel's draft.

#include "core/staff_access/staff_access_records.h"
#include "presentation/club_workspace/zad_staff_access_panel.h"
#include "presentation/club_workspace/zad_staff_access_widgets.h"
#include "presentation/club_workspace/zad_staff_glyphs.h"

#include "core/theme/app_typography.h"
#include "widgets/custom_elevated_button.h"
#include "widgets/custom_outlined_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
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

// The codes a picker over these roles offers while showing `current`: a current role the list
// does not offer is offered too, so that it is kept unless another one is chosen.
QStringList offeredCodes(const QList<StaffRole> &roles, const QString &current)
{
    QStringList codes;
    for (const StaffRole &role : roles)
        codes.append(role.code);
    if (!codes.contains(current))
        codes.append(current);
    return codes;
}

// Shows `current` among these roles, filling the picker again only when what it offers
// changes. The picker keeps its focus and its open list, and sends no change notice.
void showRoles(QComboBox *picker, const QList<StaffRole> &roles, const QString &current)
{
    const QSignalBlocker quiet(picker);
    const QStringList codes = offeredCodes(roles, current);
    QStringList shown;
    for (int i = 0; i < picker->count(); ++i)
        shown.append(picker->itemData(i).toString());
    if (shown != codes) {
        picker->clear();
        for (const QString &code : codes)
            picker->addItem(StaffRoles::titleFor(code).value_or(code), code);
    }
    picker->setCurrentIndex(picker->findData(current));
}

// "Пресс-служба" alone while the default role is the press role, the other roles otherwise.
QList<StaffRole> teamRoles(bool press)
{
    QList<StaffRole> offered;
    for (const StaffRole &role : StaffRoles::all()) {
        if ((role.code == u"press_assistant") == press)
            offered.append(role);
    }
    return offered;
}

} // namespace

QWidget *ZadStaffAccessPanel::buildEditor()
{
    m_editor = new QWidget(m_body);
    auto *layout = new QVBoxLayout(m_editor);
    layout->setContentsMargins(0, 0, 0, 0);
    m_editorTitle = plainLabel(m_editor);
    AppTypography::sectionTitle().applyTo(m_editorTitle);
    layout->addWidget(m_editorTitle);
    m_issueHint = note(m_editor, u"issueSetupHint"_s,
                       u"Выберите роль и команды до выпуска Staff Key. Один ключ действует на весь клуб, а этот список определяет видимые команды."_s);
    layout->addWidget(m_issueHint);
    m_scopeHint = note(m_editor, u"scopeEditorHint"_s,
                       u"Выберите команды и установите должность отдельно для каждой команды."_s);
    layout->addWidget(m_scopeHint);

    auto *pickerLabel = plainLabel(m_editor, u"Должность по умолчанию для новых команд"_s);
    AppTypography::formLabel().applyTo(pickerLabel);
    layout->addWidget(pickerLabel);
    m_defaultRolePicker = new QComboBox(m_editor);
    m_defaultRolePicker->setObjectName(u"defaultRolePicker"_s);
    showRoles(m_defaultRolePicker, StaffRoles::all(), m_draft.defaultRole());
    connect(m_defaultRolePicker, &QComboBox::currentIndexChanged, this, [this] {
        m_draft.setDefaultRole(m_defaultRolePicker->currentData().toString());
        refresh();
    });
    layout->addWidget(m_defaultRolePicker);
    m_roleHint = note(m_editor, u"roleAccessHint"_s, QString());
    layout->addWidget(m_roleHint);

    auto *line = new QHBoxLayout;
    auto *teamsLabel = plainLabel(m_editor, u"Видимые команды"_s);
    AppTypography::formLabel().applyTo(teamsLabel);
    line->addWidget(teamsLabel, 1);
    m_toggleAllTeams = new CustomOutlinedButton(u"Все команды"_s, staff_widgets::formButton(150), m_editor);
    m_toggleAllTeams->setObjectName(u"toggleAllTeams"_s);
    connect(m_toggleAllTeams, &QAbstractButton::clicked, this, [this] {
        const QList<qint64> clubIds = staff_teams::clubTeamIds(m_options.clubTeams);
        const QList<qint64> &selected = m_draft.teamIds();
        // The issue editor clears only a selection of exactly the club's teams; the scope
        // editor clears any selection as large as the club's.
        const bool clear = m_access ? selected.size() == clubIds.size()
                                    : !clubIds.isEmpty() && selected.size() == clubIds.size()
                && std::all_of(clubIds.cbegin(), clubIds.cend(), [&](qint64 id) { return selected.contains(id); });
        if (clear)
            m_draft.clearSelection();
        else
            m_draft.selectOnly(clubIds);
        refresh();
    });
    line->addWidget(m_toggleAllTeams);
    layout->addLayout(line);

    m_noTeamsNote = note(m_editor, u"noClubTeams"_s, QString());
    layout->addWidget(m_noTeamsNote);
    m_teamScroll = new QScrollArea(m_editor);
    m_teamScroll->setWidgetResizable(true);
    m_teamScroll->setMaximumHeight(260);
    m_teamScroll->setWidget(buildTeamChecks());
    layout->addWidget(m_teamScroll);

    m_issueButtons = new QWidget(m_editor);
    auto *issue = new QVBoxLayout(m_issueButtons);
    issue->setContentsMargins(0, 0, 0, 0);
    BaseButton::Options issueOptions = staff_widgets::formButton();
    issueOptions.leftIcon = new StaffGlyphView(StaffGlyph::Key, theme().colorScheme.onPrimary, 20);
    m_issueButton = new CustomElevatedButton(QString(), issueOptions, m_issueButtons);
    m_issueButton->setObjectName(u"issueKeyButton"_s);
    connect(m_issueButton, &QAbstractButton::clicked, this, [this] { issueWithScope(); });
    issue->addWidget(m_issueButton);
    auto *password = new QPushButton(u"Сменить / перевыпустить пароль"_s, m_issueButtons);
    password->setObjectName(u"issueNewPasswordButton"_s);
    password->setFlat(true);
    AppTypography::action(theme().colorScheme.primary).applyTo(password);
    connect(password, &QPushButton::clicked, this, [this] { openConfirmation(Confirmation::NewPassword); });
    m_issuePasswordButton = password;
    issue->addWidget(password);
    layout->addWidget(m_issueButtons);

    m_scopeButtons = new QWidget(m_editor);
    auto *buttons = new QHBoxLayout(m_scopeButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    m_scopeCancel = new CustomOutlinedButton(u"Отмена"_s, staff_widgets::formButton(120), m_scopeButtons);
    m_scopeCancel->setObjectName(u"scopeCancel"_s);
    connect(m_scopeCancel, &QAbstractButton::clicked, this, [this] {
        m_scopeEditorOpen = false;
        syncDraft();
        refresh();
    });
    buttons->addWidget(m_scopeCancel);
    m_scopeSave = new CustomElevatedButton(u"Сохранить профиль"_s, staff_widgets::formButton(200), m_scopeButtons);
    m_scopeSave->setObjectName(u"scopeSave"_s);
    connect(m_scopeSave, &QAbstractButton::clicked, this, [this] { saveScope(); });
    buttons->addWidget(m_scopeSave);
    layout->addWidget(m_scopeButtons);
    return m_editor;
}

// One check box per club team, each with its role picker under it; made again only when
// the club's teams change.
QWidget *ZadStaffAccessPanel::buildTeamChecks()
{
    m_teamChecks.clear();
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    for (const QCborMap &team : m_options.clubTeams) {
        TeamCheck entry;
        entry.teamId = staff_teams::clubTeamId(team);
        const qint64 id = entry.teamId;
        entry.check = new QCheckBox(staff_teams::clubTeamName(team), list);
        entry.check->setObjectName(u"teamCheck_"_s + QString::number(id));
        connect(entry.check, &QCheckBox::toggled, this, [this, id](bool checked) {
            m_draft.setChecked(id, checked);
            refresh();
        });
        rows->addWidget(entry.check);
        if (id >= 1) {
            entry.roleRow = new QWidget(list);
            auto *line = new QHBoxLayout(entry.roleRow);
            line->setContentsMargins(24, 0, 0, 0);
            line->addWidget(plainLabel(entry.roleRow, u"Должность в этой команде"_s));
            entry.rolePicker = new QComboBox(entry.roleRow);
            entry.rolePicker->setObjectName(u"teamRole_"_s + QString::number(id));
            showRoles(entry.rolePicker, teamRoles(m_draft.defaultRole() == u"press_assistant"), m_draft.roleForTeam(id));
            QComboBox *picker = entry.rolePicker;
            connect(picker, &QComboBox::currentIndexChanged, this, [this, picker, id] {
                m_draft.setTeamRole(id, picker->currentData().toString());
                refresh();
            });
            line->addWidget(entry.rolePicker, 1);
            rows->addWidget(entry.roleRow);
        }
        m_teamChecks.append(entry);
    }
    rows->addStretch();
    return list;
}

void ZadStaffAccessPanel::refreshEditor()
{
    const bool issuing = !m_access;
    const QList<qint64> clubIds = staff_teams::clubTeamIds(m_options.clubTeams);
    const QList<qint64> &selected = m_draft.teamIds();
    m_editor->setObjectName(issuing ? u"issueSetupEditor"_s : u"scopeEditor"_s);
    m_editorTitle->setText(issuing ? u"Настроить рабочий доступ"_s : u"Редактирование рабочего профиля"_s);
    m_issueHint->setVisible(issuing);
    m_scopeHint->setVisible(!issuing);

    showRoles(m_defaultRolePicker, StaffRoles::all(), m_draft.defaultRole());
    m_defaultRolePicker->setEnabled(!m_busy);
    m_roleHint->setText(roleAccessHint(m_draft.defaultRole()));

    const bool allSelected = !clubIds.isEmpty() && selected.size() == clubIds.size()
        && std::all_of(clubIds.cbegin(), clubIds.cend(), [&](qint64 id) { return selected.contains(id); });
    setButtonText(m_toggleAllTeams, issuing && allSelected ? u"Снять все"_s : u"Все команды"_s);
    m_toggleAllTeams->setEnabled(!m_busy && (issuing ? !clubIds.isEmpty() : !m_options.clubTeams.isEmpty()));

    const bool noTeams = m_options.clubTeams.isEmpty();
    m_noTeamsNote->setVisible(noTeams);
    m_noTeamsNote->setText(issuing ? u"У клуба пока нет команд. Staff Key можно выпустить после создания команды."_s
                                   : u"У клуба пока нет команд."_s);
    m_teamScroll->setVisible(!noTeams);
    refreshTeamChecks();

    m_issueButtons->setVisible(issuing);
    m_scopeButtons->setVisible(!issuing);
    setButtonText(m_issueButton, m_busy ? u"Выпуск доступа..."_s : u"Выпустить Staff Key и отправить на почту"_s);
    m_issueButton->setEnabled(!m_busy && !noTeams && !selected.isEmpty());
    m_issuePasswordButton->setEnabled(!m_busy);
    m_scopeCancel->setEnabled(!m_busy);
    m_scopeSave->setEnabled(!m_busy);
}

void ZadStaffAccessPanel::refreshTeamChecks()
{
    const bool issuing = !m_access;
    const bool press = m_draft.defaultRole() == u"press_assistant";
    for (const TeamCheck &entry : std::as_const(m_teamChecks)) {
        const bool selected = m_draft.isSelected(entry.teamId);
        {
            const QSignalBlocker quiet(entry.check);
            entry.check->setChecked(selected);
        }
        entry.check->setEnabled(!m_busy && (!issuing || entry.teamId >= 1));
        if (!entry.roleRow)
            continue;
        entry.roleRow->setVisible(selected);
        showRoles(entry.rolePicker, teamRoles(press), m_draft.roleForTeam(entry.teamId));
        entry.rolePicker->setEnabled(!m_busy);
    }
}
