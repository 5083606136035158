#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCborMap>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// The byte protocol of the GPS trackers spoken over the Nordic UART service: the client
// writes short commands, and every reply arrives as one notification packet whose byte 0
// names its kind. Multi-byte integers are little-endian; a coordinate is an i32 in units of
// 1/6,000,000 degree; the tracker's clock gives times of day in milliseconds.

// One GPS position. `timeMs` is epoch milliseconds, except for points decoded from a
// tracker's own recordings ('C', 'D', 'E' with a selected record), which carry the tracker's
// time of day (ms since the start of its day, possibly beyond one day for long recordings).
struct ActionTrackerGpsPoint
{
    Q_GADGET
    Q_PROPERTY(qint64 timeMs MEMBER timeMs)
    Q_PROPERTY(double latitude MEMBER latitude)
    Q_PROPERTY(double longitude MEMBER longitude)
    Q_PROPERTY(bool breakBefore MEMBER breakBefore)

public:
    qint64 timeMs = 0;
    double latitude = 0.0;
    double longitude = 0.0;
    std::optional<double> speedKmh;
    std::optional<double> distanceDeltaM;
    std::optional<double> totalDistanceM;
    std::optional<qint64> pointIndex;
    std::optional<qint64> liveSessionId;
    std::optional<qint64> sessionId;
    std::optional<qint64> playerId;
    bool breakBefore = false; // a gap lies before this point

    // "time_ms", "latitude", "longitude" always; each optional key only when set;
    // "break_before" only when true.
    Q_INVOKABLE QJsonObject toJson() const;

    friend bool operator==(const ActionTrackerGpsPoint &, const ActionTrackerGpsPoint &) = default;
};

// The state of one file on the tracker; wire codes 0, 1, 2, anything else is unknown.
enum class ActionTrackerRecordState { ready, recording, finished, unknown };

// "ready", "recording", "finished" or "unknown".
QString actionTrackerRecordStateName(ActionTrackerRecordState state);
ActionTrackerRecordState actionTrackerRecordStateFromCode(int code);

// A recording (a file) stored on the tracker.
struct ActionTrackerRecord
{
    Q_GADGET
    Q_PROPERTY(int fileId MEMBER fileId)
    Q_PROPERTY(int length MEMBER length)
    Q_PROPERTY(QString title MEMBER title)

public:
    int fileId = 0;          // 0 to 65,535: the argument of the read-GPS command
    qint64 startDateRaw = 0; // date word + (year mod 100) x 10,000, read as decimal YYDDMM
    qint64 startTimeMs = 0;  // time of day on the tracker's clock
    qint64 endDateRaw = 0;
    qint64 endTimeMs = 0;
    int length = 0; // 17 bits; the denominator of download progress
    ActionTrackerRecordState state = ActionTrackerRecordState::unknown;
    QString title; // "dd.MM hh:mm:ss", or "Запись" for an impossible date

    // All eight keys, "state" as the state's name.
    Q_INVOKABLE QJsonObject toJson() const;
    // The same keys in the wire order: "file_id", "start_date_raw", "start_time_ms",
    // "end_date_raw", "end_time_ms", "length", "state", "title".
    QCborMap toOrderedJson() const;

    friend bool operator==(const ActionTrackerRecord &, const ActionTrackerRecord &) = default;
};

struct ActionTrackerBatteryState
{
    double voltage = 0.0;  // volts
    bool gpsReady = false; // bit 0 of byte 4

    friend bool operator==(const ActionTrackerBatteryState &, const ActionTrackerBatteryState &) = default;
};

// The GPS content of one packet.
struct ActionTrackerGpsChunk
{
    std::optional<int> chunkIndex;  // absolute chunks ('3') only
    std::optional<double> progress; // 0 to 1 against the selected record's length
    QList<ActionTrackerGpsPoint> points;
    bool isLast = false; // the end-of-file result only
};

// The decoding of one notification packet.
struct ActionTrackerParseResult
{
    int kind = -1; // byte 0 of the packet; -1 for an empty packet
    std::optional<ActionTrackerBatteryState> battery;
    QList<ActionTrackerRecord> records;
    std::optional<ActionTrackerGpsChunk> gps;
    bool endOfFile = false;
    QByteArray bytes; // the packet as received ([0x48] for every end of file)

    // "21 9C 01 00 01": the bytes as upper-case hex pairs joined by single spaces.
    QString rawHex() const;
};

// Builder of the commands written to a tracker.
class ActionTrackerBleProfile
{
public:
    static constexpr char commandBatteryAndGpsState = 0x20;
    static constexpr char commandRecordList = 0x30;
    static constexpr char commandCurrentGps = 0x3A;
    static constexpr char commandReadGpsFile = 0x42;

    // 0x42, low byte of the id, high byte of the id, 0x0A. Only the low 16 bits are sent.
    static QByteArray commandReadGpsByFileId(int fileId);
};

// Decoder of tracker replies. Pure: it keeps no state and never fails on short or damaged
// packets; its only outside input is the application clock (the local year for record
// dates, UTC now for current-position times and fallback points).
class ActionZorevizIrutocolParser
{
public:
    // Reply kinds (byte 0).
    static constexpr int kindBattery = 0x21;        // '!'
    static constexpr int kindRecordList = 0x31;     // '1'
    static constexpr int kindRecordListAlt = 0x51;  // 'Q'
    static constexpr int kindAbsoluteChunk = 0x33;  // '3'
    static constexpr int kindCurrentGps = 0x3B;     // ';'
    static constexpr int kindCompressed500 = 0x43;  // 'C'
    static constexpr int kindCompressed100 = 0x44;  // 'D'
    static constexpr int kindCompressed100Late = 0x45; // 'E': ticks counted from 65,535
    static constexpr int kindEndOfFile = 0x48;      // 'H'

    // The one shared instance.
    static const ActionZorevizIrutocolParser &instance();

    // `selectedRecord` is the record whose GPS file is being downloaded: the compressed kinds
    // need its start time and every GPS kind its length for progress.
    ActionTrackerParseResult parse(QByteArrayView packet,
                                   const std::optional<ActionTrackerRecord> &selectedRecord = std::nullopt) const;
};

Q_DECLARE_METATYPE(ActionTrackerGpsPoint)
Q_DECLARE_METATYPE(ActionTrackerRecord)
Q_DECLARE_METATYPE(ActionTrackerParseResult)
