#pragma once

#include <QCborValue>
#include <QString>

#include <optional>

// Readers of single JSON values shared by the two element encodings of the tactics board.
namespace tgjson {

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

} // namespace tgjson
