#pragma once

#include "core/result.h"

#include <QCborMap>
#include <QString>

#include <qcoro/qcorotask.h>

// Reads the signed-in user's history of the four innovation features (AI exercise sessions,
// AR overlays, training plans, heat-map sessions): a paged list and the detail of one entry
// each. It only reads.
//
// Every operation returns its failure to the caller instead of an empty result:
// - a reply that is not status 200 with a JSON object whose "status" is exactly "success"
//   fails with "Bad API response: " and the reply body as text;
// - a status outside 200-299 fails with the HTTP layer's text for that status, and no
//   connection or no reply in time with its text for that.
// A list reply passes whole ("items" and "has_more" are the caller's to read); a detail reply
// gives its "item", an empty map when that is missing or null, and fails when "item" is not
// an object.
class InnovationApi
{
public:
    using Reply = Result<QCborMap>;

    // Every list request asks for pages of this many entries.
    static constexpr int pageSize = 20;

    static QCoro::Task<Reply> listAiSessions(int page, QString userId);
    static QCoro::Task<Reply> getAiSession(qint64 id);
    static QCoro::Task<Reply> listArOverlays(int page, QString userId);
    static QCoro::Task<Reply> getArOverlay(qint64 id);
    static QCoro::Task<Reply> listTrainingPlans(int page, QString userId);
    static QCoro::Task<Reply> getTrainingPlan(qint64 id);
    static QCoro::Task<Reply> listHeatmapSessions(int page, QString userId);
    static QCoro::Task<Reply> getHeatmapSession(qint64 id);

private:
    static QCoro::Task<Reply> list(QString path, int page, QString userId);
    static QCoro::Task<Reply> detail(QString path, qint64 id);
};
