#pragma once

#include "presentation/tracker/reports/tracker_training_report_models.h"

#include <QByteArray>
#include <QCborMap>

namespace report_testing {

// A JSON object written in a test, read as the reply reader reads it (key order and number
// kinds kept).
QCborMap object(const QByteArray &json);
// The report of a JSON text; fails the calling test when it cannot be read.
TrackerTrainingReport report(const QByteArray &json);

// Latitude of a point `metres` north of 55.75° on the reader's sphere.
double northOf(double metres);

} // namespace report_testing
