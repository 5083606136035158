#include "tests/sign_up/sign_up_fixture.h"

#include "core/services/push_service.h"
#include "core/utils/pref_utils.h"
#include "platform/sqlite_key_value_store.h"
#include "presentation/sign_up_screen/controller/sign_up_controller.h"
#include "presentation/sign_up_screen/sign_up_screen.h"
#include "routes/app_routes.h"
#include "tests/support/test_helpers.h"
#include "toolkit/dependency_registry.h"
#include "toolkit/navigator.h"
#include "toolkit/snack_bar.h"

namespace sign_up_testing {

RouteRecorder::RouteRecorder(toolkit::Navigator *navigator)
{
    navigator->addObserver(&m_observer);
    QObject::connect(&m_observer, &toolkit::RouteObserver::didPush, &m_observer,
                     [this, navigator](const toolkit::RouteInfo &route, const toolkit::RouteInfo &) {
                         opened.append({route.name, route.arguments, navigator->routeNames()});
                     });
}

SignUpFixture::SignUpFixture(QSize size, bool pushReady)
    : push(pushReady)
{
    PushService::releaseInstance();
    toolkit::DependencyRegistry::instance().remove<SignUpController>();
    endpoints.pointAt(server.baseUrl());
    navigator = new toolkit::Navigator(AppRoutes::pages());
    navigator->setAnimationsEnabled(false);
    navigator->offAllNamed(QStringLiteral("/login_screen"));
    navigator->pushNamed(QStringLiteral("/sign_up_screen"));
    window = testing::showInWindow(navigator, size);
    routes = std::make_unique<RouteRecorder>(navigator);
}

SignUpFixture::~SignUpFixture()
{
    routes.reset();
    delete window;
    PushService::releaseInstance();
}

SignUpScreen *SignUpFixture::screen() const
{
    return qobject_cast<SignUpScreen *>(navigator->currentPage());
}

SignUpController *SignUpFixture::controller() const
{
    auto &registry = toolkit::DependencyRegistry::instance();
    return registry.isRegistered<SignUpController>() ? registry.find<SignUpController>() : nullptr;
}

toolkit::SnackBar *SignUpFixture::notice() const
{
    return toolkit::SnackBar::current(window);
}

QString SignUpFixture::noticeTitle() const
{
    return notice() ? notice()->title() : QString();
}

QString SignUpFixture::noticeMessage() const
{
    return notice() ? notice()->message() : QString();
}

bool SignUpFixture::noticeAtBottom() const
{
    const toolkit::SnackBar *bar = notice();
    return bar && bar->geometry().bottom() + 1 == window->height() - 12;
}

void SignUpFixture::seedPreviousSession()
{
    prefs.set(PrefUtils::prefixed(u"signIn"), true);
    prefs.set(PrefUtils::prefixed(u"userId"), QVariant::fromValue<qlonglong>(7));
    prefs.set(PrefUtils::prefixed(u"userRole"), QStringLiteral("coach"));
    prefs.set(PrefUtils::prefixed(u"userFirstName"), QStringLiteral("Пётр"));
    prefs.set(PrefUtils::prefixed(u"teamId"), QVariant::fromValue<qlonglong>(3));
    prefs.set(PrefUtils::prefixed(u"userClubId"), QVariant::fromValue<qlonglong>(11));
    prefs.set(PrefUtils::prefixed(u"agreedEula"), true);
}

QVariantMap SignUpFixture::storeSnapshot()
{
    return testing::storeValues(prefs.store());
}

void SignUpFixture::fillRegistration(const QString &firstName, const QString &lastName, const QString &email,
                                     const QString &password)
{
    SignUpController *page = controller();
    page->firstNameController()->set(firstName);
    page->lastNameController()->set(lastName);
    page->emailController()->set(email);
    page->passwordController()->set(password);
}

void SignUpFixture::fillClub(const QString &name, const QString &description, const QString &address,
                             const QString &email, const QString &password, bool consent)
{
    SignUpController *page = controller();
    page->clubNameController()->set(name);
    page->clubDescriptionController()->set(description);
    page->clubAddressController()->set(address);
    page->clubEmailController()->set(email);
    page->clubPasswordController()->set(password);
    page->clubTermsAccepted()->set(consent);
}

} // namespace sign_up_testing
