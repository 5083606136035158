#include "presentation/tracker/reports/tracker_training_report_api.h"

#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_ai_archive/ai_archive_test_support.h"
#include "tests/tracker_reports/report_test_support.h"

#include <QStandardPaths>
#include <QTest>

#include <cmath>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using ai_archive_testing::finish;
using ai_archive_testing::finishInTestTime;
using report_testing::northOf;
using testing::ScriptedHttpServer;
using testing::ScriptedReply;

namespace {

const QString reportPath = u"/api/tracker/get_training_report.php"_s;
const QString pointsPath = u"/api/tracker/get_tracker_session_points.php"_s;
const QString rosterPath = u"/api/tracker/get_tracker_players.php"_s;
const QString sessionsPath = u"/api/tracker/player_get_sessions.php"_s;
const QString personalPointsPath = u"/api/tracker/player_get_session_points.php"_s;

QString trackerBase(const ScriptedHttpServer &server)
{
    return server.baseUrl() + u"/api/tracker"_s;
}

// `count` fixes of one player a second apart, 5 m apart (18 km/h), each claiming `claimedKmh`.
ScriptedReply fixes(int count, qint64 playerId = 42, double claimedKmh = 30.0)
{
    QByteArray points;
    points.reserve(count * 120);
    for (int i = 0; i < count; ++i) {
        points += (i ? "," : "")
                  + QStringLiteral(R"({"player_id":%1,"time_ms":%2,"latitude":%3,"longitude":37.6,"speed_kmh":%4})")
                        .arg(playerId)
                        .arg(1000 + qint64(i) * 1000)
                        .arg(northOf(5.0 * i), 0, 'f', 10)
                        .arg(claimedKmh)
                        .toUtf8();
    }
    return ScriptedReply::raw(R"({"success":true,"points":[)" + points + "]}");
}

ScriptedReply roster()
{
    return ScriptedReply::raw(R"({"players":[{"id":42,"name":"Иванов Илья","number":"9"},{"id":0,"name":"Никто"}]})");
}

TrackerPlayerOption player(qint64 id, const QString &name, QList<qint64> identityIds)
{
    TrackerPlayerOption option;
    option.id = id;
    option.name = name;
    option.identityIds = identityIds;
    return option;
}

} // namespace

class TrackerReportLoadingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void theRosterIsAskedForOnlyWithoutOne_data()
    {
        QTest::addColumn<QList<TrackerPlayerOption>>("given");
        QTest::addColumn<int>("rosterRequests");
        QTest::addColumn<QString>("name");
        QTest::newRow("given") << QList<TrackerPlayerOption>{player(42, u"Иванов И."_s, {42})} << 0 << u"Иванов И."_s;
        QTest::newRow("fetched") << QList<TrackerPlayerOption>{} << 1 << u"Иванов Илья"_s;
    }

    void theRosterIsAskedForOnlyWithoutOne()
    {
        QFETCH(QList<TrackerPlayerOption>, given);
        QFETCH(int, rosterRequests);
        QFETCH(QString, name);
        ScriptedHttpServer server;
        server.on(reportPath, ScriptedReply::fromFile(u"tracker_reports/team_report.json"_s));
        server.on(pointsPath, fixes(20));
        server.on(rosterPath, roster());
        const TrackerTrainingReportApi api(trackerBase(server));

        const auto loaded = finish(api.loadTrainingReport(7, 3, given));
        QVERIFY(loaded && loaded->ok());
        const TrackerTrainingReport &report = loaded->value();
        QCOMPARE(server.requestCount(rosterPath), rosterRequests);
        if (rosterRequests > 0)
            QCOMPARE(server.requests(rosterPath).first().rawQuery, QByteArray("team_id=3"));
        QCOMPARE(report.players.at(0).name, name);
        QCOMPARE(report.players.at(0).playerId, 42);
        QCOMPARE(report.players.at(1).name, u"Петров"_s); // not in the roster: as sent
        QCOMPARE(report.events.first().playerName, name);
        const auto pointsQuery = server.requests(pointsPath).first();
        QCOMPARE(pointsQuery.queryValue(u"session_id"_s), u"7"_s);
        QCOMPARE(pointsQuery.queryValue(u"team_id"_s), u"3"_s);
        QCOMPARE(pointsQuery.queryValue(u"limit"_s), u"12000"_s);
        QVERIFY(!pointsQuery.hasQueryItem(u"player_id"_s));
    }

    void recordedPointsDecideTheSpeeds_data()
    {
        QTest::addColumn<ScriptedReply>("points");
        QTest::addColumn<double>("playerMax");
        QTest::addColumn<double>("routeSpeed");
        QTest::addColumn<double>("teamMax");
        QTest::newRow("checked") << fixes(20) << 18.0 << 0.0 << 18.0;
        QTest::newRow("points fail") << ScriptedReply::raw("{}", "application/json", 500) << 34.0 << 33.0 << 34.0;
        QTest::newRow("no points") << fixes(0) << 34.0 << 33.0 << 34.0;
        // 12,000 fixes hold only part of a team's session: maxima from them would be wrong.
        QTest::newRow("a reply that fills the limit") << fixes(12000) << 34.0 << 33.0 << 34.0;
        QTest::newRow("one fix short of the limit") << fixes(11999) << 18.0 << 0.0 << 18.0;
    }

    void recordedPointsDecideTheSpeeds()
    {
        QFETCH(ScriptedReply, points);
        QFETCH(double, playerMax);
        QFETCH(double, routeSpeed);
        QFETCH(double, teamMax);
        ScriptedHttpServer server;
        server.on(reportPath, ScriptedReply::fromFile(u"tracker_reports/team_report.json"_s));
        server.on(pointsPath, points);
        server.on(rosterPath, roster());
        const TrackerTrainingReportApi api(trackerBase(server));

        const auto loaded = finish(api.loadTrainingReport(7, 3));
        QVERIFY(loaded && loaded->ok());
        const TrackerTrainingReport &report = loaded->value();
        QVERIFY(std::abs(report.players.at(0).maxSpeedKmh - playerMax) < 1e-3);
        QCOMPARE(report.routePoints.at(1).speedKmh, routeSpeed);
        QCOMPARE(report.routePoints.at(0).speedKmh, 18.0); // within the limit either way
        QVERIFY(std::abs(report.summary.maxSpeedKmh - teamMax) < 1e-3);
        QCOMPARE(report.players.at(0).name, u"Иванов Илья"_s); // named whatever the points did
    }

    void slowSecondaryRequestsAreGivenUp_data()
    {
        QTest::addColumn<QString>("stalled");
        QTest::addColumn<qint64>("limitMs");
        QTest::addColumn<QString>("name");
        QTest::newRow("points") << pointsPath << qint64(18000) << u"Иванов Илья"_s;
        QTest::newRow("roster") << rosterPath << qint64(10000) << u"Игрок 42"_s;
    }

    void slowSecondaryRequestsAreGivenUp()
    {
        QFETCH(QString, stalled);
        QFETCH(qint64, limitMs);
        QFETCH(QString, name);
        testing::ManualClock clock;
        ScriptedHttpServer server;
        server.on(reportPath, ScriptedReply::fromFile(u"tracker_reports/team_report.json"_s));
        server.on(pointsPath, fixes(20));
        server.on(rosterPath, roster());
        server.on(stalled, ScriptedReply::stall());
        const TrackerTrainingReportApi api(trackerBase(server));

        const auto loaded = finishInTestTime(api.loadTrainingReport(7, 3), clock, 100ms);
        QVERIFY(loaded && loaded->ok());
        QVERIFY2(clock.elapsedMs() >= limitMs && clock.elapsedMs() < limitMs + 2000,
                 qPrintable(QString::number(clock.elapsedMs())));
        QCOMPARE(loaded->value().players.at(0).name, name);
    }

    void unreadableRepliesAreGeneralFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("description");
        QTest::newRow("bad utf-8") << QByteArray("{\"title\":\"\xff\xfe\"}") << u"Exception: Некорректный JSON отчёта"_s;
        QTest::newRow("no json") << QByteArray("ok") << u"Exception: Некорректный JSON отчёта"_s;
        QTest::newRow("report of the wrong kind") << QByteArray(R"({"report":[1]})")
                                                  << u"Exception: Некорректный JSON отчёта"_s;
        QTest::newRow("refusal") << QByteArray(R"({"success":false,"message":"Нет доступа"})")
                                 << u"Exception: Нет доступа"_s;
    }

    void unreadableRepliesAreGeneralFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, description);
        ScriptedHttpServer server;
        server.on(reportPath, ScriptedReply::raw(body));
        const TrackerTrainingReportApi api(trackerBase(server));
        const auto loaded = finish(api.loadTrainingReport(7, 3));
        QVERIFY(loaded && !loaded->ok());
        QCOMPARE(loaded->error().description(), description);
        QCOMPARE(server.requestCount(pointsPath), 0);
    }

    void recordingsOfOneTrainingAreMergedAndNamed()
    {
        ScriptedHttpServer server;
        server.on(reportPath, ScriptedReply::fromFile(u"tracker_reports/team_report.json"_s));
        server.on(pointsPath, fixes(20));
        const TrackerTrainingReportApi api(trackerBase(server));
        const QList<TrackerPlayerOption> squad{player(42, u"Иванов Илья"_s, {42})};

        const auto loaded = finish(api.loadTrainingReports(7, {9, 7}, 3, squad));
        QVERIFY(loaded && loaded->ok());
        const TrackerTrainingReport &report = loaded->value();
        QCOMPARE(server.requestCount(reportPath), 2);
        QCOMPARE(server.requestCount(pointsPath), 2);
        QCOMPARE(server.requestCount(rosterPath), 0);
        QCOMPARE(report.sessionIds, (QList<qint64>{7, 9}));
        QCOMPARE(report.players.size(), 2);
        QCOMPARE(report.players.at(0).name, u"Иванов Илья"_s); // rows sorted by name
        QCOMPARE(report.events.size(), 1);                     // one event seen in both recordings
        QCOMPARE(report.routePoints.size(), 2);
        QVERIFY(std::abs(report.players.at(0).maxSpeedKmh - 18.0) < 1e-3);
        QCOMPARE(report.summary.maxSpeedKmh, 27.5); // recomputed from the rows; Петров has no fixes
    }

    void personalReportRefusals_data()
    {
        QTest::addColumn<qint64>("owner");
        QTest::addColumn<qint64>("chosen"); // 0: none
        QTest::addColumn<qint64>("session");
        QTest::addColumn<QList<TrackerPlayerOption>>("roster");
        QTest::addColumn<QString>("description");
        const QList<TrackerPlayerOption> none;
        QTest::newRow("no owner") << qint64(0) << qint64(0) << qint64(57) << none
                                  << u"Exception: Не передан пользователь личной тренировки."_s;
        QTest::newRow("not listed") << qint64(500) << qint64(0) << qint64(99) << none
                                    << u"Exception: Личная тренировка #99 не найдена."_s;
        QTest::newRow("another owner") << qint64(500) << qint64(0) << qint64(58) << none
                                       << u"Bad state: Сервер вернул тренировку другого пользователя."_s;
        QTest::newRow("another player") << qint64(500) << qint64(12) << qint64(57) << none
                                        << u"Bad state: Игрок личной сессии не совпадает с выбранным игроком."_s;
        QTest::newRow("two different roster players")
            << qint64(500) << qint64(12) << qint64(57)
            << QList<TrackerPlayerOption>{player(12, u"А"_s, {12}), player(34, u"Б"_s, {34})}
            << u"Bad state: Игрок личной сессии не совпадает с выбранным игроком."_s;
    }

    void personalReportRefusals()
    {
        QFETCH(qint64, owner);
        QFETCH(qint64, chosen);
        QFETCH(qint64, session);
        QFETCH(QList<TrackerPlayerOption>, roster);
        QFETCH(QString, description);
        ScriptedHttpServer server;
        server.on(sessionsPath, ScriptedReply::fromFile(u"tracker_reports/personal_sessions.json"_s));
        const TrackerTrainingReportApi api(trackerBase(server));
        const auto loaded = finish(api.loadPersonalTrainingReport(
            owner, chosen > 0 ? std::optional<qint64>(chosen) : std::nullopt, session, 3, u"U16"_s, roster));
        QVERIFY(loaded && !loaded->ok());
        QCOMPARE(loaded->error().description(), description);
        QCOMPARE(server.requestCount(personalPointsPath), 0);
    }

    void personalReportOfTheRostersPlayer_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("maxSpeed");
        QTest::newRow("checked against the fixes") << 100 << 18.0;
        // 15,000 fixes are only part of the session: the recorded speeds stay.
        QTest::newRow("a reply that fills the limit") << 15000 << 30.0;
    }

    void personalReportOfTheRostersPlayer()
    {
        QFETCH(int, count);
        QFETCH(double, maxSpeed);
        ScriptedHttpServer server;
        server.on(sessionsPath, ScriptedReply::fromFile(u"tracker_reports/personal_sessions.json"_s));
        server.on(personalPointsPath, fixes(count, 34));
        TrackerPlayerOption ilya = player(12, u"Сидоров Илья"_s, {12, 34});
        ilya.number = u"77"_s;
        const TrackerTrainingReportApi api(trackerBase(server));

        const auto loaded = finish(api.loadPersonalTrainingReport(500, 12, 57, 3, u"U16"_s, {ilya}));
        QVERIFY2(loaded && loaded->ok(), loaded ? qPrintable(loaded->error().description()) : "none");
        const TrackerTrainingReport &report = loaded->value();
        QCOMPARE(server.requests(personalPointsPath).first().queryValue(u"limit"_s), u"15000"_s);
        QCOMPARE(report.title, u"Личная тренировка"_s);
        QCOMPARE(report.clubId, 4);
        QCOMPARE(report.players.size(), 1);
        const TrackerTrainingPlayerRow &row = report.players.first();
        QCOMPARE(row.playerId, 12);
        QCOMPARE(row.name, u"Сидоров Илья"_s);
        QCOMPARE(row.number, u"77"_s);
        QCOMPARE(row.v3RunM, 300.0);
        QCOMPARE(row.highSpeedWorkM, 420.0);
        QVERIFY(std::abs(row.maxSpeedKmh - maxSpeed) < 1e-3);
        QCOMPARE(report.routePoints.size(), count);
        // The track runs due north: fitted into the pitch it spans the width, not one spot.
        QCOMPARE(report.routePoints.first().y, 1.0);
        QCOMPARE(report.routePoints.last().y, 0.0);
        QCOMPARE(report.routePoints.first().x, 0.5);
    }

    void aPersonalReportWithoutSessionAsksNothing()
    {
        ScriptedHttpServer server;
        const TrackerTrainingReportApi api(trackerBase(server));
        const auto loaded = finish(api.loadPersonalTrainingReport(500, std::nullopt, 0, 3, u"U16"_s));
        QVERIFY(loaded && loaded->ok());
        QCOMPARE(loaded->value(), TrackerTrainingReport::empty(0, u"U16"_s));
        QVERIFY(server.requests().isEmpty());
    }
};

VELMORANDA_TEST(TrackerReportLoadingTest)
#include "tracker_report_loading_test.moc"
