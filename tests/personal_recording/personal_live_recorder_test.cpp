#include "personal_recording_rig.h"

#include "tests/support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

using namespace recordingtest;
using testing::SimulatedHeartRateBelt;

namespace {

QStringList bpmSequence(const QList<QJsonObject> &bodies)
{
    QStringList list;
    for (const auto &body : bodies)
        list.append(QString::number(body.value(QStringLiteral("bpm")).toInt()));
    return list;
}

} // namespace

class PersonalLiveRecorderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<HeartRateSample>();
        qRegisterMetaType<ActionTrackerParseResult>();
    }

    void startGuards_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("withTracker");
        QTest::addColumn<bool>("withBelt");
        QTest::addColumn<QString>("error");  // empty: the Live starts
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("label");
        QTest::newRow("no sensor") << "football_field" << false << false
                                   << "Подключите кардиодатчик, GPS-трекер или выберите режим «Кардиодатчик»." << "" << "";
        QTest::newRow("heart-rate mode with a tracker only") << "polar_only" << true << false
                                   << "Для режима «Кардиодатчик» сначала подключите пульсометр." << "" << "";
        QTest::newRow("heart-rate mode with a belt") << "polar_only" << false << true << "" << "player_polar" << "Кардиодатчик";
        QTest::newRow("belt only") << "outdoor_run" << false << true << "" << "player_polar" << "Бег";
        QTest::newRow("tracker only") << "football_field" << true << false << "" << "player_tracker" << "Поле";
        QTest::newRow("both") << "indoor_gym" << true << true << "" << "player_gps_polar" << "Зал";
    }
    void startGuards()
    {
        QFETCH(QString, mode);
        QFETCH(bool, withTracker);
        QFETCH(bool, withBelt);
        QFETCH(QString, error);
        QFETCH(QString, source);
        QFETCH(QString, label);
        Rig rig;
        if (withTracker)
            QVERIFY(rig.connectTracker());
        if (withBelt)
            QVERIFY(rig.connectBelt());
        rig.recorder().setActivityType(mode);
        QSignalSpy errors(&rig.recorder(), &PersonalLiveRecorder::errorRaised);

        QCOMPARE(rig.start(), error.isEmpty());
        QVERIFY(!rig.recorder().isBusy());
        if (!error.isEmpty()) {
            QCOMPARE(errors.count(), 1);
            QCOMPARE(errors.at(0).at(0).toString(), error);
            QCOMPARE(rig.recorder().errorText(), error);
            QCOMPARE(rig.server.requestCount(path("player_start_live_session.php")), 0);
            return;
        }
        const QJsonObject body = rig.bodies("player_start_live_session.php").value(0);
        QCOMPARE(body.value("source").toString(), source);
        QCOMPARE(body.value("device_uuid").toString(), withTracker ? trackerId : beltId);
        QCOMPARE(body.value("activity_type").toString(), mode);
        QCOMPARE(body.value("field_required").toInt(), mode == u"football_field" ? 1 : 0);
        QCOMPARE(body.value("player_id").toInt(), playerId);
        QCOMPARE(rig.recorder().liveSessionId(), std::optional<qint64>(liveId));
        QCOMPARE(rig.recorder().log().value(0),
                 QStringLiteral("Личная Live-сессия запущена: #501 · режим ") + label);

        // GPS polling runs every 3 s, except in the heart-rate mode.
        const int before = rig.tracker->commandCount(0x3A);
        rig.advance(10s);
        QCOMPARE(rig.tracker->commandCount(0x3A) - before, withTracker && mode != u"polar_only" ? 3 : 0);
    }

    void startFailures_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("no id") << ok() << QStringLiteral("Не удалось стартовать Live: Сервер не вернул live_session_id");
        QTest::newRow("refused") << ScriptedReply::raw(R"({"success":false,"message":"Нет доступа"})")
                                 << QStringLiteral("Не удалось стартовать Live: Нет доступа");
        QTest::newRow("empty body") << ScriptedReply::raw("")
                                    << QStringLiteral("Не удалось стартовать Live: Сервер вернул пустой ответ");
    }
    void startFailures()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, error);
        Rig rig;
        QVERIFY(rig.connectBelt());
        rig.server.on(path("player_start_live_session.php"), reply);
        QSignalSpy errors(&rig.recorder(), &PersonalLiveRecorder::errorRaised);
        QVERIFY(!rig.start());
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), error);
        QVERIFY(!rig.recorder().isBusy());
        rig.advance(6s);
        QCOMPARE(rig.server.requestCount(path("player_heartbeat_live_session.php")), 0);
    }

    void heartbeatCarriesTheFigures()
    {
        Rig rig;
        QVERIFY(rig.connectBelt());
        QVERIFY(rig.start());
        rig.belt->sendMeasurement(SimulatedHeartRateBelt::measurement(150));
        rig.advance(5500ms);
        QCOMPARE(rig.server.requestCount(path("player_heartbeat_live_session.php")), 2);
        const QJsonObject body = rig.bodies("player_heartbeat_live_session.php").constLast();
        QCOMPARE(body.value("status_text").toString(), QStringLiteral("personal_live_polar"));
        const QJsonObject snapshot = body.value("snapshot").toObject();
        QCOMPARE(snapshot.value("heart_rate_bpm").toInt(), 150);
        QCOMPARE(snapshot.value("heart_rate_saved_count").toInt(), 1);
        QCOMPARE(snapshot.value("heart_rate_samples_count").toInt(), 1);
        QCOMPARE(snapshot.value("heart_rate_pending_count").toInt(), 0);
        QCOMPARE(snapshot.value("duration_sec").toInt(), 5);
        QCOMPARE(snapshot.value("load_score").toDouble(), 5.0);
        QCOMPARE(rig.bodies("player_save_heart_rate_sample.php").constLast().value("bpm").toInt(), 150);
    }

    // The server refuses samples: the stop must not end the Live and lose them.
    void stopKeepsTheLiveWhileMeasurementsAreUnsent()
    {
        Rig rig;
        QVERIFY(rig.connectBelt());
        QVERIFY(rig.start());
        rig.server.on(path("player_save_heart_rate_sample.php"), ScriptedReply::html(502));
        for (int bpm : {101, 102, 103})
            rig.belt->sendMeasurement(SimulatedHeartRateBelt::measurement(bpm));
        rig.advance(1s);
        QCOMPARE(rig.recorder().pendingHeartRateCount(), 3);

        QSignalSpy errors(&rig.recorder(), &PersonalLiveRecorder::errorRaised);
        QSignalSpy stopped(&rig.recorder(), &PersonalLiveRecorder::liveStopped);
        rig.runVoid(rig.recorder().stopLive());
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(),
                 QStringLiteral("Не удалось завершить тренировку: не все измерения отправлены на сервер"));
        QVERIFY(rig.recorder().isLive());
        QVERIFY(!rig.recorder().isBusy());
        QCOMPARE(stopped.count(), 0);
        QCOMPARE(rig.server.requestCount(path("player_stop_live_session.php")), 0);
        QVERIFY(rig.recorder().log().contains(QStringLiteral("Кардиодатчик upload: Сервер ответил ошибкой HTTP 502"))
                || rig.recorder().log().join('\n').contains(QStringLiteral("Кардиодатчик upload: ")));

        // The server is back: the uploader goes on by itself and a second stop ends the Live.
        rig.server.on(path("player_save_heart_rate_sample.php"), ok());
        rig.advance(3s);
        QCOMPARE(rig.recorder().pendingHeartRateCount(), 0);
        rig.runVoid(rig.recorder().stopLive());
        QVERIFY(!rig.recorder().isLive());
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(rig.recorder().finalSessionId(), std::optional<qint64>(901));
        QCOMPARE(bpmSequence(rig.bodies("player_save_heart_rate_sample.php")).mid(3),
                 (QStringList{"101", "102", "103"}));
        QVERIFY(rig.recorder().log().value(0).startsWith(QStringLiteral("Сессия сохранена: #901 · Кардиодатчик 3 точек")));
    }

    void stopWithoutSessionIdSaysDone()
    {
        Rig rig;
        QVERIFY(rig.connectBelt());
        QVERIFY(rig.start());
        rig.server.on(path("player_stop_live_session.php"), ok({{"heart_rate_summary", QJsonObject{{"samples_count", 7}}}}));
        rig.runVoid(rig.recorder().stopLive());
        QVERIFY(!rig.recorder().isLive());
        QCOMPARE(rig.recorder().finalSessionId(), std::nullopt);
        QCOMPARE(rig.recorder().log().value(0), QStringLiteral("Сессия сохранена: готово · Кардиодатчик 7 точек · очередь 0"));
    }

    void failedStopLeavesTheLiveRunning()
    {
        Rig rig;
        QVERIFY(rig.connectBelt());
        QVERIFY(rig.start());
        rig.server.on(path("player_stop_live_session.php"), ScriptedReply::raw(R"({"status":"error","message":"Сбой"})"));
        QSignalSpy errors(&rig.recorder(), &PersonalLiveRecorder::errorRaised);
        rig.runVoid(rig.recorder().stopLive());
        QCOMPARE(errors.value(0).value(0).toString(), QStringLiteral("Не удалось завершить тренировку: Сбой"));
        QVERIFY(rig.recorder().isLive());
        const int heartbeats = rig.server.requestCount(path("player_heartbeat_live_session.php"));
        rig.advance(6s);
        QVERIFY(rig.server.requestCount(path("player_heartbeat_live_session.php")) > heartbeats);
    }

    // Points that the server refused go again, in the order they were measured.
    void refusedPointsAreSentAgainInOrder()
    {
        Rig rig;
        QVERIFY(rig.connectTracker());
        QVERIFY(rig.start());
        rig.server.on(path("player_save_live_point.php"), ScriptedReply::html(503));
        rig.advance(30s);
        const int refused = rig.server.requestCount(path("player_save_live_point.php"));
        QVERIFY(refused > 0);
        QVERIFY(rig.recorder().pendingPointCount() >= 9);
        rig.server.on(path("player_save_live_point.php"), ok());
        rig.advance(6s);
        QCOMPARE(rig.recorder().pendingPointCount(), 0);
        QList<qint64> sentTimes;
        for (const auto &body : rig.bodies("player_save_live_point.php").mid(refused))
            sentTimes.append(qint64(body.value("time_ms").toDouble()));
        QList<qint64> routeTimes;
        for (const auto &point : rig.recorder().route().points())
            routeTimes.append(point.timeMs);
        QCOMPARE(sentTimes, routeTimes);
        QVERIFY(rig.recorder().log().join('\n').contains(QStringLiteral("Point save: ")));
    }
};

VELMORANDA_TEST(PersonalLiveRecorderTest)
#include "personal_live_recorder_test.moc"
