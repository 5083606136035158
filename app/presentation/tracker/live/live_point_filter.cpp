#include "presentation/tracker/live/live_point_filter.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double earthDiameterM = 12'742'000.0;
constexpr double minMoveM = 0.35;
constexpr double minMoveKmh = 1.5;
constexpr double maxMoveKmh = 36.0;
constexpr double jumpM = 300.0;
constexpr double pauseRestartS = 10.0;

} // namespace

bool LivePointFilter::hasFix(double latitude, double longitude)
{
    return std::abs(latitude) >= 0.000001 || std::abs(longitude) >= 0.000001;
}

double LivePointFilter::distanceM(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double pi = std::numbers::pi;
    const double dLat = std::sin((lat2 - lat1) * pi / 360.0);
    const double dLon = std::sin((lon2 - lon1) * pi / 360.0);
    const double a = dLat * dLat + std::cos(lat1 * pi / 180.0) * std::cos(lat2 * pi / 180.0) * dLon * dLon;
    return std::atan2(std::sqrt(a), std::sqrt(1.0 - a)) * earthDiameterM;
}

LivePointFilter::Verdict LivePointFilter::judge(const std::optional<Anchor> &anchor, double latitude,
                                                double longitude, qint64 timeMs)
{
    Verdict verdict;
    const auto acceptAsAnchor = [&verdict] {
        verdict.accepted = true;
        verdict.becomesAnchor = true;
    };
    if (!anchor) {
        acceptAsAnchor();
        return verdict;
    }
    const double d = distanceM(anchor->latitude, anchor->longitude, latitude, longitude);
    const double dt = double(timeMs - anchor->timeMs) / 1000.0;
    if (dt <= 0) {
        verdict.rejectReason = QStringLiteral("GPS-время дублировано/откатилось — точка отброшена");
        return verdict;
    }
    if (dt >= pauseRestartS) {
        // A long pause restarts the measurement: nothing is known about the way in between.
        acceptAsAnchor();
        return verdict;
    }
    if (d >= jumpM) {
        verdict.rejectReason = QStringLiteral("GPS-телепорт координаты отброшен");
        return verdict;
    }
    const double v = d / dt * 3.6;
    verdict.rawSpeedKmh = std::isfinite(v) ? v : 0.0;
    if (std::isfinite(v) && d >= minMoveM && v >= minMoveKmh && v <= maxMoveKmh) {
        acceptAsAnchor();
        verdict.counted = true;
        verdict.speedKmh = v;
        verdict.distanceM = d;
        return verdict;
    }
    if (!std::isfinite(v) || v < 0 || (d >= minMoveM && v >= minMoveKmh)) {
        verdict.rejectReason = QStringLiteral("GPS-выброс скорости отброшен без сдвига опоры");
        return verdict;
    }
    acceptAsAnchor(); // standing: the anchor follows, nothing is counted
    return verdict;
}
