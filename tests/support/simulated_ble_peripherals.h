#pragma once

#include "tests/support/simulated_ble_central.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>

#include <chrono>
#include <optional>

namespace testing {

// A GPS tracker that speaks the trackers' byte protocol over the Nordic UART service (or over a
// vendor service that the client has to find by its properties). Commands: 0x20 battery and GPS
// state ('!'), 0x30 record list ('1' packets of 21-byte entries), 0x3A current position (';'),
// 0x42 id-low id-high 0x0A read one file (absolute '3' chunks or compressed 'C', 'D', 'E'
// packets, then 'H'). Every reply is one notification no longer than the MTU allows.
class SimulatedGpsTracker final : public SimulatedBlePeripheral
{
    Q_OBJECT

public:
    static constexpr const char *uartService = "6E400001-B5A3-F393-E0A9-E50E24DCCA9E";
    static constexpr const char *uartWrite = "6E400002-B5A3-F393-E0A9-E50E24DCCA9E";
    static constexpr const char *uartNotify = "6E400003-B5A3-F393-E0A9-E50E24DCCA9E";
    static constexpr const char *vendorService = "0000FFE0-0000-1000-8000-00805F9B34FB";
    static constexpr const char *vendorCharacteristic = "0000FFE1-0000-1000-8000-00805F9B34FB";

    enum class Profile {
        nordicUart,                  // the Nordic UART service
        nordicUartAfterOtherService, // another service with notify and write comes first
        autoProfile,                 // one vendor service with one notify + write characteristic
        splitAcrossServices,         // notify in one service, write in another: no command pair
        noCommandPair,               // only a readable device-information service
    };

    enum class FileEncoding { absolute, compressed500ms, compressed100ms };

    struct RecordSpec
    {
        int fileId = 1;
        int dateWord = 1503;       // day x 100 + month, as the tracker stores it
        qint64 startTimeMs = 36'000'000;
        qint64 endTimeMs = 39'600'000;
        int stateCode = 2;         // 0 ready, 1 recording, 2 finished
        FileEncoding encoding = FileEncoding::compressed500ms;
        int pointCount = 40;
        int firstTick = 0;         // ticks from the record start to the first point
        int gapEvery = 0;          // a gap before every n-th point (0: none)
        int gapTicks = 3;          // extra ticks of a gap (at most 255)
        int length = -1;           // the listed length; -1 derives it from the points
        int endDateWord = -1;      // the stop's date word; -1: the same as the start's
    };

    // A point as the tracker recorded it: time on the tracker's clock and degrees.
    struct RecordedPoint
    {
        qint64 timeMs = 0;
        double latitude = 0.0;
        double longitude = 0.0;
    };

    // A moment of a scripted walk: where the tracker is at a UTC time.
    struct PathPoint
    {
        qint64 utcMs = 0;
        double latitude = 0.0;
        double longitude = 0.0;
    };

    SimulatedGpsTracker(QString id, QString name, Profile profile = Profile::nordicUart);

    Profile profile() const { return m_profile; }
    QString notifyCharacteristic() const;
    QString commandService() const;

    // State the tracker reports.
    void setBattery(double volts, bool gpsReady);
    void setPosition(double latitude, double longitude);
    // The tracker's clock runs this far ahead of UTC (negative: behind).
    void setClockOffsetMs(qint64 offsetMs) { m_clockOffsetMs = offsetMs; }
    void addRecord(const RecordSpec &spec);
    QList<RecordedPoint> recordedPoints(int fileId) const;
    int recordLength(int fileId) const;

    // A scripted walk, in time order: position requests are answered from it (linearly between
    // its moments, held before the first and after the last) instead of setPosition().
    void setPath(QList<PathPoint> path) { m_path = std::move(path); }
    std::optional<RecordedPoint> pathPositionAt(qint64 utcMs) const;
    // The tracker's own recording of its path into file `fileId`: one fix per tick of the
    // encoding from `fromUtc`, stamped on the tracker's clock (its offset included), the date
    // words those of the tracker's clock too. Until stopRecording() the file grows with the
    // test clock and is listed as recording; recordedPoints() gives what it holds now.
    void startRecording(int fileId, FileEncoding encoding, const QDateTime &fromUtc);
    void startRecording(int fileId, FileEncoding encoding = FileEncoding::compressed500ms);
    void stopRecording(const QDateTime &atUtc);
    void stopRecording();

    // Faults.
    void setReplyDelay(std::chrono::milliseconds delay) { m_replyDelay = delay; }
    void setCommandReplyDelay(quint8 command, std::chrono::milliseconds delay) { m_commandDelays.insert(command, delay); }
    void setSilent(quint8 command, bool silent = true);
    void truncateNextReply(quint8 replyKind, int length) { m_truncations.insert(replyKind, length); }
    void sendNextReplyFrom(quint8 replyKind, const QString &foreignId) { m_foreignSources.insert(replyKind, foreignId); }
    void setOmitEndOfFile(bool omit) { m_omitEndOfFile = omit; }
    // Stops streaming a file after this many packets (0: never).
    void stallFileAfterPackets(int packets) { m_stallAfterPackets = packets; }
    void setPacketInterval(std::chrono::milliseconds interval) { m_packetInterval = interval; }
    // The next reply that carries packets of this kind loses its n-th packet of that kind (n
    // from 1): that notification never reaches the client, the link stays up and the later
    // packets keep their times. Each call arms one loss; several arm successive replies.
    void loseReplyPacket(quint8 replyKind, int packetNumber) { m_losses[replyKind].append(packetNumber); }

    // Sends a packet of our own choosing (after the latency).
    void sendRaw(const QByteArray &packet, const QString &sourceId = {});

    QList<QByteArray> receivedCommands() const { return m_commands; }
    int commandCount(quint8 command) const;

    // Encoders, shared with tests that build packets by hand.
    static QByteArray batteryReply(double volts, bool gpsReady);
    static QByteArray currentPositionReply(double latitude, double longitude, qint64 timeOfDayMs);

protected:
    void onWrite(const QString &serviceUuid, const QString &characteristicUuid, const QByteArray &value) override;
    void onLinkLost() override;

private:
    struct Track
    {
        RecordSpec spec;
        QList<qint64> ticks;   // per point; compressed encodings
        QList<qint32> latUnits;
        QList<qint32> lonUnits;
        QList<RecordedPoint> points;
    };

    struct PathRecording
    {
        int fileId = 1;
        FileEncoding encoding = FileEncoding::compressed500ms;
        qint64 fromUtcMs = 0;
        std::optional<qint64> toUtcMs; // still recording while empty
    };

    void reply(quint8 command, QList<QByteArray> packets);
    // The added records, then the path recordings as they stand at the test clock's now.
    QList<Track> tracks() const;
    Track pathTrack(const PathRecording &recording) const;
    qint64 trackerTimeOfDayMs(qint64 utcMs) const;
    QList<QByteArray> recordListPackets() const;
    QList<QByteArray> filePackets(int fileId) const;
    QList<QByteArray> absolutePackets(const Track &track) const;
    QList<QByteArray> compressedPackets(const Track &track) const;

    Profile m_profile;
    double m_volts = 4.12;
    bool m_gpsReady = true;
    double m_latitude = 55.751244;
    double m_longitude = 37.618423;
    qint64 m_clockOffsetMs = 0;
    QList<Track> m_tracks;
    QList<PathPoint> m_path;
    QList<PathRecording> m_pathRecordings;

    std::chrono::milliseconds m_replyDelay{0};
    std::chrono::milliseconds m_packetInterval{20};
    QHash<quint8, std::chrono::milliseconds> m_commandDelays;
    QSet<quint8> m_silent;
    QHash<quint8, int> m_truncations;
    QHash<quint8, QString> m_foreignSources;
    bool m_omitEndOfFile = false;
    int m_stallAfterPackets = 0;
    QHash<quint8, QList<int>> m_losses;
    QList<QByteArray> m_commands;
};

// A chest belt of the standard Heart Rate service (Heart Rate Measurement 2A37, notify) with the
// Battery service (Battery Level 2A19, read). Measurements are sent when the test says so.
class SimulatedHeartRateBelt final : public SimulatedBlePeripheral
{
    Q_OBJECT

public:
    static constexpr const char *heartRateService = "0000180D-0000-1000-8000-00805F9B34FB";
    static constexpr const char *measurementCharacteristic = "00002A37-0000-1000-8000-00805F9B34FB";
    static constexpr const char *bodySensorLocation = "00002A38-0000-1000-8000-00805F9B34FB";
    static constexpr const char *batteryService = "0000180F-0000-1000-8000-00805F9B34FB";
    static constexpr const char *batteryLevel = "00002A19-0000-1000-8000-00805F9B34FB";

    struct Options
    {
        bool advertiseHeartRate = true;       // "180D" in the advertisement
        bool hasHeartRateService = true;      // a measurement characteristic exists
        bool measurementIndicates = false;    // indicate instead of notify
        std::optional<int> batteryPercent = 87; // none: no battery service
    };

    SimulatedHeartRateBelt(QString id, QString name, Options options);
    SimulatedHeartRateBelt(QString id, QString name)
        : SimulatedHeartRateBelt(std::move(id), std::move(name), Options())
    {
    }

    void setBatteryPercent(int percent) { m_options.batteryPercent = percent; }
    // Sends one Heart Rate Measurement value as given (when notifications are on).
    void sendMeasurement(const QByteArray &bytes);

    // Builds a Heart Rate Measurement: flags bit 0 for a 16-bit value, bits 1-2 for contact,
    // bit 3 for the energy field, bit 4 for RR intervals (raw 1/1024 s units).
    static QByteArray measurement(int bpm, bool sixteenBit = false, std::optional<bool> contact = std::nullopt,
                                  std::optional<int> energyKj = std::nullopt, const QList<int> &rrRaw = {});

protected:
    std::optional<QByteArray> onRead(const QString &serviceUuid, const QString &characteristicUuid) override;

private:
    Options m_options;
};

} // namespace testing
