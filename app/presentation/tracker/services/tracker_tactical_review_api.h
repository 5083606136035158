#pragma once

#include "core/result.h"

#include <QCborMap>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

// The annotations a coach laid over a tracker movement view. The maps are the annotation
// layer's own and pass through unchanged.
struct TrackerTacticalReviewDocument
{
    QList<QCborMap> annotations; // server order, key order and number kinds as sent

    // Reads "annotations", else "annotations_json": a list of maps or a JSON text of one.
    static TrackerTacticalReviewDocument fromJson(const QCborMap &review);

    friend bool operator==(const TrackerTacticalReviewDocument &, const TrackerTacticalReviewDocument &) = default;
};

// Client of the tracker server's tactical reviews, stored under a scope key that the
// calling screen builds. It examines the HTTP status: 404 on load means no review yet.
class TrackerTacticalReviewApi
{
public:
    static constexpr std::chrono::milliseconds timeout{12000};

    // The tracker API base from the settings.
    TrackerTacticalReviewApi();
    explicit TrackerTacticalReviewApi(QString baseUrl);

    const QString &baseUrl() const { return m_baseUrl; }

    // The review of the scope key; none when the server has none.
    QCoro::Task<Result<std::optional<TrackerTacticalReviewDocument>>> load(QString scopeKey);
    // Stores the review (PUT) and gives it back as the server stored it. Ids, window times
    // below 1 and an absent player go out as null.
    QCoro::Task<Result<TrackerTacticalReviewDocument>>
    save(QList<QCborMap> annotations, qint64 clubId, qint64 createdBy, qint64 endMs, QString scopeKey, qint64 sessionId,
         qint64 startMs, qint64 teamId, QString title, std::optional<qint64> playerId = std::nullopt);

private:
    QString m_baseUrl;
};
