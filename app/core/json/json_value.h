#pragma once

#include <QByteArrayView>
#include <QCborMap>
#include <QCborValue>
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>

// The readers of single JSON values that every record reader composes. Values are read from
// QCborValue (parsed by OrderedJson), which keeps what the server sent: a real 12.0 stays a
// real and is not a whole number, and keys keep their order.
//
// The readers are strict where the name does not say otherwise: a real never reads as a whole
// number, a text only when it holds exactly the number. A reader that reads a value another way
// (a truncation, the text form parsed again) says so in its name.
namespace json {

using Keys = std::initializer_list<QStringView>;

// Absent (undefined), JSON null and invalid all count as no value.
bool isPresent(const QCborValue &value);
// The value under a key (undefined when absent). The key is looked up where it lies, never
// copied: readers look up dozens of alias keys for every element of large lists.
QCborValue valueAt(const QCborMap &map, QStringView key);
// The value of the first key that is present; undefined when none is.
QCborValue firstPresent(const QCborMap &map, Keys keys);

// The text form of a value: a text as it is, an integer in decimal, a real in its shortest
// decimal form that always shows a fraction or an exponent ("5.0", "28.44", "1e-7",
// "1.5e+21"), "true"/"false", "null" for null and absent, lists and maps as compact JSON.
QString textForm(const QCborValue &value);
// The text form of a present value; the empty text for absent and null.
QString presentText(const QCborValue &value);
// The trimmed text form of a present value; absent, null and the text "null" in any letter
// case give the empty text (servers write "null" for nothing).
QString cleanText(const QCborValue &value);
// The text form of a present value; nothing for absent and null.
std::optional<QString> textOf(const QCborValue &value);

// A decimal integer with an optional sign; white space around it is allowed, nothing else.
std::optional<qint64> parseInteger(QStringView text);
// A finite decimal real (sign, fraction, exponent; white space around it); not NaN, not
// infinity, not hexadecimal.
std::optional<double> parseReal(QStringView text);

// An integer, or a text holding a decimal integer. A real (12.0) is not one.
std::optional<qint64> integer(const QCborValue &value);
// The text form parsed as a whole number: an integer or a text holding one; a real 12.0 has
// the text form "12.0" and fails.
std::optional<qint64> wholeByText(const QCborValue &value);
// A finite number as a real; otherwise the text form parsed as a real.
std::optional<double> real(const QCborValue &value);
// A finite real truncated toward zero, when it fits a 64-bit integer.
std::optional<qint64> truncated(double real);
// A number truncated toward zero; a text parsed as an integer, else as a real and truncated.
std::optional<qint64> truncatedInteger(const QCborValue &value);
// A number truncated toward zero, a text only when it holds a decimal integer ("17.9" does
// not); `fallback` for anything else.
qint64 numberTruncatedOrIntegerText(const QCborValue &value, qint64 fallback = 0);
// A number as a real; anything else its text form with every "," read as "." ("12,5" is
// 12.5, as some servers write decimals); `fallback` when that is no finite real.
double realWithDecimalComma(const QCborValue &value, double fallback = 0.0);
// true/1/"1"/"true"/"yes" and false/0/"0"/"false"/"no" (texts trimmed, any case); nothing for
// anything else.
std::optional<bool> truth(const QCborValue &value);

// The first of the values that is present; undefined when none is. Alias chains that run
// through nested objects are written with it.
QCborValue firstPresentOf(std::initializer_list<QCborValue> values);

// Strict JSON in strict UTF-8: nothing for bad bytes (which the plain parse would replace
// silently) or bad JSON.
std::optional<QCborValue> parseStrictUtf8(QByteArrayView bytes);
// The same, for an object only.
std::optional<QCborMap> parseStrictUtf8Object(QByteArrayView bytes);
// Strict JSON text parsed as an object; nothing for anything else.
std::optional<QCborMap> parseObject(QByteArrayView bytes);
// The object elements of a list value, in order; nothing else is taken.
QList<QCborMap> objectElements(const QCborValue &value);

// Whether two values say the same in JSON: object keys in any order, list elements in order,
// numbers by value (an integer 3 and a real 3.0 are the same number in JSON text). Walks the
// parsed values; nothing is written out as text.
bool sameContent(const QCborValue &left, const QCborValue &right);

} // namespace json
