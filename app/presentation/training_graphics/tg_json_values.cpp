#include "presentation/training_graphics/tg_json_values.h"

#include <QLocale>

#include <cmath>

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

} // namespace tgjson
