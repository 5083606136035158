#include "core/time/iso_date_time.h"

#include <QRegularExpression>

namespace IsoDateTime {

QDateTime parse(const QString &text, Qt::TimeSpec zoneless)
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
        return QDateTime(date, time, zoneless);
    int offsetSeconds = 0;
    if (match.hasCaptured(9)) {
        const int hours = match.captured(10).toInt();
        const int minutes = match.hasCaptured(11) ? match.captured(11).toInt() : 0;
        offsetSeconds = (hours * 3600 + minutes * 60) * (match.captured(9) == u"-" ? -1 : 1);
    }
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

} // namespace IsoDateTime
