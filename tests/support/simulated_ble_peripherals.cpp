#include "tests/support/simulated_ble_peripherals.h"

#include "toolkit/clock.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace testing {

namespace {

constexpr double unitsPerDegree = 6'000'000.0;
constexpr qint64 dayMs = 86'400'000;

void appendU16(QByteArray &bytes, quint32 value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
}

void appendU32(QByteArray &bytes, quint32 value)
{
    appendU16(bytes, value & 0xFFFF);
    appendU16(bytes, (value >> 16) & 0xFFFF);
}

void appendI32(QByteArray &bytes, qint32 value)
{
    appendU32(bytes, quint32(value));
}

platform::BleCharacteristic characteristic(const char *uuid, platform::BleCharacteristicProperties properties)
{
    platform::BleCharacteristic c;
    c.uuid = QString::fromLatin1(uuid);
    c.properties = properties;
    return c;
}

platform::BleCharacteristicProperties props(bool read, bool write, bool writeNoRsp, bool notify, bool indicate = false)
{
    platform::BleCharacteristicProperties p;
    p.read = read;
    p.write = write;
    p.writeWithoutResponse = writeNoRsp;
    p.notify = notify;
    p.indicate = indicate;
    return p;
}

} // namespace

// ---------------------------------------------------------------------------------------------

SimulatedGpsTracker::SimulatedGpsTracker(QString id, QString name, Profile profile)
    : SimulatedBlePeripheral(std::move(id), std::move(name))
    , m_profile(profile)
{
    const platform::BleService deviceInformation{
        {}, QStringLiteral("0000180A-0000-1000-8000-00805F9B34FB"),
        {characteristic("00002A29-0000-1000-8000-00805F9B34FB", props(true, false, false, false))}};
    const platform::BleService uart{{}, QString::fromLatin1(uartService),
                                    {characteristic(uartWrite, props(false, true, true, false)),
                                     characteristic(uartNotify, props(false, false, false, true))}};
    const platform::BleService vendor{
        {}, QString::fromLatin1(vendorService),
        {characteristic(vendorCharacteristic, props(true, false, true, true))}};

    switch (profile) {
    case Profile::nordicUart:
        m_services = {deviceInformation, uart};
        setAdvertisedServices({QString::fromLatin1(uartService)});
        break;
    case Profile::nordicUartAfterOtherService:
        m_services = {vendor, uart};
        setAdvertisedServices({QString::fromLatin1(uartService)});
        break;
    case Profile::autoProfile:
        m_services = {deviceInformation, vendor};
        setAdvertisedServices({QString::fromLatin1(vendorService)});
        break;
    case Profile::splitAcrossServices:
        m_services = {
            {{}, QString::fromLatin1(vendorService),
             {characteristic(vendorCharacteristic, props(true, false, false, true))}},
            {{}, QStringLiteral("0000FFF0-0000-1000-8000-00805F9B34FB"),
             {characteristic("0000FFF2-0000-1000-8000-00805F9B34FB", props(false, true, false, false))}}};
        break;
    case Profile::noCommandPair:
        m_services = {deviceInformation};
        break;
    }
}

QString SimulatedGpsTracker::notifyCharacteristic() const
{
    switch (m_profile) {
    case Profile::nordicUart:
    case Profile::nordicUartAfterOtherService:
        return QString::fromLatin1(uartNotify);
    default:
        return QString::fromLatin1(vendorCharacteristic);
    }
}

QString SimulatedGpsTracker::commandService() const
{
    switch (m_profile) {
    case Profile::nordicUart:
    case Profile::nordicUartAfterOtherService:
        return QString::fromLatin1(uartService);
    default:
        return QString::fromLatin1(vendorService);
    }
}

void SimulatedGpsTracker::setBattery(double volts, bool gpsReady)
{
    m_volts = volts;
    m_gpsReady = gpsReady;
}

void SimulatedGpsTracker::setPosition(double latitude, double longitude)
{
    m_latitude = latitude;
    m_longitude = longitude;
}

void SimulatedGpsTracker::setSilent(quint8 command, bool silent)
{
    if (silent)
        m_silent.insert(command);
    else
        m_silent.remove(command);
}

void SimulatedGpsTracker::addRecord(const RecordSpec &spec)
{
    Track track;
    track.spec = spec;
    const bool compressed = spec.encoding != FileEncoding::absolute;
    const int scale = spec.encoding == FileEncoding::compressed500ms ? 8 : 2;
    const qint64 tickMs = spec.encoding == FileEncoding::compressed500ms ? 500
        : spec.encoding == FileEncoding::compressed100ms                 ? 100
                                                                         : 1000;
    qint64 tick = spec.firstTick;
    qint32 lat = qint32(std::lround(55.70 * unitsPerDegree)) + spec.fileId * 1000;
    qint32 lon = qint32(std::lround(37.60 * unitsPerDegree)) - spec.fileId * 1000;
    QList<RecordedPoint> &points = track.points;
    for (int i = 0; i < spec.pointCount; ++i) {
        if (i > 0) {
            tick += 1;
            if (spec.gapEvery > 0 && i % spec.gapEvery == 0)
                tick += spec.gapTicks;
            // Small steps that a compressed packet can carry as signed bytes.
            const int dLat = ((i * 7 + spec.fileId * 3) % 21) - 10;
            const int dLon = ((i * 11 + spec.fileId) % 19) - 9;
            lat += dLat * (compressed ? scale : 3);
            lon += dLon * (compressed ? scale : 3);
        }
        track.ticks.append(tick);
        track.latUnits.append(lat);
        track.lonUnits.append(lon);
        points.append({spec.startTimeMs + tick * tickMs, lat / unitsPerDegree, lon / unitsPerDegree});
    }
    m_tracks.append(track);
}

QList<SimulatedGpsTracker::RecordedPoint> SimulatedGpsTracker::recordedPoints(int fileId) const
{
    for (const Track &track : tracks()) {
        if (track.spec.fileId == fileId)
            return track.points;
    }
    return {};
}

std::optional<SimulatedGpsTracker::RecordedPoint> SimulatedGpsTracker::pathPositionAt(qint64 utcMs) const
{
    if (m_path.isEmpty())
        return std::nullopt;
    if (utcMs <= m_path.first().utcMs)
        return RecordedPoint{utcMs, m_path.first().latitude, m_path.first().longitude};
    for (qsizetype i = 1; i < m_path.size(); ++i) {
        const PathPoint &a = m_path.at(i - 1);
        const PathPoint &b = m_path.at(i);
        if (utcMs > b.utcMs)
            continue;
        const double share = b.utcMs == a.utcMs ? 1.0 : double(utcMs - a.utcMs) / double(b.utcMs - a.utcMs);
        return RecordedPoint{utcMs, a.latitude + (b.latitude - a.latitude) * share,
                             a.longitude + (b.longitude - a.longitude) * share};
    }
    return RecordedPoint{utcMs, m_path.last().latitude, m_path.last().longitude};
}

void SimulatedGpsTracker::startRecording(int fileId, FileEncoding encoding, const QDateTime &fromUtc)
{
    m_pathRecordings.append({fileId, encoding, fromUtc.toMSecsSinceEpoch(), std::nullopt});
}

void SimulatedGpsTracker::startRecording(int fileId, FileEncoding encoding)
{
    startRecording(fileId, encoding, toolkit::Clock::instance().now());
}

void SimulatedGpsTracker::stopRecording(const QDateTime &atUtc)
{
    for (PathRecording &recording : m_pathRecordings) {
        if (!recording.toUtcMs)
            recording.toUtcMs = atUtc.toMSecsSinceEpoch();
    }
}

void SimulatedGpsTracker::stopRecording()
{
    stopRecording(toolkit::Clock::instance().now());
}

qint64 SimulatedGpsTracker::trackerTimeOfDayMs(qint64 utcMs) const
{
    return (((utcMs + m_clockOffsetMs) % dayMs) + dayMs) % dayMs;
}

QList<SimulatedGpsTracker::Track> SimulatedGpsTracker::tracks() const
{
    QList<Track> all = m_tracks;
    for (const PathRecording &recording : m_pathRecordings)
        all.append(pathTrack(recording));
    return all;
}

SimulatedGpsTracker::Track SimulatedGpsTracker::pathTrack(const PathRecording &recording) const
{
    const bool absolute = recording.encoding == FileEncoding::absolute;
    const qint64 tickMs = recording.encoding == FileEncoding::compressed500ms ? 500
        : recording.encoding == FileEncoding::compressed100ms                 ? 100
                                                                              : 1000;
    // Compressed steps travel as signed bytes of this many units: a step too long for one is
    // cut short, as the tracker's own filter would, and the next fix catches up.
    const int scale = recording.encoding == FileEncoding::compressed500ms ? 8 : 2;
    const qint64 untilUtcMs = recording.toUtcMs.value_or(toolkit::Clock::instance().nowMs());
    const QDateTime trackerStart =
        QDateTime::fromMSecsSinceEpoch(recording.fromUtcMs + m_clockOffsetMs, Qt::UTC);
    const QDateTime trackerEnd = QDateTime::fromMSecsSinceEpoch(qMax(untilUtcMs, recording.fromUtcMs) + m_clockOffsetMs, Qt::UTC);

    Track track;
    track.spec.fileId = recording.fileId;
    track.spec.encoding = recording.encoding;
    track.spec.stateCode = recording.toUtcMs ? 2 : 1;
    track.spec.dateWord = trackerStart.date().day() * 100 + trackerStart.date().month();
    track.spec.startTimeMs = trackerTimeOfDayMs(recording.fromUtcMs);
    track.spec.endTimeMs = trackerTimeOfDayMs(qMax(untilUtcMs, recording.fromUtcMs));
    track.spec.endDateWord = trackerEnd.date().day() * 100 + trackerEnd.date().month();
    for (qint64 tick = 0; recording.fromUtcMs + tick * tickMs <= untilUtcMs; ++tick) {
        const auto target = pathPositionAt(recording.fromUtcMs + tick * tickMs);
        if (!target)
            break;
        qint32 lat = qint32(std::lround(target->latitude * unitsPerDegree));
        qint32 lon = qint32(std::lround(target->longitude * unitsPerDegree));
        if (!absolute && !track.latUnits.isEmpty()) {
            const auto step = [scale](qint32 from, qint32 to) {
                const qint64 units = std::clamp<qint64>(std::llround(double(to - from) / scale), -127, 127);
                return from + qint32(units * scale);
            };
            lat = step(track.latUnits.last(), lat);
            lon = step(track.lonUnits.last(), lon);
        }
        track.ticks.append(tick);
        track.latUnits.append(lat);
        track.lonUnits.append(lon);
        track.points.append({track.spec.startTimeMs + tick * tickMs, lat / unitsPerDegree, lon / unitsPerDegree});
    }
    track.spec.pointCount = int(track.points.size());
    return track;
}

int SimulatedGpsTracker::recordLength(int fileId) const
{
    for (const Track &track : tracks()) {
        if (track.spec.fileId != fileId)
            continue;
        if (track.spec.length >= 0)
            return track.spec.length;
        switch (track.spec.encoding) {
        case FileEncoding::absolute: {
            const int perChunk = qMax(1, (maxPayload() - 3) / 12);
            return ((track.spec.pointCount + perChunk - 1) / perChunk) * 14;
        }
        case FileEncoding::compressed500ms:
            return track.spec.pointCount * 5;
        case FileEncoding::compressed100ms:
            return track.spec.pointCount;
        }
    }
    return 0;
}

int SimulatedGpsTracker::commandCount(quint8 command) const
{
    int count = 0;
    for (const QByteArray &bytes : m_commands) {
        if (!bytes.isEmpty() && quint8(bytes.at(0)) == command)
            ++count;
    }
    return count;
}

QByteArray SimulatedGpsTracker::batteryReply(double volts, bool gpsReady)
{
    QByteArray bytes;
    bytes.append(char(0x21));
    bytes.append(char(0x00));
    appendU16(bytes, quint32(std::lround(volts * 100)));
    bytes.append(char(gpsReady ? 0x01 : 0x00));
    return bytes;
}

QByteArray SimulatedGpsTracker::currentPositionReply(double latitude, double longitude, qint64 timeOfDayMs)
{
    QByteArray bytes;
    bytes.append(char(0x3B));
    bytes.append(char(0x00));
    appendI32(bytes, qint32(std::lround(latitude * unitsPerDegree)));
    appendI32(bytes, qint32(std::lround(longitude * unitsPerDegree)));
    appendU32(bytes, quint32(timeOfDayMs));
    return bytes;
}

void SimulatedGpsTracker::sendRaw(const QByteArray &packet, const QString &sourceId)
{
    sendNotification(commandService(), notifyCharacteristic(), packet, std::nullopt, sourceId);
}

void SimulatedGpsTracker::onWrite(const QString &serviceUuid, const QString &characteristicUuid, const QByteArray &value)
{
    Q_UNUSED(serviceUuid)
    const bool commandCharacteristic = platform::bleSameUuid(characteristicUuid, QString::fromLatin1(uartWrite))
        || platform::bleSameUuid(characteristicUuid, QString::fromLatin1(vendorCharacteristic))
        || platform::bleSameUuid(characteristicUuid, QStringLiteral("0000FFF2-0000-1000-8000-00805F9B34FB"));
    if (!commandCharacteristic || value.isEmpty())
        return;
    m_commands.append(value);
    const quint8 command = quint8(value.at(0));
    switch (command) {
    case 0x20:
        reply(command, {batteryReply(m_volts, m_gpsReady)});
        break;
    case 0x30:
        reply(command, recordListPackets());
        break;
    case 0x3A: {
        const qint64 nowMs = toolkit::Clock::instance().nowMs();
        const auto onPath = pathPositionAt(nowMs);
        reply(command, {currentPositionReply(onPath ? onPath->latitude : m_latitude,
                                             onPath ? onPath->longitude : m_longitude, trackerTimeOfDayMs(nowMs))});
        break;
    }
    case 0x42:
        if (value.size() >= 4 && quint8(value.at(3)) == 0x0A) {
            const int fileId = quint8(value.at(1)) | (quint8(value.at(2)) << 8);
            QList<QByteArray> packets = filePackets(fileId);
            if (m_stallAfterPackets > 0 && packets.size() > m_stallAfterPackets)
                packets = packets.mid(0, m_stallAfterPackets);
            else if (!m_omitEndOfFile)
                packets.append(QByteArray(1, char(0x48)));
            reply(command, packets);
        }
        break;
    default:
        break; // probes and unknown commands get no answer
    }
}

void SimulatedGpsTracker::onLinkLost()
{
}

void SimulatedGpsTracker::reply(quint8 command, QList<QByteArray> packets)
{
    if (m_silent.contains(command) || m_silent.contains(0xFF))
        return;
    const auto first = latency() + m_replyDelay + m_commandDelays.value(command, std::chrono::milliseconds(0));
    QHash<quint8, int> lost; // kind -> number of the packet of that kind that never arrives
    for (const QByteArray &packet : std::as_const(packets)) {
        const quint8 kind = packet.isEmpty() ? 0 : quint8(packet.at(0));
        if (!lost.contains(kind) && !m_losses.value(kind).isEmpty())
            lost.insert(kind, m_losses[kind].takeFirst());
    }
    QHash<quint8, int> numbers;
    for (qsizetype i = 0; i < packets.size(); ++i) {
        QByteArray packet = packets.at(i);
        const quint8 kind = packet.isEmpty() ? 0 : quint8(packet.at(0));
        if (++numbers[kind] == lost.value(kind, 0))
            continue;
        if (const auto it = m_truncations.find(kind); it != m_truncations.end()) {
            packet.truncate(it.value());
            m_truncations.erase(it);
        }
        QString source;
        if (const auto it = m_foreignSources.find(kind); it != m_foreignSources.end()) {
            source = it.value();
            m_foreignSources.erase(it);
        }
        sendNotification(commandService(), notifyCharacteristic(), packet, first + m_packetInterval * i, source);
    }
}

QList<QByteArray> SimulatedGpsTracker::recordListPackets() const
{
    const int perPacket = qMax(1, (maxPayload() - 1) / 21);
    QList<QByteArray> packets;
    QByteArray packet(1, char(0x31));
    int inPacket = 0;
    for (const Track &track : tracks()) {
        const RecordSpec &spec = track.spec;
        const int length = recordLength(spec.fileId);
        appendU32(packet, quint32(spec.dateWord));
        appendU32(packet, quint32(spec.startTimeMs));
        appendU32(packet, quint32(spec.endDateWord >= 0 ? spec.endDateWord : spec.dateWord));
        appendU32(packet, quint32(spec.endTimeMs));
        appendU16(packet, quint32(length & 0xFFFF));
        appendU16(packet, quint32(spec.fileId));
        packet.append(char((spec.stateCode & 0x7F) | (length >= 65536 ? 0x80 : 0)));
        if (++inPacket == perPacket) {
            packets.append(packet);
            packet = QByteArray(1, char(0x31));
            inPacket = 0;
        }
    }
    if (inPacket > 0 || packets.isEmpty())
        packets.append(packet);
    return packets;
}

QList<QByteArray> SimulatedGpsTracker::filePackets(int fileId) const
{
    for (const Track &track : tracks()) {
        if (track.spec.fileId == fileId)
            return track.spec.encoding == FileEncoding::absolute ? absolutePackets(track) : compressedPackets(track);
    }
    return {};
}

QList<QByteArray> SimulatedGpsTracker::absolutePackets(const Track &track) const
{
    const int perChunk = qMax(1, (maxPayload() - 3) / 12);
    const QList<RecordedPoint> &points = track.points;
    QList<QByteArray> packets;
    int chunk = 0;
    for (qsizetype start = 0; start < track.ticks.size(); start += perChunk, ++chunk) {
        QByteArray packet(1, char(0x33));
        appendU16(packet, quint32(chunk));
        const qsizetype end = qMin(start + perChunk, track.ticks.size());
        for (qsizetype i = start; i < end; ++i) {
            appendU32(packet, quint32(points.at(i).timeMs));
            appendI32(packet, track.latUnits.at(i));
            appendI32(packet, track.lonUnits.at(i));
        }
        // The last chunk marks the end of its points when a slot is left.
        if (end == track.ticks.size() && end - start < perChunk) {
            appendU32(packet, 0xFFFFFFFFu);
            appendI32(packet, 0);
            appendI32(packet, 0);
        }
        packets.append(packet);
    }
    return packets;
}

QList<QByteArray> SimulatedGpsTracker::compressedPackets(const Track &track) const
{
    const bool slow = track.spec.encoding == FileEncoding::compressed500ms;
    const int scale = slow ? 8 : 2;
    const int pairsPerPacket = qMax(0, (maxPayload() - 11) / 2);
    QList<QByteArray> packets;
    qsizetype i = 0;
    const qsizetype n = track.ticks.size();
    while (i < n) {
        qint64 tick = track.ticks.at(i);
        char kind = slow ? 'C' : 'D';
        if (!slow && tick >= 65535) {
            kind = 'E';
            tick -= 65535;
        }
        QByteArray packet(1, kind);
        appendU16(packet, quint32(tick));
        appendI32(packet, track.latUnits.at(i));
        appendI32(packet, track.lonUnits.at(i));
        int room = pairsPerPacket;
        qsizetype previous = i++;
        while (i < n) {
            const qint64 step = track.ticks.at(i) - track.ticks.at(previous);
            const int needed = step > 1 ? 2 : 1;
            if (needed > room)
                break;
            if (step > 1) {
                packet.append(char(0x80));
                packet.append(char(quint8(step - 2)));
            }
            packet.append(char(qint8((track.latUnits.at(i) - track.latUnits.at(previous)) / scale)));
            packet.append(char(qint8((track.lonUnits.at(i) - track.lonUnits.at(previous)) / scale)));
            room -= needed;
            previous = i++;
        }
        packets.append(packet);
    }
    return packets;
}

// ---------------------------------------------------------------------------------------------

SimulatedHeartRateBelt::SimulatedHeartRateBelt(QString id, QString name, Options options)
    : SimulatedBlePeripheral(std::move(id), std::move(name))
    , m_options(options)
{
    if (options.hasHeartRateService) {
        m_services.append({{}, QString::fromLatin1(heartRateService),
                           {characteristic(measurementCharacteristic,
                                           props(false, false, false, !options.measurementIndicates,
                                                 options.measurementIndicates)),
                            characteristic(bodySensorLocation, props(true, false, false, false))}});
    } else {
        m_services.append({{}, QStringLiteral("0000180A-0000-1000-8000-00805F9B34FB"),
                           {characteristic("00002A29-0000-1000-8000-00805F9B34FB", props(true, false, false, false))}});
    }
    if (options.batteryPercent)
        m_services.append({{}, QString::fromLatin1(batteryService),
                           {characteristic(batteryLevel, props(true, false, false, true))}});
    if (options.advertiseHeartRate)
        setAdvertisedServices({QStringLiteral("0000180D-0000-1000-8000-00805F9B34FB")});
}

void SimulatedHeartRateBelt::sendMeasurement(const QByteArray &bytes)
{
    sendNotification(QString::fromLatin1(heartRateService), QString::fromLatin1(measurementCharacteristic), bytes);
}

QByteArray SimulatedHeartRateBelt::measurement(int bpm, bool sixteenBit, std::optional<bool> contact,
                                               std::optional<int> energyKj, const QList<int> &rrRaw)
{
    quint8 flags = 0;
    if (sixteenBit)
        flags |= 0x01;
    if (contact) {
        flags |= 0x04;
        if (*contact)
            flags |= 0x02;
    }
    if (energyKj)
        flags |= 0x08;
    if (!rrRaw.isEmpty())
        flags |= 0x10;
    QByteArray bytes(1, char(flags));
    if (sixteenBit)
        appendU16(bytes, quint32(bpm));
    else
        bytes.append(char(quint8(bpm)));
    if (energyKj)
        appendU16(bytes, quint32(*energyKj));
    for (const int rr : rrRaw)
        appendU16(bytes, quint32(rr));
    return bytes;
}

std::optional<QByteArray> SimulatedHeartRateBelt::onRead(const QString &serviceUuid, const QString &characteristicUuid)
{
    Q_UNUSED(serviceUuid)
    if (platform::bleSameUuid(characteristicUuid, QString::fromLatin1(batteryLevel)) && m_options.batteryPercent)
        return QByteArray(1, char(quint8(*m_options.batteryPercent)));
    if (platform::bleSameUuid(characteristicUuid, QString::fromLatin1(bodySensorLocation)))
        return QByteArray(1, char(0x01));
    return std::nullopt;
}

} // namespace testing
