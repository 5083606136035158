#pragma once

#include "core/staff_access/staff_access_service.h"
#include "presentation/club_workspace/zad_staff_access_draft.h"
#include "presentation/club_workspace/zad_staff_access_widgets.h"

#include <QCborMap>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class BaseButton;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QScrollArea;
class QToolButton;
class ZadStaffTemporaryPasswordDialog;

// One staff member's Staff Key in one club, as a collapsible block under the staff member's
// details: with full management it issues, re-sends, re-issues and revokes the key, edits its
// teams and roles and re-issues the temporary password; otherwise it is a read-only summary.
//
// Every request is tagged with the club and staff member shown when it left; a reply that
// comes back after the embedder switched to another pair changes nothing.
class ZadStaffAccessPanel : public QWidget
{
    Q_OBJECT

public:
    using ChangedCallback = std::function<QCoro::Task<>()>;

    struct Options
    {
        qint64 clubId = 0;
        qint64 staffUserId = 0;
        QList<QCborMap> clubTeams;
        ChangedCallback onChanged; // awaited after every successful key action and scope save
        bool initiallyExpanded = false;
        bool fullManagement = false;
    };

    explicit ZadStaffAccessPanel(Options options, QWidget *parent = nullptr);
    ~ZadStaffAccessPanel() override;

    // The same place now shows another staff member or club: the panel starts over for them.
    void setStaffMember(qint64 clubId, qint64 staffUserId);
    // The editors read the new list; nothing else changes.
    void setClubTeams(QList<QCborMap> clubTeams);

private:
    enum class Confirmation { None, KeyReissue, NewPassword, Revoke };

    // The club and staff member a request was sent for.
    struct Subject
    {
        qint64 clubId = 0;
        qint64 staffUserId = 0;
        quint64 generation = 0; // counts the switches, so that A → B → A drops A's first replies
        bool operator==(const Subject &) const = default;
    };
    bool isCurrent(const Subject &subject) const { return subject == m_subject; }

    QCoro::Task<> load();
    QCoro::Task<> runKeyAction(StaffAccessService::KeyAction action);
    QCoro::Task<> issueWithScope();
    QCoro::Task<> finishKeyAction(QCoro::Task<QCborMap> request, Subject subject);
    QCoro::Task<> reissuePassword();
    QCoro::Task<> saveScope();
    QCoro::Task<> notifyChanged(Subject subject);

    void syncDraft();
    void openConfirmation(Confirmation confirmation);
    void copyStaffKey();
    void copyTemporaryPassword();

    QString status() const;
    QString roleCode() const;
    QList<QCborMap> accessTeams() const;
    QString roleTitle() const;

    // The widgets are made once; the refresh methods bring them to the state.
    void buildView();
    QWidget *buildAccessView();
    QWidget *buildKeyRows();
    QWidget *buildActionRows();
    QWidget *buildDangerRows();
    QWidget *buildEditor();
    QWidget *buildTeamChecks();
    void refresh();
    void refreshHeader();
    void refreshKeyRows();
    void refreshActions();
    void refreshConfirmation();
    void refreshEditor();
    void refreshTeamChecks();
    QStringList teamPillLabels() const;

    struct TeamCheck
    {
        qint64 teamId = 0;
        QCheckBox *check = nullptr;
        QWidget *roleRow = nullptr;  // null for an id below 1
        QComboBox *rolePicker = nullptr;
    };

    Options m_options;
    Subject m_subject;

    bool m_loading = true;
    bool m_busy = false;
    bool m_expanded = false;
    bool m_scopeEditorOpen = false;
    Confirmation m_confirmation = Confirmation::None;
    QString m_temporaryPassword;
    bool m_passwordVisible = true;
    std::optional<QString> m_error;
    std::optional<QCborMap> m_access;
    qint64 m_actingUserId = 0;
    StaffAccessDraft m_draft;

    QProgressBar *m_loadingBar = nullptr;
    QWidget *m_view = nullptr;
    staff_widgets::HeaderRow m_header;
    QWidget *m_body = nullptr;
    QLabel *m_notIssuedNote = nullptr;
    QWidget *m_accessView = nullptr;
    QLabel *m_roleValue = nullptr;
    QWidget *m_keyRows = nullptr;
    QLabel *m_keyValue = nullptr;
    QToolButton *m_copyKey = nullptr;
    staff_widgets::InfoRow m_passwordRow;
    QToolButton *m_togglePassword = nullptr;
    QToolButton *m_copyPassword = nullptr;
    QLabel *m_issuedAt = nullptr;
    QLabel *m_activatedAt = nullptr;
    QLabel *m_expiresAt = nullptr;
    staff_widgets::TeamPills *m_pills = nullptr;
    QWidget *m_actionRows = nullptr;
    QAbstractButton *m_editAction = nullptr;
    QAbstractButton *m_resendAction = nullptr;
    QWidget *m_dangerRows = nullptr;
    QAbstractButton *m_reissueAction = nullptr;
    QAbstractButton *m_newPasswordAction = nullptr;
    QAbstractButton *m_revokeAction = nullptr;
    staff_widgets::DangerBox m_confirmationBox;
    QLabel *m_errorBox = nullptr;

    // One editor serves the issue set-up before a key exists and the scope of an existing key.
    QWidget *m_editor = nullptr;
    QLabel *m_editorTitle = nullptr;
    QLabel *m_issueHint = nullptr;
    QLabel *m_scopeHint = nullptr;
    QComboBox *m_defaultRolePicker = nullptr;
    QLabel *m_roleHint = nullptr;
    BaseButton *m_toggleAllTeams = nullptr;
    QLabel *m_noTeamsNote = nullptr;
    QScrollArea *m_teamScroll = nullptr;
    QList<TeamCheck> m_teamChecks;
    QWidget *m_issueButtons = nullptr;
    BaseButton *m_issueButton = nullptr;
    QAbstractButton *m_issuePasswordButton = nullptr;
    QWidget *m_scopeButtons = nullptr;
    QAbstractButton *m_scopeCancel = nullptr;
    QAbstractButton *m_scopeSave = nullptr;
    QPointer<ZadStaffTemporaryPasswordDialog> m_passwordDialog;
};
