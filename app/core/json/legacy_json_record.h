#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// Lenient readers of server JSON: numbers may arrive as integers, reals or texts, truth
// values as true/1/"1"/"true"/"yes" (and their negatives), and a field under one of several
// alias keys. QJsonValue keeps a whole real (3.0) as the integer 3; documents where that
// difference matters are read with OrderedJson instead.
namespace legacy_json {

// True for a whole JSON number (QJsonValue holds it as qint64).
bool isIntegerValue(const QJsonValue &value);

// An integer from an integer, a finite real (truncated toward zero) or a text holding either.
std::optional<qint64> toInteger(const QJsonValue &value);
// A finite real from a number or a text holding one.
std::optional<double> toReal(const QJsonValue &value);
// The text of a text, number or boolean; nothing for null, arrays and objects.
std::optional<QString> toText(const QJsonValue &value);
// true/1/"1"/"true"/"yes" and false/0/"0"/"false"/"no" (texts compared trimmed, any case).
std::optional<bool> toBool(const QJsonValue &value);

// Parses text as a JSON object; nothing when it is not one.
std::optional<QJsonObject> parseObject(const QByteArray &bytes);

} // namespace legacy_json

// A server record read through alias keys. The first alias present with a usable value wins.
class LegacyJsonRecord
{
public:
    LegacyJsonRecord() = default;
    LegacyJsonRecord(QJsonObject object);

    const QJsonObject &object() const { return m_object; }

    // The first alias whose value is present and not null.
    QJsonValue value(std::initializer_list<QStringView> keys) const;
    bool has(std::initializer_list<QStringView> keys) const;

    std::optional<qint64> integer(std::initializer_list<QStringView> keys) const;
    qint64 integerOr(std::initializer_list<QStringView> keys, qint64 fallback) const;
    std::optional<double> real(std::initializer_list<QStringView> keys) const;
    double realOr(std::initializer_list<QStringView> keys, double fallback) const;
    std::optional<bool> boolean(std::initializer_list<QStringView> keys) const;
    bool flag(std::initializer_list<QStringView> keys, bool fallback = false) const;
    // Text of the first alias with a text-like value, trimmed; `fallback` when none.
    QString text(std::initializer_list<QStringView> keys, const QString &fallback = {}) const;
    // A server id (number or text); 0 when absent or not a whole number.
    qint64 id(std::initializer_list<QStringView> keys) const;

    LegacyJsonRecord record(std::initializer_list<QStringView> keys) const;
    QJsonArray array(std::initializer_list<QStringView> keys) const;
    QList<LegacyJsonRecord> records(std::initializer_list<QStringView> keys) const;

private:
    QJsonObject m_object;
};
