#include "presentation/tracker/widgets/tracker_analytics_bundle.h"
#include "presentation/tracker/widgets/tracker_session_grouping.h"
#include "tests/support/test_registry.h"

#include <QTest>

namespace {

TrackerSessionModel recording(qint64 id, const QString &createdAt, qint64 durationSec = 0, const QString &groupKey = {},
                              bool personal = false)
{
    TrackerSessionModel session;
    session.id = id;
    session.createdAt = createdAt;
    session.durationSec = durationSec;
    session.sessionGroupKey = groupKey;
    session.personalSession = personal;
    return session;
}

QStringList keys(const QList<TrackerTrainingGroup> &groups)
{
    QStringList names;
    for (const TrackerTrainingGroup &group : groups)
        names.append(group.key);
    return names;
}

QList<qint64> ids(const TrackerTrainingGroup &group)
{
    QList<qint64> list;
    for (const TrackerSessionModel &session : group.sessions)
        list.append(session.id);
    return list;
}

} // namespace

class SessionGroupingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsServerTimesOnTheMoscowClock()
    {
        const auto late = analytics::trackerMoscowDateTime(QStringLiteral("2025-03-05 21:30:00"));
        QVERIFY(late);
        QCOMPARE(late->date(), QDate(2025, 3, 6));
        QCOMPARE(late->time(), QTime(0, 30));
        const auto zoned = analytics::trackerMoscowDateTime(QStringLiteral("2025-03-05T21:30:00+03:00"));
        QCOMPARE(zoned->time(), QTime(21, 30));
        QVERIFY(!analytics::trackerMoscowDateTime(QStringLiteral("null")));
        QVERIFY(!analytics::trackerMoscowDateTime(QStringLiteral("вчера")));

        const auto date = analytics::trackerSessionDate(recording(1, QStringLiteral(" 2025-03-05 21:30:59 ")));
        QCOMPARE(date->time(), QTime(0, 30)); // seconds dropped
        QVERIFY(analytics::trackerSameDay(*date, *late));
        QVERIFY(!analytics::trackerSessionDate(recording(1, QStringLiteral("  "))));
    }

    void groupsKeylessTeamRecordingsByTime_data()
    {
        QTest::addColumn<QString>("secondEnd");
        QTest::addColumn<qint64>("firstDuration");
        QTest::addColumn<qint64>("secondDuration");
        QTest::addColumn<int>("groups");
        QTest::newRow("ending 5 minutes apart") << "2025-03-05 10:05:00" << qint64(0) << qint64(0) << 1;
        QTest::newRow("ending 8 minutes apart") << "2025-03-05 10:08:00" << qint64(0) << qint64(0) << 1;
        QTest::newRow("ending 40 minutes apart, starts 3 minutes apart")
            << "2025-03-05 10:40:00" << qint64(3600) << qint64(5820) << 1;
        QTest::newRow("ending 40 minutes apart, starts 30 minutes apart")
            << "2025-03-05 10:40:00" << qint64(3600) << qint64(4200) << 2;
        QTest::newRow("next day") << "2025-03-06 10:00:00" << qint64(0) << qint64(0) << 2;
    }

    void groupsKeylessTeamRecordingsByTime()
    {
        QFETCH(QString, secondEnd);
        QFETCH(qint64, firstDuration);
        QFETCH(qint64, secondDuration);
        QFETCH(int, groups);
        const QList<TrackerTrainingGroup> result = analytics::groupTrackerSessions(
            {recording(2, secondEnd, secondDuration), recording(1, QStringLiteral("2025-03-05 10:00:00"), firstDuration)});
        QCOMPARE(result.size(), groups);
        if (groups == 1)
            QCOMPARE(ids(result.first()), (QList<qint64>{1, 2}));
    }

    void moscowMidnightSeparatesTrainings()
    {
        // 23:55 and 00:02 in Moscow: seven minutes apart, but on two days.
        const QList<TrackerTrainingGroup> result = analytics::groupTrackerSessions(
            {recording(1, QStringLiteral("2025-03-05 20:55:00")), recording(2, QStringLiteral("2025-03-05 21:02:00"))});
        QCOMPARE(result.size(), 2);
        QCOMPARE(result.at(0).date->date(), QDate(2025, 3, 6));
        QCOMPARE(result.at(1).date->date(), QDate(2025, 3, 5));
        // An hour earlier both lie on the 5th in Moscow and join.
        QCOMPARE(analytics::groupTrackerSessions({recording(1, QStringLiteral("2025-03-05 19:55:00")),
                                                  recording(2, QStringLiteral("2025-03-05 20:02:00"))})
                     .size(),
                 1);
    }

    void onlyTheLatestKeylessTrainingIsACandidate()
    {
        // The third recording started right after the first training, but the second training
        // of the day came in between.
        const QList<TrackerTrainingGroup> result = analytics::groupTrackerSessions(
            {recording(1, QStringLiteral("2025-03-05 07:00:00")), recording(2, QStringLiteral("2025-03-05 08:00:00")),
             recording(3, QStringLiteral("2025-03-05 08:30:00"), 89 * 60)});
        QCOMPARE(result.size(), 3);
        QCOMPARE(keys(result).first(), QStringLiteral("team:time:") + QString::number(
                                                                          QDateTime(QDate(2025, 3, 5), QTime(11, 30), Qt::UTC)
                                                                              .toMSecsSinceEpoch()));
    }

    void groupsByServerKeyAndDay()
    {
        const QList<TrackerTrainingGroup> result = analytics::groupTrackerSessions(
            {recording(1, QStringLiteral("2025-03-05 09:00:00"), 0, QStringLiteral("77")),
             recording(2, QStringLiteral("2025-03-05 12:00:00"), 0, QStringLiteral(" 77 ")),
             recording(3, QStringLiteral("2025-03-05 22:00:00"), 0, QStringLiteral("77")),
             recording(4, QStringLiteral("2025-03-05 09:01:00"), 0, {}, true)});
        QCOMPARE(keys(result), (QStringList{QStringLiteral("team:2025-03-06:77"), QStringLiteral("personal:4"),
                                            QStringLiteral("team:2025-03-05:77")}));
        QCOMPARE(ids(result.at(2)), (QList<qint64>{1, 2}));
        QCOMPARE(result.at(2).groupKey, QStringLiteral("77"));
        QCOMPARE(result.at(2).date->time(), QTime(12, 0));
    }

    void undatedRecordingsStandAloneAndLast()
    {
        const QList<TrackerTrainingGroup> result = analytics::groupTrackerSessions(
            {recording(5, QString()), recording(9, QStringLiteral("без даты")),
             recording(1, QStringLiteral("2025-01-01 10:00:00"))});
        QCOMPARE(keys(result), (QStringList{QStringLiteral("team:time:1735736400000"), QStringLiteral("team:time:9"),
                                            QStringLiteral("team:time:5")}));
    }

    void representativeIsTheMostCompleteRecording()
    {
        TrackerTrainingGroup group;
        TrackerSessionModel small = recording(1, {});
        small.distanceM = 5000;
        TrackerSessionModel team = recording(2, {});
        team.participantsCount = 1;
        TrackerSessionModel tie = recording(3, {});
        tie.participantsCount = 1;
        group.sessions = {small, team, tie};
        QCOMPARE(group.representative().id, 2);
    }

    void formatsDatesAndDurations()
    {
        QCOMPARE(analytics::formatSessionDateTime(QStringLiteral("2025-03-05 21:30:00")), QStringLiteral("06.03.2025 00:30"));
        QCOMPARE(analytics::formatSessionDateTime(QStringLiteral("позже")), QStringLiteral("позже"));
        QCOMPARE(analytics::formatSessionDateTime(QStringLiteral(" ")), QStringLiteral("без времени"));
        QCOMPARE(analytics::trackerCalendarLongDateLabel(QDate(2025, 3, 5)), QStringLiteral("Среда, 5 марта 2025"));
        QCOMPARE(analytics::trackerCalendarDateLabel(QDate(2025, 2, 14)), QStringLiteral("14 февр. 2025"));
        QCOMPARE(analytics::trackerMonthTitle(QDate(2025, 5, 1)), QStringLiteral("май 2025"));
        QCOMPARE(analytics::trackerSessionTime(recording(1, QStringLiteral("2025-03-05T06:05:00Z"))), QStringLiteral("09:05"));
        QCOMPARE(analytics::trackerSessionTime(recording(1, QStringLiteral("soon"))), QStringLiteral("soon"));
        QCOMPARE(analytics::trackerSessionTime(recording(1, QString())), QStringLiteral("без времени"));
    }

    void sensorDurations_data()
    {
        QTest::addColumn<qint64>("preferred");
        QTest::addColumn<qint64>("fallback");
        QTest::addColumn<QString>("text");
        QTest::newRow("hours") << qint64(0) << qint64(3725) << "1 ч 02 мин";
        QTest::newRow("seconds") << qint64(59) << qint64(0) << "59 с";
        QTest::newRow("nothing") << qint64(0) << qint64(0) << "время не записано";
        QTest::newRow("minutes") << qint64(125) << qint64(999) << "2 мин 05 с";
    }

    void sensorDurations()
    {
        QFETCH(qint64, preferred);
        QFETCH(qint64, fallback);
        QFETCH(QString, text);
        QCOMPARE(analytics::trackerSensorDuration(preferred, fallback), text);
    }

    void tellsDataKinds()
    {
        TrackerSessionModel polar = recording(1, {});
        polar.deviceName = QStringLiteral("Polar H10");
        polar.distanceM = 0;
        QVERIFY(analytics::trackerSessionHasPolar(polar));

        TrackerSessionModel hrv = recording(2, {});
        hrv.deviceName = QString();
        hrv.title = QStringLiteral("HRV test");
        QVERIFY(!analytics::trackerSessionHasPolar(hrv));
        hrv.title = QStringLiteral("HR test");
        QVERIFY(analytics::trackerSessionHasPolar(hrv));

        TrackerSessionModel gps = recording(3, {});
        gps.deviceName = QString();
        gps.title = QString();
        gps.personalSession = true;
        QCOMPARE(analytics::trackerSessionSourceLabel(gps), QStringLiteral("личная"));
        gps.distanceM = 10;
        QCOMPARE(analytics::trackerSessionSourceLabel(gps), QStringLiteral("GPS"));
        gps.heartRateSamplesCount = 1;
        QCOMPARE(analytics::trackerSessionSourceLabel(gps), QStringLiteral("Кардио + GPS"));
        // The default device name is "Трекер", which names a GPS tracker.
        QVERIFY(analytics::trackerSessionHasGps(recording(4, {})));
    }

    void findsAPlayersRecordings()
    {
        TrackerPlayerOption player;
        player.id = 7;
        player.name = QStringLiteral("Иван  Петров");
        TrackerSessionModel byId = recording(1, {});
        byId.playerId = 7;
        TrackerSessionModel byName = recording(2, {});
        byName.playerName = QStringLiteral(" иван петров ");
        TrackerSessionModel other = recording(3, {});
        other.playerId = 8;
        other.playerName = QString();
        const QList<TrackerSessionModel> found = analytics::trackerInlinePlayerDaySessions(player, {byId, byName, other});
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.at(1).id, 2);
        QCOMPARE(analytics::trackerInlineNormalizeName(QStringLiteral("  A\t B  ")), QStringLiteral("a b"));
    }

    void bundleMemoryKeepsInsertionOrder()
    {
        AnalyticsBundleMemory &memory = AnalyticsBundleMemory::instance();
        memory.clear();
        memory.insert(QStringLiteral("a"), {});
        memory.insert(QStringLiteral("b"), {});
        AnalyticsBundleMemoryEntry replaced;
        replaced.storedAt = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
        memory.insert(QStringLiteral("a"), replaced);
        QCOMPARE(memory.keys(), (QList<QString>{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(memory.find(QStringLiteral("a"))->storedAt, replaced.storedAt);
        memory.remove(QStringLiteral("a"));
        QVERIFY(!memory.find(QStringLiteral("a")));
        memory.clear();
        QCOMPARE(memory.size(), 0);
    }
};

VELMORANDA_TEST(SessionGroupingTest)

#include "session_grouping_test.moc"
