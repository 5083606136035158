#include "personal_recording_rig.h"

#include "tests/support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

using namespace recordingtest;
using testing::RecordedRequest;
using testing::SimulatedHeartRateBelt;

// A scripted server that can go away, and keeps what it took.
class FlakyServer
{
public:
    explicit FlakyServer(ScriptedHttpServer &server)
    {
        for (const char *endpoint : {"player_save_heart_rate_sample.php", "player_save_live_point.php",
                                     "player_heartbeat_live_session.php"}) {
            const QString name = QString::fromLatin1(endpoint);
            server.respondWith(path(endpoint), [this, name](const RecordedRequest &request) -> std::optional<ScriptedReply> {
                if (down)
                    return ScriptedReply::html(502);
                taken[name].append(request.jsonBody());
                return ok();
            });
        }
    }

    bool down = false;
    QHash<QString, QList<QJsonObject>> taken;
};

class PersonalLiveLongRunTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<HeartRateSample>();
        qRegisterMetaType<ActionTrackerParseResult>();
    }

    // Twenty minutes with a belt drop, a tracker drop, a server outage and a quit in the middle
    // of a second outage: every point and sample measured reaches the server, once and in order.
    void twentyMinutesLoseNothing()
    {
        Rig rig;
        FlakyServer server(rig.server);
        QVERIFY(rig.connectTracker());
        QVERIFY(rig.connectBelt());
        QVERIFY(rig.start());
        const qint64 startMs = rig.radio.clock.nowMs();

        QStringList measuredBpm;
        QList<qint64> acceptedPointTimes;
        const auto watch = [&] {
            QObject::connect(&rig.screen->heartRate, &HeartRateBleService::sampleReceived, rig.screen->recorder.get(),
                             [&](const HeartRateSample &sample) { measuredBpm.append(QString::number(sample.bpm)); });
        };
        const auto collectPoints = [&] {
            for (const auto &point : rig.recorder().route().points())
                acceptedPointTimes.append(point.timeMs);
        };
        watch();

        int reconnectsBefore = 0;
        for (int second = 0; second < 20 * 60; ++second) {
            const int minute = second / 60;
            if (second == 3 * 60)
                rig.belt->dropLink();
            if (second == 6 * 60) {
                reconnectsBefore = rig.tracker->connectCount();
                rig.tracker->dropLink();
            }
            server.down = (minute >= 9 && minute < 11) || (second >= 12 * 60 && second < 13 * 60 + 30);
            if (second == 13 * 60) {
                QVERIFY(rig.recorder().pendingCount() > 0);
                collectPoints();
                rig.close();
                rig.server.on(path("player_get_live_state.php"),
                              ok({{"sessions", QJsonArray{QJsonObject{{"live_session_id", liveId},
                                                                       {"source", "player_gps_polar"},
                                                                       {"duration_sec", 13 * 60},
                                                                       {"last_seen_at", "2026-03-15 10:12:59"}}}}}));
                rig.open();
                watch();
                QVERIFY(rig.runVoid(rig.recorder().initSensors()));
                QVERIFY(rig.runVoid(rig.recorder().restoreActiveLive()));
                QVERIFY(rig.recorder().isLive());
                QVERIFY(rig.recorder().pendingCount() > 0);
            }
            if (rig.belt->isConnected())
                rig.belt->sendMeasurement(SimulatedHeartRateBelt::measurement(60 + second % 100));
            rig.advance(1s, 250ms);
        }
        QVERIFY(rig.tracker->connectCount() > reconnectsBefore);

        // What the sensors measure once the player pressed stop lies after the training.
        collectPoints();
        QObject::disconnect(&rig.screen->heartRate, &HeartRateBleService::sampleReceived, rig.screen->recorder.get(), nullptr);
        QSignalSpy stopped(&rig.recorder(), &PersonalLiveRecorder::liveStopped);
        QVERIFY(rig.runVoid(rig.recorder().stopLive()));
        QCOMPARE(stopped.count(), 1);

        QStringList sentBpm;
        for (const auto &body : server.taken.value(QStringLiteral("player_save_heart_rate_sample.php")))
            sentBpm.append(QString::number(body.value("bpm").toInt()));
        QVERIFY(measuredBpm.size() > 19 * 60 - 60); // the belt was away only briefly
        QCOMPARE(sentBpm, measuredBpm);

        QList<qint64> sentPointTimes;
        for (const auto &body : server.taken.value(QStringLiteral("player_save_live_point.php")))
            sentPointTimes.append(qint64(body.value("time_ms").toDouble()));
        QVERIFY(acceptedPointTimes.size() > 300);
        QCOMPARE(sentPointTimes, acceptedPointTimes);
        // Points came again after the tracker's drop.
        QVERIFY(acceptedPointTimes.constLast() > startMs + 19 * 60 * 1000);

        // The reopened Live went on counting from its real start.
        const QJsonObject lastBeat = server.taken.value(QStringLiteral("player_heartbeat_live_session.php")).constLast();
        QVERIFY(lastBeat.value("snapshot").toObject().value("duration_sec").toInt() >= 20 * 60);
        QVERIFY(!QFile::exists(rig.journals.filePath(QStringLiteral("velmoranda_personal_live_501_v1.jsonl"))));
    }
};

VELMORANDA_TEST(PersonalLiveLongRunTest)
#include "personal_live_long_run_test.moc"
