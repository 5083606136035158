#include "tests/account_schools/account_fixture.h"

#include "core/utils/pref_utils.h"
#include "routes/app_routes.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/navigator.h"
#include "toolkit/snack_bar.h"

namespace account_testing {

PageFixture::PageFixture(qint64 userId)
{
    endpoints.pointAt(server.baseUrl());
    if (userId != 0)
        prefs.set(PrefUtils::prefixed(u"userId"), QVariant::fromValue<qlonglong>(userId));
}

PageFixture::~PageFixture()
{
    delete window;
}

void PageFixture::openRoute(const QString &route)
{
    navigator = new toolkit::Navigator(AppRoutes::pages());
    navigator->setAnimationsEnabled(false);
    navigator->offAllNamed(route);
    window = testing::showInWindow(navigator, QSize(1024, 768));
}

void PageFixture::push(QWidget *page)
{
    navigator = new toolkit::Navigator({});
    navigator->setAnimationsEnabled(false);
    navigator->offAll(new QWidget());
    window = testing::showInWindow(navigator, QSize(1024, 768));
    navigator->push(page);
}

QString PageFixture::noticeTitle() const
{
    auto *bar = toolkit::SnackBar::current(window);
    return bar ? bar->title() : QString();
}

QString PageFixture::noticeMessage() const
{
    auto *bar = toolkit::SnackBar::current(window);
    return bar ? bar->message() : QString();
}

} // namespace account_testing
