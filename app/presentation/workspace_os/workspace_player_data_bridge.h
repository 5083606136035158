#pragma once

#include "core/network/http_client.h"
#include "core/result.h"

#include <QByteArray>
#include <QCborMap>
#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// A file the user picked: its name, and its local path or its bytes.
struct WorkspacePickedFile
{
    QString name;
    QString path;                    // may be empty
    std::optional<QByteArray> bytes; // used when there is no path
};

// Reads and writes the records of one player that live in the club's own endpoints: medical
// records and their attachments, the diary, event notes, match data and card fields. It keeps
// nothing between calls. Writes fail with the message the caller shows; a write counts as
// done only when the server answers 2xx with JSON that does not refuse it.
class WorkspacePlayerDataBridge
{
public:
    using Rows = QList<QCborMap>;

    // `apiBase` empty: the API server base followed by "/api".
    explicit WorkspacePlayerDataBridge(QString apiBase = {});

    const QString &apiBase() const { return m_apiBase; }

    // "player_id", "playerId", "id", "member_id", "memberId": the first above 0; else 0.
    static qint64 resolvePlayerId(const QCborMap &player);
    // "user_id", "userId", "player_user_id", "playerUserId": the first above 0; else the player id.
    static qint64 resolveUserId(const QCborMap &player);
    // The record's "team_id", "teamId", "teamID", then the caller's fallback: the first above 0.
    static qint64 resolveTeamId(const QCborMap &player, std::optional<qint64> fallbackTeamId = std::nullopt);

    // Medical records, completed so that every row also reads in the legacy shape.
    QCoro::Task<Result<Rows>> loadMedicalRecords(QCborMap player) const;
    // Stores a file as a medical record: the current endpoint first, the legacy one when the
    // current one answers but does not accept it.
    QCoro::Task<Status> uploadMedicalAttachment(QString comment, std::optional<QDateTime> date, WorkspacePickedFile file,
                                                QCborMap player, QString title, QString type) const;
    QCoro::Task<Status> updateMedicalRecord(QString comment, QDateTime date, QCborMap player, QCborMap record,
                                            QString title, QString type, QString value) const;

    // The diary from the self-assessment list and the diary endpoint, merged, newest first.
    // Never fails: a source that cannot be read adds nothing.
    QCoro::Task<Rows> loadDiary(qint64 clubId, QCborMap player, std::optional<qint64> fallbackTeamId = std::nullopt) const;
    // A coach's new diary entry, dated `date` (today when none).
    QCoro::Task<Status> saveDiaryNote(qint64 clubId, QString note, QCborMap player,
                                      std::optional<qint64> fallbackTeamId = std::nullopt,
                                      std::optional<QDateTime> date = std::nullopt) const;
    QCoro::Task<Status> updateDiaryEntry(qint64 clubId, QDateTime date, qint64 diaryEntryId, QString note,
                                         QCborMap player, std::optional<qint64> fallbackTeamId = std::nullopt) const;
    // The coach's note on one event of the player; an empty note clears it.
    QCoro::Task<Status> savePlayerEventNote(QString note, QCborMap player, QCborMap event) const;
    // `fields` in order; a field named like a base field replaces its value in place.
    QCoro::Task<Status> updatePlayerMatch(QueryItems fields, QCborMap player, QCborMap match,
                                          std::optional<qint64> fallbackTeamId = std::nullopt) const;
    QCoro::Task<Status> updatePlayerFields(QueryItems fields, QCborMap player,
                                           std::optional<qint64> fallbackTeamId = std::nullopt) const;

private:
    QUrl url(const QString &path) const;

    QString m_apiBase;
};
