// Feeds arbitrary JSON objects to the lenient readers of the tracker server's records and of
// training reports: whatever the shapes and types, a reader never crashes, and a pitch or a set
// of speed thresholds (the records the client writes back to the server) reads the same from
// what it wrote. A player option is not written for the server, so its writing is not a reading
// form and is left out of that check.

#include "fixed_clock.h"

#include "core/json/json_value.h"
#include "presentation/tracker/models/tracker_pro_models.h"
#include "presentation/tracker/reports/tracker_training_report_models.h"

#include <cstddef>
#include <cstdint>

using fuzzing::check;

namespace {

// Written, read back and written again: the second writing equals the first.
template <typename Record>
void checkRoundTrip(const Record &record)
{
    const QCborMap written = record.toOrderedJson();
    const Record again = Record::fromJson(written);
    check(again.toOrderedJson() == written);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::installFixedClock();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto map = json::parseObject(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!map)
        return 0;
    checkRoundTrip(TrackerFieldModel::fromJson(*map));
    (void)TrackerPlayerOption::fromJson(*map);
    checkRoundTrip(TrackerSpeedSettings::fromJson(*map));
    (void)TrackerDeviceModel::fromJson(*map);
    (void)TrackerSessionModel::fromJson(*map);
    (void)TrackerPlayerLoadRow::fromJson(*map);
    (void)TrackerHeatPoint::fromJson(*map);
    (void)TrackerDashboardModel::fromJson(*map);
    (void)TrackerTrainingPlayerRow::fromJson(*map);
    (void)TrackerReportSummary::fromJson(*map);
    (void)TrackerReportPoint::fromJson(*map);
    (void)TrackerHeartRatePoint::fromJson(*map);
    (void)TrackerTrainingReport::fromJson(*map);
    return 0;
}
