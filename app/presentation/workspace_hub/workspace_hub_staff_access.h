#pragma once

#include <QCborMap>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// The state of an access card: what the access allows now.
enum class AccessGateState { Active, Pending, Revoked, Expired, Unavailable };

// The club names and logos the hub fetched for the clubs of its staff rows; they take
// precedence over what a row says of its own club.
struct StaffClubBranding
{
    QHash<qint64, QString> names;
    QHash<qint64, QString> logos;
};

// One staff access row as the hub reads it: its state, role, club, teams and athletes.
// Malformed rows never fail: a missing field gives the reading's default.
class WorkspaceHubStaffAccess
{
public:
    explicit WorkspaceHubStaffAccess(QCborMap row, const StaffClubBranding *branding = nullptr);

    const QCborMap &row() const { return m_row; }

    qint64 accessId() const;
    qint64 clubId() const;
    // Trimmed and lower-cased.
    QString status() const;

    bool isActive() const;
    bool isRevoked() const;
    // An "expired" flag, or an expiry (zoneless: local time) before `now`.
    bool isExpired(const QDateTime &now) const;
    bool isPending(const QDateTime &now) const;
    AccessGateState gateState(const QDateTime &now) const;

    QString roleCode() const;
    QString roleTitle() const;
    QString cardTitle() const;

    // The branded name, else the row's own, else "Рабочий клуб" / "Клуб #id".
    QString clubName() const;
    // The branded logo, else the row's own, as an absolute address; empty when none.
    QString image() const;
    // For a row that is not active: its own club and its teams.
    QString subtitle() const;
    // For an active row: its role and its teams.
    QString hubSubtitle() const;

    QList<QCborMap> teams() const;
    // The first team's id and name; 0 and empty without teams.
    qint64 firstTeamId() const;
    QString firstTeamName() const;
    // The positive team ids of every team, without repeats.
    QList<qint64> teamIds() const;

    bool isEsports() const;
    // Positive athlete ids without repeats, in the order first seen.
    QList<qint64> esportsAthleteIds() const;

private:
    QString ownClubName() const;
    QString teamsText(const QString &none) const;

    QCborMap m_row;
    const StaffClubBranding *m_branding = nullptr;
};
