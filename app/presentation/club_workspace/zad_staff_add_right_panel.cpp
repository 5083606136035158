#include "presentation/club_workspace/zad_staff_add_right_panel.h"

#include "core/json/json_record.h"
#include "core/json/json_value.h"
#include "core/staff_access/staff_access_records.h"
#include "core/staff_access/staff_access_service.h"
#include "core/staff_access/staff_team_roles_api.h"
#include "core/staff_access/temporary_password_generator.h"
#include "core/theme/app_typography.h"
#include "core/utils/pref_utils.h"
#include "engine/plugin_registry.h"
#include "platform/clipboard.h"
#include "presentation/club_workspace/zad_staff_access_widgets.h"
#include "presentation/club_workspace/zad_staff_glyphs.h"
#include "toolkit/snack_bar.h"
#include "widgets/custom_elevated_button.h"
#include "widgets/custom_outlined_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString noActingUser = u"Не найден аккаунт владельца клуба."_s;
const QString invalidEmail = u"Укажите действительный адрес электронной почты."_s;
const QString pressRole = u"press_assistant"_s;

// The club's role table with the doctor's title in full, as this panel names it.
QList<StaffRole> panelRoles()
{
    QList<StaffRole> roles = StaffRoles::all();
    for (StaffRole &role : roles) {
        if (role.code == u"doctor")
            role.title = u"Врач спортивной медицины"_s;
    }
    return roles;
}

std::optional<QString> panelRoleTitle(QStringView code)
{
    for (const StaffRole &role : panelRoles()) {
        if (role.code == code)
            return role.title;
    }
    return std::nullopt;
}

QString normalisedEmail(const QString &text)
{
    return text.trimmed().toLower();
}

bool emailLooksValid(const QString &email)
{
    static const QRegularExpression pattern(u"^[A-Za-z0-9._%+\\-]+@[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)+$"_s);
    return !email.isEmpty() && pattern.match(email).hasMatch();
}

bool isTrue(const QCborMap &map, const QString &key)
{
    return map.value(key).isTrue();
}

QString replyMessage(const QCborMap &reply, const QString &fallback)
{
    const QString message = json::presentText(reply.value(u"message"_s));
    return message.isEmpty() ? fallback : message;
}

std::optional<qint64> actingUserId()
{
    const std::optional<qint64> id = PrefUtils::getUserId();
    if (!id || *id < 1)
        return std::nullopt;
    return id;
}

namespace colours = staff_widgets::colours;

QLabel *plainLabel(const QString &text, QWidget *parent, const QString &name = {},
                   const TextStyle &style = AppTypography::body())
{
    QLabel *label = staff_widgets::plainLabel(parent, text);
    if (!name.isEmpty())
        label->setObjectName(name);
    style.applyTo(label);
    return label;
}

// A rounded box tinted with the background of what it tells.
void tint(QFrame *frame, const QColor &background)
{
    frame->setStyleSheet(u"#%1 { background: %2; border-radius: 12px; }"_s.arg(frame->objectName(),
                                                                              background.name(QColor::HexRgb)));
}

QFrame *card(QWidget *parent, const QString &name, const QColor &background = colours::paleGrey)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    tint(frame, background);
    return frame;
}

QProgressBar *busyIndicator(QWidget *parent, const QString &name)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumSize(18, 6);
    bar->hide();
    return bar;
}

const QString hiddenValue = QString(12, QChar(0x2022));

} // namespace

ZadStaffAddRightPanel::ZadStaffAddRightPanel(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    for (const QCborMap &record : std::as_const(m_options.clubTeams)) {
        const qint64 id = json::numberTruncatedOrIntegerText(json::firstPresent(record, {u"id", u"team_id", u"teamId"}));
        QString name = json::presentText(json::firstPresent(record, {u"name", u"team_name", u"teamName"})).trimmed();
        if (name.isEmpty())
            name = u"Команда #"_s + QString::number(id);
        m_teams.append({id, name});
    }
    chooseStartingRole();

    m_pages = new QStackedLayout(this);
    buildForm();
    refresh();
}

ZadStaffAddRightPanel::~ZadStaffAddRightPanel()
{
    // The inputs may hold a temporary password: leave nothing of it behind in their buffers.
    for (QLineEdit *edit : {m_email, m_firstName, m_lastName, m_password})
        edit->clear();
}

void ZadStaffAddRightPanel::setStartingRole(bool pressMode, const QString &defaultProfile, bool lockProfile)
{
    const bool pressModeChanged = pressMode != m_options.pressMode;
    m_options.pressMode = pressMode;
    m_options.defaultProfile = defaultProfile;
    m_options.lockProfile = lockProfile;
    chooseStartingRole();
    m_bannerMessage.clear();
    m_bannerError = false;
    m_issued.reset();
    if (pressModeChanged)
        buildTeamRows();
    refresh();
}

void ZadStaffAddRightPanel::chooseStartingRole()
{
    if (m_options.pressMode) {
        m_role = pressRole;
        return;
    }
    const QString code = m_options.defaultProfile.trimmed().toLower();
    m_role = panelRoleTitle(code) ? code : StaffRoles::defaultCode();
}

// ---- view skeleton ----

void ZadStaffAddRightPanel::buildForm()
{
    m_form = new QWidget(this);
    m_form->setObjectName(u"addRightForm"_s);
    auto *layout = new QVBoxLayout(m_form);
    layout->addWidget(buildHeader());

    auto *emailRow = new QHBoxLayout;
    auto *emailColumn = new QVBoxLayout;
    emailColumn->addWidget(plainLabel(u"Email сотрудника"_s, m_form, {}, AppTypography::formLabel()));
    m_email = new QLineEdit(m_form);
    m_email->setObjectName(u"emailInput"_s);
    m_email->setPlaceholderText(u"coach@example.com"_s);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    emailColumn->addWidget(m_email);
    emailRow->addLayout(emailColumn, 1);
    m_checkButton = new CustomOutlinedButton(u"Проверить"_s, staff_widgets::formButton(130), m_form);
    m_checkButton->setObjectName(u"checkButton"_s);
    m_checkProgress = busyIndicator(m_form, u"checkProgress"_s);
    emailRow->addWidget(m_checkProgress);
    emailRow->addWidget(m_checkButton, 0, Qt::AlignBottom);
    layout->addLayout(emailRow);
    connect(m_email, &QLineEdit::textEdited, this, &ZadStaffAddRightPanel::emailChanged);
    connect(m_email, &QLineEdit::returnPressed, this, [this] { checkEmail(); });
    connect(m_checkButton, &QPushButton::clicked, this, [this] { checkEmail(); });

    m_existingUserCard = card(m_form, u"existingUserCard"_s, colours::paleGreen);
    auto *userLayout = new QHBoxLayout(m_existingUserCard);
    auto *userText = new QVBoxLayout;
    m_existingUserName = plainLabel({}, m_existingUserCard, u"existingUserName"_s, AppTypography::itemTitle());
    m_existingUserDetails =
        plainLabel({}, m_existingUserCard, u"existingUserDetails"_s, AppTypography::caption(colours::grey));
    userText->addWidget(m_existingUserName);
    userText->addWidget(m_existingUserDetails);
    userLayout->addLayout(userText, 1);
    userLayout->addWidget(new StaffGlyphView(StaffGlyph::Check, colours::green, 20, m_existingUserCard));
    layout->addWidget(m_existingUserCard);

    m_banner = card(m_form, u"banner"_s);
    auto *bannerLayout = new QHBoxLayout(m_banner);
    m_bannerIcon = new StaffGlyphView(StaffGlyph::Check, colours::green, 20, m_banner);
    m_bannerIcon->setObjectName(u"bannerIcon"_s);
    m_bannerText = plainLabel({}, m_banner, u"bannerText"_s);
    bannerLayout->addWidget(m_bannerIcon, 0, Qt::AlignTop);
    bannerLayout->addWidget(m_bannerText, 1);
    layout->addWidget(m_banner);

    auto *names = new QHBoxLayout;
    m_firstName = new QLineEdit(m_form);
    m_firstName->setObjectName(u"firstNameInput"_s);
    m_firstName->setPlaceholderText(u"Имя"_s);
    m_lastName = new QLineEdit(m_form);
    m_lastName->setObjectName(u"lastNameInput"_s);
    m_lastName->setPlaceholderText(u"Фамилия"_s);
    names->addWidget(m_firstName);
    names->addWidget(m_lastName);
    layout->addLayout(names);

    m_lockedPasswordNote = plainLabel(u"Пароль существующего аккаунта не изменяется"_s, m_form, u"lockedPasswordNote"_s,
                                      AppTypography::secondary(colours::grey));
    layout->addWidget(m_lockedPasswordNote);
    layout->addWidget(buildPasswordInput());
    layout->addWidget(buildRoleSection());
    layout->addWidget(buildTeamsSection());

    auto *submitRow = new QHBoxLayout;
    m_submitButton = new CustomElevatedButton(QString(), staff_widgets::formButton(), m_form);
    m_submitButton->setObjectName(u"submitButton"_s);
    m_submitProgress = busyIndicator(m_form, u"submitProgress"_s);
    submitRow->addWidget(m_submitButton, 1);
    submitRow->addWidget(m_submitProgress);
    layout->addLayout(submitRow);
    connect(m_submitButton, &QPushButton::clicked, this, [this] { submit(); });

    m_uncheckedHint = plainLabel({}, m_form, u"uncheckedHint"_s, AppTypography::caption(colours::grey));
    m_uncheckedHint->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_uncheckedHint);
    layout->addStretch(1);
    m_pages->addWidget(m_form);
}

QWidget *ZadStaffAddRightPanel::buildHeader()
{
    auto *header = new QWidget(m_form);
    auto *layout = new QHBoxLayout(header);
    auto *dot = new QWidget(header);
    dot->setFixedSize(10, 10);
    dot->setStyleSheet(u"background: %1; border-radius: 5px;"_s.arg(colours::green.name(QColor::HexRgb)));
    layout->addWidget(dot, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    m_title = plainLabel({}, header, u"panelTitle"_s, AppTypography::sectionTitle());
    titles->addWidget(m_title);
    titles->addWidget(plainLabel(m_options.clubName, header, u"clubName"_s, AppTypography::caption(colours::grey)));
    layout->addLayout(titles, 1);
    m_closeButton = staff_widgets::iconButton(header, u"closeButton"_s, StaffGlyph::Close, u"Закрыть"_s);
    layout->addWidget(m_closeButton, 0, Qt::AlignTop);
    connect(m_closeButton, &QToolButton::clicked, this, [this] {
        if (m_options.onClose)
            m_options.onClose();
    });
    return header;
}

QWidget *ZadStaffAddRightPanel::buildPasswordInput()
{
    m_passwordBox = new QWidget(m_form);
    auto *layout = new QHBoxLayout(m_passwordBox);
    layout->setContentsMargins(0, 0, 0, 0);
    m_password = new QLineEdit(m_passwordBox);
    m_password->setObjectName(u"passwordInput"_s);
    m_password->setToolTip(u"Временный пароль"_s);
    m_password->setPlaceholderText(u"Минимум 8 символов · придёт сотруднику на почту"_s);
    m_password->setStyleSheet(u"lineedit-password-character: 8226;"_s);
    layout->addWidget(m_password, 1);
    m_generateButton = staff_widgets::iconButton(m_passwordBox, u"generatePasswordButton"_s, StaffGlyph::Refresh,
                                                 u"Сгенерировать новый пароль"_s);
    layout->addWidget(m_generateButton);
    m_passwordVisibility = staff_widgets::iconButton(m_passwordBox, u"passwordVisibilityButton"_s, StaffGlyph::Show, {});
    layout->addWidget(m_passwordVisibility);
    connect(m_generateButton, &QToolButton::clicked, this, &ZadStaffAddRightPanel::regenerateTemporaryPassword);
    connect(m_passwordVisibility, &QToolButton::clicked, this, [this] {
        m_passwordVisible = !m_passwordVisible;
        refresh();
    });
    return m_passwordBox;
}

QWidget *ZadStaffAddRightPanel::buildRoleSection()
{
    auto *section = new QWidget(m_form);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);

    m_pressRoleCard = card(section, u"pressRoleCard"_s);
    auto *pressLayout = new QVBoxLayout(m_pressRoleCard);
    pressLayout->addWidget(plainLabel(u"Пресс-служба"_s, m_pressRoleCard, {}, AppTypography::itemTitle()));
    pressLayout->addWidget(plainLabel(u"Дополнительный пресс-доступ. Основная должность сотрудника сохраняется."_s,
                                      m_pressRoleCard, {}, AppTypography::caption(colours::grey)));
    layout->addWidget(m_pressRoleCard);

    m_lockedRoleCard = card(section, u"lockedRoleCard"_s);
    auto *lockedLayout = new QHBoxLayout(m_lockedRoleCard);
    auto *lockedText = new QVBoxLayout;
    lockedText->addWidget(plainLabel(u"Роль сотрудника"_s, m_lockedRoleCard, {}, AppTypography::caption(colours::grey)));
    m_lockedRoleTitle = plainLabel({}, m_lockedRoleCard, u"lockedRoleTitle"_s, AppTypography::itemTitle());
    lockedText->addWidget(m_lockedRoleTitle);
    lockedLayout->addLayout(lockedText, 1);
    lockedLayout->addWidget(new StaffGlyphView(StaffGlyph::Lock, colours::grey, 20, m_lockedRoleCard));
    layout->addWidget(m_lockedRoleCard);

    m_roleSelector = new QComboBox(section);
    m_roleSelector->setObjectName(u"roleSelector"_s);
    m_roleSelector->setToolTip(u"Роль сотрудника"_s);
    for (const StaffRole &role : panelRoles())
        m_roleSelector->addItem(role.title, role.code);
    layout->addWidget(m_roleSelector);
    connect(m_roleSelector, &QComboBox::activated, this, [this](int index) {
        m_role = m_roleSelector->itemData(index).toString();
        refresh();
    });
    return section;
}

QWidget *ZadStaffAddRightPanel::buildTeamsSection()
{
    auto *section = new QWidget(m_form);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *titleRow = new QHBoxLayout;
    m_teamsTitle = staff_widgets::sectionTitle(section, QString());
    m_teamsTitle->setObjectName(u"teamsTitle"_s);
    titleRow->addWidget(m_teamsTitle, 1);
    m_allTeamsButton = new CustomOutlinedButton(u"Все команды"_s, staff_widgets::formButton(150), section);
    m_allTeamsButton->setObjectName(u"allTeamsButton"_s);
    titleRow->addWidget(m_allTeamsButton);
    layout->addLayout(titleRow);
    m_teamsNote = staff_widgets::note(section, u"teamsNote"_s, QString());
    layout->addWidget(m_teamsNote);
    connect(m_allTeamsButton, &QPushButton::clicked, this, &ZadStaffAddRightPanel::toggleAllTeams);

    if (!hasTeams()) {
        layout->addWidget(
            staff_widgets::note(section, u"noTeamsNote"_s, u"У клуба пока нет команд. Доступ будет создан на уровне клуба."_s));
        return section;
    }
    auto *list = new QWidget(section);
    list->setObjectName(u"teamsList"_s);
    m_teamList = new QVBoxLayout(list);
    m_teamList->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    buildTeamRows();
    return section;
}

// One row per team, named by its place in the list (ids may repeat or read as 0).
void ZadStaffAddRightPanel::buildTeamRows()
{
    if (!m_teamList)
        return;
    for (const TeamRow &row : std::as_const(m_teamRows)) {
        delete row.check;
        delete row.roleBox;
    }
    m_teamRows.clear();
    for (qsizetype index = 0; index < m_teams.size(); ++index) {
        const Team &team = m_teams.at(index);
        TeamRow row;
        row.id = team.id;
        row.check = new QCheckBox(team.name, m_teamList->parentWidget());
        row.check->setObjectName(u"teamCheck_"_s + QString::number(index));
        m_teamList->addWidget(row.check, 0, Qt::AlignLeft); // only the box and its name take clicks
        connect(row.check, &QCheckBox::clicked, this,
                [this, id = team.id](bool checked) { toggleTeam(id, checked); });
        if (team.id > 0) {
            row.roleBox = new QWidget(m_teamList->parentWidget());
            auto *roleLayout = new QHBoxLayout(row.roleBox);
            roleLayout->setContentsMargins(24, 0, 0, 0);
            roleLayout->addWidget(
                plainLabel(u"Должность в этой команде"_s, row.roleBox, {}, AppTypography::caption(colours::grey)));
            row.role = new QComboBox(row.roleBox);
            row.role->setObjectName(u"teamRole_"_s + QString::number(index));
            for (const StaffRole &role : panelRoles()) {
                if ((role.code == pressRole) == m_options.pressMode)
                    row.role->addItem(role.title, role.code);
            }
            roleLayout->addWidget(row.role, 1);
            m_teamList->addWidget(row.roleBox);
            connect(row.role, &QComboBox::activated, this, [this, combo = row.role, id = team.id](int chosen) {
                setTeamRole(id, combo->itemData(chosen).toString());
            });
        }
        m_teamRows.append(row);
    }
}

// ---- lookup ----

void ZadStaffAddRightPanel::emailChanged(const QString &text)
{
    const QString email = normalisedEmail(text);
    if (m_lastCheckedEmail.isEmpty() || m_lastCheckedEmail == email)
        return;
    forgetCheck();
    m_selectedTeamIds.clear();
    m_teamRoles.clear();
    m_bannerMessage.clear();
    m_bannerError = false;
    m_issued.reset();
    m_firstName->clear();
    m_lastName->clear();
    m_password->clear();
    refresh();
}

void ZadStaffAddRightPanel::forgetCheck()
{
    m_lastCheckedEmail.clear();
    m_checkState = CheckState::Unchecked;
    m_foundUser.reset();
    m_foundStaffAccess.reset();
}

QCoro::Task<> ZadStaffAddRightPanel::checkEmail()
{
    if (m_checking || m_submitting)
        co_return;
    const QString email = normalisedEmail(m_email->text());
    if (!emailLooksValid(email)) {
        forgetCheck();
        showBanner(invalidEmail, true);
        co_return;
    }
    if (m_options.pressMode && hasTeams() && m_selectedTeamIds.isEmpty()) {
        showBanner(u"Выберите хотя бы одну команду для доступа пресс-службы."_s, true);
        co_return;
    }
    const std::optional<qint64> actor = actingUserId();
    if (!actor) {
        showBanner(noActingUser, true);
        co_return;
    }
    m_checking = true;
    m_bannerMessage.clear();
    m_bannerError = false;
    refresh();

    QPointer guard(this);
    const QCborMap reply = co_await StaffAccessService::lookup(*actor, m_options.clubId, email);
    if (!guard)
        co_return;
    m_checking = false;
    if (!isTrue(reply, u"success"_s)) {
        forgetCheck();
        showBanner(replyMessage(reply, u"Не удалось проверить адрес электронной почты."_s), true);
        co_return;
    }
    m_lastCheckedEmail = email;
    const QCborValue user = reply.value(u"user"_s);
    if (isTrue(reply, u"exists"_s) && user.isMap()) {
        const QCborValue access = reply.value(u"staff_access"_s);
        applyFoundUser(user.toMap(), access.isMap() ? std::optional(access.toMap()) : std::nullopt);
    } else {
        applyNewUser();
    }
    qDebug().noquote() << "[STAFF_ADD_RIGHT]" << "lookup done, existing account:"
                       << (m_checkState == CheckState::ExistingUser);
    refresh();
}

void ZadStaffAddRightPanel::applyFoundUser(const QCborMap &user, const std::optional<QCborMap> &staffAccess)
{
    m_foundUser = user;
    m_foundStaffAccess = staffAccess;
    const JsonRecord found(user);
    m_firstName->setText(found.text({u"first_name"}));
    m_lastName->setText(found.text({u"last_name"}));
    m_password->clear();
    m_checkState = CheckState::ExistingUser;

    const QList<qint64> valid = validTeamIds();
    if (!m_options.pressMode && staffAccess && staffAccess->value(u"teams"_s).isArray()) {
        for (const QCborMap &team : json::objectElements(staffAccess->value(u"teams"_s))) {
            const qint64 id = json::numberTruncatedOrIntegerText(json::firstPresent(team, {u"team_id", u"id"}));
            if (id < 1 || !valid.contains(id))
                continue;
            if (!m_selectedTeamIds.contains(id))
                m_selectedTeamIds.append(id);
            const QString profile = json::presentText(team.value(u"profile"_s)).trimmed();
            if (panelRoleTitle(profile))
                m_teamRoles.insert(id, profile);
        }
    }
    if (m_options.pressMode)
        m_role = pressRole;

    QString banner;
    if (m_options.pressMode) {
        banner = staffAccess ? u"Пользователь уже является сотрудником клуба. Основная роль, пароль и текущий Staff Key "
                               u"сохранятся — будет добавлен или обновлён только доступ пресс-службы к выбранным "
                               u"командам."_s
                             : u"Пользователь VELMORANDA найден. Выберите команды для пресс-службы. Его пароль изменён не "
                               u"будет; будет выпущен Staff Key."_s;
    } else {
        banner = staffAccess ? u"Сотрудник уже имеет Staff Key. Выберите новую роль и команды: ключ и пароль сохранятся."_s
                             : u"Пользователь VELMORANDA найден. Выберите роль и команды. Его пароль не изменится."_s;
    }
    m_bannerMessage = banner;
    m_bannerError = false;
}

void ZadStaffAddRightPanel::applyNewUser()
{
    m_firstName->clear();
    m_lastName->clear();
    m_password->setText(TemporaryPasswordGenerator::generate());
    m_checkState = CheckState::NewUser;
    m_foundUser.reset();
    m_foundStaffAccess.reset();
    m_passwordVisible = true;
    if (m_options.pressMode) {
        m_role = pressRole;
        m_bannerMessage = u"Пользователь не зарегистрирован. VELMORANDA создаст новый аккаунт, добавит его в "
                          u"пресс-службу и отправит временный пароль и Staff Key на почту."_s;
    } else {
        m_bannerMessage = u"Пользователь не зарегистрирован. VELMORANDA создаст новый аккаунт, назначит сотрудника и "
                          u"отправит ему временный пароль и Staff Key на почту."_s;
    }
    m_bannerError = false;
}

void ZadStaffAddRightPanel::regenerateTemporaryPassword()
{
    if (m_checkState != CheckState::NewUser || m_submitting)
        return;
    m_password->setText(TemporaryPasswordGenerator::generate());
    m_passwordVisible = true;
    refresh();
}

QCoro::Task<bool> ZadStaffAddRightPanel::ensureEmailChecked()
{
    const QString email = normalisedEmail(m_email->text());
    if (!emailLooksValid(email)) {
        showBanner(invalidEmail, true);
        co_return false;
    }
    if (email == m_lastCheckedEmail && m_checkState != CheckState::Unchecked)
        co_return true;
    QPointer guard(this);
    co_await checkEmail();
    co_return guard && m_lastCheckedEmail == email && m_checkState != CheckState::Unchecked;
}

// ---- teams ----

QList<qint64> ZadStaffAddRightPanel::validTeamIds() const
{
    QList<qint64> ids;
    for (const Team &team : m_teams) {
        if (team.id > 0 && !ids.contains(team.id))
            ids.append(team.id);
    }
    return ids;
}

bool ZadStaffAddRightPanel::allTeamsSelected() const
{
    const QList<qint64> valid = validTeamIds();
    if (valid.isEmpty() || valid.size() != m_selectedTeamIds.size())
        return false;
    return std::all_of(valid.begin(), valid.end(), [this](qint64 id) { return m_selectedTeamIds.contains(id); });
}

QString ZadStaffAddRightPanel::roleForTeam(qint64 teamId) const
{
    return m_teamRoles.value(teamId, m_role);
}

QMap<qint64, QString> ZadStaffAddRightPanel::selectedTeamRoles() const
{
    QMap<qint64, QString> roles;
    for (qint64 id : m_selectedTeamIds)
        roles.insert(id, roleForTeam(id));
    return roles;
}

void ZadStaffAddRightPanel::toggleTeam(qint64 teamId, bool checked)
{
    if (m_submitting || teamId < 1)
        return;
    if (checked) {
        if (!m_selectedTeamIds.contains(teamId))
            m_selectedTeamIds.append(teamId);
        if (!m_teamRoles.contains(teamId))
            m_teamRoles.insert(teamId, m_role);
    } else {
        m_selectedTeamIds.removeAll(teamId);
    }
    refresh();
}

void ZadStaffAddRightPanel::toggleAllTeams()
{
    if (m_submitting || !hasTeams())
        return;
    const QList<qint64> valid = validTeamIds();
    const qsizetype countAboveZero = std::count_if(m_teams.begin(), m_teams.end(), [](const Team &t) { return t.id > 0; });
    if (m_selectedTeamIds.size() == countAboveZero)
        m_selectedTeamIds.clear();
    else
        m_selectedTeamIds = valid;
    refresh();
}

void ZadStaffAddRightPanel::setTeamRole(qint64 teamId, const QString &role)
{
    if (m_submitting)
        return;
    m_teamRoles.insert(teamId, role);
    refresh();
}

qint64 ZadStaffAddRightPanel::foundUserId() const
{
    if (!m_foundUser)
        return 0;
    return json::numberTruncatedOrIntegerText(json::firstPresent(*m_foundUser, {u"id", u"user_id", u"userId"}));
}

// ---- submit ----

QCoro::Task<> ZadStaffAddRightPanel::submit()
{
    if (m_submitting)
        co_return;
    QPointer guard(this);
    const bool checked = co_await ensureEmailChecked();
    if (!guard || !checked)
        co_return;
    const QString email = normalisedEmail(m_email->text());

    if (m_checkState != CheckState::ExistingUser) {
        if (m_firstName->text().trimmed().isEmpty()) {
            showBanner(u"Укажите имя нового сотрудника."_s, true);
            co_return;
        }
        if (m_lastName->text().trimmed().isEmpty()) {
            showBanner(u"Укажите фамилию нового сотрудника."_s, true);
            co_return;
        }
        if (m_password->text().size() < 8) {
            showBanner(u"Временный пароль должен содержать не менее 8 символов."_s, true);
            co_return;
        }
    }
    if (!actingUserId()) {
        showBanner(noActingUser, true);
        co_return;
    }
    m_submitting = true;
    m_bannerMessage.clear();
    m_bannerError = false;
    refresh();

    const bool existingWithKey = m_checkState == CheckState::ExistingUser && m_foundStaffAccess.has_value();
    if (m_options.pressMode && existingWithKey)
        co_await saveExistingPress();
    else if (!existingWithKey)
        co_await invite(email);
    else
        co_await updateScope();
}

QCoro::Task<> ZadStaffAddRightPanel::saveExistingPress()
{
    const qint64 userId = foundUserId();
    if (userId < 1 || !m_options.onSaveExistingPress) {
        failSubmit(u"Не удалось добавить пресс-доступ существующему сотруднику."_s);
        co_return;
    }
    QPointer guard(this);
    const bool saved = co_await m_options.onSaveExistingPress(userId, m_selectedTeamIds, allTeamsSelected());
    if (!guard)
        co_return;
    if (!saved) {
        failSubmit(u"Не удалось сохранить доступ пресс-службы."_s);
        co_return;
    }
    m_submitting = false;
    showBanner(u"Пресс-доступ сохранён. Основная роль сотрудника и Staff Key не изменены."_s, false);
    co_await finishWithSnack(u"Сотрудник добавлен в пресс-службу."_s, true);
}

QCoro::Task<> ZadStaffAddRightPanel::invite(QString email)
{
    if (hasTeams() && m_selectedTeamIds.isEmpty()) {
        failSubmit(u"Выберите хотя бы одну команду для назначения."_s);
        co_return;
    }
    const bool existingUser = m_checkState == CheckState::ExistingUser;
    const QString typedPassword = existingUser ? QString() : m_password->text();
    StaffInvitation invitation{email,
                               m_firstName->text().trimmed(),
                               m_lastName->text().trimmed(),
                               typedPassword,
                               m_options.pressMode ? pressRole : m_role,
                               m_selectedTeamIds,
                               selectedTeamRoles()};
    QPointer guard(this);
    const QCborMap reply = co_await StaffTeamRolesApi::invite(*actingUserId(), m_options.clubId, std::move(invitation));
    if (!guard)
        co_return;
    if (!isTrue(reply, u"success"_s)) {
        QString message = replyMessage(reply, u"Не удалось добавить сотрудника."_s);
        const QString lower = message.toLower();
        if (lower.contains(u"smtp") || lower.contains(u"recipient") || lower.contains(u"mail server"))
            message = u"Не удалось доставить письмо. Проверьте адрес электронной почты."_s;
        failSubmit(message);
        co_return;
    }
    const std::optional<QString> returnedPassword = json::textOf(reply.value(u"temporary_password"_s));
    const bool mailSent = isTrue(reply, u"mail_sent"_s);
    m_issued = IssuedCredentials{email, returnedPassword.value_or(typedPassword).trimmed(),
                                 json::presentText(reply.value(u"staff_key"_s)).trimmed(), mailSent, existingUser};
    m_submitting = false;
    m_issuedPasswordVisible = true;
    m_issuedKeyVisible = true;
    qDebug().noquote() << "[STAFF_ADD_RIGHT]" << "staff invited, mail sent:" << mailSent;
    refresh();

    QString snack;
    if (!mailSent)
        snack = u"Доступ сохранён. Проверьте данные и передайте их сотруднику вручную."_s;
    else if (m_options.pressMode)
        snack = u"Пресс-доступ сохранён. Данные отправлены на почту."_s;
    else
        snack = u"Доступ сотрудника сохранён. Данные отправлены на почту."_s;
    co_await finishWithSnack(snack, false);
}

QCoro::Task<> ZadStaffAddRightPanel::updateScope()
{
    if (hasTeams() && m_selectedTeamIds.isEmpty()) {
        failSubmit(u"Выберите команды. Для удаления всех назначений используйте «Доступы сотрудников»."_s);
        co_return;
    }
    const qint64 userId = foundUserId();
    if (userId < 1) {
        failSubmit(u"Не найден ID существующего сотрудника."_s);
        co_return;
    }
    // The key keeps its main role; the per-team choices travel in the team roles.
    const QString profile = json::textOf(m_foundStaffAccess->value(u"role_code"_s)).value_or(m_role);
    QPointer guard(this);
    const QCborMap reply = co_await StaffTeamRolesApi::updateScope(*actingUserId(), m_options.clubId, profile, userId,
                                                                  m_selectedTeamIds, selectedTeamRoles());
    if (!guard)
        co_return;
    if (!isTrue(reply, u"success"_s)) {
        failSubmit(replyMessage(reply, u"Не удалось сохранить назначения"_s));
        co_return;
    }
    m_submitting = false;
    showBanner(u"Роль и команды обновлены. Текущий Staff Key и пароль сохранены."_s, false);
    co_await finishWithSnack(u"Назначения обновлены. Staff Key сохранён."_s, true);
}

QCoro::Task<> ZadStaffAddRightPanel::finishWithSnack(QString message, bool close)
{
    QPointer guard(this);
    if (m_options.onChanged)
        co_await m_options.onChanged();
    if (!guard)
        co_return;
    toolkit::SnackBarStyle style;
    style.duration = std::chrono::milliseconds(4000);
    toolkit::SnackBar::show(this, QString(), message, style);
    if (close && m_options.onClose)
        m_options.onClose();
}

// ---- issued credentials ----

void ZadStaffAddRightPanel::showIssuedCredentials()
{
    delete m_issuedView;
    m_issuedView = new QWidget(this);
    m_issuedView->setObjectName(u"issuedView"_s);
    auto *layout = new QVBoxLayout(m_issuedView);

    auto *header = new QHBoxLayout;
    header->addWidget(new StaffGlyphView(StaffGlyph::Check, colours::green, 22, m_issuedView), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->addWidget(
        plainLabel(u"Доступ сотрудника создан"_s, m_issuedView, u"issuedTitle"_s, AppTypography::sectionTitle()));
    titles->addWidget(plainLabel(m_options.clubName, m_issuedView, {}, AppTypography::caption(colours::grey)));
    header->addLayout(titles, 1);
    QToolButton *close = staff_widgets::iconButton(m_issuedView, u"issuedCloseButton"_s, StaffGlyph::Close, u"Закрыть"_s);
    header->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(header);

    const IssuedCredentials &issued = *m_issued;
    QLabel *note = plainLabel(issued.mailSent
                                  ? u"Данные отправлены сотруднику на email. Скопировать их можно и здесь."_s
                                  : u"Письмо не отправлено. Скопируйте данные ниже и передайте сотруднику вручную."_s,
                              m_issuedView, u"issuedNote"_s, AppTypography::body(issued.mailSent ? colours::green : colours::amber));
    layout->addWidget(note);

    layout->addWidget(credentialLine(u"Email"_s, issued.email, nullptr, u"issuedEmail"_s));
    if (!issued.temporaryPassword.isEmpty()) {
        layout->addWidget(
            credentialLine(u"Временный пароль"_s, issued.temporaryPassword, &m_issuedPasswordVisible, u"issuedPassword"_s));
    } else {
        QLabel *missing = plainLabel(issued.existingUser ? u"Пароль существующего аккаунта не изменялся."_s
                                                         : u"Временный пароль не был возвращён сервером."_s,
                                     m_issuedView, u"issuedPasswordNote"_s, AppTypography::secondary(colours::grey));
        layout->addWidget(missing);
    }
    if (!issued.staffKey.isEmpty())
        layout->addWidget(credentialLine(u"Staff Key"_s, issued.staffKey, &m_issuedKeyVisible, u"issuedKey"_s));

    layout->addWidget(plainLabel(u"Временный пароль показывается только сейчас. После закрытия окна текущий пароль "
                                 u"нельзя получить из базы — при необходимости используйте «Перевыпустить пароль» в "
                                 u"рабочем профиле сотрудника."_s,
                                 m_issuedView, {}, AppTypography::caption(colours::grey)));
    auto *done = new CustomElevatedButton(u"Готово"_s, staff_widgets::formButton(), m_issuedView);
    done->setObjectName(u"doneButton"_s);
    layout->addWidget(done);
    layout->addStretch(1);
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(close), static_cast<QAbstractButton *>(done)}) {
        connect(button, &QAbstractButton::clicked, this, [this] {
            if (m_options.onClose)
                m_options.onClose();
        });
    }
    m_pages->addWidget(m_issuedView);
}

// A label, the value (masked while its flag is off), a show/hide control when it has a flag,
// and a copy control that copies the full value either way.
QWidget *ZadStaffAddRightPanel::credentialLine(const QString &label, const QString &value, bool *visibleFlag,
                                               const QString &name)
{
    auto *line = new QWidget(m_issuedView);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->addWidget(plainLabel(label, line, {}, AppTypography::caption(colours::grey)));
    QLabel *shown = plainLabel({}, line, name + u"Value"_s, AppTypography::itemTitle());
    shown->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(shown);
    layout->addLayout(texts, 1);

    auto show = [shown, value, visibleFlag] { shown->setText(!visibleFlag || *visibleFlag ? value : hiddenValue); };
    show();
    if (visibleFlag) {
        QToolButton *toggle = staff_widgets::iconButton(line, name + u"Visibility"_s, StaffGlyph::Show, {});
        auto label = [toggle, visibleFlag] {
            staff_widgets::setGlyph(toggle, *visibleFlag ? StaffGlyph::Hide : StaffGlyph::Show);
            toggle->setToolTip(*visibleFlag ? u"Скрыть"_s : u"Показать"_s);
        };
        label();
        layout->addWidget(toggle);
        connect(toggle, &QToolButton::clicked, this, [visibleFlag, show, label] {
            *visibleFlag = !*visibleFlag;
            show();
            label();
        });
    }
    QToolButton *copy = staff_widgets::iconButton(line, name + u"Copy"_s, StaffGlyph::Copy, u"Копировать"_s);
    layout->addWidget(copy);
    connect(copy, &QToolButton::clicked, this, [this, value, label] {
        if (auto *clipboard = engine::PluginRegistry::instance().facility<platform::Clipboard>())
            clipboard->setText(value);
        toolkit::SnackBar::show(this, QString(), label + u" скопирован"_s);
    });
    return line;
}

// ---- view refresh ----

QString ZadStaffAddRightPanel::panelTitle() const
{
    if (m_options.pressMode)
        return u"Добавить в пресс-службу"_s;
    if (!m_options.lockProfile)
        return u"Добавить сотрудника"_s;
    static const QMap<QString, QString> lockedTitles{
        {u"main"_s, u"Добавить главного тренера"_s},          {u"goalkeeper"_s, u"Добавить тренера по вратарям"_s},
        {u"assistant"_s, u"Добавить ассистента"_s},           {u"doctor"_s, u"Добавить врача спортивной медицины"_s},
        {u"manager"_s, u"Добавить администратора"_s},
    };
    return lockedTitles.value(m_role, u"Добавить тренера"_s);
}

QString ZadStaffAddRightPanel::contextRoleTitle() const
{
    return panelRoleTitle(m_role).value_or(u"Тренер"_s);
}

QString ZadStaffAddRightPanel::submitLabel() const
{
    const bool existing = m_checkState == CheckState::ExistingUser;
    if (m_options.pressMode) {
        if (!existing)
            return u"Создать аккаунт и выдать пресс-доступ"_s;
        return m_foundStaffAccess ? u"Сохранить пресс-доступ"_s : u"Выдать Staff Key и пресс-доступ"_s;
    }
    return existing ? u"Добавить сотрудника и выпустить Staff Key"_s : u"Создать аккаунт и отправить доступ"_s;
}

void ZadStaffAddRightPanel::showBanner(const QString &message, bool error)
{
    m_bannerMessage = message;
    m_bannerError = error;
    refresh();
}

void ZadStaffAddRightPanel::failSubmit(const QString &message)
{
    m_submitting = false;
    showBanner(message, true);
}

void ZadStaffAddRightPanel::refresh()
{
    if (m_issued) {
        if (!m_issuedView)
            showIssuedCredentials();
        m_pages->setCurrentWidget(m_issuedView);
    } else {
        if (m_issuedView) {
            m_issuedView->deleteLater();
            m_issuedView = nullptr;
        }
        m_pages->setCurrentWidget(m_form);
    }

    const bool existing = m_checkState == CheckState::ExistingUser;
    const bool newUser = m_checkState == CheckState::NewUser;
    m_title->setText(panelTitle());
    m_closeButton->setEnabled(!m_submitting);
    m_checkButton->setEnabled(!m_checking && !m_submitting);
    m_checkProgress->setVisible(m_checking);

    m_existingUserCard->setVisible(existing && m_foundUser);
    if (existing && m_foundUser) {
        const JsonRecord user(*m_foundUser);
        const QString name = (user.text({u"last_name"}) + u' ' + user.text({u"first_name"})).trimmed();
        m_existingUserName->setText(name.isEmpty() ? u"Сотрудник VELMORANDA"_s : name);
        QStringList details;
        const QString email = user.text({u"email"});
        details << (email.isEmpty() ? normalisedEmail(m_email->text()) : email) << user.text({u"role"})
                << user.text({u"status"});
        details.removeAll(QString());
        m_existingUserDetails->setText(details.join(u" · "_s));
    }
    refreshBanner();

    m_firstName->setEnabled(!existing);
    m_lastName->setEnabled(!existing);
    m_lockedPasswordNote->setVisible(existing);
    m_passwordBox->setVisible(!existing);
    m_password->setEnabled(newUser);
    m_password->setEchoMode(m_passwordVisible ? QLineEdit::Normal : QLineEdit::Password);
    m_generateButton->setEnabled(newUser && !m_submitting);
    m_passwordVisibility->setEnabled(newUser);
    staff_widgets::setGlyph(m_passwordVisibility, m_passwordVisible ? StaffGlyph::Hide : StaffGlyph::Show);
    m_passwordVisibility->setToolTip(m_passwordVisible ? u"Скрыть пароль"_s : u"Показать пароль"_s);

    m_pressRoleCard->setVisible(m_options.pressMode);
    m_lockedRoleCard->setVisible(!m_options.pressMode && m_options.lockProfile);
    m_lockedRoleTitle->setText(contextRoleTitle());
    m_roleSelector->setVisible(!m_options.pressMode && !m_options.lockProfile);
    m_roleSelector->setEnabled(!m_submitting);
    {
        const QSignalBlocker blocker(m_roleSelector);
        m_roleSelector->setCurrentIndex(m_roleSelector->findData(m_role));
    }
    refreshTeams();

    staff_widgets::setButtonText(m_submitButton, submitLabel());
    m_submitButton->setEnabled(!m_submitting);
    m_submitProgress->setVisible(m_submitting);
    m_uncheckedHint->setVisible(m_checkState == CheckState::Unchecked);
    m_uncheckedHint->setText(
        m_options.pressMode
            ? u"Сначала проверьте email. Если человек уже сотрудник клуба, мы добавим только пресс-доступ и сохраним его "
              u"основную роль. Если аккаунта нет — VELMORANDA создаст его и отправит временный пароль и Staff Key."_s
            : u"Сначала проверьте email. Если аккаунт существует, VELMORANDA выберет его и не изменит пароль. Если "
              u"аккаунта нет — будет создан новый сотрудник, а временный пароль и Staff Key придут ему на почту."_s);
}

void ZadStaffAddRightPanel::refreshBanner()
{
    m_banner->setVisible(!m_bannerMessage.isEmpty());
    m_bannerText->setText(m_bannerMessage);
    QColor colour = colours::green;
    QColor background = colours::paleGreen;
    StaffGlyph icon = StaffGlyph::Check;
    if (m_bannerError) {
        colour = colours::red;
        background = colours::paleRed;
        icon = StaffGlyph::Warning;
    } else if (m_checkState == CheckState::NewUser) {
        colour = colours::amber;
        background = colours::paleAmber;
        icon = StaffGlyph::PersonAdd;
    }
    m_banner->setProperty("error", m_bannerError);
    tint(m_banner, background);
    m_bannerIcon->setGlyph(icon);
    m_bannerIcon->setColor(colour);
    AppTypography::body(colour).applyTo(m_bannerText);
}

void ZadStaffAddRightPanel::refreshTeams()
{
    m_teamsTitle->setText(m_options.pressMode ? u"Доступ пресс-службы к командам"_s : u"Доступ к командам"_s);
    m_teamsNote->setText(m_options.pressMode
                             ? u"Можно выбрать одну, несколько или все команды. У существующего сотрудника Staff Key и "
                               u"основная роль не изменятся."_s
                             : u"Для каждой команды можно указать свою должность. Staff Key будет один на весь клуб."_s);
    m_allTeamsButton->setEnabled(hasTeams() && !m_submitting);
    for (const TeamRow &row : std::as_const(m_teamRows)) {
        const bool selected = row.id > 0 && m_selectedTeamIds.contains(row.id);
        row.check->setChecked(selected);
        row.check->setEnabled(row.id > 0 && !m_submitting);
        if (!row.roleBox)
            continue;
        row.roleBox->setVisible(selected);
        const QSignalBlocker blocker(row.role);
        row.role->setCurrentIndex(std::max(0, row.role->findData(roleForTeam(row.id))));
        row.role->setEnabled(!m_options.pressMode && !m_submitting);
    }
}
