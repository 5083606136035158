#pragma once

#include "presentation/club_workspace/zad_staff_glyphs.h"

#include <QCborMap>
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class BaseButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

// The side panel in which a club administrator adds a member of staff by e-mail: the address is
// looked up first; a known account keeps its password and gets a role and teams (only the scope
// changes when it already holds the club's Staff Key); an unknown one is created with a
// temporary password, and the issued password and key are shown once for copying. In press mode
// it grants press-service access to the chosen teams instead of a staff role.
//
// Temporary passwords and keys live only in this panel's inputs and fields: they are never
// logged or stored, and go away with the panel.
class ZadStaffAddRightPanel : public QWidget
{
    Q_OBJECT

public:
    // Saves press access for someone who already holds a Staff Key; true when the server took it.
    using SaveExistingPress = std::function<QCoro::Task<bool>(qint64 userId, QList<qint64> teamIds, bool allTeams)>;

    struct Options
    {
        qint64 clubId = 0;
        QString clubName;
        QList<QCborMap> clubTeams; // in display order
        bool pressMode = false;
        QString defaultProfile;
        bool lockProfile = false;
        std::function<void()> onClose;
        std::function<QCoro::Task<>()> onChanged; // awaited after every saved change
        SaveExistingPress onSaveExistingPress;    // given only in press mode
    };

    explicit ZadStaffAddRightPanel(Options options, QWidget *parent = nullptr);
    ~ZadStaffAddRightPanel() override;

    // The embedding panel changed its staff filter: the starting role is chosen again, the
    // banner and the issued credentials go; the checked user and the team selection stay.
    void setStartingRole(bool pressMode, const QString &defaultProfile, bool lockProfile);

private:
    enum class CheckState { Unchecked, ExistingUser, NewUser };

    struct Team
    {
        qint64 id = 0;
        QString name;
    };

    struct IssuedCredentials
    {
        QString email;
        QString temporaryPassword;
        QString staffKey;
        bool mailSent = false;
        bool existingUser = false;
    };

    struct TeamRow
    {
        qint64 id = 0;
        QCheckBox *check = nullptr;
        QWidget *roleBox = nullptr;
        QComboBox *role = nullptr;
    };

    void buildForm();
    QWidget *buildHeader();
    QWidget *buildPasswordInput();
    QWidget *buildRoleSection();
    QWidget *buildTeamsSection();
    void buildTeamRows();
    void showIssuedCredentials();
    QWidget *credentialLine(const QString &label, const QString &value, bool *visibleFlag, const QString &name);

    QCoro::Task<> checkEmail();
    QCoro::Task<bool> ensureEmailChecked();
    QCoro::Task<> submit();
    QCoro::Task<> saveExistingPress();
    QCoro::Task<> invite(QString email);
    QCoro::Task<> updateScope();
    QCoro::Task<> finishWithSnack(QString message, bool close);

    void emailChanged(const QString &text);
    void forgetCheck();
    void applyFoundUser(const QCborMap &user, const std::optional<QCborMap> &staffAccess);
    void applyNewUser();
    void regenerateTemporaryPassword();
    void toggleTeam(qint64 teamId, bool checked);
    void toggleAllTeams();
    void setTeamRole(qint64 teamId, const QString &role);
    void chooseStartingRole();

    QList<qint64> validTeamIds() const;
    bool allTeamsSelected() const;
    QMap<qint64, QString> selectedTeamRoles() const;
    QString roleForTeam(qint64 teamId) const;
    qint64 foundUserId() const;
    bool hasTeams() const { return !m_teams.isEmpty(); }
    QString panelTitle() const;
    QString contextRoleTitle() const;
    QString submitLabel() const;

    void showBanner(const QString &message, bool error);
    void failSubmit(const QString &message);
    void refresh();
    void refreshBanner();
    void refreshTeams();

    Options m_options;
    QList<Team> m_teams;

    CheckState m_checkState = CheckState::Unchecked;
    QString m_lastCheckedEmail;
    std::optional<QCborMap> m_foundUser;
    std::optional<QCborMap> m_foundStaffAccess;
    bool m_checking = false;
    bool m_submitting = false;
    QString m_role;
    QList<qint64> m_selectedTeamIds; // an insertion-ordered set
    QMap<qint64, QString> m_teamRoles;
    QString m_bannerMessage;
    bool m_bannerError = false;
    bool m_passwordVisible = false;
    std::optional<IssuedCredentials> m_issued;
    bool m_issuedPasswordVisible = true;
    bool m_issuedKeyVisible = true;

    QStackedLayout *m_pages = nullptr;
    QWidget *m_form = nullptr;
    QWidget *m_issuedView = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_closeButton = nullptr;
    QLineEdit *m_email = nullptr;
    QPushButton *m_checkButton = nullptr;
    QProgressBar *m_checkProgress = nullptr;
    QFrame *m_existingUserCard = nullptr;
    QLabel *m_existingUserName = nullptr;
    QLabel *m_existingUserDetails = nullptr;
    QFrame *m_banner = nullptr;
    StaffGlyphView *m_bannerIcon = nullptr;
    QLabel *m_bannerText = nullptr;
    QLineEdit *m_firstName = nullptr;
    QLineEdit *m_lastName = nullptr;
    QLabel *m_lockedPasswordNote = nullptr;
    QWidget *m_passwordBox = nullptr;
    QLineEdit *m_password = nullptr;
    QToolButton *m_generateButton = nullptr;
    QToolButton *m_passwordVisibility = nullptr;
    QFrame *m_pressRoleCard = nullptr;
    QFrame *m_lockedRoleCard = nullptr;
    QLabel *m_lockedRoleTitle = nullptr;
    QComboBox *m_roleSelector = nullptr;
    QLabel *m_teamsTitle = nullptr;
    QPushButton *m_allTeamsButton = nullptr;
    QLabel *m_teamsNote = nullptr;
    QVBoxLayout *m_teamList = nullptr;
    QList<TeamRow> m_teamRows;
    BaseButton *m_submitButton = nullptr;
    QProgressBar *m_submitProgress = nullptr;
    QLabel *m_uncheckedHint = nullptr;
};
