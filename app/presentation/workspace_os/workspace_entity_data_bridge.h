#pragma once

#include "core/result.h"

#include <QCborMap>
#include <QCborValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

// The changed details of a trainer document.
struct TrainerDocumentEdit
{
    QString title;
    QString documentType;
    QString documentNumber;
    QString issuedBy;
    QString issueDate;
    QString validUntil;
    QString note;
};

// Reads a team's and a trainer's records from the club endpoints for the workspace and writes
// a few of them back. It holds no state; every instance is interchangeable.
//
// Row reads give the rows, or a failure when the rows could not be read (no connection, time
// limit, an error status, a body that is not a JSON object or list, a reply whose "success" is
// false or "false"), so that
// a caller mirroring the rows never takes a failed read for an empty list. Callers that only
// show rows use `valueOr({})`.
class WorkspaceEntityDataBridge
{
public:
    using Rows = QList<QCborMap>;

    // Integer reader: an integer as it is, another number truncated, anything else printed,
    // trimmed and parsed as a decimal integer; 0 when unreadable.
    static qint64 asInt(const QCborValue &value);
    // Text reader: printed and trimmed; absent, null and the text "null" give the empty text.
    static QString asString(const QCborValue &value);

    // "team_id", else "teamId", else "id"; 0 when none.
    static qint64 teamId(const QCborMap &team);
    // "team_name", else "teamName", else "name", else "title"; "Команда" when empty.
    static QString teamName(const QCborMap &team);

    // The decoded JSON value of a reply body; null when the body is not JSON.
    static QCborValue decode(const QString &body);
    // The rows of a decoded reply: the first preferred key holding a list, else the first of
    // "items", "data", "rows", "result", "records" holding one, else a top-level list.
    static Rows list(const QCborValue &decoded, const QStringList &preferredKeys);
    // One record: the first key whose value is an object, else the whole object.
    static QCborMap map(const QCborValue &source, const QStringList &keys = {});

    // Team records.
    // The club's own players of the team when it has any, else the server's roster.
    QCoro::Task<Result<Rows>> loadTeamRoster(Rows players, QCborMap team) const;
    QCoro::Task<Result<Rows>> loadTeamEvents(qint64 teamId) const;
    QCoro::Task<Result<Rows>> loadTeamMatches(qint64 teamId) const;
    QCoro::Task<Result<Rows>> loadTeamTesting(qint64 clubId, qint64 teamId) const;
    QCoro::Task<Result<Rows>> loadTeamPlans(qint64 clubId, qint64 teamId) const;
    // False for a missing team or name and for a reply that does not report success; a
    // failure when the request could not be made.
    QCoro::Task<Result<bool>> saveTeamProfile(QString category, QString name, QCborMap team) const;

    // Trainer records.
    // "trainer_id", else "trainerId", else "user_id", else "id"; 0 when none.
    static qint64 trainerId(const QCborMap &trainer);
    // The trainer's own team objects, else the club teams named by its team ids.
    static Rows trainerTeams(const QCborMap &trainer, const Rows &teams);
    // The record with the server's profile written over it; the record itself on any failure.
    QCoro::Task<QCborMap> loadTrainerProfile(QCborMap trainer) const;
    QCoro::Task<Result<bool>> saveTrainerProfile(QCborMap fields, QCborMap trainer) const;
    // Events of all the trainer's teams, newest first; a team whose read fails adds nothing.
    QCoro::Task<Rows> loadTrainerSchedule(Rows teams, QCborMap trainer) const;
    // Testing sessions of the trainer's teams one team after another; a failing team is skipped.
    QCoro::Task<Rows> loadTrainerTesting(Rows teams, qint64 clubId, QCborMap trainer) const;
    QCoro::Task<Result<Rows>> loadTrainerPlans(qint64 clubId, qint64 trainerId) const;
    QCoro::Task<Result<Rows>> loadTrainerDocuments(qint64 clubId, qint64 trainerId) const;
    QCoro::Task<Result<Rows>> loadTrainerHealth(qint64 clubId, qint64 trainerId) const;
    QCoro::Task<Result<Rows>> loadTrainerAttendance(qint64 clubId, qint64 trainerId) const;
    // Stores the files one after another; stops at the first refusal (earlier files stay).
    QCoro::Task<Status> uploadTrainerDocuments(qint64 clubId, QStringList paths, qint64 trainerId) const;
    QCoro::Task<Status> updateTrainerDocument(qint64 clubId, TrainerDocumentEdit edit, QCborMap record,
                                              qint64 trainerId) const;
};
