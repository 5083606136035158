#include "core/json/json_value.h"
#include "core/network/api_reply.h"
#include "presentation/tracker/services/tracker_readiness_api.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_clients/await_result.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace std::chrono_literals;
using testing::ScriptedHttpServer;
using testing::ScriptedReply;
using trackertest::finish;
using trackertest::path;
using trackertest::trackerBase;

using CheckinCopy = std::function<TrackerReadinessCheckin(const TrackerReadinessCheckin &)>;
using ProfileCopy = std::function<TrackerPerformanceProfile(const TrackerPerformanceProfile &)>;
Q_DECLARE_METATYPE(CheckinCopy)
Q_DECLARE_METATYPE(ProfileCopy)
Q_DECLARE_METATYPE(TrackerReadinessCheckin)
Q_DECLARE_METATYPE(TrackerPerformanceProfile)

namespace {

// Every field holds a value of its own, so a copy that sets the wrong field shows.
const TrackerReadinessCheckin baseCheckin{.playerId = 7, .checkinDate = u"2024-05-03"_qs, .hasEntry = true,
                                          .sleepHours = 7.5, .sleepQuality = 4, .fatigue = 1, .muscleSoreness = 5,
                                          .stress = 2, .mood = 3, .pain = 6, .rpe = 9, .rpeSessionId = 500,
                                          .note = u"устал"_qs, .updatedAt = u"t"_qs};
const TrackerPerformanceProfile baseProfile{.playerId = 7, .thresholdMode = u"history"_qs, .hsrThresholdKmh = 19.0,
                                            .sprintThresholdKmh = 24.0, .accelerationThresholdMps2 = 2.1,
                                            .decelerationThresholdMps2 = 2.4, .referenceMaxSpeedKmh = 31.0,
                                            .matchSessionIds = {3, 4}, .updatedAt = u"t"_qs};

template <class Record, class Field, class Value>
Record with(const Record &record, Field Record::*field, Value value)
{
    Record copy = record;
    copy.*field = value;
    return copy;
}

} // namespace

namespace {

// A record read from JSON text, whole reals kept.
QCborMap parse(QByteArrayView text)
{
    return json::parseObject(text).value();
}

QStringList keysInOrder(const QByteArray &body)
{
    // The body's top-level keys in the order they were written.
    QStringList keys;
    const auto parsed = QJsonDocument::fromJson(body).object();
    for (const QString &key : parsed.keys())
        keys.append(key);
    std::sort(keys.begin(), keys.end(), [&body](const QString &a, const QString &b) {
        return body.indexOf("\"" + a.toUtf8() + "\":") < body.indexOf("\"" + b.toUtf8() + "\":");
    });
    return keys;
}

} // namespace

class TrackerReadinessApiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsAPlayersSnapshot()
    {
        ScriptedHttpServer server;
        server.on(path("get_tracker_readiness.php"), ScriptedReply::fromFile(u"tracker_clients/readiness.json"_qs));
        TrackerReadinessApi api(trackerBase(server));
        const auto snapshot = finish(api.load(1, 12, u"2024-05-03"_qs, 7));
        QVERIFY2(snapshot.ok(), qPrintable(snapshot.error()));

        const auto request = server.lastRequest(path("get_tracker_readiness.php"));
        QCOMPARE(request.rawQuery, QByteArray("club_id=1&team_id=7&player_id=12&reference_date=2024-05-03"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));

        const TrackerPerformanceProfile &profile = snapshot->profile;
        QCOMPARE(profile.playerId, 12);
        QCOMPARE(profile.thresholdMode, QStringLiteral("manual"));
        QCOMPARE(profile.hsrThresholdKmh, std::optional<double>(19.8));
        QCOMPARE(profile.sprintThresholdKmh, std::nullopt);
        QCOMPARE(profile.accelerationThresholdMps2, 2.1);
        QCOMPARE(profile.decelerationThresholdMps2, 1.8);
        QCOMPARE(profile.referenceMaxSpeedKmh, std::optional<double>(31.5));
        QCOMPARE(profile.matchSessionIds, (QList<qint64>{812, 815}));
        QCOMPARE(profile.updatedAt, QStringLiteral("2024-05-03 09:00:00"));

        const TrackerReadinessCheckin &checkin = snapshot->checkin;
        QCOMPARE(checkin.playerId, 12); // 0 in the reply: the asked player
        QCOMPARE(checkin.checkinDate, QStringLiteral("2024-05-03"));
        QVERIFY(checkin.hasEntry);
        QCOMPARE(checkin.sleepHours, 7.5);
        QCOMPARE(checkin.sleepQuality, 5);
        QCOMPARE(checkin.fatigue, 3);
        QCOMPARE(checkin.muscleSoreness, 1);
        QCOMPARE(checkin.stress, 4);
        QCOMPARE(checkin.mood, 3);
        QCOMPARE(checkin.pain, 10);
        QCOMPARE(checkin.rpe, 0);
        QCOMPARE(checkin.rpeSessionId, std::optional<qint64>(812));
        QCOMPARE(checkin.note, QStringLiteral("Тяжело после матча"));
    }

    void emptyMapsReadAsDefaults()
    {
        const TrackerReadinessCheckin checkin =
            TrackerReadinessCheckin::fromJson(parse("{\"player_id\": 0, \"checkin_date\": null}"), u"2024-05-03"_qs, 7);
        QCOMPARE(checkin, (TrackerReadinessCheckin{.playerId = 7, .checkinDate = u"2024-05-03"_qs}));
        QVERIFY(!checkin.hasEntry);
        QVERIFY(TrackerReadinessCheckin::fromJson(parse("{\"id\": 3}"), u"2024-05-03"_qs, 7).hasEntry);

        const TrackerPerformanceProfile profile = TrackerPerformanceProfile::fromJson({}, 7);
        QCOMPARE(profile, (TrackerPerformanceProfile{.playerId = 7}));
        QCOMPARE(profile.thresholdMode, QStringLiteral("team"));
    }

    void lenientCheckinValues_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("sleepHours");
        QTest::addColumn<int>("fatigue");
        QTest::addColumn<int>("pain");
        QTest::addColumn<std::optional<qint64>>("rpeSessionId");
        QTest::newRow("sleep 20") << QByteArray("{\"sleep_hours\": 20}") << 16.0 << 3 << 0 << std::optional<qint64>();
        QTest::newRow("sleep -2") << QByteArray("{\"sleep_hours\": -2}") << 0.0 << 3 << 0 << std::optional<qint64>();
        QTest::newRow("sleep text") << QByteArray("{\"sleep_hours\": \"много\"}") << 8.0 << 3 << 0
                                    << std::optional<qint64>();
        QTest::newRow("fatigue 9, text 4 pain") << QByteArray("{\"fatigue\": 9, \"pain_score\": \"4\"}") << 8.0 << 5 << 4
                                                << std::optional<qint64>();
        QTest::newRow("fatigue -1") << QByteArray("{\"fatigue\": -1}") << 8.0 << 1 << 0 << std::optional<qint64>();
        QTest::newRow("fatigue text 4") << QByteArray("{\"fatigue\": \"4\"}") << 8.0 << 4 << 0 << std::optional<qint64>();
        QTest::newRow("rpe session text 0") << QByteArray("{\"rpe_session_id\": \"0\"}") << 8.0 << 3 << 0
                                            << std::optional<qint64>();
        QTest::newRow("rpe session text null") << QByteArray("{\"rpe_session_id\": \"null\"}") << 8.0 << 3 << 0
                                               << std::optional<qint64>();
        QTest::newRow("rpe session -5") << QByteArray("{\"rpe_session_id\": -5}") << 8.0 << 3 << 0
                                        << std::optional<qint64>();
        QTest::newRow("rpe session 812") << QByteArray("{\"rpe_session_id\": \"812\"}") << 8.0 << 3 << 0
                                         << std::optional<qint64>(812);
    }

    void lenientCheckinValues()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, sleepHours);
        QFETCH(int, fatigue);
        QFETCH(int, pain);
        QFETCH(std::optional<qint64>, rpeSessionId);
        const auto checkin = TrackerReadinessCheckin::fromJson(parse(json), u"d"_qs, 1);
        QCOMPARE(checkin.sleepHours, sleepHours);
        QCOMPARE(checkin.fatigue, fatigue);
        QCOMPARE(checkin.pain, pain);
        QCOMPARE(checkin.rpeSessionId, rpeSessionId);
    }

    void lenientProfileValues_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<std::optional<double>>("hsr");
        QTest::addColumn<QList<qint64>>("matches");
        QTest::newRow("auto mode, empty threshold")
            << QByteArray("{\"threshold_mode\": \"auto\", \"hsr_threshold_kmh\": \"\"}") << u"team"_qs
            << std::optional<double>() << QList<qint64>{};
        QTest::newRow("history, word threshold")
            << QByteArray("{\"threshold_mode\": \"HISTORY\", \"hsr_threshold_kmh\": \"быстро\"}") << u"history"_qs
            << std::optional<double>() << QList<qint64>{};
        QTest::newRow("number threshold, JSON text of a list")
            << QByteArray("{\"hsr_threshold_kmh\": 19.8, \"match_session_ids\": \"[815, \\\"812\\\", 0, 812]\"}")
            << u"team"_qs << std::optional<double>(19.8) << QList<qint64>{812, 815};
        QTest::newRow("comma text") << QByteArray("{\"match_session_ids\": \"812, 815\"}") << u"team"_qs
                                    << std::optional<double>() << QList<qint64>{812, 815};
        QTest::newRow("JSON text of one number") << QByteArray("{\"match_session_ids\": \"812\"}") << u"team"_qs
                                                 << std::optional<double>() << QList<qint64>{};
    }

    void lenientProfileValues()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, mode);
        QFETCH(std::optional<double>, hsr);
        QFETCH(QList<qint64>, matches);
        const auto profile = TrackerPerformanceProfile::fromJson(parse(json), 1);
        QCOMPARE(profile.thresholdMode, mode);
        QCOMPARE(profile.hsrThresholdKmh, hsr);
        QCOMPARE(profile.matchSessionIds, matches);
    }

    // One row per argument: the copy changes that field alone.
    void checkinCopyChangesOneFieldPerArgument_data()
    {
        QTest::addColumn<CheckinCopy>("copy");
        QTest::addColumn<TrackerReadinessCheckin>("expected");
        using C = TrackerReadinessCheckin;
        const auto row = [](const char *name, CheckinCopy copy, const C &expected) {
            QTest::newRow(name) << copy << expected;
        };
        row("nothing given", [](const C &c) { return c.copyWith(); }, baseCheckin);
        row("hasEntry", [](const C &c) { return c.copyWith(false); }, with(baseCheckin, &C::hasEntry, false));
        row("sleepHours", [](const C &c) { return c.copyWith({}, 30.0); }, with(baseCheckin, &C::sleepHours, 30.0));
        row("sleepQuality", [](const C &c) { return c.copyWith({}, {}, 1); }, with(baseCheckin, &C::sleepQuality, 1));
        row("fatigue", [](const C &c) { return c.copyWith({}, {}, {}, 4); }, with(baseCheckin, &C::fatigue, 4));
        row("muscleSoreness", [](const C &c) { return c.copyWith({}, {}, {}, {}, 1); },
            with(baseCheckin, &C::muscleSoreness, 1));
        row("stress", [](const C &c) { return c.copyWith({}, {}, {}, {}, {}, 5); }, with(baseCheckin, &C::stress, 5));
        row("mood", [](const C &c) { return c.copyWith({}, {}, {}, {}, {}, {}, 1); }, with(baseCheckin, &C::mood, 1));
        row("pain", [](const C &c) { return c.copyWith({}, {}, {}, {}, {}, {}, {}, 10); }, with(baseCheckin, &C::pain, 10));
        row("rpe", [](const C &c) { return c.copyWith({}, {}, {}, {}, {}, {}, {}, {}, 2); }, with(baseCheckin, &C::rpe, 2));
        row("rpeSessionId", [](const C &c) { return c.copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, 812); },
            with(baseCheckin, &C::rpeSessionId, std::optional<qint64>(812)));
        row("note", [](const C &c) { return c.copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, u"бодр"_qs); },
            with(baseCheckin, &C::note, u"бодр"_qs));
        row("clearRpeSessionId", [](const C &c) { return c.copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, true); },
            with(baseCheckin, &C::rpeSessionId, std::optional<qint64>()));
        row("clear wins over a new recording",
            [](const C &c) { return c.copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, 812, {}, true); },
            with(baseCheckin, &C::rpeSessionId, std::optional<qint64>()));
    }

    void checkinCopyChangesOneFieldPerArgument()
    {
        QFETCH(CheckinCopy, copy);
        QFETCH(TrackerReadinessCheckin, expected);
        QCOMPARE(copy(baseCheckin), expected);
    }

    void profileCopyChangesOneFieldPerArgument_data()
    {
        QTest::addColumn<ProfileCopy>("copy");
        QTest::addColumn<TrackerPerformanceProfile>("expected");
        using P = TrackerPerformanceProfile;
        const auto row = [](const char *name, ProfileCopy copy, const P &expected) {
            QTest::newRow(name) << copy << expected;
        };
        row("nothing given", [](const P &p) { return p.copyWith(); }, baseProfile);
        row("thresholdMode", [](const P &p) { return p.copyWith(u"manual"_qs); },
            with(baseProfile, &P::thresholdMode, u"manual"_qs));
        row("hsrThresholdKmh", [](const P &p) { return p.copyWith({}, 20.5); },
            with(baseProfile, &P::hsrThresholdKmh, std::optional<double>(20.5)));
        row("sprintThresholdKmh", [](const P &p) { return p.copyWith({}, {}, 25.5); },
            with(baseProfile, &P::sprintThresholdKmh, std::optional<double>(25.5)));
        row("accelerationThresholdMps2", [](const P &p) { return p.copyWith({}, {}, {}, 3.0); },
            with(baseProfile, &P::accelerationThresholdMps2, 3.0));
        row("decelerationThresholdMps2", [](const P &p) { return p.copyWith({}, {}, {}, {}, 3.5); },
            with(baseProfile, &P::decelerationThresholdMps2, 3.5));
        row("referenceMaxSpeedKmh", [](const P &p) { return p.copyWith({}, {}, {}, {}, {}, 33.0); },
            with(baseProfile, &P::referenceMaxSpeedKmh, std::optional<double>(33.0)));
        row("matchSessionIds", [](const P &p) { return p.copyWith({}, {}, {}, {}, {}, {}, QList<qint64>{9}); },
            with(baseProfile, &P::matchSessionIds, QList<qint64>{9}));
    }

    void profileCopyChangesOneFieldPerArgument()
    {
        QFETCH(ProfileCopy, copy);
        QFETCH(TrackerPerformanceProfile, expected);
        QCOMPARE(copy(baseProfile), expected);
    }

    void copyWithKeepsWhatIsNotGiven()
    {
        const TrackerReadinessCheckin checkin{.playerId = 7, .checkinDate = u"2024-05-03"_qs, .rpeSessionId = 500};
        const auto cleared = checkin.copyWith(std::nullopt, std::nullopt, std::nullopt, 5, std::nullopt, std::nullopt,
                                              std::nullopt, std::nullopt, 8, 812, std::nullopt, true);
        QCOMPARE(cleared.rpeSessionId, std::nullopt);
        QCOMPARE(cleared.fatigue, 5);
        QCOMPARE(cleared.rpe, 8);
        QCOMPARE(cleared.checkinDate, checkin.checkinDate);
        QCOMPARE(checkin.copyWith(std::nullopt, 30.0).sleepHours, 30.0); // no clamping here

        const TrackerPerformanceProfile profile{.playerId = 7, .hsrThresholdKmh = 19.0, .updatedAt = u"t"_qs};
        const auto changed = profile.copyWith(u"manual"_qs, std::nullopt, 25.0);
        QCOMPARE(changed.hsrThresholdKmh, std::optional<double>(19.0));
        QCOMPARE(changed.sprintThresholdKmh, std::optional<double>(25.0));
        QCOMPARE(changed.updatedAt, QStringLiteral("t"));
    }

    void teamSnapshotsByPlayer()
    {
        ScriptedHttpServer server;
        server.on(path("get_tracker_readiness_team.php"), ScriptedReply::fromFile(u"tracker_clients/readiness_team.json"_qs));
        TrackerReadinessApi api(trackerBase(server));
        const auto team = finish(api.loadTeam(1, u"2024-05-03"_qs, 7));
        QVERIFY2(team.ok(), qPrintable(team.error()));
        QCOMPARE(server.lastRequest(path("get_tracker_readiness_team.php")).rawQuery,
                 QByteArray("club_id=1&team_id=7&reference_date=2024-05-03"));
        QCOMPARE(team->size(), 2);
        QCOMPARE(team->value(5).profile.thresholdMode, QStringLiteral("manual")); // the later item of player 5
        QCOMPARE(team->value(5).checkin.fatigue, 4);
        QCOMPARE(team->value(5).checkin.checkinDate, QStringLiteral("2024-05-03"));
        QCOMPARE(team->value(7).profile, (TrackerPerformanceProfile{.playerId = 7}));
        QVERIFY(!team->value(7).checkin.hasEntry);

        server.on(path("get_tracker_readiness_team.php"), ScriptedReply::json(QJsonObject{{"items", "нет"}}));
        QVERIFY(finish(api.loadTeam(1, u"2024-05-03"_qs, 7))->isEmpty());
    }

    void savesSendTheRecordAfterTheAction()
    {
        ScriptedHttpServer server;
        server.enqueue(path("save_tracker_readiness.php"),
                       ScriptedReply::json(QJsonObject{{"success", true},
                                                       {"profile", QJsonObject{{"threshold_mode", "manual"},
                                                                               {"hsr_threshold_kmh", 20}}}}));
        server.enqueue(path("save_tracker_readiness.php"), ScriptedReply::json(QJsonObject{{"success", true}}));
        TrackerReadinessApi api(trackerBase(server));

        const TrackerPerformanceProfile profile{.playerId = 12, .thresholdMode = u" Manual"_qs, .hsrThresholdKmh = 20.0,
                                                .matchSessionIds = {812}};
        const auto saved = finish(api.saveProfile(1, profile, 7, 99));
        QVERIFY2(saved.ok(), qPrintable(saved.error()));
        QCOMPARE(saved->playerId, 12);
        QCOMPARE(saved->hsrThresholdKmh, std::optional<double>(20));
        const auto profileRequest = server.requests(path("save_tracker_readiness.php")).at(0);
        QCOMPARE(profileRequest.method, QByteArray("POST"));
        QCOMPARE(profileRequest.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(keysInOrder(profileRequest.body),
                 (QStringList{u"action"_qs, u"club_id"_qs, u"team_id"_qs, u"created_by"_qs, u"player_id"_qs,
                              u"threshold_mode"_qs, u"hsr_threshold_kmh"_qs, u"sprint_threshold_kmh"_qs,
                              u"acceleration_threshold_mps2"_qs, u"deceleration_threshold_mps2"_qs,
                              u"reference_max_speed_kmh"_qs, u"match_session_ids"_qs}));
        const QJsonObject profileBody = profileRequest.jsonBody();
        QCOMPARE(profileBody.value(u"action").toString(), QStringLiteral("save_profile"));
        QCOMPARE(profileBody.value(u"created_by").toInteger(), 99);
        QCOMPARE(profileBody.value(u"threshold_mode").toString(), QStringLiteral("manual"));
        QVERIFY(profileBody.value(u"sprint_threshold_kmh").isNull());

        // A reply without the stored check-in gives defaults, not the answers just sent.
        const TrackerReadinessCheckin checkin{.playerId = 12, .checkinDate = u"2024-05-03"_qs, .hasEntry = true,
                                              .fatigue = 5, .note = u"ok"_qs};
        const auto stored = finish(api.saveCheckin(checkin, 1, 7, 99));
        QVERIFY(stored.ok());
        QCOMPARE(*stored, (TrackerReadinessCheckin{.playerId = 12, .checkinDate = u"2024-05-03"_qs}));
        const QJsonObject checkinBody = server.requests(path("save_tracker_readiness.php")).at(1).jsonBody();
        QCOMPARE(checkinBody.value(u"action").toString(), QStringLiteral("save_checkin"));
        QCOMPARE(checkinBody.value(u"fatigue").toInt(), 5);
        QCOMPARE(checkinBody.value(u"stress_level").toInt(), 2);
        QVERIFY(checkinBody.value(u"rpe_session_id").isNull());
        QVERIFY(!checkinBody.contains(u"updated_at"));
        QVERIFY(!checkinBody.contains(u"has_entry"));
    }

    void failuresOfTheReadinessModule_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("unavailable");
        QTest::addColumn<QString>("message");
        const QString unavailableText = QStringLiteral("Серверный модуль готовности ещё не установлен");
        QTest::newRow("404 HTML page") << ScriptedReply::html(404) << true << unavailableText;
        QTest::newRow("404 JSON") << ScriptedReply::json(QJsonObject{{"success", true}}, 404) << true << unavailableText;
        QTest::newRow("500 HTML page") << ScriptedReply::html(500) << false
                                       << QStringLiteral("HTTP 500: сервер вернул не JSON");
        QTest::newRow("400 with a JSON message")
            << ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Нет клуба"}}, 400) << false
            << QStringLiteral("Нет клуба");
        QTest::newRow("500 JSON without text") << ScriptedReply::json(QJsonObject{{"x", 1}}, 500) << false
                                               << QStringLiteral("Ошибка API");
        QTest::newRow("200 refusal with error") << ScriptedReply::json(QJsonObject{{"success", false}, {"error", "db"}})
                                                << false << QStringLiteral("db");
        QTest::newRow("empty 200") << ScriptedReply::raw("") << false << QStringLiteral("HTTP 200: сервер вернул не JSON");
        QTest::newRow("dropped") << ScriptedReply::drop() << false << ApiReply::messageFor(ApiReply::Failure::Network);
    }

    void failuresOfTheReadinessModule()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, unavailable);
        QFETCH(QString, message);
        ScriptedHttpServer server;
        server.on(path("get_tracker_readiness.php"), reply);
        server.on(path("save_tracker_readiness.php"), reply);
        TrackerReadinessApi api(trackerBase(server));

        const auto loaded = finish(api.load(1, 12, u"2024-05-03"_qs, 7));
        QVERIFY(!loaded.ok());
        QCOMPARE(loaded.isUnavailable(), unavailable);
        QCOMPARE(loaded.error(), message);

        const auto saved = finish(api.saveCheckin(TrackerReadinessCheckin{.playerId = 12}, 1, 7, 99));
        QVERIFY(!saved.ok());
        QCOMPARE(saved.isUnavailable(), unavailable);
        QCOMPARE(saved.error(), message);
    }

    void waitsTwelveSeconds()
    {
        testing::ManualClock clock;
        ScriptedHttpServer server;
        server.on(path("get_tracker_readiness_team.php"), ScriptedReply::stall());
        TrackerReadinessApi api(trackerBase(server));
        std::optional<QString> error;
        QCoro::connect(api.loadTeam(1, u"2024-05-03"_qs, 7), this,
                       [&error](const TrackerReadinessResult<QHash<qint64, TrackerReadinessRemoteSnapshot>> &r) {
                           error = r.error();
                       });
        QTRY_COMPARE(server.requestCount(path("get_tracker_readiness_team.php")), 1);
        clock.advance(11900ms);
        QVERIFY(!error);
        clock.advance(200ms);
        QTRY_VERIFY(error.has_value());
        QCOMPARE(*error, ApiReply::messageFor(ApiReply::Failure::Timeout));
    }
};

VELMORANDA_TEST(TrackerReadinessApiTest)
#include "tracker_readiness_api_test.moc"
