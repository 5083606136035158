#include "core/network/api_reply.h"
#include "presentation/tracker/live/tracker_live_api.h"
#include "presentation/tracker/services/polar_heart_rate_ble_service.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_live_api/live_test_support.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <functional>

using namespace std::chrono_literals;
using testing::ScriptedHttpServer;
using testing::ScriptedReply;
using namespace livetest;

namespace {

using LiveCall = ClientCall<TrackerLiveApi>;
constexpr auto call = &clientCall<TrackerLiveApi>;

const QJsonObject ok{{QStringLiteral("success"), true}};

SharedLiveMember member()
{
    return {.teamId = 3, .runId = 77, .sessionKey = QStringLiteral("team_3_1"), .memberToken = QStringLiteral("m-tok"),
            .leaseToken = QStringLiteral("lease")};
}

HeartRateSample sample()
{
    HeartRateSample sample;
    sample.deviceId = QStringLiteral("AA:BB");
    sample.deviceName = QStringLiteral("Polar H10");
    sample.bpm = 142;
    sample.batteryPercent = 80;
    sample.rrIntervalsMs = {410, 415};
    // 12:00:05.250 at UTC+3: the upload carries the instant, not the machine's wall clock.
    sample.measuredAt = QDateTime(QDate(2026, 1, 15), QTime(12, 0, 5, 250), Qt::OffsetFromUTC, 3 * 3600);
    return sample;
}

TrackerLivePointPayload point()
{
    TrackerLivePointPayload payload;
    payload.liveSessionId = 901;
    payload.clubId = 2;
    payload.teamId = 3;
    payload.playerId = 5;
    payload.deviceUuid = QStringLiteral("AA:01");
    payload.latitude = 55.75;
    payload.longitude = 37.6;
    payload.acceptedForMetrics = false;
    payload.rejectReason = QStringLiteral("jump");
    payload.timeMs = 1768467600000;
    payload.speedKmh = 12.5;
    payload.totalDistanceM = 300.0;
    payload.rawHex = QStringLiteral("A1B2");
    return payload;
}

// Every POST of the client with the body it must send, keys in the order written.
const PostCases<TrackerLiveApi> &postCases()
{
    static const PostCases<TrackerLiveApi> cases{
        {"team start",
         {call("start_team_tracker_live_sessions.php",
               [](TrackerLiveApi &api) {
                   return errorOf(api.startTeamLiveSessions(
                       {.clubId = 2, .teamId = 3, .fieldId = 8, .fieldRequired = true,
                        .bindings = {{5, QStringLiteral("Иванов"), QStringLiteral("AA:01"), QStringLiteral("$ATP1"), 77},
                                     {6, QStringLiteral("Петров"), QStringLiteral("AA:02"), QStringLiteral("$ATP2"), {}}},
                        .clientSessionKey = QStringLiteral("team_3_1768467600000"), .startedAtMs = 1768467600000,
                        .leaseToken = QStringLiteral("lease")}));
               }),
          R"({"club_id":2,"team_id":3,"field_id":8,"bindings":[
                {"player_id":5,"device_uuid":"AA:01","device_name":"$ATP1","battery_percent":77},
                {"player_id":6,"device_uuid":"AA:02","device_name":"$ATP2","battery_percent":null}],
              "activity_type":"football_field","field_required":1,"client_session_key":"team_3_1768467600000",
              "started_at_ms":1768467600000,"ble_lease_token":"lease","shared_live_run_id":null,
              "shared_live_member_token":null})"}},
        {"team start in a shared run",
         {call("start_team_tracker_live_sessions.php",
               [](TrackerLiveApi &api) {
                   return errorOf(api.startTeamLiveSessions({.clubId = 2, .teamId = 3, .clientSessionKey = QStringLiteral("k"),
                                                             .startedAtMs = 1, .leaseToken = QStringLiteral("lease"),
                                                             .sharedRunId = 77, .sharedMemberToken = QStringLiteral("m")}));
               }),
          R"({"club_id":2,"team_id":3,"field_id":null,"bindings":[],"activity_type":"football_field",
              "field_required":0,"client_session_key":"k","started_at_ms":1,"ble_lease_token":"lease",
              "shared_live_run_id":77,"shared_live_member_token":"m"})"}},
        {"single start",
         {call("start_tracker_live_session.php",
               [](TrackerLiveApi &api) {
                   return errorOf(api.startLiveSession(2, QStringLiteral("$ATP1"), QStringLiteral("AA:01"), false, 5,
                                                       QStringLiteral("tracker"), 3, 64));
               }),
          R"({"club_id":2,"team_id":3,"player_id":5,"field_id":null,"device_uuid":"AA:01","device_name":"$ATP1",
              "source":"tracker","battery_percent":64,"activity_type":"football_field","field_required":0})"}},
        {"stop",
         {call("stop_tracker_live_session.php",
               [](TrackerLiveApi &api) { return errorOf(api.stopLiveSession(true, 901)); }),
          R"({"live_session_id":901,"create_final_session":1})"}},
        {"heartbeat default status",
         {call("heartbeat_tracker_live_session.php",
               [](TrackerLiveApi &api) { return errorOf(api.heartbeatLiveSession(901)); }),
          R"({"live_session_id":901,"status_text":"waiting_gps"})"}},
        {"heartbeat team status",
         {call("heartbeat_tracker_live_session.php",
               [](TrackerLiveApi &api) { return errorOf(api.heartbeatLiveSession(901, QStringLiteral("team_live:2/3"))); }),
          R"({"live_session_id":901,"status_text":"team_live:2/3"})"}},
        {"point",
         {call("save_tracker_live_point.php", [](TrackerLiveApi &api) { return errorOf(api.saveLivePoint(point())); }),
          R"({"live_session_id":901,"club_id":2,"team_id":3,"player_id":5,"device_uuid":"AA:01","latitude":55.75,
              "longitude":37.6,"accepted_for_metrics":0,"reject_reason":"jump","time_ms":1768467600000,
              "speed_kmh":12.5,"distance_delta_m":0.0,"total_distance_m":300.0,"distance_m":300.0,
              "max_speed_kmh":0.0,"avg_speed_kmh":0.0,"raw_hex":"A1B2"})"}},
        {"heart rate sample",
         {call("save_tracker_heart_rate_sample.php",
               [](TrackerLiveApi &api) { return errorOf(api.saveHeartRateSample(2, 5, sample(), 3, 901)); }),
          R"({"club_id":2,"team_id":3,"player_id":5,"live_session_id":901,"session_id":null,"device_uuid":"AA:BB",
              "device_name":"Polar H10","bpm":142,"battery_percent":80,"sensor_contact":null,
              "rr_intervals_ms":[410,415],"measured_at":"2026-01-15T09:00:05.250Z"})"}},
        {"metric snapshot as given",
         {call("save_tracker_metric_snapshot.php",
               [](TrackerLiveApi &api) {
                   return errorOf(api.saveLiveMetricSnapshot(object(R"({"z":1,"a":2.0,"n":null})")));
               }),
          R"({"z":1,"a":2.0,"n":null})"}},
        {"binding sync",
         {call("save_tracker_device.php",
               [](TrackerLiveApi &api) {
                   return errorOf(api.syncTrackerBinding(std::nullopt, 2, QStringLiteral("$ATP1"), QStringLiteral("AA:01"), 5, 3));
               }),
          R"({"action":"bind","club_id":2,"team_id":3,"player_id":5,"device_uuid":"AA:01","device_name":"$ATP1",
              "battery_percent":null,"replace_existing":1})"}},
        {"debug log with defaults",
         {call("save_tracker_debug_log.php",
               [](TrackerLiveApi &api) {
                   return errorOf(api.sendDebugLog({.teamId = 3, .playerId = 5, .level = QStringLiteral("info"),
                                                    .source = QStringLiteral("gap"), .message = QStringLiteral("разрыв")}));
               }),
          R"({"team_id":3,"player_id":5,"live_session_id":null,"level":"info","source":"gap","platform":"linux",
              "app_version":null,"device_uuid":null,"device_name":null,"message":"разрыв","raw_hex":null,
              "context":null})"}},
        {"debug log in full",
         {call("save_tracker_debug_log.php",
               [](TrackerLiveApi &api) {
                   return errorOf(api.sendDebugLog({.teamId = 3, .playerId = 5, .liveSessionId = 901,
                                                    .level = QStringLiteral("warn"), .source = QStringLiteral("ble"),
                                                    .platform = QStringLiteral("android"), .appVersion = QStringLiteral("1.2"),
                                                    .deviceUuid = QStringLiteral("AA:01"), .deviceName = QStringLiteral("$ATP1"),
                                                    .message = QStringLiteral("m"), .rawHex = QStringLiteral("FF"),
                                                    .context = object(R"({"gaps":[{"from_ms":1,"to_ms":2}]})")}));
               }),
          R"({"team_id":3,"player_id":5,"live_session_id":901,"level":"warn","source":"ble","platform":"android",
              "app_version":"1.2","device_uuid":"AA:01","device_name":"$ATP1","message":"m","raw_hex":"FF",
              "context":{"gaps":[{"from_ms":1,"to_ms":2}]}})"}},
        {"lease claim",
         {call("tracker_ble_lease.php",
               [](TrackerLiveApi &api) {
                   return errorOf(api.claimBleTrackerLeases(
                       {{QStringLiteral("k1"), QStringLiteral("AA:01"), QStringLiteral("$ATP1")}}, QStringLiteral("lease"), 3));
               }),
          R"({"action":"claim","team_id":3,"lease_token":"lease",
              "devices":[{"client_key":"k1","device_uuid":"AA:01","device_name":"$ATP1"}]})"}},
        {"lease heartbeat",
         {call("tracker_ble_lease.php",
               [](TrackerLiveApi &api) { return errorOf(api.heartbeatBleTrackerLeases(QStringLiteral("lease"), 3)); }),
          R"({"action":"heartbeat","team_id":3,"lease_token":"lease"})"}},
        {"lease release",
         {call("tracker_ble_lease.php",
               [](TrackerLiveApi &api) { return errorOf(api.releaseBleTrackerLeases(QStringLiteral("lease"), 3)); }),
          R"({"action":"release","team_id":3,"lease_token":"lease"})"}},
        {"shared create",
         {call("tracker_shared_live.php",
               [](TrackerLiveApi &api) { return errorOf(api.createSharedTeamLive(QStringLiteral("lease"), 2, 40, 3)); }),
          R"({"action":"create","club_id":2,"team_id":3,"match_id":40,"ble_lease_token":"lease"})"}},
        {"shared join request",
         {call("tracker_shared_live.php",
               [](TrackerLiveApi &api) { return errorOf(api.requestSharedTabletJoin(QStringLiteral("lease"), 40, 3)); }),
          R"({"action":"request_join","team_id":3,"match_id":40,"ble_lease_token":"lease",
              "device_label":"Устройство VELMORANDA"})"}},
        {"shared join poll",
         {call("tracker_shared_live.php",
               [](TrackerLiveApi &api) {
                   return errorOf(api.pollSharedTabletJoin(QStringLiteral("lease"), 12, QStringLiteral("tok"), 3));
               }),
          R"({"action":"poll_join","team_id":3,"ble_lease_token":"lease","request_id":12,"request_token":"tok"})"}},
        {"shared approve",
         {call("tracker_shared_live.php",
               [](TrackerLiveApi &api) { return errorOf(api.decideSharedTabletJoin(true, member(), 12)); }),
          R"({"action":"approve_join","team_id":3,"run_id":77,"session_key":"team_3_1","member_token":"m-tok",
              "ble_lease_token":"lease","request_id":12})"}},
        {"shared reject",
         {call("tracker_shared_live.php",
               [](TrackerLiveApi &api) { return errorOf(api.decideSharedTabletJoin(false, member(), 12)); }),
          R"({"action":"reject_join","team_id":3,"run_id":77,"session_key":"team_3_1","member_token":"m-tok",
              "ble_lease_token":"lease","request_id":12})"}},
        {"shared status with belts",
         {call("tracker_shared_live.php",
               [](TrackerLiveApi &api) {
                   return errorOf(api.loadSharedTeamLiveStatus(member(), {QStringLiteral("H10")}, {5}));
               }),
          R"({"cardio_names":["H10"],"cardio_player_ids":[5],"action":"status","team_id":3,"run_id":77,
              "session_key":"team_3_1","member_token":"m-tok","ble_lease_token":"lease"})"}},
        {"shared cardio",
         {call("tracker_shared_live.php",
               [](TrackerLiveApi &api) {
                   return errorOf(api.registerSharedCardio(member(), QStringLiteral("H10"), 901, 5));
               }),
          R"({"action":"register_cardio","team_id":3,"run_id":77,"session_key":"team_3_1","member_token":"m-tok",
              "ble_lease_token":"lease","live_session_id":901,"player_id":5,"device_name":"H10"})"}},
        {"shared finish",
         {call("tracker_shared_live.php", [](TrackerLiveApi &api) { return errorOf(api.finishSharedCollector(member())); }),
          R"({"action":"finish_collector","team_id":3,"run_id":77,"session_key":"team_3_1","member_token":"m-tok",
              "ble_lease_token":"lease"})"}},
        {"shared replacement",
         {call("tracker_shared_live.php",
               [](TrackerLiveApi &api) {
                   return errorOf(api.recordSharedReplacement(member(), QStringLiteral("$ATP1"), QStringLiteral("ek"), 6, 5, true));
               }),
          R"({"action":"replacement","team_id":3,"run_id":77,"session_key":"team_3_1","member_token":"m-tok",
              "ble_lease_token":"lease","event_key":"ek","old_player_id":5,"new_player_id":6,"device_name":"$ATP1",
              "transfer_cardio":1})"}},
        {"recovery job",
         {call("tracker_offline_recovery.php",
               [](TrackerLiveApi &api) {
                   QCborArray gaps{object(R"({"from_ms":10,"to_ms":20})")};
                   return errorOf(api.createOfflineRecoveryJob({.liveSessionId = 901, .finalSessionId = 4001,
                                                                .teamId = 3, .playerId = 5,
                                                                .deviceUuid = QStringLiteral("AA:01"),
                                                                .deviceName = QStringLiteral("$ATP1"),
                                                                .liveStartedMs = 1000, .liveStoppedMs = 2000,
                                                                .gaps = gaps}));
               }),
          R"({"action":"create_job","live_session_id":901,"final_session_id":4001,"team_id":3,"player_id":5,
              "device_uuid":"AA:01","device_name":"$ATP1","live_started_ms":1000,"live_stopped_ms":2000,
              "gaps":[{"from_ms":10,"to_ms":20}]})"}},
        {"recovery waiting",
         {call("tracker_offline_recovery.php",
               [](TrackerLiveApi &api) { return errorOf(api.markOfflineRecoveryWaiting(31, QStringLiteral("нет связи"))); }),
          R"({"action":"mark_waiting","job_id":31,"message":"нет связи"})"}},
        {"recovery first chunk",
         {call("tracker_offline_recovery.php",
               [](TrackerLiveApi &api) {
                   return errorOf(api.uploadOfflineRecoveryChunk(31, QCborArray{object(R"({"time_ms":1})")},
                                                                 object(R"({"file_id":2})"), true));
               }),
          R"({"action":"upload_chunk","job_id":31,"record":{"file_id":2},"points":[{"time_ms":1}],"reset":1})"}},
        {"recovery finalize",
         {call("tracker_offline_recovery.php",
               [](TrackerLiveApi &api) { return errorOf(api.finalizeOfflineRecovery(31, object(R"({"file_id":2})"))); }),
          R"({"action":"finalize","job_id":31,"record":{"file_id":2}})"}},
    };
    return cases;
}

} // namespace

Q_DECLARE_METATYPE(LiveCall)

class TrackerLiveApiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void postsItsBodyInOrder_data() { addPostRows("liveCall", postCases()); }

    void postsItsBodyInOrder()
    {
        QFETCH(LiveCall, liveCall);
        QFETCH(QByteArray, expected);
        verifyPostsBody(liveCall, expected);
    }

    // A write the server refused must never read as stored, whatever the body says.
    void everyPostFailsOnAServerError_data()
    {
        QTest::addColumn<LiveCall>("liveCall");
        for (const auto &[name, entry] : postCases())
            QTest::newRow(name.constData()) << entry.first;
    }

    void everyPostFailsOnAServerError()
    {
        QFETCH(LiveCall, liveCall);
        ScriptedHttpServer server;
        server.on(path(liveCall.endpoint.toLatin1().constData()),
                  ScriptedReply::json(QJsonObject{{"success", true}, {"inserted_points", 10}, {"job_id", "4"}}, 500));
        TrackerLiveApi api(trackerBase(server));
        QCOMPARE(finish(liveCall.run(api)), QStringLiteral("Сервер ответил ошибкой HTTP 500"));
    }

    void getsAskWithTheirQuery_data()
    {
        QTest::addColumn<LiveCall>("liveCall");
        QTest::addColumn<QByteArray>("rawQuery");
        QTest::newRow("live state")
            << call("get_tracker_live_state.php", [](TrackerLiveApi &api) { return errorOf(api.loadTeamLiveState(3)); })
            << QByteArray("team_id=3&scope=team&exclude_personal=1&personal_session=0");
        QTest::newRow("live state of a pitch")
            << call("get_tracker_live_state.php", [](TrackerLiveApi &api) { return errorOf(api.loadTeamLiveState(3, 8)); })
            << QByteArray("team_id=3&scope=team&exclude_personal=1&personal_session=0&field_id=8");
        QTest::newRow("debug logs") << call("get_tracker_debug_logs.php",
                                            [](TrackerLiveApi &api) { return errorOf(api.loadDebugLogs(3)); })
                                    << QByteArray("team_id=3&limit=180");
        QTest::newRow("periods") << call("get_tracker_session_periods.php",
                                         [](TrackerLiveApi &api) { return errorOf(api.loadLivePeriods(901)); })
                                 << QByteArray("live_session_id=901&mode=live");
        QTest::newRow("events limit 5 asks for 100")
            << call("get_tracker_live_events.php", [](TrackerLiveApi &api) { return errorOf(api.loadTeamLiveEvents(0, 5, 3)); })
            << QByteArray("team_id=3&after_point_id=0&limit=100");
        QTest::newRow("events limit 5000 asks for 1200")
            << call("get_tracker_live_events.php",
                    [](TrackerLiveApi &api) { return errorOf(api.loadTeamLiveEvents(44, 5000, 3)); })
            << QByteArray("team_id=3&after_point_id=44&limit=1200");
        QTest::newRow("jobs without a blank name")
            << call("tracker_offline_recovery.php",
                    [](TrackerLiveApi &api) {
                        return errorOf(api.loadPendingOfflineRecoveryJobs(QStringLiteral("   "), QStringLiteral("AA:01"), 3));
                    })
            << QByteArray("action=list_jobs&team_id=3&device_uuid=AA%3A01");
        QTest::newRow("jobs with a trimmed name")
            << call("tracker_offline_recovery.php",
                    [](TrackerLiveApi &api) {
                        return errorOf(api.loadPendingOfflineRecoveryJobs(QStringLiteral(" $ATP 1 "), QStringLiteral("AA:01"), 3));
                    })
            << QByteArray("action=list_jobs&team_id=3&device_uuid=AA%3A01&device_name=%24ATP%201");
    }

    void getsAskWithTheirQuery()
    {
        QFETCH(LiveCall, liveCall);
        QFETCH(QByteArray, rawQuery);
        ScriptedHttpServer server;
        const QString endpoint = path(liveCall.endpoint.toLatin1().constData());
        server.on(endpoint, ScriptedReply::json(ok));
        TrackerLiveApi api(trackerBase(server));
        QCOMPARE(finish(liveCall.run(api)), QString());
        const auto request = server.lastRequest(endpoint);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.rawQuery, rawQuery);
        QCOMPARE(request.header("Cache-Control"), QByteArray("no-cache, no-store, must-revalidate"));
        QCOMPARE(request.header("Pragma"), QByteArray("no-cache"));
    }

    // What each reply becomes; a status from 400 is never a success.
    void repliesAreReadByTheLiveEnvelope_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("object") << ScriptedReply::json(ok) << QString();
        QTest::newRow("blank body") << ScriptedReply::raw("  \n ")
                                    << QStringLiteral("Сервер вернул пустой ответ. Проверьте PHP-файл и подключение db.php.");
        QTest::newRow("notice before the object")
            << ScriptedReply::raw("Warning: x in db.php\n{\"success\":true}", "text/html") << QString();
        QTest::newRow("text only") << ScriptedReply::raw(" nothing here ", "text/plain")
                                   << QStringLiteral("Сервер вернул не JSON: nothing here");
        QTest::newRow("HTML page") << ScriptedReply::html(200, "<html><body>oops</body></html>")
                                   << QStringLiteral("Сервер вернул не JSON: <html><body>oops</body></html>");
        QTest::newRow("HTML error page") << ScriptedReply::html(502) << QStringLiteral("Сервер ответил ошибкой HTTP 502");
        QTest::newRow("success false without message") << ScriptedReply::json(QJsonObject{{"success", false}})
                                                       << QStringLiteral("Ошибка API");
        QTest::newRow("message and padded error")
            << ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Отказ"}, {"error", "  E42 "}})
            << QStringLiteral("Отказ: E42");
        QTest::newRow("empty error") << ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Отказ"}, {"error", ""}})
                                     << QStringLiteral("Отказ");
        QTest::newRow("status error") << ScriptedReply::json(QJsonObject{{"status", "error"}}) << QStringLiteral("Ошибка API");
        QTest::newRow("success as text false") << ScriptedReply::json(QJsonObject{{"success", "false"}}) << QString();
        QTest::newRow("success as 0") << ScriptedReply::json(QJsonObject{{"success", 0}}) << QString();
        QTest::newRow("500 with a quiet object") << ScriptedReply::json(ok, 500)
                                                  << QStringLiteral("Сервер ответил ошибкой HTTP 500");
        QTest::newRow("409 naming the busy lease")
            << ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Трекер занят"}, {"error", "BLE_LEASE_BUSY"}}, 409)
            << QStringLiteral("Трекер занят: BLE_LEASE_BUSY");
        QTest::newRow("409 with only an error")
            << ScriptedReply::json(QJsonObject{{"error", "BLE_LEASE_BUSY"}}, 409) << QStringLiteral("Ошибка API: BLE_LEASE_BUSY");
        QTest::newRow("404 empty") << ScriptedReply::raw("", "text/plain", 404)
                                   << QStringLiteral("Сервер ответил ошибкой HTTP 404");
        QTest::newRow("dropped") << ScriptedReply::drop() << ApiReply::messageFor(ApiReply::Failure::Network);
    }

    void repliesAreReadByTheLiveEnvelope()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, error);
        ScriptedHttpServer server;
        server.on(path("save_tracker_live_point.php"), reply);
        server.on(path("get_tracker_debug_logs.php"), reply);
        TrackerLiveApi api(trackerBase(server));
        QCOMPARE(finish(api.saveLivePoint(point())).error(), error);
        QCOMPARE(finish(api.loadDebugLogs(3)).error(), error);
    }

    void stalledRequestsEndAtTheirTimeLimit_data()
    {
        QTest::addColumn<LiveCall>("liveCall");
        QTest::addColumn<int>("limitMs");
        const auto first = [](const char *name) {
            for (const auto &[row, entry] : postCases()) {
                if (row == name)
                    return entry.first;
            }
            qFatal("no such case");
        };
        QTest::newRow("GET") << call("get_tracker_live_state.php",
                                     [](TrackerLiveApi &api) { return errorOf(api.loadTeamLiveState(3)); })
                             << 8000;
        QTest::newRow("team start") << first("team start") << 4000;
        QTest::newRow("binding sync") << first("binding sync") << 4000;
        QTest::newRow("lease heartbeat") << first("lease heartbeat") << 4000;
        QTest::newRow("shared create") << first("shared create") << 8000;
        QTest::newRow("shared join request") << first("shared join request") << 6000;
        QTest::newRow("shared join poll") << first("shared join poll") << 5000;
        QTest::newRow("shared approve") << first("shared approve") << 7000;
        QTest::newRow("shared status") << first("shared status with belts") << 6000;
        QTest::newRow("shared cardio") << first("shared cardio") << 7000;
        QTest::newRow("shared finish") << first("shared finish") << 7000;
        QTest::newRow("shared replacement") << first("shared replacement") << 5000;
        QTest::newRow("point") << first("point") << 25000;
        QTest::newRow("single start") << first("single start") << 25000;
        QTest::newRow("recovery chunk") << first("recovery first chunk") << 60000;
        QTest::newRow("recovery finalize") << first("recovery finalize") << 300000;
    }

    void stalledRequestsEndAtTheirTimeLimit()
    {
        QFETCH(LiveCall, liveCall);
        QFETCH(int, limitMs);
        verifyTimeLimit(liveCall, limitMs, this);
    }

    void returnedIdsAreDecimalTexts_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("sessionId");
        QTest::addColumn<qint64>("jobId");
        QTest::newRow("texts") << QByteArray(R"({"id":"17","job_id":"31"})") << qint64(17) << qint64(31);
        QTest::newRow("null first key falls to id") << QByteArray(R"({"live_session_id":null,"id":18})") << qint64(18)
                                                    << qint64(0);
        QTest::newRow("live session id wins") << QByteArray(R"({"live_session_id":19,"id":18,"job_id":32})") << qint64(19)
                                              << qint64(32);
        QTest::newRow("whole reals give 0") << QByteArray(R"({"id":12.0,"job_id":31.0})") << qint64(0) << qint64(0);
        QTest::newRow("empty object") << QByteArray("{}") << qint64(0) << qint64(0);
    }

    void returnedIdsAreDecimalTexts()
    {
        QFETCH(QByteArray, reply);
        ScriptedHttpServer server;
        server.on(path("start_tracker_live_session.php"), ScriptedReply::raw(reply));
        server.on(path("tracker_offline_recovery.php"), ScriptedReply::raw(reply));
        TrackerLiveApi api(trackerBase(server));
        const auto session = finish(api.startLiveSession(2, QStringLiteral("$ATP1"), QStringLiteral("AA:01"), false, 5,
                                                         QStringLiteral("tracker"), 3));
        QVERIFY2(session.ok(), qPrintable(session.error()));
        QTEST(*session, "sessionId");
        const auto job = finish(api.createOfflineRecoveryJob({.liveSessionId = 901, .teamId = 3, .playerId = 5}));
        QVERIFY2(job.ok(), qPrintable(job.error()));
        QTEST(*job, "jobId");
    }

    // A list element that is no object fails some reads and is skipped by others.
    void listsKeepTheirObjects_data()
    {
        QTest::addColumn<LiveCall>("liveCall");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("rows"); // -1: the call fails
        const auto rowsOf = [](auto task) -> QCoro::Task<QString> {
            const auto result = co_await std::move(task);
            co_return result ? QString::number(result->size()) : QStringLiteral("-1");
        };
        QTest::newRow("live state fails on a number")
            << call("get_tracker_live_state.php", [rowsOf](TrackerLiveApi &api) { return rowsOf(api.loadTeamLiveState(3)); })
            << QByteArray(R"({"sessions":[{"id":1},7]})") << -1;
        QTest::newRow("live state missing list")
            << call("get_tracker_live_state.php", [rowsOf](TrackerLiveApi &api) { return rowsOf(api.loadTeamLiveState(3)); })
            << QByteArray(R"({"success":true})") << 0;
        QTest::newRow("live state not a list")
            << call("get_tracker_live_state.php", [rowsOf](TrackerLiveApi &api) { return rowsOf(api.loadTeamLiveState(3)); })
            << QByteArray(R"({"sessions":{"id":1}})") << -1;
        QTest::newRow("team start skips a number")
            << call("start_team_tracker_live_sessions.php",
                    [rowsOf](TrackerLiveApi &api) { return rowsOf(api.startTeamLiveSessions({.teamId = 3})); })
            << QByteArray(R"({"sessions":[{"id":1},7,{"id":2}]})") << 2;
        QTest::newRow("logs fail on a text")
            << call("get_tracker_debug_logs.php", [rowsOf](TrackerLiveApi &api) { return rowsOf(api.loadDebugLogs(3)); })
            << QByteArray(R"({"logs":[{"m":1},"x"]})") << -1;
        QTest::newRow("jobs skip a text")
            << call("tracker_offline_recovery.php",
                    [rowsOf](TrackerLiveApi &api) {
                        return rowsOf(api.loadPendingOfflineRecoveryJobs(QString(), QStringLiteral("AA"), 3));
                    })
            << QByteArray(R"({"jobs":[{"id":1},"x"]})") << 1;
        QTest::newRow("periods")
            << call("get_tracker_session_periods.php", [rowsOf](TrackerLiveApi &api) { return rowsOf(api.loadLivePeriods(9)); })
            << QByteArray(R"({"periods":[{"a":1}],"items":[{"a":1},{"b":2}]})") << 1;
        QTest::newRow("periods from items")
            << call("get_tracker_session_periods.php", [rowsOf](TrackerLiveApi &api) { return rowsOf(api.loadLivePeriods(9)); })
            << QByteArray(R"({"items":[{"a":1},{"b":2}]})") << 2;
        QTest::newRow("periods unknown to the server")
            << call("get_tracker_session_periods.php", [rowsOf](TrackerLiveApi &api) { return rowsOf(api.loadLivePeriods(9)); })
            << QByteArray(R"({"success":false,"message":"Unknown column live_session_id"})") << 0;
        QTest::newRow("periods refused otherwise")
            << call("get_tracker_session_periods.php", [rowsOf](TrackerLiveApi &api) { return rowsOf(api.loadLivePeriods(9)); })
            << QByteArray(R"({"success":false,"message":"Нет доступа"})") << -1;
    }

    void listsKeepTheirObjects()
    {
        QFETCH(LiveCall, liveCall);
        QFETCH(QByteArray, reply);
        ScriptedHttpServer server;
        server.on(path(liveCall.endpoint.toLatin1().constData()), ScriptedReply::raw(reply));
        TrackerLiveApi api(trackerBase(server));
        QTEST(finish(liveCall.run(api)).toInt(), "rows");
    }

    void liveStateRowsAreRead()
    {
        ScriptedHttpServer server;
        server.on(path("get_tracker_live_state.php"),
                  ScriptedReply::raw(R"({"sessions":[{"live_session_id":"42","name":"Иванов","total_distance_m":0,
                                        "distance_m":850}]})"));
        TrackerLiveApi api(trackerBase(server));
        const auto rows = finish(api.loadTeamLiveState(3));
        QVERIFY2(rows.ok(), qPrintable(rows.error()));
        QCOMPARE(rows->size(), 1);
        QCOMPARE(rows->at(0).id, 42);
        QCOMPARE(rows->at(0).deviceName, QStringLiteral("Иванов"));
        QCOMPARE(rows->at(0).totalDistanceM, 850.0);
    }

    void busyTrackersAreNamedByTrimmedKey()
    {
        const QCborMap reply = object(R"({"busy":[{"client_key":" k1 "},{"client_key":"k2"},"x",{"device_uuid":"A"}]})");
        QCOMPARE(TrackerLiveApi::busyClientKeys(reply), (QSet<QString>{QStringLiteral("k1"), QStringLiteral("k2")}));
        QVERIFY(TrackerLiveApi::busyClientKeys(object("{}")).isEmpty());
    }

    void keysMadeHereHaveTheirFormat()
    {
        testing::ManualClock clock(QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC));
        const qint64 micros = clock.nowMs() * 1000;

        const QString token = TrackerLiveApi::makeLeaseToken(3, 10);
        const QRegularExpression tokenForm(QStringLiteral("^tablet_3_10_(\\d+)_(\\d+)$"));
        const auto tokenMatch = tokenForm.match(token);
        QVERIFY2(tokenMatch.hasMatch(), qPrintable(token));
        QCOMPARE(tokenMatch.captured(1).toLongLong(), micros);
        QVERIFY(tokenMatch.captured(2).toLongLong() < (qint64(1) << 31));

        const QString key = TrackerLiveApi::makeSharedEventKey();
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(key).hasMatch(), qPrintable(key));
        QCOMPARE(key.left(16).toLongLong(nullptr, 16), micros);
        // Two keys made in the same microsecond still differ in their random half.
        QVERIFY(TrackerLiveApi::makeSharedEventKey() != key || TrackerLiveApi::makeSharedEventKey() != key);
    }
};

VELMORANDA_TEST(TrackerLiveApiTest)
#include "tracker_live_api_test.moc"
