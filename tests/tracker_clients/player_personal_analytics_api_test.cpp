#include "core/network/api_reply.h"
#include "presentation/tracker/services/player_personal_analytics_api.h"
#include "presentation/tracker/services/player_personal_tracker_api.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_clients/await_result.h"

#include <QJsonArray>
#include <QSet>
#include <QTest>

using namespace std::chrono_literals;
using testing::ScriptedHttpServer;
using testing::ScriptedReply;
using trackertest::finish;
using trackertest::path;
using trackertest::trackerBase;

namespace {

constexpr qint64 userId = 10;
constexpr qint64 playerId = 5;
constexpr qint64 teamId = 3;

QJsonObject point(qint64 timeMs, QJsonValue player = QJsonValue(), double latitude = 55.75)
{
    QJsonObject row{{"time_ms", timeMs}, {"latitude", latitude}, {"longitude", 37.6}};
    if (!player.isNull())
        row.insert(u"player_id", player);
    return row;
}

ScriptedReply points(std::initializer_list<QJsonObject> rows)
{
    QJsonArray list;
    for (const QJsonObject &row : rows)
        list.append(row);
    return ScriptedReply::json(QJsonObject{{"success", true}, {"points", list}});
}

// `count` personal sessions of the player, one a minute from 08:00, listed oldest first.
ScriptedReply sessions(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"id", 101 + i},
                                {"player_id", playerId},
                                {"created_at", QStringLiteral("2024-05-01 08:%1:00").arg(i, 2, 10, QLatin1Char('0'))}});
    return ScriptedReply::json(QJsonObject{{"success", true}, {"sessions", list}});
}

QList<qint64> idsOf(const QList<TrackerSessionModel> &list)
{
    QList<qint64> ids;
    for (const TrackerSessionModel &session : list)
        ids.append(session.id);
    return ids;
}

} // namespace

class PlayerPersonalAnalyticsApiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void personalSessionRequest_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QByteArray>("rawQuery");
        QTest::newRow("limit 0 asks for 1") << 0 << QString()
                                            << QByteArray("team_id=3&owner_user_id=10&player_id=5&limit=1");
        QTest::newRow("limit 900 asks for 500") << 900 << u"   "_qs
                                                << QByteArray("team_id=3&owner_user_id=10&player_id=5&limit=500");
        QTest::newRow("date trimmed") << 20 << u" 2024-05-01 "_qs
                                      << QByteArray("team_id=3&owner_user_id=10&player_id=5&limit=20&date=2024-05-01");
    }

    void personalSessionRequest()
    {
        QFETCH(int, limit);
        QFETCH(QString, date);
        QFETCH(QByteArray, rawQuery);
        ScriptedHttpServer server;
        server.on(path("player_get_sessions.php"),
                  ScriptedReply::json(QJsonObject{{"items", QJsonArray{QJsonObject{{"id", 1}}, "x"}}}));
        PlayerPersonalTrackerApi api(trackerBase(server));
        const auto rows = finish(api.loadSessions(limit, playerId, teamId, userId, date));
        QVERIFY2(rows.ok(), qPrintable(rows.error()));
        QCOMPARE(rows->size(), 1); // "items" when "sessions" is absent; non-objects skipped
        QCOMPARE(server.lastRequest(path("player_get_sessions.php")).rawQuery, rawQuery);
    }

    void personalPointRequest_data()
    {
        QTest::addColumn<qint64>("session");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QByteArray>("rawQuery");
        QTest::newRow("no session, limit 10 asks for 50") << qint64(0) << 10
                                                          << QByteArray("team_id=3&owner_user_id=10&limit=50");
        QTest::newRow("limit 20000 asks for 15000") << qint64(44) << 20000
                                                    << QByteArray("team_id=3&owner_user_id=10&session_id=44&limit=15000");
    }

    void personalPointRequest()
    {
        QFETCH(qint64, session);
        QFETCH(int, limit);
        QFETCH(QByteArray, rawQuery);
        ScriptedHttpServer server;
        server.on(path("player_get_session_points.php"),
                  ScriptedReply::json(QJsonObject{
                      {"points", QJsonArray{QJsonObject{{"timestamp_ms", "1714557600000"}, {"lat", "55.75"}, {"lng", 37.6},
                                                        {"speed_kmh", " "}, {"player_id", "5"}},
                                            QJsonObject{{"time_ms", qint64(1714557601000)}, {"latitude", 0}, {"longitude", 37.6}},
                                            QJsonObject{{"time_ms", qint64(1714557602000)}, {"latitude", 55.75}},
                                            QJsonObject{{"time_ms", "1.5"}, {"latitude", 55.75}, {"longitude", 37.6}},
                                            7}}}));
        PlayerPersonalTrackerApi api(trackerBase(server));
        const auto loaded = finish(api.loadSessionPoints(limit, session, teamId, userId));
        QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
        QCOMPARE(server.lastRequest(path("player_get_session_points.php")).rawQuery, rawQuery);
        QCOMPARE(loaded->size(), 2);
        QCOMPARE(loaded->at(0).timeMs, 1714557600000);
        QCOMPARE(loaded->at(0).latitude, 55.75);
        QCOMPARE(loaded->at(0).speedKmh, std::nullopt);
        QCOMPARE(loaded->at(0).playerId, std::optional<qint64>(5));
        QCOMPARE(loaded->at(1).timeMs, 0); // a real in a text is no whole number
    }

    // The personal endpoints read a whole number from its decimal text, else truncate a
    // number: a real 12.0 is 12 here, unlike in the team client's session points.
    void personalPointsTruncateReals_data()
    {
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<qint64>("timeMs");
        QTest::addColumn<std::optional<qint64>>("pointIndex");
        QTest::addColumn<std::optional<qint64>>("liveSessionId");
        QTest::addColumn<std::optional<qint64>>("sessionId");
        QTest::addColumn<std::optional<qint64>>("playerId");
        QTest::newRow("whole reals") << QByteArray(R"("time_ms": 1715000000123.0, "point_index": 4.0,
                                                     "live_session_id": 3.0, "session_id": 7.0, "player_id": 5.0)")
                                     << qint64(1715000000123) << std::optional<qint64>(4) << std::optional<qint64>(3)
                                     << std::optional<qint64>(7) << std::optional<qint64>(5);
        QTest::newRow("reals with a fraction")
            << QByteArray(R"("time_ms": 12.9, "point_index": 4.5)") << qint64(12) << std::optional<qint64>(4)
            << std::optional<qint64>() << std::optional<qint64>() << std::optional<qint64>();
        QTest::newRow("blank and null") << QByteArray(R"("time_ms": " ", "point_index": "null", "player_id": null)")
                                        << qint64(0) << std::optional<qint64>() << std::optional<qint64>()
                                        << std::optional<qint64>() << std::optional<qint64>();
    }

    void personalPointsTruncateReals()
    {
        QFETCH(QByteArray, fields);
        ScriptedHttpServer server;
        server.on(path("player_get_session_points.php"),
                  ScriptedReply::raw(R"({"points": [{"latitude": 55.75, "longitude": 37.6, )" + fields + "}]}"));
        PlayerPersonalTrackerApi api(trackerBase(server));
        const auto loaded = finish(api.loadSessionPoints(100, 44, teamId, userId));
        QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
        QCOMPARE(loaded->size(), 1);
        const ActionTrackerGpsPoint &point = loaded->first();
        QTEST(point.timeMs, "timeMs");
        QTEST(point.pointIndex, "pointIndex");
        QTEST(point.liveSessionId, "liveSessionId");
        QTEST(point.sessionId, "sessionId");
        QTEST(point.playerId, "playerId");
    }

    void personalRepliesFailWithTheirMessage_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty body") << ScriptedReply::raw("") << QStringLiteral("Сервер вернул пустой ответ");
        QTest::newRow("refusal") << ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Нет доступа"}})
                                 << QStringLiteral("Нет доступа");
        QTest::newRow("sessions not a list") << ScriptedReply::json(QJsonObject{{"sessions", "x"}})
                                             << QStringLiteral("Некорректный ответ сервера: сессии не список");
        QTest::newRow("HTML") << ScriptedReply::html(200, "<html>oops</html>")
                              << QStringLiteral("Сервер вернул не JSON: <html>oops</html>");
        QTest::newRow("HTML with 500") << ScriptedReply::html(500, "<html>oops</html>")
                                       << QStringLiteral("Сервер ответил ошибкой HTTP 500");
        QTest::newRow("dropped connection")
            << ScriptedReply::drop() << ApiReply::messageFor(ApiReply::Failure::Network);
    }

    void personalRepliesFailWithTheirMessage()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        ScriptedHttpServer server;
        server.on(path("player_get_sessions.php"), reply);
        PlayerPersonalAnalyticsApi api(userId, playerId, trackerBase(server));
        const auto loaded = finish(api.loadSessions(teamId, {.limit = 50}));
        QVERIFY(!loaded.ok());
        QCOMPARE(loaded.error(), message);
    }

    void personalRequestsTimeOutAfter25Seconds()
    {
        testing::ManualClock clock;
        ScriptedHttpServer server;
        server.on(path("player_get_sessions.php"), ScriptedReply::stall());
        PlayerPersonalAnalyticsApi api(userId, playerId, trackerBase(server));
        std::optional<QString> error;
        QCoro::connect(api.loadSessions(teamId, {.limit = 50}), this,
                       [&error](const Result<QList<TrackerSessionModel>> &r) { error = r.error(); });
        QTRY_COMPARE(server.requestCount(path("player_get_sessions.php")), 1);
        clock.advance(24900ms);
        QVERIFY(!error);
        clock.advance(200ms);
        QTRY_VERIFY(error.has_value());
        QCOMPARE(*error, ApiReply::messageFor(ApiReply::Failure::Timeout));
    }

    void sessionsAreThePlayersOwn()
    {
        ScriptedHttpServer server;
        const QJsonArray rows{
            QJsonObject{{"id", 1}, {"created_at", "2024-05-01 08:00:00"}},                                // names no one
            QJsonObject{{"id", 2}, {"user_id", 99}, {"created_at", "2024-05-01 08:10:00"}},               // someone else
            QJsonObject{{"id", 3}, {"owner_user_id", "10"}, {"player_id", 77}, {"created_at", "2024-05-01 09:00:00"}},
            QJsonObject{{"id", 4}, {"player_id", "5"}, {"participant_ids", "[5, 6, 7]"}, {"session_kind", "team"},
                        {"created_at", "2024-05-01 09:30:00"}},
            QJsonObject{{"id", 0}, {"created_at", "2024-05-01 09:00:00"}},
            QJsonObject{{"id", 6}, {"created_at", "2024-05-01 09:31:00"}},
            QJsonObject{{"id", 7}, {"created_at", "2024-05-01 07:59:59"}},
            QJsonObject{{"id", 8}, {"created_at", "неизвестно"}},
        };
        server.on(path("player_get_sessions.php"), ScriptedReply::json(QJsonObject{{"sessions", rows}}));
        PlayerPersonalAnalyticsApi api(userId, playerId, trackerBase(server));

        const auto all = finish(api.loadSessions(teamId, {.limit = 200}));
        QVERIFY2(all.ok(), qPrintable(all.error()));
        // Newest first by the creation text; an unreadable time always stays.
        QCOMPARE(idsOf(*all), (QList<qint64>{8, 6, 4, 3, 1, 7}));
        const TrackerSessionModel &teamRow = all->at(2);
        QVERIFY(teamRow.personalSession);
        QCOMPARE(teamRow.participantIds, QList<qint64>{playerId});
        QCOMPARE(teamRow.participantsCount, 1);

        const auto window = finish(api.loadSessions(teamId, {.fromTime = u"08:00"_qs, .toTime = u"09:30"_qs, .limit = 200}));
        QCOMPARE(idsOf(*window), (QList<qint64>{8, 4, 3, 1}));
        const auto untilNine = finish(api.loadSessions(teamId, {.toTime = u"09:00"_qs, .limit = 200}));
        QCOMPARE(idsOf(*untilNine), (QList<qint64>{8, 3, 1, 7}));
        // "8" is no clock time: no lower bound.
        const auto looseFrom = finish(api.loadSessions(teamId, {.fromTime = u"8"_qs, .toTime = u"09:00"_qs, .limit = 200}));
        QCOMPARE(idsOf(*looseFrom), (QList<qint64>{8, 3, 1, 7}));
    }

    void clockMinutes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int>>("minutes");
        QTest::newRow("08:30") << u"08:30"_qs << std::optional<int>(510);
        QTest::newRow("with seconds") << u"09:30:59"_qs << std::optional<int>(570);
        QTest::newRow("no colon") << u"8"_qs << std::optional<int>();
        QTest::newRow("blank") << u"  "_qs << std::optional<int>();
        QTest::newRow("not numbers") << u"aa:bb"_qs << std::optional<int>();
        QTest::newRow("no range check") << u"25:70"_qs << std::optional<int>(1570);
    }

    void clockMinutes()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, minutes);
        QCOMPARE(PlayerPersonalAnalyticsApi::clockMinutes(text), minutes);
    }

    void pointsOfTheTwelveNewestSessions()
    {
        ScriptedHttpServer server;
        server.on(path("player_get_sessions.php"), sessions(15));
        // Every session answers with the same rows: its own, an untagged one and a stranger's.
        server.on(path("player_get_session_points.php"),
                  points({point(3000, playerId), point(1000, 0), point(2000, 99), point(4000, userId)}));
        PlayerPersonalAnalyticsApi api(userId, playerId, trackerBase(server));

        const auto loaded = finish(api.loadSessionPoints(std::nullopt, std::nullopt, teamId));
        QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
        QCOMPARE(server.lastRequest(path("player_get_sessions.php")).queryValue(u"limit"_qs), QStringLiteral("120"));

        const auto requests = server.requests(path("player_get_session_points.php"));
        QCOMPARE(requests.size(), 12);
        QSet<QString> asked;
        for (const auto &request : requests) {
            asked.insert(request.queryValue(u"session_id"_qs));
            QCOMPARE(request.queryValue(u"limit"_qs), QStringLiteral("5000"));
            QCOMPARE(request.queryValue(u"owner_user_id"_qs), QStringLiteral("10"));
        }
        QSet<QString> newest;
        for (int id = 104; id <= 115; ++id)
            newest.insert(QString::number(id));
        QCOMPARE(asked, newest);

        QCOMPARE(loaded->size(), 12 * 3);
        for (qsizetype i = 1; i < loaded->size(); ++i)
            QVERIFY(loaded->at(i - 1).timeMs <= loaded->at(i).timeMs);
        for (const ActionTrackerGpsPoint &own : *loaded)
            QVERIFY(own.playerId != 99);
    }

    void pointsOfOneSession()
    {
        ScriptedHttpServer server;
        server.on(path("player_get_session_points.php"),
                  points({point(3000, userId), point(1000, playerId), point(2000, QJsonValue())}));
        PlayerPersonalAnalyticsApi api(userId, std::nullopt, trackerBase(server)); // the player is the user
        const auto loaded = finish(api.loadSessionPoints(99, 44, teamId, {.limit = 10}));
        QVERIFY(loaded.ok());
        QCOMPARE(server.requestCount(path("player_get_sessions.php")), 0);
        QCOMPARE(server.lastRequest(path("player_get_session_points.php")).rawQuery,
                 QByteArray("team_id=3&owner_user_id=10&session_id=44&limit=5000"));
        QCOMPARE(loaded->size(), 2); // received order kept
        QCOMPARE(loaded->at(0).timeMs, 3000);
        QCOMPARE(loaded->at(1).timeMs, 2000);
    }

    void oneFailedPointLoadFailsAll()
    {
        ScriptedHttpServer server;
        server.on(path("player_get_sessions.php"), sessions(3));
        server.enqueue(path("player_get_session_points.php"), points({point(1000, playerId)}));
        server.enqueue(path("player_get_session_points.php"),
                       ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Сессия удалена"}}));
        server.enqueue(path("player_get_session_points.php"), points({point(2000, playerId)}));
        PlayerPersonalAnalyticsApi api(userId, playerId, trackerBase(server));
        const auto loaded = finish(api.loadSessionPoints(std::nullopt, std::nullopt, teamId));
        QVERIFY(!loaded.ok());
        QCOMPARE(loaded.error(), QStringLiteral("Сессия удалена"));
        QCOMPARE(server.requestCount(path("player_get_session_points.php")), 3);
    }

    void noSessionsNoPoints()
    {
        ScriptedHttpServer server;
        server.on(path("player_get_sessions.php"), sessions(0));
        PlayerPersonalAnalyticsApi api(userId, playerId, trackerBase(server));
        const auto loaded = finish(api.loadSessionPoints(std::nullopt, 0, teamId));
        QVERIFY(loaded.ok());
        QVERIFY(loaded->isEmpty());
        QCOMPARE(server.requestCount(path("player_get_session_points.php")), 0);
    }

    void teamOnlyViewsAreEmptyWithoutARequest()
    {
        ScriptedHttpServer server;
        PlayerPersonalAnalyticsApi api(userId, playerId, trackerBase(server));
        ZorevizIruApi &asTeamClient = api;
        QVERIFY(finish(asTeamClient.loadHeatmap(teamId, 99, 7)).isEmpty());
        QCOMPARE(finish(asTeamClient.loadDashboard(teamId)), TrackerDashboardModel{});
        QVERIFY(server.requests().isEmpty());
    }

    void heartRateAsksForThePlayersOwnData()
    {
        ScriptedHttpServer server;
        server.on(path("get_tracker_heart_rate_summary.php"), ScriptedReply::json(QJsonObject{{"success", true}}));
        server.on(path("get_training_report.php"), ScriptedReply::json(QJsonObject{{"success", true}}));
        PlayerPersonalAnalyticsApi api(userId, playerId, trackerBase(server));
        ZorevizIruApi &asTeamClient = api;
        finish(asTeamClient.loadHeartRateSummary(99, 7, u"team"_qs, teamId, {.sessionIds = {7, 8}}));
        QCOMPARE(server.lastRequest(path("get_tracker_heart_rate_summary.php")).rawQuery,
                 QByteArray("team_id=3&player_id=5&session_id=7&session_ids=7%2C8&session_kind=personal"));
        finish(asTeamClient.loadTrainingReportHeartRate(99, 7, teamId));
        QCOMPARE(server.lastRequest(path("get_training_report.php")).queryValue(u"player_id"_qs), QStringLiteral("5"));
    }

    void playersAreNarrowedToTheUser()
    {
        ScriptedHttpServer server;
        server.on(path("get_tracker_players.php"),
                  ScriptedReply::json(QJsonObject{{"players", QJsonArray{QJsonObject{{"id", 5}}, QJsonObject{{"id", 10}},
                                                                         QJsonObject{{"id", 7}, {"user_id", 10}},
                                                                         QJsonObject{{"id", 8}}}}}));
        PlayerPersonalAnalyticsApi api(userId, playerId, trackerBase(server));
        const auto players = finish(api.loadPlayers(teamId));
        QVERIFY(players.ok());
        QList<qint64> ids;
        for (const TrackerPlayerOption &option : *players)
            ids.append(option.id);
        QCOMPARE(ids, (QList<qint64>{5, 10, 7}));
    }
};

VELMORANDA_TEST(PlayerPersonalAnalyticsApiTest)
#include "player_personal_analytics_api_test.moc"
