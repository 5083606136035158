#pragma once

#include "core/network/http_client.h"

#include <QCborMap>
#include <QCborValue>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

// Readers shared by the workspace data layer. Records are QCborMap so that a row keeps the
// key order and the integer-versus-real distinction it arrived with: several readers print a
// value and parse the print, where a real 3.0 ("3.0") is not the integer 3.
namespace workspace_values {

// Absent (undefined) and JSON null both count as "no value".
bool isPresent(const QCborValue &value);

// The printed form of a value: a text as it is, integers in decimal, reals with a fraction
// ("3.0", "28.44"), true/false, "null" for null and absent, lists and maps as compact JSON.
QString textForm(const QCborValue &value);

// The printed form of a present value; the empty text for absent and null.
QString presentText(const QCborValue &value);

// The value of the first key that is present and not null; undefined when none is.
QCborValue firstPresent(const QCborMap &map, std::initializer_list<QStringView> keys);

// A decimal integer with an optional sign, nothing else (the text is not trimmed here).
std::optional<qint64> parseInteger(QStringView text);

// Whole-number reading: absent or null reads as the empty text, any other value as its
// printed form; trimmed and parsed as a decimal integer.
std::optional<qint64> wholeNumber(const QCborValue &value);

// An ISO 8601 date or date-time: "2025-03-14", "2025-03-14T18:30", "...:05.250",
// with "Z" or an offset ("+03:00", "+0300", "+03"); a blank may stand for the "T".
// Without a zone the moment is local time; with one it is given in UTC. Invalid: none.
QDateTime parseDateTime(const QString &text);

// The same after the first blank of the text is replaced by "T".
QDateTime parseServerDateTime(const QString &text);

// Year-month-day with a two-digit month and day, the year as a plain number.
QString dateText(const QDate &date);

// 32-bit FNV-1a over the UTF-16 code units of the text.
quint32 fnv1a32(QStringView text);

// Strict JSON text to a value; nothing for text that is not JSON.
std::optional<QCborValue> parseJson(const QString &text, QString *error = nullptr);
std::optional<QCborValue> parseJsonBytes(const QByteArray &bytes, QString *error = nullptr);
// A JSON object as a map; nothing for anything else.
std::optional<QCborMap> parseJsonObject(const QString &text);
QByteArray writeJson(const QCborValue &value);

// "List", "String", "int", "double", "bool", "Null": the type name of a decoded JSON value.
QString jsonTypeName(const QCborValue &value);

// The Russian text for a 2xx reply whose body is not JSON: empty, an HTML page or other text.
QString unreadableBodyMessage(const HttpResponse &response);

// Copies the JSON-object elements of a list value, in order.
QList<QCborMap> objectElements(const QCborValue &value);

// A file part named "file" read from a local path; none when the file cannot be read.
std::optional<MultipartField> filePart(const QString &path, const QString &fileName);
// A text field of a multipart form.
MultipartField textPart(const QString &name, const QString &value);

} // namespace workspace_values
