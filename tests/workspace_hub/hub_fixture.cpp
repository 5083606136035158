#include "tests/workspace_hub/hub_fixture.h"

#include "core/utils/pref_utils.h"
#include "routes/app_routes.h"
#include "tests/support/test_helpers.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/navigator.h"

namespace hub_testing {

HubFixture::HubFixture()
{
    endpoints.pointAt(server.baseUrl());
}

void HubFixture::signIn(qint64 userId, const QString &role, const QString &firstName, const QString &lastName)
{
    PrefUtils::startSession(UserSession{userId, role, firstName, lastName, QStringLiteral("a@club.ru")});
}

testing::ScriptedReply HubFixture::json(const QByteArray &text, int status)
{
    return testing::ScriptedReply::raw(text, "application/json; charset=utf-8", status);
}

void HubFixture::showRoute(const QString &route, QSize size)
{
    navigator = new toolkit::Navigator(AppRoutes::pages());
    navigator->setAnimationsEnabled(false);
    navigator->offAllNamed(route);
    window.reset(testing::showInWindow(navigator, size));
}

void finish(QCoro::Task<> &&task)
{
    auto wrapped = [](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    };
    testing::finishTask(wrapped(std::move(task)));
}

} // namespace hub_testing
