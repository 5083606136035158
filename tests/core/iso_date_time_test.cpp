#include "core/time/iso_date_time.h"
#include "tests/support/test_registry.h"

#include <QTest>

using namespace Qt::StringLiterals;

class IsoDateTimeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsServerDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("utc"); // invalid: refused

        const QDateTime march14(QDate(2025, 3, 14), QTime(18, 30), Qt::UTC);
        QTest::newRow("Z") << u"2025-03-14T18:30Z"_s << march14;
        QTest::newRow("offset with colon") << u"2025-03-14T21:30:00+03:00"_s << march14;
        QTest::newRow("offset without colon") << u"2025-03-14T21:30+0300"_s << march14;
        QTest::newRow("hours-only offset") << u"2025-03-14T21:30+03"_s << march14;
        QTest::newRow("negative offset across midnight") << u"2025-03-14T23:30-05:00"_s
                                                         << QDateTime(QDate(2025, 3, 15), QTime(4, 30), Qt::UTC);
        QTest::newRow("blank for T and before the zone") << u"2025-03-14 18:30 Z"_s << march14;
        QTest::newRow("fraction to milliseconds") << u"2025-03-14T18:30:05.2504Z"_s
                                                  << QDateTime(QDate(2025, 3, 14), QTime(18, 30, 5, 250), Qt::UTC);
        QTest::newRow("comma fraction") << u"2025-03-14T18:30:05,5Z"_s
                                        << QDateTime(QDate(2025, 3, 14), QTime(18, 30, 5, 500), Qt::UTC);
        QTest::newRow("basic form") << u"20250314T1830Z"_s << march14;
        QTest::newRow("no day 30 in February") << u"2025-02-30"_s << QDateTime();
        QTest::newRow("hour 24") << u"2025-03-14T24:00Z"_s << QDateTime();
        QTest::newRow("trailing text") << u"2025-03-14T18:30Z!"_s << QDateTime();
        QTest::newRow("words") << u"вчера"_s << QDateTime();
        QTest::newRow("empty") << QString() << QDateTime();
    }

    void readsServerDates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, utc);
        for (const Qt::TimeSpec zoneless : {Qt::LocalTime, Qt::UTC}) {
            const QDateTime parsed = IsoDateTime::parse(text, zoneless);
            QCOMPARE(parsed.isValid(), utc.isValid());
            if (utc.isValid())
                QCOMPARE(parsed.toUTC(), utc);
        }
    }

    // Without a zone the written fields stay as written, in the zone the caller names; with the
    // second test zone (UTC+10) the local reading is a different moment than the UTC one.
    void zonelessTextsTakeTheCallersZone()
    {
        const QString text = u"2025-03-14 23:30"_s;
        const QDateTime local = IsoDateTime::parse(text, Qt::LocalTime);
        const QDateTime utc = IsoDateTime::parse(text, Qt::UTC);
        QCOMPARE(local.date(), QDate(2025, 3, 14));
        QCOMPARE(local.time(), QTime(23, 30));
        QCOMPARE(local.timeSpec(), Qt::LocalTime);
        QCOMPARE(utc, QDateTime(QDate(2025, 3, 14), QTime(23, 30), Qt::UTC));
        QCOMPARE(local.toUTC(), QDateTime(QDate(2025, 3, 14), QTime(23, 30), Qt::LocalTime).toUTC());
        QCOMPARE(IsoDateTime::parse(u"2025-03-14"_s, Qt::UTC), QDateTime(QDate(2025, 3, 14), QTime(0, 0), Qt::UTC));
    }
};

VELMORANDA_TEST(IsoDateTimeTest)

#include "iso_date_time_test.moc"
