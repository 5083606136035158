#include "presentation/training_graphics/tg_json_values.h"

#include "core/json/json_value.h"

#include <QCborArray>

#include <algorithm>
#include <limits>

namespace tgjson {

using namespace Qt::StringLiterals;

void fail(const QString &message)
{
    throw ReadError{message};
}

bool isNumber(const QCborValue &value)
{
    return value.isInteger() || value.isDouble();
}

std::optional<double> realFromNumber(const QCborValue &value)
{
    return isNumber(value) ? json::real(value) : std::nullopt;
}

std::optional<qint64> truncatedNumber(const QCborValue &value)
{
    return isNumber(value) ? json::truncatedInteger(value) : std::nullopt;
}

std::optional<QList<double>> realListFromJson(const QCborValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<double> result;
    for (const QCborValue &item : value.toArray()) {
        if (const auto number = json::real(item))
            result.append(*number);
    }
    if (result.isEmpty())
        return std::nullopt;
    return result;
}

QCborValue realListToJson(const std::optional<QList<double>> &list)
{
    if (!list)
        return QCborValue(nullptr);
    QCborArray array;
    for (double value : *list)
        array.append(value);
    return array;
}

quint32 colorBits(qint64 value)
{
    return quint32(quint64(value) & 0xFFFFFFFFu);
}

QCborValue colorToJson(quint32 color)
{
    return qint64(color);
}

int pointIndexFromJson(const QCborValue &value)
{
    if (!json::isPresent(value))
        return -1;
    const std::optional<qint64> number = truncatedNumber(value);
    if (!number)
        fail(u"Номер выбранной точки элемента должен быть числом"_s);
    return int(std::clamp<qint64>(*number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace tgjson
