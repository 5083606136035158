#include "core/time/moscow_time.h"

#include "toolkit/clock.h"

#include <QTimeZone>

namespace {

const QTimeZone &moscowZone()
{
    static const QTimeZone zone(MoscowTime::offsetSeconds);
    return zone;
}

const char16_t *const monthsNominative[] = {u"январь", u"февраль", u"март", u"апрель", u"май", u"июнь",
                                            u"июль", u"август", u"сентябрь", u"октябрь", u"ноябрь", u"декабрь"};
const char16_t *const monthsGenitive[] = {u"января", u"февраля", u"марта", u"апреля", u"мая", u"июня",
                                          u"июля", u"августа", u"сентября", u"октября", u"ноября", u"декабря"};
const char16_t *const weekdays[] = {u"понедельник", u"вторник", u"среда", u"четверг",
                                    u"пятница", u"суббота", u"воскресенье"};
const char16_t *const weekdaysShort[] = {u"Пн", u"Вт", u"Ср", u"Чт", u"Пт", u"Сб", u"Вс"};

} // namespace

QDateTime MoscowTime::toMoscow(const QDateTime &moment)
{
    return moment.toTimeZone(moscowZone());
}

QDateTime MoscowTime::now()
{
    return toMoscow(toolkit::Clock::instance().now());
}

std::optional<QDateTime> MoscowTime::parseServerDateTime(const QString &text)
{
    QString iso = text.trimmed();
    if (iso.isEmpty())
        return std::nullopt;
    if (iso.size() > 10 && iso.at(10) == u' ')
        iso[10] = u'T';
    QDateTime moment = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(iso, Qt::ISODate);
    if (!moment.isValid()) {
        const auto date = parseServerDate(iso);
        if (!date || iso.size() != 10)
            return std::nullopt;
        moment = QDateTime(*date, QTime(0, 0));
    }
    if (moment.timeSpec() == Qt::LocalTime)
        moment = QDateTime(moment.date(), moment.time(), moscowZone());
    return moment;
}

std::optional<QDate> MoscowTime::parseServerDate(const QString &text)
{
    const QDate date = QDate::fromString(text.trimmed().left(10), Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QString MoscowTime::monthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf16(monthsNominative[month - 1]) : QString();
}

QString MoscowTime::monthNameGenitive(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf16(monthsGenitive[month - 1]) : QString();
}

QString MoscowTime::weekdayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromUtf16(weekdays[dayOfWeek - 1]) : QString();
}

QString MoscowTime::weekdayShortName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromUtf16(weekdaysShort[dayOfWeek - 1]) : QString();
}

QString MoscowTime::formatLongDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1 %2 %3").arg(date.day()).arg(monthNameGenitive(date.month())).arg(date.year());
}

QString MoscowTime::formatDateTime(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    return toMoscow(moment).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}
