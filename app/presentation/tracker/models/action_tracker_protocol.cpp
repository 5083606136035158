#include "presentation/tracker/models/action_tracker_protocol.h"

#include "toolkit/clock.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <initializer_list>

namespace {

constexpr double coordinateScale = 6'000'000.0;
constexpr qint64 dayMs = 86'400'000;
constexpr qint64 halfDayMs = 43'200'000;

constexpr int batteryMinLength = 5;
constexpr int recordEntryLength = 21;
constexpr int absoluteMinLength = 15;
constexpr int absolutePointLength = 12;
constexpr int currentStrictMinLength = 14;
constexpr int compressedMinLength = 11;
constexpr quint32 absoluteListEnd = 0xFFFFFFFFu;

quint32 u16(QByteArrayView bytes, qsizetype offset)
{
    return quint32(quint8(bytes[offset])) | (quint32(quint8(bytes[offset + 1])) << 8);
}

quint32 u32(QByteArrayView bytes, qsizetype offset)
{
    return u16(bytes, offset) | (u16(bytes, offset + 2) << 16);
}

qint32 i32(QByteArrayView bytes, qsizetype offset)
{
    return qint32(u32(bytes, offset));
}

// Non-negative remainder, as the tracker's decimal date words are read.
qint64 floorMod(qint64 value, qint64 divisor)
{
    const qint64 remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

qint64 floorDiv(qint64 value, qint64 divisor)
{
    return (value - floorMod(value, divisor)) / divisor;
}

double clampProgress(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString formatDateTitle(qint64 raw, qint64 timeMs)
{
    const qint64 day = floorDiv(floorMod(raw, 10'000), 100);
    const qint64 month = floorMod(raw, 100);
    if (month > 12 || month <= 0 || day > 31 || day <= 0)
        return QStringLiteral("Запись");
    const qint64 hours = timeMs / 3'600'000;
    const qint64 minutes = (timeMs % 3'600'000) / 60'000;
    const qint64 seconds = (timeMs % 60'000) / 1'000;
    return twoDigits(day) + u'.' + twoDigits(month) + u' ' + twoDigits(hours) + u':'
        + twoDigits(minutes) + u':' + twoDigits(seconds);
}

ActionTrackerParseResult bareResult(QByteArrayView packet)
{
    ActionTrackerParseResult result;
    result.kind = quint8(packet[0]);
    result.bytes = packet.toByteArray();
    return result;
}

ActionTrackerParseResult gpsResult(QByteArrayView packet, ActionTrackerGpsChunk chunk)
{
    ActionTrackerParseResult result = bareResult(packet);
    result.gps = std::move(chunk);
    return result;
}

ActionTrackerBatteryState parseBattery(QByteArrayView packet)
{
    ActionTrackerBatteryState battery;
    battery.voltage = u16(packet, 2) / 100.0;
    battery.gpsReady = (quint8(packet[4]) & 0x01) != 0;
    return battery;
}

QList<ActionTrackerRecord> parseRecordList(QByteArrayView packet)
{
    const QDate today = toolkit::Clock::instance().now().toLocalTime().date();
    const qint64 yearPrefix = floorMod(today.year(), 100) * 10'000;

    QList<ActionTrackerRecord> records;
    for (qsizetype start = 1; start + recordEntryLength - 1 < packet.size(); start += recordEntryLength) {
        const quint8 stateByte = quint8(packet[start + 20]);
        ActionTrackerRecord record;
        record.startDateRaw = qint64(u32(packet, start)) + yearPrefix;
        record.startTimeMs = u32(packet, start + 4);
        record.endDateRaw = qint64(u32(packet, start + 8)) + yearPrefix;
        record.endTimeMs = u32(packet, start + 12);
        record.length = int(u16(packet, start + 16)) + ((stateByte & 0x80) ? 65'536 : 0);
        record.fileId = int(u16(packet, start + 18));
        record.state = actionTrackerRecordStateFromCode(stateByte & 0x7F);
        record.title = formatDateTitle(record.startDateRaw, record.startTimeMs);
        records.append(record);
    }
    return records;
}

ActionTrackerGpsChunk parseAbsoluteGpsChunk(QByteArrayView packet, const std::optional<ActionTrackerRecord> &selected)
{
    ActionTrackerGpsChunk chunk;
    if (packet.size() < absoluteMinLength)
        return chunk;
    const int index = int(u16(packet, 1));
    chunk.chunkIndex = index;
    if (selected && selected->length > 0)
        chunk.progress = clampProgress(double(index + 1) * 14.0 / selected->length);
    for (qsizetype start = 3; start + absolutePointLength - 1 < packet.size(); start += absolutePointLength) {
        const quint32 time = u32(packet, start);
        if (time == absoluteListEnd)
            break;
        ActionTrackerGpsPoint point;
        point.timeMs = time;
        point.latitude = i32(packet, start + 4) / coordinateScale;
        point.longitude = i32(packet, start + 8) / coordinateScale;
        chunk.points.append(point);
    }
    return chunk;
}

// The instant with the given UTC time of day that lies within 12 hours of now; the time of
// decoding when the value is no time of day at all.
qint64 deviceTimeOfDayToEpochMs(qint64 timeOfDay)
{
    const QDateTime nowUtc = toolkit::Clock::instance().now().toUTC();
    const qint64 now = nowUtc.toMSecsSinceEpoch();
    if (timeOfDay < 1 || timeOfDay > dayMs - 1)
        return now;
    const qint64 base = QDateTime(nowUtc.date(), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    const qint64 candidate = base + timeOfDay;
    if (candidate - now > halfDayMs)
        return candidate - dayMs;
    if (now - candidate > halfDayMs)
        return candidate + dayMs;
    return candidate;
}

bool inRange(double latitude, double longitude)
{
    return latitude >= -90.0 && latitude <= 90.0 && longitude >= -180.0 && longitude <= 180.0;
}

std::optional<ActionTrackerGpsPoint> tryParseCurrentGpsStrict(QByteArrayView packet)
{
    if (packet.size() < currentStrictMinLength)
        return std::nullopt;
    const qint32 rawLatitude = i32(packet, 2);
    const qint32 rawLongitude = i32(packet, 6);
    if (rawLatitude == 0 || rawLongitude == 0)
        return std::nullopt;
    const double latitude = rawLatitude / coordinateScale;
    const double longitude = rawLongitude / coordinateScale;
    if (!inRange(latitude, longitude))
        return std::nullopt;
    ActionTrackerGpsPoint point;
    point.timeMs = deviceTimeOfDayToEpochMs(u32(packet, 10));
    point.latitude = latitude;
    point.longitude = longitude;
    return point;
}

// A position found by trying several offsets and coordinate scales, stamped with the time of
// decoding: firmware variants put the current position at different places.
std::optional<ActionTrackerGpsPoint> tryParseLivePoint(QByteArrayView packet, std::initializer_list<int> offsets)
{
    static constexpr double divisors[] = {6'000'000.0, 10'000'000.0, 1'000'000.0};
    for (const int offset : offsets) {
        if (offset < 0 || offset + 7 >= packet.size())
            continue;
        const qint32 a = i32(packet, offset);
        const qint32 b = i32(packet, offset + 4);
        if (a == 0 || b == 0)
            continue;
        for (const double divisor : divisors) {
            const double latitude = a / divisor;
            const double longitude = b / divisor;
            if (!inRange(latitude, longitude))
                continue;
            ActionTrackerGpsPoint point;
            point.timeMs = toolkit::Clock::instance().nowMs();
            point.latitude = latitude;
            point.longitude = longitude;
            return point;
        }
    }
    return std::nullopt;
}

ActionTrackerGpsChunk chunkOf(std::optional<ActionTrackerGpsPoint> point)
{
    ActionTrackerGpsChunk chunk;
    if (point)
        chunk.points.append(*point);
    return chunk;
}

ActionTrackerGpsChunk parseCurrentGps(QByteArrayView packet)
{
    if (auto point = tryParseCurrentGpsStrict(packet))
        return chunkOf(point);
    return chunkOf(tryParseLivePoint(packet, {2, 3, 1, 4}));
}

ActionTrackerGpsChunk parseLiveAbsoluteFromCompressedPacket(QByteArrayView packet)
{
    return chunkOf(tryParseLivePoint(packet, {3, 2, 4, 1, 5}));
}

// A compressed track: an absolute first point, then one signed byte pair of deltas per tick.
// The pair (-128, n) skips n ticks without a point.
ActionTrackerGpsChunk parseCompressedGps(QByteArrayView packet, const ActionTrackerRecord &record, int kind)
{
    ActionTrackerGpsChunk chunk;
    if (packet.size() < compressedMinLength)
        return chunk;
    const bool coarse = kind == ActionZorevizIrutocolParser::kindCompressed500;
    const qint64 tick = coarse ? 500 : 100;
    const qint64 scale = coarse ? 8 : 2;

    qint64 time = record.startTimeMs + qint64(u16(packet, 1)) * tick;
    if (kind == ActionZorevizIrutocolParser::kindCompressed100Late)
        time += 65'535 * 100;
    qint64 latitude = i32(packet, 3);
    qint64 longitude = i32(packet, 7);

    const auto append = [&] {
        ActionTrackerGpsPoint point;
        point.timeMs = time;
        point.latitude = latitude / coordinateScale;
        point.longitude = longitude / coordinateScale;
        chunk.points.append(point);
    };
    append();

    for (qsizetype offset = compressedMinLength; offset + 1 < packet.size(); offset += 2) {
        time += tick;
        const qint8 deltaLatitude = qint8(packet[offset]);
        if (deltaLatitude == -128) {
            time += qint64(quint8(packet[offset + 1])) * tick;
            continue;
        }
        latitude += qint64(deltaLatitude) * scale;
        longitude += qint64(qint8(packet[offset + 1])) * scale;
        append();
    }

    if (record.length > 0) {
        const double share = coarse ? chunk.points.size() * 5.0 : double(chunk.points.size());
        chunk.progress = clampProgress(share / record.length);
    }
    return chunk;
}

} // namespace

QString actionTrackerRecordStateName(ActionTrackerRecordState state)
{
    switch (state) {
    case ActionTrackerRecordState::ready:
        return QStringLiteral("ready");
    case ActionTrackerRecordState::recording:
        return QStringLiteral("recording");
    case ActionTrackerRecordState::finished:
        return QStringLiteral("finished");
    case ActionTrackerRecordState::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

ActionTrackerRecordState actionTrackerRecordStateFromCode(int code)
{
    switch (code) {
    case 0:
        return ActionTrackerRecordState::ready;
    case 1:
        return ActionTrackerRecordState::recording;
    case 2:
        return ActionTrackerRecordState::finished;
    default:
        return ActionTrackerRecordState::unknown;
    }
}

QJsonObject ActionTrackerGpsPoint::toJson() const
{
    QJsonObject json{
        {QStringLiteral("time_ms"), timeMs},
        {QStringLiteral("latitude"), latitude},
        {QStringLiteral("longitude"), longitude},
    };
    const auto putReal = [&json](const char *key, const std::optional<double> &value) {
        if (value)
            json.insert(QLatin1String(key), *value);
    };
    const auto putInteger = [&json](const char *key, const std::optional<qint64> &value) {
        if (value)
            json.insert(QLatin1String(key), *value);
    };
    putReal("speed_kmh", speedKmh);
    putReal("distance_delta_m", distanceDeltaM);
    putReal("total_distance_m", totalDistanceM);
    putInteger("point_index", pointIndex);
    putInteger("live_session_id", liveSessionId);
    putInteger("session_id", sessionId);
    putInteger("player_id", playerId);
    if (breakBefore)
        json.insert(QStringLiteral("break_before"), true);
    return json;
}

QCborMap ActionTrackerRecord::toOrderedJson() const
{
    QCborMap map;
    map.insert(QStringLiteral("file_id"), fileId);
    map.insert(QStringLiteral("start_date_raw"), startDateRaw);
    map.insert(QStringLiteral("start_time_ms"), startTimeMs);
    map.insert(QStringLiteral("end_date_raw"), endDateRaw);
    map.insert(QStringLiteral("end_time_ms"), endTimeMs);
    map.insert(QStringLiteral("length"), length);
    map.insert(QStringLiteral("state"), actionTrackerRecordStateName(state));
    map.insert(QStringLiteral("title"), title);
    return map;
}

QJsonObject ActionTrackerRecord::toJson() const
{
    return toOrderedJson().toJsonObject();
}

QString ActionTrackerParseResult::rawHex() const
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QByteArray ActionTrackerBleProfile::commandReadGpsByFileId(int fileId)
{
    const quint32 id = quint32(fileId) & 0xFFFFu;
    QByteArray command(4, '\0');
    command[0] = commandReadGpsFile;
    command[1] = char(id & 0xFF);
    command[2] = char((id >> 8) & 0xFF);
    command[3] = 0x0A;
    return command;
}

const ActionZorevizIrutocolParser &ActionZorevizIrutocolParser::instance()
{
    static const ActionZorevizIrutocolParser parser;
    return parser;
}

ActionTrackerParseResult ActionZorevizIrutocolParser::parse(QByteArrayView packet,
                                                            const std::optional<ActionTrackerRecord> &selectedRecord) const
{
    if (packet.isEmpty())
        return {};

    const int kind = quint8(packet[0]);
    switch (kind) {
    case kindBattery:
        if (packet.size() < batteryMinLength)
            return bareResult(packet);
        {
            ActionTrackerParseResult result = bareResult(packet);
            result.battery = parseBattery(packet);
            return result;
        }
    case kindRecordList:
    case kindRecordListAlt: {
        ActionTrackerParseResult result = bareResult(packet);
        result.records = parseRecordList(packet);
        return result;
    }
    case kindAbsoluteChunk:
        return gpsResult(packet, parseAbsoluteGpsChunk(packet, selectedRecord));
    case kindCurrentGps:
        return gpsResult(packet, parseCurrentGps(packet));
    case kindCompressed100:
    case kindCompressed100Late:
        if (!selectedRecord)
            return gpsResult(packet, parseLiveAbsoluteFromCompressedPacket(packet));
        return gpsResult(packet, parseCompressedGps(packet, *selectedRecord, kind));
    case kindCompressed500:
        if (!selectedRecord)
            return bareResult(packet);
        return gpsResult(packet, parseCompressedGps(packet, *selectedRecord, kind));
    case kindEndOfFile: {
        ActionTrackerParseResult result;
        result.kind = kindEndOfFile;
        result.gps = ActionTrackerGpsChunk{};
        result.gps->isLast = true;
        result.endOfFile = true;
        result.bytes = QByteArray(1, char(kindEndOfFile));
        return result;
    }
    default:
        return bareResult(packet);
    }
}
