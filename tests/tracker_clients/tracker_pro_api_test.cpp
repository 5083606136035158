#include "core/json/json_value.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "presentation/tracker/services/tracker_pro_api.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_clients/await_result.h"

#include <QCborArray>
#include <QJsonArray>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;
using testing::ScriptedHttpServer;
using testing::ScriptedReply;

namespace {

using trackertest::finish;
using trackertest::path;
using trackertest::trackerBase;

// A reply object read from JSON text, whole reals kept.
QCborMap row(const char *json)
{
    return json::parseObject(json).value();
}

const QJsonObject ok{{QStringLiteral("success"), true}};

// One whole-number field of a session point.
using PointField = std::function<std::optional<qint64>(const ActionTrackerGpsPoint &)>;

} // namespace

Q_DECLARE_METATYPE(PointField)

class TrackerProApiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The tracker server's own envelope: the body is read from its first "{" and the HTTP
    // status is not examined.
    void repliesAreReadByTheTrackerEnvelope_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank body") << ScriptedReply::raw("  \n ") << false
                                    << QStringLiteral("Сервер вернул пустой ответ: PHP-файл не отдал JSON. Проверьте, что на "
                                                      "сервер загружены tracker_debug_bootstrap.php и нужный API-файл из патча v37.");
        QTest::newRow("notice before the object")
            << ScriptedReply::raw("Notice: undefined index in x.php\n{\"success\": true, \"fields\": []}", "text/html")
            << true << QString();
        QTest::newRow("list without an object") << ScriptedReply::raw("[1, 2]") << false
                                                << QStringLiteral("Сервер вернул не JSON: [1, 2]");
        QTest::newRow("refusal without a message") << ScriptedReply::json(QJsonObject{{"success", false}}) << false
                                                   << QStringLiteral("Ошибка API");
        QTest::newRow("message and padded error")
            << ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Нет доступа"}, {"error", "  team 7  "}})
            << false << QStringLiteral("Нет доступа: team 7");
        QTest::newRow("empty error") << ScriptedReply::json(
            QJsonObject{{"success", false}, {"message", "Нет доступа"}, {"error", ""}})
                                     << false << QStringLiteral("Нет доступа");
        QTest::newRow("status error") << ScriptedReply::json(QJsonObject{{"status", "error"}, {"message", "Сбой"}})
                                      << false << QStringLiteral("Сбой");
        QTest::newRow("success as the text false") << ScriptedReply::json(QJsonObject{{"success", "false"}}) << true
                                                   << QString();
        QTest::newRow("HTTP 500 with a plain object") << ScriptedReply::json(QJsonObject{{"fields", QJsonArray()}}, 500)
                                                      << true << QString();
        QTest::newRow("HTML error page") << ScriptedReply::html(502, "<html><body>Bad Gateway</body></html>") << false
                                         << QStringLiteral("Сервер вернул не JSON: <html><body>Bad Gateway</body></html>");
        QTest::newRow("dropped connection")
            << ScriptedReply::drop() << false << ApiReply::messageFor(ApiReply::Failure::Network);
        QTest::newRow("UTF-8 without a charset")
            << ScriptedReply::raw("{\"success\": false, \"message\": \"Команда не найдена\"}", "application/json")
            << false << QStringLiteral("Команда не найдена");
    }

    void repliesAreReadByTheTrackerEnvelope()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, succeeds);
        QFETCH(QString, message);
        ScriptedHttpServer server;
        server.on(path("get_tracker_fields.php"), reply);
        ZorevizIruApi api(trackerBase(server));
        const auto fields = finish(api.loadFields(7));
        QCOMPARE(fields.ok(), succeeds);
        QCOMPARE(fields.error(), message);
    }

    void brokenJsonAfterTheBraceFails()
    {
        ScriptedHttpServer server;
        server.on(path("get_tracker_fields.php"),
                  ScriptedReply::html(200, "<html><style>body{color:red}</style></html>"));
        ZorevizIruApi api(trackerBase(server));
        const auto fields = finish(api.loadFields(7));
        QVERIFY(!fields.ok());
        QVERIFY2(fields.error().startsWith(u"Сервер вернул повреждённый JSON"), qPrintable(fields.error()));
    }

    void loadsFieldsFromARecordedReply()
    {
        ScriptedHttpServer server;
        server.on(path("get_tracker_fields.php"), ScriptedReply::fromFile(u"tracker_clients/fields.json"_qs));
        ZorevizIruApi api(trackerBase(server));
        const auto fields = finish(api.loadFields(7));
        QVERIFY2(fields.ok(), qPrintable(fields.error()));
        QCOMPARE(fields->size(), 2);
        QVERIFY(fields->at(0).hasCalibration());
        QCOMPARE(fields->at(0).clubId, std::optional<qint64>(3));
        QCOMPARE(fields->at(1).title, QStringLiteral("Манеж"));
        QCOMPARE(fields->at(1).lengthM, 105.0);
        QCOMPARE(server.lastRequest(path("get_tracker_fields.php")).rawQuery, QByteArray("team_id=7"));
    }

    // The tracker base follows the API base unless it is set on its own.
    void baseFollowsTheApiServer()
    {
        testing::TemporaryPreferences preferences;
        testing::TemporaryEndpoints endpoints;
        ScriptedHttpServer server;
        endpoints.pointAt(server.baseUrl());
        QCOMPARE(Endpoints::trackerApiBase(), trackerBase(server));
        server.on(path("get_tracker_devices.php"),
                  ScriptedReply::json(QJsonObject{{"devices", QJsonArray{QJsonObject{{"id", 3}, {"device_uuid", "AA"}}}}}));
        ZorevizIruApi api;
        const auto devices = finish(api.loadDevices(4));
        QVERIFY2(devices.ok(), qPrintable(devices.error()));
        QCOMPARE(devices->first().deviceUuid, QStringLiteral("AA"));

        endpoints.set(Endpoints::trackerApiBaseKey, server.baseUrl() + QStringLiteral("/other/"));
        QCOMPARE(Endpoints::trackerApiBase(), server.baseUrl() + QStringLiteral("/other"));
    }

    void payloadOfTheWrongShapeFails_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("count");
        QTest::newRow("object instead of a list") << QJsonObject{{"fields", QJsonObject{{"a", 1}}}} << false << 0;
        QTest::newRow("element that is not an object") << QJsonObject{{"fields", QJsonArray{QJsonObject(), 3}}} << false
                                                       << 0;
        QTest::newRow("null list") << QJsonObject{{"fields", QJsonValue()}} << true << 0;
        QTest::newRow("absent list") << QJsonObject{{"success", true}} << true << 0;
    }

    void payloadOfTheWrongShapeFails()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(bool, succeeds);
        QFETCH(int, count);
        ScriptedHttpServer server;
        server.on(path("get_tracker_fields.php"), ScriptedReply::json(reply));
        ZorevizIruApi api(trackerBase(server));
        const auto fields = finish(api.loadFields(7));
        QCOMPARE(fields.ok(), succeeds);
        if (succeeds)
            QCOMPARE(fields->size(), count);
        else
            QVERIFY(fields.error().startsWith(u"Некорректный ответ сервера"));
    }

    void playersComeFromPlayersOrData_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QList<qint64>>("ids");
        const QJsonArray data{QJsonObject{{"id", 4}, {"name", "Из data"}}};
        QTest::newRow("players absent: data") << QJsonObject{{"data", data}} << QList<qint64>{4};
        QTest::newRow("players null: data") << QJsonObject{{"players", QJsonValue()}, {"data", data}} << QList<qint64>{4};
        QTest::newRow("empty players list wins") << QJsonObject{{"players", QJsonArray()}, {"data", data}}
                                                 << QList<qint64>{};
        QTest::newRow("id 0 dropped") << QJsonObject{{"players", QJsonArray{QJsonObject{{"id", 0}},
                                                                            QJsonObject{{"player_id", "9"}}}}}
                                      << QList<qint64>{9};
    }

    void playersComeFromPlayersOrData()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QList<qint64>, ids);
        ScriptedHttpServer server;
        server.on(path("get_tracker_players.php"), ScriptedReply::json(reply));
        ZorevizIruApi api(trackerBase(server));
        const auto players = finish(api.loadPlayers(7));
        QVERIFY2(players.ok(), qPrintable(players.error()));
        QList<qint64> read;
        for (const TrackerPlayerOption &option : *players)
            read.append(option.id);
        QCOMPARE(read, ids);
    }

    void settingsDefaultWhenAbsent()
    {
        ScriptedHttpServer server;
        server.enqueue(path("get_tracker_settings.php"), ScriptedReply::json(QJsonObject{{"settings", QJsonValue()}}));
        server.enqueue(path("get_tracker_settings.php"),
                       ScriptedReply::json(QJsonObject{{"settings", QJsonObject{{"preset", "PRO"}, {"high_rule_mps", "5.5"}}}}));
        server.enqueue(path("get_tracker_settings.php"), ScriptedReply::json(QJsonObject{{"settings", "youth"}}));
        ZorevizIruApi api(trackerBase(server));
        QCOMPARE(finish(api.loadSettings(7)).value(), TrackerSpeedSettings{});
        const auto read = finish(api.loadSettings(7));
        QCOMPARE(read->preset, QStringLiteral("pro"));
        QCOMPARE(read->highRuleMps, 5.5);
        QVERIFY(!finish(api.loadSettings(7)).ok());
    }

    void workspaceRequestsTimeOut_data()
    {
        QTest::addColumn<bool>("post");
        QTest::addColumn<int>("limitMs");
        QTest::newRow("GET waits 25 s") << false << 25000;
        QTest::newRow("POST waits 35 s") << true << 35000;
    }

    void workspaceRequestsTimeOut()
    {
        QFETCH(bool, post);
        QFETCH(int, limitMs);
        testing::ManualClock clock;
        ScriptedHttpServer server;
        const QString endpoint = post ? path("delete_tracker_field.php") : path("get_tracker_fields.php");
        server.on(endpoint, ScriptedReply::stall());
        ZorevizIruApi api(trackerBase(server));

        std::optional<QString> error;
        if (post)
            QCoro::connect(api.deleteField(3, 7), this, [&error](const Result<QCborMap> &r) { error = r.error(); });
        else
            QCoro::connect(api.loadFields(7), this,
                           [&error](const Result<QList<TrackerFieldModel>> &r) { error = r.error(); });
        QTRY_COMPARE(server.requestCount(endpoint), 1);
        clock.advance(std::chrono::milliseconds(limitMs - 100));
        QVERIFY(!error);
        clock.advance(200ms);
        QTRY_VERIFY(error.has_value());
        QCOMPARE(*error, ApiReply::messageFor(ApiReply::Failure::Timeout));
    }

    void writesSendTheServersBodies()
    {
        ScriptedHttpServer server;
        for (const char *endpoint : {"save_tracker_settings.php", "save_tracker_field.php", "save_tracker_device.php",
                                     "delete_tracker_device.php", "save_tracker_session.php", "delete_tracker_field.php"})
            server.on(path(endpoint), ScriptedReply::json(ok));
        ZorevizIruApi api(trackerBase(server));

        TrackerSpeedSettings settings;
        settings.preset = u" Elite "_qs;
        QVERIFY(finish(api.saveSettings(settings, 7)).ok());
        const auto settingsRequest = server.lastRequest(path("save_tracker_settings.php"));
        QCOMPARE(settingsRequest.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QVERIFY(settingsRequest.body.startsWith("{\"team_id\":7,\"preset\":\"pro\",\"jog_rule_mps\":1.2"));
        QCOMPARE(settingsRequest.jsonBody().value(u"is_sprint_trace_mode"), QJsonValue(true));

        const TrackerFieldModel field{.id = 14, .clubId = 1, .teamId = 2, .title = u"Поле"_qs};
        QVERIFY(finish(api.saveField(3, field, 7)).ok());
        const QJsonObject fieldBody = server.lastRequest(path("save_tracker_field.php")).jsonBody();
        QCOMPARE(fieldBody.value(u"club_id").toInteger(), 3);
        QCOMPARE(fieldBody.value(u"team_id").toInteger(), 7);
        QVERIFY(fieldBody.value(u"corner_a_lat").isNull());

        QVERIFY(finish(api.registerOrBindDevice(std::nullopt, 3, u"GPS-1"_qs, u"AA:BB"_qs, std::nullopt, 7)).ok());
        QJsonObject device = server.lastRequest(path("save_tracker_device.php")).jsonBody();
        QCOMPARE(device.value(u"action").toString(), QStringLiteral("unbind"));
        QVERIFY(device.value(u"player_id").isNull());
        QVERIFY(device.value(u"battery_percent").isNull());
        QCOMPARE(device.value(u"replace_existing"), QJsonValue(1));
        QVERIFY(finish(api.registerOrBindDevice(80, 3, u"GPS-1"_qs, u"AA:BB"_qs, 12, 7)).ok());
        device = server.lastRequest(path("save_tracker_device.php")).jsonBody();
        QCOMPARE(device.value(u"action").toString(), QStringLiteral("bind"));
        QCOMPARE(device.value(u"player_id").toInteger(), 12);
        QCOMPARE(device.value(u"battery_percent").toInteger(), 80);

        QVERIFY(finish(api.forgetServerDevice(std::nullopt, u"GPS-1"_qs, u"AA:BB"_qs, 7)).ok());
        const QJsonObject forget = server.lastRequest(path("delete_tracker_device.php")).jsonBody();
        QCOMPARE(forget.value(u"delete_aliases"), QJsonValue(true));
        QVERIFY(forget.value(u"device_id").isNull());

        ActionTrackerRecord record{.fileId = 5, .length = 100, .state = ActionTrackerRecordState::finished,
                                   .title = u"15.03 01:02:03"_qs};
        ActionTrackerGpsPoint point{.timeMs = 1000, .latitude = 55.5, .longitude = 37.5};
        QVERIFY(finish(api.saveGpsSession(3, u"GPS-1"_qs, u"AA:BB"_qs, std::nullopt, 12, {point, point}, record, 7)).ok());
        const QJsonObject session = server.lastRequest(path("save_tracker_session.php")).jsonBody();
        QVERIFY(session.contains(u"user_id") && session.value(u"user_id").isNull());
        QVERIFY(session.value(u"field_id").isNull());
        QCOMPARE(session.value(u"record").toObject().value(u"state").toString(), QStringLiteral("finished"));
        QCOMPARE(session.value(u"points").toArray().size(), 2);
        QCOMPARE(session.value(u"points").toArray().first().toObject().value(u"latitude").toDouble(), 55.5);
    }

    void repliesOfSavesAreRead()
    {
        QCOMPARE(ZorevizIruApi::savedFieldId(row("{\"data\": {\"field\": {\"id\": \"21\"}}}")), std::optional<qint64>(21));
        QCOMPARE(ZorevizIruApi::savedFieldId(row("{\"id\": 3, \"data\": {\"field_id\": 4}}")), std::optional<qint64>(4));
        QCOMPARE(ZorevizIruApi::savedFieldId(row("{\"success\": true}")), std::nullopt);
        QCOMPARE(ZorevizIruApi::savedSessionId(row("{\"existing_session_id\": \"88\", \"already_exists\": true}")), 88);
        QVERIFY(ZorevizIruApi::sessionAlreadyExisted(row("{\"already_exists\": true}")));
        QVERIFY(!ZorevizIruApi::sessionAlreadyExisted(row("{\"already_exists\": 1}")));
    }

    void sessionRequestsCarryFiltersAndKind_data()
    {
        QTest::addColumn<TrackerSessionsQuery>("query");
        QTest::addColumn<QByteArray>("rawQuery");
        const QByteArray base = "team_id=7";
        const QByteArray include = "&include_players=1&include_participants=1&include_player_photos=1";
        QTest::newRow("no filter") << TrackerSessionsQuery{} << base + include;
        QTest::newRow("personal, padded")
            << TrackerSessionsQuery{.sessionKind = u"  Personal "_qs}
            << base + include + "&session_kind=personal&personal_session=1&include_personal=1";
        QTest::newRow("ALL") << TrackerSessionsQuery{.sessionKind = u"ALL"_qs}
                             << base + include + "&session_kind=all&include_personal=1&include_player_sessions=1";
        QTest::newRow("team") << TrackerSessionsQuery{.sessionKind = u"team"_qs}
                              << base + include + "&session_kind=team&exclude_personal=1";
        QTest::newRow("other kind") << TrackerSessionsQuery{.sessionKind = u"match"_qs} << base + include;
        QTest::newRow("filters") << TrackerSessionsQuery{.playerId = 12, .date = u" 2024-05-01 "_qs,
                                                         .fromTime = u"08:00"_qs, .toTime = u" "_qs, .limit = 50}
                                 << base + "&player_id=12&date=2024-05-01&from_time=08%3A00&limit=50" + include;
    }

    void sessionRequestsCarryFiltersAndKind()
    {
        QFETCH(TrackerSessionsQuery, query);
        QFETCH(QByteArray, rawQuery);
        ScriptedHttpServer server;
        server.on(path("get_tracker_sessions.php"), ScriptedReply::fromFile(u"tracker_clients/sessions.json"_qs));
        ZorevizIruApi api(trackerBase(server));
        const auto sessions = finish(api.loadSessions(7, query));
        QVERIFY(sessions.ok());
        QCOMPARE(sessions->size(), 2);
        QCOMPARE(sessions->at(1).personalSession, true);
        QCOMPARE(server.lastRequest(path("get_tracker_sessions.php")).rawQuery, rawQuery);
    }

    void analyticsRepliesAreCachedFor45Seconds()
    {
        testing::ManualClock clock;
        ScriptedHttpServer server;
        const QString endpoint = path("get_tracker_sessions.php");
        const auto sessionList = [](int id) {
            return ScriptedReply::json(QJsonObject{{"sessions", QJsonArray{QJsonObject{{"id", id}}}}});
        };
        server.enqueue(endpoint, ScriptedReply::fromFile(u"tracker_clients/sessions.json"_qs));
        server.enqueue(endpoint, sessionList(40));
        server.enqueue(endpoint, sessionList(50));
        server.on(endpoint, ScriptedReply::json(QJsonObject{{"success", false}, {"message", "База недоступна"}}));
        ZorevizIruApi api(trackerBase(server));

        QCOMPARE(finish(api.loadSessions(7))->size(), 2);
        clock.advance(44s);
        QCOMPARE(finish(api.loadSessions(7))->size(), 2);
        QCOMPARE(server.requestCount(endpoint), 1);
        // Another filter is another address.
        QCOMPARE(finish(api.loadSessions(7, {.limit = 5}))->first().id, 40);
        QCOMPARE(server.requestCount(endpoint), 2);

        clock.advance(2s);
        const auto refreshed = finish(api.loadSessions(7));
        QCOMPARE(server.requestCount(endpoint), 3);
        QCOMPARE(refreshed->size(), 1);
        QCOMPARE(refreshed->first().id, 50);

        clock.advance(46s);
        QTest::ignoreMessage(QtDebugMsg, "[TRACKER_ANALYTICS_API] stale-cache: База недоступна");
        const auto stale = finish(api.loadSessions(7));
        QCOMPARE(server.requestCount(endpoint), 4);
        QCOMPARE(stale->size(), 1);
        QCOMPARE(stale->first().id, 50);
    }

    void failedFirstAnalyticsLoadGivesAnEmptyList()
    {
        ScriptedHttpServer server;
        server.on(path("get_tracker_sessions.php"), ScriptedReply::html(500));
        ZorevizIruApi api(trackerBase(server));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^\\[TRACKER_ANALYTICS_API\\] sessions fallback: Сервер вернул не JSON"_qs));
        const auto sessions = finish(api.loadSessions(7));
        QVERIFY(sessions.ok());
        QVERIFY(sessions->isEmpty());
        QCOMPARE(api.cacheSize(), 0);
    }

    void theEarliestEntryLeavesAFullCache()
    {
        testing::ManualClock clock;
        ScriptedHttpServer server;
        const QString endpoint = path("get_tracker_heatmap.php");
        server.on(endpoint, ScriptedReply::json(QJsonObject{{"points", QJsonArray{QJsonObject{{"x", 1}}}}}));
        ZorevizIruApi api(trackerBase(server));
        for (int player = 1; player <= 81; ++player) {
            QCOMPARE(finish(api.loadHeatmap(7, player)).size(), 1);
            clock.advance(10ms);
        }
        QCOMPARE(api.cacheSize(), ZorevizIruApi::cacheCapacity);
        QCOMPARE(server.requestCount(endpoint), 81);
        finish(api.loadHeatmap(7, 2)); // still cached
        QCOMPARE(server.requestCount(endpoint), 81);
        finish(api.loadHeatmap(7, 1)); // evicted
        QCOMPARE(server.requestCount(endpoint), 82);
    }

    void heartRateSummaryQuery_data()
    {
        QTest::addColumn<QList<qint64>>("sessionIds");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("rawQuery");
        QTest::newRow("ids above 0") << QList<qint64>{0, 12, -3, 15} << u"team"_qs
                                     << QByteArray("team_id=7&player_id=5&session_ids=12%2C15&session_kind=team");
        QTest::newRow("only 0") << QList<qint64>{0} << u" personal "_qs
                                << QByteArray("team_id=7&player_id=5&session_kind=personal");
        QTest::newRow("blank kind") << QList<qint64>{} << u"   "_qs << QByteArray("team_id=7&player_id=5");
    }

    void heartRateSummaryQuery()
    {
        QFETCH(QList<qint64>, sessionIds);
        QFETCH(QString, kind);
        QFETCH(QByteArray, rawQuery);
        ScriptedHttpServer server;
        const QJsonObject reply{{"success", true}, {"summary", QJsonObject{{"avg_bpm", 140}}}};
        server.on(path("get_tracker_heart_rate_summary.php"), ScriptedReply::json(reply));
        ZorevizIruApi api(trackerBase(server));
        QCOMPARE(finish(api.loadHeartRateSummary(5, std::nullopt, kind, 7, {.sessionIds = sessionIds})),
                 QCborMap::fromJsonObject(reply));
        QCOMPARE(server.lastRequest(path("get_tracker_heart_rate_summary.php")).rawQuery, rawQuery);
    }

    void analyticsFallbacks()
    {
        testing::ManualClock clock;
        ScriptedHttpServer server;
        server.on(path("get_tracker_heart_rate_summary.php"), ScriptedReply::stall());
        server.on(path("get_tracker_dashboard.php"), ScriptedReply::json(QJsonObject{{"summary", QJsonArray()}}));
        server.on(path("get_tracker_heatmap.php"), ScriptedReply::drop());
        server.on(path("get_tracker_live_events.php"),
                  ScriptedReply::json(QJsonObject{{"events", QJsonArray{QJsonObject{{"type", "sprint"}}, 5, "x"}}}));
        ZorevizIruApi api(trackerBase(server));

        QTest::ignoreMessage(QtDebugMsg, "[TRACKER_ANALYTICS_API] dashboard fallback: "
                                         "Некорректная сводка команды: \"summary\" не объект");
        QCOMPARE(finish(api.loadDashboard(7)), TrackerDashboardModel{});
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^\\[TRACKER_ANALYTICS_API\\] heatmap fallback: "_qs));
        QVERIFY(finish(api.loadHeatmap(7)).isEmpty());

        const auto events = finish(api.loadLiveReplayEvents(7));
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().value(u"type"_qs).toString(), QStringLiteral("sprint"));
        QCOMPARE(server.lastRequest(path("get_tracker_live_events.php")).rawQuery, QByteArray("team_id=7&limit=1200"));

        std::optional<QCborMap> summary;
        QCoro::connect(api.loadHeartRateSummary(std::nullopt, 3, QString(), 7), this,
                       [&summary](const QCborMap &value) { summary = value; });
        QTRY_COMPARE(server.requestCount(path("get_tracker_heart_rate_summary.php")), 1);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^\\[TRACKER_ANALYTICS_API\\] heart rate fallback: "_qs));
        clock.advance(25001ms);
        QTRY_VERIFY(summary.has_value());
        QCOMPARE(*summary, testing::map({{u"success"_qs, true},
                                         {u"items"_qs, QCborArray()},
                                         {u"timeline"_qs, QCborArray()},
                                         {u"summary"_qs, QCborMap()}}));
    }

    void sessionPointsAreCleanedAndRead()
    {
        ScriptedHttpServer server;
        server.on(path("get_tracker_session_points.php"), ScriptedReply::fromFile(u"tracker_clients/session_points.json"_qs));
        ZorevizIruApi api(trackerBase(server));
        const auto points = finish(api.loadSessionPoints(5, 7, 3, {.date = u"2024-05-01"_qs}));
        QVERIFY(points.ok());
        QCOMPARE(server.lastRequest(path("get_tracker_session_points.php")).rawQuery,
                 QByteArray("team_id=3&player_id=5&session_id=7&date=2024-05-01&limit=5000"));

        QList<qint64> times;
        for (const ActionTrackerGpsPoint &point : *points)
            times.append(point.timeMs);
        // Session 8, player 6, live session 4 and the point at latitude 0 are gone; a real
        // time is no time.
        QCOMPARE(times, (QList<qint64>{1714557600000, 1714557601000, 1714557602000, 0}));

        const ActionTrackerGpsPoint &first = points->at(0);
        QCOMPARE(first.latitude, 55.7501);
        QCOMPARE(first.speedKmh, std::optional<double>(12.5));
        QCOMPARE(first.pointIndex, std::optional<qint64>(1));
        QCOMPARE(first.liveSessionId, std::optional<qint64>(3));
        QVERIFY(!first.breakBefore);
        const ActionTrackerGpsPoint &second = points->at(1);
        QVERIFY(second.breakBefore);
        QCOMPARE(second.distanceDeltaM, std::nullopt);
        QCOMPARE(second.totalDistanceM, std::nullopt);
        const ActionTrackerGpsPoint &untagged = points->at(2);
        QCOMPARE(untagged.longitude, 37.6003);
        QCOMPARE(untagged.sessionId, std::optional<qint64>(7)); // the requested ids fill in
        QCOMPARE(untagged.playerId, std::optional<qint64>(5));
        QVERIFY(points->at(3).breakBefore);
    }

    // A point's whole numbers are read by their text form: a JSON real prints with a fraction
    // ("12.0") and is no whole number, so the time is 0 and the ids are none.
    void wholeRealsInSessionPoints_data()
    {
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<PointField>("field");
        QTest::addColumn<std::optional<qint64>>("expected");
        const PointField time = [](const ActionTrackerGpsPoint &p) { return std::optional(p.timeMs); };
        const PointField index = [](const ActionTrackerGpsPoint &p) { return p.pointIndex; };
        const PointField live = [](const ActionTrackerGpsPoint &p) { return p.liveSessionId; };
        const PointField session = [](const ActionTrackerGpsPoint &p) { return p.sessionId; };
        const PointField player = [](const ActionTrackerGpsPoint &p) { return p.playerId; };
        const std::optional<qint64> none;
        QTest::newRow("time_ms 12.0") << QByteArray(R"("time_ms": 12.0)") << time << std::optional<qint64>(0);
        QTest::newRow("time_ms 1715000000123.0")
            << QByteArray(R"("time_ms": 1715000000123.0)") << time << std::optional<qint64>(0);
        QTest::newRow("time_ms 1715000000123")
            << QByteArray(R"("time_ms": 1715000000123)") << time << std::optional<qint64>(1715000000123);
        QTest::newRow("time_ms as text") << QByteArray(R"("time_ms": " 1715000000123 ")") << time
                                         << std::optional<qint64>(1715000000123);
        QTest::newRow("point_index 4.0") << QByteArray(R"("point_index": 4.0)") << index << none;
        QTest::newRow("point_index 4") << QByteArray(R"("point_index": 4)") << index << std::optional<qint64>(4);
        QTest::newRow("live_session_id 3.0") << QByteArray(R"("live_session_id": 3.0)") << live << none;
        QTest::newRow("session_id 7.0") << QByteArray(R"("session_id": 7.0)") << session << none;
        QTest::newRow("session_id 7") << QByteArray(R"("session_id": 7)") << session << std::optional<qint64>(7);
        QTest::newRow("player_id 5.0") << QByteArray(R"("player_id": 5.0)") << player << none;
        QTest::newRow("player_id null") << QByteArray(R"("player_id": null)") << player << none;
    }

    void wholeRealsInSessionPoints()
    {
        QFETCH(QByteArray, fields);
        QFETCH(PointField, field);
        QFETCH(std::optional<qint64>, expected);
        ScriptedHttpServer server;
        server.on(path("get_tracker_session_points.php"),
                  ScriptedReply::raw(R"({"success": true, "points": [{"lat": 55.75, "lng": 37.6, )" + fields + "}]}"));
        ZorevizIruApi api(trackerBase(server));
        const auto points = finish(api.loadSessionPoints(std::nullopt, std::nullopt, 3));
        QVERIFY(points.ok());
        QCOMPARE(points->size(), 1);
        QCOMPARE(field(points->first()), expected);
    }

    void rowCleaning_data()
    {
        QTest::addColumn<QList<QCborMap>>("rows");
        QTest::addColumn<qint64>("session");
        QTest::addColumn<qint64>("player");
        QTest::addColumn<QList<int>>("kept"); // "n" of the kept rows

        using testing::map;
        QList<QCborMap> busiest;
        for (int i = 0; i < 10; ++i)
            busiest.append(map({{u"n"_qs, i}, {u"live_session_id"_qs, i % 2 == 0 ? 3 : 4}}));
        QTest::newRow("no row names the session: the busiest live session, first on a tie")
            << busiest << qint64(7) << qint64(0) << QList<int>{0, 2, 4, 6, 8};

        busiest.append(map({{u"n"_qs, 10}, {u"live_session_id"_qs, 4}}));
        QTest::newRow("the busiest live session") << busiest << qint64(7) << qint64(0) << QList<int>{1, 3, 5, 7, 9, 10};

        const qint64 t0 = 1714557600000;
        const QList<QCborMap> timed{
            map({{u"n"_qs, 0}, {u"session_id"_qs, 7}, {u"time_ms"_qs, t0}}),
            map({{u"n"_qs, 1}, {u"session_id"_qs, 7}, {u"time_ms"_qs, QString::number(t0 + 60000)}}),
            map({{u"n"_qs, 2}, {u"time_ms"_qs, t0 - 900000}}),
            map({{u"n"_qs, 3}, {u"time_ms"_qs, t0 - 900001}}),
            map({{u"n"_qs, 4}, {u"time_ms"_qs, t0 + 60000 + 900000}}),
            map({{u"n"_qs, 5}, {u"time_ms"_qs, t0 + 60000 + 900001}}),
            map({{u"n"_qs, 6}}),
        };
        QTest::newRow("untagged rows within 15 minutes") << timed << qint64(7) << qint64(0) << QList<int>{0, 1, 2, 4};

        const QList<QCborMap> players{map({{u"n"_qs, 0}, {u"player_id"_qs, 6}}),
                                      map({{u"n"_qs, 1}, {u"player_id"_qs, u"6"_qs}})};
        QTest::newRow("only other players") << players << qint64(0) << qint64(5) << QList<int>{};
        QTest::newRow("no session: the player's rows")
            << QList<QCborMap>{map({{u"n"_qs, 0}, {u"player_id"_qs, 6}}), map({{u"n"_qs, 1}}),
                               map({{u"n"_qs, 2}, {u"player_id"_qs, 5}, {u"session_id"_qs, 9}})}
            << qint64(0) << qint64(5) << QList<int>{1, 2};
        QTest::newRow("only other sessions")
            << QList<QCborMap>{map({{u"n"_qs, 0}, {u"session_id"_qs, 8}})} << qint64(7) << qint64(0) << QList<int>{};
        QTest::newRow("no live sessions at all")
            << QList<QCborMap>{map({{u"n"_qs, 0}}), map({{u"n"_qs, 1}, {u"session_id"_qs, 8}})} << qint64(7)
            << qint64(0) << QList<int>{0};
        // Rows are cleaned with reals truncated: 7.0 names session 7.
        QTest::newRow("a real session id counts")
            << QList<QCborMap>{row(R"({"n": 0, "session_id": 7.0})"), row(R"({"n": 1, "session_id": 8.0})")}
            << qint64(7) << qint64(0) << QList<int>{0};
    }

    void rowCleaning()
    {
        QFETCH(QList<QCborMap>, rows);
        QFETCH(qint64, session);
        QFETCH(qint64, player);
        QFETCH(QList<int>, kept);
        QList<int> numbers;
        for (const QCborMap &kept : ZorevizIruApi::sanitizeSessionPointRows(rows, session, player))
            numbers.append(int(kept.value(u"n"_qs).toInteger()));
        QCOMPARE(numbers, kept);
    }

    void trainingReportHeartRate_data()
    {
        QTest::addColumn<std::optional<qint64>>("player");
        QTest::addColumn<QByteArray>("rawQuery");
        QTest::addColumn<int>("players");
        QTest::addColumn<int>("timeline");
        const QByteArray flags = "&hr_fallback=1&include_hr=1&include_players=1&include_charts=1";
        QTest::newRow("one player") << std::optional<qint64>(5) << "session_id=31&team_id=7&player_id=5" + flags << 1
                                    << 1;
        QTest::newRow("player 0 filters nothing") << std::optional<qint64>(0) << "session_id=31&team_id=7" + flags << 3
                                                  << 2;
    }

    void trainingReportHeartRate()
    {
        QFETCH(std::optional<qint64>, player);
        QFETCH(QByteArray, rawQuery);
        QFETCH(int, players);
        QFETCH(int, timeline);
        ScriptedHttpServer server;
        server.on(path("get_training_report.php"), ScriptedReply::fromFile(u"tracker_clients/training_report.json"_qs));
        ZorevizIruApi api(trackerBase(server));
        const QCborMap result = finish(api.loadTrainingReportHeartRate(player, 31, 7));
        QCOMPARE(server.lastRequest(path("get_training_report.php")).rawQuery, rawQuery);
        QCOMPARE(testing::keysOf(result),
                 (QStringList{u"success"_qs, u"summary"_qs, u"players"_qs, u"timeline"_qs, u"source"_qs}));
        QVERIFY(result.value(u"success"_qs).isTrue());
        QCOMPARE(result.value(u"source"_qs).toString(), QStringLiteral("training_report_fallback"));
        const QCborMap summary = result.value(u"summary"_qs).toMap();
        QCOMPARE(summary.value(u"avg_bpm"_qs).toInteger(), 140);
        QCOMPARE(summary.value(u"max_bpm"_qs).toString(), QStringLiteral("187"));
        QVERIFY(summary.contains(u"samples_count"_qs) && summary.value(u"samples_count"_qs).isNull());
        QCOMPARE(summary.value(u"distance_m"_qs).toInteger(), 5400);
        QCOMPARE(result.value(u"players"_qs).toArray().size(), players);
        QCOMPARE(result.value(u"timeline"_qs).toArray().size(), timeline);
        if (players == 1)
            QCOMPARE(result.value(u"timeline"_qs).toArray().first().toMap().value(u"bpm"_qs).toInteger(), 120);
    }

    void trainingReportHeartRateFallsBack()
    {
        ScriptedHttpServer server;
        server.on(path("get_training_report.php"), ScriptedReply::json(QJsonObject{{"report", "нет"}}));
        ZorevizIruApi api(trackerBase(server));
        QVERIFY(finish(api.loadTrainingReportHeartRate(5, 0, 7)).isEmpty());
        QCOMPARE(server.requestCount(path("get_training_report.php")), 0);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^\\[TRACKER_ANALYTICS_API\\] training report HR fallback failed: "_qs));
        QVERIFY(finish(api.loadTrainingReportHeartRate(5, 31, 7)).isEmpty());
    }
};

VELMORANDA_TEST(TrackerProApiTest)
#include "tracker_pro_api_test.moc"
