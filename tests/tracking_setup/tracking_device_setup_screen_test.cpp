#include "presentation/tracking_setup/tracking_ble_service.h"
#include "presentation/tracking_setup/tracking_device_setup_screen.h"
#include "presentation/tracking_setup/tracking_mode_screen.h"
#include "toolkit/navigator.h"

#include "core/utils/pref_utils.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/simulated_ble_central.h"
#include "tests/support/simulated_ble_peripherals.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/snack_bar.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using testing::ScriptedReply;

class TrackingDeviceSetupScreenTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testing::TemporaryPreferences> m_prefs;
    std::unique_ptr<testing::TemporaryEndpoints> m_endpoints;
    std::unique_ptr<testing::ScriptedHttpServer> m_server;
    std::unique_ptr<testing::ManualClock> m_clock;
    std::shared_ptr<testing::SimulatedBleCentral> m_central;
    std::unique_ptr<QWidget> m_window;

    TrackingDeviceSetupScreen *open(TrackingMode mode)
    {
        auto *screen = new TrackingDeviceSetupScreen(mode);
        m_window.reset(testing::showInWindow(screen));
        return screen;
    }

    void scriptTeam()
    {
        m_server->on(QStringLiteral("/api/get_my_teams.php"),
                     ScriptedReply::json(QJsonObject{{"teams", QJsonArray{QJsonObject{{"id", 5}, {"name", "U17"}}}}}));
        m_server->on(QStringLiteral("/api/get_players_by_team.php"),
                     ScriptedReply::json(QJsonObject{{"players", QJsonArray{QJsonObject{{"id", 11}, {"first_name", "Иван"}},
                                                                             QJsonObject{{"id", "0"}, {"name", "Нет id"}},
                                                                             QJsonObject{{"id", 12}, {"name", "Пётр"}}}}}));
        m_server->on(QStringLiteral("/api/get_team_device_bindings.php"),
                     ScriptedReply::json(QJsonObject{{"bindings", QJsonArray{QJsonObject{{"athlete_id", 11}, {"hr_device_id", "AA:01"}}}}}));
    }

    void addBelt(const QString &id, const QString &name)
    {
        auto belt = std::make_shared<testing::SimulatedHeartRateBelt>(id, name);
        belt->setAdvertisedName(name);
        m_central->addPeripheral(belt);
    }

    QString noticeText() const
    {
        auto *bar = toolkit::SnackBar::current(m_window.get());
        return bar ? bar->message() : QString();
    }

private Q_SLOTS:
    void init()
    {
        m_prefs = std::make_unique<testing::TemporaryPreferences>();
        m_endpoints = std::make_unique<testing::TemporaryEndpoints>();
        m_server = std::make_unique<testing::ScriptedHttpServer>();
        m_endpoints->pointAt(m_server->baseUrl());
        m_clock = std::make_unique<testing::ManualClock>();
        m_central = testing::SimulatedBleCentral::install();
        TrackingBleService::instance().reset();
        PrefUtils::setUserId(77);
        PrefUtils::setRole(QStringLiteral("coach"));
    }

    void cleanup()
    {
        m_window.reset();
        TrackingBleService::instance().reset();
        testing::SimulatedBleCentral::uninstall();
        m_central.reset();
        m_clock.reset();
        m_server.reset();
        m_endpoints.reset();
        m_prefs.reset();
    }

    void playerInTeamModeGetsIndividualFlowAndSendsTeamMode()
    {
        PrefUtils::setRole(QStringLiteral("player"));
        m_server->on(QStringLiteral("/api/get_user.php"), ScriptedReply::json(QJsonObject{{"user", QJsonObject{{"first_name", ""}}}}));
        m_server->on(QStringLiteral("/api/get_my_device_bindings.php"), ScriptedReply::json(QJsonObject{}));
        m_server->on(QStringLiteral("/api/start_tracking_session.php"), ScriptedReply::json(QJsonObject{{"success", true}}));
        addBelt(QStringLiteral("AA:01"), QStringLiteral("HRM"));
        auto *screen = open(TrackingMode::team);
        QVERIFY(!screen->isTeamFlow());
        QCOMPARE(testing::findByName<QLabel>(screen, QStringLiteral("setupTitle"))->text(), QStringLiteral("Индивидуальная тренировка"));
        QTRY_COMPARE(testing::findByName<QLabel>(screen, QStringLiteral("setupAthleteSummary"))->text(), QStringLiteral("Мой профиль"));
        testing::click(testing::findByName<QPushButton>(screen, QStringLiteral("setupStart")));
        QCOMPARE(noticeText(), QStringLiteral("Сначала подключи устройство."));
        testing::click(testing::findByName<QPushButton>(screen, QStringLiteral("setupScan")));
        m_clock->advance(600ms);
        QTRY_VERIFY(screen->findChild<QWidget *>(QStringLiteral("deviceTile_AA:01")));
        TrackingBleService::instance().connect(QStringLiteral("AA:01"));
        m_clock->advance(2s);
        testing::click(testing::findByName<QPushButton>(screen, QStringLiteral("setupStart")));
        QTRY_COMPARE(m_server->requestCount(QStringLiteral("/api/start_tracking_session.php")), 1);
        const QJsonObject body = m_server->lastRequest(QStringLiteral("/api/start_tracking_session.php")).jsonBody();
        QCOMPARE(body.value("mode").toString(), QStringLiteral("team"));
        QCOMPARE(body.value("user_role").toString(), QStringLiteral("player"));
        QCOMPARE(body.value("devices").toArray().size(), 1);
        QTRY_COMPARE(noticeText(), QStringLiteral("Сессия создана. Дальше можно открывать live-экран."));
    }

    void advertisementsDoNotFloodServerOrWipeChoices()
    {
        scriptTeam();
        addBelt(QStringLiteral("AA:01"), QStringLiteral("Polar H10 1"));
        addBelt(QStringLiteral("AA:02"), QStringLiteral("HRM second"));
        auto *screen = open(TrackingMode::team);
        QTRY_COMPARE(screen->bindings().size(), 2);
        QTRY_COMPARE(m_server->requestCount(QStringLiteral("/api/get_team_device_bindings.php")), 1);
        TrackingBleService::instance().startScan();
        m_clock->advance(600ms);
        // Two devices appeared: one reload each.
        QTRY_COMPARE(m_server->requestCount(QStringLiteral("/api/get_team_device_bindings.php")), 3);
        QTRY_VERIFY(screen->bindings().first().hrDevice.has_value());
        TrackingBleService::instance().connect(QStringLiteral("AA:02"));
        m_clock->advance(2s);
        // The coach puts the second belt on the second player while the scan runs on.
        auto *tile = screen->findChild<QWidget *>(QStringLiteral("bindingTile_12"));
        QVERIFY(tile);
        auto *hr = tile->findChild<QComboBox *>(QStringLiteral("hrField"));
        const int index = hr->findData(QStringLiteral("AA:02"));
        QVERIFY(index > 0);
        hr->setCurrentIndex(index);
        Q_EMIT hr->activated(index);
        m_clock->advance(5s);
        QCoreApplication::processEvents();
        QCOMPARE(m_server->requestCount(QStringLiteral("/api/get_team_device_bindings.php")), 3);
        QCOMPARE(screen->bindings().at(1).hrDevice->id, QStringLiteral("AA:02"));
        // A new device brings one reload; the edit survives it.
        addBelt(QStringLiteral("AA:03"), QStringLiteral("Vest 3"));
        m_clock->advance(600ms);
        QTRY_COMPARE(m_server->requestCount(QStringLiteral("/api/get_team_device_bindings.php")), 4);
        m_clock->advance(100ms);
        QCOMPARE(screen->bindings().at(1).hrDevice->id, QStringLiteral("AA:02"));
    }

    void startFailuresShowTheirText_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("expected");
        QTest::newRow("success false") << ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Нет лицензии"}})
                                       << QStringLiteral("Не удалось запустить тренировку: Нет лицензии");
        QTest::newRow("status error") << ScriptedReply::json(QJsonObject{{"status", "error"}, {"error", "<b>занято</b>"}})
                                      << QStringLiteral("Не удалось запустить тренировку: <b>занято</b>");
        QTest::newRow("500") << ScriptedReply::json(QJsonObject{{"message", "x"}}, 500) << QString();
        QTest::newRow("html") << ScriptedReply::html() << QString();
        QTest::newRow("empty") << ScriptedReply::raw(QByteArray()) << QString();
        QTest::newRow("stall") << ScriptedReply::stall() << QString();
    }

    void startFailuresShowTheirText()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, expected);
        scriptTeam();
        m_server->on(QStringLiteral("/api/start_tracking_session.php"), reply);
        addBelt(QStringLiteral("AA:01"), QStringLiteral("Polar H10 1"));
        TrackingBleService::instance().startScan();
        m_clock->advance(600ms);
        auto *screen = open(TrackingMode::team);
        QTRY_COMPARE(screen->bindings().size(), 2);
        // The screen sees the devices at the scan's next report.
        m_clock->advance(600ms);
        QTRY_VERIFY(screen->bindings().first().hrDevice.has_value());
        auto *start = testing::findByName<QPushButton>(screen, QStringLiteral("setupStart"));
        testing::click(start);
        QVERIFY(!start->isEnabled());
        QTRY_COMPARE(m_server->requestCount(QStringLiteral("/api/start_tracking_session.php")), 1);
        if (reply.action == ScriptedReply::Action::Stall) {
            // The request gives up after 12 s, not before.
            m_clock->advance(11900ms);
            QVERIFY(noticeText().isEmpty());
            m_clock->advance(200ms);
        }
        QTRY_VERIFY(noticeText().startsWith(QStringLiteral("Не удалось запустить тренировку: ")));
        if (!expected.isEmpty())
            QCOMPARE(noticeText(), expected);
        auto *shown = m_window->findChild<QLabel *>(QStringLiteral("snackBarMessage"));
        QVERIFY(shown);
        QCOMPARE(shown->textFormat(), Qt::PlainText);
        QVERIFY(start->isEnabled());
        const QJsonObject body = m_server->lastRequest(QStringLiteral("/api/start_tracking_session.php")).jsonBody();
        QCOMPARE(body.value("team_id").toInt(), 5);
        QVERIFY(body.value("athlete_id").isNull());
        QCOMPARE(body.value("bindings").toArray().size(), 1);
    }

    void modeCardsOpenFreshSetupEachTime()
    {
        m_server->on(QStringLiteral("/api/get_my_teams.php"), ScriptedReply::json(QJsonObject{}));
        m_server->on(QStringLiteral("/api/get_user.php"), ScriptedReply::json(QJsonObject{{"name", "Я"}}));
        auto *navigator = new toolkit::Navigator({});
        navigator->setAnimationsEnabled(false);
        auto *modes = new TrackingModeScreen;
        navigator->push(modes, QStringLiteral("tracking_mode"));
        m_window.reset(testing::showInWindow(navigator));
        testing::click(testing::findByName(modes, QStringLiteral("teamModeCard")));
        auto *first = qobject_cast<TrackingDeviceSetupScreen *>(navigator->currentPage());
        QVERIFY(first);
        QCOMPARE(first->mode(), TrackingMode::team);
        QVERIFY(first->isTeamFlow());
        QVERIFY(navigator->pop());
        QCOMPARE(navigator->currentPage(), modes);
        testing::click(testing::findByName(modes, QStringLiteral("individualModeCard")));
        auto *second = qobject_cast<TrackingDeviceSetupScreen *>(navigator->currentPage());
        QVERIFY(second);
        QCOMPARE(second->mode(), TrackingMode::individual);
        QVERIFY(!second->isTeamFlow());
    }

    void repliesOfAnEarlierTeamAreIgnored()
    {
        m_server->on(QStringLiteral("/api/get_my_teams.php"),
                     ScriptedReply::json(QJsonObject{{"teams", QJsonArray{QJsonObject{{"id", 5}, {"name", "U17"}},
                                                                           QJsonObject{{"id", 6}}}}}));
        m_server->respondWith(QStringLiteral("/api/get_players_by_team.php"), [](const testing::RecordedRequest &request) {
            ScriptedReply reply = ScriptedReply::json(QJsonObject{
                {"players", QJsonArray{QJsonObject{{"id", request.queryValue("team_id") == "5" ? 51 : 61}, {"name", "x"}}}}});
            reply.held = request.queryValue("team_id") == "5";
            return std::optional<ScriptedReply>(reply);
        });
        m_server->on(QStringLiteral("/api/get_team_device_bindings.php"), ScriptedReply::json(QJsonObject{}));
        auto *screen = open(TrackingMode::team);
        QTRY_COMPARE(m_server->heldCount(), 1);
        auto *teams = testing::findByName<QComboBox>(screen, QStringLiteral("setupTeamField"));
        QCOMPARE(teams->itemText(1), QStringLiteral("Команда"));
        teams->setCurrentIndex(1);
        Q_EMIT teams->activated(1);
        QTRY_COMPARE(screen->bindings().size(), 1);
        QCOMPARE(screen->bindings().first().athleteId, 61);
        m_server->releaseHeld();
        testing::settle(*m_server);
        QCoreApplication::processEvents();
        QCOMPARE(screen->bindings().first().athleteId, 61);
        QCOMPARE(m_server->requestCount(QStringLiteral("/api/get_team_device_bindings.php")), 1);
    }

    void coachWithoutTeamsCannotStart()
    {
        m_server->on(QStringLiteral("/api/get_my_teams.php"), ScriptedReply::json(QJsonObject{}));
        auto *screen = open(TrackingMode::team);
        QTRY_COMPARE(testing::findByName<QLabel>(screen, QStringLiteral("setupAthleteSummary"))->text(), QStringLiteral("Игроки не найдены"));
        testing::click(testing::findByName<QPushButton>(screen, QStringLiteral("setupStart")));
        QCOMPARE(noticeText(), QStringLiteral("Сначала привяжи хотя бы одно устройство к игроку."));
        QCOMPARE(m_server->requestCount(QStringLiteral("/api/start_tracking_session.php")), 0);
    }
};

VELMORANDA_TEST(TrackingDeviceSetupScreenTest)
#include "tracking_device_setup_screen_test.moc"
