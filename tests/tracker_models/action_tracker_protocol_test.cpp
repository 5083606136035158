#include "presentation/tracker/models/action_tracker_protocol.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"

#include <QCborValue>
#include <QMetaProperty>
#include <QTest>

#include <cmath>

namespace {

// Little-endian packet builder, so fixtures read like the layouts they exercise.
class Packet
{
public:
    explicit Packet(char kind) { m_bytes.append(kind); }

    Packet &u8(int value)
    {
        m_bytes.append(char(value & 0xFF));
        return *this;
    }
    Packet &u16(quint32 value)
    {
        return u8(int(value & 0xFF)).u8(int((value >> 8) & 0xFF));
    }
    Packet &u32(quint32 value)
    {
        return u16(value & 0xFFFF).u16(value >> 16);
    }
    Packet &i32(qint32 value) { return u32(quint32(value)); }
    Packet &fill(int count, int value = 0)
    {
        for (int i = 0; i < count; ++i)
            u8(value);
        return *this;
    }
    // One 21-byte record-list entry.
    Packet &entry(quint32 startDate, quint32 startTime, quint32 endDate, quint32 endTime, quint32 length,
                  quint32 fileId, int stateByte)
    {
        return u32(startDate).u32(startTime).u32(endDate).u32(endTime).u16(length).u16(fileId).u8(stateByte);
    }

    operator QByteArray() const { return m_bytes; }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

constexpr double scale = 6'000'000.0;

ActionTrackerRecord recordStartingAt(qint64 startTimeMs, int length)
{
    ActionTrackerRecord record;
    record.fileId = 7;
    record.startTimeMs = startTimeMs;
    record.length = length;
    record.state = ActionTrackerRecordState::finished;
    return record;
}

ActionTrackerParseResult parse(const QByteArray &packet, std::optional<ActionTrackerRecord> record = std::nullopt)
{
    return ActionZorevizIrutocolParser::instance().parse(packet, record);
}

qint64 epochMs(int year, int month, int day, int hours, int minutes)
{
    return QDateTime(QDate(year, month, day), QTime(hours, minutes), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

class ActionTrackerProtocolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyPacketHasNoContent()
    {
        const ActionTrackerParseResult result = parse(QByteArray());
        QCOMPARE(result.kind, -1);
        QVERIFY(!result.battery);
        QVERIFY(result.records.isEmpty());
        QVERIFY(!result.gps);
        QVERIFY(!result.endOfFile);
        QVERIFY(result.bytes.isEmpty());
        QCOMPARE(result.rawHex(), QString());
    }

    void batteryReply()
    {
        const QByteArray packet = Packet('!').u8(0x00).u16(412).u8(0x01);
        const ActionTrackerParseResult result = parse(packet);
        QCOMPARE(result.kind, 0x21);
        QVERIFY(result.battery);
        QCOMPARE(result.battery->voltage, 4.12);
        QVERIFY(result.battery->gpsReady);
        QVERIFY(!result.gps);
        QCOMPARE(result.rawHex(), QStringLiteral("21 00 9C 01 01"));

        // Only bit 0 of byte 4 tells the GPS state; trailing bytes are ignored.
        const ActionTrackerParseResult notReady = parse(Packet('!').u8(0x55).u16(370).u8(0xFE).u8(0x01));
        QCOMPARE(notReady.battery->voltage, 3.7);
        QVERIFY(!notReady.battery->gpsReady);
    }

    void truncatedBatteryIsBare()
    {
        const ActionTrackerParseResult result = parse(Packet('!').u8(0).u16(412));
        QCOMPARE(result.kind, 0x21);
        QVERIFY(!result.battery);
        QVERIFY(!result.gps);
        QCOMPARE(result.bytes.size(), 4);
    }

    void recordListDecodesWholeEntriesOnly_data()
    {
        QTest::addColumn<char>("kind");
        QTest::newRow("'1'") << '1';
        QTest::newRow("'Q'") << 'Q';
    }

    void recordListDecodesWholeEntriesOnly()
    {
        QFETCH(char, kind);
        testing::ManualClock clock(QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC));
        const QByteArray packet = Packet(kind)
                                      .entry(1503, 3'723'000, 1503, 7'200'000, 1200, 0x0102, 0x82)
                                      .entry(3112, 0, 101, 86'399'000, 65'535, 0xFFFF, 0x05)
                                      .fill(5, 0xAA); // a partial third entry
        QCOMPARE(packet.size(), 1 + 2 * 21 + 5);

        const ActionTrackerParseResult result = parse(packet);
        QCOMPARE(result.kind, int(quint8(kind)));
        QCOMPARE(result.records.size(), 2);

        const ActionTrackerRecord &first = result.records.at(0);
        QCOMPARE(first.startDateRaw, 24 * 10'000 + 1503);
        QCOMPARE(first.startTimeMs, 3'723'000);
        QCOMPARE(first.endDateRaw, 241503);
        QCOMPARE(first.endTimeMs, 7'200'000);
        QCOMPARE(first.length, 1200 + 65'536);
        QCOMPARE(first.fileId, 0x0102);
        QCOMPARE(first.state, ActionTrackerRecordState::finished);
        QCOMPARE(first.title, QStringLiteral("15.03 01:02:03"));

        const ActionTrackerRecord &second = result.records.at(1);
        QCOMPARE(second.startDateRaw, 243112);
        QCOMPARE(second.endDateRaw, 240101);
        QCOMPARE(second.length, 65'535);
        QCOMPARE(second.fileId, 65'535);
        QCOMPARE(second.state, ActionTrackerRecordState::unknown);
        QCOMPARE(second.title, QStringLiteral("31.12 00:00:00"));
    }

    void recordStates_data()
    {
        QTest::addColumn<int>("stateByte");
        QTest::addColumn<ActionTrackerRecordState>("state");
        QTest::addColumn<int>("length");
        QTest::newRow("ready") << 0x00 << ActionTrackerRecordState::ready << 10;
        QTest::newRow("recording") << 0x01 << ActionTrackerRecordState::recording << 10;
        QTest::newRow("finished") << 0x02 << ActionTrackerRecordState::finished << 10;
        QTest::newRow("finished, long") << 0x82 << ActionTrackerRecordState::finished << 65'546;
        QTest::newRow("unknown code") << 0x05 << ActionTrackerRecordState::unknown << 10;
        QTest::newRow("recording, long") << 0x81 << ActionTrackerRecordState::recording << 65'546;
    }

    void recordStates()
    {
        QFETCH(int, stateByte);
        QFETCH(ActionTrackerRecordState, state);
        QFETCH(int, length);
        const ActionTrackerParseResult result = parse(Packet('1').entry(1503, 0, 1503, 0, 10, 1, stateByte));
        QCOMPARE(result.records.size(), 1);
        QCOMPARE(result.records.first().state, state);
        QCOMPARE(result.records.first().length, length);
    }

    void recordTitles_data()
    {
        QTest::addColumn<quint32>("dateWord");
        QTest::addColumn<quint32>("timeMs");
        QTest::addColumn<QString>("title");
        QTest::newRow("15 March") << 1503u << 3'723'000u << QStringLiteral("15.03 01:02:03");
        QTest::newRow("month 13") << 1513u << 0u << QStringLiteral("Запись");
        QTest::newRow("day 32") << 3203u << 0u << QStringLiteral("Запись");
        QTest::newRow("month 0") << 1500u << 0u << QStringLiteral("Запись");
        QTest::newRow("day 0") << 12u << 0u << QStringLiteral("Запись");
        QTest::newRow("last second of the day") << 101u << 86'399'999u << QStringLiteral("01.01 23:59:59");
    }

    void recordTitles()
    {
        QFETCH(quint32, dateWord);
        QFETCH(quint32, timeMs);
        QFETCH(QString, title);
        testing::ManualClock clock(QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC));
        const ActionTrackerParseResult result = parse(Packet('1').entry(dateWord, timeMs, dateWord, timeMs, 1, 1, 2));
        QCOMPARE(result.records.size(), 1);
        QCOMPARE(result.records.first().title, title);
        // An impossible date is kept as it came.
        QCOMPARE(result.records.first().startDateRaw, 240'000 + qint64(dateWord));
    }

    void recordListShorterThanAnEntryIsEmpty()
    {
        const ActionTrackerParseResult result = parse(Packet('1').fill(20));
        QCOMPARE(result.kind, 0x31);
        QVERIFY(result.records.isEmpty());
        QVERIFY(!result.gps);
    }

    void absoluteChunkStopsAtEndMarker()
    {
        const QByteArray packet = Packet('3')
                                      .u16(2)
                                      .u32(45'000'123)
                                      .i32(int(55.75 * scale))
                                      .i32(int(-37.5 * scale))
                                      .u32(0xFFFFFFFFu)
                                      .i32(1)
                                      .i32(1)
                                      .u32(45'001'000)
                                      .i32(int(55.0 * scale))
                                      .i32(int(37.0 * scale));
        const ActionTrackerParseResult result = parse(packet, recordStartingAt(0, 84));
        QVERIFY(result.gps);
        QCOMPARE(result.gps->chunkIndex, std::optional<int>(2));
        QCOMPARE(result.gps->progress, std::optional<double>(0.5)); // (2 + 1) x 14 / 84
        QCOMPARE(result.gps->points.size(), 1);
        const ActionTrackerGpsPoint &point = result.gps->points.first();
        QCOMPARE(point.timeMs, 45'000'123);
        QCOMPARE(point.latitude, 55.75);
        QCOMPARE(point.longitude, -37.5);
        QVERIFY(!result.gps->isLast);
        QCOMPARE(result.bytes, packet);
    }

    void absoluteChunkProgress_data()
    {
        QTest::addColumn<bool>("withRecord");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("chunkIndex");
        QTest::addColumn<std::optional<double>>("progress");
        QTest::newRow("no record") << false << 0 << 0 << std::optional<double>();
        QTest::newRow("zero length") << true << 0 << 0 << std::optional<double>();
        QTest::newRow("first chunk") << true << 140 << 0 << std::optional<double>(0.1);
        QTest::newRow("past the end clamps") << true << 14 << 9 << std::optional<double>(1.0);
    }

    void absoluteChunkProgress()
    {
        QFETCH(bool, withRecord);
        QFETCH(int, length);
        QFETCH(int, chunkIndex);
        QFETCH(std::optional<double>, progress);
        const QByteArray packet = Packet('3').u16(quint32(chunkIndex)).u32(1000).i32(6'000'000).i32(6'000'000);
        std::optional<ActionTrackerRecord> record;
        if (withRecord)
            record = recordStartingAt(0, length);
        const ActionTrackerParseResult result = parse(packet, record);
        QVERIFY(result.gps);
        QCOMPARE(result.gps->progress, progress);
        QCOMPARE(result.gps->points.size(), 1);
    }

    void truncatedAbsoluteChunkIsEmpty()
    {
        const QByteArray packet = Packet('3').u16(5).u32(1000).i32(6'000'000).fill(3);
        QCOMPARE(packet.size(), 14);
        const ActionTrackerParseResult result = parse(packet, recordStartingAt(0, 100));
        QVERIFY(result.gps);
        QVERIFY(!result.gps->chunkIndex);
        QVERIFY(!result.gps->progress);
        QVERIFY(result.gps->points.isEmpty());
    }

    void absoluteChunkIgnoresPartialPoint()
    {
        const QByteArray packet = Packet('3').u16(0).u32(1000).i32(6'000'000).i32(12'000'000).u32(2000).i32(5);
        const ActionTrackerParseResult result = parse(packet);
        QCOMPARE(result.gps->points.size(), 1);
        QCOMPARE(result.gps->points.first().longitude, 2.0);
    }

    void currentGpsTimeOfDayNearestToNow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<quint32>("timeOfDay");
        QTest::addColumn<qint64>("expected");
        const QDateTime halfPastMidnight(QDate(2024, 3, 15), QTime(0, 30), Qt::UTC);
        const QDateTime beforeMidnight(QDate(2024, 3, 15), QTime(23, 50), Qt::UTC);
        QTest::newRow("yesterday evening") << halfPastMidnight << 85'800'000u << epochMs(2024, 3, 14, 23, 50);
        QTest::newRow("a little earlier today") << halfPastMidnight << 1'200'000u << epochMs(2024, 3, 15, 0, 20);
        QTest::newRow("tomorrow morning") << beforeMidnight << 600'000u << epochMs(2024, 3, 16, 0, 10);
        QTest::newRow("zero: time of decoding") << halfPastMidnight << 0u << halfPastMidnight.toMSecsSinceEpoch();
        QTest::newRow("a whole day: time of decoding") << halfPastMidnight << 86'400'000u
                                                       << halfPastMidnight.toMSecsSinceEpoch();
    }

    void currentGpsTimeOfDayNearestToNow()
    {
        QFETCH(QDateTime, now);
        QFETCH(quint32, timeOfDay);
        QFETCH(qint64, expected);
        testing::ManualClock clock(now);
        const QByteArray packet = Packet(';').u8(0).i32(int(55.5 * scale)).i32(int(37.25 * scale)).u32(timeOfDay);
        const ActionTrackerParseResult result = parse(packet);
        QCOMPARE(result.kind, 0x3B);
        QVERIFY(result.gps);
        QCOMPARE(result.gps->points.size(), 1);
        QCOMPARE(result.gps->points.first().timeMs, expected);
        QCOMPARE(result.gps->points.first().latitude, 55.5);
        QCOMPARE(result.gps->points.first().longitude, 37.25);
        QVERIFY(!result.gps->chunkIndex);
        QVERIFY(!result.gps->progress);
    }

    // When the strict layout does not hold, candidate offsets and other scales are tried, and
    // the point is stamped with the time of decoding.
    void currentGpsLooseScan_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::newRow("13 bytes, offset 2")
            << Packet(';').u8(0).i32(int(55.5 * scale)).i32(int(37.25 * scale)).fill(3).bytes() << 55.5 << 37.25;
        QTest::newRow("zero latitude at 2, offset 3")
            << Packet(';').u8(0).u8(0).i32(int(10.0 * scale)).i32(int(20.0 * scale)).fill(4).bytes() << 10.0 << 20.0;
        QTest::newRow("1e7 scale") << Packet(';').u8(0).i32(600'000'000).i32(300'000'000).fill(4).bytes() << 60.0
                                   << 30.0;
        // 0x7F7F7F7F is out of range at every offset and every scale the trackers use.
        QTest::newRow("implausible everywhere") << Packet(';').fill(12, 0x7F).bytes() << qQNaN() << qQNaN();
    }

    void currentGpsLooseScan()
    {
        QFETCH(QByteArray, packet);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        testing::ManualClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 0), Qt::UTC));
        const ActionTrackerParseResult result = parse(packet);
        QVERIFY(result.gps);
        if (std::isnan(latitude)) {
            QVERIFY(result.gps->points.isEmpty());
            return;
        }
        QCOMPARE(result.gps->points.size(), 1);
        QCOMPARE(result.gps->points.first().latitude, latitude);
        QCOMPARE(result.gps->points.first().longitude, longitude);
        QCOMPARE(result.gps->points.first().timeMs, clock.now().toMSecsSinceEpoch());
    }

    void currentGpsWithoutPositionHasEmptyChunk()
    {
        const ActionTrackerParseResult result = parse(Packet(';').fill(16));
        QVERIFY(result.gps);
        QVERIFY(result.gps->points.isEmpty());
        QVERIFY(!result.gps->isLast);
    }

    void compressedTrack500ms()
    {
        const ActionTrackerRecord record = recordStartingAt(36'000'000, 100);
        const qint32 latitude = int(55.0 * scale);
        const qint32 longitude = int(37.0 * scale);
        const QByteArray packet = Packet('C')
                                      .u16(10)
                                      .i32(latitude)
                                      .i32(longitude)
                                      .u8(0xFF)
                                      .u8(0x01) // -8, +8
                                      .u8(0x80)
                                      .u8(0x03) // skip 3 more ticks, no point
                                      .u8(0x02)
                                      .u8(0xFE) // +16, -16
                                      .u8(0x7F); // a lone trailing byte is ignored
        const ActionTrackerParseResult result = parse(packet, record);
        QCOMPARE(result.kind, 0x43);
        QVERIFY(result.gps);
        QVERIFY(!result.gps->chunkIndex);
        const QList<ActionTrackerGpsPoint> &points = result.gps->points;
        QCOMPARE(points.size(), 3);

        QCOMPARE(points.at(0).timeMs, 36'000'000 + 10 * 500);
        QCOMPARE(points.at(0).latitude, latitude / scale);
        QCOMPARE(points.at(0).longitude, longitude / scale);

        QCOMPARE(points.at(1).timeMs, 36'005'500);
        QCOMPARE(points.at(1).latitude, (latitude - 8) / scale);
        QCOMPARE(points.at(1).longitude, (longitude + 8) / scale);

        // The escape pair took one tick of its own plus three.
        QCOMPARE(points.at(2).timeMs, 36'005'500 + 500 + 3 * 500 + 500);
        QCOMPARE(points.at(2).latitude, (latitude - 8 + 16) / scale);
        QCOMPARE(points.at(2).longitude, (longitude + 8 - 16) / scale);

        QCOMPARE(result.gps->progress, std::optional<double>(0.15)); // 3 points x 5 / 100
    }

    void compressedTrack100ms_data()
    {
        QTest::addColumn<char>("kind");
        QTest::addColumn<qint64>("firstTime");
        QTest::newRow("'D'") << 'D' << qint64(1000 + 4 * 100);
        QTest::newRow("'E' counts from 65,535 ticks") << 'E' << qint64(1000 + 6'553'500 + 4 * 100);
    }

    void compressedTrack100ms()
    {
        QFETCH(char, kind);
        QFETCH(qint64, firstTime);
        const ActionTrackerRecord record = recordStartingAt(1000, 4);
        const QByteArray packet = Packet(kind).u16(4).i32(100).i32(-100).u8(0x01).u8(0x81);
        const ActionTrackerParseResult result = parse(packet, record);
        QVERIFY(result.gps);
        const QList<ActionTrackerGpsPoint> &points = result.gps->points;
        QCOMPARE(points.size(), 2);
        QCOMPARE(points.at(0).timeMs, firstTime);
        QCOMPARE(points.at(1).timeMs, firstTime + 100);
        QCOMPARE(points.at(1).latitude, (100 + 2) / scale);
        QCOMPARE(points.at(1).longitude, (-100 - 127 * 2) / scale);
        QCOMPARE(result.gps->progress, std::optional<double>(0.5)); // 2 points / 4
    }

    void eWithZeroTickOffsetStartsAfter65535Ticks()
    {
        const ActionTrackerParseResult result = parse(Packet('E').u16(0).i32(6'000'000).i32(6'000'000),
                                                      recordStartingAt(50'000, 10));
        QCOMPARE(result.gps->points.size(), 1);
        QCOMPARE(result.gps->points.first().timeMs, 50'000 + 6'553'500);
    }

    void compressedProgressAbsentWithoutLength()
    {
        const ActionTrackerParseResult result = parse(Packet('D').u16(0).i32(1).i32(1), recordStartingAt(0, 0));
        QCOMPARE(result.gps->points.size(), 1);
        QVERIFY(!result.gps->progress);
    }

    void truncatedCompressedPacketIsEmpty_data()
    {
        QTest::addColumn<char>("kind");
        QTest::newRow("'C'") << 'C';
        QTest::newRow("'D'") << 'D';
        QTest::newRow("'E'") << 'E';
    }

    void truncatedCompressedPacketIsEmpty()
    {
        QFETCH(char, kind);
        const QByteArray packet = Packet(kind).u16(1).i32(6'000'000).u8(0).u8(0).u8(0);
        QCOMPARE(packet.size(), 10);
        const ActionTrackerParseResult result = parse(packet, recordStartingAt(0, 10));
        QVERIFY(result.gps);
        QVERIFY(result.gps->points.isEmpty());
        QVERIFY(!result.gps->progress);
    }

    // Without a download in progress a 'D' or 'E' packet carries a live position somewhere.
    void compressedKindsWithoutRecordScanForLivePosition()
    {
        testing::ManualClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 0), Qt::UTC));
        const QByteArray packet = Packet('D').u8(0).u8(0).i32(int(43.25 * scale)).i32(int(39.5 * scale)).u8(0);
        const ActionTrackerParseResult result = parse(packet);
        QCOMPARE(result.kind, 0x44);
        QVERIFY(result.gps);
        QCOMPARE(result.gps->points.size(), 1);
        QCOMPARE(result.gps->points.first().latitude, 43.25);
        QCOMPARE(result.gps->points.first().longitude, 39.5);
        QCOMPARE(result.gps->points.first().timeMs, clock.now().toMSecsSinceEpoch());

        // The same bytes during a download are a compressed track relative to the record.
        const ActionTrackerParseResult track = parse(packet, recordStartingAt(0, 10));
        QCOMPARE(track.gps->points.first().timeMs, 0);
    }

    void cWithoutRecordIsBare()
    {
        const QByteArray packet = Packet('C').u16(1).i32(6'000'000).i32(6'000'000).u8(1).u8(1);
        const ActionTrackerParseResult result = parse(packet);
        QCOMPARE(result.kind, 0x43);
        QVERIFY(!result.gps);
        QCOMPARE(result.bytes, packet);
    }

    void endOfFileIsConstant_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::newRow("one byte") << QByteArray("H");
        QTest::newRow("with trailing bytes") << Packet('H').u16(0x1234).fill(6, 0xEE).bytes();
    }

    void endOfFileIsConstant()
    {
        QFETCH(QByteArray, packet);
        const ActionTrackerParseResult result = parse(packet, recordStartingAt(0, 10));
        QCOMPARE(result.kind, 0x48);
        QVERIFY(result.endOfFile);
        QVERIFY(result.gps);
        QVERIFY(result.gps->isLast);
        QVERIFY(result.gps->points.isEmpty());
        QVERIFY(!result.gps->chunkIndex);
        QVERIFY(!result.gps->progress);
        QCOMPARE(result.bytes, QByteArray("H"));
        QCOMPARE(result.rawHex(), QStringLiteral("48"));
    }

    // Packets of another source on the same characteristic (a probe's echo, another
    // firmware's status) come back bare, with their bytes for the log.
    void foreignPacketsAreBare_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::newRow("probe reply 0x22") << Packet(0x22).fill(8, 0x11).bytes();
        QTest::newRow("heart-rate frame") << Packet(0x16).u8(72).u16(900).bytes();
        QTest::newRow("text") << QByteArray("OK\r\n");
        QTest::newRow("single unknown byte") << QByteArray(1, char(0xFF));
    }

    void foreignPacketsAreBare()
    {
        QFETCH(QByteArray, packet);
        const ActionTrackerParseResult result = parse(packet, recordStartingAt(0, 10));
        QCOMPARE(result.kind, int(quint8(packet.at(0))));
        QVERIFY(!result.battery);
        QVERIFY(!result.gps);
        QVERIFY(result.records.isEmpty());
        QVERIFY(!result.endOfFile);
        QCOMPARE(result.bytes, packet);
    }

    void readGpsCommand_data()
    {
        QTest::addColumn<int>("fileId");
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("small") << 5 << QByteArray::fromHex("4205000A");
        QTest::newRow("two bytes") << 0x1234 << QByteArray::fromHex("4234120A");
        QTest::newRow("only the low 16 bits") << 0x12345 << QByteArray::fromHex("4245230A");
    }

    void readGpsCommand()
    {
        QFETCH(int, fileId);
        QFETCH(QByteArray, command);
        QCOMPARE(ActionTrackerBleProfile::commandReadGpsByFileId(fileId), command);
    }

    void pointJsonCarriesOnlySetFields()
    {
        ActionTrackerGpsPoint point;
        point.timeMs = 1'700'000'000'123;
        point.latitude = 55.5;
        point.longitude = 37.25;
        const QJsonObject bare = point.toJson();
        QCOMPARE(bare.keys(), (QStringList{u"latitude"_qs, u"longitude"_qs, u"time_ms"_qs}));
        QCOMPARE(bare.value(u"time_ms").toInteger(), 1'700'000'000'123);

        point.speedKmh = 12.5;
        point.distanceDeltaM = 0.0;
        point.totalDistanceM = 100.25;
        point.pointIndex = 3;
        point.liveSessionId = 11;
        point.sessionId = 12;
        point.playerId = 13;
        point.breakBefore = true;
        const QJsonObject full = point.toJson();
        QCOMPARE(full.size(), 11);
        QCOMPARE(full.value(u"speed_kmh").toDouble(), 12.5);
        QVERIFY(full.contains(u"distance_delta_m"));
        QCOMPARE(full.value(u"total_distance_m").toDouble(), 100.25);
        QCOMPARE(full.value(u"point_index").toInteger(), 3);
        QCOMPARE(full.value(u"live_session_id").toInteger(), 11);
        QCOMPARE(full.value(u"session_id").toInteger(), 12);
        QCOMPARE(full.value(u"player_id").toInteger(), 13);
        QCOMPARE(full.value(u"break_before"), QJsonValue(true));
    }

    void recordJsonKeepsKeyOrder()
    {
        ActionTrackerRecord record = recordStartingAt(3'723'000, 1200);
        record.startDateRaw = 241503;
        record.endDateRaw = 241503;
        record.endTimeMs = 7'200'000;
        record.title = QStringLiteral("15.03 01:02:03");
        const QCborMap ordered = record.toOrderedJson();
        QStringList keys;
        for (auto it = ordered.begin(); it != ordered.end(); ++it)
            keys.append(it.key().toString());
        QCOMPARE(keys, (QStringList{u"file_id"_qs, u"start_date_raw"_qs, u"start_time_ms"_qs, u"end_date_raw"_qs,
                                    u"end_time_ms"_qs, u"length"_qs, u"state"_qs, u"title"_qs}));
        const QJsonObject json = record.toJson();
        QCOMPARE(json.value(u"state").toString(), QStringLiteral("finished"));
        QCOMPARE(json.value(u"length").toInt(), 1200);
        QCOMPARE(json.value(u"title").toString(), record.title);
    }

    // Callers that only hold a QVariant read the record's length and ask for its JSON.
    void recordIsReachableDynamically()
    {
        const ActionTrackerRecord record = recordStartingAt(0, 4242);
        const QMetaObject &meta = ActionTrackerRecord::staticMetaObject;
        const QMetaProperty length = meta.property(meta.indexOfProperty("length"));
        QCOMPARE(length.readOnGadget(&record).toInt(), 4242);

        QJsonObject json;
        const QMetaMethod toJson = meta.method(meta.indexOfMethod("toJson()"));
        QVERIFY(toJson.invokeOnGadget(const_cast<ActionTrackerRecord *>(&record), Q_RETURN_ARG(QJsonObject, json)));
        QCOMPARE(json.value(u"length").toInt(), 4242);
    }
};

VELMORANDA_TEST(ActionTrackerProtocolTest)
#include "action_tracker_protocol_test.moc"
