#pragma once

#include "core/utils/pref_utils.h"
#include "presentation/home_container_screen/controller/home_container_controller.h"
#include "presentation/home_container_screen/home_container_screen.h"
#include "routes/app_routes.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_helpers.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/dependency_registry.h"
#include "toolkit/navigator.h"
#include "widgets/custom_bottom_bar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>


#include <functional>

namespace home_test {

inline const QString unreadPath = QStringLiteral("/api/get_unread_total.php");

// A reply of the unread endpoint carrying `total`.
inline testing::ScriptedReply totalReply(qint64 total)
{
    return testing::ScriptedReply::raw(QByteArray("{\"success\":true,\"unread_total\":") + QByteArray::number(total)
                                       + QByteArray("}"));
}

// The home container route in a shown window, over fresh preferences and a scripted server,
// on test time. The clock outlives the window, so every timer of the screen goes first.
struct HomeFixture
{
    explicit HomeFixture(const QVariant &arguments, QSize size = QSize(400, 800),
                         std::function<void(HomeFixture &)> prepare = {})
    {
        toolkit::DependencyRegistry::instance().remove<HomeContainerController>();
        // The bar refreshes when the application comes back to the foreground; the window of
        // the previous test leaving must not reach this bar as such a return, so whatever that
        // leaving changed is delivered before the bar exists.
        QCoreApplication::processEvents();
        endpoints.pointAt(server.baseUrl());
        if (prepare)
            prepare(*this);
        navigator = new toolkit::Navigator(AppRoutes::pages());
        navigator->setAnimationsEnabled(false);
        navigator->offAllNamed(QStringLiteral("/home_container_screen"), arguments);
        container = qobject_cast<HomeContainerScreen *>(navigator->currentPage());
        window = testing::showInWindow(navigator, size);
    }

    ~HomeFixture()
    {
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void setUserId(qint64 id) { prefs.set(PrefUtils::prefixed(u"userId"), QVariant::fromValue<qlonglong>(id)); }
    void setCachedTotal(qint64 total)
    {
        prefs.set(QStringLiteral("unread_chats_count"), QVariant::fromValue<qlonglong>(total));
    }

    CustomBottomBar *bar() const { return window->findChild<CustomBottomBar *>(); }
    QAbstractButton *button(const QString &name) const { return testing::findByName<QAbstractButton>(window, name); }
    QLabel *badge() const { return testing::findByName<QLabel>(window, QStringLiteral("bottomBarChatButtonBadge")); }
    // What the chat button's badge shows; empty when it shows none.
    QString badgeText() const { return badge()->isHidden() ? QString() : badge()->text(); }
    int unreadRequests() const { return server.requestCount(unreadPath); }

    // Lets every request sent so far reach the server.
    void settle() { testing::settle(server); }

    testing::ManualClock clock;
    testing::TemporaryPreferences prefs;
    testing::TemporaryEndpoints endpoints;
    testing::ScriptedHttpServer server;
    toolkit::Navigator *navigator = nullptr;
    // Gone once the container forwards to another route.
    QPointer<HomeContainerScreen> container;
    QWidget *window = nullptr;
};

} // namespace home_test
