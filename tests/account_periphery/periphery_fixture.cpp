#include "tests/account_periphery/periphery_fixture.h"

#include "core/utils/pref_utils.h"
#include "routes/app_routes.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/navigator.h"

namespace periphery_testing {

RouteFixture::RouteFixture(QSize windowSize)
    : size(windowSize)
{
    endpoints.pointAt(server.baseUrl());
}

RouteFixture::~RouteFixture()
{
    delete window;
}

void RouteFixture::open(const QString &route)
{
    navigator = new toolkit::Navigator(AppRoutes::pages());
    navigator->setAnimationsEnabled(false);
    window = testing::showInWindow(navigator, size);
    navigator->offAllNamed(route);
}

void RouteFixture::push(QWidget *page)
{
    navigator = new toolkit::Navigator({});
    navigator->setAnimationsEnabled(false);
    navigator->offAll(new QWidget());
    window = testing::showInWindow(navigator, size);
    navigator->push(page);
}

void RouteFixture::storeUserId(qint64 id)
{
    prefs.set(PrefUtils::prefixed(u"userId"), QVariant::fromValue<qlonglong>(id));
}

QString RouteFixture::noticeTitle() const
{
    return testing::noticeTitle(window);
}

QString RouteFixture::noticeMessage() const
{
    return testing::noticeMessage(window);
}

} // namespace periphery_testing
