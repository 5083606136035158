#pragma once

#include "core/result.h"

#include <QCborMap>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The local store of Polar H10 memory recordings: one start binding per recording in the
// preferences ("velmoranda_h10_<polar>_<exercise>": which team, player and start time it
// belongs to), and immutable JSON backups of downloaded recordings in the documents folder
// under "velmoranda/h10_backups". A backup is never changed or deleted once written: saving
// again to an existing name keeps the file when it holds samples and fails when it does not.
// Every refusal carries the Russian text the memory sheet shows; nothing is written then.
class PolarH10RecordStore
{
public:
    static QString backupFolder();
    // Points the store at another documents folder (tests); empty returns to the system's.
    static void setDocumentsRoot(const QString &folder);

    static Status saveStart(const QString &exerciseId, qint64 playerId, const QString &playerName,
                            const QString &polarId, const QDateTime &startedAt, qint64 teamId);
    static std::optional<QCborMap> loadStart(const QString &polarId, const QString &exerciseId);

    // A fetched recording with its start binding; the path of the bound backup.
    static Result<QString> saveSamples(const QString &exerciseId, const QString &polarId,
                                       const QVariantMap &fetchReply);
    // A fetched recording without a usable binding; the path of the unassigned backup.
    static Result<QString> saveUnassignedSamples(const QString &exerciseId, const QString &polarId,
                                                 const QVariantMap &fetchReply);
    // A new backup made from another one, bound to a player and a start time given by hand.
    static Result<QString> bindBackupToPlayer(const QString &backupPath, qint64 playerId, const QString &playerName,
                                              const QDateTime &startedAtUtc, qint64 teamId);

    // Backups of this team and unassigned ones, newest name first.
    static QStringList listLocalBackups(qint64 teamId);
    // The file's JSON object; fails for a file that cannot be read, is too large to be a
    // recording, or holds no JSON object.
    static Result<QCborMap> readBackup(const QString &path);

    static QString sanitize(const QString &idPart);
};
