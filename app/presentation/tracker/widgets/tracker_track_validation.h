#pragma once

#include "presentation/tracker/models/action_tracker_protocol.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One accepted step between two points of a track.
struct ValidatedTrackSegment
{
    int startIndex = 0;          // the step's first point (the anchor)
    int endIndex = 0;            // the step's last point
    double distanceM = 0.0;      // great-circle distance of the two points
    qint64 durationMs = 0;       // at least 1
    double speedKmh = 0.0;       // distance / seconds x 3.6
    double accelerationMps2 = 0.0; // against the previous accepted speed (0 after a reset); never NaN

    friend bool operator==(const ValidatedTrackSegment &, const ValidatedTrackSegment &) = default;
};

// The validated form of one point list: the accepted steps and the points where the track
// turns. Indexes refer to the list it was computed from.
struct ValidatedTrackCache
{
    int pointCount = 0;
    qint64 firstTimeMs = 0;
    qint64 lastTimeMs = 0;
    double lastLatitude = 0.0;
    double lastLongitude = 0.0;
    // In point order; a segment starts where the previous one ended unless a reset came between.
    QList<ValidatedTrackSegment> segments;
    // Per point: the position in `segments` of the segment that ends there, or -1.
    QList<int> segmentByEndIndex;
    // Ascending; `minimumSpeedAtTurn` holds, at the same position, the lower of the speeds of
    // the segment that ends at the turn and the one that starts there.
    QList<int> turnIndexes;
    QList<double> minimumSpeedAtTurn;
    // Per point: the distance from the point before it when validation measured that pair
    // (the anchor was the point before), else NaN; passes over neighbouring points reuse it
    // instead of measuring again.
    QList<double> distanceFromPreviousM;

    const ValidatedTrackSegment *segmentEndingAt(int index) const;
    // Every segment starts at a different point, so there is at most one.
    const ValidatedTrackSegment *segmentStartingAt(int index) const;
    bool isTurn(int index) const;
    std::optional<double> minimumSpeedAtTurnIndex(int index) const;
};

// A GPS track handed to the analytics: an immutable snapshot of a point list together with
// its validation, computed at the first request and shared by every copy of the track. A
// caller that keeps the track and passes it again gets the same validation without another
// pass; a changed point list is a new track, so a result can never belong to other points.
class ValidatedTrack
{
public:
    ValidatedTrack();
    // Implicit, so that a plain point list can be passed wherever a track is expected.
    ValidatedTrack(QList<ActionTrackerGpsPoint> points);

    const QList<ActionTrackerGpsPoint> &points() const;
    qsizetype size() const { return points().size(); }
    bool isEmpty() const { return points().isEmpty(); }
    const ActionTrackerGpsPoint &at(qsizetype index) const { return points().at(index); }

    const ValidatedTrackCache &validation() const;

private:
    struct Data;
    std::shared_ptr<Data> d;
};

// Figures of a track computed on the client from its validated segments.
struct LocalTrackAnalysis
{
    double distanceM = 0.0;
    int durationSec = 0;
    double maxSpeedKmh = 0.0;
    double avgSpeedKmh = 0.0;
    int sprintCount = 0;      // entries into the sprint band, released below 0.88 x the threshold
    double sprintDistanceM = 0.0;
    double highSpeedDistanceM = 0.0;
    int accelerations = 0;
    int decelerations = 0;
    QList<double> speeds;     // every segment's speed, in segment order

    // Fewer than 2 points give the zero analysis.
    static LocalTrackAnalysis fromPoints(const ValidatedTrack &points, double hsrKmh, double sprintKmh);
    // Great-circle (haversine) distance in metres; the earth's diameter is 12,742,000 m.
    static double distanceMeters(double lat1, double lon1, double lat2, double lon2);
};

namespace analytics {

// Movement kinds used as texts throughout the analytics.
inline const QString kindAll = QStringLiteral("all");
inline const QString kindWalk = QStringLiteral("walk");
inline const QString kindRun = QStringLiteral("run");
inline const QString kindHir = QStringLiteral("hir");
inline const QString kindSprint = QStringLiteral("sprint");
inline const QString kindAccel = QStringLiteral("accel");
inline const QString kindDecel = QStringLiteral("decel");
inline const QString kindTurn = QStringLiteral("turn");
inline const QString kindStop = QStringLiteral("stop");

// The track's validation (a copy of the shared record; its lists are implicitly shared).
ValidatedTrackCache validatedTrack(const ValidatedTrack &points);

// True when a step of this distance, speed and acceleration is rejected as a wild fix.
bool stepRejectedAsOutlier(double distanceM, double speedKmh, double accelerationMps2);

// Whether a step speed belongs to a movement band: "all" always; nothing at 0 km/h; "walk"
// below 7 km/h, "run" up to hir, "hir" up to sprint, "sprint" from sprint; the event-only kinds
// never; an unknown kind always.
bool segmentMatchesActivity(const QString &kind, double speedKmh, double hirKmh, double sprintKmh);

// Speed of the validated segment that ends at the point; 0 when none does.
double segmentSpeed(const ValidatedTrack &points, int index);

// The speeds of the segments of one band ("turn": the turn speeds; "stop": none).
QList<double> activitySpeedSamples(const ValidatedTrack &points, const QString &kind, double sprintKmh,
                                   double hirKmh);

} // namespace analytics
