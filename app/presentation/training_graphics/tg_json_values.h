#pragma once

#include <QCborValue>
#include <QList>
#include <QString>

#include <optional>

// Readers and writers of single JSON values shared by the two element encodings of the tactics
// board. Texts, lenient reals and alias keys are read through the shared json:: readers; what
// is here reads a value the way only the board does.
namespace tgjson {

// A value that an element encoding does not tolerate; thrown while an element is read and turned
// into a failure (with the message) where the reading started.
struct ReadError
{
    QString message;
};
[[noreturn]] void fail(const QString &message);

bool isNumber(const QCborValue &value);
// A finite number as a real; a numeric text is not a number here (sizes of rectangles and
// circles, coordinates of points).
std::optional<double> realFromNumber(const QCborValue &value);
// A number truncated toward zero; a numeric text is not a number here (point indexes, font
// weight indexes).
std::optional<qint64> truncatedNumber(const QCborValue &value);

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
