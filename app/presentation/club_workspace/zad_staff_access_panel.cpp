#include "presentation/club_workspace/zad_staff_access_panel.h"

#include "core/json/json_record.h"
#include "core/json/json_value.h"
#include "core/staff_access/staff_access_records.h"
#include "core/staff_access/staff_team_roles_api.h"
#include "core/utils/pref_utils.h"
#include "presentation/club_workspace/zad_staff_access_clipboard.h"
#include "presentation/club_workspace/zad_staff_access_widgets.h"
#include "presentation/club_workspace/zad_staff_temporary_password_dialog.h"
#include "toolkit/dialogs.h"
#include "toolkit/snack_bar.h"
#include "widgets/base_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;
using namespace staff_widgets;

namespace {

bool succeeded(const QCborMap &reply)
{
    return reply.value(u"success"_s).isTrue();
}

QString messageOr(const QCborMap &reply, const QString &fallback)
{
    const QString message = json::presentText(reply.value(u"message"_s)).trimmed();
    return message.isEmpty() ? fallback : message;
}

// A received time as it came, or a dash.
QString timeOrDash(const QCborMap &access, const QString &key)
{
    const QString text = json::presentText(access.value(key));
    return text.isEmpty() ? u"—"_s : text;
}

void showNotice(QWidget *context, const QString &message)
{
    toolkit::SnackBarStyle style;
    style.position = toolkit::SnackBarStyle::Position::Bottom;
    toolkit::SnackBar::show(context, QString(), message, style);
}

} // namespace

ZadStaffAccessPanel::ZadStaffAccessPanel(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_subject{m_options.clubId, m_options.staffUserId, 0}
    , m_expanded(m_options.initiallyExpanded)
{
    setObjectName(u"zadStaffAccessPanel"_s);
    buildView();
    refresh();
    load();
}

ZadStaffAccessPanel::~ZadStaffAccessPanel() = default;

void ZadStaffAccessPanel::setStaffMember(qint64 clubId, qint64 staffUserId)
{
    if (clubId == m_subject.clubId && staffUserId == m_subject.staffUserId)
        return;
    m_subject = {clubId, staffUserId, m_subject.generation + 1};
    // Whatever was under way belongs to the previous person: its replies are dropped, so
    // nothing may stay busy waiting for them.
    m_loading = true;
    m_busy = false;
    m_expanded = m_options.initiallyExpanded;
    m_scopeEditorOpen = false;
    m_confirmation = Confirmation::None;
    m_temporaryPassword.clear();
    m_passwordVisible = true;
    m_error.reset();
    m_access.reset();
    m_draft = StaffAccessDraft();
    if (m_passwordDialog)
        m_passwordDialog->reject();
    refresh();
    load();
}

void ZadStaffAccessPanel::setClubTeams(QList<QCborMap> clubTeams)
{
    if (clubTeams == m_options.clubTeams)
        return;
    m_options.clubTeams = std::move(clubTeams);
    m_teamScroll->setWidget(buildTeamChecks());
    refresh();
}

QCoro::Task<> ZadStaffAccessPanel::load()
{
    if (m_subject.clubId <= 0 || m_subject.staffUserId <= 0)
        co_return;
    m_loading = true;
    m_error.reset();
    m_actingUserId = PrefUtils::getUserId().value_or(0);
    if (m_actingUserId <= 0) {
        m_loading = false;
        m_error = u"Не найден аккаунт владельца клуба."_s;
        refresh();
        co_return;
    }
    refresh();
    const Subject subject = m_subject;
    QPointer guard(this);
    const QCborMap reply =
        co_await StaffAccessService::loadManagedStatus(m_actingUserId, subject.clubId, subject.staffUserId);
    if (!guard || !isCurrent(subject))
        co_return;
    m_loading = false;
    if (succeeded(reply)) {
        const QCborValue access = reply.value(u"access"_s);
        m_access = access.isMap() ? std::optional(access.toMap()) : std::nullopt;
        syncDraft();
    } else {
        m_access.reset();
        m_error = messageOr(reply, u"Не удалось загрузить рабочий доступ."_s);
    }
    refresh();
}

QCoro::Task<> ZadStaffAccessPanel::runKeyAction(StaffAccessService::KeyAction action)
{
    if (m_busy)
        co_return;
    const Subject subject = m_subject;
    co_await finishKeyAction(
        StaffAccessService::manage(action, m_actingUserId, subject.clubId, roleCode(), subject.staffUserId), subject);
}

QCoro::Task<> ZadStaffAccessPanel::issueWithScope()
{
    if (m_busy)
        co_return;
    QList<qint64> teamIds;
    for (qint64 id : m_draft.teamIds()) {
        if (id > 0)
            teamIds.append(id);
    }
    if (!m_options.clubTeams.isEmpty() && teamIds.isEmpty()) {
        m_error = u"Выберите хотя бы одну команду для рабочего доступа."_s;
        refresh();
        co_return;
    }
    StaffTeamRoles roles;
    for (qint64 id : teamIds)
        roles.insert(id, m_draft.roleForTeam(id));
    const Subject subject = m_subject;
    co_await finishKeyAction(StaffTeamRolesApi::manage(m_actingUserId, subject.clubId, m_draft.defaultRole(),
                                                       subject.staffUserId, teamIds, roles),
                             subject);
}

QCoro::Task<> ZadStaffAccessPanel::finishKeyAction(QCoro::Task<QCborMap> request, Subject subject)
{
    m_busy = true;
    m_error.reset();
    refresh();
    QPointer guard(this);
    const QCborMap reply = co_await std::move(request);
    if (!guard || !isCurrent(subject))
        co_return;
    m_busy = false;
    if (!succeeded(reply)) {
        m_error = messageOr(reply, u"Операция не выполнена."_s);
        refresh();
        co_return;
    }
    if (m_confirmation == Confirmation::KeyReissue || m_confirmation == Confirmation::Revoke)
        m_confirmation = Confirmation::None;
    const QCborValue access = reply.value(u"access"_s);
    if (access.isMap())
        m_access = access.toMap();
    refresh();
    co_await load();
    if (!guard || !isCurrent(subject))
        co_return;
    co_await notifyChanged(subject);
    if (!guard || !isCurrent(subject))
        co_return;
    showNotice(this, messageOr(reply, u"Готово"_s));
}

QCoro::Task<> ZadStaffAccessPanel::notifyChanged(Subject subject)
{
    if (m_options.onChanged && isCurrent(subject))
        co_await m_options.onChanged();
}

QCoro::Task<> ZadStaffAccessPanel::reissuePassword()
{
    if (m_busy)
        co_return;
    m_busy = true;
    m_error.reset();
    refresh();
    const Subject subject = m_subject;
    QPointer guard(this);
    const QCborMap reply =
        co_await StaffAccessService::reissuePassword(m_actingUserId, subject.clubId, subject.staffUserId);
    if (!guard || !isCurrent(subject))
        co_return;
    m_busy = false;
    if (!succeeded(reply)) {
        m_error = messageOr(reply, u"Не удалось перевыпустить пароль."_s);
        refresh();
        co_return;
    }
    m_confirmation = Confirmation::None;
    const QString password = json::presentText(reply.value(u"temporary_password"_s)).trimmed();
    if (password.isEmpty()) {
        m_error = u"Сервер перевыпустил пароль, но не вернул его для показа администратору."_s;
        refresh();
        co_return;
    }
    const bool mailSent = reply.value(u"mail_sent"_s).isTrue();
    m_temporaryPassword = password;
    m_passwordVisible = true;
    refresh();

    auto *dialog = new ZadStaffTemporaryPasswordDialog(password, mailSent, this);
    m_passwordDialog = dialog;
    dialog->open();
    co_await qCoro(dialog, &QDialog::finished);
    if (!guard)
        co_return;
    if (m_passwordDialog)
        m_passwordDialog->deleteLater();
    if (!isCurrent(subject))
        co_return;
    showNotice(this, mailSent ? u"Новый пароль сохранён и отправлен сотруднику на почту."_s
                              : u"Новый пароль сохранён. Письмо отправить не удалось — скопируйте пароль вручную."_s);
}

QCoro::Task<> ZadStaffAccessPanel::saveScope()
{
    if (m_busy || !m_access)
        co_return;
    const QList<qint64> clubIds = staff_teams::clubTeamIds(m_options.clubTeams);
    for (qint64 id : m_draft.teamIds()) {
        if (!clubIds.contains(id)) {
            m_error = u"В списке есть команда другого клуба. Обновите страницу."_s;
            refresh();
            co_return;
        }
    }
    const Subject subject = m_subject;
    QPointer guard(this);
    if (m_draft.teamIds().isEmpty() && !accessTeams().isEmpty()) {
        toolkit::ConfirmOptions question;
        question.title = u"Снять доступ ко всем командам?"_s;
        question.text = u"Сотрудник останется в клубе, но потеряет назначения в командах. Staff Key и пароль не изменятся."_s;
        question.confirmText = u"Снять назначения"_s;
        question.destructive = true;
        const bool confirmed = co_await toolkit::Dialogs::confirm(this, question);
        if (!guard || !isCurrent(subject) || !confirmed || m_busy)
            co_return;
    }
    m_busy = true;
    m_error.reset();
    refresh();
    const QCborMap reply = co_await StaffTeamRolesApi::updateScope(
        m_actingUserId, subject.clubId, roleCode(), subject.staffUserId, m_draft.teamIds(), m_draft.selectedRoles());
    if (!guard || !isCurrent(subject))
        co_return;
    m_busy = false;
    if (!succeeded(reply)) {
        m_error = messageOr(reply, u"Не удалось сохранить рабочий профиль."_s);
        refresh();
        co_return;
    }
    m_scopeEditorOpen = false;
    refresh();
    co_await load();
    if (!guard || !isCurrent(subject))
        co_return;
    co_await notifyChanged(subject);
}

void ZadStaffAccessPanel::syncDraft()
{
    m_draft.syncFrom(m_access, roleCode());
}

void ZadStaffAccessPanel::openConfirmation(Confirmation confirmation)
{
    m_confirmation = confirmation;
    refresh();
}

void ZadStaffAccessPanel::copyStaffKey()
{
    const QString key = m_access ? json::presentText(m_access->value(u"staff_key"_s)).trimmed() : QString();
    if (!key.isEmpty() && staff_clipboard::copy(key))
        staff_clipboard::announce(this, u"Staff Key скопирован"_s);
}

void ZadStaffAccessPanel::copyTemporaryPassword()
{
    if (!m_temporaryPassword.isEmpty() && staff_clipboard::copy(m_temporaryPassword))
        staff_clipboard::announce(this, u"Временный пароль скопирован"_s);
}

QString ZadStaffAccessPanel::status() const
{
    return m_access ? json::presentText(m_access->value(u"status"_s)).trimmed().toLower() : QString();
}

QString ZadStaffAccessPanel::roleCode() const
{
    if (!m_access)
        return StaffRoles::defaultCode();
    const std::optional<QString> code = json::textOf(m_access->value(u"role_code"_s));
    return code ? code->trimmed() : StaffRoles::defaultCode();
}

QList<QCborMap> ZadStaffAccessPanel::accessTeams() const
{
    return m_access ? json::objectElements(m_access->value(u"teams"_s)) : QList<QCborMap>();
}

QString ZadStaffAccessPanel::roleTitle() const
{
    QStringList codes;
    for (const QCborMap &team : accessTeams()) {
        const QString code = json::presentText(team.value(u"profile"_s));
        if (StaffRoles::isKnown(code) && !codes.contains(code))
            codes.append(code);
    }
    if (!codes.isEmpty()) {
        QStringList titles;
        for (const QString &code : codes)
            titles.append(*StaffRoles::titleFor(code));
        return titles.join(u" / "_s);
    }
    const QString stored = m_access ? json::presentText(m_access->value(u"role_title"_s)).trimmed() : QString();
    if (!stored.isEmpty())
        return stored;
    return StaffRoles::titleFor(roleCode()).value_or(u"Сотрудник"_s);
}

void ZadStaffAccessPanel::buildView()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_loadingBar = new QProgressBar(this);
    m_loadingBar->setObjectName(u"staffAccessLoading"_s);
    m_loadingBar->setRange(0, 0);
    m_loadingBar->setMaximumHeight(4);
    m_loadingBar->setTextVisible(false);
    m_loadingBar->setStyleSheet(u"QProgressBar::chunk { background: %1; }"_s.arg(colours::green.name()));
    layout->addWidget(m_loadingBar);

    m_view = new QWidget(this);
    auto *view = new QVBoxLayout(m_view);
    view->setContentsMargins(0, 0, 0, 0);
    view->addWidget(divider(m_view));
    m_header = headerRow(m_view);
    connect(m_header.button, &QAbstractButton::clicked, this, [this] {
        m_expanded = !m_expanded;
        refresh();
    });
    view->addWidget(m_header.button);

    m_body = new QWidget(m_view);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    m_notIssuedNote = note(m_body, u"staffAccessReadOnlyNote"_s,
                           u"Рабочий доступ ещё не выпущен. Управление Staff Key, ролями, командами и паролем доступно в клубном окне «Доступы сотрудников»."_s);
    body->addWidget(m_notIssuedNote);
    body->addWidget(buildAccessView());
    body->addWidget(buildEditor());
    m_confirmationBox = dangerBox(m_body);
    connect(m_confirmationBox.cancel, &QAbstractButton::clicked, this,
            [this] { openConfirmation(Confirmation::None); });
    connect(m_confirmationBox.confirm, &QAbstractButton::clicked, this, [this] {
        switch (m_confirmation) {
        case Confirmation::None:
            break;
        case Confirmation::KeyReissue:
            runKeyAction(StaffAccessService::KeyAction::Reissue);
            break;
        case Confirmation::NewPassword:
            reissuePassword();
            break;
        case Confirmation::Revoke:
            runKeyAction(StaffAccessService::KeyAction::Revoke);
            break;
        }
    });
    body->addWidget(m_confirmationBox.box);
    view->addWidget(m_body);

    m_errorBox = errorBox(m_view);
    view->addWidget(m_errorBox);
    layout->addWidget(m_view);
}

// The record's role and teams, and with full management the key's details and actions.
QWidget *ZadStaffAccessPanel::buildAccessView()
{
    const bool full = m_options.fullManagement;
    m_accessView = new QWidget(m_body);
    if (full)
        m_accessView->setObjectName(u"staffAccessKeyView"_s);
    auto *layout = new QVBoxLayout(m_accessView);
    layout->setContentsMargins(0, 0, 0, 0);
    const InfoRow role = infoRow(m_accessView, u"staffAccessRole"_s, StaffGlyph::Person, u"Роль"_s);
    m_roleValue = role.value;
    layout->addWidget(role.row);
    if (full)
        layout->addWidget(buildKeyRows());
    layout->addWidget(sectionTitle(m_accessView, full ? u"Команды рабочего профиля"_s : u"Доступ к командам"_s));
    layout->addWidget(full ? note(m_accessView, u"staffAccessTeamsHint"_s,
                                  u"Этот список определяет, к каким командам сотрудник получает рабочий доступ."_s)
                           : note(m_accessView, u"staffAccessReadOnlyHint"_s,
                                  u"Для управления ключом, паролем и назначениями используйте клубное окно «Доступы сотрудников»."_s));
    m_pills = new TeamPills(m_accessView);
    layout->addWidget(m_pills);
    if (full) {
        layout->addWidget(buildActionRows());
        layout->addWidget(buildDangerRows());
    }
    return m_accessView;
}

QWidget *ZadStaffAccessPanel::buildKeyRows()
{
    m_keyRows = new QWidget(m_accessView);
    auto *layout = new QVBoxLayout(m_keyRows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(divider(m_keyRows));

    const InfoRow key = infoRow(m_keyRows, u"staffAccessKey"_s, StaffGlyph::Key, u"Staff Key"_s);
    m_keyValue = key.value;
    m_copyKey = iconButton(key.row, u"copyStaffKey"_s, StaffGlyph::Copy, u"Копировать Staff Key"_s);
    connect(m_copyKey, &QToolButton::clicked, this, &ZadStaffAccessPanel::copyStaffKey);
    key.layout->addWidget(m_copyKey);
    layout->addWidget(key.row);
    layout->addWidget(divider(m_keyRows));

    m_passwordRow = infoRow(m_keyRows, u"staffAccessPassword"_s, StaffGlyph::Lock, QString());
    m_togglePassword = iconButton(m_passwordRow.row, u"toggleTemporaryPassword"_s, StaffGlyph::Hide, QString());
    connect(m_togglePassword, &QToolButton::clicked, this, [this] {
        m_passwordVisible = !m_passwordVisible;
        refresh();
    });
    m_passwordRow.layout->addWidget(m_togglePassword);
    m_copyPassword =
        iconButton(m_passwordRow.row, u"copyTemporaryPassword"_s, StaffGlyph::Copy, u"Копировать временный пароль"_s);
    connect(m_copyPassword, &QToolButton::clicked, this, &ZadStaffAccessPanel::copyTemporaryPassword);
    m_passwordRow.layout->addWidget(m_copyPassword);
    layout->addWidget(m_passwordRow.row);

    const auto timeRow = [&](const QString &name, const QString &label) {
        layout->addWidget(divider(m_keyRows));
        const InfoRow row = infoRow(m_keyRows, name, StaffGlyph::Calendar, label);
        layout->addWidget(row.row);
        return row.value;
    };
    m_issuedAt = timeRow(u"staffAccessIssuedAt"_s, u"Выдан"_s);
    m_activatedAt = timeRow(u"staffAccessActivatedAt"_s, u"Активирован"_s);
    m_expiresAt = timeRow(u"staffAccessExpiresAt"_s, u"Действует до"_s);
    return m_keyRows;
}

QWidget *ZadStaffAccessPanel::buildActionRows()
{
    m_actionRows = new QWidget(m_accessView);
    auto *layout = new QVBoxLayout(m_actionRows);
    layout->setContentsMargins(0, 0, 0, 0);
    m_editAction = new ActionRow(u"editProfileAction"_s, StaffGlyph::Edit, u"Редактировать рабочий профиль"_s,
                                 u"Роль и команды сотрудника"_s, RowKind::Plain, m_actionRows);
    connect(m_editAction, &QAbstractButton::clicked, this, [this] {
        syncDraft();
        m_scopeEditorOpen = true;
        refresh();
    });
    layout->addWidget(m_editAction);
    m_resendAction = new ActionRow(u"resendKeyAction"_s, StaffGlyph::Send, u"Отправить Staff Key"_s,
                                   u"Повторно отправить текущий ключ на почту"_s, RowKind::Plain, m_actionRows);
    connect(m_resendAction, &QAbstractButton::clicked, this,
            [this] { runKeyAction(StaffAccessService::KeyAction::Resend); });
    layout->addWidget(m_resendAction);
    return m_actionRows;
}

QWidget *ZadStaffAccessPanel::buildDangerRows()
{
    m_dangerRows = new QWidget(m_accessView);
    auto *layout = new QVBoxLayout(m_dangerRows);
    layout->setContentsMargins(0, 0, 0, 0);
    m_reissueAction = new ActionRow(u"reissueKeyAction"_s, StaffGlyph::Refresh, u"Перевыпустить Staff Key"_s,
                                    u"Старый ключ станет недействительным"_s, RowKind::Plain, m_dangerRows);
    connect(m_reissueAction, &QAbstractButton::clicked, this, [this] { openConfirmation(Confirmation::KeyReissue); });
    layout->addWidget(m_reissueAction);
    m_newPasswordAction =
        new ActionRow(u"newPasswordAction"_s, StaffGlyph::Lock, u"Сменить / перевыпустить пароль"_s,
                      u"Создать новый временный пароль, показать администратору и отправить сотруднику"_s,
                      RowKind::Plain, m_dangerRows);
    connect(m_newPasswordAction, &QAbstractButton::clicked, this,
            [this] { openConfirmation(Confirmation::NewPassword); });
    layout->addWidget(m_newPasswordAction);
    m_revokeAction = new ActionRow(u"revokeAction"_s, StaffGlyph::Block, u"Отозвать доступ"_s,
                                   u"Закрыть рабочий доступ сотруднику"_s, RowKind::Danger, m_dangerRows);
    connect(m_revokeAction, &QAbstractButton::clicked, this, [this] { openConfirmation(Confirmation::Revoke); });
    layout->addWidget(m_revokeAction);
    return m_dangerRows;
}

void ZadStaffAccessPanel::refresh()
{
    m_loadingBar->setVisible(m_loading);
    m_view->setVisible(!m_loading);
    if (m_loading)
        return;
    refreshHeader();
    const bool editorShown = m_options.fullManagement && (m_access ? m_scopeEditorOpen : !m_error);
    m_body->setVisible(m_expanded && (m_access || !m_error));
    m_notIssuedNote->setVisible(!m_access && !m_options.fullManagement);
    m_accessView->setVisible(m_access.has_value());
    if (m_access) {
        m_roleValue->setText(roleTitle());
        m_pills->setLabels(teamPillLabels());
        if (m_options.fullManagement) {
            refreshKeyRows();
            refreshActions();
        }
    }
    m_editor->setVisible(editorShown);
    if (editorShown)
        refreshEditor();
    refreshConfirmation();
    m_errorBox->setVisible(m_error.has_value());
    m_errorBox->setText(m_error.value_or(QString()));
}

void ZadStaffAccessPanel::refreshHeader()
{
    QString subtitle;
    if (!m_access) {
        subtitle = m_error ? u"Не удалось проверить Staff Access"_s : u"Staff Key ещё не выпущен"_s;
    } else {
        const qsizetype teams = accessTeams().size();
        subtitle = roleTitle() + u" · "_s + (teams > 0 ? QString::number(teams) + u" команд(ы)"_s : u"без команды"_s);
    }
    m_header.subtitle->setText(subtitle);
    StatusLook look{u"Ключ не выпущен"_s, colours::grey, colours::paleGrey};
    const QString current = status();
    if (m_error && !m_access)
        look = {u"Ошибка доступа"_s, colours::red, colours::paleRed};
    else if (current == u"pending")
        look = {u"Ожидает ключ"_s, colours::amber, colours::paleAmber};
    else if (current == u"active")
        look = {u"Активен"_s, colours::green, colours::paleGreen};
    else if (current == u"revoked")
        look = {u"Отозван"_s, colours::red, colours::paleRed};
    showStatus(m_header.chip, look);
    m_header.arrow->setGlyph(m_expanded ? StaffGlyph::ExpandLess : StaffGlyph::ExpandMore);
}

void ZadStaffAccessPanel::refreshKeyRows()
{
    const QString key = json::presentText(m_access->value(u"staff_key"_s)).trimmed();
    m_keyValue->setText(key.isEmpty() ? u"Ключ скрыт"_s : key);
    m_copyKey->setVisible(!key.isEmpty());

    const bool hasPassword = !m_temporaryPassword.isEmpty();
    m_passwordRow.caption->setText(hasPassword ? u"Новый пароль"_s : u"Пароль"_s);
    m_passwordRow.value->setText(!hasPassword          ? u"Текущий пароль защищён"_s
                                 : m_passwordVisible ? m_temporaryPassword
                                                     : QString(12, QChar(0x2022)));
    m_togglePassword->setVisible(hasPassword);
    m_copyPassword->setVisible(hasPassword);
    setGlyph(m_togglePassword, m_passwordVisible ? StaffGlyph::Hide : StaffGlyph::Show);
    m_togglePassword->setToolTip(m_passwordVisible ? u"Скрыть временный пароль"_s : u"Показать временный пароль"_s);

    m_issuedAt->setText(timeOrDash(*m_access, u"issued_at"_s));
    m_activatedAt->setText(timeOrDash(*m_access, u"activated_at"_s));
    m_expiresAt->setText(timeOrDash(*m_access, u"expires_at"_s));
}

void ZadStaffAccessPanel::refreshActions()
{
    const bool revoked = status() == u"revoked";
    m_actionRows->setVisible(!m_scopeEditorOpen);
    m_editAction->setEnabled(!m_busy);
    m_resendAction->setVisible(!revoked);
    m_resendAction->setEnabled(!m_busy);
    m_dangerRows->setVisible(!m_scopeEditorOpen && m_confirmation == Confirmation::None);
    m_reissueAction->setEnabled(!m_busy);
    m_newPasswordAction->setEnabled(!m_busy && !revoked);
    m_revokeAction->setVisible(!revoked);
    m_revokeAction->setEnabled(!m_busy);
}

void ZadStaffAccessPanel::refreshConfirmation()
{
    // Confirmations belong to the key view and to the issue set-up editor.
    const bool shown = m_confirmation != Confirmation::None && m_options.fullManagement && (m_access || !m_error);
    m_confirmationBox.box->setVisible(shown);
    if (!shown)
        return;
    QString text;
    QString confirmText;
    switch (m_confirmation) {
    case Confirmation::None:
        break;
    case Confirmation::KeyReissue:
        text = u"Старый Staff Key станет недействительным. Если сотрудник уже активировал доступ, при следующем входе ему понадобится новый ключ."_s;
        confirmText = u"Перевыпустить"_s;
        break;
    case Confirmation::NewPassword:
        text = m_access
            ? u"Будет создан новый временный пароль. Текущий пароль сотрудника сразу перестанет работать. Новый пароль будет показан здесь один раз и отправлен на email."_s
            : u"Будет создан новый временный пароль. Текущий пароль сразу перестанет работать. Новый пароль будет показан администратору один раз и отправлен сотруднику на email."_s;
        confirmText = u"Создать новый пароль"_s;
        break;
    case Confirmation::Revoke:
        text = u"Сотрудник потеряет рабочий доступ к этому клубу. Его команды останутся сохранены для возможного перевыпуска."_s;
        confirmText = u"Отозвать"_s;
        break;
    }
    m_confirmationBox.text->setText(text);
    setButtonText(m_confirmationBox.confirm, confirmText);
    m_confirmationBox.cancel->setEnabled(!m_busy);
    m_confirmationBox.confirm->setEnabled(!m_busy);
}

QStringList ZadStaffAccessPanel::teamPillLabels() const
{
    QStringList labels;
    for (const QCborMap &team : accessTeams()) {
        const JsonRecord entry(team);
        QString name = json::presentText(entry.value({u"team_name", u"name"})).trimmed();
        if (name.isEmpty())
            name = u"Команда"_s;
        const QString profile = json::presentText(team.value(u"profile"_s));
        labels.append(name + u" · "_s + StaffRoles::titleFor(profile).value_or(roleTitle()));
    }
    return labels;
}
