#include "core/result.h"
#include "presentation/tracker/live/tracker_live_models.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_live_api/live_test_support.h"

#include <QTest>

#include <functional>

using namespace std::chrono_literals;
using livetest::compact;
using livetest::object;

namespace {

using SessionField = std::function<QVariant(const TrackerLiveSessionModel &)>;

QVariant optionalVariant(const auto &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// Fixtures kept out of the class: moc reads raw strings over several lines badly.
const QByteArray fixture0 = R"({
            "events":[{"event_id":"a"},5,{"event_id":"b"}],
            "last_point_id":"120",
            "player_summary":[{"player_id":"0","x":1},{"player_id":7,"x":1},{"player_id":"7","x":2},"y"]})";

const QByteArray fixture1 = R"({
            "live_session_id":1,"club_id":2,"team_id":3,"player_id":4,"device_uuid":"U","latitude":55.0,
            "longitude":37.0,"raw_latitude":55.1,"raw_longitude":37.1,"accepted_for_metrics":1,"reject_reason":"r",
            "time_ms":5,"battery_percent":90,"field_x_m":1.5,"field_y_m":2.5,"speed_kmh":3.0,"raw_speed_kmh":3.5,
            "distance_delta_m":0.5,"total_distance_m":10.0,"distance_m":10.0,"max_speed_kmh":20.0,
            "avg_speed_kmh":6.0,"meterage_per_min":80.0,"meters_per_minute":80.0,"load_score":1.0,
            "load_per_min":1.1,"fatigue_index":1.2,"speed_drop_percent":1.3,"hsr_distance_m":1.4,
            "hir_distance_m":1.5,"vhir_distance_m":1.6,"sprint_distance_m":1.7,"run_distance_m":1.8,
            "walk_distance_m":1.9,"run_duration_sec":11,"walk_duration_sec":12,"sprint_duration_sec":13,
            "run_percent":2.1,"walk_percent":2.2,"sprint_count":14,"accel_count":15,"decel_count":16,
            "change_of_direction_count":17,"football_movement_score":18,"metabolic_power_proxy":2.3,
            "duration_sec":19,"analysis_json":{"k":null},"raw_hex":"AB"})";

const QByteArray fixture2 = R"({
            "live_session_id":1,"club_id":0,"team_id":0,"device_uuid":"","latitude":0.0,"longitude":0.0,
            "time_ms":0,"speed_kmh":0.0,"distance_delta_m":0.0,"total_distance_m":7.5,"distance_m":7.5,
            "max_speed_kmh":0.0,"avg_speed_kmh":0.0})";

} // namespace

Q_DECLARE_METATYPE(SessionField)

namespace {

// The rows of the live-state reading table (kept out of the class: moc misreads raw strings).
void addSessionRows()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<SessionField>("field");
    QTest::addColumn<QVariant>("expected");
    const SessionField id = [](const TrackerLiveSessionModel &m) { return QVariant(m.id); };
    const SessionField playerName = [](const TrackerLiveSessionModel &m) { return optionalVariant(m.playerName); };
    const SessionField deviceName = [](const TrackerLiveSessionModel &m) { return QVariant(m.deviceName); };
    const SessionField status = [](const TrackerLiveSessionModel &m) { return QVariant(m.status); };
    const SessionField source = [](const TrackerLiveSessionModel &m) { return QVariant(m.source); };
    const SessionField personal = [](const TrackerLiveSessionModel &m) { return QVariant(m.personalSession); };
    const SessionField distance = [](const TrackerLiveSessionModel &m) { return QVariant(m.totalDistanceM); };
    const SessionField maxSpeed = [](const TrackerLiveSessionModel &m) { return QVariant(m.maxSpeedKmh); };
    const SessionField lastSpeed = [](const TrackerLiveSessionModel &m) { return QVariant(m.lastSpeedKmh); };
    const SessionField vhir = [](const TrackerLiveSessionModel &m) { return QVariant(m.vhirDistanceM); };
    const SessionField sprints = [](const TrackerLiveSessionModel &m) { return QVariant(m.sprintCount); };
    const SessionField latitude = [](const TrackerLiveSessionModel &m) { return optionalVariant(m.lastLatitude); };
    const SessionField player = [](const TrackerLiveSessionModel &m) { return optionalVariant(m.playerId); };
    const SessionField seen = [](const TrackerLiveSessionModel &m) { return optionalVariant(m.lastSeenAt); };

    QTest::newRow("id from live_session_id text") << QByteArray(R"({"id":null,"live_session_id":"42"})") << id
                                                  << QVariant(qint64(42));
    QTest::newRow("no id") << QByteArray("{}") << id << QVariant(qint64(0));
    QTest::newRow("real id truncated") << QByteArray(R"({"id":12.9})") << id << QVariant(qint64(12));
    QTest::newRow("name as player name") << QByteArray(R"({"name":"Иванов"})") << playerName
                                         << QVariant(QStringLiteral("Иванов"));
    QTest::newRow("name as device name") << QByteArray(R"({"name":"Иванов"})") << deviceName
                                         << QVariant(QStringLiteral("Иванов"));
    QTest::newRow("blank player name") << QByteArray(R"({"player_name":" null "})") << playerName << QVariant();
    QTest::newRow("default device name") << QByteArray("{}") << deviceName << QVariant(QStringLiteral("Трекер"));
    QTest::newRow("default status") << QByteArray("{}") << status << QVariant(QStringLiteral("active"));
    QTest::newRow("status unchanged") << QByteArray(R"({"status":" LIVE "})") << status << QVariant(QStringLiteral(" LIVE "));
    QTest::newRow("default source") << QByteArray("{}") << source << QVariant(QStringLiteral("tracker"));
    QTest::newRow("personal Yes") << QByteArray(R"({"personal_session":"Yes"})") << personal << QVariant(true);
    QTest::newRow("personal 2") << QByteArray(R"({"personal_session":2})") << personal << QVariant(false);
    QTest::newRow("personal from alias") << QByteArray(R"({"is_personal":true})") << personal << QVariant(true);
    QTest::newRow("zero total falls to distance_m") << QByteArray(R"({"total_distance_m":0,"distance_m":850})")
                                                    << distance << QVariant(850.0);
    QTest::newRow("distance in analysis text")
        << QByteArray("{\"analysis_json\":\"{\\\"distance_m\\\":300}\"}") << distance << QVariant(300.0);
    QTest::newRow("row beats nested") << QByteArray(R"({"distance":10,"metrics":{"total_distance_m":300}})")
                                      << distance << QVariant(10.0);
    QTest::newRow("nested in nested") << QByteArray(R"({"summary":{"zones":{"distance_m":"120.5"}}})") << distance
                                      << QVariant(120.5);
    QTest::newRow("broken analysis text ignored")
        << QByteArray(R"({"analysis_json":"{oops","metrics":{"distance_m":5}})") << distance << QVariant(5.0);
    QTest::newRow("parent before children")
        << QByteArray(R"({"analysis_json":{"metrics":{"distance_m":1}},"analysis":{"distance_m":2}})") << distance
        << QVariant(1.0);
    QTest::newRow("max speed from last speed") << QByteArray(R"({"max_speed_kmh":0,"speed_kmh":12})") << maxSpeed
                                               << QVariant(12.0);
    QTest::newRow("last speed") << QByteArray(R"({"max_speed_kmh":0,"speed_kmh":12})") << lastSpeed << QVariant(12.0);
    QTest::newRow("vhir from hsr") << QByteArray(R"({"hsr_distance_m":300})") << vhir << QVariant(300.0);
    QTest::newRow("count as text 12.5 ignored") << QByteArray(R"({"sprint_count":"12.5"})") << sprints
                                                << QVariant(qint64(0));
    QTest::newRow("count as number 12.5") << QByteArray(R"({"sprint_count":12.5})") << sprints << QVariant(qint64(12));
    QTest::newRow("zero count hides nothing") << QByteArray(R"({"sprint_count":0,"sprints":4})") << sprints
                                              << QVariant(qint64(4));
    QTest::newRow("latitude text") << QByteArray(R"({"lat":" 55.5 "})") << latitude << QVariant(55.5);
    QTest::newRow("latitude NaN text") << QByteArray(R"({"latitude":"NaN"})") << latitude << QVariant();
    QTest::newRow("player id real") << QByteArray(R"({"player_id":5.7})") << player << QVariant(qint64(5));
    QTest::newRow("player id null text") << QByteArray(R"({"player_id":"null"})") << player << QVariant();
    QTest::newRow("last seen alias") << QByteArray(R"({"updated_at":"2026-01-15 09:00:00"})") << seen
                                     << QVariant(QStringLiteral("2026-01-15 09:00:00"));

}

} // namespace

class TrackerLiveModelsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void liveStateRowsAreReadLeniently_data() { addSessionRows(); }

    void liveStateRowsAreReadLeniently()
    {
        QFETCH(QByteArray, row);
        QFETCH(SessionField, field);
        QTEST(field(TrackerLiveSessionModel::fromJson(object(row))), "expected");
    }

    void onlineWindow_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("lastSeen");
        QTest::addColumn<bool>("online");
        // The clock stands at 2026-01-15 09:00:00 UTC.
        QTest::newRow("LIVE padded, 20 s old") << u"  LIVE "_qs << u"2026-01-15 08:59:40"_qs << true;
        QTest::newRow("45.9 s old") << u"active"_qs << u"2026-01-15 08:59:14.100"_qs << true;
        QTest::newRow("46 s old") << u"active"_qs << u"2026-01-15 08:59:14"_qs << false;
        QTest::newRow("15.5 s ahead") << u"online"_qs << u"2026-01-15T09:00:15.500"_qs << true;
        QTest::newRow("16 s ahead") << u"online"_qs << u"2026-01-15T09:00:16"_qs << false;
        QTest::newRow("zone +03:00") << u"active"_qs << u"2026-01-15T11:59:50+03:00"_qs << true;
        QTest::newRow("zone-less is UTC, not local") << u"active"_qs << u"2026-01-15T11:59:50"_qs << false;
        QTest::newRow("finished") << u"finished"_qs << u"2026-01-15 09:00:00"_qs << false;
        QTest::newRow("null text") << u"active"_qs << u"null"_qs << false;
    }

    void onlineWindow()
    {
        QFETCH(QString, status);
        QFETCH(QString, lastSeen);
        testing::ManualClock clock(QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC));
        QCborMap row{{QStringLiteral("status"), status}, {QStringLiteral("last_seen_at"), lastSeen}};
        QTEST(TrackerLiveSessionModel::fromJson(row).isOnline(), "online");
    }

    void personalOrPhoneRows_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<bool>("personal");
        QTest::newRow("iPhone tracker") << QByteArray(R"({"device_name":"My IPHONE 12","source":"tracker"})") << true;
        QTest::newRow("iPhone in a team source") << QByteArray(R"({"device_name":"iphone","source":"team_live"})") << false;
        QTest::newRow("player phone source") << QByteArray(R"({"device_name":"$ATP1","source":"player_phone"})") << true;
        QTest::newRow("personal flag") << QByteArray(R"({"personal_session":1,"source":"team"})") << true;
        QTest::newRow("Russian phone") << QByteArray(R"({"device_name":"Телефон Пети"})") << true;
        QTest::newRow("team tracker") << QByteArray(R"({"device_name":"$ATP1"})") << false;
    }

    void personalOrPhoneRows()
    {
        QFETCH(QByteArray, row);
        QTEST(TrackerLiveSessionModel::fromJson(object(row)).belongsToPersonalOrPhoneLive(), "personal");
    }

    void liveEventsAreRead_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("eventId");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("severity");
        QTest::addColumn<bool>("hasLatitude");
        QTest::newRow("id from point and type") << QByteArray(R"({"point_id":77,"type":" sprint "})") << u"77:sprint"_qs
                                                << false << u"orange"_qs << false;
        QTest::newRow("nothing") << QByteArray("{}") << u"0:moment"_qs << false << u"orange"_qs << false;
        QTest::newRow("event id number") << QByteArray(R"({"event_id":15,"severity":" RED "})") << u"15"_qs << true
                                         << u"red"_qs << false;
        QTest::newRow("NaN latitude") << QByteArray(R"({"event_id":"e","latitude":"NaN"})") << u"e"_qs << false
                                      << u"orange"_qs << false;
        QTest::newRow("latitude alias") << QByteArray(R"({"source_id":"9","lat":"55.1"})") << u"9:moment"_qs << false
                                        << u"orange"_qs << true;
    }

    void liveEventsAreRead()
    {
        QFETCH(QByteArray, entry);
        const auto event = TrackerLiveEventModel::fromJson(object(entry));
        QTEST(event.eventId, "eventId");
        QTEST(event.isRed(), "red");
        QTEST(event.severity, "severity");
        QTEST(event.latitude.has_value(), "hasLatitude");
        QCOMPARE(event.title, QStringLiteral("Live-момент"));
        QCOMPARE(event.playerName, QStringLiteral("Игрок"));
    }

    void eventsPageReadsSummariesAndCursor()
    {
        const auto page = TrackerLiveEventsPage::fromJson(object(fixture0));
        QVERIFY2(page.ok(), qPrintable(page.error()));
        QCOMPARE(page->events.size(), 2);
        QCOMPARE(page->events.at(1).eventId, QStringLiteral("b"));
        QCOMPARE(page->lastPointId, 120);
        QCOMPARE(page->playerSummary.keys(), QList<qint64>{7});
        QCOMPARE(page->playerSummary.value(7).value(QStringLiteral("x")).toInteger(), 2); // the later one

        const auto byKey = TrackerLiveEventsPage::fromJson(object(R"({"player_summary":{"5":{"x":1},"0":{"x":2},"6":3}})"));
        QCOMPARE(byKey->playerSummary.keys(), QList<qint64>{5});
        QCOMPARE(byKey->lastPointId, 0);

        QVERIFY(!TrackerLiveEventsPage::fromJson(object(R"({"events":{"a":1}})")).ok());
    }

    void pointPayloadKeepsAllKeysInOrder()
    {
        TrackerLivePointPayload full;
        full.liveSessionId = 1;
        full.clubId = 2;
        full.teamId = 3;
        full.playerId = 4;
        full.deviceUuid = QStringLiteral("U");
        full.latitude = 55.0;
        full.longitude = 37.0;
        full.rawLatitude = 55.1;
        full.rawLongitude = 37.1;
        full.acceptedForMetrics = true;
        full.rejectReason = QStringLiteral("r");
        full.timeMs = 5;
        full.batteryPercent = 90;
        full.fieldXM = 1.5;
        full.fieldYM = 2.5;
        full.speedKmh = 3.0;
        full.rawSpeedKmh = 3.5;
        full.distanceDeltaM = 0.5;
        full.totalDistanceM = 10.0;
        full.maxSpeedKmh = 20.0;
        full.avgSpeedKmh = 6.0;
        full.meteragePerMin = 80.0;
        full.loadScore = 1.0;
        full.loadPerMin = 1.1;
        full.fatigueIndex = 1.2;
        full.speedDropPercent = 1.3;
        full.hsrDistanceM = 1.4;
        full.hirDistanceM = 1.5;
        full.vhirDistanceM = 1.6;
        full.sprintDistanceM = 1.7;
        full.runDistanceM = 1.8;
        full.walkDistanceM = 1.9;
        full.runDurationSec = 11;
        full.walkDurationSec = 12;
        full.sprintDurationSec = 13;
        full.runPercent = 2.1;
        full.walkPercent = 2.2;
        full.sprintCount = 14;
        full.accelCount = 15;
        full.decelCount = 16;
        full.changeOfDirectionCount = 17;
        full.footballMovementScore = 18;
        full.metabolicPowerProxy = 2.3;
        full.durationSec = 19;
        full.analysisJson = object(R"({"k":null})");
        full.rawHex = QStringLiteral("AB");
        QCOMPARE(OrderedJson::write(full.toJson()), compact(fixture1));
        QCOMPARE(full.toJson().size(), 48);
    }

    void pointPayloadDropsItsNulls()
    {
        TrackerLivePointPayload sparse;
        sparse.liveSessionId = 1;
        sparse.totalDistanceM = 7.5;
        QCOMPARE(OrderedJson::write(sparse.toJson()), compact(fixture2));
    }
};

VELMORANDA_TEST(TrackerLiveModelsTest)
#include "tracker_live_models_test.moc"
