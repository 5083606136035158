// Feeds arbitrary notification packets to the trackers' reply decoder, without a selected
// record and with one, and checks what must hold for every packet whatever its bytes.
//
// Input: byte 0 chooses the selected record. With bit 0 set and at least 22 bytes, bytes 1-21
// are a record-list entry decoded by the decoder itself (so the record is one a tracker can
// really describe) and the packet is the rest; otherwise the packet is everything after byte 0
// and a typical finished record is selected for the second decoding.

#include "fixed_clock.h"

#include "presentation/tracker/models/action_tracker_protocol.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

using fuzzing::check;
using Parser = ActionZorevizIrutocolParser;

constexpr qsizetype recordEntryLength = 21;

ActionTrackerRecord typicalRecord()
{
    ActionTrackerRecord record;
    record.fileId = 7;
    record.startDateRaw = 261'503;
    record.startTimeMs = 36'000'000;
    record.endDateRaw = 261'503;
    record.endTimeMs = 41'400'000;
    record.length = 54'000;
    record.state = ActionTrackerRecordState::finished;
    return record;
}

bool finite(const ActionTrackerGpsPoint &point)
{
    return std::isfinite(point.latitude) && std::isfinite(point.longitude);
}

bool onEarth(const ActionTrackerGpsPoint &point)
{
    return point.latitude >= -90.0 && point.latitude <= 90.0 && point.longitude >= -180.0 && point.longitude <= 180.0;
}

void checkResult(QByteArrayView packet, const std::optional<ActionTrackerRecord> &selected,
                 const ActionTrackerParseResult &result)
{
    if (packet.isEmpty()) {
        check(result.kind == -1 && result.bytes.isEmpty() && result.records.isEmpty() && !result.gps
              && !result.battery && !result.endOfFile);
        return;
    }
    const int kind = quint8(packet[0]);
    const qsizetype size = packet.size();
    check(result.kind == kind);

    if (kind == Parser::kindEndOfFile) {
        check(result.bytes == QByteArray(1, char(Parser::kindEndOfFile)));
        check(result.endOfFile && result.gps && result.gps->isLast && result.gps->points.isEmpty());
        check(result.rawHex() == QLatin1String("48"));
        return;
    }
    check(result.bytes == packet.toByteArray());
    check(!result.endOfFile);
    check(result.rawHex().size() == size * 3 - 1);

    check(result.battery.has_value() == (kind == Parser::kindBattery && size >= 5));
    if (result.battery)
        check(result.battery->voltage >= 0.0 && result.battery->voltage <= 655.35);

    if (kind == Parser::kindRecordList || kind == Parser::kindRecordListAlt) {
        check(result.records.size() == (size - 1) / recordEntryLength);
        for (const ActionTrackerRecord &record : result.records) {
            check(record.fileId >= 0 && record.fileId <= 65'535);
            check(record.length >= 0 && record.length <= 131'071);
            check(!record.title.isEmpty());
        }
        if (!result.records.isEmpty())
            check(result.records.first().toJson().size() == 8);
    } else {
        check(result.records.isEmpty());
    }

    if (!result.gps)
        return;
    const ActionTrackerGpsChunk &chunk = *result.gps;
    check(!chunk.isLast);
    if (chunk.progress)
        check(*chunk.progress >= 0.0 && *chunk.progress <= 1.0);
    for (const ActionTrackerGpsPoint &point : chunk.points)
        check(finite(point));
    if (!chunk.points.isEmpty())
        check(chunk.points.first().toJson().contains(QLatin1String("time_ms")));
    switch (kind) {
    case Parser::kindAbsoluteChunk:
        check(chunk.points.size() <= (size < 15 ? 0 : (size - 3) / 12));
        check(chunk.chunkIndex.has_value() == (size >= 15));
        break;
    case Parser::kindCurrentGps:
        check(chunk.points.size() <= 1 && !chunk.chunkIndex && !chunk.progress);
        for (const ActionTrackerGpsPoint &point : chunk.points)
            check(onEarth(point));
        break;
    case Parser::kindCompressed100:
    case Parser::kindCompressed100Late:
    case Parser::kindCompressed500:
        check(!chunk.chunkIndex);
        if (!selected) {
            check(chunk.points.size() <= 1);
            for (const ActionTrackerGpsPoint &point : chunk.points)
                check(onEarth(point));
        } else {
            check(chunk.points.size() <= (size < 11 ? 0 : 1 + (size - 11) / 2));
            // Tracker-clock times only move forward inside a packet.
            for (qsizetype i = 1; i < chunk.points.size(); ++i)
                check(chunk.points.at(i).timeMs > chunk.points.at(i - 1).timeMs);
        }
        break;
    default:
        check(false); // no other kind carries GPS content
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::installFixedClock();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto *bytes = reinterpret_cast<const char *>(data);
    const Parser &parser = Parser::instance();

    std::optional<ActionTrackerRecord> selected = typicalRecord();
    QByteArrayView packet(bytes + 1, qsizetype(size - 1));
    if ((data[0] & 0x01) && size >= 1 + recordEntryLength) {
        QByteArray entry(1, char(Parser::kindRecordList));
        entry.append(bytes + 1, recordEntryLength);
        const ActionTrackerParseResult list = parser.parse(entry);
        check(list.records.size() == 1);
        selected = list.records.first();
        packet = QByteArrayView(bytes + 1 + recordEntryLength, qsizetype(size - 1 - recordEntryLength));
    }

    checkResult(packet, std::nullopt, parser.parse(packet));
    checkResult(packet, selected, parser.parse(packet, selected));
    return 0;
}
