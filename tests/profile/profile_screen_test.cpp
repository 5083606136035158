#include "core/utils/pref_utils.h"
#include "engine/plugin_registry.h"
#include "presentation/achievements_screen/achievements_screen.h"
#include "presentation/innovation/innovation_history_screen.h"
#include "presentation/profile_screen/controller/profile_controller.h"
#include "presentation/profile_screen/help_profile_screen.h"
#include "presentation/profile_screen/profile_screen.h"
#include "widgets/placeholder_page.h"
#include "tests/profile/profile_fixture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/navigator.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>

using namespace std::chrono_literals;
using profile_testing::ProfileFixture;
using profile_testing::StoredUser;
using testing::ScriptedReply;

namespace {

const QString clubTeamsPath = QStringLiteral("/api/get_club_teams.php");
const QString myTeamPath = QStringLiteral("/api/get_my_team_by_coach.php");
const QString assignedPath = QStringLiteral("/api/get_team_by_coach.php");
const QString trainerTeamPath = QStringLiteral("/api/get_trainer_team.php");
const QString playerTeamPath = QStringLiteral("/api/get_player_team.php");

const QStringList nineEntries{
    QStringLiteral("Моя страница"), QStringLiteral("Мои площадки"), QStringLiteral("Бронирования"),
    QStringLiteral("Тренировки"),   QStringLiteral("Достижения"),   QStringLiteral("AR тренировки"),
    QStringLiteral("Настройки"),    QStringLiteral("Помощь"),       QStringLiteral("Документы")};
const QStringList sixEntries{QStringLiteral("Моя страница"), QStringLiteral("Мои площадки"),
                             QStringLiteral("Бронирования"), QStringLiteral("Настройки"),
                             QStringLiteral("Помощь"),       QStringLiteral("Документы")};

QString pillText(const ProfileFixture &fixture, const QString &name)
{
    auto *pill = fixture.find<QWidget>(name);
    if (!pill || !pill->isVisible())
        return QString();
    auto *label = pill->findChild<QLabel *>();
    return label ? label->text() : QString();
}

QString labelText(const ProfileFixture &fixture, const QString &name)
{
    auto *label = fixture.find<QLabel>(name);
    return label ? label->text() : QString();
}

// Every request of the tab carries the signed-in user's id under the endpoint's own names.
void checkIdFields(const testing::RecordedRequest &request)
{
    const QString id = QStringLiteral("7");
    if (request.path == clubTeamsPath) {
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.formValue(QStringLiteral("club_id")), id);
    } else if (request.path == myTeamPath || request.path == trainerTeamPath) {
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.formValue(QStringLiteral("trainer_id")), id);
    } else if (request.path == assignedPath) {
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.queryValue(QStringLiteral("coach_id")), id);
        QCOMPARE(request.queryValue(QStringLiteral("trainer_id")), id);
        QCOMPARE(request.formValue(QStringLiteral("coach_id")), id);
        QCOMPARE(request.formValue(QStringLiteral("trainer_id")), id);
    } else if (request.path == playerTeamPath) {
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.queryValue(QStringLiteral("user_id")), id);
    }
}

QStringList teamRequestPaths(const testing::ScriptedHttpServer &server)
{
    QStringList paths;
    for (const auto &request : server.requests()) {
        if (request.path.startsWith(u"/api/"))
            paths << request.path;
    }
    return paths;
}

} // namespace

class ProfileScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        engine::PluginRegistry::instance().publish<platform::UrlOpener>(std::shared_ptr<platform::UrlOpener>());
    }

    void eachRoleLoadsItsTeamsAndOpensItsWorkSystem_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QVariantMap>("replies");
        QTest::addColumn<QStringList>("requested");
        QTest::addColumn<QString>("rolePill");
        QTest::addColumn<QString>("teamPill");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("cta");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariantMap>("arguments");

        QTest::newRow("club") << QStringLiteral("club")
                              << QVariantMap{{clubTeamsPath, QStringLiteral("club_teams.json")}}
                              << QStringList{clubTeamsPath} << QStringLiteral("Клуб") << QStringLiteral("U-12")
                              << sixEntries << QStringLiteral("Анна Петрова")
                              << QStringLiteral("Открыть Veza Virozudiz") << QStringLiteral("/clubDashboardScreen")
                              << QVariantMap();
        QTest::newRow("clubs counts as a club")
            << QStringLiteral("clubs") << QVariantMap{{clubTeamsPath, QStringLiteral("club_teams.json")}}
            << QStringList{clubTeamsPath} << QStringLiteral("clubs") << QStringLiteral("U-12") << sixEntries
            << QStringLiteral("Анна Петрова") << QStringLiteral("Открыть Veza Virozudiz")
            << QStringLiteral("/clubDashboardScreen") << QVariantMap();
        QTest::newRow("coach with own and assigned teams")
            << QStringLiteral("coach")
            << QVariantMap{{myTeamPath, QStringLiteral("my_team.json")}, {assignedPath, QStringLiteral("assigned_teams.json")}}
            << QStringList{myTeamPath, assignedPath} << QStringLiteral("Тренер") << QStringLiteral("Орлы")
            << nineEntries << QStringLiteral("Орлы") << QStringLiteral("Открыть панель тренера")
            << QStringLiteral("/clubDashboardScreen")
            << QVariantMap{{QStringLiteral("mode"), QStringLiteral("trainer_assigned")},
                           {QStringLiteral("trainer_id"), qint64(7)}};
        QTest::newRow("trainer found by the fallback endpoint")
            << QStringLiteral("trainer")
            << QVariantMap{{myTeamPath, QStringLiteral("my_team_none.json")},
                           {assignedPath, QStringLiteral("assigned_empty.json")},
                           {trainerTeamPath, QStringLiteral("trainer_team.json")}}
            << QStringList{myTeamPath, assignedPath, trainerTeamPath} << QStringLiteral("Тренер")
            << QStringLiteral("Юниоры") << nineEntries << QStringLiteral("Юниоры")
            << QStringLiteral("Открыть панель тренера") << QStringLiteral("/clubDashboardScreen")
            << QVariantMap{{QStringLiteral("mode"), QStringLiteral("trainer_assigned")},
                           {QStringLiteral("trainer_id"), qint64(7)}};
        QTest::newRow("coach with an own team only")
            << QStringLiteral("тренер")
            << QVariantMap{{myTeamPath, QStringLiteral("my_team.json")}, {assignedPath, QStringLiteral("assigned_empty.json")},
                           {trainerTeamPath, QStringLiteral("assigned_empty.json")}}
            << QStringList{myTeamPath, assignedPath, trainerTeamPath} << QStringLiteral("Тренер")
            << QStringLiteral("Орлы") << nineEntries << QStringLiteral("Орлы")
            << QStringLiteral("Открыть панель тренера") << QStringLiteral("/myTeamScreen")
            << QVariantMap{{QStringLiteral("team_id"), qint64(5)}, {QStringLiteral("mode"), QStringLiteral("coach_my")}};
        QTest::newRow("coach without any team")
            << QStringLiteral("coach")
            << QVariantMap{{myTeamPath, QStringLiteral("my_team_none.json")},
                           {assignedPath, QStringLiteral("assigned_empty.json")},
                           {trainerTeamPath, QStringLiteral("assigned_empty.json")}}
            << QStringList{myTeamPath, assignedPath, trainerTeamPath} << QStringLiteral("Тренер") << QString()
            << nineEntries << QStringLiteral("Панель тренера") << QStringLiteral("Открыть панель тренера")
            << QStringLiteral("/createTeamScreen") << QVariantMap();
        QTest::newRow("player") << QStringLiteral("player")
                                << QVariantMap{{playerTeamPath, QStringLiteral("player_team.json")}}
                                << QStringList{playerTeamPath} << QStringLiteral("Игрок") << QStringLiteral("Молния")
                                << nineEntries << QStringLiteral("Молния") << QStringLiteral("Открыть команду")
                                << QStringLiteral("/myTeamScreen")
                                << QVariantMap{{QStringLiteral("team_id"), qint64(21)},
                                               {QStringLiteral("mode"), QStringLiteral("player_team")}};
        QTest::newRow("player whose reply says SUCCESS in capitals")
            << QStringLiteral("player") << QVariantMap{{playerTeamPath, QStringLiteral("player_team_capitals.json")}}
            << QStringList{playerTeamPath} << QStringLiteral("Игрок") << QString() << nineEntries
            << QStringLiteral("Рабочая зона Велморанды") << QStringLiteral("Открыть команду") << QString()
            << QVariantMap();
        QTest::newRow("parent") << QStringLiteral("parent") << QVariantMap() << QStringList()
                                << QStringLiteral("Родитель") << QString() << nineEntries
                                << QStringLiteral("Рабочая зона Велморанды") << QStringLiteral("Открыть функции")
                                << QString() << QVariantMap();
        QTest::newRow("unknown role") << QStringLiteral("user") << QVariantMap() << QStringList()
                                      << QStringLiteral("user") << QString() << nineEntries
                                      << QStringLiteral("Рабочая зона Велморанды")
                                      << QStringLiteral("Открыть функции") << QString() << QVariantMap();
    }

    void eachRoleLoadsItsTeamsAndOpensItsWorkSystem()
    {
        QFETCH(QString, role);
        QFETCH(QVariantMap, replies);
        QFETCH(QStringList, requested);
        QFETCH(QString, rolePill);
        QFETCH(QString, teamPill);
        QFETCH(QStringList, menu);
        QFETCH(QString, title);
        QFETCH(QString, cta);
        QFETCH(QString, route);
        QFETCH(QVariantMap, arguments);

        StoredUser user;
        user.role = role;
        ProfileFixture fixture(user);
        for (auto it = replies.cbegin(); it != replies.cend(); ++it)
            fixture.server.on(it.key(), ScriptedReply::fromFile(QStringLiteral("profile/") + it.value().toString()));
        fixture.open(QStringLiteral("/profile_screen"));
        QVERIFY(fixture.screen());
        QTRY_VERIFY(!fixture.screen()->isLoading());

        QCOMPARE(teamRequestPaths(fixture.server), requested);
        for (const auto &request : fixture.server.requests())
            checkIdFields(request);
        QCOMPARE(fixture.screen()->controller()->userId(), qint64(7));
        QCOMPARE(pillText(fixture, QStringLiteral("profileRolePill")), rolePill);
        QCOMPARE(pillText(fixture, QStringLiteral("profileStatusPill")), QStringLiteral("Активен"));
        QCOMPARE(pillText(fixture, QStringLiteral("profileTeamPill")), teamPill);
        QCOMPARE(fixture.menuTitles(), menu);
        QCOMPARE(labelText(fixture, QStringLiteral("profileMenuCount")), QString::number(menu.size()));
        QCOMPARE(labelText(fixture, QStringLiteral("profileWorkspaceTitle")), title);
        QCOMPARE(fixture.find<QAbstractButton>(QStringLiteral("profileWorkspaceOpen"))->text(), cta);
        QVERIFY(fixture.visible(QStringLiteral("profileTeamsErrorRow")).isEmpty());

        // Both the main button and the work-system tile open the role's work system.
        for (const QString &opener : {QStringLiteral("profileWorkspaceOpen"), QStringLiteral("profileWorkSystemTile")}) {
            const int before = fixture.server.requests().size();
            testing::click(fixture.find<QAbstractButton>(opener));
            if (route.isEmpty()) {
                QCOMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/profile_screen")});
                QTRY_VERIFY(!fixture.screen()->isLoading());
                continue;
            }
            QCOMPARE(fixture.navigator->routeNames(), (QStringList{QStringLiteral("/profile_screen"), route}));
            auto *page = qobject_cast<PlaceholderPage *>(fixture.navigator->currentPage());
            QVERIFY(page);
            QCOMPARE(page->arguments().toMap(), arguments);
            QVERIFY(fixture.navigator->pop());
            QCOMPARE(fixture.server.requests().size(), before);
        }
    }

    void withoutAWorkSystemTheMainButtonLoadsAgain()
    {
        StoredUser user;
        user.role = QStringLiteral("player");
        ProfileFixture fixture(user);
        fixture.server.on(playerTeamPath, ScriptedReply::fromFile(QStringLiteral("profile/player_team_capitals.json")));
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_VERIFY(!fixture.screen()->isLoading());
        QCOMPARE(fixture.server.requestCount(playerTeamPath), 1);

        fixture.server.on(playerTeamPath, ScriptedReply::fromFile(QStringLiteral("profile/player_team.json")));
        testing::click(fixture.find<QAbstractButton>(QStringLiteral("profileWorkspaceOpen")));
        QTRY_COMPARE(pillText(fixture, QStringLiteral("profileTeamPill")), QStringLiteral("Молния"));
        QCOMPARE(fixture.server.requestCount(playerTeamPath), 2);
        // The tile does nothing while there is no work system; now there is one.
        testing::click(fixture.find<QAbstractButton>(QStringLiteral("profileWorkSystemTile")));
        QCOMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/myTeamScreen"));
    }

    void theAccountCardShowsTheStoredData()
    {
        StoredUser user;
        user.role = QStringLiteral("parent");
        user.firstName.clear();
        user.lastName.clear();
        user.email.clear();
        ProfileFixture fixture(user);
        fixture.prefs.set(QStringLiteral("photo"), QStringLiteral("null"));
        fixture.prefs.set(QStringLiteral("user_photo"), QStringLiteral("face.jpg"));
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_VERIFY(!fixture.screen()->isLoading());

        QCOMPARE(labelText(fixture, QStringLiteral("profileName")), QStringLiteral("Пользователь"));
        QCOMPARE(labelText(fixture, QStringLiteral("profileEmail")), QStringLiteral("Email не указан"));
        QCOMPARE(fixture.screen()->state().avatarUrl, fixture.server.baseUrl() + QStringLiteral("/face.jpg"));
        // A parent has no logo of its own: the entry card shows the avatar.
        QCOMPARE(fixture.screen()->state().workspaceLogoUrl(), fixture.server.baseUrl() + QStringLiteral("/face.jpg"));
        QCOMPARE(labelText(fixture, QStringLiteral("profileWorkspaceSubtitle")),
                 QStringLiteral("Функциональные разделы находятся отдельно от социальной ленты и публикаций"));
    }

    void noRequestGoesOutWithoutAStoredUser()
    {
        StoredUser user;
        user.id = 0;
        user.role = QStringLiteral("coach");
        ProfileFixture fixture(user);
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_VERIFY(!fixture.screen()->isLoading());
        QVERIFY(teamRequestPaths(fixture.server).isEmpty());
        QCOMPARE(fixture.screen()->controller()->userId(), qint64(0));
        QCOMPARE(labelText(fixture, QStringLiteral("profileWorkspaceTitle")), QStringLiteral("Панель тренера"));
    }

    void whileTheClubLoadsThereIsNoTeamPill()
    {
        testing::ManualClock clock;
        StoredUser user;
        user.role = QStringLiteral("club");
        user.firstName.clear();
        user.lastName.clear();
        ProfileFixture fixture(user);
        fixture.server.on(clubTeamsPath, ScriptedReply::stall());
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_COMPARE(fixture.server.requestCount(clubTeamsPath), 1);

        QVERIFY(fixture.screen()->state().clubTeamsLoading);
        QCOMPARE(pillText(fixture, QStringLiteral("profileTeamPill")), QString());
        QCOMPARE(labelText(fixture, QStringLiteral("profileWorkspaceSubtitle")),
                 QStringLiteral("Загружаем команды, тренеров и рабочие разделы клуба"));
        QCOMPARE(labelText(fixture, QStringLiteral("profileWorkspaceTitle")), QStringLiteral("Панель клуба"));
        clock.advance(ProfileController::requestTimeout);
        QTRY_VERIFY(!fixture.screen()->isLoading());
        QVERIFY(!fixture.screen()->state().clubTeamsLoading);
    }

    void aFailedTeamLoadShowsAnErrorWithARetry_data()
    {
        QTest::addColumn<ScriptedReply>("failure");
        QTest::addColumn<bool>("timesOut");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no reply in 12 s") << ScriptedReply::stall() << true
                                          << QStringLiteral("Сервер не ответил вовремя. Попробуйте ещё раз");
        QTest::newRow("server error") << ScriptedReply::html(500) << false << QStringLiteral("Ошибка сервера (код 500)");
        QTest::newRow("connection dropped") << ScriptedReply::drop() << false
                                            << QStringLiteral("Ошибка сети. Проверьте подключение к интернету");
    }

    void aFailedTeamLoadShowsAnErrorWithARetry()
    {
        QFETCH(ScriptedReply, failure);
        QFETCH(bool, timesOut);
        QFETCH(QString, reason);
        testing::ManualClock clock;
        StoredUser user;
        user.role = QStringLiteral("player");
        ProfileFixture fixture(user);
        fixture.server.on(playerTeamPath, failure);
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_VERIFY(fixture.server.requestCount(playerTeamPath) >= 1);
        if (timesOut) {
            clock.advance(ProfileController::requestTimeout - 1ms);
            QVERIFY(fixture.screen()->isLoading());
            clock.advance(1ms);
        }
        QTRY_VERIFY(!fixture.screen()->isLoading());
        QTRY_COMPARE(fixture.visible(QStringLiteral("profileTeamsErrorRow")).size(), 1);
        QCOMPARE(labelText(fixture, QStringLiteral("profileTeamsError")),
                 QStringLiteral("Не удалось загрузить команды. ") + reason);

        // (Qt itself sends a GET once more when the connection drops under it.)
        const int sent = fixture.server.requestCount(playerTeamPath);
        fixture.server.on(playerTeamPath, ScriptedReply::fromFile(QStringLiteral("profile/player_team.json")));
        testing::click(fixture.find<QAbstractButton>(QStringLiteral("profileTeamsRetry")));
        QTRY_COMPARE(pillText(fixture, QStringLiteral("profileTeamPill")), QStringLiteral("Молния"));
        QCOMPARE(fixture.server.requestCount(playerTeamPath), sent + 1);
        QVERIFY(fixture.visible(QStringLiteral("profileTeamsErrorRow")).isEmpty());
    }

    // Every team request of the tab gives up 12 s after it was sent. Bug caught in each row:
    // that one request sent without a limit, or with another one.
    void eachTeamRequestEndsAtTwelveSeconds_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("stalled");
        QTest::addColumn<QVariantMap>("replies");
        QTest::newRow("club teams") << QStringLiteral("club") << clubTeamsPath << QVariantMap();
        QTest::newRow("coach's own team") << QStringLiteral("coach") << myTeamPath
                                          << QVariantMap{{assignedPath, QStringLiteral("assigned_teams.json")}};
        QTest::newRow("coach's assigned teams") << QStringLiteral("coach") << assignedPath
                                                << QVariantMap{{myTeamPath, QStringLiteral("my_team.json")}};
        QTest::newRow("trainer team after an empty assignment")
            << QStringLiteral("coach") << trainerTeamPath
            << QVariantMap{{myTeamPath, QStringLiteral("my_team.json")}, {assignedPath, QStringLiteral("assigned_empty.json")}};
        QTest::newRow("player team") << QStringLiteral("player") << playerTeamPath << QVariantMap();
    }

    void eachTeamRequestEndsAtTwelveSeconds()
    {
        QFETCH(QString, role);
        QFETCH(QString, stalled);
        QFETCH(QVariantMap, replies);
        testing::ManualClock clock;
        StoredUser user;
        user.role = role;
        ProfileFixture fixture(user);
        for (auto it = replies.cbegin(); it != replies.cend(); ++it)
            fixture.server.on(it.key(), ScriptedReply::fromFile(QStringLiteral("profile/") + it.value().toString()));
        fixture.server.on(stalled, ScriptedReply::stall());
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_COMPARE(fixture.server.requestCount(stalled), 1);

        clock.advance(11900ms);
        QVERIFY(fixture.screen()->isLoading());
        QVERIFY(fixture.visible(QStringLiteral("profileTeamsErrorRow")).isEmpty());
        clock.advance(200ms);
        QTRY_COMPARE(fixture.visible(QStringLiteral("profileTeamsErrorRow")).size(), 1);
        QCOMPARE(labelText(fixture, QStringLiteral("profileTeamsError")),
                 QStringLiteral("Не удалось загрузить команды. Сервер не ответил вовремя. Попробуйте ещё раз"));
        QTRY_VERIFY(!fixture.screen()->isLoading());
    }

    void aReplyThatIsNotAnObjectHasNoTeamAndIsNoFailure_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::newRow("HTML page") << ScriptedReply::html(200);
        QTest::newRow("empty body") << ScriptedReply::raw("");
        QTest::newRow("not JSON") << ScriptedReply::raw("OK", "text/plain");
        QTest::newRow("JSON list") << ScriptedReply::raw("[{\"status\":\"success\",\"team\":{\"team_id\":21}}]");
    }

    void aReplyThatIsNotAnObjectHasNoTeamAndIsNoFailure()
    {
        QFETCH(ScriptedReply, reply);
        StoredUser user;
        user.role = QStringLiteral("player");
        ProfileFixture fixture(user);
        fixture.server.on(playerTeamPath, ScriptedReply::fromFile(QStringLiteral("profile/player_team.json")));
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_COMPARE(pillText(fixture, QStringLiteral("profileTeamPill")), QStringLiteral("Молния"));

        fixture.server.on(playerTeamPath, reply);
        QCoro::waitFor(fixture.screen()->loadUserData());

        QCOMPARE(fixture.server.requestCount(playerTeamPath), 2);
        QCOMPARE(fixture.screen()->state().playerTeamId, qint64(0));
        QCOMPARE(fixture.screen()->state().playerTeamName, QString());
        QCOMPARE(pillText(fixture, QStringLiteral("profileTeamPill")), QString());
        QVERIFY(fixture.visible(QStringLiteral("profileTeamsErrorRow")).isEmpty());
    }

    void aFailingOwnTeamKeepsWhatWasLoadedAndTheAssignedLoadStillRuns()
    {
        testing::ManualClock clock;
        StoredUser user;
        user.role = QStringLiteral("coach");
        ProfileFixture fixture(user);
        fixture.server.on(myTeamPath, ScriptedReply::fromFile(QStringLiteral("profile/my_team.json")));
        fixture.server.on(assignedPath, ScriptedReply::fromFile(QStringLiteral("profile/assigned_empty.json")));
        fixture.server.on(trainerTeamPath, ScriptedReply::fromFile(QStringLiteral("profile/assigned_empty.json")));
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_VERIFY(!fixture.screen()->isLoading());
        QCOMPARE(fixture.screen()->state().myTeamId, qint64(5));

        fixture.server.on(myTeamPath, ScriptedReply::html(502));
        fixture.server.on(assignedPath, ScriptedReply::fromFile(QStringLiteral("profile/assigned_teams.json")));
        testing::click(fixture.find<QAbstractButton>(QStringLiteral("profileSettingsButton")));
        auto *help = qobject_cast<HelpProfileScreen *>(fixture.navigator->currentPage());
        QVERIFY(help);
        testing::click(help->findChild<QAbstractButton *>(QStringLiteral("helpBackButton")));
        // Back on the tab, the data loads again.
        QTRY_COMPARE(fixture.server.requestCount(assignedPath), 2);
        QTRY_VERIFY(!fixture.screen()->isLoading());
        QCOMPARE(fixture.screen()->state().myTeamId, qint64(5));
        QCOMPARE(fixture.screen()->state().assignedTeams.size(), 2);
        QCOMPARE(pillText(fixture, QStringLiteral("profileTeamPill")), QStringLiteral("Орлы"));
        QCOMPARE(labelText(fixture, QStringLiteral("profileTeamsError")),
                 QStringLiteral("Не удалось загрузить команды. Ошибка сервера (код 502)"));
    }

    void anUnreachableServerIsNotAskedTwiceForAssignedTeams()
    {
        testing::ManualClock clock;
        StoredUser user;
        user.role = QStringLiteral("coach");
        ProfileFixture fixture(user);
        fixture.server.on(myTeamPath, ScriptedReply::fromFile(QStringLiteral("profile/my_team_none.json")));
        fixture.server.on(assignedPath, ScriptedReply::drop());
        fixture.server.on(trainerTeamPath, ScriptedReply::fromFile(QStringLiteral("profile/trainer_team.json")));
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_VERIFY(!fixture.screen()->isLoading());
        QCOMPARE(fixture.server.requestCount(trainerTeamPath), 0);
        QVERIFY(fixture.screen()->state().assignedTeams.isEmpty());
        QCOMPARE(fixture.visible(QStringLiteral("profileTeamsErrorRow")).size(), 1);

        // A server without the first address (404) is asked on the trainer-team address.
        fixture.server.on(assignedPath, ScriptedReply::raw("Not Found", "text/plain", 404));
        testing::click(fixture.find<QAbstractButton>(QStringLiteral("profileTeamsRetry")));
        QTRY_COMPARE(fixture.server.requestCount(trainerTeamPath), 1);
        QTRY_VERIFY(!fixture.screen()->isLoading());
        QCOMPARE(fixture.screen()->state().assignedTeamId, qint64(11));
        QCOMPARE(fixture.screen()->state().assignedTeamLogo, fixture.server.baseUrl() + QStringLiteral("/uploads/jr.png"));
        QVERIFY(fixture.visible(QStringLiteral("profileTeamsErrorRow")).isEmpty());
    }

    void aSecondRefreshWhileLoadingSendsNothing()
    {
        testing::ManualClock clock;
        StoredUser user;
        user.role = QStringLiteral("player");
        ProfileFixture fixture(user, QSize(600, 900));
        fixture.server.on(playerTeamPath, ScriptedReply::stall());
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_COMPARE(fixture.server.requestCount(playerTeamPath), 1);
        QVERIFY(fixture.screen()->isLoading());

        // The main button of a player without a team, and a pull on the list.
        testing::click(fixture.find<QAbstractButton>(QStringLiteral("profileWorkspaceOpen")));
        auto *scroll = fixture.find<QScrollArea>(QStringLiteral("profileScroll"));
        QVERIFY(scroll);
        QWheelEvent pull(QPointF(20, 20), scroll->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 480),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(scroll->viewport(), &pull);
        clock.advance(10ms);
        QCOMPARE(fixture.server.requestCount(playerTeamPath), 1);

        clock.advance(ProfileController::requestTimeout);
        QTRY_VERIFY(!fixture.screen()->isLoading());
    }

    void pullingTheListDownLoadsAgain()
    {
        testing::ManualClock clock;
        StoredUser user;
        user.role = QStringLiteral("player");
        ProfileFixture fixture(user, QSize(600, 900));
        fixture.server.on(playerTeamPath, ScriptedReply::fromFile(QStringLiteral("profile/player_team.json")));
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_VERIFY(!fixture.screen()->isLoading());

        fixture.server.on(playerTeamPath, ScriptedReply::stall());
        auto *scroll = fixture.find<QScrollArea>(QStringLiteral("profileScroll"));
        auto *indicator = scroll->findChild<QProgressBar *>(QStringLiteral("profileRefreshIndicator"));
        QVERIFY(!indicator->isVisible());
        QWheelEvent pull(QPointF(20, 20), scroll->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 240),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(scroll->viewport(), &pull);
        QTRY_COMPARE(fixture.server.requestCount(playerTeamPath), 2);
        QVERIFY(indicator->isVisible());

        clock.advance(ProfileController::requestTimeout);
        QTRY_VERIFY(!indicator->isVisible());
        QVERIFY(!fixture.screen()->isLoading());
    }

    void layoutFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("leftColumn");
        QTest::newRow("719") << 719 << false << 0;
        QTest::newRow("720") << 720 << true << 300;
        QTest::newRow("1099") << 1099 << true << 300;
        QTest::newRow("1100") << 1100 << true << 340;
    }

    void layoutFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(int, leftColumn);
        StoredUser user;
        user.role = QStringLiteral("parent");
        ProfileFixture fixture(user, QSize(width, 900));
        fixture.open(QStringLiteral("/profile_screen"));
        ProfileScreen *screen = fixture.screen();
        QCOMPARE(screen->width(), width);
        QCOMPARE(screen->currentLayout() == ProfileScreen::Layout::Wide, wide);
        QCOMPARE(fixture.visible(QStringLiteral("profileServicesBoard")).size(), wide ? 1 : 0);
        QCOMPARE(fixture.visible(QStringLiteral("profileServicesPanel")).size(), wide ? 0 : 1);
        QCOMPARE(fixture.visible(QStringLiteral("profileVersion")).size(), wide ? 0 : 1);
        QCOMPARE(fixture.visible(QStringLiteral("profileScroll")).size(), wide ? 0 : 1);
        if (wide)
            QCOMPARE(fixture.find<QWidget>(QStringLiteral("profileLeftScroll"))->width(), leftColumn);
        else
            QCOMPARE(labelText(fixture, QStringLiteral("profileVersion")), QStringLiteral("Версия 1.0.0"));
        QCOMPARE(fixture.menuTitles(), nineEntries);
    }

    void cardsSurviveALayoutChange()
    {
        StoredUser user;
        user.role = QStringLiteral("player");
        ProfileFixture fixture(user, QSize(1100, 860));
        fixture.server.on(playerTeamPath, ScriptedReply::fromFile(QStringLiteral("profile/player_team.json")));
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_VERIFY(!fixture.screen()->isLoading());
        auto *card = fixture.find<QWidget>(QStringLiteral("profileAccountCard"));
        QCOMPARE(fixture.find<QWidget>(QStringLiteral("profileWorkspaceCard"))->property("arrangement").toString(),
                 QStringLiteral("column"));

        fixture.window->resize(1500, 860);
        QTRY_COMPARE(fixture.find<QWidget>(QStringLiteral("profileWorkspaceCard"))->property("arrangement").toString(),
                     QStringLiteral("row"));
        fixture.window->resize(640, 860);
        QTRY_COMPARE(fixture.screen()->currentLayout(), ProfileScreen::Layout::Narrow);
        QCOMPARE(fixture.find<QWidget>(QStringLiteral("profileAccountCard")), card);
        QVERIFY(card->isVisible());
        QCOMPARE(pillText(fixture, QStringLiteral("profileTeamPill")), QStringLiteral("Молния"));
        QCOMPARE(fixture.menuTitles(), nineEntries);
        QCOMPARE(fixture.server.requestCount(playerTeamPath), 1);
    }

    void menuEntriesOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("screenName");
        QTest::newRow("my page") << QStringLiteral("Моя страница") << QStringLiteral("/my_profile_screen") << QString();
        QTest::newRow("grounds") << QStringLiteral("Мои площадки") << QStringLiteral("/my_grounds_screen") << QString();
        QTest::newRow("bookings") << QStringLiteral("Бронирования") << QString() << QStringLiteral("BookingsForMyVenuesScreen");
        QTest::newRow("trainings") << QStringLiteral("Тренировки") << QString() << QStringLiteral("MyTrainingsScreen");
        QTest::newRow("achievements") << QStringLiteral("Достижения") << QString() << QStringLiteral("AchievementsScreen");
        QTest::newRow("AR") << QStringLiteral("AR тренировки") << QString() << QStringLiteral("InnovationHistoryScreen");
        QTest::newRow("settings") << QStringLiteral("Настройки") << QStringLiteral("/settings_screen") << QString();
        QTest::newRow("help") << QStringLiteral("Помощь") << QString() << QStringLiteral("HelpProfileScreen");
    }

    void menuEntriesOpenTheirScreens()
    {
        QFETCH(QString, title);
        QFETCH(QString, route);
        QFETCH(QString, screenName);
        StoredUser user;
        user.role = QStringLiteral("parent");
        ProfileFixture fixture(user);
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_VERIFY(!fixture.screen()->isLoading());

        testing::click(fixture.menuEntry(title));
        QCOMPARE(fixture.navigator->routeNames().size(), 2);
        QWidget *page = fixture.navigator->currentPage();
        if (!route.isEmpty()) {
            QCOMPARE(fixture.navigator->currentRouteName(), route);
            QVERIFY(!fixture.navigator->currentArguments().isValid());
        } else if (screenName == u"HelpProfileScreen") {
            QVERIFY(qobject_cast<HelpProfileScreen *>(page));
        } else if (screenName == u"AchievementsScreen") {
            QVERIFY(qobject_cast<AchievementsScreen *>(page));
        } else if (screenName == u"InnovationHistoryScreen") {
            auto *history = qobject_cast<InnovationHistoryScreen *>(page);
            QVERIFY(history);
            // The history loads its four lists as it opens; what counts is what comes after.
            QTRY_VERIFY(!history->isLoading()
                        && fixture.server.requestCount(QStringLiteral("/api/heatmap/list_sessions.php")) == 1);
        } else {
            auto *placeholder = qobject_cast<PlaceholderPage *>(page);
            QVERIFY(placeholder);
            QCOMPARE(placeholder->screenName(), screenName);
        }
        // Nothing is loaded again when the screen closes.
        const int before = fixture.server.requests().size();
        QVERIFY(fixture.navigator->pop());
        QCoreApplication::processEvents();
        QCOMPARE(fixture.server.requests().size(), before);
    }

    void onlyMyPageIsPersonal()
    {
        StoredUser user;
        user.role = QStringLiteral("club");
        ProfileFixture fixture(user);
        fixture.server.on(clubTeamsPath, ScriptedReply::fromFile(QStringLiteral("profile/club_teams.json")));
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_VERIFY(!fixture.screen()->isLoading());
        const QList<QWidget *> tags = fixture.visible(QStringLiteral("profileMenuPersonalTag"));
        QCOMPARE(tags.size(), 1);
        QVERIFY(fixture.menuEntry(QStringLiteral("Моя страница"))->isAncestorOf(tags.first()));
        QCOMPARE(fixture.menuEntry(QStringLiteral("Моя страница"))->property("itemType").toString(),
                 QStringLiteral("ProfileItemType.myPage"));
        QCOMPARE(fixture.menuEntry(QStringLiteral("Помощь"))->property("itemType").toString(),
                 QStringLiteral("ProfileItemType.service"));
    }

    void theMenuFollowsARoleChangeOnReload()
    {
        StoredUser user;
        user.role = QStringLiteral("parent");
        ProfileFixture fixture(user);
        fixture.server.on(clubTeamsPath, ScriptedReply::fromFile(QStringLiteral("profile/club_teams.json")));
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_VERIFY(!fixture.screen()->isLoading());
        QCOMPARE(fixture.menuTitles(), nineEntries);

        fixture.prefs.set(PrefUtils::prefixed(u"userRole"), QStringLiteral("клуб"));
        testing::click(fixture.find<QAbstractButton>(QStringLiteral("profileWorkspaceOpen")));
        QTRY_VERIFY(!fixture.screen()->isLoading());
        QTRY_COMPARE(fixture.menuTitles(), sixEntries);
        QCOMPARE(fixture.server.requestCount(clubTeamsPath), 1);
    }

    void theDocumentsEntryOpensTheTermsInTheBrowser()
    {
        StoredUser user;
        user.role = QStringLiteral("parent");
        ProfileFixture fixture(user);
        auto opener = std::make_shared<profile_testing::RecordingUrlOpener>();
        engine::PluginRegistry::instance().publish<platform::UrlOpener>(opener);
        fixture.open(QStringLiteral("/profile_screen"));

        testing::click(fixture.menuEntry(QStringLiteral("Документы")));
        QCOMPARE(opener->opened, QList<QUrl>{QUrl(fixture.server.baseUrl() + QStringLiteral("/terms"))});
        QCOMPARE(fixture.noticeTitle(), QString());

        opener->succeeds = false;
        testing::click(fixture.menuEntry(QStringLiteral("Документы")));
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Не удалось открыть ссылку"));
        QCOMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/profile_screen")});
    }

    void editingTheProfileLoadsItAgainOnReturn()
    {
        StoredUser user;
        user.role = QStringLiteral("player");
        ProfileFixture fixture(user);
        fixture.server.on(playerTeamPath, ScriptedReply::fromFile(QStringLiteral("profile/player_team.json")));
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_VERIFY(!fixture.screen()->isLoading());

        for (const QString &opener : {QStringLiteral("profileEditButton"), QStringLiteral("profileAvatar")}) {
            const int before = fixture.server.requestCount(playerTeamPath);
            testing::click(fixture.find<QAbstractButton>(opener));
            QCOMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/my_profile_screen"));
            fixture.prefs.set(PrefUtils::prefixed(u"userFirstName"), opener);
            QVERIFY(fixture.navigator->pop());
            QTRY_COMPARE(fixture.server.requestCount(playerTeamPath), before + 1);
            QTRY_COMPARE(labelText(fixture, QStringLiteral("profileName")), opener + QStringLiteral(" Петрова"));
        }

        // The social page opens without a reload on return.
        const int before = fixture.server.requestCount(playerTeamPath);
        testing::click(fixture.find<QAbstractButton>(QStringLiteral("profileSocialButton")));
        QCOMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/my_profile_screen"));
        QVERIFY(fixture.navigator->pop());
        testing::click(fixture.find<QAbstractButton>(QStringLiteral("profileSocialTile")));
        QCOMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/my_profile_screen"));
        QVERIFY(fixture.navigator->pop());
        QCoreApplication::processEvents();
        QCOMPARE(fixture.server.requestCount(playerTeamPath), before);
    }
};

VELMORANDA_TEST(ProfileScreenTest)

#include "profile_screen_test.moc"
