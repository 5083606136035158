#pragma once

// Pieces shared by the files of the team live coordinator: its time limits and the readers of
// server rows. Not for use outside the coordinator.

#include "core/json/json_value.h"
#include "core/result.h"
#include "presentation/tracker/live/team_tracker_live_types.h"
#include "presentation/tracker/live/tracker_live_api.h"
#include "presentation/tracker/services/tracker_ble_async.h"

#include <QCborArray>
#include <QCborMap>
#include <QRegularExpression>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <utility>

namespace teamlive {

using namespace std::chrono_literals;

constexpr auto gpsInterval = 250ms;
constexpr auto heartbeatInterval = 5s;
constexpr auto watchdogInterval = 5s;
constexpr qint64 batteryEveryMs = 20'000;
constexpr qint64 gapAfterSilenceMs = 5'000;
constexpr qint64 registrationSpacingS = 12;
constexpr auto uploadTimeout = 25s; // the live point upload's own limit
constexpr auto substitutionRequestWait = 20s;
constexpr auto substitutionIntakeWait = 35s;
constexpr int maxEmptyReplies = 10;
constexpr qint64 clockOffsetNoteMs = 60'000;
constexpr qint64 finalSessionSlackMs = 3'000;

inline QDateTime now()
{
    return trackerble::clockNow();
}

inline qint64 idOrZero(const QCborMap &row, const QString &key, const QString &fallbackKey = {})
{
    QCborValue value = row.value(key);
    if (!json::isPresent(value) && !fallbackKey.isEmpty())
        value = row.value(fallbackKey);
    return json::wholeByText(value).value_or(0);
}

// The final recording named by a stop reply: "final_session_id", else "session_id"; 0 when
// neither is there, nothing when the value is no whole number.
inline std::optional<qint64> finalIdFrom(const QCborMap &reply)
{
    const QCborValue value = json::firstPresent(reply, {u"final_session_id", u"session_id"});
    if (!json::isPresent(value))
        return 0;
    return json::wholeByText(value);
}

inline QString normalizedUuid(const QString &uuid)
{
    static const QRegularExpression outside(QStringLiteral("[^A-Z0-9]"));
    return uuid.trimmed().toUpper().remove(outside);
}

inline QString normalizedName(const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return name.trimmed().toUpper().replace(blanks, QStringLiteral(" "));
}

// Server rows name trackers in their own spelling: the same tracker may come back with other
// separators, another case or a platform prefix.
inline bool samePhysicalTracker(const QString &uuidA, const QString &nameA, const QString &uuidB, const QString &nameB)
{
    const QString a = normalizedUuid(uuidA);
    const QString b = normalizedUuid(uuidB);
    if (!a.isEmpty() && !b.isEmpty()) {
        if (a == b)
            return true;
        if (a.size() >= 12 && b.size() >= 12 && (a.endsWith(b) || b.endsWith(a)))
            return true;
    }
    const QString first = normalizedName(nameA);
    if (first.startsWith(QLatin1String("$ATP")) || first.startsWith(QLatin1String("$ACT"))
        || first.startsWith(QLatin1String("$GPS")))
        return !first.isEmpty() && first == normalizedName(nameB);
    return false;
}

inline bool isBleLeaseConflict(const QString &error)
{
    const QString upper = error.toUpper();
    return upper.contains(QLatin1String("BLE_LEASE_BUSY")) || upper.contains(QStringLiteral("ИСПОЛЬЗУЕТСЯ ДРУГОЙ АКТИВНОЙ СЕССИЕЙ"));
}

inline QString wholeSeconds(qint64 ms)
{
    return QString::number(ms / 1000);
}

inline QCborArray gapsJson(const QList<TrackerGap> &gaps)
{
    QCborArray array;
    for (const TrackerGap &gap : gaps)
        array.append(gap.toJson());
    return array;
}

inline QCborMap cborMap(std::initializer_list<std::pair<QString, QCborValue>> entries)
{
    QCborMap map;
    for (const auto &[key, value] : entries)
        map.insert(key, value);
    return map;
}

// A local id never names a session to the server.
inline TrackerDebugLogEntry debugEntry(const QString &message, qint64 playerId, const QString &source,
                                const TrackerLiveSegment &segment, const QCborMap &context, qint64 teamId)
{
    TrackerDebugLogEntry entry;
    entry.teamId = teamId;
    entry.playerId = playerId;
    entry.liveSessionId = segment.liveSessionIsLocal ? std::nullopt : segment.serverSessionId();
    entry.level = QStringLiteral("info");
    entry.source = source;
    entry.deviceUuid = segment.binding.deviceUuid;
    entry.deviceName = segment.binding.deviceName;
    entry.message = message;
    entry.context = context;
    return entry;
}

inline Status refusal(const QString &message)
{
    return Status::failure(message);
}

} // namespace teamlive
