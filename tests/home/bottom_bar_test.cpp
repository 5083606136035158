#include "home_fixture.h"

#include "widgets/placeholder_page.h"
#include "tests/support/test_registry.h"

#include <QGuiApplication>
#include <QTest>

using namespace std::chrono_literals;
using home_test::HomeFixture;
using home_test::totalReply;
using home_test::unreadPath;
using testing::ScriptedReply;

namespace {

const QVariant profileTab = QVariantMap{{QStringLiteral("tab"), 4}};

// A signed-in user with 7 unread messages cached from an earlier run.
void signedInWithSeven(HomeFixture &fixture)
{
    fixture.setUserId(42);
    fixture.setCachedTotal(7);
}

} // namespace

class BottomBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theBadgeFollowsTheServersTotal_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<qint64>("cached");

        QTest::newRow("number") << ScriptedReply::fromFile(QStringLiteral("home/unread_number.json"))
                                << QStringLiteral("5") << qint64(5);
        QTest::newRow("text") << ScriptedReply::fromFile(QStringLiteral("home/unread_text.json"))
                              << QStringLiteral("5") << qint64(5);
        QTest::newRow("99") << ScriptedReply::fromFile(QStringLiteral("home/unread_ninety_nine.json"))
                            << QStringLiteral("99") << qint64(99);
        QTest::newRow("100") << ScriptedReply::fromFile(QStringLiteral("home/unread_hundred.json"))
                             << QStringLiteral("99+") << qint64(100);
        QTest::newRow("absent: none") << ScriptedReply::fromFile(QStringLiteral("home/unread_absent.json"))
                                      << QString() << qint64(0);
        QTest::newRow("real 5.0: none") << ScriptedReply::fromFile(QStringLiteral("home/unread_real.json"))
                                        << QString() << qint64(0);
        QTest::newRow("text that is no number: none")
            << ScriptedReply::fromFile(QStringLiteral("home/unread_not_a_number.json")) << QString() << qint64(0);
        // Replies that change nothing: the cached 7 stays on the badge and in the store.
        QTest::newRow("success false") << ScriptedReply::fromFile(QStringLiteral("home/unread_refused.json"))
                                       << QStringLiteral("7") << qint64(7);
        QTest::newRow("success as a text") << ScriptedReply::fromFile(QStringLiteral("home/unread_success_as_text.json"))
                                           << QStringLiteral("7") << qint64(7);
        QTest::newRow("status 500 with a total")
            << ScriptedReply::fromFile(QStringLiteral("home/unread_number.json"), 500) << QStringLiteral("7") << qint64(7);
        QTest::newRow("html error page") << ScriptedReply::html(502) << QStringLiteral("7") << qint64(7);
        QTest::newRow("not json") << ScriptedReply::raw("unread: 5", "text/plain") << QStringLiteral("7") << qint64(7);
        QTest::newRow("dropped connection") << ScriptedReply::drop() << QStringLiteral("7") << qint64(7);
    }

    void theBadgeFollowsTheServersTotal()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, badge);
        QFETCH(qint64, cached);
        HomeFixture fixture(profileTab, QSize(400, 800), [&reply](HomeFixture &f) {
            signedInWithSeven(f);
            f.server.on(unreadPath, reply);
        });
        CustomBottomBar *bar = fixture.bar();
        QVERIFY(bar && bar->isVisible());
        // The cached total shows before any reply.
        QCOMPARE(fixture.badgeText(), QStringLiteral("7"));

        QCoro::waitFor(bar->refreshUnreadFromServer());
        QCOMPARE(fixture.badgeText(), badge);
        QCOMPARE(bar->unreadTotal(), badge.isEmpty() ? 0 : cached);
        QCOMPARE(PrefUtils::getUnreadChatsCount(), std::optional<qint64>(cached));
        QVERIFY(bar->isPolling());
    }

    void theRequestNamesTheStoredUser()
    {
        HomeFixture fixture(profileTab, QSize(400, 800), [](HomeFixture &f) {
            f.setUserId(42);
            f.server.on(unreadPath, totalReply(3));
        });
        QTRY_COMPARE(fixture.unreadRequests(), 1);
        const testing::RecordedRequest request = fixture.server.lastRequest(unreadPath);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.queryValue(QStringLiteral("user_id")), QStringLiteral("42"));
        QTRY_COMPARE(fixture.badgeText(), QStringLiteral("3"));
    }

    void withoutAUserNothingIsAskedAndTheChatStaysShut()
    {
        HomeFixture fixture(profileTab, QSize(400, 800), [](HomeFixture &f) { f.server.on(unreadPath, totalReply(3)); });
        testing::click(fixture.button(QStringLiteral("bottomBarChatButton")));
        fixture.clock.advance(36s);
        fixture.settle();
        QCOMPARE(fixture.unreadRequests(), 0);
        QCOMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/home_container_screen")});
        QCOMPARE(fixture.badgeText(), QString());
    }

    void pollsEveryTwelveSecondsAlsoWhileHidden_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("barShown");
        QTest::newRow("narrow, profile tab") << QSize(400, 800) << 4 << true;
        QTest::newRow("narrow, chat tab") << QSize(400, 800) << 3 << true;
        QTest::newRow("narrow, community tab") << QSize(400, 800) << 1 << false;
        QTest::newRow("narrow, add tab") << QSize(400, 800) << 2 << false;
        QTest::newRow("719 wide, profile tab") << QSize(719, 800) << 4 << true;
        QTest::newRow("720 wide, profile tab") << QSize(720, 800) << 4 << false;
        QTest::newRow("wide, chat tab") << QSize(1280, 800) << 3 << false;
    }

    void pollsEveryTwelveSecondsAlsoWhileHidden()
    {
        QFETCH(QSize, size);
        QFETCH(int, tab);
        QFETCH(bool, barShown);
        HomeFixture fixture(QVariantMap{{QStringLiteral("tab"), tab}}, size, [](HomeFixture &f) {
            f.setUserId(42);
            for (int total : {1, 2, 3})
                f.server.enqueue(unreadPath, totalReply(total));
        });
        QCOMPARE(fixture.bar()->isVisible(), barShown);
        if (barShown)
            QVERIFY(fixture.bar()->height() > 0);

        // Once at the start ...
        QTRY_COMPARE(PrefUtils::getUnreadChatsCount(), std::optional<qint64>(1));
        QCOMPARE(fixture.unreadRequests(), 1);
        // ... then on every tick of 12 s, not earlier.
        fixture.clock.advance(11999ms);
        fixture.settle();
        QCOMPARE(fixture.unreadRequests(), 1);
        fixture.clock.advance(1ms);
        QTRY_COMPARE(PrefUtils::getUnreadChatsCount(), std::optional<qint64>(2));
        fixture.clock.advance(12s);
        QTRY_COMPARE(PrefUtils::getUnreadChatsCount(), std::optional<qint64>(3));
        fixture.settle();
        QCOMPARE(fixture.unreadRequests(), 3);
        QCOMPARE(fixture.bar()->unreadTotal(), 3);
        QCOMPARE(fixture.bar()->isVisible(), barShown);
    }

    void theBarShowsOnlyOnNarrowWindows()
    {
        HomeFixture fixture(profileTab, QSize(1200, 800), [](HomeFixture &f) { f.setUserId(42); });
        QVERIFY(!fixture.bar()->isVisible());
        fixture.window->resize(600, 800);
        QTRY_VERIFY(fixture.bar()->isVisible());
        QVERIFY(fixture.bar()->height() > 0);
        fixture.window->resize(720, 800);
        QTRY_VERIFY(!fixture.bar()->isVisible());
    }

    void pausesInTheBackgroundAndResumesAtOnce_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("inactive") << int(Qt::ApplicationInactive);
        QTest::newRow("hidden") << int(Qt::ApplicationHidden);
        QTest::newRow("suspended") << int(Qt::ApplicationSuspended);
    }

    void pausesInTheBackgroundAndResumesAtOnce()
    {
        QFETCH(int, state);
        HomeFixture fixture(profileTab, QSize(400, 800), [](HomeFixture &f) {
            f.setUserId(42);
            f.server.on(unreadPath, totalReply(2));
        });
        QTRY_COMPARE(fixture.unreadRequests(), 1);
        fixture.clock.advance(5s);

        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationState(state));
        QVERIFY(!fixture.bar()->isPolling());
        fixture.clock.advance(40s);
        fixture.settle();
        QCOMPARE(fixture.unreadRequests(), 1);

        fixture.server.on(unreadPath, totalReply(9));
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(fixture.unreadRequests(), 2);
        QTRY_COMPARE(fixture.badgeText(), QStringLiteral("9"));
        // The ticks count again from the return.
        fixture.clock.advance(11999ms);
        fixture.settle();
        QCOMPARE(fixture.unreadRequests(), 2);
        fixture.clock.advance(1ms);
        QTRY_COMPARE(fixture.unreadRequests(), 3);

        // A second notice of the foreground changes nothing.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        fixture.settle();
        QCOMPARE(fixture.unreadRequests(), 3);
    }

    void theChatListFromTheBarPausesPolling()
    {
        HomeFixture fixture(profileTab, QSize(400, 800), [](HomeFixture &f) {
            signedInWithSeven(f);
            f.server.on(unreadPath, totalReply(7));
        });
        QTRY_COMPARE(fixture.unreadRequests(), 1);
        fixture.clock.advance(4s);

        testing::click(fixture.button(QStringLiteral("bottomBarChatButton")));
        QCOMPARE(fixture.navigator->routeNames(),
                 (QStringList{QStringLiteral("/home_container_screen"), QStringLiteral("/ChatScreen")}));
        auto *chat = qobject_cast<PlaceholderPage *>(fixture.navigator->currentPage());
        QVERIFY(chat);
        QCOMPARE(chat->screenName(), QStringLiteral("ChatScreen"));
        QCOMPARE(chat->arguments().toMap().value(QStringLiteral("userId")).toLongLong(), 42);
        // The tab stays what it was: the chat list is a page of its own.
        QCOMPARE(fixture.container->currentTab(), BottomBarTab::Profile);

        CustomBottomBar *bar = fixture.bar();
        QVERIFY(!bar->isPolling());
        fixture.clock.advance(40s);
        // A trip to the background and back while the chat list is open does not restart it.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(!bar->isPolling());
        fixture.clock.advance(40s);
        fixture.settle();
        QCOMPARE(fixture.unreadRequests(), 1);

        // The chat list's own count reaches the badge and the store.
        bar->handleUnreadChanged(120);
        QCOMPARE(fixture.badgeText(), QStringLiteral("99+"));
        QCOMPARE(PrefUtils::getUnreadChatsCount(), std::optional<qint64>(120));

        // Closing it refreshes at once and polls again from then on.
        fixture.server.on(unreadPath, totalReply(4));
        QVERIFY(fixture.navigator->pop());
        QTRY_COMPARE(fixture.badgeText(), QStringLiteral("4"));
        QCOMPARE(fixture.unreadRequests(), 2);
        QVERIFY(bar->isPolling());
        fixture.clock.advance(12s);
        QTRY_COMPARE(fixture.unreadRequests(), 3);
    }

    void nothingRunsAfterTheContainerIsGone_data()
    {
        QTest::addColumn<bool>("popFirst");
        QTest::newRow("everything replaced under the chat list") << false;
        QTest::newRow("chat list closed, then everything replaced") << true;
    }

    void nothingRunsAfterTheContainerIsGone()
    {
        QFETCH(bool, popFirst);
        HomeFixture fixture(profileTab, QSize(400, 800), [](HomeFixture &f) {
            f.setUserId(42);
            f.server.on(unreadPath, totalReply(2));
        });
        QTRY_COMPARE(fixture.unreadRequests(), 1);
        testing::click(fixture.button(QStringLiteral("bottomBarChatButton")));
        QCOMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/ChatScreen"));
        QPointer<CustomBottomBar> bar = fixture.bar();

        // The container goes while the chat list is open or in the same step as it closes:
        // the chat list's closing wakes nothing.
        if (popFirst)
            QVERIFY(fixture.navigator->pop());
        fixture.navigator->offAllNamed(QStringLiteral("/login_screen"));
        fixture.settle();
        QTRY_VERIFY(!bar);
        fixture.clock.advance(60s);
        fixture.settle();
        QCOMPARE(fixture.unreadRequests(), 1);
        QCOMPARE(fixture.clock.activeTimerCount(), 0);
    }

    void aRequestGivesUpAfterTwelveSecondsAndPollingGoesOn()
    {
        HomeFixture fixture(profileTab, QSize(400, 800), [](HomeFixture &f) {
            signedInWithSeven(f);
            f.server.on(unreadPath, ScriptedReply::stall());
        });
        QTRY_COMPARE(fixture.unreadRequests(), 1);
        CustomBottomBar *bar = fixture.bar();

        bool finished = false;
        QCoro::connect(bar->refreshUnreadFromServer(), this, [&finished] { finished = true; });
        QTRY_COMPARE(fixture.unreadRequests(), 2);
        fixture.clock.advance(11999ms);
        QVERIFY(!finished);
        // At 12 s both requests give up and the next tick asks again.
        fixture.clock.advance(1ms);
        QTRY_VERIFY(finished);
        QTRY_COMPARE(fixture.unreadRequests(), 3);
        QCOMPARE(fixture.badgeText(), QStringLiteral("7"));
        QVERIFY(bar->isPolling());

        fixture.server.on(unreadPath, totalReply(11));
        fixture.clock.advance(12s);
        QTRY_COMPARE(fixture.badgeText(), QStringLiteral("11"));
        QCOMPARE(PrefUtils::getUnreadChatsCount(), std::optional<qint64>(11));
    }
};

VELMORANDA_TEST(BottomBarTest)

#include "bottom_bar_test.moc"
