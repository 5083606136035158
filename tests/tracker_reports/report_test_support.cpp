#include "tests/tracker_reports/report_test_support.h"

#include "core/json/ordered_json.h"

#include <QTest>

#include <cmath>

namespace report_testing {

QCborMap object(const QByteArray &json)
{
    const auto parsed = OrderedJson::parse(json);
    if (!parsed || !parsed->isMap())
        qFatal("test JSON is no object: %s", json.constData());
    return parsed->toMap();
}

TrackerTrainingReport report(const QByteArray &json)
{
    const auto read = TrackerTrainingReport::fromJson(object(json));
    if (!read)
        qFatal("test report unreadable: %s", qPrintable(read.error()));
    return read.value();
}

double northOf(double metres)
{
    return 55.75 + metres / 6371000.0 * 180.0 / M_PI;
}

} // namespace report_testing
