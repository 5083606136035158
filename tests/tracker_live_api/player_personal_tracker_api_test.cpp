#include "core/network/api_reply.h"
#include "presentation/tracker/services/player_personal_tracker_api.h"
#include "presentation/tracker/services/polar_heart_rate_ble_service.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_live_api/live_test_support.h"

#include <QJsonArray>
#include <QStandardPaths>
#include <QTest>

#include <functional>

using namespace std::chrono_literals;
using testing::ScriptedHttpServer;
using testing::ScriptedReply;
using namespace livetest;

namespace {

using PersonalCall = ClientCall<PlayerPersonalTrackerApi>;
constexpr auto call = &clientCall<PlayerPersonalTrackerApi>;

HeartRateSample sample(std::optional<bool> contact)
{
    HeartRateSample sample;
    sample.deviceId = QStringLiteral("AA:BB");
    sample.deviceName = QStringLiteral("Polar H10");
    sample.bpm = 150;
    sample.sensorContact = contact;
    sample.rrIntervalsMs = {400};
    sample.measuredAt = QDateTime(QDate(2026, 1, 15), QTime(9, 0, 1), Qt::UTC);
    return sample;
}

TrackerLivePointPayload point()
{
    TrackerLivePointPayload payload;
    payload.liveSessionId = 71;
    payload.clubId = 2;
    payload.teamId = 3;
    payload.playerId = 5;
    payload.deviceUuid = QStringLiteral("phone");
    payload.latitude = 55.75;
    payload.longitude = 37.6;
    payload.timeMs = 1768467600000;
    payload.analysisJson = object(R"({"activity_type":"run","speed":null})");
    return payload;
}

// Every POST of the personal client with the body it must send, nulls left out, in order.
const PostCases<PlayerPersonalTrackerApi> &postCases()
{
    static const PostCases<PlayerPersonalTrackerApi> cases{
        {"start with a club",
         {call("player_start_live_session.php",
               [](PlayerPersonalTrackerApi &api) {
                   return errorOf(api.startLiveSession(QStringLiteral("run"), 90, 2, QStringLiteral("Phone"),
                                                       QStringLiteral("phone-1"), true, 5, QStringLiteral("player_phone"),
                                                       3, 10));
               }),
          R"({"club_id":2,"team_id":3,"user_id":10,"owner_user_id":10,"player_id":5,"device_uuid":"phone-1",
              "device_name":"Phone","source":"player_phone","activity_type":"run","field_required":1,
              "battery_percent":90,"personal_session":1,"started_by_role":"player","notify_coach":1})"}},
        {"start without club or battery",
         {call("player_start_live_session.php",
               [](PlayerPersonalTrackerApi &api) {
                   return errorOf(api.startLiveSession(QStringLiteral("run"), std::nullopt, std::nullopt,
                                                       QStringLiteral("Phone"), QStringLiteral("phone-1"), false, 5,
                                                       QStringLiteral("player_phone"), 3, 10));
               }),
          R"({"team_id":3,"user_id":10,"owner_user_id":10,"player_id":5,"device_uuid":"phone-1",
              "device_name":"Phone","source":"player_phone","activity_type":"run","field_required":0,
              "personal_session":1,"started_by_role":"player","notify_coach":1})"}},
        {"stop",
         {call("player_stop_live_session.php",
               [](PlayerPersonalTrackerApi &api) { return errorOf(api.stopLiveSession(71, 3, 10)); }),
          R"({"live_session_id":71,"team_id":3,"owner_user_id":10,"create_final_session":1,"notify_coach":1})"}},
        {"heartbeat copies the activity",
         {call("player_heartbeat_live_session.php",
               [](PlayerPersonalTrackerApi &api) {
                   return errorOf(api.heartbeatLiveSession(71, object(R"({"activity_type":"bike","bpm":120})"),
                                                           QStringLiteral("heart_rate_only"), 3, 10));
               }),
          R"({"live_session_id":71,"team_id":3,"owner_user_id":10,"status_text":"heart_rate_only",
              "activity_type":"bike","snapshot":{"activity_type":"bike","bpm":120}})"}},
        {"heartbeat keeps a null inside the snapshot",
         {call("player_heartbeat_live_session.php",
               [](PlayerPersonalTrackerApi &api) {
                   return errorOf(api.heartbeatLiveSession(71, object(R"({"activity_type":null})"),
                                                           QStringLiteral("waiting_gps"), 3, 10));
               }),
          R"({"live_session_id":71,"team_id":3,"owner_user_id":10,"status_text":"waiting_gps",
              "snapshot":{"activity_type":null}})"}},
        {"heart rate sample",
         {call("player_save_heart_rate_sample.php",
               [](PlayerPersonalTrackerApi &api) {
                   return errorOf(api.saveHeartRateSample(QStringLiteral(" run "), 2, 71, 5, sample(true), 3, 10));
               }),
          R"({"club_id":2,"team_id":3,"owner_user_id":10,"player_id":5,"live_session_id":71,"device_uuid":"AA:BB",
              "device_name":"Polar H10","bpm":150,"sensor_contact":1,"rr_intervals_ms":[400],
              "measured_at":"2026-01-15T09:00:01.000Z","personal_session":1,"activity_type":"run"})"}},
        {"heart rate sample, blank activity, no contact",
         {call("player_save_heart_rate_sample.php",
               [](PlayerPersonalTrackerApi &api) {
                   return errorOf(api.saveHeartRateSample(QStringLiteral("  "), 2, 71, 5, sample(std::nullopt), 3, 10));
               }),
          R"({"club_id":2,"team_id":3,"owner_user_id":10,"player_id":5,"live_session_id":71,"device_uuid":"AA:BB",
              "device_name":"Polar H10","bpm":150,"rr_intervals_ms":[400],
              "measured_at":"2026-01-15T09:00:01.000Z","personal_session":1})"}},
        {"point with activity",
         {call("player_save_live_point.php",
               [](PlayerPersonalTrackerApi &api) { return errorOf(api.saveLivePoint(QStringLiteral("run"), point(), 10)); }),
          R"({"live_session_id":71,"club_id":2,"team_id":3,"player_id":5,"device_uuid":"phone","latitude":55.75,
              "longitude":37.6,"time_ms":1768467600000,"speed_kmh":0.0,"distance_delta_m":0.0,
              "total_distance_m":0.0,"distance_m":0.0,"max_speed_kmh":0.0,"avg_speed_kmh":0.0,
              "analysis_json":{"activity_type":"run","speed":null},"owner_user_id":10,"personal_session":1,
              "activity_type":"run"})"}},
        {"point without activity",
         {call("player_save_live_point.php",
               [](PlayerPersonalTrackerApi &api) { return errorOf(api.saveLivePoint(std::nullopt, point(), 10)); }),
          R"({"live_session_id":71,"club_id":2,"team_id":3,"player_id":5,"device_uuid":"phone","latitude":55.75,
              "longitude":37.6,"time_ms":1768467600000,"speed_kmh":0.0,"distance_delta_m":0.0,
              "total_distance_m":0.0,"distance_m":0.0,"max_speed_kmh":0.0,"avg_speed_kmh":0.0,
              "analysis_json":{"activity_type":"run","speed":null},"owner_user_id":10,"personal_session":1})"}},
        {"environment",
         {call("player_update_session_environment.php",
               [](PlayerPersonalTrackerApi &api) { return errorOf(api.updateSessionEnvironment(71, 55.5, 37.25)); }),
          R"({"live_session_id":71,"latitude":55.5,"longitude":37.25})"}},
    };
    return cases;
}

} // namespace

Q_DECLARE_METATYPE(PersonalCall)

class PlayerPersonalTrackerApiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void postsItsBodyWithoutNulls_data() { addPostRows("personalCall", postCases()); }

    void postsItsBodyWithoutNulls()
    {
        QFETCH(PersonalCall, personalCall);
        QFETCH(QByteArray, expected);
        verifyPostsBody(personalCall, expected);
    }

    void liveStateOfThePlayer()
    {
        ScriptedHttpServer server;
        server.on(path("player_get_live_state.php"),
                  ScriptedReply::raw(R"({"sessions":[{"live_session_id":71,"personal_session":1,"speed_kmh":"9.5"},3]})"));
        PlayerPersonalTrackerApi api(trackerBase(server));
        const auto rows = finish(api.loadPlayerLiveState(5, 3, 10));
        QVERIFY2(rows.ok(), qPrintable(rows.error()));
        QCOMPARE(rows->size(), 1);
        QCOMPARE(rows->at(0).id, 71);
        QVERIFY(rows->at(0).personalSession);
        QCOMPARE(rows->at(0).lastSpeedKmh, 9.5);
        QCOMPARE(server.lastRequest(path("player_get_live_state.php")).rawQuery,
                 QByteArray("team_id=3&owner_user_id=10&player_id=5"));
    }

    void startReturnsTheSessionId_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("id");
        QTest::newRow("text id") << QByteArray(R"({"id":"17"})") << qint64(17);
        QTest::newRow("live session id first") << QByteArray(R"({"live_session_id":71,"id":17})") << qint64(71);
        QTest::newRow("whole real") << QByteArray(R"({"live_session_id":71.0})") << qint64(0);
        QTest::newRow("none") << QByteArray(R"({"success":true})") << qint64(0);
    }

    void startReturnsTheSessionId()
    {
        QFETCH(QByteArray, reply);
        ScriptedHttpServer server;
        server.on(path("player_start_live_session.php"), ScriptedReply::raw(reply));
        PlayerPersonalTrackerApi api(trackerBase(server));
        const auto id = finish(api.startLiveSession(QStringLiteral("run"), std::nullopt, std::nullopt, QStringLiteral("P"),
                                                    QStringLiteral("u"), false, 5, QStringLiteral("player_phone"), 3, 10));
        QVERIFY2(id.ok(), qPrintable(id.error()));
        QTEST(*id, "id");
    }

    // A refused point must never be taken as stored: the recording keeps it queued.
    void pointRepliesFailWithTheirText_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("stored") << ScriptedReply::json(QJsonObject{{"success", true}}) << QString();
        QTest::newRow("empty body") << ScriptedReply::raw(" ") << QStringLiteral("Сервер вернул пустой ответ");
        QTest::newRow("notice before the object") << ScriptedReply::raw("Notice: x\n{\"ok\":1}", "text/html") << QString();
        QTest::newRow("HTML page") << ScriptedReply::html(200, "<html>x</html>")
                                   << QStringLiteral("Сервер вернул не JSON: <html>x</html>");
        QTest::newRow("success false") << ScriptedReply::json(QJsonObject{{"success", false}, {"error", " E "}})
                                       << QStringLiteral("Ошибка API: E");
        QTest::newRow("500 with a quiet object") << ScriptedReply::json(QJsonObject{{"success", true}}, 500)
                                                  << QStringLiteral("Сервер ответил ошибкой HTTP 500");
        QTest::newRow("403 with a message") << ScriptedReply::json(QJsonObject{{"message", "Нет доступа"}}, 403)
                                            << QStringLiteral("Нет доступа");
        QTest::newRow("502 page") << ScriptedReply::html(502) << QStringLiteral("Сервер ответил ошибкой HTTP 502");
        QTest::newRow("dropped") << ScriptedReply::drop() << ApiReply::messageFor(ApiReply::Failure::Network);
    }

    void pointRepliesFailWithTheirText()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, error);
        ScriptedHttpServer server;
        server.on(path("player_save_live_point.php"), reply);
        server.on(path("player_get_live_state.php"), reply);
        PlayerPersonalTrackerApi api(trackerBase(server));
        QCOMPARE(finish(api.saveLivePoint(QStringLiteral("run"), point(), 10)).error(), error);
        QCOMPARE(finish(api.loadPlayerLiveState(5, 3, 10)).error(), error);
    }

    void stalledRequestsEndAtTheirTimeLimit_data()
    {
        QTest::addColumn<PersonalCall>("personalCall");
        QTest::addColumn<int>("limitMs");
        QTest::newRow("GET") << call("player_get_live_state.php",
                                     [](PlayerPersonalTrackerApi &api) { return errorOf(api.loadPlayerLiveState(5, 3, 10)); })
                             << 25000;
        QTest::newRow("POST") << postCases().at(2).second.first << 30000;
    }

    void stalledRequestsEndAtTheirTimeLimit()
    {
        QFETCH(PersonalCall, personalCall);
        QFETCH(int, limitMs);
        verifyTimeLimit(personalCall, limitMs, this);
    }
};

VELMORANDA_TEST(PlayerPersonalTrackerApiTest)
#include "player_personal_tracker_api_test.moc"
