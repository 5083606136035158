#include "core/json/legacy_json_record.h"

#include <QJsonDocument>

#include <cmath>

namespace legacy_json {

bool isIntegerValue(const QJsonValue &value)
{
    return value.isDouble() && value.toVariant().typeId() == QMetaType::LongLong;
}

std::optional<qint64> toInteger(const QJsonValue &value)
{
    if (isIntegerValue(value))
        return value.toInteger();
    if (value.isDouble()) {
        const double real = value.toDouble();
        if (!std::isfinite(real) || std::abs(real) > 9.2e18)
            return std::nullopt;
        return static_cast<qint64>(std::trunc(real));
    }
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 whole = text.toLongLong(&ok);
        if (ok)
            return whole;
        const double real = text.toDouble(&ok);
        if (ok && std::isfinite(real) && std::abs(real) <= 9.2e18)
            return static_cast<qint64>(std::trunc(real));
    }
    return std::nullopt;
}

std::optional<double> toReal(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double real = value.toDouble();
        return std::isfinite(real) ? std::optional<double>(real) : std::nullopt;
    }
    if (value.isString()) {
        bool ok = false;
        const double real = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(real))
            return real;
    }
    return std::nullopt;
}

std::optional<QString> toText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (isIntegerValue(value))
        return QString::number(value.toInteger());
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

std::optional<bool> toBool(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number == 1)
            return true;
        if (number == 0)
            return false;
        return std::nullopt;
    }
    if (value.isString()) {
        const QString text = value.toString().trimmed().toLower();
        if (text == u"1" || text == u"true" || text == u"yes")
            return true;
        if (text == u"0" || text == u"false" || text == u"no")
            return false;
    }
    return std::nullopt;
}

std::optional<QJsonObject> parseObject(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace legacy_json

LegacyJsonRecord::LegacyJsonRecord(QJsonObject object)
    : m_object(std::move(object))
{
}

QJsonValue LegacyJsonRecord::value(std::initializer_list<QStringView> keys) const
{
    for (const QStringView key : keys) {
        const QJsonValue value = m_object.value(key);
        if (!value.isUndefined() && !value.isNull())
            return value;
    }
    return QJsonValue(QJsonValue::Undefined);
}

bool LegacyJsonRecord::has(std::initializer_list<QStringView> keys) const
{
    return !value(keys).isUndefined();
}

std::optional<qint64> LegacyJsonRecord::integer(std::initializer_list<QStringView> keys) const
{
    for (const QStringView key : keys) {
        if (const auto number = legacy_json::toInteger(m_object.value(key)))
            return number;
    }
    return std::nullopt;
}

qint64 LegacyJsonRecord::integerOr(std::initializer_list<QStringView> keys, qint64 fallback) const
{
    return integer(keys).value_or(fallback);
}

std::optional<double> LegacyJsonRecord::real(std::initializer_list<QStringView> keys) const
{
    for (const QStringView key : keys) {
        if (const auto number = legacy_json::toReal(m_object.value(key)))
            return number;
    }
    return std::nullopt;
}

double LegacyJsonRecord::realOr(std::initializer_list<QStringView> keys, double fallback) const
{
    return real(keys).value_or(fallback);
}

std::optional<bool> LegacyJsonRecord::boolean(std::initializer_list<QStringView> keys) const
{
    for (const QStringView key : keys) {
        if (const auto truth = legacy_json::toBool(m_object.value(key)))
            return truth;
    }
    return std::nullopt;
}

bool LegacyJsonRecord::flag(std::initializer_list<QStringView> keys, bool fallback) const
{
    return boolean(keys).value_or(fallback);
}

QString LegacyJsonRecord::text(std::initializer_list<QStringView> keys, const QString &fallback) const
{
    for (const QStringView key : keys) {
        if (const auto text = legacy_json::toText(m_object.value(key)))
            return text->trimmed();
    }
    return fallback;
}

qint64 LegacyJsonRecord::id(std::initializer_list<QStringView> keys) const
{
    for (const QStringView key : keys) {
        const QJsonValue value = m_object.value(key);
        if (legacy_json::isIntegerValue(value))
            return value.toInteger();
        if (value.isString()) {
            bool ok = false;
            const qint64 number = value.toString().trimmed().toLongLong(&ok);
            if (ok)
                return number;
        }
    }
    return 0;
}

LegacyJsonRecord LegacyJsonRecord::record(std::initializer_list<QStringView> keys) const
{
    for (const QStringView key : keys) {
        const QJsonValue value = m_object.value(key);
        if (value.isObject())
            return LegacyJsonRecord(value.toObject());
    }
    return {};
}

QJsonArray LegacyJsonRecord::array(std::initializer_list<QStringView> keys) const
{
    for (const QStringView key : keys) {
        const QJsonValue value = m_object.value(key);
        if (value.isArray())
            return value.toArray();
    }
    return {};
}

QList<LegacyJsonRecord> LegacyJsonRecord::records(std::initializer_list<QStringView> keys) const
{
    QList<LegacyJsonRecord> rows;
    for (const QJsonValue &row : array(keys)) {
        if (row.isObject())
            rows.append(LegacyJsonRecord(row.toObject()));
    }
    return rows;
}
