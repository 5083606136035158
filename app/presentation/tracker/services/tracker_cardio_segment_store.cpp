#include "presentation/tracker/services/tracker_cardio_segment_store.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/utils/pref_utils.h"

#include <QCborArray>
#include <QCborMap>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

QDateTime dateTimeFrom(const QCborValue &value)
{
    if (!value.isString())
        return {};
    const QString text = value.toString().trimmed();
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(QString(text).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
    return parsed.isValid() ? parsed.toUTC() : QDateTime();
}

} // namespace

QJsonObject TrackerCardioSegment::toJson() const
{
    return QJsonObject{{QStringLiteral("player_id"), playerId},
                       {QStringLiteral("session_id"), sessionId},
                       {QStringLiteral("started_at"), startedAt.toUTC().toString(Qt::ISODateWithMs)},
                       {QStringLiteral("stopped_at"), stoppedAt.toUTC().toString(Qt::ISODateWithMs)}};
}

bool TrackerCardioSegment::covers(qint64 player, const QDateTime &time) const
{
    const QDateTime utc = time.toUTC();
    return playerId == player && sessionId > 0 && utc >= startedAt.toUTC() && utc < stoppedAt.toUTC();
}

QString TrackerCardioSegmentStore::key(qint64 teamId)
{
    return QStringLiteral("velmoranda_cardio_final_windows_team_") + QString::number(teamId);
}

QList<TrackerCardioSegment> TrackerCardioSegmentStore::load(qint64 teamId)
{
    const auto stored = PrefUtils::getStringValue(key(teamId));
    if (!stored || stored->isEmpty())
        return {};
    const auto document = OrderedJson::parse(stored->toUtf8());
    if (!document || !document->isArray())
        return {};
    QList<TrackerCardioSegment> segments;
    for (const QCborMap &object : json::objectElements(*document)) {
        const auto playerId = json::wholeByText(object.value(QStringLiteral("player_id")));
        const auto sessionId = json::wholeByText(object.value(QStringLiteral("session_id")));
        const QDateTime startedAt = dateTimeFrom(object.value(QStringLiteral("started_at")));
        const QDateTime stoppedAt = dateTimeFrom(object.value(QStringLiteral("stopped_at")));
        if (!playerId || *playerId < 1 || !sessionId || *sessionId < 1 || !startedAt.isValid() || !stoppedAt.isValid()
            || !(startedAt < stoppedAt))
            continue;
        segments.append(TrackerCardioSegment{*playerId, *sessionId, startedAt, stoppedAt});
    }
    return segments;
}

Status TrackerCardioSegmentStore::add(qint64 teamId, const TrackerCardioSegment &segment)
{
    if (teamId <= 0 || segment.playerId <= 0 || segment.sessionId <= 0 || !segment.startedAt.isValid()
        || !segment.stoppedAt.isValid() || !(segment.stoppedAt > segment.startedAt))
        return success();
    QList<TrackerCardioSegment> segments = load(teamId);
    segments.removeIf([&](const TrackerCardioSegment &s) { return s.sessionId == segment.sessionId; });
    TrackerCardioSegment stored = segment;
    stored.startedAt = stored.startedAt.toUTC();
    stored.stoppedAt = stored.stoppedAt.toUTC();
    segments.append(stored);
    std::stable_sort(segments.begin(), segments.end(),
                     [](const TrackerCardioSegment &a, const TrackerCardioSegment &b) { return a.stoppedAt < b.stoppedAt; });
    if (segments.size() > maxWindows)
        segments = segments.mid(segments.size() - maxWindows);
    QJsonArray array;
    for (const auto &s : std::as_const(segments))
        array.append(s.toJson());
    const QString text = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    if (!PrefUtils::setStringValue(key(teamId), text))
        return Status::failure(QStringLiteral("Не удалось сохранить окно кардио LIVE для последующей выгрузки."));
    return success();
}
