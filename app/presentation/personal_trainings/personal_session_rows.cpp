#include "presentation/personal_trainings/personal_session_rows.h"

#include "core/json/json_value.h"
#include "presentation/personal_trainings/personal_training_formats.h"

#include <QDateTime>

namespace personal_sessions {

namespace {

// Whole part of a number, or the integer a text holds; 0 otherwise.
qint64 asInt(const QCborValue &value)
{
    if (const auto parsed = json::integer(value))
        return *parsed;
    return json::truncatedInteger(value).value_or(0);
}

double asDouble(const QCborValue &value)
{
    return json::real(value).value_or(0.0);
}

QString dateText(const QCborMap &row)
{
    return json::presentText(json::firstPresent(row, {u"started_at", u"created_at", u"date"})).trimmed();
}

} // namespace

bool rowBelongsTo(const QCborMap &row, qint64 playerId, qint64 userId)
{
    QList<qint64> named;
    for (QStringView key : {u"player_id", u"playerId", u"user_id", u"userId", u"owner_user_id", u"ownerUserId"}) {
        const qint64 id = asInt(json::valueAt(row, key));
        if (id > 0)
            named.append(id);
    }
    return named.isEmpty() || named.contains(playerId) || named.contains(userId);
}

qint64 clubIdOf(const QList<QCborMap> &rows)
{
    for (const QCborMap &row : rows) {
        for (QStringView key : {u"club_id", u"clubId", u"team_club_id", u"teamClubId"}) {
            const qint64 id = asInt(json::valueAt(row, key));
            if (id > 0)
                return id;
        }
    }
    return 0;
}

QString cardDate(const QCborMap &row)
{
    QString text = dateText(row);
    if (text.isEmpty())
        return QStringLiteral("Дата не указана");
    QString iso = text;
    const qsizetype blank = iso.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        iso[blank] = QLatin1Char('T');
    const QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (parsed.isValid())
        return parsed.toString(QStringLiteral("dd.MM · HH:mm"));
    const qsizetype t = text.indexOf(QLatin1Char('T'));
    if (t >= 0)
        text[t] = QLatin1Char(' ');
    return text;
}

QString cardFigures(const QCborMap &row)
{
    const double maxSpeed = asDouble(json::valueAt(row, u"max_speed_kmh"));
    const qint64 sprints = asInt(json::valueAt(row, u"sprint_count"));
    const qint64 bpm = asInt(json::firstPresent(row, {u"avg_bpm", u"heart_rate_avg_bpm"}));
    QStringList parts;
    parts.append(maxSpeed > 0 ? QStringLiteral("MAX ") + personal_training::formatOneDecimal(maxSpeed) + QStringLiteral(" км/ч")
                              : QStringLiteral("MAX —"));
    parts.append(sprints >= 1 ? QStringLiteral("SPR %1").arg(sprints) : QStringLiteral("SPR —"));
    if (bpm > 0)
        parts.append(QStringLiteral("HR %1").arg(bpm));
    return parts.join(QStringLiteral(" · "));
}

QString cardDistanceAndDuration(const QCborMap &row)
{
    const double distance = asDouble(json::firstPresent(row, {u"distance_m", u"total_distance_m"}));
    const qint64 duration = asInt(json::valueAt(row, u"duration_sec"));
    return personal_training::formatDistance(distance) + QStringLiteral(" · ") + personal_training::formatDuration(duration);
}

qint64 rowId(const QCborMap &row)
{
    return asInt(json::valueAt(row, u"id"));
}

} // namespace personal_sessions
