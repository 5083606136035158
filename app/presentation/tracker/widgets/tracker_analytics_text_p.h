#pragma once

// Small text helpers shared by the analytics sources; not part of their interface.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace analytics::detail {

// The trimmed text split at runs of white space (any Unicode space), empty parts dropped.
inline QStringList words(const QString &text)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return text.trimmed().split(spaces, Qt::SkipEmptyParts);
}

// A number with a fixed count of decimals; halves go away from zero ("52.25" gives "52.3").
inline QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// "+" for values of 0 and above, the value with one decimal, "%".
inline QString signedPercent(double value)
{
    return (value >= 0 ? QStringLiteral("+") : QString()) + fixed(value, 1) + u'%';
}

} // namespace analytics::detail
