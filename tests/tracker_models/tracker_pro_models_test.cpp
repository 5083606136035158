#include "core/json/json_value.h"
#include "presentation/tracker/models/tracker_match_preflight.h"
#include "presentation/tracker/models/tracker_pro_models.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"

#include <QCborArray>
#include <QJsonArray>
#include <QTest>

#include <functional>

namespace {

// Records are read from JSON text, as the client reads the server's replies: a whole real
// such as 12.0 stays a real.
QCborMap parse(QByteArrayView text)
{
    const auto object = json::parseObject(text);
    if (!object)
        qFatal("not a JSON object: %s", text.data());
    return *object;
}

QCborMap fixture(const QString &name)
{
    return parse(testing::dataBytes(QStringLiteral("tracker_models/") + name));
}

QCborMap row(const QString &name, const QString &list, int index)
{
    return fixture(name).value(list).toArray().at(index).toMap();
}

// One field of a record read from JSON text, as a whole number (none when unset).
using WholeField = std::function<std::optional<qint64>(const QCborMap &)>;

// The stored window of a heart-rate-only Live, as the segment store keeps it.
struct CardioWindow
{
    qint64 playerId = 0;
    qint64 sessionId = 0;
    QDateTime startedAt;
    QDateTime stoppedAt;
};

QDateTime at(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2024, 5, 1), QTime(hour, minute, second), Qt::UTC);
}

using Ids = QList<qint64>;

} // namespace

Q_DECLARE_METATYPE(WholeField)

class TrackerProModelsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldsReadLeniently()
    {
        const TrackerFieldModel calibrated = TrackerFieldModel::fromJson(row(u"fields.json"_qs, u"fields"_qs, 0));
        QCOMPARE(calibrated.id, std::optional<qint64>(14));
        QCOMPARE(calibrated.clubId, std::optional<qint64>(3));
        QCOMPARE(calibrated.teamId, std::optional<qint64>(7));
        QCOMPARE(calibrated.title, QStringLiteral("Основное поле"));
        QCOMPARE(calibrated.lengthM, 104.5);
        QCOMPARE(calibrated.widthM, 67.0);
        QCOMPARE(calibrated.cornerALat, std::optional<double>(55.75));
        QCOMPARE(calibrated.cornerDLng, std::optional<double>(37.601));
        QVERIFY(calibrated.hasCalibration());
        QVERIFY(calibrated.isDefault);

        // A present value stops the alias chain even when it is unusable.
        const TrackerFieldModel damaged = TrackerFieldModel::fromJson(row(u"fields.json"_qs, u"fields"_qs, 1));
        QCOMPARE(damaged.id, std::nullopt);
        QCOMPARE(damaged.clubId, std::nullopt);
        QCOMPARE(damaged.title, QString());
        QCOMPARE(damaged.lengthM, 105.0);
        QCOMPARE(damaged.widthM, 68.0);
        QCOMPARE(damaged.cornerALat, std::nullopt);
        QCOMPARE(damaged.cornerALng, std::optional<double>(37.6));
        QVERIFY(!damaged.hasCalibration());
        QVERIFY(!damaged.isDefault); // only "1" or true count

        const TrackerFieldModel bare = TrackerFieldModel::fromJson(row(u"fields.json"_qs, u"fields"_qs, 2));
        QCOMPARE(bare.title, QStringLiteral("Поле"));
        QVERIFY(bare.isDefault);
    }

    void fieldJsonWritesEveryKeyInOrder()
    {
        TrackerFieldModel field{.id = 4, .clubId = 1, .teamId = 2, .title = u"Поле 2"_qs, .lengthM = 100.0,
                                .widthM = 60.0, .cornerALat = 55.0, .cornerALng = 37.0, .isDefault = true};
        const QCborMap ordered = field.toOrderedJson(9, std::nullopt);
        QStringList keys;
        for (auto it = ordered.begin(); it != ordered.end(); ++it)
            keys.append(it.key().toString());
        QCOMPARE(keys, (QStringList{u"id"_qs, u"club_id"_qs, u"team_id"_qs, u"title"_qs, u"length_m"_qs,
                                    u"width_m"_qs, u"corner_a_lat"_qs, u"corner_a_lng"_qs, u"corner_b_lat"_qs,
                                    u"corner_b_lng"_qs, u"corner_c_lat"_qs, u"corner_c_lng"_qs, u"corner_d_lat"_qs,
                                    u"corner_d_lng"_qs, u"is_default"_qs}));
        const QJsonObject json = field.toJson(9, std::nullopt);
        QCOMPARE(json.value(u"club_id").toInteger(), 9);
        QCOMPARE(json.value(u"team_id").toInteger(), 2);
        QVERIFY(json.value(u"corner_b_lat").isNull());
        QCOMPARE(json.value(u"is_default"), QJsonValue(true));
        // What is written reads back the same.
        QCOMPARE(
            TrackerFieldModel::fromJson(field.toOrderedJson(9, std::nullopt)),
            (TrackerFieldModel{field.id, 9, 2, field.title, 100.0, 60.0, 55.0, 37.0, {}, {}, {}, {}, {}, {}, true}));
    }

    void playerOptionsReadNamesAndIdentities()
    {
        const TrackerPlayerOption first = TrackerPlayerOption::fromJson(row(u"players.json"_qs, u"players"_qs, 0));
        QCOMPARE(first.id, 7); // "abc" under "id" gives way to the next key
        QCOMPARE(first.name, QStringLiteral("Петров Иван"));
        QCOMPARE(first.displayName, std::optional<QString>(u"Петров Иван"_qs));
        QCOMPARE(first.avatar, std::optional<QString>(u"uploads/p7.jpg"_qs));
        QCOMPARE(first.number, std::optional<QString>(u"10"_qs));
        QCOMPARE(first.position, std::optional<QString>(u" ЦЗ "_qs));
        QCOMPARE(first.identityIds, Ids{7});

        const TrackerPlayerOption second = TrackerPlayerOption::fromJson(row(u"players.json"_qs, u"players"_qs, 1));
        QCOMPARE(second.id, 5);
        QCOMPARE(second.name, QStringLiteral("Иван Сергеевич Петров"));
        QCOMPARE(second.displayName, std::optional<QString>(u"Петров Иван Сергеевич"_qs));
        QCOMPARE(second.number, std::optional<QString>(u"9"_qs));
        QCOMPARE(second.avatar, std::optional<QString>(u"img.png"_qs));
        QCOMPARE(second.position, std::nullopt);
        QCOMPARE(second.identityIds, (Ids{5, 77}));

        const TrackerPlayerOption third = TrackerPlayerOption::fromJson(row(u"players.json"_qs, u"players"_qs, 2));
        QCOMPARE(third.id, 8);
        QCOMPARE(third.name, QStringLiteral("Смирнова Анна"));
        QCOMPARE(third.displayName, std::optional<QString>(u"Аня"_qs));
        QCOMPARE(third.position, std::nullopt);

        const TrackerPlayerOption fourth = TrackerPlayerOption::fromJson(row(u"players.json"_qs, u"players"_qs, 3));
        QCOMPARE(fourth.id, 9); // a real id is truncated
        QCOMPARE(fourth.name, QStringLiteral("Сидоров"));
        QCOMPARE(fourth.displayName, std::optional<QString>(u"Сидоров"_qs));
        QCOMPARE(fourth.identityIds, (Ids{9, 44}));

        const TrackerPlayerOption nameless = TrackerPlayerOption::fromJson(row(u"players.json"_qs, u"players"_qs, 4));
        QCOMPARE(nameless.id, 0);
        QCOMPARE(nameless.name, QStringLiteral("Игрок"));
        QCOMPARE(nameless.displayName, std::nullopt);
        QVERIFY(nameless.identityIds.isEmpty());
    }

    void playerOptionJsonKeepsAbsentValuesAsNull()
    {
        const TrackerPlayerOption option{.id = 5, .name = u"Петров Иван"_qs, .number = u"9"_qs, .identityIds = {5, 77}};
        const QJsonObject json = option.toJson();
        QVERIFY(json.value(u"display_name").isNull());
        QVERIFY(json.value(u"avatar").isNull());
        QCOMPARE(json.value(u"number").toString(), QStringLiteral("9"));
        QCOMPARE(json.value(u"identity_ids").toArray(), (QJsonArray{5, 77}));
        QStringList keys;
        const QCborMap ordered = option.toOrderedJson();
        for (auto it = ordered.begin(); it != ordered.end(); ++it)
            keys.append(it.key().toString());
        QCOMPARE(keys, (QStringList{u"id"_qs, u"name"_qs, u"display_name"_qs, u"avatar"_qs, u"number"_qs,
                                    u"position"_qs, u"identity_ids"_qs}));
    }

    void legacySurnameFirst_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three words") << u"A B C"_qs << u"C A B"_qs;
        QTest::newRow("runs of blanks") << u"  Иван \t Петров "_qs << u"Петров Иван"_qs;
        QTest::newRow("one word") << u" Петров "_qs << u"Петров"_qs;
        QTest::newRow("empty") << QString() << QString();
    }

    void legacySurnameFirst()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TrackerPlayerOption::legacySurnameFirst(text), expected);
    }

    void sessionsReadMetricsAndParticipants()
    {
        const TrackerSessionModel first = TrackerSessionModel::fromJson(row(u"sessions.json"_qs, u"sessions"_qs, 0));
        QCOMPARE(first.id, 31);
        QCOMPARE(first.playerId, std::optional<qint64>(12));
        QCOMPARE(first.playerName, std::optional<QString>(u"Петров Иван"_qs));
        QCOMPARE(first.deviceName, QString()); // present, so no default
        QCOMPARE(first.source, QStringLiteral("team_live"));
        QCOMPARE(first.title, QStringLiteral("Сессия"));
        QCOMPARE(first.createdAt, QStringLiteral("2024-05-01 10:00:00"));
        QCOMPARE(first.processingStatus, QStringLiteral("new"));
        QCOMPARE(first.distanceM, 6540.5);
        QCOMPARE(first.maxSpeedKmh, 0.0); // 41.2 km/h is a glitch
        QCOMPARE(first.avgSpeedKmh, 6.2);
        QCOMPARE(first.meteragePerMin, 98.0);
        QCOMPARE(first.hsrDistanceM, 410.0);
        QCOMPARE(first.sprintDistanceM, 120.0);
        QCOMPARE(first.sprintCount, 3);
        QCOMPARE(first.accelCount, 14);
        QCOMPARE(first.decelCount, 0); // 11.5 is not a whole number
        QCOMPARE(first.durationSec, 3600);
        QCOMPARE(first.loadScore, 412.5);
        QCOMPARE(first.heartRateSamplesCount, 1200);
        QCOMPARE(first.polarDurationSec, 3500);
        QCOMPARE(first.gpsDurationSec, 3590);
        QVERIFY(!first.personalSession);
        QCOMPARE(first.participantIds, (Ids{12, 15}));
        QCOMPARE(first.participantNames, (QStringList{u"x"_qs, u"Иван Петров"_qs, u"Петров Иван"_qs}));
        QCOMPARE(first.participantsCount, 2); // ids, not names
        QCOMPARE(first.sessionGroupKey, QString()); // "0" decides before "training_id"

        const TrackerSessionModel second = TrackerSessionModel::fromJson(row(u"sessions.json"_qs, u"sessions"_qs, 1));
        QCOMPARE(second.maxSpeedKmh, 30.0);
        QCOMPARE(second.participantIds, (Ids{5, 6, 7, 8, 3, 4}));
        QCOMPARE(second.participantNames, (QStringList{u"Олег"_qs, u"Мария"_qs}));
        QCOMPARE(second.participantsCount, 9);
        QVERIFY(second.personalSession); // "is_personal" yes outweighs "personal_session" 0
        QCOMPARE(second.sessionGroupKey, QStringLiteral("tr-88"));

        const TrackerSessionModel third = TrackerSessionModel::fromJson(row(u"sessions.json"_qs, u"sessions"_qs, 2));
        QCOMPARE(third.maxSpeedKmh, 36.0);
        QCOMPARE(third.participantIds, (Ids{41, 42, 43})); // a bare JSON number text adds nothing
        QVERIFY(!third.personalSession); // the kind chain stops at "team"
        QCOMPARE(third.sessionGroupKey, QString());

        const TrackerSessionModel fourth = TrackerSessionModel::fromJson(row(u"sessions.json"_qs, u"sessions"_qs, 3));
        QCOMPARE(fourth.maxSpeedKmh, 0.0);
        QVERIFY(fourth.personalSession);
        QCOMPARE(fourth.title, QStringLiteral("Сессия"));
        QCOMPARE(fourth.participantsCount, 0);

        const TrackerSessionModel fifth = TrackerSessionModel::fromJson(row(u"sessions.json"_qs, u"sessions"_qs, 4));
        QCOMPARE(fifth.durationSec, 0); // 754.5 is not a whole number
        QCOMPARE(fifth.maxSpeedKmh, 0.0);
        QVERIFY(fifth.personalSession);
    }

    void participantTexts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Ids>("ids");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("comma list") << QByteArray("{\"player_ids\": \"12, 15, x\"}") << Ids{12, 15} << QStringList{u"x"_qs};
        QTest::newRow("JSON list text") << QByteArray("{\"player_ids\": \"[3,4]\"}") << Ids{3, 4} << QStringList{};
        QTest::newRow("bare number text") << QByteArray("{\"player_ids\": \"5\"}") << Ids{} << QStringList{};
        QTest::newRow("bare number") << QByteArray("{\"player_ids\": 5}") << Ids{} << QStringList{};
        QTest::newRow("JSON object text")
            << QByteArray("{\"players\": \"{\\\"players\\\": [{\\\"id\\\": 2, \\\"name\\\": \\\"Ян\\\"}]}\"}") << Ids{2}
            << QStringList{u"Ян"_qs};
        QTest::newRow("zero and negative are names") << QByteArray("{\"player_ids\": \"0, -3\"}") << Ids{}
                                                     << QStringList{u"0"_qs, u"-3"_qs};
    }

    void participantTexts()
    {
        QFETCH(QByteArray, json);
        QFETCH(Ids, ids);
        QFETCH(QStringList, names);
        const TrackerSessionModel session = TrackerSessionModel::fromJson(parse(json));
        QCOMPARE(session.participantIds, ids);
        QCOMPARE(session.participantNames, names);
    }

    // "Whole by text" reads the value's text form, and a JSON real always prints with a
    // fraction; "any integer" truncates every number. Both rules meet the same reals here.
    void wholeRealsReadByTheFieldsRule_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<WholeField>("field");
        QTest::addColumn<std::optional<qint64>>("expected");
        const WholeField fieldId = [](const QCborMap &m) { return TrackerFieldModel::fromJson(m).id; };
        const WholeField devicePlayer = [](const QCborMap &m) { return TrackerDeviceModel::fromJson(m).playerId; };
        const WholeField battery = [](const QCborMap &m) { return TrackerDeviceModel::fromJson(m).batteryPercent; };
        const WholeField sessionId = [](const QCborMap &m) {
            return std::optional(TrackerSessionModel::fromJson(m).id);
        };
        const WholeField duration = [](const QCborMap &m) {
            return std::optional(TrackerSessionModel::fromJson(m).durationSec);
        };
        const WholeField sessionPlayer = [](const QCborMap &m) { return TrackerSessionModel::fromJson(m).playerId; };
        const WholeField sprints = [](const QCborMap &m) {
            return std::optional(TrackerSessionModel::fromJson(m).sprintCount);
        };
        const WholeField optionId = [](const QCborMap &m) {
            return std::optional(TrackerPlayerOption::fromJson(m).id);
        };
        const WholeField isDefault = [](const QCborMap &m) {
            return std::optional<qint64>(TrackerFieldModel::fromJson(m).isDefault ? 1 : 0);
        };
        const std::optional<qint64> none;

        QTest::newRow("pitch id 12.0 is none") << QByteArray(R"({"id": 12.0})") << fieldId << none;
        QTest::newRow("pitch id 12") << QByteArray(R"({"id": 12})") << fieldId << std::optional<qint64>(12);
        QTest::newRow("pitch id text 12") << QByteArray(R"({"id": " 12 "})") << fieldId << std::optional<qint64>(12);
        QTest::newRow("device player_id 12.0 is none")
            << QByteArray(R"({"player_id": 12.0, "playerId": 13})") << devicePlayer << none;
        QTest::newRow("battery 87.0 is none") << QByteArray(R"({"battery_percent": 87.0})") << battery << none;
        QTest::newRow("session id 31.0 is 0") << QByteArray(R"({"id": 31.0})") << sessionId << std::optional<qint64>(0);
        QTest::newRow("duration 754.0 is 0")
            << QByteArray(R"({"duration_sec": 754.0})") << duration << std::optional<qint64>(0);
        QTest::newRow("session player_id 12.0 is 12")
            << QByteArray(R"({"player_id": 12.0})") << sessionPlayer << std::optional<qint64>(12);
        QTest::newRow("sprint_count 3.0 is 3")
            << QByteArray(R"({"sprint_count": 3.0})") << sprints << std::optional<qint64>(3);
        QTest::newRow("option id 9.0 is 9") << QByteArray(R"({"id": 9.0})") << optionId << std::optional<qint64>(9);
        QTest::newRow("is_default 1.0 is no flag")
            << QByteArray(R"({"is_default": 1.0})") << isDefault << std::optional<qint64>(0);
        QTest::newRow("is_default 1 is a flag")
            << QByteArray(R"({"is_default": 1})") << isDefault << std::optional<qint64>(1);
    }

    void wholeRealsReadByTheFieldsRule()
    {
        QFETCH(QByteArray, json);
        QFETCH(WholeField, field);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(field(parse(json)), expected);
    }

    void devicesAreNearbyOnlyWhenSeenRecently()
    {
        testing::ManualClock clock(at(10, 0));
        const QCborArray rows = fixture(u"devices.json"_qs).value(u"devices"_qs).toArray();
        QList<bool> nearby;
        for (const QCborValue &value : rows)
            nearby.append(TrackerDeviceModel::fromJson(value.toMap()).isNearby);
        // 60 s ago, 30 s ago (+03:00), 91 s ago, 15 s ahead, 16 s ahead, never, marked "true".
        QCOMPARE(nearby, (QList<bool>{true, true, false, true, false, false, false}));

        const TrackerDeviceModel first = TrackerDeviceModel::fromJson(rows.at(0).toMap());
        QCOMPARE(first.id, std::optional<qint64>(3));
        QCOMPARE(first.deviceUuid, QStringLiteral("AA:BB"));
        QCOMPARE(first.deviceName, QStringLiteral("GPS-1"));
        QCOMPARE(first.batteryPercent, std::optional<qint64>(87));
        QCOMPARE(first.playerName, std::optional<QString>(u"GPS-1"_qs)); // "name" is one of the name keys

        const TrackerDeviceModel second = TrackerDeviceModel::fromJson(rows.at(1).toMap());
        QCOMPARE(second.deviceUuid, QStringLiteral("CC"));
        QCOMPARE(second.deviceName, QString());
        QCOMPARE(second.playerId, std::optional<qint64>(12));
        QCOMPARE(second.playerName, std::nullopt);

        QCOMPARE(TrackerDeviceModel::fromJson(rows.at(2).toMap()).deviceName, QStringLiteral("Трекер"));
    }

    void serverTimes_data()
    {
        QTest::addColumn<QCborValue>("value");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("blank separator, no zone") << QCborValue(u"2024-05-01 10:00:00"_qs) << at(10, 0);
        QTest::newRow("offset") << QCborValue(u"2024-05-01T10:00:00+03:00"_qs) << at(7, 0);
        QTest::newRow("offset without colon") << QCborValue(u"2024-05-01T10:00:00+0300"_qs) << at(7, 0);
        QTest::newRow("lower-case z") << QCborValue(u"2024-05-01t10:00:00z"_qs) << at(10, 0);
        QTest::newRow("null text") << QCborValue(u" NULL "_qs) << QDateTime();
        QTest::newRow("garbage") << QCborValue(u"вчера"_qs) << QDateTime();
        QTest::newRow("null") << QCborValue(nullptr) << QDateTime();
        QTest::newRow("absent") << QCborValue(QCborSimpleType::Undefined) << QDateTime();
    }

    void serverTimes()
    {
        QFETCH(QCborValue, value);
        QFETCH(QDateTime, expected);
        const auto parsed = trackerServerUtc(value);
        if (!expected.isValid()) {
            QVERIFY(!parsed);
            return;
        }
        QVERIFY(parsed);
        QCOMPARE(*parsed, expected);
        QCOMPARE(parsed->timeSpec(), Qt::UTC);
    }

    void speedSettingsDefaultsAndRoundTrip()
    {
        const TrackerSpeedSettings defaults = TrackerSpeedSettings::fromJson({});
        QCOMPARE(defaults, TrackerSpeedSettings{});
        QVERIFY(defaults.isSprintTraceMode);

        const TrackerSpeedSettings read = TrackerSpeedSettings::fromJson(
            parse("{\"preset\": \"Semi-Pro\", \"jog_rule_mps\": \"1.6\", \"medium_rule_mps\": \"x\", "
                  "\"high_rule_mps\": 5.2, \"sprint_time_sec\": 1, \"is_sprint_trace_mode\": \"true\"}"));
        QCOMPARE(read.preset, QStringLiteral("u17"));
        QCOMPARE(read.jogRuleMps, 1.6);
        QCOMPARE(read.mediumRuleMps, 3.0);
        QCOMPARE(read.highRuleMps, 5.2);
        QCOMPARE(read.sprintTimeSec, 1.0);
        QVERIFY(!read.isSprintTraceMode); // the text "true" is not "1"

        const QJsonObject json = read.toJson();
        QCOMPARE(json.value(u"is_sprint_trace_mode"), QJsonValue(false));
        QCOMPARE(TrackerSpeedSettings::fromJson(read.toOrderedJson()), read);

        const auto pro = TrackerSpeedSettings::presetValues(u"Elite"_qs);
        QVERIFY(pro);
        const TrackerSpeedSettings applied = read.copyWith(pro->name, pro->accelerationRuleMps2, pro->highRuleMps,
                                                           pro->jogRuleMps, pro->mediumRuleMps, pro->sprintRuleMps);
        QCOMPARE(applied.preset, QStringLiteral("pro"));
        QCOMPARE(applied.sprintRuleMps, 7.0);
        QCOMPARE(applied.accelerationRuleMps2, 2.5);
        QCOMPARE(applied.sprintTimeSec, read.sprintTimeSec);
        QCOMPARE(applied.isSprintTraceMode, read.isSprintTraceMode);
        QCOMPARE(TrackerSpeedSettings::presetTitle(u"pro"_qs), QStringLiteral("Профи / Элита"));
        QCOMPARE(TrackerSpeedSettings::presetTitle(u"anything"_qs), QStringLiteral("Юношеский"));
    }

    void presetNames_data()
    {
        QTest::addColumn<QCborValue>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Semi-Pro") << QCborValue(u" Semi-Pro "_qs) << u"u17"_qs;
        QTest::newRow("дети") << QCborValue(u"Дети"_qs) << u"u13"_qs;
        QTest::newRow("профи") << QCborValue(u"ПРОФИ"_qs) << u"pro"_qs;
        QTest::newRow("свой") << QCborValue(u"свой"_qs) << u"custom"_qs;
        QTest::newRow("empty") << QCborValue(u""_qs) << u"youth"_qs;
        QTest::newRow("absent") << QCborValue(QCborSimpleType::Undefined) << u"youth"_qs;
        QTest::newRow("null") << QCborValue(nullptr) << u"youth"_qs;
        QTest::newRow("Cyrillic and blanks") << QCborValue(u"мой пресет"_qs) << u"__________"_qs;
        QTest::newRow("30 letters cut to 24")
            << QCborValue(u"abcdefghijklmnopqrstuvwxyzabcd"_qs) << u"abcdefghijklmnopqrstuvwx"_qs;
        QTest::newRow("number") << QCborValue(13) << u"13"_qs;
    }

    void presetNames()
    {
        QFETCH(QCborValue, value);
        QFETCH(QString, expected);
        QCOMPARE(TrackerSpeedSettings::normalizePreset(value), expected);
    }

    void heatPointsReadAliases()
    {
        QCOMPARE(TrackerHeatPoint::fromJson(parse("{\"field_x_m\": \"12.5\", \"pos_y\": 30, \"intensity\": \"4\"}")),
                 (TrackerHeatPoint{12.5, 30.0, 4.0}));
        QCOMPARE(TrackerHeatPoint::fromJson(parse("{\"x\": \"?\", \"field_x\": 3}")), (TrackerHeatPoint{0.0, 0.0, 1.0}));
    }

    void dashboardReadsRowsOrFails()
    {
        const Result<TrackerDashboardModel> read = TrackerDashboardModel::fromJson(fixture(u"dashboard.json"_qs));
        QVERIFY(read.ok());
        QCOMPARE(read->summary.value(u"sessions"_qs).toInteger(), 4);
        QCOMPARE(read->summary.value(u"distance_m"_qs).toDouble(), 20500.5);
        QCOMPARE(read->players.size(), 2);
        const TrackerPlayerLoadRow &first = read->players.at(0);
        QCOMPARE(first.playerId, std::optional<qint64>(12));
        QCOMPARE(first.playerName, QStringLiteral("Петров Иван"));
        QCOMPARE(first.photo, std::optional<QString>(u"u/12.png"_qs));
        QCOMPARE(first.sessionsCount, 2);
        QCOMPARE(first.distanceM, 10250.25);
        QCOMPARE(first.avgSpeedKmh, 6.5);
        QCOMPARE(first.maxSpeedKmh, 31.2);
        QCOMPARE(first.highSpeedDistanceM, 300.0);
        QCOMPARE(first.sprintDistanceM, 45.0);
        QCOMPARE(first.sprintCount, 4);
        QCOMPARE(first.accelerationCount, 9);
        QCOMPARE(first.decelerationCount, 7);
        QCOMPARE(first.loadScore, 220.0);
        QCOMPARE(read->players.at(1).playerName, QStringLiteral("Игрок"));
        QCOMPARE(read->players.at(1).maxSpeedKmh, 0.0);

        const auto nullSummary = TrackerDashboardModel::fromJson(parse("{\"summary\": null, \"players\": null}"));
        QVERIFY(nullSummary.ok());
        QVERIFY(nullSummary->summary.isEmpty());
        QVERIFY(!TrackerDashboardModel::fromJson(parse("{\"summary\": []}")).ok());
        QVERIFY(!TrackerDashboardModel::fromJson(parse("{\"players\": [{\"id\": 1}, \"x\"]}")).ok());
        QVERIFY(!TrackerDashboardModel::fromJson(parse("{\"players\": {}}")).ok());
    }

    void initialStarters_data()
    {
        QTest::addColumn<std::optional<Ids>>("startRoster");
        QTest::addColumn<Ids>("ready");
        QTest::addColumn<std::optional<Ids>>("lineup");
        QTest::addColumn<Ids>("expected");
        const Ids ready{9, 8};
        QTest::newRow("match lineup wins") << std::optional<Ids>(Ids{9}) << ready << std::optional<Ids>(Ids{7, 8, 99})
                                           << Ids{7, 8};
        QTest::newRow("start roster") << std::optional<Ids>(Ids{8, 7}) << ready << std::optional<Ids>() << Ids{8, 7};
        QTest::newRow("ready players") << std::optional<Ids>() << ready << std::optional<Ids>() << Ids{9, 8};
    }

    void initialStarters()
    {
        QFETCH(std::optional<Ids>, startRoster);
        QFETCH(Ids, ready);
        QFETCH(std::optional<Ids>, lineup);
        QFETCH(Ids, expected);
        QCOMPARE(TrackerMatchPreflight::initialStarters(startRoster, ready, Ids{7, 8, 9}, lineup), expected);
        QCOMPARE(TrackerMatchPreflight::reserves(Ids{7, 8, 9, 10}, expected).size(), 4 - expected.size());
    }

    void geoPointValidity_data()
    {
        QTest::addColumn<TrackerGeoPoint>("point");
        QTest::addColumn<bool>("valid");
        QTest::newRow("Moscow") << TrackerGeoPoint{55.75, 37.6} << true;
        QTest::newRow("equator only") << TrackerGeoPoint{0.0, 37.6} << true;
        QTest::newRow("null island") << TrackerGeoPoint{0.0, 0.0} << false;
        QTest::newRow("latitude 91") << TrackerGeoPoint{91.0, 10.0} << false;
        QTest::newRow("longitude -180") << TrackerGeoPoint{10.0, -180.0} << true;
        QTest::newRow("NaN") << TrackerGeoPoint{qQNaN(), 10.0} << false;
    }

    void geoPointValidity()
    {
        QFETCH(TrackerGeoPoint, point);
        QFETCH(bool, valid);
        QCOMPARE(point.isValid(), valid);
    }

    // Fixes every second from 10:00:00; a gap of 20 s before the sixth.
    void geoTrackCurrentPoint_data()
    {
        QTest::addColumn<std::optional<qint64>>("cursor");
        QTest::addColumn<TrackerGeoPoint>("expected");
        const qint64 t0 = 1714557600000;
        QTest::newRow("no cursor: the latest") << std::optional<qint64>() << TrackerGeoPoint{55.0005, 37.0, t0 + 24000, 5.0};
        QTest::newRow("between two fixes") << std::optional<qint64>(t0 + 1250)
                                           << TrackerGeoPoint{55.000125, 37.0, t0 + 1250, 1.25};
        QTest::newRow("before the first") << std::optional<qint64>(t0 - 5000) << TrackerGeoPoint{55.0, 37.0, t0, 0.0};
        QTest::newRow("after the last") << std::optional<qint64>(t0 + 99000)
                                        << TrackerGeoPoint{55.0005, 37.0, t0 + 24000, 5.0};
        QTest::newRow("across a 20 s gap: the fix before") << std::optional<qint64>(t0 + 10000)
                                                           << TrackerGeoPoint{55.0004, 37.0, t0 + 4000, 4.0};
    }

    void geoTrackCurrentPoint()
    {
        QFETCH(std::optional<qint64>, cursor);
        QFETCH(TrackerGeoPoint, expected);
        const qint64 t0 = 1714557600000;
        TrackerGeoTrack track{.id = u"p5"_qs};
        for (int i = 0; i < 5; ++i)
            track.points.append({55.0 + i * 0.0001, 37.0, t0 + i * 1000, double(i)});
        track.points.append({0.0, 0.0, t0 + 5000, 9.0}); // invalid, ignored
        track.points.append({55.0005, 37.0, t0 + 24000, 5.0});
        const auto current = track.currentPoint(cursor);
        QVERIFY(current);
        QVERIFY(std::abs(current->lat - expected.lat) < 1e-9);
        QCOMPARE(current->timeMs, expected.timeMs);
        QVERIFY(std::abs(current->speedKmh - expected.speedKmh) < 1e-9);
        QVERIFY(!current->breakBefore);
    }

    void geoTrackJsonWindowsAndThins()
    {
        const qint64 t0 = 1714557600000;
        TrackerGeoTrack track{.id = u"p5"_qs, .name = u"  "_qs, .avatar = u" a.png "_qs, .color = QColor(0x16, 0x79, 0x4B),
                              .selected = true};
        for (int i = 0; i < 2000; ++i)
            track.points.append({55.0 + i * 1e-6, 37.0, t0 + i * 1000, 7.0, i == 10});
        track.points.append({qQNaN(), 37.0, t0 + 2000000, 1.0});

        const QJsonObject whole = track.toJson();
        QCOMPARE(whole.value(u"name").toString(), QStringLiteral("Игрок"));
        QCOMPARE(whole.value(u"avatar").toString(), QStringLiteral("a.png"));
        QCOMPARE(whole.value(u"color").toString(), QStringLiteral("#16794b"));
        QCOMPARE(whole.value(u"selected"), QJsonValue(true));
        const QJsonArray thinned = whole.value(u"points").toArray();
        QCOMPARE(thinned.size(), 667 + 1); // every third of 2000, then the last
        QCOMPARE(thinned.last().toObject().value(u"time_ms").toInteger(), t0 + 1999000);
        QCOMPARE(whole.value(u"current").toObject().value(u"time_ms").toInteger(), t0 + 1999000);

        const QJsonObject windowed = track.toJson(t0 + 100000, 30000);
        const QJsonArray recent = windowed.value(u"points").toArray();
        QCOMPARE(recent.size(), 31); // 70 s .. 100 s, both ends included
        QCOMPARE(recent.first().toObject().value(u"time_ms").toInteger(), t0 + 70000);
        QVERIFY(!recent.first().toObject().contains(u"break_before"));
        QCOMPARE(track.toJson(t0 + 14000, 4000).value(u"points").toArray().first().toObject().value(u"break_before"),
                 QJsonValue(true));
        QVERIFY(!TrackerGeoTrack{}.toJson().contains(u"current"));
    }

    void cardioSessionLookup_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("covered by two windows of one session") << at(10, 10) << std::optional<qint64>(51);
        QTest::newRow("at a start") << at(10, 0) << std::optional<qint64>(51);
        QTest::newRow("at a stop") << at(10, 40) << std::optional<qint64>();
        QTest::newRow("windows of two sessions") << at(10, 25) << std::optional<qint64>();
        QTest::newRow("another zone, same instant") << at(10, 10).toOffsetFromUtc(3 * 3600) << std::optional<qint64>(51);
        QTest::newRow("outside") << at(11, 0) << std::optional<qint64>();
    }

    void cardioSessionLookup()
    {
        QFETCH(QDateTime, moment);
        QFETCH(std::optional<qint64>, expected);
        const QList<CardioWindow> windows{
            {12, 51, at(10, 0), at(10, 30)},
            {12, 51, at(10, 5), at(10, 20)},
            {12, 52, at(10, 20, 1), at(10, 40)},
            {13, 60, at(10, 50), at(11, 30)}, // another player
            {12, 0, at(10, 50), at(11, 30)},  // no session yet
        };
        QCOMPARE(trackerCardioSessionAt(windows, 12, moment), expected);
    }
};

VELMORANDA_TEST(TrackerProModelsTest)
#include "tracker_pro_models_test.moc"
