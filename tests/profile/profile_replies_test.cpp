#include "core/json/json_value.h"
#include "core/network/endpoints.h"
#include "core/network/http_response.h"
#include "core/utils/pref_utils.h"
#include "presentation/profile_screen/controller/profile_controller.h"
#include "presentation/profile_screen/profile_screen_state.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"

#include <QCborMap>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QCborMap object(const QByteArray &json)
{
    return json::parseObject(json).value_or(QCborMap());
}

QStringList names(const QList<QCborMap> &records)
{
    QStringList result;
    for (const QCborMap &record : records)
        result << record.value(u"name"_s).toString();
    return result;
}

} // namespace

// The readers of the profile tab's replies and the texts the tab derives from its state.
class ProfileRepliesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileAddressesBecomeAbsolute_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare name") << QStringLiteral(" me.png ") << QStringLiteral("https://api.test/me.png");
        QTest::newRow("leading slash") << QStringLiteral("/uploads/me.png") << QStringLiteral("https://api.test/uploads/me.png");
        QTest::newRow("https kept") << QStringLiteral("https://cdn.test/a.png") << QStringLiteral("https://cdn.test/a.png");
        QTest::newRow("http kept") << QStringLiteral("http://cdn.test/a.png") << QStringLiteral("http://cdn.test/a.png");
        QTest::newRow("null") << QStringLiteral("null") << QString();
        QTest::newRow("blank") << QStringLiteral("   ") << QString();
    }

    void fileAddressesBecomeAbsolute()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        testing::TemporaryEndpoints endpoints;
        endpoints.set(Endpoints::apiBaseKey, QStringLiteral("https://api.test"));
        QCOMPARE(ProfileController::normalizeFileUrl(stored), expected);
    }

    void theFirstStoredAvatarWins_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("null photo, bare user_photo")
            << QVariantMap{{QStringLiteral("photo"), QStringLiteral("null")}, {QStringLiteral("user_photo"), QStringLiteral("face.jpg")}}
            << QStringLiteral("https://api.test/face.jpg");
        QTest::newRow("avatar before profile_image")
            << QVariantMap{{QStringLiteral("profile_image"), QStringLiteral("late.png")},
                           {QStringLiteral("avatar"), QStringLiteral("https://cdn.test/first.png")}}
            << QStringLiteral("https://cdn.test/first.png");
        QTest::newRow("nothing stored") << QVariantMap() << QString();
    }

    void theFirstStoredAvatarWins()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QString, expected);
        testing::TemporaryPreferences prefs;
        testing::TemporaryEndpoints endpoints;
        endpoints.set(Endpoints::apiBaseKey, QStringLiteral("https://api.test"));
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            prefs.set(it.key(), it.value());
        QCOMPARE(ProfileController::loadSavedAvatarUrl(), expected);
    }

    void integersAreReadLeniently_data()
    {
        QTest::addColumn<QCborValue>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("integer") << QCborValue(12) << qint64(12);
        QTest::newRow("real truncated") << QCborValue(7.9) << qint64(7);
        QTest::newRow("negative real") << QCborValue(-2.5) << qint64(-2);
        QTest::newRow("whole real") << QCborValue(4.0) << qint64(4);
        QTest::newRow("text") << QCborValue(QStringLiteral("42")) << qint64(42);
        QTest::newRow("text with blanks") << QCborValue(QStringLiteral(" 42 ")) << qint64(42);
        QTest::newRow("text with a fraction") << QCborValue(QStringLiteral("4.2")) << qint64(0);
        QTest::newRow("word") << QCborValue(QStringLiteral("abc")) << qint64(0);
        QTest::newRow("bool") << QCborValue(true) << qint64(0);
        QTest::newRow("null") << QCborValue(nullptr) << qint64(0);
        QTest::newRow("real beyond 64 bits") << QCborValue(1e30) << qint64(0);
    }

    void integersAreReadLeniently()
    {
        QFETCH(QCborValue, value);
        QFETCH(qint64, expected);
        QCOMPARE(ProfileController::asInt(value), expected);
    }

    void teamListsAreFoundWhereverTheServerPutsThem_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("teams") << QByteArray("{\"teams\":[{\"name\":\"A\"},5,{\"name\":\"B\"}]}")
                               << QStringList{QStringLiteral("A"), QStringLiteral("B")};
        QTest::newRow("nested data.items") << QByteArray("{\"data\":{\"items\":[{\"name\":\"C\"}]}}")
                                           << QStringList{QStringLiteral("C")};
        QTest::newRow("an empty nested map lets the search go on")
            << QByteArray("{\"data\":{\"x\":1},\"result\":[{\"name\":\"D\"}]}") << QStringList{QStringLiteral("D")};
        QTest::newRow("an empty list ends the search")
            << QByteArray("{\"teams\":[],\"data\":[{\"name\":\"E\"}]}") << QStringList();
        QTest::newRow("nothing") << QByteArray("{\"status\":\"ok\"}") << QStringList();
    }

    void teamListsAreFoundWhereverTheServerPutsThem()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, expected);
        QCOMPARE(names(ProfileController::extractListFromResponse(object(reply))), expected);
    }

    void assignedTeamsAreNormalisedAndUnique()
    {
        testing::TemporaryEndpoints endpoints;
        endpoints.set(Endpoints::apiBaseKey, QStringLiteral("https://api.test"));
        const QList<QCborMap> teams = ProfileController::uniqueAssignedTeams({
            object("{\"id\":3,\"name\":\"Север\",\"teamLogo\":\"l.png\",\"sport\":\"футбол\",\"clubId\":\"9\",\"extra\":1}"),
            object("{\"team_id\":\"3\",\"name\":\"Север дубль\"}"),
            object("{\"name\":\"  Юг \"}"),
            object("{\"title\":\"юг\"}"),
            object("{\"logo\":\"x.png\"}"),
            object("{\"teamId\":4.0,\"team_name\":\"Запад\"}"),
        });
        QCOMPARE(names(teams), (QStringList{QStringLiteral("Север"), QStringLiteral("  Юг "), QStringLiteral("Запад")}));
        const QCborMap first = teams.first();
        QCOMPARE(first.value(u"id"_s).toInteger(), 3);
        QCOMPARE(first.value(u"team_id"_s).toInteger(), 3);
        QCOMPARE(first.value(u"team_name"_s).toString(), QStringLiteral("Север"));
        QCOMPARE(first.value(u"category"_s).toString(), QStringLiteral("футбол"));
        QCOMPARE(first.value(u"logo"_s).toString(), QStringLiteral("https://api.test/l.png"));
        QCOMPARE(first.value(u"club_id"_s).toInteger(), 9);
        QCOMPARE(first.value(u"club_name"_s).toString(), QString());
        QCOMPARE(first.value(u"extra"_s).toInteger(), 1); // other keys stay as they came
        QCOMPARE(teams.at(2).value(u"id"_s).toInteger(), 4);
    }

    void assignedRepliesWithASingleTeam_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("count");
        QTest::newRow("success true") << QByteArray("{\"success\":true,\"team\":{\"id\":1}}") << 1;
        QTest::newRow("status OK") << QByteArray("{\"status\":\"OK\",\"team\":{\"id\":1}}") << 1;
        QTest::newRow("status ok") << QByteArray("{\"status\":\"ok\",\"team\":{\"id\":1}}") << 1;
        QTest::newRow("success 1 is not true") << QByteArray("{\"success\":1,\"team\":{\"id\":1}}") << 0;
        QTest::newRow("team not a map") << QByteArray("{\"success\":true,\"team\":[1]}") << 0;
        QTest::newRow("a list wins over the team") << QByteArray("{\"success\":true,\"teams\":[{\"id\":2},{\"id\":3}],\"team\":{\"id\":1}}") << 2;
    }

    void assignedRepliesWithASingleTeam()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, count);
        QCOMPARE(ProfileController::assignedTeamsOf(object(reply)).size(), count);
    }

    void clubTeamsAreCounted_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("firstName");
        QTest::newRow("list") << QByteArray("{\"teams\":[{\"team_name\":\"A\"},{\"name\":\"B\"}]}") << qint64(2) << QStringLiteral("A");
        QTest::newRow("empty list") << QByteArray("{\"teams\":[]}") << qint64(0) << QString();
        QTest::newRow("items, first not a map") << QByteArray("{\"items\":[1,{\"name\":\"B\"}]}") << qint64(2) << QString();
        QTest::newRow("total as text") << QByteArray("{\"total\":\"5\"}") << qint64(5) << QString();
        QTest::newRow("teams_count first") << QByteArray("{\"count\":3,\"teams_count\":4}") << qint64(4) << QString();
        QTest::newRow("nothing") << QByteArray("{\"status\":\"error\"}") << qint64(0) << QString();
    }

    void clubTeamsAreCounted()
    {
        QFETCH(QByteArray, reply);
        QFETCH(qint64, count);
        QFETCH(QString, firstName);
        const auto teams = ProfileController::readClubTeams(object(reply));
        QCOMPARE(teams.count, count);
        QCOMPARE(teams.firstTeamName, firstName);
    }

    void aPlayerTeamNeedsTheExactStatus_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("id");
        QTest::newRow("status success") << QByteArray("{\"status\":\"success\",\"team\":{\"id\":\"21\",\"name\":\"M\"}}") << qint64(21);
        QTest::newRow("success true") << QByteArray("{\"success\":true,\"team\":{\"team_id\":22}}") << qint64(22);
        QTest::newRow("SUCCESS in capitals") << QByteArray("{\"status\":\"SUCCESS\",\"team\":{\"team_id\":21}}") << qint64(0);
        QTest::newRow("status ok") << QByteArray("{\"status\":\"ok\",\"team\":{\"team_id\":21}}") << qint64(0);
    }

    void aPlayerTeamNeedsTheExactStatus()
    {
        QFETCH(QByteArray, reply);
        QFETCH(qint64, id);
        QCOMPARE(ProfileController::readPlayerTeam(object(reply)).id, id);
    }

    void bodiesThatAreNotObjectsDecodeAsErrors_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray("  \n") << QStringLiteral("EMPTY_BODY");
        QTest::newRow("list") << QByteArray("[1,2]") << QString();
        QTest::newRow("html") << QByteArray("<html>502</html>") << QString();
    }

    void bodiesThatAreNotObjectsDecodeAsErrors()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        HttpResponse response;
        response.status = 200;
        response.body = body;
        const QCborMap decoded = ProfileController::decode(response);
        QCOMPARE(decoded.value(u"status"_s).toString(), QStringLiteral("error"));
        QCOMPARE(decoded.value(u"message"_s).toString(), message);
        QVERIFY(!ProfileController::isOkResponse(decoded));
    }

    // The endpoint settings only ever give an address the HTTP layer sends to, so the reader
    // is given the refusal itself.
    void anAddressTheClientWillNotSendIsNoDeletion()
    {
        HttpResponse refused;
        refused.error = HttpResponse::Error::Refused;
        const ProfileController::AccountDeletion outcome = ProfileController::readDeletionReply(refused);
        QVERIFY(!outcome.deleted);
        QCOMPARE(outcome.title, QStringLiteral("Сеть недоступна"));
        QCOMPARE(outcome.message, QStringLiteral("Не удалось связаться с сервером. Повторите позже."));
    }

    void roleTestsAndLabels_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::newRow("club") << QStringLiteral("club") << QStringLiteral("club") << QStringLiteral("Клуб");
        QTest::newRow("clubs") << QStringLiteral("clubs") << QStringLiteral("club") << QStringLiteral("clubs");
        QTest::newRow("Клуб spaced") << QStringLiteral(" Клуб ") << QStringLiteral("club") << QStringLiteral("Клуб");
        QTest::newRow("coaches") << QStringLiteral("coaches") << QStringLiteral("coach") << QStringLiteral("coaches");
        QTest::newRow("Trainer") << QStringLiteral("Trainer") << QStringLiteral("coach") << QStringLiteral("Тренер");
        QTest::newRow("игрок") << QStringLiteral("игрок") << QStringLiteral("player") << QStringLiteral("Игрок");
        QTest::newRow("parent") << QStringLiteral("parent") << QString() << QStringLiteral("Родитель");
        QTest::newRow("user") << QStringLiteral("user") << QString() << QStringLiteral("user");
        QTest::newRow("empty") << QString() << QString() << QStringLiteral("Пользователь");
    }

    void roleTestsAndLabels()
    {
        QFETCH(QString, role);
        QFETCH(QString, kind);
        QFETCH(QString, label);
        ProfileScreenState state;
        state.role = role;
        QCOMPARE(state.isClub(), kind == u"club");
        QCOMPARE(state.isCoach(), kind == u"coach");
        QCOMPARE(state.isPlayer(), kind == u"player");
        QCOMPARE(ProfileScreenState::roleLabelRu(role), label);
    }

    void clubTextsFollowItsTeams_data()
    {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("firstTeam");
        QTest::addColumn<QString>("hero");
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("pill");
        QTest::newRow("loading") << true << qint64(3) << QStringLiteral("U-12")
                                 << QStringLiteral("Загружаем команды, тренеров и рабочие разделы клуба")
                                 << QStringLiteral("Загрузка команд клуба...") << QString();
        QTest::newRow("named first team") << false << qint64(3) << QStringLiteral(" U-12 ")
                                          << QStringLiteral("Активная команда: U-12 • всего команд: 3")
                                          << QStringLiteral("Команда: U-12") << QStringLiteral("U-12");
        QTest::newRow("unnamed first team") << false << qint64(3) << QString()
                                            << QStringLiteral("Клубная система управления: 3 команд, составы, тренеры, календарь и матчи")
                                            << QStringLiteral("Команды, тренеры и управление клубом")
                                            << QStringLiteral("Команд: 3");
        QTest::newRow("no teams") << false << qint64(0) << QString()
                                  << QStringLiteral("Клубная система управления: команды, составы, тренеры, календарь и матчи")
                                  << QStringLiteral("Команды, тренеры и управление клубом") << QStringLiteral("Команд: 0");
    }

    void clubTextsFollowItsTeams()
    {
        QFETCH(bool, loading);
        QFETCH(qint64, count);
        QFETCH(QString, firstTeam);
        QFETCH(QString, hero);
        QFETCH(QString, tile);
        QFETCH(QString, pill);
        ProfileScreenState state;
        state.role = QStringLiteral("club");
        state.clubTeamsLoading = loading;
        state.clubTeamsCount = count;
        state.clubTeamName = firstTeam;
        QCOMPARE(state.workspaceHeroSubtitle(), hero);
        QCOMPARE(state.workspaceSubtitle(), tile);
        QCOMPARE(state.mainTeamLabel(), pill);
    }

    void monogramsTakeTheFirstTwoWords_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("monogram");
        QTest::newRow("unnamed club") << QStringLiteral("club") << QString() << QStringLiteral("Панель клуба") << QStringLiteral("ПК");
        QTest::newRow("parent") << QStringLiteral("parent") << QString() << QStringLiteral("Рабочая зона Велморанды") << QStringLiteral("РЗ");
        QTest::newRow("named club, extra blanks") << QStringLiteral("club") << QStringLiteral("  фк   зенит  юниор")
                                                  << QStringLiteral("фк   зенит  юниор") << QStringLiteral("ФЗ");
        QTest::newRow("a character outside the basic plane") << QStringLiteral("club") << QStringLiteral("\U0001D4D0lpha team")
                                                             << QStringLiteral("\U0001D4D0lpha team") << QStringLiteral("\U0001D4D0T");
    }

    void monogramsTakeTheFirstTwoWords()
    {
        QFETCH(QString, role);
        QFETCH(QString, firstName);
        QFETCH(QString, title);
        QFETCH(QString, monogram);
        ProfileScreenState state;
        state.role = role;
        state.firstName = firstName;
        QCOMPARE(state.workspaceIdentityTitle(), title);
        QCOMPARE(state.workspaceLogoFallback(), monogram);
    }

    void coachTextsPreferTheOwnTeam()
    {
        ProfileScreenState state;
        state.role = QStringLiteral("coach");
        QCOMPARE(state.workspaceIdentityTitle(), QStringLiteral("Панель тренера"));
        QCOMPARE(state.workspaceSubtitle(), QStringLiteral("Команда ещё не назначена"));
        QCOMPARE(state.mainTeamLabel(), QString());

        state.assignedTeams = {QCborMap{{u"name"_s, u"A"_s}}, QCborMap{{u"name"_s, u"B"_s}}};
        QCOMPARE(state.mainTeamLabel(), QStringLiteral("Назначено команд: 2"));
        QCOMPARE(state.workspaceIdentityTitle(), QStringLiteral("A"));
        state.myTeamName = QStringLiteral(" Орлы ");
        state.myTeamLogo = QStringLiteral("https://api.test/o.png");
        state.avatarUrl = QStringLiteral("https://api.test/me.png");
        QCOMPARE(state.mainTeamLabel(), QStringLiteral("Орлы"));
        QCOMPARE(state.workspaceIdentityTitle(), QStringLiteral("Орлы"));
        QCOMPARE(state.workspaceLogoUrl(), QStringLiteral("https://api.test/o.png"));
        state.myTeamLogo.clear();
        QCOMPARE(state.workspaceLogoUrl(), QStringLiteral("https://api.test/me.png"));
    }
};

VELMORANDA_TEST(ProfileRepliesTest)

#include "profile_replies_test.moc"
