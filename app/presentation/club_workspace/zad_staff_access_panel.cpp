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

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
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
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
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
    rebuild();
    load();
}

void ZadStaffAccessPanel::setClubTeams(QList<QCborMap> clubTeams)
{
    m_options.clubTeams = std::move(clubTeams);
    rebuild();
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
        rebuild();
        co_return;
    }
    rebuild();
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
    rebuild();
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
        rebuild();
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
    rebuild();
    QPointer guard(this);
    const QCborMap reply = co_await std::move(request);
    if (!guard || !isCurrent(subject))
        co_return;
    m_busy = false;
    if (!succeeded(reply)) {
        m_error = messageOr(reply, u"Операция не выполнена."_s);
        rebuild();
        co_return;
    }
    if (m_confirmation == Confirmation::KeyReissue || m_confirmation == Confirmation::Revoke)
        m_confirmation = Confirmation::None;
    const QCborValue access = reply.value(u"access"_s);
    if (access.isMap())
        m_access = access.toMap();
    rebuild();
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
    rebuild();
    const Subject subject = m_subject;
    QPointer guard(this);
    const QCborMap reply =
        co_await StaffAccessService::reissuePassword(m_actingUserId, subject.clubId, subject.staffUserId);
    if (!guard || !isCurrent(subject))
        co_return;
    m_busy = false;
    if (!succeeded(reply)) {
        m_error = messageOr(reply, u"Не удалось перевыпустить пароль."_s);
        rebuild();
        co_return;
    }
    m_confirmation = Confirmation::None;
    const QString password = json::presentText(reply.value(u"temporary_password"_s)).trimmed();
    if (password.isEmpty()) {
        m_error = u"Сервер перевыпустил пароль, но не вернул его для показа администратору."_s;
        rebuild();
        co_return;
    }
    const bool mailSent = reply.value(u"mail_sent"_s).isTrue();
    m_temporaryPassword = password;
    m_passwordVisible = true;
    rebuild();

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
            rebuild();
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
    rebuild();
    const QCborMap reply = co_await StaffTeamRolesApi::updateScope(
        m_actingUserId, subject.clubId, roleCode(), subject.staffUserId, m_draft.teamIds(), m_draft.selectedRoles());
    if (!guard || !isCurrent(subject))
        co_return;
    m_busy = false;
    if (!succeeded(reply)) {
        m_error = messageOr(reply, u"Не удалось сохранить рабочий профиль."_s);
        rebuild();
        co_return;
    }
    m_scopeEditorOpen = false;
    rebuild();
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
    rebuild();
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

// The view is rebuilt from the state after every change; the old one goes once its own
// signal handlers have returned.
void ZadStaffAccessPanel::rebuild()
{
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_loading) {
        auto *progress = new QProgressBar(m_content);
        progress->setObjectName(u"staffAccessLoading"_s);
        progress->setRange(0, 0);
        progress->setMaximumHeight(4);
        progress->setTextVisible(false);
        progress->setStyleSheet(u"QProgressBar::chunk { background: #00A750; }"_s);
        layout->addWidget(progress);
    } else {
        layout->addWidget(divider(m_content));
        layout->addWidget(buildHeader());
        if (m_expanded) {
            if (QWidget *body = buildBody())
                layout->addWidget(body);
        }
        if (m_error)
            layout->addWidget(buildErrorBox());
    }
    m_layout->addWidget(m_content);
}

QWidget *ZadStaffAccessPanel::buildHeader()
{
    QString subtitle;
    if (!m_access) {
        subtitle = m_error ? u"Не удалось проверить Staff Access"_s : u"Staff Key ещё не выпущен"_s;
    } else {
        const qsizetype teams = accessTeams().size();
        subtitle = roleTitle() + u" · "_s + (teams > 0 ? QString::number(teams) + u" команд(ы)"_s : u"без команды"_s);
    }
    StatusLook look{u"Ключ не выпущен"_s, u"#8A9099"_s, u"#F7F8F7"_s};
    const QString current = status();
    if (m_error && !m_access)
        look = {u"Ошибка доступа"_s, u"#D92D20"_s, u"#FFF1F1"_s};
    else if (current == u"pending")
        look = {u"Ожидает ключ"_s, u"#F59E0B"_s, u"#FFF7E8"_s};
    else if (current == u"active")
        look = {u"Активен"_s, u"#00A750"_s, u"#F3FAF6"_s};
    else if (current == u"revoked")
        look = {u"Отозван"_s, u"#D92D20"_s, u"#FFF1F1"_s};

    auto *header = headerRow(m_content, subtitle, look, m_expanded);
    connect(header, &QAbstractButton::clicked, this, [this] {
        m_expanded = !m_expanded;
        rebuild();
    });
    return header;
}

QWidget *ZadStaffAccessPanel::buildBody()
{
    if (!m_access) {
        if (m_error)
            return nullptr;
        if (m_options.fullManagement)
            return buildIssueSetupEditor();
        return note(m_content, u"staffAccessReadOnlyNote"_s,
                    u"Рабочий доступ ещё не выпущен. Управление Staff Key, ролями, командами и паролем доступно в клубном окне «Доступы сотрудников»."_s);
    }
    return m_options.fullManagement ? buildKeyView() : buildReadOnlyAccess();
}

QWidget *ZadStaffAccessPanel::buildReadOnlyAccess()
{
    auto *box = new QWidget(m_content);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(infoRow(box, u"staffAccessRole"_s, u"Роль"_s, roleTitle()).row);
    layout->addWidget(sectionTitle(box, u"Доступ к командам"_s));
    layout->addWidget(note(box, u"staffAccessReadOnlyHint"_s,
                           u"Для управления ключом, паролем и назначениями используйте клубное окно «Доступы сотрудников»."_s));
    layout->addWidget(buildTeamPills());
    return box;
}

QWidget *ZadStaffAccessPanel::buildKeyView()
{
    auto *view = new QWidget(m_content);
    view->setObjectName(u"staffAccessKeyView"_s);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildInfoRows());
    layout->addWidget(sectionTitle(view, u"Команды рабочего профиля"_s));
    layout->addWidget(note(view, u"staffAccessTeamsHint"_s,
                           u"Этот список определяет, к каким командам сотрудник получает рабочий доступ."_s));
    layout->addWidget(buildTeamPills());
    layout->addWidget(m_scopeEditorOpen ? buildScopeEditor() : buildActionRows());
    if (!m_scopeEditorOpen && m_confirmation == Confirmation::None)
        layout->addWidget(buildDangerRows());
    if (QWidget *confirmation = buildConfirmation())
        layout->addWidget(confirmation);
    return view;
}

QWidget *ZadStaffAccessPanel::buildInfoRows()
{
    auto *box = new QWidget(m_content);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(infoRow(box, u"staffAccessRole"_s, u"Роль"_s, roleTitle()).row);
    layout->addWidget(divider(box));

    const QString key = json::presentText(m_access->value(u"staff_key"_s)).trimmed();
    InfoRow keyRow = infoRow(box, u"staffAccessKey"_s, u"Staff Key"_s, key.isEmpty() ? u"Ключ скрыт"_s : key);
    if (!key.isEmpty()) {
        auto *copy = iconButton(keyRow.row, u"copyStaffKey"_s, u"⧉"_s, u"Копировать Staff Key"_s);
        connect(copy, &QToolButton::clicked, this, &ZadStaffAccessPanel::copyStaffKey);
        keyRow.layout->addWidget(copy);
    }
    layout->addWidget(keyRow.row);
    layout->addWidget(divider(box));

    if (m_temporaryPassword.isEmpty()) {
        layout->addWidget(infoRow(box, u"staffAccessPassword"_s, u"Пароль"_s, u"Текущий пароль защищён"_s).row);
    } else {
        InfoRow passwordRow = infoRow(box, u"staffAccessPassword"_s, u"Новый пароль"_s,
                                      m_passwordVisible ? m_temporaryPassword : QString(12, QChar(0x2022)));
        auto *toggle = iconButton(passwordRow.row, u"toggleTemporaryPassword"_s, m_passwordVisible ? u"🙈"_s : u"👁"_s,
                                  m_passwordVisible ? u"Скрыть временный пароль"_s : u"Показать временный пароль"_s);
        connect(toggle, &QToolButton::clicked, this, [this] {
            m_passwordVisible = !m_passwordVisible;
            rebuild();
        });
        passwordRow.layout->addWidget(toggle);
        auto *copy = iconButton(passwordRow.row, u"copyTemporaryPassword"_s, u"⧉"_s, u"Копировать временный пароль"_s);
        connect(copy, &QToolButton::clicked, this, &ZadStaffAccessPanel::copyTemporaryPassword);
        passwordRow.layout->addWidget(copy);
        layout->addWidget(passwordRow.row);
    }
    layout->addWidget(divider(box));
    layout->addWidget(infoRow(box, u"staffAccessIssuedAt"_s, u"Выдан"_s, timeOrDash(*m_access, u"issued_at"_s)).row);
    layout->addWidget(divider(box));
    layout->addWidget(
        infoRow(box, u"staffAccessActivatedAt"_s, u"Активирован"_s, timeOrDash(*m_access, u"activated_at"_s)).row);
    layout->addWidget(divider(box));
    layout->addWidget(
        infoRow(box, u"staffAccessExpiresAt"_s, u"Действует до"_s, timeOrDash(*m_access, u"expires_at"_s)).row);
    return box;
}

QWidget *ZadStaffAccessPanel::buildActionRows()
{
    auto *box = new QWidget(m_content);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *edit = actionRow(box, u"editProfileAction"_s, u"Редактировать рабочий профиль"_s,
                           u"Роль и команды сотрудника"_s, RowKind::Plain, !m_busy);
    connect(edit, &QAbstractButton::clicked, this, [this] {
        syncDraft();
        m_scopeEditorOpen = true;
        rebuild();
    });
    layout->addWidget(edit);
    if (status() != u"revoked") {
        auto *resend = actionRow(box, u"resendKeyAction"_s, u"Отправить Staff Key"_s,
                                 u"Повторно отправить текущий ключ на почту"_s, RowKind::Plain, !m_busy);
        connect(resend, &QAbstractButton::clicked, this,
                [this] { runKeyAction(StaffAccessService::KeyAction::Resend); });
        layout->addWidget(resend);
    }
    return box;
}

QWidget *ZadStaffAccessPanel::buildDangerRows()
{
    const bool revoked = status() == u"revoked";
    auto *box = new QWidget(m_content);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *reissue = actionRow(box, u"reissueKeyAction"_s, u"Перевыпустить Staff Key"_s,
                              u"Старый ключ станет недействительным"_s, RowKind::Plain, !m_busy);
    connect(reissue, &QAbstractButton::clicked, this, [this] { openConfirmation(Confirmation::KeyReissue); });
    layout->addWidget(reissue);
    auto *password = actionRow(box, u"newPasswordAction"_s, u"Сменить / перевыпустить пароль"_s,
                               u"Создать новый временный пароль, показать администратору и отправить сотруднику"_s,
                               RowKind::Plain, !m_busy && !revoked);
    connect(password, &QAbstractButton::clicked, this, [this] { openConfirmation(Confirmation::NewPassword); });
    layout->addWidget(password);
    if (!revoked) {
        auto *revoke = actionRow(box, u"revokeAction"_s, u"Отозвать доступ"_s, u"Закрыть рабочий доступ сотруднику"_s,
                                 RowKind::Danger, !m_busy);
        connect(revoke, &QAbstractButton::clicked, this, [this] { openConfirmation(Confirmation::Revoke); });
        layout->addWidget(revoke);
    }
    return box;
}

QWidget *ZadStaffAccessPanel::buildConfirmation()
{
    switch (m_confirmation) {
    case Confirmation::None:
        return nullptr;
    case Confirmation::KeyReissue:
        return buildConfirmationBox(
            u"Старый Staff Key станет недействительным. Если сотрудник уже активировал доступ, при следующем входе ему понадобится новый ключ."_s,
            u"Перевыпустить"_s, [this] { runKeyAction(StaffAccessService::KeyAction::Reissue); });
    case Confirmation::NewPassword:
        return buildConfirmationBox(
            m_access
                ? u"Будет создан новый временный пароль. Текущий пароль сотрудника сразу перестанет работать. Новый пароль будет показан здесь один раз и отправлен на email."_s
                : u"Будет создан новый временный пароль. Текущий пароль сразу перестанет работать. Новый пароль будет показан администратору один раз и отправлен сотруднику на email."_s,
            u"Создать новый пароль"_s, [this] { reissuePassword(); });
    case Confirmation::Revoke:
        return buildConfirmationBox(
            u"Сотрудник потеряет рабочий доступ к этому клубу. Его команды останутся сохранены для возможного перевыпуска."_s,
            u"Отозвать"_s, [this] { runKeyAction(StaffAccessService::KeyAction::Revoke); });
    }
    return nullptr;
}

QWidget *ZadStaffAccessPanel::buildConfirmationBox(const QString &text, const QString &confirmText,
                                                   std::function<void()> confirm)
{
    DangerBox box = dangerBox(m_content, text, confirmText, !m_busy);
    connect(box.cancel, &QAbstractButton::clicked, this, [this] { openConfirmation(Confirmation::None); });
    connect(box.confirm, &QAbstractButton::clicked, this, std::move(confirm));
    return box.box;
}

QWidget *ZadStaffAccessPanel::buildTeamPills()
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
    return teamPills(m_content, labels);
}

QWidget *ZadStaffAccessPanel::buildErrorBox()
{
    return errorBox(m_content, *m_error);
}
