#pragma once

#include <QCborMap>
#include <QList>
#include <QString>

#include <optional>

// One role a staff member holds in a team: its code on the wire and its title in the interface.
struct StaffRole
{
    QString code;
    QString title;
};

// The role codes the club grants, in the order of every role picker.
class StaffRoles
{
public:
    // The role wherever a role is missing.
    static QString defaultCode() { return QStringLiteral("extra"); }
    static const QList<StaffRole> &all();
    // The title of a known code; nothing for a code outside the table.
    static std::optional<QString> titleFor(QStringView code);
    static bool isKnown(QStringView code) { return titleFor(code).has_value(); }
};

// One team a Staff Key makes visible, with the staff member's role in it.
struct StaffAccessTeam
{
    qint64 teamId = 0; // 0 when the entry names no readable id
    QString teamName;
    QString profile;
};

// One Staff Key of one staff member in one club, read leniently from the server's record.
struct StaffAccessRecord
{
    enum class State {
        NoKey, // no record, or a status that is none of the three below
        Pending,
        Active,
        Revoked,
    };

    qint64 clubId = 0;
    QString clubName;
    State state = State::NoKey;
    bool requiresActivation = false; // only the JSON value true sets it
    QString staffKey;                // empty when the server does not show it
    QString roleCode = StaffRoles::defaultCode();
    QString roleTitle;
    QList<StaffAccessTeam> teams; // in the server's order
    QString issuedAt;             // the times as received: the server chooses their form
    QString activatedAt;
    QString expiresAt;

    static StaffAccessRecord fromJson(const QCborMap &record);
    // "status" trimmed and lower-cased; anything else is no key.
    static State stateOf(const QCborMap &record);

    // Activated and usable: among the acting user's own rows only while no activation is due.
    bool isUsable() const { return state == State::Active && !requiresActivation; }
};
