#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Screens show time in Moscow (a fixed UTC+3 offset) with Russian month and weekday names.
class MoscowTime
{
public:
    static constexpr int offsetSeconds = 3 * 3600;

    static QDateTime toMoscow(const QDateTime &moment);
    static QDateTime now();

    // A server date-time: ISO 8601, or "YYYY-MM-DD HH:MM[:SS]" (the blank read as "T").
    // Without an offset the text is taken as Moscow time.
    static std::optional<QDateTime> parseServerDateTime(const QString &text);
    // "YYYY-MM-DD", also when a time follows.
    static std::optional<QDate> parseServerDate(const QString &text);

    // Month 1-12: "январь" (nominative) or "января" (genitive, as in "5 января").
    static QString monthName(int month);
    static QString monthNameGenitive(int month);
    // Day of week 1 (Monday) - 7: "понедельник", or the short "Пн".
    static QString weekdayName(int dayOfWeek);
    static QString weekdayShortName(int dayOfWeek);

    // "5 января 2026"
    static QString formatLongDate(const QDate &date);
    // "05.01.2026 14:30" in Moscow time.
    static QString formatDateTime(const QDateTime &moment);
};
