#include "presentation/tracker/reports/tracker_training_report_api.h"

#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_ai_archive/ai_archive_test_support.h"

#include <QStandardPaths>
#include <QTest>

using namespace std::chrono_literals;
using namespace ai_archive_testing;
using testing::ScriptedHttpServer;
using testing::ScriptedReply;

namespace {

const QByteArray variantOne = "session_id=7&team_id=3&include_maps=1&include_heatmap=1&include_hr=1&include_players=1"
                              "&include_charts=1&include_locomotor=1&include_mechanics=1&include_internal=1&ai_stub=1";
const QByteArray variantTwo = "session_id=7&team_id=3&include_maps=1&include_heatmap=1&include_hr=1&include_players=1"
                              "&include_charts=1&hr_fallback=1";
const QByteArray variantThree = "session_id=7&team_id=3&include_hr=1&include_players=1&include_charts=1&hr_fallback=1";

QString trackerBase(const ScriptedHttpServer &server)
{
    return server.baseUrl() + QStringLiteral("/api/tracker");
}

QList<QByteArray> rawQueries(const ScriptedHttpServer &server, const QString &path)
{
    QList<QByteArray> queries;
    for (const auto &request : server.requests(path))
        queries.append(request.rawQuery);
    return queries;
}

} // namespace

class TrackerTrainingReportApiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void smallerSectionSetsAreAskedWhileTheServerFails()
    {
        testing::ManualClock clock;
        ScriptedHttpServer server;
        ArrivalClock arrivals(server, clock);
        server.enqueue(reportPath, ScriptedReply::html(500));
        server.enqueue(reportPath, reply(map({{u"message"_qs, u"busy"_qs}}), 502));
        server.on(reportPath, ScriptedReply::fromFile(u"tracker_ai_archive/report_team_812.json"_qs));
        const TrackerTrainingReportApi api(trackerBase(server));

        // Test time moves while a request travels over loopback too, so it moves in small steps:
        // a slow machine then adds a few tens of milliseconds to a gap, not hundreds.
        const auto report = finishInTestTime(api.loadTrainingReport(7, 3), clock, 10ms);
        QVERIFY(report);
        QVERIFY2(report->ok(), qPrintable(report->error().message));
        QCOMPARE(rawQueries(server, reportPath), (QList<QByteArray>{variantOne, variantTwo, variantThree}));
        // A pause of 350 ms between the variants.
        for (const qint64 gap : arrivals.gaps(reportPath)) {
            QVERIFY2(gap >= 350 && gap < 750, qPrintable(QString::number(gap)));
        }
        QCOMPARE((*report)->sessionId, 812);
        QCOMPARE((*report)->players.size(), 2);
    }

    void everyVariantFailingEndsWithTheLastFailure_data()
    {
        QTest::addColumn<ScriptedReply>("failure");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("stepMs");
        QTest::addColumn<int>("requests"); // the network layer may send a dropped request again
        QTest::newRow("status") << reply(map({{u"error"_qs, u"db"_qs}}), 503)
                                << u"Ошибка API (503): {\"error\":\"db\"}"_qs << 50 << 6;
        QTest::newRow("time limit") << ScriptedReply::stall() << u"Сервер не ответил вовремя. Попробуйте ещё раз"_qs
                                    << 1000 << 6;
        QTest::newRow("dropped") << ScriptedReply::drop() << u"Ошибка сети. Проверьте подключение к интернету"_qs << 50
                                 << -1;
    }

    void everyVariantFailingEndsWithTheLastFailure()
    {
        QFETCH(ScriptedReply, failure);
        QFETCH(QString, ending);
        QFETCH(int, stepMs);
        QFETCH(int, requests);
        testing::ManualClock clock;
        ScriptedHttpServer server;
        server.on(reportPath, failure);
        const TrackerTrainingReportApi api(trackerBase(server));

        const auto report = finishInTestTime(api.loadTrainingReport(7, 3), clock, std::chrono::milliseconds(stepMs));
        QVERIFY(report);
        QVERIFY(!report->ok());
        QCOMPARE(report->error().message,
                 u"Не удалось загрузить данные отчёта. Сервер закрыл соединение. Повторите попытку. "_qs + ending);
        if (requests > 0)
            QCOMPARE(server.requestCount(reportPath), requests);
        QCOMPARE(server.requests(reportPath).last().rawQuery, QByteArray("session_id=7&team_id=3"));
    }

    void acceptedRepliesThatHoldNoReport_data()
    {
        QTest::addColumn<ScriptedReply>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("refusal") << reply(map({{u"success"_qs, false}, {u"message"_qs, u"Сессия удалена"_qs}}))
                                 << u"Сессия удалена"_qs;
        QTest::newRow("refusal without text") << reply(map({{u"success"_qs, false}})) << u"API вернул ошибку"_qs;
        QTest::newRow("list") << reply(list({1, 2})) << u"Некорректный JSON отчёта"_qs;
        QTest::newRow("html") << ScriptedReply::html(200) << u"Некорректный JSON отчёта"_qs;
        QTest::newRow("report of the wrong kind") << reply(map({{u"report"_qs, u"none"_qs}}))
                                                  << u"Некорректный JSON отчёта"_qs;
        QTest::newRow("summary of the wrong kind") << reply(map({{u"summary"_qs, u"text"_qs}}))
                                                   << u"Некорректный JSON отчёта"_qs;
        QTest::newRow("session ids of the wrong kind") << reply(map({{u"session_ids"_qs, 5}}))
                                                       << u"Некорректный JSON отчёта"_qs;
    }

    void acceptedRepliesThatHoldNoReport()
    {
        QFETCH(ScriptedReply, answer);
        QFETCH(QString, message);
        ScriptedHttpServer server;
        server.on(reportPath, answer);
        const TrackerTrainingReportApi api(trackerBase(server));
        const auto report = finish(api.loadTrainingReport(7, 3));
        QVERIFY(report);
        QVERIFY(!report->ok());
        QCOMPARE(report->error().message, message);
        QCOMPARE(server.requestCount(reportPath), 1); // a 2xx reply ends the tries
    }

    void reportIsReadLeniently()
    {
        ScriptedHttpServer server;
        const QCborMap body = map({
            {u"session_id"_qs, u"44"_qs},
            {u"session_ids"_qs, list({u"5"_qs, 0, u"x"_qs, 7})},
            {u"title"_qs, u""_qs},
            {u"has_data"_qs, u"0"_qs},
            {u"summary"_qs, map({{u"total_distance_m"_qs, 0}})},
            {u"players"_qs,
             list({map({{u"player_id"_qs, 17.0}, {u"last_name"_qs, u"Петров"_qs}, {u"first_name"_qs, u"Иван"_qs},
                        {u"distance_m"_qs, 1000}, {u"heart_rate"_qs, map({{u"avg"_qs, 131}})}}),
                   map({{u"player_id"_qs, u"abc"_qs}, {u"id"_qs, 9}, {u"distance_m"_qs, u"2000"_qs},
                        {u"max_speed_kmh"_qs, 33.0}}),
                   map({{u"player_id"_qs, 3}})})},
            {u"route_points"_qs, list({map({{u"x"_qs, 52.5}, {u"y"_qs, 34}, {u"speed_kmh"_qs, 31.2}})})},
            {u"heart_rate_timeline"_qs, list({map({{u"bpm"_qs, 120}, {u"time_ms"_qs, 2}}),
                                              map({{u"bpm"_qs, 140}, {u"time_ms"_qs, 1}}),
                                              map({{u"bpm"_qs, 0}, {u"time_ms"_qs, 3}})})},
        });
        server.on(reportPath, reply(body));
        const TrackerTrainingReportApi api(trackerBase(server));
        const auto loaded = finish(api.loadTrainingReport(7, 3));
        QVERIFY(loaded && loaded->ok());
        const TrackerTrainingReport &report = loaded->value();

        QCOMPARE(report.sessionId, 44);
        QCOMPARE(report.sessionIds, (QList<qint64>{5, 7}));
        QCOMPARE(report.title, QString()); // present though empty: not the default
        QCOMPARE(report.durationLabel, u"00:00:00"_qs);
        QVERIFY(report.hasData); // "0", but a route point exists
        QCOMPARE(report.players.size(), 3);
        QCOMPARE(report.players.at(0).playerId, std::nullopt); // 17.0 is no id
        QCOMPARE(report.players.at(0).name, u"Петров Иван"_qs);
        QCOMPARE(report.players.at(0).avgBpm, 131.0);
        QCOMPARE(report.players.at(1).playerId, std::nullopt); // "player_id" present, so "id" is not read
        QCOMPARE(report.players.at(1).maxSpeedKmh, 33.0);
        QCOMPARE(report.players.at(2).name, u"Игрок"_qs);
        QCOMPARE(report.playersCount, 3);
        QCOMPARE(report.routePoints.size(), 1);
        QCOMPARE(report.routePoints.first().x, 0.5);
        QCOMPARE(report.routePoints.first().y, 0.5);
        QCOMPARE(report.heartRatePoints.size(), 2); // bpm 0 dropped, sorted by time
        QCOMPARE(report.heartRatePoints.first().bpm, 140);
        // The summary's own zero gives way to the rows and points.
        QCOMPARE(report.summary.totalDistanceM, 3000.0);
        QCOMPARE(report.summary.averageDistanceM, 1500.0); // the row without data is left out
        QCOMPARE(report.summary.maxSpeedKmh, 31.2);        // route points before rows
        QCOMPARE(report.summary.avgBpm, 130.0);
        QCOMPARE(report.summary.heartRateSamplesCount, 2);
    }

    void reportUnderItsKeyOrAtTheTopIsTheSame()
    {
        ScriptedHttpServer server;
        const QCborMap fields = map({{u"session_id"_qs, 7}, {u"team_name"_qs, u"U12"_qs}, {u"duration"_qs, u"00:30:00"_qs},
                                     {u"players"_qs, list({map({{u"player_id"_qs, 1}, {u"distance_m"_qs, 800}})})}});
        server.enqueue(reportPath, reply(map({{u"success"_qs, true}, {u"report"_qs, fields}})));
        server.enqueue(reportPath, reply(fields));
        const TrackerTrainingReportApi api(trackerBase(server));
        const auto nested = finish(api.loadTrainingReport(7, 3));
        const auto flat = finish(api.loadTrainingReport(7, 3));
        QVERIFY(nested && nested->ok() && flat && flat->ok());
        QCOMPARE(nested->value(), flat->value());
        QCOMPARE(flat->value().durationLabel, u"00:30:00"_qs);
    }

    void recordingsOfOneTrainingAreMerged()
    {
        ScriptedHttpServer server;
        serveReportsBySession(server, {{u"7"_qs, u"tracker_ai_archive/report_merge_7.json"_qs},
                                       {u"9"_qs, u"tracker_ai_archive/report_merge_9.json"_qs}});
        const TrackerTrainingReportApi api(trackerBase(server));
        const auto loaded = finish(api.loadTrainingReports(7, {0, 7, 7, 9}, 3));
        QVERIFY(loaded && loaded->ok());
        const TrackerTrainingReport &report = loaded->value();

        QCOMPARE(sessionsAsked(server), (QStringList{u"7"_qs, u"9"_qs}));
        QCOMPARE(report.sessionId, 7);
        QCOMPARE(report.sessionIds, (QList<qint64>{7, 9}));
        QCOMPARE(report.title, u"Вечерняя"_qs); // the first that is not blank
        QCOMPARE(report.teamId, 12);
        QCOMPARE(report.teamName, u"U16"_qs);
        QCOMPARE(report.durationLabel, u"01:02:03"_qs);

        // "Игрок 5" is player 5; the two spellings of one name are one player.
        QCOMPARE(report.players.size(), 2);
        const TrackerTrainingPlayerRow &ivanov = report.players.at(0);
        QCOMPARE(ivanov.name, u"Иванов"_qs);
        QCOMPARE(ivanov.playerId, 5);
        QCOMPARE(ivanov.distanceM, 3000.0); // the larger view, never the sum
        QCOMPARE(ivanov.duration, u"01:02:03"_qs);
        QCOMPARE(ivanov.maxSpeedKmh, 29.0);
        QCOMPARE(ivanov.sprintCount, 5);
        QCOMPARE(ivanov.avgBpm, 135.0); // weighted by 100 and 300 samples
        QCOMPARE(ivanov.minBpm, 95.0);  // a missing minimum never wins
        QCOMPARE(report.players.at(1).name, u"Пётр  Иванов"_qs);
        QCOMPARE(report.players.at(1).distanceM, 1500.0);

        // Team totals come from the merged rows.
        QCOMPARE(report.summary.totalDistanceM, 4500.0);
        QCOMPARE(report.summary.averageDistanceM, 2250.0);
        QCOMPARE(report.summary.maxSpeedKmh, 29.0);
        QCOMPARE(report.summary.sprintDistanceM, 120.0);
        QCOMPARE(report.summary.avgBpm, 135.0);
        QCOMPARE(report.summary.heartRateSamplesCount, 300);
        QCOMPARE(report.playersCount, 2);

        // The point both recordings hold stays once; the rest go by time.
        QCOMPARE(report.pointsCount, 3);
        QCOMPARE(report.routePoints.size(), 3);
        QCOMPARE(report.routePoints.at(0).timeMs, 1000);
        QCOMPARE(report.routePoints.at(2).timeMs, 3000);
    }

    void aRecordingThatFailsIsLeftOut()
    {
        ScriptedHttpServer server;
        serveReportsBySession(server, {{u"9"_qs, u"tracker_ai_archive/report_merge_9.json"_qs}});
        server.on(reportPath, reply(map({{u"success"_qs, false}, {u"message"_qs, u"нет записи"_qs}})));
        const TrackerTrainingReportApi api(trackerBase(server));
        const auto loaded = finish(api.loadTrainingReports(7, {9}, 3));
        QVERIFY(loaded && loaded->ok());
        QCOMPARE(loaded->value().sessionIds, (QList<qint64>{7, 9}));
        QCOMPARE(loaded->value().sessionId, 9); // the only delivered report names its own
        QCOMPARE(loaded->value().players.size(), 2);

        server.on(reportPath, reply(map({{u"success"_qs, false}})));
        server.respondWith(reportPath, {});
        const auto none = finish(api.loadTrainingReports(7, {9}, 3));
        QVERIFY(none && !none->ok());
        QCOMPARE(none->error().message, u"Не удалось загрузить ни одну запись выбранной тренировки."_qs);
    }

    void noRecordingGivesTheEmptyReportWithoutARequest()
    {
        ScriptedHttpServer server;
        const TrackerTrainingReportApi api(trackerBase(server));
        const auto loaded = finish(api.loadTrainingReports(0, {0, -2}, 3));
        QVERIFY(loaded && loaded->ok());
        QCOMPARE(loaded->value(), TrackerTrainingReport::empty(0, QString()));
        QCOMPARE(loaded->value().title, u"Отчёт по тренировке"_qs);
        QVERIFY(loaded->value().sessionIds.isEmpty());
        QVERIFY(server.requests().isEmpty());
    }

    void personalReportIsBuiltFromTheRecording()
    {
        ScriptedHttpServer server;
        server.on(personalSessionsPath,
                  reply(map({{u"success"_qs, true},
                             {u"sessions"_qs,
                              list({map({{u"id"_qs, 56}, {u"user_id"_qs, 5}}),
                                    map({{u"id"_qs, u"57"_qs}, {u"user_id"_qs, 5}, {u"player_id"_qs, 34},
                                         {u"player_name"_qs, u" Пётр Сидоров "_qs}, {u"device_name"_qs, u"GPS-3"_qs},
                                         {u"title"_qs, u"  "_qs}, {u"created_at"_qs, u"2024-05-03 17:30:00"_qs},
                                         {u"accel_count"_qs, 4}, {u"decel_count"_qs, 3}, {u"sprint_count"_qs, 2},
                                         {u"vhir_distance_m"_qs, 40}, {u"hir_distance_m"_qs, 60},
                                         {u"sprint_distance_m"_qs, 25}, {u"load_score"_qs, 55.5},
                                         {u"club_id"_qs, u"3"_qs}})})}})));
        server.on(personalPointsPath,
                  reply(map({{u"success"_qs, true},
                             {u"points"_qs,
                              list({point(1714730400000, 12.0, 10.0), point(1714730700000, 55.0, 250.0),
                                    point(1714731600400, 30.0, 1200.0)})}})));
        server.on(heartRateSummaryPath,
                  reply(map({{u"success"_qs, true},
                             {u"summary"_qs, map({{u"avg_bpm"_qs, 120}})},
                             {u"heart_rate_avg_bpm"_qs, 142},
                             {u"items"_qs, list({map({{u"player_id"_qs, 99}, {u"max_bpm"_qs, 150}}),
                                                 map({{u"player_id"_qs, u"34"_qs}, {u"avg_bpm"_qs, u"0"_qs},
                                                      {u"max_bpm"_qs, 181}, {u"samples_count"_qs, 640}})})}})));
        const TrackerTrainingReportApi api(trackerBase(server));
        const auto loaded = finish(api.loadPersonalTrainingReport(5, 34, 57, 3, u"U14 Север"_qs));
        QVERIFY(loaded);
        QVERIFY2(loaded->ok(), qPrintable(loaded->error().message));
        const TrackerTrainingReport &report = loaded->value();

        const auto sessions = server.lastRequest(personalSessionsPath);
        QCOMPARE(sessions.queryValue(u"player_id"_qs), u"34"_qs);
        QCOMPARE(sessions.queryValue(u"owner_user_id"_qs), u"5"_qs);
        QCOMPARE(sessions.queryValue(u"limit"_qs), u"500"_qs);
        QCOMPARE(server.lastRequest(personalPointsPath).queryValue(u"limit"_qs), u"15000"_qs);
        QCOMPARE(server.lastRequest(heartRateSummaryPath).queryValue(u"session_kind"_qs), u"personal"_qs);

        QCOMPARE(report.sessionId, 57);
        QCOMPARE(report.sessionIds, (QList<qint64>{57}));
        QCOMPARE(report.title, u"Личная тренировка"_qs);
        QCOMPARE(report.dateLabel, u"2024-05-03 17:30:00"_qs);
        QCOMPARE(report.teamName, u"U14 Север"_qs);
        QCOMPARE(report.clubId, 3);
        QCOMPARE(report.durationLabel, u"00:20:00"_qs); // from the points' first and last time
        QVERIFY(report.hasData);
        QCOMPARE(report.players.size(), 1);
        const TrackerTrainingPlayerRow &row = report.players.first();
        QCOMPARE(row.playerId, 34);
        QCOMPARE(row.name, u"Пётр Сидоров"_qs);
        QCOMPARE(row.deviceName, u"GPS-3"_qs);
        QCOMPARE(row.distanceM, 1200.0);   // the largest total distance
        QCOMPARE(row.maxSpeedKmh, 30.0);   // 55 km/h is no speed
        QCOMPARE(row.avgSpeedKmh, 21.0);
        QCOMPARE(row.metersPerMin, 60.0);
        QCOMPARE(row.explosiveActions, 9);
        QCOMPARE(row.highSpeedWorkM, 100.0); // VHIR + HIR without an HSR distance
        QCOMPARE(row.avgBpm, 142.0);         // the row's "0" gives way to the summary
        QCOMPARE(row.maxBpm, 181.0);
        QCOMPARE(row.heartRateSamplesCount, 640);
        QCOMPARE(report.summary.totalDistanceM, 1200.0);
        QCOMPARE(report.summary.playerLoad, 55.5);
        QCOMPARE(report.routePoints.size(), 3);
    }

    void personalReportRefusals_data()
    {
        QTest::addColumn<qint64>("owner");
        QTest::addColumn<qint64>("chosenPlayer");
        QTest::addColumn<qint64>("sessionId");
        QTest::addColumn<QString>("message");
        QTest::newRow("no owner") << qint64(0) << qint64(34) << qint64(57)
                                  << u"Не передан пользователь личной тренировки."_qs;
        QTest::newRow("not listed") << qint64(5) << qint64(34) << qint64(58) << u"Личная тренировка #58 не найдена."_qs;
        QTest::newRow("other owner") << qint64(6) << qint64(34) << qint64(57)
                                     << u"Сервер вернул тренировку другого пользователя."_qs;
        QTest::newRow("other player") << qint64(5) << qint64(12) << qint64(57)
                                      << u"Игрок личной сессии не совпадает с выбранным игроком."_qs;
    }

    void personalReportRefusals()
    {
        QFETCH(qint64, owner);
        QFETCH(qint64, chosenPlayer);
        QFETCH(qint64, sessionId);
        QFETCH(QString, message);
        ScriptedHttpServer server;
        server.on(personalSessionsPath,
                  reply(map({{u"sessions"_qs, list({map({{u"session_id"_qs, 57}, {u"owner_user_id"_qs, 5},
                                                         {u"player_id"_qs, 34}})})}})));
        const TrackerTrainingReportApi api(trackerBase(server));
        const auto loaded = finish(api.loadPersonalTrainingReport(owner, chosenPlayer, sessionId, 3, u"U14"_qs));
        QVERIFY(loaded && !loaded->ok());
        QCOMPARE(loaded->error().message, message);
        QCOMPARE(server.requestCount(personalPointsPath), 0);
    }

    void personalReportOfNoSessionIsEmpty()
    {
        ScriptedHttpServer server;
        const TrackerTrainingReportApi api(trackerBase(server));
        const auto loaded = finish(api.loadPersonalTrainingReport(5, std::nullopt, 0, 3, u"U14"_qs));
        QVERIFY(loaded && loaded->ok());
        QCOMPARE(loaded->value(), TrackerTrainingReport::empty(0, u"U14"_qs));
        QVERIFY(server.requests().isEmpty());
    }

    void durationTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("h:m:s") << u"01:02:03"_qs << qint64(3723);
        QTest::newRow("m:s") << u"1:30"_qs << qint64(90);
        QTest::newRow("seconds") << u" 45 "_qs << qint64(45);
        QTest::newRow("empty") << QString() << qint64(0);
        QTest::newRow("letters") << u"abc"_qs << qint64(0);
    }

    void durationTexts()
    {
        QFETCH(QString, text);
        QFETCH(qint64, seconds);
        QCOMPARE(tracker_report::durationSeconds(text), seconds);
        QCOMPARE(tracker_report::durationLabel(3723), u"01:02:03"_qs);
        QCOMPARE(tracker_report::durationLabel(-5), u"00:00:00"_qs);
        QCOMPARE(tracker_report::durationLabel(400000), u"111:06:40"_qs);
    }

private:
    static QCborMap point(qint64 timeMs, double speed, double totalDistance)
    {
        return map({{u"time_ms"_qs, timeMs}, {u"latitude"_qs, 55.75}, {u"longitude"_qs, 37.61},
                    {u"speed_kmh"_qs, speed}, {u"total_distance_m"_qs, totalDistance}, {u"session_id"_qs, 57}});
    }

    // Each recording's reply goes to the request that names it, whatever order the loads,
    // which run at once, arrive in.
    static void serveReportsBySession(ScriptedHttpServer &server, const QHash<QString, QString> &files)
    {
        server.respondWith(reportPath, [files](const testing::RecordedRequest &request) -> std::optional<ScriptedReply> {
            const QString file = files.value(request.queryValue(u"session_id"_qs));
            if (file.isEmpty())
                return std::nullopt;
            return ScriptedReply::fromFile(file);
        });
    }

    static QStringList sessionsAsked(const ScriptedHttpServer &server)
    {
        QStringList sessions;
        for (const auto &request : server.requests(reportPath))
            sessions.append(request.queryValue(u"session_id"_qs));
        sessions.sort();
        return sessions;
    }
};

VELMORANDA_TEST(TrackerTrainingReportApiTest)
#include "tracker_training_report_api_test.moc"
