#include "presentation/tracker/widgets/tracker_heatmap.h"

#include "presentation/tracker/widgets/tracker_analytics_pitch.h"
#include "presentation/tracker/widgets/tracker_analytics_pitch_p.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double pitchLengthM = 105.0;
constexpr double pitchWidthM = 68.0;

// A position on the drawing in tenths of a metre, as its text with one decimal would give it:
// the nearest tenth, halves away from zero. Only near a half can the binary value's rounding
// matter; there the text itself decides.
int tenths(double metres)
{
    const double scaled = metres * 10.0; // 0..1050
    const int whole = int(scaled);       // the floor, for a value that is not negative
    const double fraction = scaled - whole;
    if (std::abs(fraction - 0.5) > 1e-6)
        return whole + (fraction > 0.5 ? 1 : 0);
    return int(std::lround(QString::number(metres, 'f', 1).toDouble() * 10.0));
}

double share(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

// Counts points per cell, keeping the order in which cells were first hit. Cells are found
// through a small open-addressing table sized for the points, so that a long recording costs
// one probe per point.
class HeatCounter
{
public:
    explicit HeatCounter(qsizetype expected)
    {
        // Never more cells than points, nor than the drawing has (1051 x 681).
        const qsizetype cells = std::min<qsizetype>(std::max<qsizetype>(expected, 1), 1051 * 681);
        std::size_t capacity = 64;
        while (capacity < std::size_t(cells) * 2)
            capacity <<= 1;
        m_table.assign(capacity, -1);
        m_mask = capacity - 1;
    }

    void add(double x, double y)
    {
        const int tx = tenths(share(x) * pitchLengthM);
        const int ty = tenths(share(y) * pitchWidthM);
        const int key = tx * 1024 + ty; // ty is at most 680
        if (key == m_lastKey) {
            ++m_counts[m_lastSlot];
            return;
        }
        std::size_t probe = (quint32(key) * 2654435761u) & m_mask;
        while (m_table[probe] >= 0 && m_keys.at(m_table[probe]) != key)
            probe = (probe + 1) & m_mask;
        if (m_table[probe] < 0) {
            m_table[probe] = int(m_keys.size());
            m_keys.append(key);
            m_counts.append(0);
        }
        m_lastKey = key;
        m_lastSlot = m_table[probe];
        ++m_counts[m_lastSlot];
    }

    QList<TrackerHeatPoint> cells() const
    {
        QList<TrackerHeatPoint> cells;
        cells.reserve(m_keys.size());
        for (qsizetype i = 0; i < m_keys.size(); ++i)
            cells.append(TrackerHeatPoint{(m_keys.at(i) / 1024) / 10.0, (m_keys.at(i) % 1024) / 10.0, double(m_counts.at(i))});
        return cells;
    }

private:
    std::vector<int> m_table; // slot of the cell, -1 for a free entry
    std::size_t m_mask = 0;
    QList<int> m_keys;
    QList<int> m_counts;
    int m_lastKey = -1;
    int m_lastSlot = 0;
};

} // namespace

namespace analytics {

QList<TrackerHeatPoint> heatmapFromGpsStatic(const QList<ActionTrackerGpsPoint> &points,
                                             const std::optional<TrackerFieldModel> &field)
{
    if (points.size() < 2)
        return {};
    const detail::FieldProjectionChoice choice = detail::chooseFieldProjection(points, field);
    if (choice.useField) {
        int projected = 0;
        for (const auto &projection : choice.projections)
            projected += projection ? 1 : 0;
        if (projected >= 2) {
            HeatCounter counter(projected);
            for (const auto &projection : choice.projections) {
                if (projection)
                    counter.add(projection->u, projection->v);
            }
            return counter.cells();
        }
    }
    const Bounds bounds = Bounds::fromGps(points);
    const double lonSpan = bounds.maxLon - bounds.minLon;
    const double latSpan = bounds.maxLat - bounds.minLat;
    HeatCounter counter(points.size());
    for (const ActionTrackerGpsPoint &point : points) {
        counter.add(std::clamp((point.longitude - bounds.minLon) / lonSpan, 0.0, 1.0),
                    1.0 - std::clamp((point.latitude - bounds.minLat) / latSpan, 0.0, 1.0));
    }
    return counter.cells();
}

QList<TrackerHeatPoint> heatmapFromOffsets(const QList<QPointF> &offsets)
{
    HeatCounter counter(offsets.size());
    for (const QPointF &offset : offsets)
        counter.add(offset.x(), offset.y());
    return counter.cells();
}

bool isHeatCollapsed(const QList<TrackerHeatPoint> &cells)
{
    if (cells.isEmpty())
        return false;
    if (cells.size() == 1)
        return true;
    double weight = 0.0;
    double minX = cells.first().x, maxX = minX, minY = cells.first().y, maxY = minY;
    for (const TrackerHeatPoint &cell : cells) {
        weight += cell.value;
        minX = std::min(minX, cell.x);
        maxX = std::max(maxX, cell.x);
        minY = std::min(minY, cell.y);
        maxY = std::max(maxY, cell.y);
    }
    if (!(weight > 0))
        return false;
    if (maxX - minX >= 1)
        return false;
    return maxY - minY < 1;
}

} // namespace analytics
