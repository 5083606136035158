#pragma once

#include "tests/support/push_doubles.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/route_observer.h"

#include <QList>
#include <QSize>
#include <QStringList>
#include <QVariant>

#include <memory>

class SignUpController;
class SignUpScreen;

namespace toolkit {
class Navigator;
class SnackBar;
} // namespace toolkit

namespace sign_up_testing {

inline const QString registerPath = QStringLiteral("/api/register.php");
inline const QString registerClubPath = QStringLiteral("/api/register_club.php");

// One route as it was opened: its name, its arguments and the whole stack right then.
struct OpenedRoute
{
    QString name;
    QVariant arguments;
    QStringList stack;
};

// The routes a navigator opens, in order.
class RouteRecorder
{
public:
    explicit RouteRecorder(toolkit::Navigator *navigator);

    QList<OpenedRoute> opened;

private:
    toolkit::RouteObserver m_observer;
};

// The sign-up route over the login route in a shown window, with fresh preferences, a
// registration server and push doubles; the push service is made anew.
struct SignUpFixture
{
    explicit SignUpFixture(QSize size = QSize(1200, 800), bool pushReady = true);
    ~SignUpFixture();

    SignUpScreen *screen() const;
    // The route's controller; null once the route is gone.
    SignUpController *controller() const;

    template <class T>
    T *find(const QString &name) const
    {
        return testing::findByName<T>(window, name);
    }

    toolkit::SnackBar *notice() const;
    QString noticeTitle() const;
    QString noticeMessage() const;
    // The notice sits at the bottom of the window, 12 px from its edge.
    bool noticeAtBottom() const;

    // A session of someone who signed in before, and the device-level choices beside it.
    void seedPreviousSession();
    QVariantMap storeSnapshot();

    void fillRegistration(const QString &firstName, const QString &lastName, const QString &email,
                          const QString &password);
    void fillClub(const QString &name, const QString &description, const QString &address, const QString &email,
                  const QString &password, bool consent = true);

    testing::TemporaryPreferences prefs;
    testing::TemporaryEndpoints endpoints;
    testing::ScriptedHttpServer server;
    testing::PushDoubles push;
    toolkit::Navigator *navigator = nullptr;
    QWidget *window = nullptr;
    std::unique_ptr<RouteRecorder> routes;
};

} // namespace sign_up_testing
