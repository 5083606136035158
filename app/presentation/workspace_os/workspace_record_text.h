#pragma once

#include <QCborMap>
#include <QDate>
#include <QString>

#include <optional>

// How the project screens show the fields of a server record that every section shares.
namespace workspace_record_text {

// The day of an ISO 8601 date or date-time (a blank may stand for the "T"): a text with a zone
// is read as that moment in UTC, one without as written. None for a text that is no such date.
std::optional<QDate> dayOf(const QString &text);

// The day of `text` as day.month.year, the day and month with two digits; a text that is no
// such date comes back unchanged.
QString friendlyDate(const QString &text);

// The first of "file_url", "file", "url", "document_url", "pdf_url" whose trimmed text begins
// "http://" or "https://"; empty when none does.
QString fileAddress(const QCborMap &record);

} // namespace workspace_record_text
