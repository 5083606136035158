#include "core/utils/pref_utils.h"
#include "presentation/club_workspace/club_workspace_screen.h"
#include "presentation/my_profile_screen/my_profile_screen.h"
#include "presentation/workspace_hub/workspace_hub_model.h"
#include "presentation/workspace_hub/workspace_hub_screen.h"
#include "presentation/workspace_hub/workspace_hub_widgets.h"
#include "presentation/workspace_hub/workspace_parent_access_card.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "tests/workspace_hub/hub_fixture.h"
#include "toolkit/navigator.h"
#include "toolkit/snack_bar.h"

#include <QCborMap>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace hub_testing;
using testing::ScriptedReply;

namespace {

// The hub route in a shown window.
struct ScreenFixture : HubFixture
{
    void open(QSize size = QSize(1200, 800)) { showRoute(QStringLiteral("/workspace_hub_screen"), size); }
    WorkspaceHubScreen *hub() const { return qobject_cast<WorkspaceHubScreen *>(navigator->currentPage()); }
    template <class T = QWidget>
    T *find(const QString &name) const { return testing::findByName<T>(navigator->currentPage(), name); }
    void waitLoaded() const { QTRY_VERIFY(hub() && !hub()->model()->isLoading()); }
    // Lets the widgets a layout change let go of be deleted, so that a search finds only
    // what is on screen.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace

class WorkspaceHubScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aClubOpensItsCabinetAndComesBackToTheHub()
    {
        ScreenFixture fixture;
        fixture.signIn(55, QStringLiteral("club"));
        fixture.server.on(esportsStatus, HubFixture::json(R"({"active":false})"));
        fixture.open();
        fixture.waitLoaded();
        QVERIFY(!fixture.hub()->findChild<QWidget *>(QStringLiteral("hubEsportsCard")));
        testing::click(fixture.find(QStringLiteral("hubClubCabinetCard")));
        QTRY_COMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/club-workspace"));
        auto *cabinet = qobject_cast<ClubWorkspaceScreen *>(fixture.navigator->currentPage());
        QVERIFY(cabinet);
        QCOMPARE(testing::keysOf(cabinet->routeArguments()), (QStringList{QStringLiteral("mode"), QStringLiteral("club_id")}));
        QCOMPARE(cabinet->routeArguments().value(QStringLiteral("club_id")).toInteger(), 55);

        // The club may switch esports on meanwhile: the hub asks again when the cabinet closes.
        fixture.server.on(esportsStatus, HubFixture::json(R"({"active":true})"));
        QVERIFY(fixture.navigator->pop());
        QTRY_COMPARE(fixture.server.requestCount(esportsStatus), 2);
        QTRY_VERIFY(fixture.hub()->findChild<QWidget *>(QStringLiteral("hubEsportsCard")));
        QCOMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/workspace_hub_screen")});
    }

    void theProfileCardOpensTheOwnCabinetAndLogoutLeadsToSignIn()
    {
        ScreenFixture fixture;
        fixture.signIn(12, QStringLiteral("player"));
        PrefUtils::setTeamId(8);
        fixture.open(QSize(600, 800));
        fixture.waitLoaded();
        testing::click(fixture.find(QStringLiteral("hubProfileCard")));
        auto *profile = qobject_cast<MyProfileScreen *>(fixture.navigator->currentPage());
        QVERIFY(profile);
        QCOMPARE(profile->userId(), std::optional<qint64>(12));
        QVERIFY(!profile->isPublicView());
        fixture.navigator->pop();

        testing::click(fixture.find(QStringLiteral("hubPlayerTeamCard")));
        QCOMPARE(toolkit::SnackBar::current(fixture.window.get())->message(), QStringLiteral("К игроку пока не привязана команда."));

        testing::click(fixture.find<QPushButton>(QStringLiteral("hubLogoutButton")));
        QCOMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/login_screen")});
        QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(0));
        QCOMPARE(PrefUtils::getTeamId(), std::optional<qint64>(8));
    }

    void layoutFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("layout");
        QTest::newRow("699") << 699 << int(WorkspaceHubScreen::Layout::Mobile);
        QTest::newRow("700") << 700 << int(WorkspaceHubScreen::Layout::Wide);
        QTest::newRow("979") << 979 << int(WorkspaceHubScreen::Layout::Wide);
        QTest::newRow("980") << 980 << int(WorkspaceHubScreen::Layout::WideLarge);
    }

    void layoutFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        ScreenFixture fixture;
        fixture.signIn(3, QStringLiteral("coach"));
        fixture.open(QSize(width, 760));
        fixture.waitLoaded();
        QTRY_COMPARE(int(fixture.hub()->currentLayout()), HUB_FETCH(int, layout));
        // Every layout shows the same cards and the coach's notice.
        QVERIFY(fixture.find(QStringLiteral("hubProfileCard")));
        QVERIFY(fixture.find(QStringLiteral("hubTrainerNoTeamNotice")));
        QVERIFY(fixture.find(QStringLiteral("hubLogoutButton")));
    }

    // A parent with a key waiting: a refused Staff Key with its message, a half-typed Parent
    // Key with the focus in it. Crossing 700 or 980 keeps all of it, and the parent card does
    // not ask for the children again.
    void typedKeysSurviveALayoutChange_data()
    {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QSize>("to");
        QTest::addColumn<int>("layout");
        QTest::newRow("1200 to 650") << QSize(1200, 800) << QSize(650, 800) << int(WorkspaceHubScreen::Layout::Mobile);
        QTest::newRow("650 to 800") << QSize(650, 800) << QSize(800, 800) << int(WorkspaceHubScreen::Layout::Wide);
        QTest::newRow("800 to 1000") << QSize(800, 800) << QSize(1000, 800) << int(WorkspaceHubScreen::Layout::WideLarge);
        QTest::newRow("1000 to 699") << QSize(1000, 800) << QSize(699, 800) << int(WorkspaceHubScreen::Layout::Mobile);
    }

    void typedKeysSurviveALayoutChange()
    {
        QFETCH(QSize, from);
        QFETCH(QSize, to);
        ScreenFixture fixture;
        fixture.signIn(21, QStringLiteral("parent"));
        fixture.server.on(myStatus, HubFixture::json(
            R"({"success":true,"accesses":[{"id":9,"club_id":3,"status":"pending","role_code":"assistant"}]})"));
        fixture.server.on(activate, HubFixture::json(R"({"success":false,"message":"Ключ не найден"})"));
        fixture.server.on(parentChildren, HubFixture::json(R"({"success":true,"children":[{"id":1}]})"));
        fixture.open(from);
        fixture.waitLoaded();
        QTRY_VERIFY(!fixture.find<WorkspaceParentAccessCard>(QStringLiteral("hubParentCard"))->isLoading());

        QWidget *staffCard = fixture.find(QStringLiteral("hubStaffCard_0"));
        testing::typeInto(testing::findByName<QLineEdit>(staffCard, QStringLiteral("gateKeyField")), QStringLiteral("STAFF-1"));
        testing::click(testing::findByName<QPushButton>(staffCard, QStringLiteral("gateActivateButton")));
        QTRY_COMPARE(testing::findByName<QLabel>(staffCard, QStringLiteral("gateError"))->text(), QStringLiteral("Ключ не найден"));
        testing::typeInto(fixture.find<QLineEdit>(QStringLiteral("parentKeyField")), QStringLiteral("PARENT-4"));

        fixture.window->resize(to);
        QTRY_COMPARE(int(fixture.hub()->currentLayout()), HUB_FETCH(int, layout));
        fixture.settle();

        staffCard = fixture.find(QStringLiteral("hubStaffCard_0"));
        QCOMPARE(testing::findByName<QLineEdit>(staffCard, QStringLiteral("gateKeyField"))->text(), QStringLiteral("STAFF-1"));
        QCOMPARE(testing::findByName<QLabel>(staffCard, QStringLiteral("gateError"))->text(), QStringLiteral("Ключ не найден"));
        auto *parentField = fixture.find<QLineEdit>(QStringLiteral("parentKeyField"));
        QCOMPARE(parentField->text(), QStringLiteral("PARENT-4"));
        QTRY_COMPARE(fixture.window->focusWidget(), parentField);
        QTRY_VERIFY(parentField->isVisible());
        QCOMPARE(fixture.server.requestCount(parentChildren), 1);
        // The kept cards take the new layout's form.
        const bool compact = to.width() < 700;
        QCOMPARE(static_cast<workspace_hub_widgets::CardFrame *>(staffCard)->compact(), compact);
        QCOMPARE(fixture.find<WorkspaceParentAccessCard>(QStringLiteral("hubParentCard"))->compact(), compact);
    }

    void anActivationUnderWayOutlivesALayoutChange()
    {
        ScreenFixture fixture;
        fixture.signIn(5, QStringLiteral("coach"));
        fixture.server.on(myStatus, HubFixture::json(
            R"({"success":true,"accesses":[{"id":9,"club_id":3,"status":"pending","role_code":"assistant"}]})"));
        ScriptedReply refusal = HubFixture::json(R"({"success":false,"message":"Ключ не найден"})");
        refusal.delayMs = 300;
        fixture.server.on(activate, refusal);
        fixture.open(QSize(1200, 800));
        fixture.waitLoaded();
        QWidget *card = fixture.find(QStringLiteral("hubStaffCard_0"));
        testing::typeInto(testing::findByName<QLineEdit>(card, QStringLiteral("gateKeyField")), QStringLiteral("STAFF-1"));
        auto *button = testing::findByName<QPushButton>(card, QStringLiteral("gateActivateButton"));
        testing::click(button);
        QVERIFY(!button->isEnabled());

        fixture.window->resize(600, 800);
        QTRY_COMPARE(fixture.hub()->currentLayout(), WorkspaceHubScreen::Layout::Mobile);
        fixture.settle();
        card = fixture.find(QStringLiteral("hubStaffCard_0"));
        QVERIFY(!testing::findByName<QPushButton>(card, QStringLiteral("gateActivateButton"))->isEnabled());
        QTRY_COMPARE(testing::findByName<QLabel>(card, QStringLiteral("gateError"))->text(), QStringLiteral("Ключ не найден"));
        QVERIFY(testing::findByName<QPushButton>(card, QStringLiteral("gateActivateButton"))->isEnabled());
        QCOMPARE(fixture.server.requestCount(activate), 1);
    }

    void aPendingStaffAccessTakesItsKeyOnTheCard()
    {
        ScreenFixture fixture;
        fixture.signIn(5, QStringLiteral("coach"));
        fixture.server.on(myStatus, HubFixture::json(
            R"({"success":true,"accesses":[{"id":9,"club_id":3,"status":"pending","role_code":"assistant"}]})"));
        fixture.server.enqueue(activate, HubFixture::json(R"({"success":false,"message":"Ключ не найден"})"));
        fixture.open();
        fixture.waitLoaded();
        auto *card = fixture.find(QStringLiteral("hubStaffCard_0"));
        QVERIFY(card);
        QCOMPARE(testing::findByName<QLabel>(card, QStringLiteral("gateStatus"))->text(), QStringLiteral("Ожидает ключ"));
        auto *field = testing::findByName<QLineEdit>(card, QStringLiteral("gateKeyField"));
        auto *button = testing::findByName<QPushButton>(card, QStringLiteral("gateActivateButton"));
        auto *error = testing::findByName<QLabel>(card, QStringLiteral("gateError"));

        testing::click(button);
        QCOMPARE(error->text(), QStringLiteral("Введите Staff Key"));
        QCOMPARE(fixture.server.requestCount(activate), 0);

        testing::typeInto(field, QStringLiteral("STAFF-1"));
        testing::click(button);
        QTRY_COMPARE(error->text(), QStringLiteral("Ключ не найден"));
        QCOMPARE(field->text(), QStringLiteral("STAFF-1"));
        QVERIFY(field->isEnabled());
        QVERIFY(!PrefUtils::getActiveWorkspaceStaffAccessId());

        // Accepted: the hub loads the accesses again and the row comes back active.
        fixture.server.on(activate, HubFixture::json(R"({"success":true})"));
        fixture.server.on(myStatus, HubFixture::json(
            R"({"success":true,"accesses":[{"id":9,"club_id":3,"status":"active","role_code":"assistant","teams":[{"team_id":12}]}]})"));
        testing::typeInto(field, QStringLiteral("STAFF-2"));
        testing::click(button);
        QTRY_VERIFY(fixture.find(QStringLiteral("hubStaffCard_0"))
                    && testing::findByName<QLabel>(fixture.find(QStringLiteral("hubStaffCard_0")), QStringLiteral("gateStatus"))
                               ->text() == QStringLiteral("Доступ активен"));
        testing::click(fixture.find(QStringLiteral("hubStaffCard_0")));
        QTRY_COMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/club-workspace"));
    }

    void revokedAccessShowsItsNoteAndNoKeyEntry()
    {
        ScreenFixture fixture;
        fixture.signIn(5, QStringLiteral("coach"));
        fixture.server.on(myStatus, HubFixture::json(R"({"success":true,"accesses":[{"status":"revoked","requires_activation":true}]})"));
        fixture.open(QSize(650, 800));
        fixture.waitLoaded();
        QWidget *card = fixture.find(QStringLiteral("hubStaffCard_0"));
        QVERIFY(!card->findChild<QLineEdit *>());
        QCOMPARE(testing::findByName<QLabel>(card, QStringLiteral("gateNote"))->text(),
                 QStringLiteral("Кабинет закрыт. После перевыпуска нового ключа здесь автоматически появится поле ввода."));
    }

    void theParentCardCountsChildrenAndKeepsARefusedKey()
    {
        ScreenFixture fixture;
        fixture.signIn(21, QStringLiteral("parent"));
        fixture.server.on(parentChildren, HubFixture::json(R"(Warning: x
[{"id":1},{"id":2},3,{"id":4}])", 500));
        fixture.server.on(redeemInvite, HubFixture::json(R"({"success":"true","message":"Код устарел"})"));
        fixture.open();
        fixture.waitLoaded();
        auto *card = fixture.find<WorkspaceParentAccessCard>(QStringLiteral("hubParentCard"));
        QTRY_VERIFY(!card->isLoading());
        QCOMPARE(testing::findByName<QLabel>(card, QStringLiteral("parentSubtitle"))->text(), QStringLiteral("3 ребёнка подключено"));
        QCOMPARE(testing::orderedBody(fixture.server.lastRequest(parentChildren)).value(QStringLiteral("parent_user_id")).toInteger(), 21);

        auto *field = testing::findByName<QLineEdit>(card, QStringLiteral("parentKeyField"));
        testing::typeInto(field, QStringLiteral(" PARENT-77 "));
        testing::click(testing::findByName<QPushButton>(card, QStringLiteral("parentRedeemButton")));
        QTRY_COMPARE(card->error(), QStringLiteral("Код устарел"));
        QCOMPARE(field->text(), QStringLiteral(" PARENT-77 "));
        QCOMPARE(testing::orderedBody(fixture.server.lastRequest(redeemInvite)).value(QStringLiteral("invite_code")).toString(),
                 QStringLiteral("PARENT-77"));
        QCOMPARE(card->children().size(), 3);
    }

    void parentReplies_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("children");
        QTest::newRow("status SUCCESS with nested items") << HubFixture::json(R"({"status":"SUCCESS","data":{"items":[{"id":1}]}})")
                                                         << QString() << 1;
        QTest::newRow("refused") << HubFixture::json(R"({"success":false,"error":"Нет связи"})") << QStringLiteral("Нет связи") << 0;
        QTest::newRow("html") << ScriptedReply::html() << QStringLiteral("Не удалось проверить родительский доступ") << 0;
        QTest::newRow("success as text") << HubFixture::json(R"({"success":"true"})")
                                         << QStringLiteral("Не удалось проверить родительский доступ") << 0;
        QTest::newRow("invalid utf-8") << HubFixture::json("{\"children\":[{\"n\":\"\xff\"}]}")
                                       << QStringLiteral("Ошибка подключения: ответ сервера не в кодировке UTF-8") << 0;
    }

    void parentReplies()
    {
        QFETCH(ScriptedReply, reply);
        ScreenFixture fixture;
        fixture.signIn(21, QStringLiteral("parent"));
        fixture.server.on(parentChildren, reply);
        WorkspaceParentAccessCard card(false);
        QTRY_VERIFY(!card.isLoading());
        QCOMPARE(card.error(), HUB_FETCH(QString, error));
        QCOMPARE(card.children().size(), HUB_FETCH(int, children));
    }

    void aParentCardWithoutAUserSaysSoOnRedeem()
    {
        ScreenFixture fixture;
        WorkspaceParentAccessCard card(true);
        QTRY_VERIFY(!card.isLoading());
        QCOMPARE(card.error(), QStringLiteral("Не найден пользователь"));
        testing::typeInto(testing::findByName<QLineEdit>(&card, QStringLiteral("parentKeyField")), QStringLiteral("PARENT-1"));
        testing::click(testing::findByName<QPushButton>(&card, QStringLiteral("parentRedeemButton")));
        QCOMPARE(card.error(), QStringLiteral("Не найден пользователь"));
        QCOMPARE(fixture.server.requestCount(redeemInvite), 0);
    }

    void childrenLabels_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        QTest::newRow("0") << 0 << QStringLiteral("Введите Parent Key, выданный клубом");
        QTest::newRow("1") << 1 << QStringLiteral("1 ребёнок подключён");
        QTest::newRow("4") << 4 << QStringLiteral("4 ребёнка подключено");
        QTest::newRow("5") << 5 << QStringLiteral("5 детей подключено");
        QTest::newRow("21") << 21 << QStringLiteral("21 детей подключено");
    }

    void childrenLabels()
    {
        QFETCH(int, count);
        QCOMPARE(WorkspaceParentAccessCard::childrenLabel(count), HUB_FETCH(QString, label));
    }

    // The sign-in mark's border is 0.8 wide at every size: rendered ten times finer, the
    // border is eight device pixels across at the left edge's middle.
    void theSignInMarkKeepsAThinBorder_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("narrow, 34") << QSize(600, 800);
        QTest::newRow("wide, 40") << QSize(1200, 800);
    }

    void theSignInMarkKeepsAThinBorder()
    {
        ScreenFixture fixture;
        fixture.showRoute(QStringLiteral("/login_screen"), HUB_FETCH(QSize, window));
        QWidget *mark = fixture.find(QStringLiteral("loginMark"));
        QVERIFY(mark);
        QImage image(mark->size() * 10, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(10);
        image.fill(Qt::transparent);
        mark->render(&image);
        const int row = image.height() / 2;
        const QColor border(0xB9, 0xDF, 0xCE);
        int run = 0;
        for (int x = 0; x < image.width() / 4; ++x) {
            const QColor pixel = image.pixelColor(x, row);
            const int distance = std::abs(pixel.red() - border.red()) + std::abs(pixel.green() - border.green())
                + std::abs(pixel.blue() - border.blue());
            if (pixel.alpha() > 200 && distance < 24)
                ++run;
        }
        QCOMPARE(run, 8);
    }
};

VELMORANDA_TEST(WorkspaceHubScreenTest)
#include "workspace_hub_screen_test.moc"
