#pragma once

#include <QByteArray>
#include <QCborValue>
#include <QString>

#include <optional>

// JSON text read into and written from QCborValue, for documents where QJsonValue loses
// something: QCborMap keeps the keys in the order they came, and a real number stays a real
// even when it is whole (QJsonValue turns 3.0 into the integer 3).
namespace OrderedJson {

// Parses strict JSON (RFC 8259). Nothing, with the reason in `error`, for invalid text.
std::optional<QCborValue> parse(QByteArrayView text, QString *error = nullptr);

enum class Format { Compact, Indented };

// Writes the value as JSON: map keys in insertion order, whole reals with ".0", texts
// escaped. Non-finite reals, which JSON cannot carry, are written as null.
QByteArray write(const QCborValue &value, Format format = Format::Compact);

} // namespace OrderedJson
