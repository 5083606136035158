#pragma once

#include "core/result.h"

#include <QCborMap>
#include <QCborValue>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>

struct HttpResponse;

// The profile tab's controller: the signed-in user's id, and the requests of the tab (the
// teams of the role, account deletion) with the readers of their replies. A request that
// gets no reply or an HTTP error fails with a Russian message; a reply without a team is
// no failure.
class ProfileController : public QObject
{
    Q_OBJECT

public:
    // Every request of the tab may take this long for the whole exchange.
    static constexpr std::chrono::milliseconds requestTimeout{12000};

    // The literal preference keys that may hold the user's avatar, in the order they are read.
    static const QStringList &avatarKeys();

    explicit ProfileController(QObject *parent = nullptr);
    ~ProfileController() override;

    qint64 userId() const { return m_userId; }
    void setUserId(qint64 id) { m_userId = id; }

    struct ClubTeams
    {
        qint64 count = 0;
        QString firstTeamName;
        QString firstTeamLogo;
    };
    // One team's id, name and logo; id 0 and empty texts when the reply holds no team.
    struct TeamSummary
    {
        qint64 id = 0;
        QString name;
        QString logo;
    };

    static QCoro::Task<Result<ClubTeams>> loadClubTeams(qint64 clubId);
    static QCoro::Task<Result<TeamSummary>> loadMyCoachTeam(qint64 trainerId);
    // The teams the coach is assigned to, normalised and without duplicates; asks the
    // trainer-team endpoint when the first one names none.
    static QCoro::Task<Result<QList<QCborMap>>> loadAssignedCoachTeams(qint64 trainerId);
    static QCoro::Task<Result<TeamSummary>> loadPlayerTeam(qint64 userId);

    // The outcome of an account deletion as the user is told it.
    struct AccountDeletion
    {
        bool deleted = false;
        QString title;
        QString message;
    };
    // Asks the site to delete the stored user's account; on the server's confirmation ends
    // the session on this device. Nothing is sent without a stored user id.
    static QCoro::Task<AccountDeletion> deleteAccount();
    // What a deletion reply means; only a JSON object whose "success" is true confirms it.
    static AccountDeletion readDeletionReply(const HttpResponse &response);

    // Ends the session on this device: the user's id, team, role, names, e-mail, the signed-in
    // flag, avatar and unread count go in one write. Sends nothing to the server.
    static bool clearLocalAuth();

    // The first stored avatar address, made absolute; empty when none is stored.
    static QString loadSavedAvatarUrl();

    // Reply readers.
    static QCborMap decode(const HttpResponse &response);
    static bool isOkResponse(const QCborMap &reply);
    static QList<QCborMap> extractListFromResponse(const QCborMap &reply);
    static QCborMap normalizeAssignedTeam(const QCborMap &record);
    static QList<QCborMap> uniqueAssignedTeams(const QList<QCborMap> &records);
    static ClubTeams readClubTeams(const QCborMap &reply);
    static TeamSummary readMyCoachTeam(const QCborMap &reply);
    static TeamSummary readPlayerTeam(const QCborMap &reply);
    // The assigned teams a reply names: its team list, else its single "team" of a good reply.
    static QList<QCborMap> assignedTeamsOf(const QCborMap &reply);

    // An integer from a JSON value: integers as they are, other numbers truncated, texts
    // parsed as decimal integers; 0 otherwise.
    static qint64 asInt(const QCborValue &value);
    // A file address made absolute against the API server base; empty for blank and "null".
    static QString normalizeFileUrl(const QString &text);

private:
    qint64 m_userId = 0;
};
