#pragma once

#include <QDateTime>
#include <QString>

// ISO 8601 dates and date-times as the servers write them: "2025-03-14", "2025-03-14T18:30",
// "...:05.250", with "Z" or an offset ("+03:00", "+0300", "+03"); a blank may stand for the
// "T" and precede the zone. Each caller says how a text without a zone is meant (local time,
// UTC, ...), since the servers differ on it.
namespace IsoDateTime {

// The moment named by the text: with a zone, in UTC; without one, the written fields in
// `zoneless`. An invalid QDateTime for a text that is no such date.
QDateTime parse(const QString &text, Qt::TimeSpec zoneless);

} // namespace IsoDateTime
