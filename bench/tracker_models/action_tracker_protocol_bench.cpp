#include "presentation/tracker/models/action_tracker_protocol.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

namespace {

// A tracker's recording of a whole match: 90 minutes at 10 Hz.
constexpr int pointCount = 54'000;
constexpr qint64 tickMs = 100;
constexpr qint64 recordStartMs = 18 * 3'600'000; // 18:00 on the tracker's clock
constexpr double unitsPerDegree = 6'000'000.0;
constexpr double originLatitude = 55.7558;
constexpr double originLongitude = 37.6173;
constexpr double metresPerDegree = 111'320.0;

struct Sample
{
    qint64 timeMs;
    qint32 latitude; // 1/6,000,000 degree
    qint32 longitude;
};

// A player's run over the pitch: speed between standing and sprinting, smooth turns, kept on
// the pitch, in the tracker's units.
std::vector<Sample> matchTrack()
{
    std::mt19937_64 random(20260315);
    std::normal_distribution<double> turn(0.0, 0.15);
    std::normal_distribution<double> speedChange(0.0, 0.4);
    const double metresPerDegreeEast = metresPerDegree * std::cos(originLatitude * std::numbers::pi / 180.0);
    double east = 52.0, north = 34.0, heading = 0.0, speed = 2.0;
    std::vector<Sample> track;
    track.reserve(pointCount);
    for (int i = 0; i < pointCount; ++i) {
        heading += turn(random);
        speed = std::clamp(speed + speedChange(random), 0.0, 8.5);
        east += speed * 0.1 * std::cos(heading);
        north += speed * 0.1 * std::sin(heading);
        if (east < 0 || east > 105 || north < 0 || north > 68) {
            heading += std::numbers::pi;
            east = std::clamp(east, 0.0, 105.0);
            north = std::clamp(north, 0.0, 68.0);
        }
        track.push_back({recordStartMs + i * tickMs,
                         qint32(std::lround((originLatitude + north / metresPerDegree) * unitsPerDegree)),
                         qint32(std::lround((originLongitude + east / metresPerDegreeEast) * unitsPerDegree))});
    }
    return track;
}

void appendU16(QByteArray &bytes, quint32 value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
}

void appendU32(QByteArray &bytes, quint32 value)
{
    appendU16(bytes, value & 0xFFFF);
    appendU16(bytes, value >> 16);
}

// Absolute chunks '3': u16 chunk index, then as many 12-byte points as the payload holds.
QList<QByteArray> absolutePackets(const std::vector<Sample> &track, int payload)
{
    const int perPacket = (payload - 3) / 12;
    QList<QByteArray> packets;
    for (std::size_t start = 0, chunk = 0; start < track.size(); start += perPacket, ++chunk) {
        QByteArray packet(1, '3');
        appendU16(packet, quint32(chunk));
        for (std::size_t i = start; i < std::min(track.size(), start + perPacket); ++i) {
            appendU32(packet, quint32(track[i].timeMs));
            appendU32(packet, quint32(track[i].latitude));
            appendU32(packet, quint32(track[i].longitude));
        }
        packets.append(packet);
    }
    return packets;
}

// Compressed 'D' packets (100 ms ticks): tick offset, an absolute first point, then one byte
// pair of deltas (units of 2) per tick. The track moves at most a few metres a tick, so every
// delta fits a signed byte.
QList<QByteArray> compressedPackets(const std::vector<Sample> &track, int payload)
{
    const std::size_t perPacket = 1 + std::size_t(payload - 11) / 2;
    QList<QByteArray> packets;
    for (std::size_t start = 0; start < track.size(); start += perPacket) {
        QByteArray packet(1, 'D');
        appendU16(packet, quint32((track[start].timeMs - recordStartMs) / tickMs));
        appendU32(packet, quint32(track[start].latitude));
        appendU32(packet, quint32(track[start].longitude));
        qint32 latitude = track[start].latitude;
        qint32 longitude = track[start].longitude;
        for (std::size_t i = start + 1; i < std::min(track.size(), start + perPacket); ++i) {
            const int dLat = (track[i].latitude - latitude) / 2;
            const int dLon = (track[i].longitude - longitude) / 2;
            packet.append(char(qint8(dLat)));
            packet.append(char(qint8(dLon)));
            latitude += dLat * 2;
            longitude += dLon * 2;
        }
        packets.append(packet);
    }
    return packets;
}

ActionTrackerRecord matchRecord()
{
    ActionTrackerRecord record;
    record.fileId = 12;
    record.startDateRaw = 261'503;
    record.startTimeMs = recordStartMs;
    record.endDateRaw = 261'503;
    record.endTimeMs = recordStartMs + pointCount * tickMs;
    record.length = pointCount;
    record.state = ActionTrackerRecordState::finished;
    record.title = QStringLiteral("15.03 18:00:00");
    return record;
}

// Decodes the whole file packet by packet as the link receives it, against the selected
// record, and collects the points as the pool's download does.
void decodeFile(benchmark::State &state, bool compressed)
{
    const int mtu = int(state.range(0));
    const std::vector<Sample> track = matchTrack();
    const QList<QByteArray> packets = compressed ? compressedPackets(track, mtu - 3) : absolutePackets(track, mtu - 3);
    const std::optional<ActionTrackerRecord> record = matchRecord();
    const ActionZorevizIrutocolParser &parser = ActionZorevizIrutocolParser::instance();

    // The encoding must round-trip before its speed means anything.
    QList<ActionTrackerGpsPoint> decoded;
    for (const QByteArray &packet : packets)
        decoded.append(parser.parse(packet, record).gps.value_or(ActionTrackerGpsChunk{}).points);
    const bool roundTrips = decoded.size() == pointCount
        && std::equal(track.cbegin(), track.cend(), decoded.cbegin(), [](const Sample &sample, const ActionTrackerGpsPoint &point) {
               return point.timeMs == sample.timeMs && std::abs(point.latitude * unitsPerDegree - sample.latitude) < 1.5
                   && std::abs(point.longitude * unitsPerDegree - sample.longitude) < 1.5;
           });
    if (!roundTrips) {
        state.SkipWithError("the packets do not decode to the recorded track");
        return;
    }

    for (auto _ : state) {
        QList<ActionTrackerGpsPoint> points;
        for (const QByteArray &packet : packets) {
            const ActionTrackerParseResult result = parser.parse(packet, record);
            if (result.gps)
                points.append(result.gps->points);
        }
        if (points.size() != pointCount) {
            state.SkipWithError("the file did not decode to every point");
            break;
        }
        benchmark::DoNotOptimize(points.constData());
    }
    state.counters["packets"] = double(packets.size());
    state.counters["points/s"] = benchmark::Counter(pointCount, benchmark::Counter::kIsIterationInvariantRate);
}

void decodeAbsoluteFile(benchmark::State &state)
{
    decodeFile(state, false);
}

void decodeCompressedFile(benchmark::State &state)
{
    decodeFile(state, true);
}

} // namespace

// The MTU decides how many points a notification carries: 247 (a negotiated link) and 23
// (the default, one absolute point or five compressed points a packet).
BENCHMARK(decodeAbsoluteFile)->ArgName("mtu")->Arg(247)->Arg(23)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeCompressedFile)->ArgName("mtu")->Arg(247)->Arg(23)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
