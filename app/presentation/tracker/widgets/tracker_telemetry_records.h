#pragma once

#include "presentation/tracker/widgets/tracker_analytics_icons.h"
#include "presentation/tracker/widgets/tracker_track_validation.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Result records of the telemetry and the replay journal that the movement inspector shows.

// The heart-rate response to a movement event.
struct MovementHrProfile
{
    std::optional<int> startBpm;
    std::optional<int> peakBpm;
    std::optional<int> after30sBpm; // 30 s after the event's end

    bool hasPositiveValue() const;
    // "HR старт 120 · пик 168 · +30с 140 · восст. −28 bpm" with the parts that apply.
    QString label() const;

    friend bool operator==(const MovementHrProfile &, const MovementHrProfile &) = default;
};

// One entry of the replay journal.
struct ReplayJournalEvent
{
    QString id;
    QString source;    // "live" or "reconstructed"
    QString kind;      // a movement kind code, "gps_gap", "gps", "hr" or "moment"
    QString title;
    QString detail;
    qint64 timeMs = 0; // epoch ms
    std::optional<qint64> playerId;
    QString playerName;
    QString severity;  // "red" or "orange"
    double speedKmh = 0.0;
    qint64 elapsedMs = 0; // since the player's track started
    double accelerationMps2 = 0.0;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<MovementHrProfile> hrProfile;

    // Both coordinates present and finite, |latitude| <= 90, |longitude| <= 180.
    bool hasCoordinates() const;
    bool isRed() const;

    friend bool operator==(const ReplayJournalEvent &, const ReplayJournalEvent &) = default;
};

// A key moment of the telemetry.
struct TelemetryKeyMoment
{
    qint64 timeMs = 0;
    QString title;
    QString detail;
    AnalyticsIcon icon = AnalyticsIcon::bolt;
    double score = 0.0; // higher is more important

    // "time_ms", "elapsed_ms" (time - startMs, at least 0), "title", "detail", "score".
    QJsonObject toJson(qint64 startMs) const;

    friend bool operator==(const TelemetryKeyMoment &, const TelemetryKeyMoment &) = default;
};

// One of the 18 pitch sectors (6 columns along the pitch, 3 rows across).
struct TelemetrySectorMetric
{
    int column = 0; // 0..5
    int row = 0;    // 0..2
    double distanceM = 0.0;
    double maxSpeedKmh = 0.0;
    int sprints = 0;
    int turns = 0;

    friend bool operator==(const TelemetrySectorMetric &, const TelemetrySectorMetric &) = default;
};

// The best step speeds early and late in a track: the top speed's drop shows fatigue.
struct MovementFatigue
{
    double earlyPeakKmh = 0.0; // of validated steps ending in the first quarter of the time span
    double latePeakKmh = 0.0;  // of those ending in the last quarter

    static MovementFatigue fromPoints(const ValidatedTrack &points);
    // "+5.0%" / "-10.0%" of the late peak against the early one; "—" without an early peak.
    QString deltaLabel() const;

    friend bool operator==(const MovementFatigue &, const MovementFatigue &) = default;
};

// The GPS quality of a point list.
struct TelemetryConfidence
{
    double qualityPercent = 0.0; // 0..100
    int gaps = 0;                // steps longer than 3,200 ms
    int droppedJumps = 0;        // steps faster than 36 km/h
};

// Change in percent (-99..99) of a pace score of the second half against the first.
struct TelemetryDelta
{
    double percent = 0.0;
    QString label() const; // "+3.5%", "-12.0%"
};

// Change in percent (-99..99) of the high-speed metres per minute of the last quarter against
// the first.
struct TelemetryDegradation
{
    double percent = 0.0;
    QString label() const;
};

// The shape of the players at the cursor.
struct TelemetryTeamShape
{
    int players = 0;
    double longSideM = 0.0;
    double shortSideM = 0.0;
    double compactnessPercent = 0.0; // 0..100
};

// The weather at the training.
struct TelemetryWeatherSnapshot
{
    double temperatureC = 0.0;
    double apparentTemperatureC = 0.0;
    double humidityPercent = 0.0;
    double windMps = 0.0;
    double precipitationMm = 0.0;
};
