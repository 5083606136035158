#pragma once

#include "core/json/json_value.h"
#include "core/network/http_client.h"

#include <QCborMap>
#include <QCborValue>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The workspace data layer's own value rules: how it reads a server time, names a date, hashes
// a text into a stable id and names a JSON type in its log. JSON values themselves are read
// through the shared json:: readers.
namespace workspace_values {

// A server date-time (IsoDateTime) after the first blank of the text is replaced by "T";
// without a zone the moment is local time.
QDateTime parseServerDateTime(const QString &text);

// Year-month-day with a two-digit month and day, the year as a plain number.
QString dateText(const QDate &date);

// 32-bit FNV-1a over the UTF-16 code units of the text.
quint32 fnv1a32(QStringView text);

// "List", "String", "int", "double", "bool", "Null": the type name of a decoded JSON value.
QString jsonTypeName(const QCborValue &value);

// A file part named "file" read from a local path; none when the file cannot be read.
std::optional<MultipartField> filePart(const QString &path, const QString &fileName);
// A text field of a multipart form.
MultipartField textPart(const QString &name, const QString &value);

} // namespace workspace_values
