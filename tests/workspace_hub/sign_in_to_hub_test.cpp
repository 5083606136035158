#include "core/services/push_service.h"
#include "presentation/login_screen/controller/login_controller.h"
#include "tests/support/push_doubles.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "tests/workspace_hub/hub_fixture.h"
#include "toolkit/dependency_registry.h"
#include "toolkit/navigator.h"
#include "widgets/placeholder_page.h"

#include <QAbstractButton>
#include <QCborValue>
#include <QCheckBox>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTest>

using namespace hub_testing;

namespace {

// The sign-in form in a shown window, its server scripted to accept one account.
struct SignInFixture : HubFixture
{
    SignInFixture()
    {
        PushService::releaseInstance();
        toolkit::DependencyRegistry::instance().remove<LoginController>();
        showRoute(QStringLiteral("/login_screen"), QSize(1200, 800));
    }
    ~SignInFixture()
    {
        window.reset();
        PushService::releaseInstance();
    }

    template <class T = QWidget>
    T *find(const QString &name) const { return testing::findByName<T>(window.get(), name); }

    testing::PushDoubles push;
};

} // namespace

class SignInToHubTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row signs in through the form, lands on the hub as the only route, opens one card
    // and checks the page it leads to with its arguments (JSON; empty for none).
    void aSignedInAccountOpensAWorkspaceFromTheHub_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("arguments");
        QTest::newRow("club, its cabinet")
            << QByteArray(R"({"id":55,"role":"club","first_name":"ФК","last_name":"Север","email":"c@club.ru"})")
            << QStringLiteral("hubClubCabinetCard") << QStringLiteral("ClubWorkspaceScreen")
            << QStringLiteral(R"({"mode":"club_workspace","club_id":55})");
        QTest::newRow("coach, own profile")
            << QByteArray(R"({"id":"42","role":" coach ","first_name":"Иван","last_name":null,"email":"i@club.ru"})")
            << QStringLiteral("hubProfileCard") << QStringLiteral("MyProfileScreen")
            << QStringLiteral(R"({"userId":42,"isPublicView":false})");
        QTest::newRow("parent, the family")
            << QByteArray(R"({"id":21,"role":"parent","first_name":"Анна","last_name":"Петрова","email":"a@club.ru"})")
            << QStringLiteral("parentHead") << QStringLiteral("ParentFamilyScreen") << QString();
    }

    void aSignedInAccountOpensAWorkspaceFromTheHub()
    {
        QFETCH(QByteArray, user);
        QFETCH(QString, card);
        QFETCH(QString, screen);
        QFETCH(QString, arguments);
        SignInFixture fixture;
        fixture.server.on(QStringLiteral("/api/login.php"),
                          HubFixture::json(R"({"status":"success","message":"Вход выполнен","user":)" + user + "}"));
        fixture.server.on(esportsStatus, HubFixture::json(R"({"active":false})"));
        fixture.server.on(parentChildren, HubFixture::json(R"({"success":true,"children":[]})"));

        testing::typeInto(fixture.find<QLineEdit>(QStringLiteral("loginIdentifierField")), QStringLiteral("someone@club.ru"));
        testing::typeInto(fixture.find<QLineEdit>(QStringLiteral("loginPasswordField")), QStringLiteral("secret"));
        testing::click(fixture.find<QCheckBox>(QStringLiteral("loginAgreeCheck")));
        testing::click(fixture.find<QAbstractButton>(QStringLiteral("loginButton")));

        QTRY_COMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/workspace_hub_screen")});
        QTRY_VERIFY(fixture.find(card));
        QTRY_VERIFY(fixture.find(card)->isVisible());
        testing::click(fixture.find(card));

        QTRY_COMPARE(fixture.navigator->routeNames().size(), 2);
        QCOMPARE(fixture.navigator->routeNames().first(), QStringLiteral("/workspace_hub_screen"));
        auto *page = qobject_cast<PlaceholderPage *>(fixture.navigator->currentPage());
        QVERIFY(page);
        QCOMPARE(page->screenName(), screen);
        QCOMPARE(QCborValue::fromVariant(page->arguments()).toJsonValue(),
                 arguments.isEmpty() ? QJsonValue() : QJsonDocument::fromJson(arguments.toUtf8()).object());
    }
};

VELMORANDA_TEST(SignInToHubTest)
#include "sign_in_to_hub_test.moc"
