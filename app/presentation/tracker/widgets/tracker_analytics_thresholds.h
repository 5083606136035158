#pragma once

#include <QString>

#include <QtGlobal>

// The fixed limits, bands, weights and scales of the tracker analytics, in one place. The
// high-intensity and sprint speeds are not among them: they are the club team's speed
// settings, which every caller passes in km/h.
struct AnalyticsThresholds
{
    // Validation of GPS steps. The limits suit the thinned tracks that the server returns
    // (about one fix a second).
    static constexpr qint64 stepGapLimitMs = 10'000;   // a longer step is never joined (exactly 10 s is)
    static constexpr double minStepDistanceM = 0.35;   // a step must be longer than this
    static constexpr double minMovingSpeedKmh = 1.5;   // and at least this fast; also where walking starts
    static constexpr double maxStepDistanceM = 80.0;   // a longer step is an outlier
    static constexpr double maxSpeedKmh = 36.0;        // a faster step is an outlier
    static constexpr double fastAccelerationBandKmh = 28.0;
    static constexpr double fastAccelerationLimitMps2 = 4.5;
    static constexpr double moderateAccelerationBandKmh = 16.0;
    static constexpr double moderateAccelerationLimitMps2 = 7.0;
    static constexpr double minTurnLegM = 1.0;         // both legs around a turn at least this long
    static constexpr double turnAngleThresholdRad = 0.75;

    // Movement bands and events.
    static constexpr double walkRunBoundaryKmh = 7.0;
    static constexpr double accelerationThresholdMps2 = 1.0;
    static constexpr double decelerationThresholdMps2 = -1.0;
    static constexpr double sprintReleaseRatio = 0.88;  // a sprint ends below this share of the threshold
    static constexpr qint64 groupSegmentLimitMs = 3'000; // a longer segment neither starts nor continues an event
    static constexpr double stopStepDistanceM = 0.45;   // a step no longer than this is standing
    static constexpr qint64 minStopDurationMs = 2'000;

    // Heart rate: lower bounds of the zones z2..z5, and the load weights of a heart-rate row.
    static constexpr int zoneZ2Bpm = 120;
    static constexpr int zoneZ3Bpm = 140;
    static constexpr int zoneZ4Bpm = 160;
    static constexpr int zoneZ5Bpm = 180;
    static constexpr double heartRateLoadAvgWeight = 1.6;
    static constexpr double heartRateLoadMaxWeight = 0.45;
    static constexpr double heartRateLoadHighZoneWeight = 2.5;

    // Training load when no load score is known.
    static constexpr double trainingLoadDistanceDivisor = 10.0;
    static constexpr double trainingLoadSprintWeight = 0.35;
    static constexpr double trainingLoadHighSpeedWeight = 0.18;
    static constexpr double trainingLoadManoeuvreWeight = 2.5;

    // Dates.
    static constexpr qint64 moscowOffsetSec = 10'800;
    static constexpr qint64 trainingMatchWindowSec = 480;
    static constexpr qint64 missingStartDifferenceSec = 86'400;

    // Radar scales: each axis is the figure over its scale, limited to 0..1.
    static constexpr double radarVolumeScaleM = 9'000.0;
    static constexpr double radarSpeedScaleKmh = 34.0;
    static constexpr double radarSprintDistanceScaleM = 650.0;
    static constexpr double radarSprintCountScale = 35.0;
    static constexpr double radarIntensityScaleM = 1'800.0;
    static constexpr double radarManoeuvreScale = 140.0;
    static constexpr double radarLoadScale = 1'000.0;

    // "z1" below 120 bpm, "z2" below 140, "z3" below 160, "z4" below 180, "z5" from 180.
    static QString heartRateZone(int bpm)
    {
        if (bpm < zoneZ2Bpm)
            return QStringLiteral("z1");
        if (bpm < zoneZ3Bpm)
            return QStringLiteral("z2");
        if (bpm < zoneZ4Bpm)
            return QStringLiteral("z3");
        if (bpm < zoneZ5Bpm)
            return QStringLiteral("z4");
        return QStringLiteral("z5");
    }

    // 1.6 x average + 0.45 x max + 2.5 x (samples in z4 and z5), at least 0.
    static double heartRateLoad(double avgBpm, int maxBpm, int highZoneSamples)
    {
        const double load = heartRateLoadAvgWeight * avgBpm + heartRateLoadMaxWeight * maxBpm
                            + heartRateLoadHighZoneWeight * highZoneSamples;
        return load < 0 ? 0.0 : load;
    }

    // distance / 10 + 0.35 x sprint distance + 0.18 x high-speed distance + 2.5 x (acc + dec).
    static double trainingLoad(double distanceM, double sprintDistanceM, double highSpeedDistanceM,
                               int accelerations, int decelerations)
    {
        return distanceM / trainingLoadDistanceDivisor + trainingLoadSprintWeight * sprintDistanceM
               + trainingLoadHighSpeedWeight * highSpeedDistanceM
               + trainingLoadManoeuvreWeight * (accelerations + decelerations);
    }
};
