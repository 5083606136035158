#include "presentation/workspace_os/workspace_values.h"

#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace workspace_values {

QDateTime parseDateTime(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)"
        "(?:[ T](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?"
        "( ?[zZ]| ?([-+])(\\d\\d)(?::?(\\d\\d))?)?)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return {};
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    if (match.hasCaptured(4)) {
        hour = match.captured(4).toInt();
        minute = match.hasCaptured(5) ? match.captured(5).toInt() : 0;
        second = match.hasCaptured(6) ? match.captured(6).toInt() : 0;
        if (match.hasCaptured(7))
            millisecond = match.captured(7).left(3).leftJustified(3, u'0').toInt();
    }
    const QTime time(hour, minute, second, millisecond);
    if (!time.isValid())
        return {};
    if (!match.hasCaptured(8))
        return QDateTime(date, time, Qt::LocalTime);
    int offsetSeconds = 0;
    if (match.hasCaptured(9)) {
        const int hours = match.captured(10).toInt();
        const int minutes = match.hasCaptured(11) ? match.captured(11).toInt() : 0;
        offsetSeconds = (hours * 3600 + minutes * 60) * (match.captured(9) == u"-" ? -1 : 1);
    }
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

QDateTime parseServerDateTime(const QString &text)
{
    QString normalised = text;
    const qsizetype blank = normalised.indexOf(u' ');
    if (blank >= 0)
        normalised[blank] = u'T';
    return parseDateTime(normalised);
}

QString dateText(const QDate &date)
{
    return u"%1-%2-%3"_s
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

quint32 fnv1a32(QStringView text)
{
    quint32 hash = 2166136261u;
    for (const QChar unit : text) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    return hash;
}

QString jsonTypeName(const QCborValue &value)
{
    switch (value.type()) {
    case QCborValue::Array:
        return u"List"_s;
    case QCborValue::Map:
        return u"Map"_s;
    case QCborValue::String:
        return u"String"_s;
    case QCborValue::Integer:
        return u"int"_s;
    case QCborValue::Double:
        return u"double"_s;
    case QCborValue::True:
    case QCborValue::False:
        return u"bool"_s;
    default:
        return u"Null"_s;
    }
}

std::optional<MultipartField> filePart(const QString &path, const QString &fileName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return MultipartField{u"file"_s, file.readAll(), fileName, {}};
}

MultipartField textPart(const QString &name, const QString &value)
{
    return MultipartField{name, value.toUtf8(), {}, {}};
}

} // namespace workspace_values
