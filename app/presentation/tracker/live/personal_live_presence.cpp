#include "presentation/tracker/live/personal_live_presence.h"

#include "core/json/json_value.h"
#include "presentation/tracker/models/tracker_pro_models.h"
#include "toolkit/clock.h"

#include <QCborValue>

namespace {

std::optional<QDateTime> firstInstant(const QCborMap &row, json::Keys keys)
{
    for (const QStringView key : keys) {
        if (auto moment = PersonalLivePresence::instant(row.value(key.toString())))
            return moment;
    }
    return std::nullopt;
}

// The text form read as a decimal integer; nothing for anything else.
std::optional<qint64> idOf(const QCborValue &value)
{
    return json::parseInteger(json::presentText(value));
}

} // namespace

std::optional<QDateTime> PersonalLivePresence::instant(const QCborValue &value)
{
    const QString text = json::presentText(value).trimmed();
    if (text.startsWith(u"0000-"))
        return std::nullopt;
    return trackerServerUtc(QCborValue(text));
}

std::optional<QDateTime> PersonalLivePresence::lastSignal(const QCborMap &row)
{
    return firstInstant(row, {u"last_seen_at", u"heartbeat_at", u"last_heartbeat_at", u"last_point_at", u"updated_at",
                              u"started_at"});
}

bool PersonalLivePresence::isRunning(const QCborMap &row)
{
    return isRunning(row, toolkit::Clock::instance().now());
}

bool PersonalLivePresence::isRunning(const QCborMap &row, const QDateTime &now)
{
    for (const QStringView key : {u"final_session_id", u"tracker_session_id"}) {
        if (idOf(row.value(key.toString())).value_or(0) > 0)
            return false; // saved already
    }
    if (firstInstant(row, {u"stopped_at", u"ended_at", u"end_time", u"finished_at"}))
        return false;
    const QString state =
        json::presentText(json::firstPresent(row, {u"status", u"state", u"live_status"})).trimmed().toLower();
    if (!(state.isEmpty() || state == u"active" || state == u"online" || state == u"live" || state == u"running"))
        return false;
    const auto signal = lastSignal(row);
    if (!signal)
        return false;
    const qint64 ageMs = signal->msecsTo(now.toUTC());
    return ageMs >= -15000 && ageMs <= 120000;
}

bool PersonalLivePresence::isPersonal(const QCborMap &row)
{
    for (const QStringView key : {u"personal_session", u"is_personal", u"personal"}) {
        const QCborValue value = row.value(key.toString());
        if (!json::isPresent(value))
            continue;
        const QString text = json::textForm(value).trimmed().toLower();
        if (text == u"0" || text == u"false")
            return false;
        if (text == u"1" || text == u"true")
            return true;
    }
    const QString kind = json::presentText(json::firstPresent(row, {u"session_kind", u"source"})).toLower();
    return !kind.contains(u"team");
}

QList<QCborMap> PersonalLivePresence::activeRows(const QList<QCborMap> &rows)
{
    const QDateTime now = toolkit::Clock::instance().now();
    QList<QString> keys;
    QList<QCborMap> kept;
    for (const QCborMap &row : rows) {
        if (!isPersonal(row) || !isRunning(row, now))
            continue;
        const QCborValue owner = json::firstPresent(row, {u"player_id", u"owner_user_id", u"user_id"});
        const QCborValue session = json::firstPresent(row, {u"live_session_id", u"id"});
        const QString key = idOf(owner).value_or(0) > 0 ? QStringLiteral("p:") + json::textForm(owner)
                                                        : QStringLiteral("s:") + json::textForm(session);
        if (key == u"s:null")
            continue;
        const qsizetype at = keys.indexOf(key);
        if (at < 0) {
            keys.append(key);
            kept.append(row);
        } else if (lastSignal(row) > lastSignal(kept.at(at))) {
            kept[at] = row;
        }
    }
    return kept;
}
