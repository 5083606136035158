#pragma once

#include <QCborValue>
#include <QList>
#include <QString>

#include <optional>

// Readers and writers of single JSON values shared by the two element encodings of the tactics
// board.
namespace tgjson {

// A value that an element encoding does not tolerate; thrown while an element is read and turned
// into a failure (with the message) where the reading started.
struct ReadError
{
    QString message;
};
[[noreturn]] void fail(const QString &message);

bool isNumber(const QCborValue &value);
// Null or missing.
bool isAbsent(const QCborValue &value);
// The text form of any value: texts as they are, numbers in decimal (a whole real with
// ".0"), truth values as "true"/"false", null and missing as the empty text.
QString textForm(const QCborValue &value);
// A finite real from a decimal text (sign, fraction, exponent, blanks around it); not NaN or
// infinity, not hexadecimal.
std::optional<double> parseReal(const QString &text);
// A decimal integer text (blanks around it allowed).
std::optional<qint64> parseInteger(const QString &text);
// An integer or a finite real as a real; nothing otherwise.
std::optional<double> finiteNumber(const QCborValue &value);
// A finite real truncated toward zero, when it fits a 64-bit integer.
std::optional<qint64> truncatedInteger(double value);
// A finite number, or the finite real of a numeric text; the fallback otherwise.
double realFromJson(const QCborValue &value, double fallback);

// The finite numbers of a list, numeric texts included and anything else skipped; nothing for a
// value that is no list or a list without numbers.
std::optional<QList<double>> realListFromJson(const QCborValue &value);
// The list, or null for none.
QCborValue realListToJson(const std::optional<QList<double>> &list);

// An ARGB colour from the low 32 bits of an integer, and back as a JSON integer.
quint32 colorBits(qint64 value);
QCborValue colorToJson(quint32 color);

// A selected point index: -1 when absent, an integer or a real truncated toward zero (clamped
// to int); fails for any other value.
int pointIndexFromJson(const QCborValue &value);

} // namespace tgjson
