#pragma once

#include "core/result.h"
#include "presentation/tracker/models/action_tracker_protocol.h"

#include <QCborMap>
#include <QList>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>

// Client of the tracker server's personal Live endpoints: a player's own recordings and
// their points. Replies use the tracker server's envelope (read from the first "{", the
// HTTP status not examined); failures reach the caller with their message.
class PlayerPersonalTrackerApi
{
public:
    static constexpr std::chrono::milliseconds getTimeout{25000};

    // The tracker API base from the settings.
    PlayerPersonalTrackerApi();
    explicit PlayerPersonalTrackerApi(QString baseUrl);

    const QString &baseUrl() const { return m_baseUrl; }

    // The rows of "sessions", else "items"; the limit is kept within 1..500, a blank date
    // is left out.
    QCoro::Task<Result<QList<QCborMap>>> loadSessions(int limit, qint64 playerId, qint64 teamId, qint64 userId,
                                                      QString date = {});
    // The points of one recording (all of the owner's when `sessionId` is not above 0); the
    // limit is kept within 50..15000; points without a position are left out.
    QCoro::Task<Result<QList<ActionTrackerGpsPoint>>> loadSessionPoints(int limit, qint64 sessionId, qint64 teamId,
                                                                        qint64 userId);

    // A point row of the personal endpoints.
    static std::optional<ActionTrackerGpsPoint> pointFromRow(const QCborMap &row);

private:
    QCoro::Task<Result<QCborMap>> get(QString path, QList<QPair<QString, QString>> query);

    QString m_baseUrl;
};
