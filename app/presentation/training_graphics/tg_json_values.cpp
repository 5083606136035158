#include "presentation/training_graphics/tg_json_values.h"

#include <QCborArray>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tgjson {

using namespace Qt::StringLiterals;

namespace {

// A whole real is shown with ".0", as JSON writers of reals do.
QString realText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e16)
        return QString::number(value, 'f', 1);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

void fail(const QString &message)
{
    throw ReadError{message};
}

bool isNumber(const QCborValue &value)
{
    return value.isInteger() || value.isDouble();
}

bool isAbsent(const QCborValue &value)
{
    return value.isNull() || value.isUndefined();
}

QString textForm(const QCborValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isInteger())
        return QString::number(value.toInteger());
    if (value.isDouble())
        return realText(value.toDouble());
    if (value.isBool())
        return value.toBool() ? u"true"_s : u"false"_s;
    if (isAbsent(value))
        return QString();
    return value.toDiagnosticNotation(QCborValue::Compact);
}

std::optional<double> parseReal(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> parseInteger(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> finiteNumber(const QCborValue &value)
{
    if (value.isInteger())
        return double(value.toInteger());
    if (value.isDouble() && std::isfinite(value.toDouble()))
        return value.toDouble();
    return std::nullopt;
}

std::optional<qint64> truncatedInteger(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double truncated = std::trunc(value);
    if (truncated < -9.2e18 || truncated > 9.2e18)
        return std::nullopt;
    return qint64(truncated);
}

double realFromJson(const QCborValue &value, double fallback)
{
    if (auto number = finiteNumber(value))
        return *number;
    if (value.isString())
        return parseReal(value.toString()).value_or(fallback);
    return fallback;
}

std::optional<QList<double>> realListFromJson(const QCborValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<double> result;
    for (const QCborValue &item : value.toArray()) {
        if (isNumber(item)) {
            if (auto number = finiteNumber(item))
                result.append(*number);
        } else if (!isAbsent(item)) {
            if (auto number = parseReal(textForm(item)))
                result.append(*number);
        }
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
    if (isAbsent(value))
        return -1;
    const std::optional<qint64> number = value.isInteger() ? std::optional<qint64>(value.toInteger())
        : value.isDouble()                                   ? truncatedInteger(value.toDouble())
                                                             : std::nullopt;
    if (!number)
        fail(u"Номер выбранной точки элемента должен быть числом"_s);
    return int(std::clamp<qint64>(*number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace tgjson
