#include "core/time/moscow_time.h"
#include "tests/support/test_registry.h"

#include <QTest>

class MoscowTimeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesServerTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("utc");
        QTest::newRow("blank before time, Moscow") << QStringLiteral("2026-03-01 12:30:00")
                                                   << QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);
        QTest::newRow("ISO with Z") << QStringLiteral("2026-03-01T12:30:00Z")
                                    << QDateTime(QDate(2026, 3, 1), QTime(12, 30), Qt::UTC);
        QTest::newRow("ISO with offset") << QStringLiteral("2026-03-01T12:30:00+05:00")
                                         << QDateTime(QDate(2026, 3, 1), QTime(7, 30), Qt::UTC);
        QTest::newRow("milliseconds") << QStringLiteral("2026-03-01T12:30:00.250Z")
                                      << QDateTime(QDate(2026, 3, 1), QTime(12, 30, 0, 250), Qt::UTC);
        QTest::newRow("date only") << QStringLiteral("2026-03-01")
                                   << QDateTime(QDate(2026, 2, 28), QTime(21, 0), Qt::UTC);
        // Around midnight the day differs between Moscow, UTC and a zone far east (UTC+10).
        QTest::newRow("a minute before Moscow midnight") << QStringLiteral("2026-03-01 23:59:00")
                                                         << QDateTime(QDate(2026, 3, 1), QTime(20, 59), Qt::UTC);
        QTest::newRow("Moscow midnight") << QStringLiteral("2026-03-02T00:00:00")
                                         << QDateTime(QDate(2026, 3, 1), QTime(21, 0), Qt::UTC);
        QTest::newRow("Vladivostok midnight with offset") << QStringLiteral("2026-03-02T00:00:00+10:00")
                                                          << QDateTime(QDate(2026, 3, 1), QTime(14, 0), Qt::UTC);
    }

    void parsesServerTimes()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, utc);
        const auto parsed = MoscowTime::parseServerDateTime(text);
        QVERIFY(parsed);
        QCOMPARE(parsed->toUTC(), utc);
    }

    void rejectsGarbage()
    {
        QVERIFY(!MoscowTime::parseServerDateTime(QStringLiteral("вчера")));
        QVERIFY(!MoscowTime::parseServerDateTime(QString()));
        QVERIFY(!MoscowTime::parseServerDate(QStringLiteral("2026-13-01")));
    }

    void showsMoscowTimeWithRussianNames()
    {
        const QDateTime lateUtc(QDate(2026, 12, 31), QTime(22, 15), Qt::UTC);
        QCOMPARE(MoscowTime::formatDateTime(lateUtc), QStringLiteral("01.01.2027 01:15"));
        QCOMPARE(MoscowTime::formatDateTime(QDateTime(QDate(2026, 3, 1), QTime(20, 59), Qt::UTC)),
                 QStringLiteral("01.03.2026 23:59"));
        QCOMPARE(MoscowTime::formatDateTime(QDateTime(QDate(2026, 3, 1), QTime(14, 30), Qt::UTC)),
                 QStringLiteral("01.03.2026 17:30"));
        QCOMPARE(MoscowTime::toMoscow(QDateTime(QDate(2026, 3, 1), QTime(21, 0), Qt::UTC)).date(), QDate(2026, 3, 2));
        QCOMPARE(MoscowTime::formatLongDate(QDate(2026, 5, 9)), QStringLiteral("9 мая 2026"));
        QCOMPARE(MoscowTime::monthName(2), QStringLiteral("февраль"));
        QCOMPARE(MoscowTime::weekdayName(7), QStringLiteral("воскресенье"));
        QCOMPARE(MoscowTime::weekdayShortName(1), QStringLiteral("Пн"));
        QCOMPARE(MoscowTime::monthName(13), QString());
    }
};

VELMORANDA_TEST(MoscowTimeTest)

#include "moscow_time_test.moc"
