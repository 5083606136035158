#include "presentation/tracker/reports/tracker_training_report_models.h"

#include "core/json/json_value.h"
#include "core/time/iso_date_time.h"
#include "presentation/tracker/models/tracker_json_readers.h"

#include <QCborArray>
#include <QCborValue>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The reader is lenient by design: any key may be missing, most values have alias keys,
// and numbers and truth values may come as texts. "A ?? B" below is the value of the first
// key that is neither absent nor null.

constexpr double pitchLengthM = 105.0;
constexpr double pitchWidthM = 68.0;

using json::firstPresentOf;
using tracker_json::nested;
using json::numberTruncatedOrIntegerText;
using json::realWithDecimalComma;

// `_s`: none gives the empty text, anything else its text form, trimmed.
QString s(const QCborValue &value)
{
    return json::presentText(value).trimmed();
}

// `_b`: a truth value as is, a number when not 0, a text "true", "1", "yes" or "ok".
bool b(const QCborValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isInteger())
        return value.toInteger() != 0;
    if (value.isDouble())
        return value.toDouble() != 0.0;
    const QString text = json::textForm(value).trimmed().toLower();
    return text == u"true" || text == u"1" || text == u"yes" || text == u"ok";
}

// `_asList`: a list as is; of an object the first present of its usual list keys when that
// is a list; anything else an empty list.
QCborArray asList(const QCborValue &value)
{
    if (value.isArray())
        return value.toArray();
    if (value.isMap()) {
        const QCborValue inner =
            json::firstPresent(value.toMap(), {u"items", u"players", u"rows", u"points", u"timeline", u"periods",
                                               u"exercises", u"zones", u"heatmap", u"data"});
        if (inner.isArray())
            return inner.toArray();
    }
    return {};
}

// `_firstPresent`: the first candidate that is present and not an empty list or object, so an
// empty list under an earlier key does not hide a later one.
QCborValue firstPresentNonEmpty(std::initializer_list<QCborValue> candidates)
{
    for (const QCborValue &candidate : candidates) {
        if (!json::isPresent(candidate))
            continue;
        if (candidate.isArray() && candidate.toArray().isEmpty())
            continue;
        if (candidate.isMap() && candidate.toMap().isEmpty())
            continue;
        return candidate;
    }
    return QCborValue(QCborSimpleType::Undefined);
}

// `_speedFromJson`: km/h when it lies above 0 and at most 36, else m/s × 3.6 under the same
// rule, else 0.
double speedFromJson(const QCborValue &kmhValue, const QCborValue &mpsValue)
{
    const auto plausible = [](double speed) { return std::isfinite(speed) && speed > 0.0 && speed <= 36.0; };
    const double kmh = realWithDecimalComma(kmhValue);
    if (plausible(kmh))
        return kmh;
    const double mps = realWithDecimalComma(mpsValue);
    const double converted = mps > 0.0 ? mps * 3.6 : 0.0;
    return plausible(converted) ? converted : 0.0;
}

// The text form of a present value, untrimmed; `fallback` when absent or null.
QString textFormOr(const QCborValue &value, const QString &fallback = {})
{
    return json::isPresent(value) ? json::textForm(value) : fallback;
}

double distanceOf(const QCborMap &object)
{
    return realWithDecimalComma(
        json::firstPresent(object, {u"distance_m", u"total_distance_m", u"distance", u"distanceMeters"}));
}

QString playerDisplayName(const QCborMap &object)
{
    const QString name =
        s(json::firstPresent(object, {u"player_name", u"full_name", u"fullName", u"fio", u"display_name", u"name"}));
    if (!name.isEmpty())
        return name;
    QStringList parts;
    for (const QString &part : {s(json::firstPresent(object, {u"last_name", u"lastName", u"surname"})),
                                s(json::firstPresent(object, {u"first_name", u"firstName"})),
                                s(json::firstPresent(object, {u"middle_name", u"middleName", u"patronymic"}))}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    const QString joined = parts.join(u' ');
    return joined.isEmpty() ? u"Игрок"_s : joined;
}

QList<TrackerTrainingPlayerRow> playerRowList(const QCborValue &value)
{
    QCborValue list = value;
    if (value.isMap())
        list = json::firstPresent(value.toMap(), {u"items", u"players", u"rows"});
    QList<TrackerTrainingPlayerRow> rows;
    if (!list.isArray())
        return rows;
    for (const QCborValue &element : list.toArray()) {
        if (element.isMap())
            rows.append(TrackerTrainingPlayerRow::fromJson(element.toMap()));
    }
    return rows;
}

// --- Small lists ---

template <class Record>
QList<Record> recordList(const QCborArray &elements)
{
    QList<Record> records;
    for (const QCborValue &element : elements) {
        if (element.isMap())
            records.append(Record::fromJson(element.toMap()));
    }
    return records;
}

QList<TrackerSpeedZone> speedZoneList(const QCborValue &value)
{
    const QCborValue list = value.isMap() ? json::firstPresent(value.toMap(), {u"items", u"zones"}) : value;
    return list.isArray() ? recordList<TrackerSpeedZone>(list.toArray()) : QList<TrackerSpeedZone>();
}

// --- Events ---

QString normalizeReportEventKind(const QString &text)
{
    const QString kind = text.trimmed().toLower();
    struct Rule
    {
        QStringView fragment;
        bool whole;
        QStringView result;
    };
    static constexpr Rule rules[] = {
        {u"sprint", false, u"sprint"}, {u"сприн", false, u"sprint"},      {u"hir", true, u"hir"},
        {u"high_intensity", false, u"hir"}, {u"high-speed", false, u"hir"}, {u"высок", false, u"hir"},
        {u"accel", false, u"accel"},   {u"ускор", false, u"accel"},       {u"decel", false, u"decel"},
        {u"brake", false, u"decel"},   {u"торм", false, u"decel"},        {u"turn", false, u"turn"},
        {u"cod", false, u"turn"},      {u"повор", false, u"turn"},        {u"gap", false, u"gps_gap"},
        {u"gps", false, u"gps_gap"},   {u"разрыв", false, u"gps_gap"},    {u"stop", false, u"stop"},
        {u"останов", false, u"stop"},
    };
    for (const Rule &rule : rules) {
        if (rule.whole ? kind == rule.fragment : kind.contains(rule.fragment))
            return rule.result.toString();
    }
    return kind.isEmpty() ? u"moment"_s : kind;
}

// A fraction as is; metres (outside -0.05..1.05) divided by the pitch's side; clamped to 0..1.
double normalizeReportEventCoord(const QCborValue &value, bool isY)
{
    double position = realWithDecimalComma(value);
    if (position < -0.05 || position > 1.05)
        position /= isY ? pitchWidthM : pitchLengthM;
    return std::clamp(position, 0.0, 1.0);
}

// --- Pitch positions and times of points ---

double pointCoord(const QCborMap &object, bool isY)
{
    const double size = isY ? pitchWidthM : pitchLengthM;
    double position = 0.0;
    const QCborValue fraction = isY ? json::firstPresent(object, {u"ny", u"field_y_norm", u"y_norm", u"field_y_pct"})
                                    : json::firstPresent(object, {u"nx", u"field_x_norm", u"x_norm", u"field_x_pct"});
    const QCborValue plain = isY ? json::firstPresent(object, {u"y", u"field_y_percent"})
                                 : json::firstPresent(object, {u"x", u"field_x_percent"});
    if (json::isPresent(fraction)) {
        position = realWithDecimalComma(fraction);
    } else if (json::isPresent(plain)) {
        position = realWithDecimalComma(plain);
        if (position < -0.05 || position > 1.05)
            position /= size;
    } else {
        position =
            realWithDecimalComma(isY ? json::firstPresent(object, {u"field_y_m", u"field_y", u"local_y", u"pos_y"})
                                     : json::firstPresent(object, {u"field_x_m", u"field_x", u"local_x", u"pos_x"}));
        if (position != 0.0 && std::abs(position) > 1.25)
            position /= size;
    }
    return std::clamp(position, 0.0, 1.0);
}

// The server's instant: with a zone suffix the moment it names, without one the written
// calendar fields taken as UTC. None for an empty text, "null" or a text that is no ISO 8601
// date or date-time.
std::optional<QDateTime> serverInstant(const QString &raw)
{
    QString text = raw.trimmed();
    if (text.isEmpty() || text == u"null")
        return std::nullopt;
    const qsizetype blank = text.indexOf(u' ');
    if (blank >= 0)
        text[blank] = u'T';
    const QDateTime instant = IsoDateTime::parse(text, Qt::UTC);
    return instant.isValid() ? std::optional<QDateTime>(instant) : std::nullopt;
}

// The epoch milliseconds of a server time text. The instant itself, so a time reads the same
// on every machine whatever its zone.
std::optional<qint64> serverTimeMs(const QString &text)
{
    const auto instant = serverInstant(text);
    if (!instant)
        return std::nullopt;
    return instant->toMSecsSinceEpoch();
}

qint64 pointTimeMs(const QCborMap &object)
{
    const qint64 direct =
        numberTruncatedOrIntegerText(json::firstPresent(object, {u"time_ms", u"timestamp_ms", u"ts_ms"}));
    if (direct > 0)
        return direct;
    const double seconds =
        realWithDecimalComma(json::firstPresent(object, {u"time_s", u"timestamp_s", u"seconds", u"t"}));
    if (seconds > 0.0)
        return std::llround(seconds * 1000.0);
    const QString text = s(json::firstPresent(object, {u"measured_at", u"created_at", u"time", u"timestamp"}));
    if (!text.isEmpty()) {
        if (const auto ms = serverTimeMs(text))
            return *ms;
    }
    return 0;
}

// --- Gathering points from the report and its players ---

QList<QCborMap> rawPlayerMaps(const QCborMap &report)
{
    QList<QCborMap> players;
    for (const QCborValue &source :
         {report.value(u"players"_s), report.value(u"player_summaries"_s), report.value(u"locomotor_players"_s),
          nested(report, u"locomotor", u"players"), nested(report, u"heart_rate", u"players"),
          nested(report, u"internal", u"players")}) {
        for (const QCborValue &element : asList(source)) {
            if (element.isMap())
                players.append(element.toMap());
        }
    }
    return players;
}

// A point of a player's own list is that player's unless it names someone itself, and the
// first point of a list begins a segment unless it says otherwise. Filled in on the read
// record rather than on a copy of the object, which would copy every point once more.
template <class Point>
Point withPlayerIdentity(Point point, const QCborMap &object, std::optional<qint64> playerId,
                         const QString &playerName, bool breakBefore)
{
    const auto absent = [&object](QStringView key) { return !json::isPresent(json::valueAt(object, key)); };
    if (playerId && *playerId > 0 && absent(u"player_id") && absent(u"playerId"))
        point.playerId = playerId;
    if (!playerName.trimmed().isEmpty() && absent(u"player_name") && absent(u"name") && absent(u"player"))
        point.playerName = playerName.trimmed();
    if constexpr (requires { point.breakBefore; }) {
        if (breakBefore && absent(u"break_before"))
            point.breakBefore = true;
    }
    return point;
}

bool hasId(const std::optional<qint64> &id)
{
    return id && *id > 0;
}

// Whose a point is: the player's id when it has one, else the name in any letter case (no name:
// the team's own points). Values, not a joined text: every point of a reply is grouped by it.
struct PointOwner
{
    qint64 playerId = 0;
    QString nameKey; // only without an id

    friend bool operator==(const PointOwner &, const PointOwner &) = default;
    friend size_t qHash(const PointOwner &owner, size_t seed = 0)
    {
        return qHashMulti(seed, owner.playerId, owner.nameKey);
    }
};

PointOwner pointOwner(const TrackerReportPoint &point)
{
    if (hasId(point.playerId))
        return {*point.playerId, QString()};
    return {0, point.playerName.trimmed().toLower()};
}

// The points of each owner in the order they come, owners in the order they first appear.
QList<QList<TrackerReportPoint>> pointsByOwner(const QList<TrackerReportPoint> &points)
{
    QHash<PointOwner, qsizetype> indexOf;
    QList<QList<TrackerReportPoint>> groups;
    for (const TrackerReportPoint &point : points) {
        auto found = indexOf.constFind(pointOwner(point));
        if (found == indexOf.constEnd()) {
            found = indexOf.insert(pointOwner(point), groups.size());
            groups.append(QList<TrackerReportPoint>());
        }
        groups[*found].append(point);
    }
    return groups;
}

QList<TrackerReportPoint> normalizeReportPointBreaks(const QList<TrackerReportPoint> &points)
{
    if (points.size() < 2)
        return points;
    QList<TrackerReportPoint> result;
    result.reserve(points.size());
    for (QList<TrackerReportPoint> &group : pointsByOwner(points)) {
        const bool timed = std::any_of(group.cbegin(), group.cend(), [](const auto &p) { return p.timeMs > 0; });
        if (timed) {
            std::stable_sort(group.begin(), group.end(),
                             [](const auto &a, const auto &c) { return a.timeMs < c.timeMs; });
        }
        for (qsizetype i = 0; i < group.size(); ++i) {
            TrackerReportPoint point = group.at(i);
            if (i == 0)
                point.breakBefore = true;
            point.identityBreakBefore = false;
            result.append(point);
        }
    }
    return result;
}

// Whether two reals read alike written with `decimals` fixed decimals; equal bits need no text.
bool sameDigits(double a, double b, int decimals)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b)
           || QString::number(a, 'f', decimals) == QString::number(b, 'f', decimals);
}

// The points of a reply without repeats. A point repeats a kept one when both name the same
// player (id, or 0 for none, and name as sent) at the same time, and agree in x and y to 5
// decimals and in speed and weight to 2. Kept points are indexed by player and time, so the
// decimals are compared only between the few points that share both.
class DistinctPoints
{
public:
    // Keeps the point unless it repeats one kept already.
    void add(const TrackerReportPoint &point)
    {
        const Moment moment{point.playerId.value_or(0), point.playerName, point.timeMs};
        const auto found = m_latestAt.constFind(moment);
        const qsizetype latest = found == m_latestAt.constEnd() ? -1 : *found;
        for (qsizetype kept = latest; kept >= 0; kept = m_earlierAtSameMoment.at(kept)) {
            if (sameFix(m_points.at(kept), point))
                return;
        }
        m_earlierAtSameMoment.append(latest);
        m_latestAt.insert(moment, m_points.size());
        m_points.append(point);
    }

    const QList<TrackerReportPoint> &points() const { return m_points; }

private:
    struct Moment
    {
        qint64 playerId;
        QString playerName;
        qint64 timeMs;

        friend bool operator==(const Moment &, const Moment &) = default;
        friend size_t qHash(const Moment &moment, size_t seed = 0)
        {
            return qHashMulti(seed, moment.playerId, moment.playerName, moment.timeMs);
        }
    };

    static bool sameFix(const TrackerReportPoint &a, const TrackerReportPoint &b)
    {
        return sameDigits(a.x, b.x, 5) && sameDigits(a.y, b.y, 5) && sameDigits(a.speedKmh, b.speedKmh, 2)
               && sameDigits(a.value, b.value, 2);
    }

    QList<TrackerReportPoint> m_points;
    QList<qsizetype> m_earlierAtSameMoment; // per kept point: the one kept before it at its moment, or -1
    QHash<Moment, qsizetype> m_latestAt;    // the latest kept point of each moment
};

// The route points (or, with `heatmap`, the heat-map points) of the report's own lists and of
// every player's, without duplicates, in segments per player.
QList<TrackerReportPoint> combinedReportPointList(const QCborMap &report, bool heatmap)
{
    DistinctPoints distinct;
    const auto add = [&distinct](const QCborValue &raw, std::optional<qint64> playerId, const QString &name) {
        bool first = true;
        for (const QCborValue &element : asList(raw)) {
            if (!element.isMap())
                continue;
            const QCborMap object = element.toMap();
            distinct.add(withPlayerIdentity(TrackerReportPoint::fromJson(object), object, playerId, name, first));
            first = false;
        }
    };
    const QList<QCborValue> reportLists =
        heatmap ? QList<QCborValue>{report.value(u"heatmap_points"_s), report.value(u"heatmap"_s),
                                                    report.value(u"heat_points"_s),
                                                    nested(report, u"maps", u"heatmap_points"),
                                                    nested(report, u"maps", u"heatmap"),
                                                    nested(report, u"heatmap", u"points"),
                                                    nested(report, u"activity_map", u"heatmap")}
                : QList<QCborValue>{report.value(u"route_points"_s), report.value(u"gps_points"_s),
                                                    report.value(u"points"_s), report.value(u"track_points"_s),
                                                    nested(report, u"maps", u"route_points"),
                                                    nested(report, u"maps", u"points"),
                                                    nested(report, u"activity_map", u"points"),
                                                    nested(report, u"route", u"points"),
                                                    nested(report, u"timeline", u"points")};
    for (const QCborValue &raw : reportLists)
        add(raw, std::nullopt, QString());
    for (const QCborMap &player : rawPlayerMaps(report)) {
        const auto playerId = json::wholeByText(json::firstPresent(player, {u"player_id", u"playerId", u"id"}));
        const QCborValue raw =
            heatmap ? json::firstPresent(player, {u"heatmap_points", u"heatmap", u"heat_points"})
                    : json::firstPresent(player, {u"route_points", u"gps_points", u"points", u"track_points",
                                                  u"timeline"});
        add(raw, playerId, playerDisplayName(player));
    }
    return normalizeReportPointBreaks(distinct.points());
}

// A heart-rate sample repeats another with the same player (id, or 0 for none, and name as
// sent), time, minute and beats.
struct HeartRateSampleKey
{
    qint64 playerId;
    QString playerName;
    qint64 timeMs;
    qint64 minute;
    qint64 bpm;

    friend bool operator==(const HeartRateSampleKey &, const HeartRateSampleKey &) = default;
    friend size_t qHash(const HeartRateSampleKey &key, size_t seed = 0)
    {
        return qHashMulti(seed, key.playerId, key.playerName, key.timeMs, key.minute, key.bpm);
    }
};

QList<TrackerHeartRatePoint> combinedHrPointList(const QCborMap &report)
{
    QList<TrackerHeartRatePoint> points;
    QSet<HeartRateSampleKey> seen;
    const auto add = [&points, &seen](const QCborValue &raw, std::optional<qint64> playerId, const QString &name) {
        for (const QCborValue &element : asList(raw)) {
            if (!element.isMap())
                continue;
            const QCborMap object = element.toMap();
            const TrackerHeartRatePoint point =
                withPlayerIdentity(TrackerHeartRatePoint::fromJson(object), object, playerId, name, false);
            if (point.bpm <= 0)
                continue;
            const HeartRateSampleKey key{point.playerId.value_or(0), point.playerName, point.timeMs, point.minute,
                                         point.bpm};
            if (seen.contains(key))
                continue;
            seen.insert(key);
            points.append(point);
        }
    };
    for (const QCborValue &raw :
         {report.value(u"heart_rate_timeline"_s), report.value(u"hr_timeline"_s), report.value(u"heartRateTimeline"_s),
          nested(report, u"heart_rate", u"timeline"), nested(report, u"hr", u"timeline"),
          nested(report, u"polar", u"timeline"), nested(report, u"internal", u"timeline")}) {
        add(raw, std::nullopt, QString());
    }
    for (const QCborMap &player : rawPlayerMaps(report)) {
        const auto playerId = json::wholeByText(json::firstPresent(player, {u"player_id", u"playerId", u"id"}));
        add(json::firstPresent(player, {u"heart_rate_timeline", u"hr_timeline", u"hr_points", u"polar_timeline"}),
            playerId, playerDisplayName(player));
    }
    const auto timeKey = [](const TrackerHeartRatePoint &point) {
        return point.timeMs > 0 ? point.timeMs : point.minute * 60000;
    };
    std::stable_sort(points.begin(), points.end(),
                     [&timeKey](const auto &a, const auto &c) { return timeKey(a) < timeKey(c); });
    return points;
}

// --- Events gathered from the reply, or rebuilt from the route ---

constexpr qsizetype maxReportEvents = 320;

QString reportEventTitle(const QString &kind)
{
    static const QHash<QString, QString> titles{
        {u"sprint"_s, u"Спринт"_s},          {u"hir"_s, u"Высокая интенсивность"_s},
        {u"accel"_s, u"Взрывное ускорение"_s}, {u"decel"_s, u"Торможение"_s},
        {u"turn"_s, u"Смена направления"_s},  {u"gps_gap"_s, u"Разрыв GPS / связи"_s},
        {u"stop"_s, u"Остановка"_s},
    };
    return titles.value(kind, u"Событие"_s);
}

QString reportEventPlayerName(const std::optional<qint64> &playerId, const QString &name,
                              const QList<TrackerTrainingPlayerRow> &rows)
{
    if (hasId(playerId)) {
        for (const auto &row : rows) {
            if (row.playerId == playerId && !row.name.trimmed().isEmpty())
                return row.name.trimmed();
        }
    }
    if (!name.trimmed().isEmpty())
        return name.trimmed();
    return hasId(playerId) ? u"Игрок "_s + QString::number(*playerId) : u"Игрок"_s;
}

// Items (route points or heart-rate samples) looked up by the time nearest to a moment: of
// the items that may belong to a player (their own and those that name nobody), the one with
// the smallest time difference, the earlier in the list on a tie. Indexed once per reading, so
// a moment costs a binary search instead of a pass over every item.
class NearestInTime
{
public:
    // `timeOf` gives an item's time, or nothing for an item without one (which lies at
    // distance 0 from every moment).
    template <class Item, class TimeOf>
    NearestInTime(const QList<Item> &items, TimeOf timeOf)
    {
        for (qsizetype i = 0; i < items.size(); ++i) {
            const std::optional<qint64> &id = items.at(i).playerId;
            const qint64 owner = id && *id > 0 ? *id : 0;
            const std::optional<qint64> time = timeOf(items.at(i));
            for (Group *group : {&m_groups[owner], &m_all}) {
                if (group->firstAny < 0)
                    group->firstAny = i;
                if (time)
                    group->timed.append({*time, i});
                else if (group->firstUntimed < 0)
                    group->firstUntimed = i;
            }
        }
        for (Group *group : groups())
            std::sort(group->timed.begin(), group->timed.end());
    }

    // The index of the nearest item within `limitMs`, or -1. `untimedMoment`: the moment
    // itself has no time, so every item lies at distance 0.
    qsizetype find(const std::optional<qint64> &playerId, qint64 timeMs, qint64 limitMs, bool untimedMoment) const
    {
        const bool ownOnly = playerId && *playerId > 0;
        Candidate best;
        const auto consider = [&](const Group *group) {
            if (!group)
                return;
            if (untimedMoment) { // every item lies at distance 0: the first one wins
                best = std::min(best, Candidate{0, group->firstAny});
                return;
            }
            if (group->firstUntimed >= 0)
                best = std::min(best, Candidate{0, group->firstUntimed});
            const auto &timed = group->timed;
            auto at = std::lower_bound(timed.begin(), timed.end(), std::pair<qint64, qsizetype>{timeMs, -1});
            if (at != timed.end() && at->first - timeMs <= limitMs)
                best = std::min(best, Candidate{at->first - timeMs, at->second});
            if (at != timed.begin()) {
                const qint64 earlierTime = std::prev(at)->first;
                auto first = std::lower_bound(timed.begin(), at, std::pair<qint64, qsizetype>{earlierTime, -1});
                if (timeMs - earlierTime <= limitMs)
                    best = std::min(best, Candidate{timeMs - earlierTime, first->second});
            }
        };
        if (ownOnly) {
            consider(groupOf(*playerId));
            consider(groupOf(0));
        } else {
            consider(&m_all);
        }
        return best.index;
    }

private:
    struct Group
    {
        QList<std::pair<qint64, qsizetype>> timed; // (time, index), sorted
        qsizetype firstUntimed = -1;
        qsizetype firstAny = -1;
    };
    struct Candidate
    {
        qint64 distance = std::numeric_limits<qint64>::max();
        qsizetype index = -1;
        bool operator<(const Candidate &other) const
        {
            return distance != other.distance ? distance < other.distance
                                              : (other.index < 0 || (index >= 0 && index < other.index));
        }
    };

    const Group *groupOf(qint64 owner) const
    {
        const auto found = m_groups.constFind(owner);
        return found == m_groups.constEnd() ? nullptr : &*found;
    }

    QList<Group *> groups()
    {
        QList<Group *> all{&m_all};
        for (Group &group : m_groups)
            all.append(&group);
        return all;
    }

    QHash<qint64, Group> m_groups; // by player id; 0 for items that name nobody
    Group m_all;
};

NearestInTime routePointIndex(const QList<TrackerReportPoint> &routePoints)
{
    return NearestInTime(routePoints, [](const TrackerReportPoint &point) {
        return point.timeMs > 0 ? std::optional<qint64>(point.timeMs) : std::nullopt;
    });
}

// Samples without any time are never near a moment: they are left out of the index.
QList<TrackerHeartRatePoint> timedSamples(const QList<TrackerHeartRatePoint> &samples)
{
    QList<TrackerHeartRatePoint> timed;
    for (const auto &sample : samples) {
        if ((sample.timeMs >= 1 ? sample.timeMs : sample.minute * 60000) >= 1)
            timed.append(sample);
    }
    return timed;
}

class NearestBpm
{
public:
    explicit NearestBpm(const QList<TrackerHeartRatePoint> &samples)
        : m_samples(timedSamples(samples))
        , m_index(m_samples, [](const TrackerHeartRatePoint &sample) {
            return std::optional<qint64>(sample.timeMs >= 1 ? sample.timeMs : sample.minute * 60000);
        })
    {
    }

    qint64 at(const std::optional<qint64> &playerId, qint64 timeMs) const
    {
        if (timeMs < 1 || m_samples.isEmpty())
            return 0;
        const qsizetype found = m_index.find(playerId, timeMs, 15000, false);
        return found < 0 ? 0 : m_samples.at(found).bpm;
    }

private:
    QList<TrackerHeartRatePoint> m_samples;
    NearestInTime m_index;
};

struct SpeedThresholds
{
    double highIntensity = 14.0;
    double sprint = 18.0;
};

// Thresholds from the report's speed zones, else from the age group in the team's name
// ("U12"), else those of adults' football.
SpeedThresholds reportEventThresholds(const QList<TrackerSpeedZone> &speedZones, const QString &teamName)
{
    SpeedThresholds byAge;
    static const QRegularExpression agePattern(u"U\\s*(\\d{1,2})"_s, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = agePattern.match(teamName);
    if (match.hasMatch()) {
        const int age = match.captured(1).toInt();
        byAge = age <= 8    ? SpeedThresholds{11.5, 14.5}
                : age <= 10 ? SpeedThresholds{12.5, 15.5}
                : age <= 12 ? SpeedThresholds{13.5, 17.0}
                : age <= 13 ? SpeedThresholds{14.0, 18.0}
                : age <= 15 ? SpeedThresholds{16.0, 20.0}
                : age <= 17 ? SpeedThresholds{18.0, 22.0}
                            : SpeedThresholds{19.8, 25.2};
    }
    const auto zoneFrom = [&speedZones](std::initializer_list<QStringView> fragments) -> std::optional<double> {
        for (const TrackerSpeedZone &zone : speedZones) {
            const QString label = zone.label.toLower();
            const bool named = std::any_of(fragments.begin(), fragments.end(),
                                           [&label](QStringView fragment) { return label.contains(fragment); });
            if (named && zone.fromKmh > 0.0)
                return zone.fromKmh;
        }
        return std::nullopt;
    };
    return {zoneFrom({u"высок", u"hir", u"hsr"}).value_or(byAge.highIntensity),
            zoneFrom({u"сприн"}).value_or(byAge.sprint)};
}

void keepNewest(QList<TrackerReportEvent> &events)
{
    std::stable_sort(events.begin(), events.end(), [](const auto &a, const auto &b) { return a.timeMs > b.timeMs; });
    if (events.size() > maxReportEvents)
        events.resize(maxReportEvents);
}

QList<TrackerReportEvent> receivedReportEvents(const QCborMap &report,
                                               const QList<TrackerHeartRatePoint> &heartRatePoints,
                                               const QList<TrackerTrainingPlayerRow> &rows,
                                               const QList<TrackerReportPoint> &routePoints)
{
    QList<TrackerReportEvent> events;
    QSet<QString> seen;
    std::optional<NearestInTime> nearestPoint; // built when the first event needs it
    const NearestBpm nearestBpm(heartRatePoints);
    for (const QCborValue &raw : {report.value(u"events"_s), report.value(u"report_events"_s),
                                  report.value(u"journal_events"_s), nested(report, u"journal", u"events"),
                                  nested(report, u"timeline", u"events")}) {
        for (const QCborValue &element : asList(raw)) {
            if (!element.isMap())
                continue;
            TrackerReportEvent event = TrackerReportEvent::fromJson(element.toMap());
            const QString key = QStringList{QString::number(event.playerId.value_or(0)), event.kind,
                                            QString::number(event.timeMs), event.id}
                                    .join(u'|');
            if (seen.contains(key))
                continue;
            seen.insert(key);
            if (!event.hasPoint && !routePoints.isEmpty()) {
                if (!nearestPoint)
                    nearestPoint.emplace(routePointIndex(routePoints));
                const qsizetype found = nearestPoint->find(event.playerId, event.timeMs, 7000, event.timeMs <= 0);
                if (found >= 0) {
                    event.x = routePoints.at(found).x;
                    event.y = routePoints.at(found).y;
                    event.hasPoint = true;
                }
            }
            event.playerName = reportEventPlayerName(event.playerId, event.playerName, rows);
            if (event.bpm < 1)
                event.bpm = nearestBpm.at(event.playerId, event.timeMs);
            events.append(event);
        }
    }
    return events;
}

// Rebuilds the moments of a reply that sends none from its route: speed bands crossed upwards,
// strong speed changes, sharp turns and gaps between fixes.
class ReportEventReconstruction
{
public:
    ReportEventReconstruction(const QList<TrackerHeartRatePoint> &heartRatePoints,
                              const QList<TrackerTrainingPlayerRow> &rows, SpeedThresholds thresholds)
        : m_nearestBpm(heartRatePoints)
        , m_rows(rows)
        , m_thresholds(thresholds)
    {
    }

    QList<TrackerReportEvent> run(const QList<TrackerReportPoint> &routePoints)
    {
        if (routePoints.size() < 2)
            return {};
        for (QList<TrackerReportPoint> &group : pointsByOwner(routePoints)) {
            std::stable_sort(group.begin(), group.end(),
                             [](const auto &a, const auto &b) { return a.timeMs < b.timeMs; });
            walk(group);
        }
        keepNewest(m_events);
        return m_events;
    }

private:
    // The pair of fixes an event is found at; its name and heart rate are looked up only for
    // an event that is kept.
    struct Moment
    {
        const TrackerReportPoint *cur;
        const TrackerReportPoint *prev;
        std::optional<qint64> playerId;
        qint64 elapsedMs;
    };

    void walk(const QList<TrackerReportPoint> &group)
    {
        qint64 start = 0;
        for (const auto &point : group) {
            if (point.timeMs > 0 && (start == 0 || point.timeMs < start))
                start = point.timeMs;
        }
        for (qsizetype i = 1; i < group.size(); ++i) {
            const TrackerReportPoint &cur = group.at(i);
            const TrackerReportPoint &prev = group.at(i - 1);
            const qint64 dt = cur.timeMs - prev.timeMs;
            if (cur.timeMs < 1 || prev.timeMs < 1 || dt < 1)
                continue;
            Moment moment;
            moment.cur = &cur;
            moment.prev = &prev;
            moment.playerId = cur.playerId ? cur.playerId : prev.playerId;
            const qint64 sinceStart = cur.timeMs - start;
            moment.elapsedMs = start >= 1 && sinceStart >= 1 ? sinceStart : 0;
            const double seconds = static_cast<double>(dt) / 1000.0;

            if (dt >= 6000 && dt <= 600000) {
                add(moment, u"gps_gap"_s, u"без новой GPS-точки %1 с"_s.arg(seconds, 0, 'f', 1), 0.0,
                    dt >= 15000 || cur.breakBefore ? u"red"_s : u"orange"_s);
            }
            if (dt > 10000)
                continue;

            const double v = cur.speedKmh;
            const double w = prev.speedKmh;
            const double a = (v - w) / 3.6 / seconds;
            const QString speedText = u"скорость %1 км/ч"_s.arg(v, 0, 'f', 1);
            const double sprint = m_thresholds.sprint;
            const double high = m_thresholds.highIntensity;
            if (v >= sprint && w < 0.94 * sprint)
                add(moment, u"sprint"_s, speedText, a, u"red"_s);
            else if (v >= high && v < sprint && w < 0.96 * high)
                add(moment, u"hir"_s, speedText, a, u"orange"_s);

            if (a >= 1.35) {
                add(moment, u"accel"_s, u"+%1 м/с² · %2 км/ч"_s.arg(a, 0, 'f', 2).arg(v, 0, 'f', 1), 0.0,
                    a >= 2.6 ? u"red"_s : u"orange"_s);
            } else if (a <= -1.35) {
                add(moment, u"decel"_s, u"%1 м/с² · %2 км/ч"_s.arg(a, 0, 'f', 2).arg(v, 0, 'f', 1), 0.0,
                    a <= -2.6 ? u"red"_s : u"orange"_s);
            }

            if (i + 1 < group.size()) {
                const TrackerReportPoint &next = group.at(i + 1);
                const double ax = cur.x - prev.x;
                const double ay = cur.y - prev.y;
                const double bx = next.x - cur.x;
                const double by = next.y - cur.y;
                const double la = std::hypot(ax, ay);
                const double lb = std::hypot(bx, by);
                if (la > 0.002 && lb > 0.002 && v >= 3.0) {
                    const double cosine = std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0);
                    const double angle = std::acos(cosine) * 180.0 / M_PI;
                    if (angle >= 30.0) {
                        add(moment, u"turn"_s, u"%1° · %2 км/ч"_s.arg(angle, 0, 'f', 0).arg(v, 0, 'f', 1), a,
                            angle >= 100.0 && v >= 10.0 ? u"red"_s : u"orange"_s);
                    }
                }
            }
        }
    }

    void add(const Moment &moment, const QString &kind, const QString &detail, double acceleration,
             const QString &severity)
    {
        const qint64 spacing = kind == u"sprint" || kind == u"hir" ? 1500 : kind == u"gps_gap" ? 5000 : 3000;
        const QString owner = QString::number(moment.playerId.value_or(0));
        const QString spacingKey = owner + u':' + kind;
        const qint64 time = moment.cur->timeMs;
        const auto last = m_lastAdded.constFind(spacingKey);
        if (last != m_lastAdded.constEnd() && time - *last < spacing)
            return;
        m_lastAdded.insert(spacingKey, time);

        TrackerReportEvent event;
        event.id = u"reconstructed:"_s + spacingKey + u':' + QString::number(time);
        event.kind = kind;
        event.title = reportEventTitle(kind);
        event.detail = detail;
        event.severity = severity;
        event.playerId = moment.playerId;
        const TrackerReportPoint &cur = *moment.cur;
        event.playerName = reportEventPlayerName(
            moment.playerId, cur.playerName.isEmpty() ? moment.prev->playerName : cur.playerName, m_rows);
        event.timeMs = time;
        event.elapsedMs = moment.elapsedMs;
        event.speedKmh = cur.speedKmh;
        event.acceleration = acceleration;
        event.bpm = m_nearestBpm.at(moment.playerId, time);
        event.x = moment.cur->x;
        event.y = moment.cur->y;
        event.hasPoint = true;
        m_events.append(event);
    }

    NearestBpm m_nearestBpm;
    const QList<TrackerTrainingPlayerRow> &m_rows;
    SpeedThresholds m_thresholds;
    QHash<QString, qint64> m_lastAdded; // spacing key → time of the last event added under it
    QList<TrackerReportEvent> m_events;
};

QList<TrackerReportEvent> combinedReportEventList(const QCborMap &report,
                                                  const QList<TrackerHeartRatePoint> &heartRatePoints,
                                                  const QList<TrackerTrainingPlayerRow> &rows,
                                                  const QList<TrackerReportPoint> &routePoints,
                                                  const QList<TrackerSpeedZone> &speedZones, const QString &teamName)
{
    QList<TrackerReportEvent> received = receivedReportEvents(report, heartRatePoints, rows, routePoints);
    if (!received.isEmpty()) {
        keepNewest(received);
        return received;
    }
    return ReportEventReconstruction(heartRatePoints, rows, reportEventThresholds(speedZones, teamName))
        .run(routePoints);
}

// --- Summary completed from the rows and points ---

TrackerReportSummary summaryWithFallbacks(TrackerReportSummary summary, const QList<TrackerTrainingPlayerRow> &rows,
                                          const QList<TrackerReportPoint> &routePoints,
                                          const QList<TrackerHeartRatePoint> &heartRatePoints)
{
    QList<TrackerTrainingPlayerRow> used;
    for (const auto &row : rows) {
        if (row.holdsData())
            used.append(row);
    }
    if (used.isEmpty())
        used = rows;
    QList<TrackerTrainingPlayerRow> heartRows;
    for (const auto &row : std::as_const(used)) {
        if (row.holdsHeartRate())
            heartRows.append(row);
    }

    const auto sum = [&used](auto field) {
        double total = 0.0;
        for (const auto &row : used)
            total += static_cast<double>(field(row));
        return total;
    };
    const auto intSum = [&used](auto field) {
        qint64 total = 0;
        for (const auto &row : used)
            total += field(row);
        return total;
    };
    const auto mean = [&used, &sum](auto field) { return used.isEmpty() ? 0.0 : sum(field) / used.size(); };
    const auto fillReal = [](double &value, auto replacement) {
        if (!(value > 0.0))
            value = replacement();
    };
    const auto fillCount = [](qint64 &value, auto replacement) {
        if (value < 1)
            value = replacement();
    };

    fillReal(summary.averageDistanceM, [&] { return mean([](const auto &r) { return r.distanceM; }); });
    fillReal(summary.totalDistanceM, [&] { return sum([](const auto &r) { return r.distanceM; }); });
    fillReal(summary.highSpeedDistanceM, [&] {
        return sum([](const auto &r) { return r.highSpeedWorkM > 0.0 ? r.highSpeedWorkM : r.v4HsrM + r.v5SprintM; });
    });
    fillReal(summary.playerLoad, [&] { return sum([](const auto &r) { return r.playerLoad; }); });
    fillReal(summary.accDecPerMin, [&] { return mean([](const auto &r) { return r.accDecPerMin; }); });
    fillReal(summary.maxSpeedKmh, [&] {
        double fastest = 0.0;
        for (const auto &point : routePoints)
            fastest = std::max(fastest, point.speedKmh);
        if (fastest > 0.0)
            return fastest;
        for (const auto &row : used)
            fastest = std::max(fastest, row.maxSpeedKmh);
        return fastest;
    });
    fillReal(summary.avgSpeedKmh, [&] {
        const double rowsMean = mean([](const auto &r) { return r.avgSpeedKmh; });
        if (rowsMean > 0.0)
            return rowsMean;
        double total = 0.0;
        int count = 0;
        for (const auto &point : routePoints) {
            if (point.speedKmh > 0.0) {
                total += point.speedKmh;
                ++count;
            }
        }
        return count > 0 ? total / count : 0.0;
    });
    fillReal(summary.distancePerMinM, [&] { return mean([](const auto &r) { return r.metersPerMin; }); });
    fillCount(summary.accelerationCount, [&] { return intSum([](const auto &r) { return r.accelerations; }); });
    fillCount(summary.decelerationCount, [&] { return intSum([](const auto &r) { return r.decelerations; }); });
    fillCount(summary.explosiveActions, [&] { return intSum([](const auto &r) { return r.explosiveActions; }); });
    fillCount(summary.sprintCount, [&] { return intSum([](const auto &r) { return r.sprintCount; }); });
    fillReal(summary.sprintDistanceM, [&] { return sum([](const auto &r) { return r.v5SprintM; }); });
    fillReal(summary.v3RunM, [&] { return sum([](const auto &r) { return r.v3RunM; }); });
    fillReal(summary.v4HsrM, [&] { return sum([](const auto &r) { return r.v4HsrM; }); });
    fillReal(summary.v5SprintM, [&] { return sum([](const auto &r) { return r.v5SprintM; }); });
    fillReal(summary.avgBpm, [&] {
        if (!heartRatePoints.isEmpty()) {
            double total = 0.0;
            for (const auto &point : heartRatePoints)
                total += static_cast<double>(point.bpm);
            const double average = total / heartRatePoints.size();
            if (average > 0.0)
                return average;
        }
        double weighted = 0.0;
        double weights = 0.0;
        for (const auto &row : std::as_const(heartRows)) {
            const double weight = row.heartRateSamplesCount >= 1 ? static_cast<double>(row.heartRateSamplesCount) : 1.0;
            weighted += row.avgBpm * weight;
            weights += weight;
        }
        return weights > 0.0 ? weighted / weights : 0.0;
    });
    fillReal(summary.maxBpm, [&] {
        double highest = 0.0;
        for (const auto &point : heartRatePoints)
            highest = std::max(highest, static_cast<double>(point.bpm));
        if (highest > 0.0)
            return highest;
        for (const auto &row : std::as_const(heartRows))
            highest = std::max(highest, row.maxBpm);
        return highest;
    });
    fillCount(summary.heartRateSamplesCount, [&] {
        if (!heartRatePoints.isEmpty())
            return static_cast<qint64>(heartRatePoints.size());
        qint64 total = 0;
        for (const auto &row : std::as_const(heartRows))
            total += row.heartRateSamplesCount;
        return total;
    });
    return summary;
}

} // namespace

// --- Records ---

bool TrackerTrainingPlayerRow::holdsData() const
{
    return distanceM > 0.0 || maxSpeedKmh > 0.0 || gpsPointsCount >= 1 || heartRateSamplesCount >= 1;
}

bool TrackerTrainingPlayerRow::holdsHeartRate() const
{
    return heartRateSamplesCount >= 1 || avgBpm > 0.0;
}

TrackerTrainingPlayerRow TrackerTrainingPlayerRow::fromJson(const QCborMap &row)
{
    const QCborValue heartValue = json::firstPresent(row, {u"heart_rate", u"hr", u"polar"});
    const QCborMap hr = heartValue.isMap() ? heartValue.toMap() : QCborMap();
    const QCborValue zonesValue =
        firstPresentOf({json::firstPresent(row, {u"hr_zones", u"zones"}), hr.value(u"zones"_s)});
    const QCborMap zones = zonesValue.isMap() ? zonesValue.toMap() : QCborMap();
    const auto h = [&hr](QStringView key) { return json::valueAt(hr, key); };

    TrackerTrainingPlayerRow result;
    result.playerId = json::wholeByText(json::firstPresent(row, {u"player_id", u"playerId", u"id"}));
    result.name = playerDisplayName(row);
    result.avatarUrl =
        s(json::firstPresent(row, {u"avatar_url", u"avatar", u"photo", u"photo_url", u"image", u"image_url"}));
    result.number = s(json::firstPresent(row, {u"number", u"shirt_number", u"game_number"}));
    result.position = s(json::firstPresent(row, {u"position", u"position_name", u"role", u"amplua"}));
    result.deviceName = s(json::firstPresent(row, {u"device_name", u"tracker_name"}));
    result.trackerUid = s(json::firstPresent(row, {u"tracker_uid", u"device_uid", u"device_mac"}));
    const QCborValue duration = json::firstPresent(row, {u"duration", u"duration_label", u"moving_time"});
    result.duration = !json::isPresent(duration) ? u"00:00:00"_s : json::textForm(duration);
    result.distanceM = realWithDecimalComma(
        json::firstPresent(row, {u"distance_m", u"total_distance_m", u"distance", u"distanceMeters"}));
    result.metersPerMin =
        realWithDecimalComma(json::firstPresent(row, {u"meters_per_min", u"distance_per_min_m", u"m_per_min"}));
    result.maxSpeedKmh = speedFromJson(json::firstPresent(row, {u"max_speed_kmh", u"max_speed", u"top_speed"}),
                                       row.value(u"max_speed_mps"_s));
    result.avgSpeedKmh = speedFromJson(json::firstPresent(row, {u"avg_speed_kmh", u"average_speed_kmh", u"avg_speed"}),
                                       row.value(u"avg_speed_mps"_s));
    result.accelerations = numberTruncatedOrIntegerText(
        json::firstPresent(row, {u"accelerations", u"acceleration_count", u"accel_count", u"acc_count"}));
    result.decelerations = numberTruncatedOrIntegerText(
        json::firstPresent(row, {u"decelerations", u"deceleration_count", u"decel_count", u"dec_count"}));
    result.accDecPerMin = realWithDecimalComma(row.value(u"acc_dec_per_min"_s));
    result.explosiveActions = numberTruncatedOrIntegerText(row.value(u"explosive_actions"_s));
    result.v3RunM = realWithDecimalComma(row.value(u"v3_run_m"_s));
    result.v4HsrM = realWithDecimalComma(json::firstPresent(row, {u"v4_hsr_m", u"v4_vsb_m"}));
    result.v5SprintM = realWithDecimalComma(json::firstPresent(row, {u"v5_sprint_m", u"sprint_distance_m"}));
    result.sprintCount = numberTruncatedOrIntegerText(row.value(u"sprint_count"_s));
    result.highSpeedWorkM =
        realWithDecimalComma(json::firstPresent(row, {u"high_speed_work_m", u"high_speed_distance_m"}));
    result.highSpeedActions =
        numberTruncatedOrIntegerText(json::firstPresent(row, {u"high_speed_actions", u"turn_count", u"cod_count"}));
    result.playerLoad = realWithDecimalComma(json::firstPresent(row, {u"player_load", u"load_score"}));
    result.hrMaxPercent = realWithDecimalComma(
        firstPresentOf({json::firstPresent(row, {u"heart_rate_max_percent", u"hr_max_percent"}), h(u"max_percent")}));
    result.hrExertion = realWithDecimalComma(
        firstPresentOf({json::firstPresent(row, {u"hr_exertion", u"heart_rate_load"}), h(u"exertion"), h(u"load")}));
    result.avgBpm = realWithDecimalComma(firstPresentOf(
        {json::firstPresent(row, {u"heart_rate_avg_bpm", u"avg_bpm"}), h(u"avg_bpm"), h(u"avg"), h(u"average_bpm")}));
    result.maxBpm = realWithDecimalComma(
        firstPresentOf({json::firstPresent(row, {u"heart_rate_max_bpm", u"max_bpm"}), h(u"max_bpm"), h(u"max")}));
    result.minBpm = realWithDecimalComma(
        firstPresentOf({json::firstPresent(row, {u"heart_rate_min_bpm", u"min_bpm"}), h(u"min_bpm"), h(u"min")}));
    result.heartRateSamplesCount = numberTruncatedOrIntegerText(
        firstPresentOf({json::firstPresent(row, {u"heart_rate_samples_count", u"samples_count"}), h(u"samples_count"),
                        h(u"samples")}));
    qint64 *zoneSamples[] = {&result.hrZ1Samples, &result.hrZ2Samples, &result.hrZ3Samples, &result.hrZ4Samples,
                             &result.hrZ5Samples};
    for (int zone = 1; zone <= 5; ++zone) {
        const QString shortKey = u"z%1"_s.arg(zone);
        *zoneSamples[zone - 1] = numberTruncatedOrIntegerText(
            firstPresentOf({row.value(u"hr_z%1_samples"_s.arg(zone)), row.value(shortKey), zones.value(shortKey)}));
    }
    result.gpsPointsCount =
        numberTruncatedOrIntegerText(json::firstPresent(row, {u"points_count", u"gps_points_count", u"samples_count"}));
    result.sessionsCount = numberTruncatedOrIntegerText(row.value(u"sessions_count"_s));
    result.hasMovement = b(row.value(u"has_movement"_s));
    return result;
}

TrackerReportSummary TrackerReportSummary::fromJson(const QCborMap &object)
{
    const QCborValue heartValue = json::firstPresent(object, {u"heart_rate", u"hr", u"polar", u"heart_rate_summary"});
    const QCborMap hr = heartValue.isMap() ? heartValue.toMap() : QCborMap();
    const auto h = [&hr](QStringView key) { return json::valueAt(hr, key); };

    TrackerReportSummary summary;
    summary.averageDistanceM =
        realWithDecimalComma(json::firstPresent(object, {u"average_distance_m", u"avg_distance_m"}));
    summary.totalDistanceM = realWithDecimalComma(json::firstPresent(object, {u"total_distance_m", u"distance_m"}));
    summary.highSpeedDistanceM = realWithDecimalComma(json::firstPresent(object, {u"high_speed_distance_m", u"hsr_m"}));
    summary.playerLoad = realWithDecimalComma(json::firstPresent(object, {u"player_load", u"load_score"}));
    summary.accDecPerMin = realWithDecimalComma(object.value(u"acc_dec_per_min"_s));
    summary.maxSpeedKmh = speedFromJson(json::firstPresent(object, {u"max_speed_kmh", u"max_speed", u"top_speed"}),
                                        object.value(u"max_speed_mps"_s));
    summary.avgSpeedKmh =
        speedFromJson(json::firstPresent(object, {u"avg_speed_kmh", u"average_speed_kmh", u"avg_speed"}),
                      object.value(u"avg_speed_mps"_s));
    summary.distancePerMinM =
        realWithDecimalComma(json::firstPresent(object, {u"distance_per_min_m", u"meters_per_min"}));
    summary.accelerationCount =
        numberTruncatedOrIntegerText(json::firstPresent(object, {u"acceleration_count", u"accelerations"}));
    summary.decelerationCount =
        numberTruncatedOrIntegerText(json::firstPresent(object, {u"deceleration_count", u"decelerations"}));
    summary.explosiveActions = numberTruncatedOrIntegerText(object.value(u"explosive_actions"_s));
    summary.sprintCount = numberTruncatedOrIntegerText(object.value(u"sprint_count"_s));
    summary.sprintDistanceM = realWithDecimalComma(object.value(u"sprint_distance_m"_s));
    summary.v3RunM = realWithDecimalComma(object.value(u"v3_run_m"_s));
    summary.v4HsrM = realWithDecimalComma(json::firstPresent(object, {u"v4_hsr_m", u"v4_vsb_m"}));
    summary.v5SprintM = realWithDecimalComma(json::firstPresent(object, {u"v5_sprint_m", u"sprint_distance_m"}));
    summary.avgBpm =
        realWithDecimalComma(firstPresentOf({json::firstPresent(object, {u"heart_rate_avg_bpm", u"avg_bpm"}),
                                             h(u"avg_bpm"), h(u"avg"), h(u"average_bpm")}));
    summary.maxBpm = realWithDecimalComma(
        firstPresentOf({json::firstPresent(object, {u"heart_rate_max_bpm", u"max_bpm"}), h(u"max_bpm"), h(u"max")}));
    summary.heartRateSamplesCount = numberTruncatedOrIntegerText(
        firstPresentOf({json::firstPresent(object, {u"heart_rate_samples_count", u"samples_count"}),
                        h(u"samples_count"), h(u"samples")}));
    return summary;
}

TrackerReportPoint TrackerReportPoint::fromJson(const QCborMap &object)
{
    TrackerReportPoint point;
    point.playerId = json::wholeByText(json::firstPresent(object, {u"player_id", u"playerId", u"id"}));
    point.playerName = s(json::firstPresent(object, {u"player_name", u"name", u"player"}));
    point.x = pointCoord(object, false);
    point.y = pointCoord(object, true);
    point.speedKmh =
        speedFromJson(json::firstPresent(object, {u"speed_kmh", u"speed_kph", u"speed"}), object.value(u"speed_mps"_s));
    point.value = realWithDecimalComma(json::firstPresent(object, {u"value", u"intensity", u"count"}), 1.0);
    point.distanceM = realWithDecimalComma(json::firstPresent(object, {u"distance_m", u"total_distance_m"}));
    point.timeMs = pointTimeMs(object);
    point.breakBefore = b(object.value(u"break_before"_s));
    point.identityBreakBefore = false;
    return point;
}

TrackerHeartRatePoint TrackerHeartRatePoint::fromJson(const QCborMap &object)
{
    TrackerHeartRatePoint point;
    point.playerId = json::wholeByText(json::firstPresent(object, {u"player_id", u"playerId", u"id"}));
    point.playerName = s(json::firstPresent(object, {u"player_name", u"name", u"player"}));
    point.timeMs = numberTruncatedOrIntegerText(json::firstPresent(object, {u"time_ms", u"timestamp_ms", u"ts_ms"}));
    if (point.timeMs < 1) {
        point.timeMs = 0;
        const QString text = s(json::firstPresent(object, {u"measured_at", u"created_at", u"time"}));
        if (!text.isEmpty()) {
            if (const auto ms = serverTimeMs(text))
                point.timeMs = *ms;
        }
    }
    point.minute = numberTruncatedOrIntegerText(json::firstPresent(object, {u"minute", u"minute_index", u"t_min"}));
    point.bpm = numberTruncatedOrIntegerText(json::firstPresent(object, {u"bpm", u"heart_rate", u"hr"}));
    point.zone = s(json::firstPresent(object, {u"hr_zone", u"zone"})).toLower();
    return point;
}

TrackerReportPoint TrackerReportPoint::withBreaks(bool newBreakBefore, bool newIdentityBreakBefore) const
{
    TrackerReportPoint point = *this;
    point.breakBefore = newBreakBefore || newIdentityBreakBefore;
    point.identityBreakBefore = newIdentityBreakBefore;
    return point;
}

TrackerSpeedZone TrackerSpeedZone::fromJson(const QCborMap &object)
{
    TrackerSpeedZone zone;
    zone.label = s(json::firstPresent(object, {u"label", u"name"}));
    zone.fromKmh = realWithDecimalComma(json::firstPresent(object, {u"from_kmh", u"min_kmh", u"from"}));
    zone.toKmh = realWithDecimalComma(json::firstPresent(object, {u"to_kmh", u"max_kmh", u"to"}));
    zone.distanceM = distanceOf(object);
    zone.pointsCount = numberTruncatedOrIntegerText(object.value(u"points_count"_s));
    return zone;
}

TrackerExercisePeriod TrackerExercisePeriod::fromJson(const QCborMap &object)
{
    TrackerExercisePeriod period;
    period.title = textFormOr(json::firstPresent(object, {u"title", u"name"}), u"Период"_s);
    period.startLabel = textFormOr(json::firstPresent(object, {u"start_label", u"start_time"}));
    period.endLabel = textFormOr(json::firstPresent(object, {u"end_label", u"end_time"}));
    period.durationSec = numberTruncatedOrIntegerText(object.value(u"duration_sec"_s));
    period.distanceM = distanceOf(object);
    period.accDecCount = numberTruncatedOrIntegerText(object.value(u"acc_dec_count"_s));
    return period;
}

TrackerMicrocyclePoint TrackerMicrocyclePoint::fromJson(const QCborMap &object)
{
    TrackerMicrocyclePoint day;
    day.label = textFormOr(json::firstPresent(object, {u"label", u"date"}));
    day.distanceM = distanceOf(object);
    day.highSpeedRunningM = realWithDecimalComma(json::firstPresent(object, {u"high_speed_running_m", u"hsr_m"}));
    day.accDec = realWithDecimalComma(json::firstPresent(object, {u"acc_dec", u"accdec"}));
    return day;
}

TrackerReportEvent TrackerReportEvent::fromJson(const QCborMap &object)
{
    const QCborValue x = json::firstPresent(object, {u"x", u"nx", u"field_x_norm"});
    const QCborValue y = json::firstPresent(object, {u"y", u"ny", u"field_y_norm"});
    const bool positioned = json::isPresent(x) && json::isPresent(y);

    TrackerReportEvent event;
    event.timeMs = numberTruncatedOrIntegerText(json::firstPresent(object, {u"time_ms", u"timestamp_ms", u"ts_ms"}));
    const QCborValue id = json::firstPresent(object, {u"event_id", u"id"});
    if (json::isPresent(id)) {
        event.id = s(id);
    } else {
        const QCborValue kind = json::firstPresent(object, {u"type", u"kind"});
        event.id = (json::isPresent(kind) ? json::textForm(kind) : u"event"_s) + u':' + QString::number(event.timeMs);
    }
    event.kind = normalizeReportEventKind(s(json::firstPresent(object, {u"kind", u"type", u"event_type"})));
    event.title = s(json::firstPresent(object, {u"title", u"label"}));
    event.detail = s(json::firstPresent(object, {u"detail", u"message", u"description"}));
    event.severity = s(object.value(u"severity"_s)).toLower();
    if (event.severity.isEmpty())
        event.severity = u"orange"_s;
    event.playerId = json::wholeByText(json::firstPresent(object, {u"player_id", u"playerId"}));
    event.playerName = s(json::firstPresent(object, {u"player_name", u"name", u"player"}));
    event.elapsedMs = numberTruncatedOrIntegerText(json::firstPresent(object, {u"elapsed_ms", u"elapsed"}));
    event.speedKmh =
        speedFromJson(json::firstPresent(object, {u"speed_kmh", u"speed_kph", u"speed"}), object.value(u"speed_mps"_s));
    event.acceleration =
        realWithDecimalComma(json::firstPresent(object, {u"acceleration_mps2", u"accel_mps2", u"acceleration"}));
    event.bpm = numberTruncatedOrIntegerText(json::firstPresent(object, {u"bpm", u"heart_rate", u"hr"}));
    if (positioned) {
        event.x = normalizeReportEventCoord(x, false);
        event.y = normalizeReportEventCoord(y, true);
    }
    event.hasPoint = positioned;
    return event;
}

Result<TrackerTrainingReport> TrackerTrainingReport::fromJson(const QCborMap &report)
{
    using Failure = Result<TrackerTrainingReport>;

    TrackerTrainingReport result;
    result.players = playerRowList(
        firstPresentOf({json::firstPresent(report, {u"players", u"player_summaries", u"locomotor_players"}),
                        nested(report, u"locomotor", u"players"), nested(report, u"heart_rate", u"players"),
                        nested(report, u"internal", u"players")}));
    result.diagnosticPlayers =
        playerRowList(json::firstPresent(report, {u"diagnostic_players", u"diagnostics", u"raw_players"}));
    const QList<TrackerTrainingPlayerRow> &rows = result.players.isEmpty() ? result.diagnosticPlayers : result.players;

    result.routePoints = combinedReportPointList(report, false);
    result.heatmapPoints = combinedReportPointList(report, true);
    result.speedZones = speedZoneList(firstPresentNonEmpty(
        {report.value(u"speed_zones"_s), report.value(u"zones"_s), nested(report, u"speed", u"zones"),
         nested(report, u"locomotor", u"speed_zones"), nested(report, u"locomotor", u"zones"),
         nested(report, u"summary", u"speed_zones")}));
    result.heartRatePoints = combinedHrPointList(report);
    const QCborValue teamName = json::firstPresent(report, {u"team_name", u"team"});
    result.teamName = textFormOr(teamName);
    result.events = combinedReportEventList(report, result.heartRatePoints, rows, result.routePoints,
                                            result.speedZones, result.teamName);

    const QCborValue summaryValue = json::firstPresent(report, {u"summary", u"totals", u"team_summary"});
    if (json::isPresent(summaryValue) && !summaryValue.isMap())
        return Failure::failure(u"summary is not an object"_s);
    const QCborMap summaryObject = !json::isPresent(summaryValue) ? report : summaryValue.toMap();
    result.summary = summaryWithFallbacks(TrackerReportSummary::fromJson(summaryObject), rows, result.routePoints,
                                          result.heartRatePoints);

    result.periods = recordList<TrackerExercisePeriod>(
        asList(firstPresentOf({json::firstPresent(report, {u"periods", u"exercises", u"drills"}),
                               nested(report, u"training", u"periods")})));
    result.microcycle = recordList<TrackerMicrocyclePoint>(
        asList(firstPresentOf({json::firstPresent(report, {u"microcycle", u"microcycle_points"}),
                               nested(report, u"microcycle", u"items")})));

    result.playersCount = numberTruncatedOrIntegerText(report.value(u"players_count"_s), rows.size());
    result.pointsCount = numberTruncatedOrIntegerText(
        json::firstPresent(report, {u"points_count", u"gps_points_count"}), result.routePoints.size());
    result.hasData = b(report.value(u"has_data"_s)) || !result.routePoints.isEmpty()
                     || !result.heartRatePoints.isEmpty()
                     || std::any_of(rows.cbegin(), rows.cend(), [](const auto &row) { return row.holdsData(); });

    result.sessionId = numberTruncatedOrIntegerText(json::firstPresent(report, {u"session_id", u"id"}));
    const QCborValue sessionIds = report.value(u"session_ids"_s);
    if (json::isPresent(sessionIds)) {
        if (!sessionIds.isArray())
            return Failure::failure(u"session_ids is not a list"_s);
        for (const QCborValue &id : sessionIds.toArray()) {
            const qint64 value = numberTruncatedOrIntegerText(id);
            if (value > 0)
                result.sessionIds.append(value);
        }
    }

    const QCborValue title = report.value(u"title"_s);
    result.title = !json::isPresent(title) ? u"Отчёт по тренировке"_s : json::textForm(title);
    const QCborValue dateLabel = json::firstPresent(report, {u"date_label", u"date", u"started_at"});
    result.dateLabel = !json::isPresent(dateLabel) ? QString() : json::textForm(dateLabel);
    result.teamId =
        numberTruncatedOrIntegerText(firstPresentOf({report.value(u"team_id"_s), nested(report, u"team", u"id")}));
    result.clubId =
        numberTruncatedOrIntegerText(firstPresentOf({report.value(u"club_id"_s), nested(report, u"club", u"id")}));
    result.logoUrl = s(firstPresentNonEmpty(
        {report.value(u"team_logo_url"_s), report.value(u"team_logo"_s), report.value(u"club_logo_url"_s),
         report.value(u"club_logo"_s), report.value(u"logo_url"_s), nested(report, u"team", u"logo_url"),
         nested(report, u"team", u"logo"), nested(report, u"club", u"logo_url"), nested(report, u"club", u"logo")}));
    result.opponent = textFormOr(report.value(u"opponent"_s));
    result.durationLabel = textFormOr(json::firstPresent(report, {u"duration_label", u"duration"}), u"00:00:00"_s);
    result.dataStatus = s(report.value(u"data_status"_s));
    return result;
}

const QList<TrackerTrainingPlayerRow> &TrackerTrainingReport::rows() const
{
    return players.isEmpty() ? diagnosticPlayers : players;
}

TrackerTrainingReport TrackerTrainingReport::empty(qint64 sessionId, const QString &teamName)
{
    TrackerTrainingReport report;
    report.sessionId = sessionId;
    if (sessionId >= 1)
        report.sessionIds = {sessionId};
    report.teamName = teamName;
    return report;
}

namespace tracker_report {

qint64 durationSeconds(const QString &text)
{
    const QStringList parts = text.trimmed().split(u':');
    const auto part = [&parts](int index) { return json::parseInteger(parts.at(index)).value_or(0); };
    if (parts.size() == 3)
        return part(0) * 3600 + part(1) * 60 + part(2);
    if (parts.size() == 2)
        return part(0) * 60 + part(1);
    return json::parseInteger(text.trimmed()).value_or(0);
}

QString durationLabel(qint64 seconds)
{
    const qint64 total = std::max<qint64>(0, seconds);
    return u"%1:%2:%3"_s.arg(total / 3600, 2, 10, QLatin1Char('0'))
        .arg((total % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

QString nameKey(const QString &name)
{
    static const QRegularExpression whiteSpace(u"\\s+"_s);
    QString key = name.trimmed().toLower();
    key.replace(u'ё', u'е');
    key.replace(whiteSpace, u" "_s);
    return key;
}

} // namespace tracker_report
