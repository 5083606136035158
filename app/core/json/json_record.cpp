#include "core/json/json_record.h"

JsonRecord::JsonRecord(QCborMap map)
    : m_map(std::move(map))
{
}

template <typename Reader>
auto JsonRecord::firstRead(json::Keys keys, Reader read) const -> decltype(read(QCborValue()))
{
    for (const QStringView key : keys) {
        if (auto result = read(json::valueAt(m_map, key)))
            return result;
    }
    return std::nullopt;
}

QCborValue JsonRecord::value(json::Keys keys) const
{
    return json::firstPresent(m_map, keys);
}

bool JsonRecord::has(json::Keys keys) const
{
    return json::isPresent(value(keys));
}

std::optional<qint64> JsonRecord::integer(json::Keys keys) const
{
    return firstRead(keys, json::integer);
}

std::optional<qint64> JsonRecord::truncatedInteger(json::Keys keys) const
{
    return firstRead(keys, json::truncatedInteger);
}

std::optional<double> JsonRecord::real(json::Keys keys) const
{
    return firstRead(keys, json::real);
}

double JsonRecord::realOr(json::Keys keys, double fallback) const
{
    return real(keys).value_or(fallback);
}

std::optional<bool> JsonRecord::truth(json::Keys keys) const
{
    return firstRead(keys, json::truth);
}

bool JsonRecord::flag(json::Keys keys, bool fallback) const
{
    return truth(keys).value_or(fallback);
}

QString JsonRecord::text(json::Keys keys, const QString &fallback) const
{
    const auto scalarText = [](const QCborValue &value) -> std::optional<QString> {
        if (value.isString() || value.isInteger() || value.isDouble() || value.isBool())
            return json::textForm(value).trimmed();
        return std::nullopt;
    };
    return firstRead(keys, scalarText).value_or(fallback);
}

qint64 JsonRecord::id(json::Keys keys) const
{
    return integer(keys).value_or(0);
}

JsonRecord JsonRecord::record(json::Keys keys) const
{
    for (const QStringView key : keys) {
        const QCborValue value = json::valueAt(m_map, key);
        if (value.isMap())
            return JsonRecord(value.toMap());
    }
    return {};
}

QCborArray JsonRecord::array(json::Keys keys) const
{
    for (const QStringView key : keys) {
        const QCborValue value = json::valueAt(m_map, key);
        if (value.isArray())
            return value.toArray();
    }
    return {};
}

QList<JsonRecord> JsonRecord::records(json::Keys keys) const
{
    QList<JsonRecord> rows;
    for (const QCborMap &map : json::objectElements(array(keys)))
        rows.append(JsonRecord(map));
    return rows;
}
