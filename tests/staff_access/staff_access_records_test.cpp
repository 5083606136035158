#include "core/json/ordered_json.h"
#include "core/staff_access/staff_access_records.h"
#include "core/staff_access/staff_access_service.h"
#include "tests/support/test_registry.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QCborMap object(const char *json)
{
    const auto parsed = OrderedJson::parse(json);
    return parsed && parsed->isMap() ? parsed->toMap() : QCborMap();
}

QStringList clubNames(const QList<QCborMap> &accesses)
{
    QStringList names;
    for (const QCborMap &access : accesses)
        names.append(access.value(u"club_name"_s).toString());
    return names;
}

} // namespace

class StaffAccessRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rolesKeepTheirPickerOrder()
    {
        QStringList codes;
        QStringList titles;
        for (const StaffRole &role : StaffRoles::all()) {
            codes.append(role.code);
            titles.append(role.title);
        }
        QCOMPARE(codes, QStringList({"main", "extra", "goalkeeper", "assistant", "doctor", "press_assistant", "manager"}));
        QCOMPARE(titles, QStringList({"Главный тренер", "Тренер", "Тренер по вратарям", "Ассистент", "Медик",
                                      "Пресс-служба", "Администратор"}));
        QCOMPARE(StaffRoles::defaultCode(), u"extra"_s);
        QCOMPARE(StaffRoles::titleFor(u"doctor"), std::optional<QString>(u"Медик"_s));
        QVERIFY(!StaffRoles::titleFor(u"coach").has_value());
        QVERIFY(!StaffRoles::isKnown(u"Main")); // codes are compared as sent
    }

    void recordReadsEveryField()
    {
        const StaffAccessRecord access = StaffAccessRecord::fromJson(object(R"({
            "club_id": "3", "club_name": "Зенит", "status": " Pending ", "requires_activation": true,
            "staff_key": "SK-1", "role_code": "doctor", "role_title": "Врач",
            "teams": [{"team_id": "12", "team_name": "U-12", "profile": "main"}, "x", {"id": 15, "name": "U-15"}],
            "issued_at": "2026-01-10 10:00:00", "activated_at": null, "expires_at": "2027-01-10"})"));
        QCOMPARE(access.clubId, 3);
        QCOMPARE(access.clubName, u"Зенит"_s);
        QCOMPARE(access.state, StaffAccessRecord::State::Pending);
        QVERIFY(access.requiresActivation);
        QCOMPARE(access.staffKey, u"SK-1"_s);
        QCOMPARE(access.roleCode, u"doctor"_s);
        QCOMPARE(access.roleTitle, u"Врач"_s);
        QCOMPARE(access.teams.size(), 2);
        QCOMPARE(access.teams.at(0).teamId, 12);
        QCOMPARE(access.teams.at(0).teamName, u"U-12"_s);
        QCOMPARE(access.teams.at(0).profile, u"main"_s);
        QCOMPARE(access.teams.at(1).teamId, 15);
        QCOMPARE(access.teams.at(1).teamName, u"U-15"_s);
        QCOMPARE(access.issuedAt, u"2026-01-10 10:00:00"_s);
        QCOMPARE(access.activatedAt, QString());
        QCOMPARE(access.expiresAt, u"2027-01-10"_s);
    }

    void recordStates_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<StaffAccessRecord::State>("state");
        QTest::addColumn<bool>("usable");
        QTest::newRow("active") << uR"({"status":"active"})"_s << StaffAccessRecord::State::Active << true;
        QTest::newRow("active awaiting activation")
            << uR"({"status":"ACTIVE","requires_activation":true})"_s << StaffAccessRecord::State::Active << false;
        QTest::newRow("activation as the number 1 does not count")
            << uR"({"status":"active","requires_activation":1})"_s << StaffAccessRecord::State::Active << true;
        QTest::newRow("activation as the text true does not count")
            << uR"({"status":"active","requires_activation":"true"})"_s << StaffAccessRecord::State::Active << true;
        QTest::newRow("revoked") << uR"({"status":"revoked"})"_s << StaffAccessRecord::State::Revoked << false;
        QTest::newRow("missing status") << u"{}"_s << StaffAccessRecord::State::NoKey << false;
        QTest::newRow("unknown status") << uR"({"status":"expired"})"_s << StaffAccessRecord::State::NoKey << false;
    }

    void recordStates()
    {
        QFETCH(QString, json);
        QFETCH(StaffAccessRecord::State, state);
        QFETCH(bool, usable);
        const StaffAccessRecord access = StaffAccessRecord::fromJson(object(json.toUtf8().constData()));
        QCOMPARE(access.state, state);
        QCOMPARE(access.isUsable(), usable);
    }

    void missingRoleCodeIsExtra()
    {
        QCOMPARE(StaffAccessRecord::fromJson(object("{}")).roleCode, u"extra"_s);
        QCOMPARE(StaffAccessRecord::fromJson(object(R"({"role_code":null})")).roleCode, u"extra"_s);
        QCOMPARE(StaffAccessRecord::fromJson(object(R"({"role_code":"coach"})")).roleCode, u"coach"_s);
    }

    void accessesAreTheObjectRowsInOrder()
    {
        const QCborMap reply = object(R"({"success":true,"has_access_rows":true,
            "accesses":[{"club_name":"A"},7,{"club_name":"B"},null]})");
        QCOMPARE(clubNames(StaffAccessService::accesses(reply)), QStringList({"A", "B"}));
        QVERIFY(StaffAccessService::accesses(object(R"({"accesses":{"club_name":"A"}})")).isEmpty());
        QVERIFY(StaffAccessService::accesses(object(R"({"success":true})")).isEmpty());
    }

    void activeAccessesKeepOnlyUsableRows()
    {
        const QCborMap reply = object(R"({"accesses":[
            {"club_name":"capitals with blanks","status":"  ACTIVE "},
            {"club_name":"awaiting activation","status":"active","requires_activation":true},
            {"club_name":"activation as text 1","status":"active","requires_activation":"1"},
            {"club_name":"pending","status":"pending"},
            {"club_name":"no status"}]})");
        QCOMPARE(clubNames(StaffAccessService::activeAccesses(reply)),
                 QStringList({"capitals with blanks", "activation as text 1"}));
    }

    void teamIdsAreDistinctPositiveInFirstSeenOrder_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("text, alias, zero, plain text, repeat")
            << uR"({"teams":[{"team_id":"7"},{"id":9},{"team_id":0},"12",{"team_id":7}]})"_s << QList<qint64>{7, 9};
        QTest::newRow("no teams") << uR"({"status":"active"})"_s << QList<qint64>{};
        QTest::newRow("teams not a list") << uR"({"teams":{"team_id":4}})"_s << QList<qint64>{};
        QTest::newRow("team_id before id, null falls through")
            << uR"({"teams":[{"team_id":5,"id":6},{"team_id":null,"id":8}]})"_s << QList<qint64>{5, 8};
        QTest::newRow("unparsable ids are dropped")
            << uR"({"teams":[{"team_id":"x"},{"team_id":3.0},{"team_id":-4},{"team_id":" 11 "}]})"_s
            << QList<qint64>{11};
    }

    void teamIdsAreDistinctPositiveInFirstSeenOrder()
    {
        QFETCH(QString, json);
        QFETCH(QList<qint64>, ids);
        QCOMPARE(StaffAccessService::teamIdsForAccess(object(json.toUtf8().constData())), ids);
    }

    void accessForClubFindsTheFirstRowOfTheClub()
    {
        const QCborMap reply = object(R"({"accesses":[
            {"club_id":"4","club_name":"first of 4","status":"revoked"},
            {"club_id":4,"club_name":"second of 4","status":"active"},
            {"club_name":"no club"},
            {"club_id":5.0,"club_name":"real 5"}]})");
        QCOMPARE(StaffAccessService::accessForClub(reply, 4)->value(u"club_name"_s).toString(), u"first of 4"_s);
        QVERIFY(!StaffAccessService::accessForClub(reply, 0).has_value());
        QVERIFY(!StaffAccessService::accessForClub(reply, -4).has_value());
        QVERIFY(!StaffAccessService::accessForClub(reply, 5).has_value()); // "5.0" is not a whole number
        QVERIFY(!StaffAccessService::accessForClub(reply, 6).has_value());
    }
};

VELMORANDA_TEST(StaffAccessRecordsTest)

#include "staff_access_records_test.moc"
