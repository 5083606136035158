#pragma once

#include "core/staff_access/staff_access_service.h"
#include "presentation/club_workspace/zad_staff_access_draft.h"

#include <QCborMap>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;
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

    void rebuild();
    QWidget *buildHeader();
    QWidget *buildBody();
    QWidget *buildReadOnlyAccess();
    QWidget *buildKeyView();
    QWidget *buildInfoRows();
    QWidget *buildActionRows();
    QWidget *buildDangerRows();
    QWidget *buildConfirmation();
    QWidget *buildConfirmationBox(const QString &text, const QString &confirmText, std::function<void()> confirm);
    QWidget *buildTeamPills();
    QWidget *buildIssueSetupEditor();
    QWidget *buildScopeEditor();
    QWidget *buildDefaultRolePicker();
    QWidget *buildTeamRolePicker(qint64 teamId);
    QWidget *buildErrorBox();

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

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    QPointer<ZadStaffTemporaryPasswordDialog> m_passwordDialog;
};
