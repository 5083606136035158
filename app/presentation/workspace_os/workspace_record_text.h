#pragma once

#include <QCborMap>
#include <QString>

// How the project screens show the fields of a server record that every section shares.
namespace workspace_record_text {

// An ISO 8601 date or date-time (a blank may stand for the "T") as day.month.year, the day
// and month with two digits; a text with a zone is read as that moment in UTC, one without as
// written. A text that is no such date comes back unchanged.
QString friendlyDate(const QString &text);

// The first of "file_url", "file", "url", "document_url", "pdf_url" whose trimmed text begins
// "http://" or "https://"; empty when none does.
QString fileAddress(const QCborMap &record);

} // namespace workspace_record_text
