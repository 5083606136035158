#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/utils/pref_utils.h"
#include "platform/sqlite_key_value_store.h"
#include "presentation/club_workspace/zad_press_assistant_screen.h"
#include "presentation/esports_workspace/esports_workspace_screen.h"
#include "presentation/my_profile_screen/my_profile_screen.h"
#include "presentation/workspace_hub/workspace_hub_launcher.h"
#include "presentation/workspace_hub/workspace_hub_loader.h"
#include "presentation/workspace_hub/workspace_hub_model.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "tests/workspace_hub/hub_fixture.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace hub_testing;
using testing::ScriptedReply;

namespace {

const QByteArray invalidUtf8 = "{\"success\":true,\"accesses\":[{\"id\":1,\"club_name\":\"\xff\xfe\"}]}";

QVariant stored(HubFixture &fixture, QStringView name)
{
    return fixture.prefs.store().value(PrefUtils::prefixed(name));
}

WorkspaceHubData loaded(HubFixture &fixture)
{
    WorkspaceHubModel model;
    finish(model.load());
    Q_UNUSED(fixture);
    return model.data();
}

} // namespace

class WorkspaceHubStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutAStoredUserNothingIsAsked()
    {
        HubFixture fixture;
        PrefUtils::setUserFirstName(QStringLiteral("Ольга"));
        PrefUtils::setRole(QStringLiteral("parent"));
        WorkspaceHubModel model;
        QVERIFY(model.isLoading());
        finish(model.load());
        QVERIFY(!model.isLoading());
        QCOMPARE(fixture.server.requests().size(), 0);
        QCOMPARE(model.data().firstName, QStringLiteral("Ольга"));
        QCOMPARE(model.data().role, QStringLiteral("parent"));
    }

    void staffStatusReplies_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("statusLoaded");
        QTest::addColumn<bool>("hasAccess");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("error");

        const QString fallback = QStringLiteral("Не удалось проверить Staff Access");
        QTest::newRow("access object beside empty accesses")
            << HubFixture::json(R"({"success":true,"has_access_rows":1,"accesses":[],"access":{"id":9,"club_id":3}})")
            << true << true << 1 << QString();
        QTest::newRow("accesses object holding items")
            << HubFixture::json(R"({"success":true,"accesses":{"items":[{"id":1,"club_id":3},{"id":2,"club_id":3},5]}})") << true << true << 2
            << QString();
        QTest::newRow("no rows") << HubFixture::json(R"({"success":true,"accesses":[]})") << true << false << 0
                                 << QString();
        QTest::newRow("refused with message")
            << HubFixture::json(R"({"success":false,"message":" Аккаунт заблокирован "})", 403) << false << false << 0
            << QStringLiteral("Аккаунт заблокирован");
        QTest::newRow("success as text") << HubFixture::json(R"({"success":"true","accesses":[{"id":1}]})") << false
                                         << false << 0 << fallback;
        QTest::newRow("html page") << ScriptedReply::html(502) << false << false << 0 << fallback;
        QTest::newRow("not an object") << HubFixture::json("[1,2]") << false << false << 0 << fallback;
        QTest::newRow("invalid utf-8") << HubFixture::json(invalidUtf8) << false << false << 0 << fallback;
        QTest::newRow("dropped") << ScriptedReply::drop() << false << false << 0 << fallback;
    }

    // Press assignments and the coach's team are asked only when the status was read and
    // holds no rows.
    void staffStatusReplies()
    {
        QFETCH(ScriptedReply, reply);
        HubFixture fixture;
        fixture.signIn(7, QStringLiteral("coach"));
        fixture.server.on(myStatus, reply);
        const WorkspaceHubData data = loaded(fixture);

        QCOMPARE(data.staffStatusLoaded, HUB_FETCH(bool, statusLoaded) );
        QCOMPARE(data.hasStaffAccess, HUB_FETCH(bool, hasAccess));
        QCOMPARE(data.staffAccesses.size(), HUB_FETCH(int, rows));
        QCOMPARE(data.staffError, HUB_FETCH(QString, error));
        const int asked = data.staffStatusLoaded && !data.hasStaffAccess ? 1 : 0;
        QCOMPARE(fixture.server.requestCount(trainerProfile), asked);
        QCOMPARE(fixture.server.requestCount(teamByCoach), asked);
        QCOMPARE(fixture.server.requestCount(clubProfile), data.hasStaffAccess ? 1 : 0);
        const QCborMap body = testing::orderedBody(fixture.server.lastRequest(myStatus));
        QCOMPARE(body.value(QStringLiteral("user_id")).toInteger(), 7);
    }

    void aStalledStaffStatusEndsAtFifteenSeconds()
    {
        HubFixture fixture;
        fixture.signIn(7, QStringLiteral("coach"));
        fixture.server.on(myStatus, ScriptedReply::stall());
        WorkspaceHubModel model;
        bool done = false;
        QCoro::connect(model.load(), &model, [&done] { done = true; });
        QTRY_COMPARE(fixture.server.requestCount(myStatus), 1);
        fixture.clock.advance(14999ms);
        QVERIFY(!done);
        QVERIFY(model.isLoading());
        fixture.clock.advance(1ms);
        QTRY_VERIFY(done);
        QCOMPARE(model.data().staffError, QStringLiteral("Не удалось проверить Staff Access"));
        QCOMPARE(fixture.server.requestCount(teamByCoach), 0);
    }

    void userRecordGivesNamesPicturesClubAndTeam()
    {
        HubFixture fixture;
        fixture.signIn(12, QStringLiteral("player"), QStringLiteral("Старое"), QStringLiteral("Имя"));
        fixture.server.on(getUser, HubFixture::json("{ \"user\": {\"first_name\": \" Иван \", \"lastName\": \"Сидоров\", \"role\": \"player\", \"photo\": \"//avatars/12.png\", \"club_name\": \"Клуб из профиля\"}, \"player\": {\"club_id\": \"31\"}, \"player_team\": {\"team_id\": 8, \"name\": \"U-14\", \"club_name\": \"Клуб команды\", \"logo\": \"https://cdn.test/t.png\"}, \"club\": {\"logo_path\": \"uploads/club.png\"} }"));
        const WorkspaceHubData data = loaded(fixture);
        QCOMPARE(fixture.server.lastRequest(getUser).queryValue(QStringLiteral("user_id")), QStringLiteral("12"));
        QCOMPARE(data.firstName, QStringLiteral("Иван"));
        QCOMPARE(data.lastName, QStringLiteral("Сидоров"));
        QCOMPARE(data.avatarUrl, fixture.server.baseUrl() + QStringLiteral("/avatars/12.png"));
        QCOMPARE(data.clubLogoUrl, fixture.server.baseUrl() + QStringLiteral("/uploads/club.png"));
        QCOMPARE(data.clubName, QStringLiteral("Клуб команды"));
        QCOMPARE(data.teamId, 8);
        QCOMPARE(data.teamName, QStringLiteral("U-14"));
        QCOMPARE(data.teamLogoUrl, QStringLiteral("https://cdn.test/t.png"));
        QVERIFY(data.playerRecord.has_value());
    }

    void aFailedUserRecordKeepsTheStoredNames_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::newRow("html") << ScriptedReply::html(200);
        QTest::newRow("not an object") << HubFixture::json(R"("user")");
        QTest::newRow("invalid utf-8") << HubFixture::json("{\"user\":{\"first_name\":\"\xc3\x28\"}}");
        QTest::newRow("status 500") << HubFixture::json(R"({"user":{"first_name":"Другое"}})", 500);
    }

    void aFailedUserRecordKeepsTheStoredNames()
    {
        QFETCH(ScriptedReply, reply);
        HubFixture fixture;
        fixture.signIn(12, QStringLiteral("club"), QStringLiteral("Клуб"), QStringLiteral("Альфа"));
        fixture.server.on(getUser, reply);
        const WorkspaceHubData data = loaded(fixture);
        QCOMPARE(data.firstName, QStringLiteral("Клуб"));
        QCOMPARE(data.lastName, QStringLiteral("Альфа"));
        QCOMPARE(data.role, QStringLiteral("club"));
        // The other steps still ran: a club account asks for its esports direction.
        QCOMPARE(fixture.server.requestCount(esportsStatus), 1);
        QCOMPARE(fixture.server.lastRequest(esportsStatus).queryValue(QStringLiteral("club_id")), QStringLiteral("12"));
    }

    void coachTeamReplies_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<qint64>("teamId");
        QTest::addColumn<QString>("teamName");
        QTest::newRow("object under data") << HubFixture::json(R"({"data":{"id":"17","name":"U-12"}})") << qint64(17)
                                           << QStringLiteral("U-12");
        QTest::newRow("first positive id wins")
            << HubFixture::json(R"([{"id":0,"name":"A"},{"id":5,"name":"B"},{"id":6,"name":"C"}])") << qint64(5)
            << QStringLiteral("B");
        QTest::newRow("list inside an object")
            << HubFixture::json(R"({"result":{"items":[{"team_id":4,"team_name":"Юниоры"}]}})", 404) << qint64(4)
            << QStringLiteral("Юниоры");
        QTest::newRow("no rows") << HubFixture::json(R"({"teams":[]})") << qint64(0) << QString();
        QTest::newRow("html") << ScriptedReply::html() << qint64(0) << QString();
        QTest::newRow("success as text") << HubFixture::json(R"({"success":"true"})") << qint64(0) << QString();
    }

    void coachTeamReplies()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(qint64, teamId);
        HubFixture fixture;
        fixture.signIn(3, QStringLiteral("Тренер"));
        fixture.server.on(myStatus, HubFixture::json(R"({"success":true,"accesses":[]})"));
        fixture.server.on(teamByCoach, reply);
        const WorkspaceHubData data = loaded(fixture);
        QCOMPARE(data.hasAssignedTeam, teamId > 0);
        QCOMPARE(data.teamId, teamId);
        QCOMPARE(data.teamName, HUB_FETCH(QString, teamName));
        const testing::RecordedRequest request = fixture.server.lastRequest(teamByCoach);
        QCOMPARE(request.queryValue(QStringLiteral("coach_id")), QStringLiteral("3"));
        QCOMPARE(request.formValue(QStringLiteral("trainer_id")), QStringLiteral("3"));
    }

    void pressRowsAreFoundDeepAndOncePerClubAndTeam()
    {
        const auto document = json::parseStrictUtf8(R"({"trainer":{"links":[
            {"profile":"Пресс-служба","team_id":4,"club_name":"Альфа"},
            {"link":{"staff_role":"PRESS","team_id":4}},
            {"position_code":"coach","team_id":9},
            {"profile":"press_service","club_id":2,"team_name":"Б"},
            {"profile":"press"}]}})");
        QVERIFY(document);
        const QList<QCborMap> rows = WorkspaceHubLoader::collectPressRows(*document);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).value(QStringLiteral("team_id")).toInteger(), 4);
        QCOMPARE(rows.at(1).value(QStringLiteral("club_id")).toInteger(), 2);
    }

    void pressAssignmentsNameTheClubAndTeam()
    {
        HubFixture fixture;
        fixture.signIn(5, QStringLiteral("staff"));
        fixture.server.on(myStatus, HubFixture::json(R"({"success":true})"));
        fixture.server.on(trainerProfile,
                          HubFixture::json(R"({"links":[{"profile":"press_assistant","team_id":4,"club_name":"Альфа","team_name":"U-10"}]})"));
        const WorkspaceHubData data = loaded(fixture);
        QCOMPARE(data.pressAssignments.size(), 1);
        QCOMPARE(data.clubName, QStringLiteral("Альфа"));
        QCOMPARE(data.teamName, QStringLiteral("U-10"));
        const testing::RecordedRequest request = fixture.server.lastRequest(trainerProfile);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(testing::keysOf(testing::orderedBody(request)),
                 (QStringList{QStringLiteral("trainer_id"), QStringLiteral("user_id")}));
    }

    void staffClubsAreBrandedOneByOne()
    {
        HubFixture fixture;
        fixture.signIn(5, QStringLiteral("coach"));
        fixture.server.on(myStatus, HubFixture::json(
            R"({"success":true,"accesses":[{"club_id":3},{"clubId":"4"},{"club_id":3},{"club_id":0}]})"));
        fixture.server.respondWith(clubProfile, [](const testing::RecordedRequest &request) -> std::optional<ScriptedReply> {
            if (request.formValue(QStringLiteral("club_id")) == QStringLiteral("3"))
                return HubFixture::json(R"({"club":{"name":" Альфа ","logo":"/l/3.png"}})");
            return ScriptedReply::html(500);
        });
        const WorkspaceHubData data = loaded(fixture);
        QCOMPARE(fixture.server.requestCount(clubProfile), 2);
        QCOMPARE(data.branding.names.value(3), QStringLiteral("Альфа"));
        QCOMPARE(data.branding.logos.value(3), fixture.server.baseUrl() + QStringLiteral("/l/3.png"));
        QVERIFY(!data.branding.names.contains(4));
    }

    // A reload started while an earlier load still waits: the later run decides, whatever
    // order the replies come in.
    void theLoadStartedLastWins()
    {
        HubFixture fixture;
        fixture.signIn(5, QStringLiteral("player"));
        ScriptedReply stale = HubFixture::json(R"({"user":{"first_name":"Раньше"}})");
        stale.held = true;
        fixture.server.enqueue(getUser, stale);
        fixture.server.on(getUser, HubFixture::json(R"({"user":{"first_name":"Позже"}})"));
        WorkspaceHubModel model;
        bool firstDone = false;
        QCoro::connect(model.load(), &model, [&firstDone] { firstDone = true; });
        QTRY_COMPARE(fixture.server.heldCount(), 1);
        finish(model.reloadAccesses());
        QCOMPARE(model.data().firstName, QStringLiteral("Позже"));
        QVERIFY(!model.isLoading());
        fixture.server.releaseHeld();
        QTRY_VERIFY(firstDone);
        QCOMPARE(model.data().firstName, QStringLiteral("Позже"));
        QVERIFY(!model.isLoading());
    }

    void staffKeyActivation_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("shown"); // empty: accepted
        QTest::newRow("accepted") << HubFixture::json(R"({"success":true})") << QString();
        QTest::newRow("refused with message") << HubFixture::json(R"({"success":false,"message":"Ключ неверен"})", 400)
                                              << QStringLiteral("Ключ неверен");
        QTest::newRow("success as text, error given") << HubFixture::json(R"({"success":"true","error":"Истёк"})")
                                                      << QStringLiteral("Истёк");
        QTest::newRow("refused without text") << HubFixture::json(R"({"success":false,"message":"null"})")
                                              << QStringLiteral("Staff Key не принят");
        QTest::newRow("html") << ScriptedReply::html() << QStringLiteral("Сервер не ответил");
        QTest::newRow("not an object") << HubFixture::json("true") << QStringLiteral("Сервер не ответил");
        QTest::newRow("invalid utf-8") << HubFixture::json("{\"success\":true,\"m\":\"\xff\"}")
                                       << QStringLiteral("Сервер не ответил");
    }

    void staffKeyActivation()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, shown);
        HubFixture fixture;
        fixture.signIn(5, QStringLiteral("coach"));
        fixture.server.on(activate, reply);
        WorkspaceHubModel model;
        finish(model.load());
        const int loadsBefore = fixture.server.requestCount(getUser);
        const QVariantMap storedBefore = testing::storeValues(fixture.prefs.store());

        testing::LogCapture log(testing::LogCapture::Lines::Every);
        const auto result = testing::finishTask(model.activateStaffKey(QStringLiteral("  STAFF-SECRET-77 ")));
        QVERIFY(result);
        QCOMPARE(result->value_or(QString()), shown);
        const QCborMap body = testing::orderedBody(fixture.server.lastRequest(activate));
        QCOMPARE(body.value(QStringLiteral("user_id")).toInteger(), 5);
        QCOMPARE(body.value(QStringLiteral("staff_key")).toString(), QStringLiteral("STAFF-SECRET-77"));
        QCOMPARE(fixture.server.requestCount(getUser), loadsBefore + (shown.isEmpty() ? 1 : 0));
        QVERIFY(log.matching(QStringLiteral("STAFF-SECRET")).isEmpty());
        QCOMPARE(testing::storeValues(fixture.prefs.store()), storedBefore);
    }

    void activationWithoutAUserSendsNothing()
    {
        HubFixture fixture;
        WorkspaceHubModel model;
        const auto result = testing::finishTask(model.activateStaffKey(QStringLiteral("K")));
        QCOMPARE(result->value_or(QString()), QStringLiteral("Не найден пользователь"));
        QCOMPARE(fixture.server.requestCount(activate), 0);
    }

    void openingTheRoleWorkspace_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("assignedTeam");
        QTest::addColumn<qint64>("teamId");
        QTest::addColumn<QString>("type");            // empty: nothing written
        QTest::addColumn<QVariantList>("scope");        // club, team, staff access; invalid: removed
        QTest::addColumn<QByteArray>("arguments");      // club cabinet arguments as JSON; empty: none
        QTest::addColumn<QString>("notice");

        const QVariant none;
        QTest::newRow("player") << QStringLiteral("player") << false << qint64(8) << QStringLiteral("personal")
                                << QVariantList{none, none, none} << QByteArray() << QString();
        QTest::newRow("esports player") << QStringLiteral("esports_player") << false << qint64(0)
                                        << QStringLiteral("personal") << QVariantList{none, none, none} << QByteArray()
                                        << QString();
        QTest::newRow("coach with team") << QStringLiteral("coach") << true << qint64(31)
                                         << QStringLiteral("staff_legacy") << QVariantList{7, 31, none}
                                         << QByteArray(R"({"mode":"trainer_workspace","trainer_id":55,"initial_team_id":31})")
                                         << QString();
        QTest::newRow("coach without team") << QStringLiteral("coach") << false << qint64(0) << QString()
                                            << QVariantList{1, 2, 3} << QByteArray()
                                            << QStringLiteral("Тренеру пока не назначена команда.");
        QTest::newRow("club without team") << QStringLiteral("club") << false << qint64(0) << QStringLiteral("club")
                                           << QVariantList{55, none, none}
                                           << QByteArray(R"({"mode":"club_workspace","club_id":55})") << QString();
        QTest::newRow("club with team") << QStringLiteral("admin") << false << qint64(4) << QStringLiteral("club")
                                        << QVariantList{55, 4, none}
                                        << QByteArray(R"({"mode":"club_workspace","club_id":55,"initial_team_id":4})")
                                        << QString();
        QTest::newRow("other role") << QStringLiteral("guest") << false << qint64(0) << QString()
                                    << QVariantList{1, 2, 3} << QByteArray()
                                    << QStringLiteral("Для этой роли отдельное рабочее пространство пока не назначено.");
    }

    void openingTheRoleWorkspace()
    {
        QFETCH(QString, role);
        QFETCH(QString, type);
        QFETCH(QVariantList, scope);
        QFETCH(QByteArray, arguments);
        HubFixture fixture;
        fixture.signIn(55, role);
        PrefUtils::setActiveStaffClubId(7);
        PrefUtils::setActiveWorkspaceScope(1, 2, 3);
        WorkspaceHubData data;
        data.role = role;
        data.hasAssignedTeam = HUB_FETCH(bool, assignedTeam);
        data.teamId = HUB_FETCH(qint64, teamId);

        const WorkspaceOpening opening = WorkspaceHubLauncher::openWorkspace(data);
        QCOMPARE(stored(fixture, u"activeWorkspaceType").toString(), type);
        QCOMPARE(stored(fixture, u"activeWorkspaceClubId"), scope.at(0));
        QCOMPARE(stored(fixture, u"activeWorkspaceTeamId"), scope.at(1));
        QCOMPARE(stored(fixture, u"activeWorkspaceStaffAccessId"), scope.at(2));
        QCOMPARE(opening.noticeMessage, HUB_FETCH(QString, notice));
        if (!arguments.isEmpty()) {
            QCOMPARE(opening.kind, WorkspaceOpening::Kind::Route);
            QCOMPARE(opening.routeName, QStringLiteral("/club-workspace"));
            QCOMPARE(OrderedJson::write(opening.routeArguments), arguments);
            QCOMPARE(opening.refreshEsportsOnReturn, WorkspaceHubRole(role).isClub());
        } else if (opening.noticeMessage.isEmpty()) {
            std::unique_ptr<QWidget> page(opening.page());
            auto *profile = qobject_cast<MyProfileScreen *>(page.get());
            QVERIFY(profile);
            QCOMPARE(profile->userId(), std::optional<qint64>(55));
            QVERIFY(!profile->isPublicView());
        }
    }

    void openingAStaffAccess_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariantList>("scope");
        QTest::addColumn<QByteArray>("arguments");
        QTest::addColumn<QString>("notice");
        const QVariant none;
        QTest::newRow("assistant with a team")
            << QByteArray(R"({"id":9,"club_id":3,"status":"active","role_code":"assistant","teams":[{"team_id":12}]})")
            << QStringLiteral("staff") << QVariantList{3, 12, 9}
            << QByteArray(R"({"mode":"trainer_workspace","trainer_id":55,"club_id":3,"initial_team_id":12,"staff_access_id":9,"staff_role_code":"assistant"})")
            << QString();
        QTest::newRow("assistant without teams")
            << QByteArray(R"({"id":9,"club_id":3,"status":"active","role_code":"assistant"})") << QStringLiteral("staff")
            << QVariantList{3, none, 9} << QByteArray() << QStringLiteral("Клуб ещё не назначил вам команду.");
        QTest::newRow("manager without teams")
            << QByteArray(R"({"id":9,"club_id":3,"status":"active","role_code":"Manager"})") << QStringLiteral("staff")
            << QVariantList{3, none, 9}
            << QByteArray(R"({"mode":"trainer_workspace","trainer_id":55,"club_id":3,"staff_access_id":9,"staff_role_code":"manager"})")
            << QString();
        QTest::newRow("pending row opens nothing")
            << QByteArray(R"({"id":9,"club_id":3,"status":"pending","teams":[{"team_id":12}]})") << QString()
            << QVariantList{none, none, none} << QByteArray() << QString();
    }

    void openingAStaffAccess()
    {
        QFETCH(QByteArray, row);
        QFETCH(QVariantList, scope);
        QFETCH(QByteArray, arguments);
        HubFixture fixture;
        fixture.signIn(55, QStringLiteral("coach"));
        WorkspaceHubData data;
        const WorkspaceOpening opening
            = WorkspaceHubLauncher::openStaffWorkspace(data, json::parseStrictUtf8Object(row).value());
        QCOMPARE(stored(fixture, u"activeWorkspaceType").toString(), HUB_FETCH(QString, type));
        QCOMPARE(stored(fixture, u"activeWorkspaceClubId"), scope.at(0));
        QCOMPARE(stored(fixture, u"activeWorkspaceTeamId"), scope.at(1));
        QCOMPARE(stored(fixture, u"activeWorkspaceStaffAccessId"), scope.at(2));
        QCOMPARE(opening.noticeMessage, HUB_FETCH(QString, notice));
        if (!opening.noticeMessage.isEmpty())
            QCOMPARE(opening.noticeTitle, QStringLiteral("Кабинет ассистента"));
        if (!arguments.isEmpty())
            QCOMPARE(OrderedJson::write(opening.routeArguments), arguments);
        if (!scope.at(0).isNull())
            QCOMPARE(PrefUtils::getActiveStaffClubId(), std::optional<qint64>(3));
    }

    void pressAndEsportsRowsOpenTheirScreens()
    {
        HubFixture fixture;
        fixture.signIn(55, QStringLiteral("coach"));
        WorkspaceHubData data;
        data.clubName = QStringLiteral("Запасное имя");
        const auto press = json::parseStrictUtf8Object(
            R"({"id":2,"club_id":3,"status":"active","role_code":"press_assistant","sport":"Хоккей","teams":[{"team_id":6,"team_name":"U-9"}]})");
        std::unique_ptr<QWidget> pressPage(WorkspaceHubLauncher::openStaffWorkspace(data, *press).page());
        auto *pressScreen = qobject_cast<ZadPressAssistantScreen *>(pressPage.get());
        QVERIFY(pressScreen);
        QCOMPARE(pressScreen->sport(), QStringLiteral("Футбол"));
        QCOMPARE(pressScreen->teamId(), 6);
        QCOMPARE(pressScreen->clubName(), QStringLiteral("Запасное имя"));

        const auto esports = json::parseStrictUtf8Object(
            R"({"id":4,"club_id":3,"club_name":"Кибер","status":"active","module":"Киберспорт","teams":[],"esports_teams":[{"id":21},{"team_id":22}],"players":[5,"7",{"athlete_id":9},0,5]})");
        const WorkspaceOpening opening = WorkspaceHubLauncher::openStaffWorkspace(data, *esports);
        QCOMPARE(stored(fixture, u"activeWorkspaceType").toString(), QStringLiteral("staff_esports"));
        std::unique_ptr<QWidget> page(opening.page());
        auto *screen = qobject_cast<EsportsWorkspaceScreen *>(page.get());
        QVERIFY(screen);
        QCOMPARE(screen->inputs().allowedTeamIds, std::optional<QList<qint64>>(QList<qint64>{21, 22}));
        QCOMPARE(screen->inputs().allowedAthleteIds, std::optional<QList<qint64>>(QList<qint64>{5, 7, 9}));
        QCOMPARE(screen->inputs().staffAccessId, std::optional<qint64>(4));
        QCOMPARE(screen->inputs().clubName, QStringLiteral("Кибер"));
        QVERIFY(!screen->inputs().athleteMode);
    }

    void openersWithoutTheirWorkspaceShowNotices_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("opener"); // 0 esports, 1 press, 2 player team
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("club with esports off") << QStringLiteral("club") << 0 << QStringLiteral("Velmoranda Esports")
                                               << QStringLiteral("Сначала подключите киберспортивное направление в клубном кабинете: Настройки → Направления клуба.");
        QTest::newRow("esports player without club") << QStringLiteral("esports_player") << 0 << QStringLiteral("Киберспорт")
                                                     << QStringLiteral("Для аккаунта пока не определён киберспортивный клуб.");
        QTest::newRow("no press assignment") << QStringLiteral("coach") << 1 << QStringLiteral("Пресс-служба")
                                             << QStringLiteral("Для аккаунта пока не назначен пресс-доступ.");
        QTest::newRow("player without team") << QStringLiteral("player") << 2 << QStringLiteral("Моя команда")
                                             << QStringLiteral("К игроку пока не привязана команда.");
    }

    void openersWithoutTheirWorkspaceShowNotices()
    {
        QFETCH(QString, role);
        QFETCH(int, opener);
        HubFixture fixture;
        fixture.signIn(55, role);
        const QVariantMap before = testing::storeValues(fixture.prefs.store());
        WorkspaceHubData data;
        data.role = role;
        const WorkspaceOpening opening = opener == 0 ? WorkspaceHubLauncher::openEsportsWorkspace(data)
            : opener == 1                            ? WorkspaceHubLauncher::openPressWorkspace(data)
                                                     : WorkspaceHubLauncher::openPlayerTeam(data);
        QCOMPARE(opening.kind, WorkspaceOpening::Kind::Notice);
        QCOMPARE(opening.noticeTitle, HUB_FETCH(QString, title));
        QCOMPARE(opening.noticeMessage, HUB_FETCH(QString, message));
        QCOMPARE(testing::storeValues(fixture.prefs.store()), before);
    }

    void aPressAssignmentWithoutSportOpensFootball()
    {
        HubFixture fixture;
        fixture.signIn(55, QStringLiteral("staff"));
        WorkspaceHubData data;
        data.pressAssignments = {json::parseStrictUtf8Object(R"({"clubId":"3","teamId":4,"clubName":"А","teamName":"Б"})").value()};
        std::unique_ptr<QWidget> page(WorkspaceHubLauncher::openPressWorkspace(data).page());
        auto *screen = qobject_cast<ZadPressAssistantScreen *>(page.get());
        QVERIFY(screen);
        QCOMPARE(screen->userId(), 55);
        QCOMPARE(screen->clubId(), 3);
        QCOMPARE(screen->teamId(), 4);
        QCOMPARE(screen->clubName(), QStringLiteral("А"));
        QCOMPARE(screen->teamName(), QStringLiteral("Б"));
        QCOMPARE(screen->sport(), QStringLiteral("Футбол"));
    }

    void logoutEmptiesTheUserAndKeepsTeamAndScope()
    {
        HubFixture fixture;
        fixture.signIn(55, QStringLiteral("coach"));
        PrefUtils::setTeamId(31);
        PrefUtils::setUserPhoto(QStringLiteral("a.png"));
        PrefUtils::setUserClubId(3);
        PrefUtils::setActiveWorkspaceType(QStringLiteral("staff"));
        PrefUtils::setActiveWorkspaceScope(3, 31, 9);
        QVERIFY(WorkspaceHubLauncher::clearLocalProfileSession());
        QVERIFY(!PrefUtils::getIsSignIn());
        QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(0));
        QCOMPARE(PrefUtils::getUserFirstName(), QString());
        QCOMPARE(PrefUtils::getUserLastName(), QString());
        QCOMPARE(PrefUtils::getUserEmail(), QString());
        QCOMPARE(PrefUtils::getRole(), QString());
        QCOMPARE(fixture.prefs.store().value(QStringLiteral("user_photo")).toString(), QString());
        QCOMPARE(PrefUtils::getTeamId(), std::optional<qint64>(31));
        QCOMPARE(PrefUtils::getUserClubId(), std::optional<qint64>(3));
        QCOMPARE(stored(fixture, u"activeWorkspaceType").toString(), QStringLiteral("staff"));
        QCOMPARE(PrefUtils::getActiveWorkspaceStaffAccessId(), std::optional<qint64>(9));
    }
};

VELMORANDA_TEST(WorkspaceHubStateTest)
#include "workspace_hub_state_test.moc"
