#include "presentation/tracker/live/personal_live_presence.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_live_api/live_test_support.h"

#include <QTest>

using livetest::object;

namespace {

// Every test here stands at 2026-01-15 09:00:00 UTC.
const QDateTime now(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC);

qint64 idOf(const QCborMap &row)
{
    return row.value(QStringLiteral("row")).toInteger();
}

} // namespace

class PersonalLivePresenceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runningRows_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<bool>("running");
        QTest::newRow("no status, 30 s old") << QByteArray(R"({"last_seen_at":"2026-01-15 08:59:30"})") << true;
        QTest::newRow("saved") << QByteArray(R"({"last_seen_at":"2026-01-15 08:59:30","final_session_id":5})") << false;
        QTest::newRow("saved as text") << QByteArray(R"({"last_seen_at":"2026-01-15 08:59:30","tracker_session_id":"7"})")
                                       << false;
        QTest::newRow("unset finish ignored")
            << QByteArray(R"({"last_seen_at":"2026-01-15 08:59:30","finished_at":"0000-00-00 00:00:00"})") << true;
        QTest::newRow("ended") << QByteArray(R"({"last_seen_at":"2026-01-15 08:59:30","ended_at":"2026-01-15 08:59:40"})")
                               << false;
        QTest::newRow("paused") << QByteArray(R"({"status":"paused","last_seen_at":"2026-01-15 08:59:30"})") << false;
        QTest::newRow("RUNNING padded") << QByteArray(R"({"state":" RUNNING ","last_seen_at":"2026-01-15 08:59:30"})")
                                        << true;
        QTest::newRow("120 s old") << QByteArray(R"({"last_seen_at":"2026-01-15 08:58:00"})") << true;
        QTest::newRow("121 s old") << QByteArray(R"({"last_seen_at":"2026-01-15 08:57:59"})") << false;
        QTest::newRow("15 s ahead") << QByteArray(R"({"last_seen_at":"2026-01-15T09:00:15Z"})") << true;
        QTest::newRow("16 s ahead") << QByteArray(R"({"last_seen_at":"2026-01-15T09:00:16Z"})") << false;
        QTest::newRow("heartbeat when no last seen")
            << QByteArray(R"({"last_seen_at":null,"heartbeat_at":"2026-01-15T11:59:00+03:00"})") << true;
        QTest::newRow("zone-less is UTC") << QByteArray(R"({"last_seen_at":"2026-01-15 11:59:00"})") << false;
        QTest::newRow("no signal") << QByteArray(R"({"status":"live"})") << false;
    }

    void runningRows()
    {
        QFETCH(QByteArray, row);
        QTEST(PersonalLivePresence::isRunning(object(row), now), "running");
        testing::ManualClock clock(now);
        QTEST(PersonalLivePresence::isRunning(object(row)), "running");
    }

    void instants_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("zone-less as UTC") << u"2026-01-15 10:00:00"_qs << QDateTime(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC);
        QTest::newRow("+03:00 three hours earlier") << u"2026-01-15T10:00:00+03:00"_qs
                                                    << QDateTime(QDate(2026, 1, 15), QTime(7, 0), Qt::UTC);
        QTest::newRow("unset date") << u"0000-00-00 00:00:00"_qs << QDateTime();
        QTest::newRow("null") << u" null "_qs << QDateTime();
        QTest::newRow("not a date") << u"вчера"_qs << QDateTime();
    }

    void instants()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto instant = PersonalLivePresence::instant(QCborValue(text));
        QCOMPARE(instant.has_value(), expected.isValid());
        if (instant)
            QCOMPARE(*instant, expected);
    }

    void personalRows_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<bool>("personal");
        QTest::newRow("flag 0 beats a personal source") << QByteArray(R"({"personal_session":0,"source":"personal"})") << false;
        QTest::newRow("yes passes to the source") << QByteArray(R"({"is_personal":"yes","source":"team_live"})") << false;
        QTest::newRow("empty row") << QByteArray("{}") << true;
        QTest::newRow("null flag skipped") << QByteArray(R"({"personal_session":null,"personal":"true"})") << true;
        QTest::newRow("team kind") << QByteArray(R"({"session_kind":"TEAM"})") << false;
    }

    void personalRows()
    {
        QFETCH(QByteArray, row);
        QTEST(PersonalLivePresence::isPersonal(object(row)), "personal");
    }

    void activeRowsKeepOneRowPerPlayer()
    {
        testing::ManualClock clock(now);
        const QList<QCborMap> rows{
            object(R"({"row":1,"player_id":5,"last_seen_at":"2026-01-15 08:59:30"})"),
            object(R"({"row":2,"player_id":"0","live_session_id":9,"last_seen_at":"2026-01-15 08:59:30"})"),
            object(R"({"row":3,"player_id":5,"last_seen_at":"2026-01-15 08:59:50"})"),
            object(R"({"row":4,"owner_user_id":6,"last_seen_at":"2026-01-15 08:59:50","source":"team"})"),
            object(R"({"row":5,"last_seen_at":"2026-01-15 08:59:50"})"),
            object(R"({"row":6,"user_id":7,"last_seen_at":"2026-01-15 08:50:00"})"),
            object(R"({"row":7,"user_id":8,"last_seen_at":"2026-01-15 08:59:40"})"),
            object(R"({"row":8,"user_id":"8","last_seen_at":"2026-01-15 08:59:40"})"),
        };
        QList<qint64> kept;
        for (const QCborMap &row : PersonalLivePresence::activeRows(rows))
            kept.append(idOf(row));
        // 3 replaces 1 in its place; 2 is s:9; the team row, the anonymous and the stale go;
        // on equal signals the earlier of player 8 stays.
        QCOMPARE(kept, (QList<qint64>{3, 2, 7}));
    }
};

VELMORANDA_TEST(PersonalLivePresenceTest)
#include "personal_live_presence_test.moc"
