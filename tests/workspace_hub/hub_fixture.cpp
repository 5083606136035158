#include "tests/workspace_hub/hub_fixture.h"

#include "core/utils/pref_utils.h"
#include "tests/support/test_helpers.h"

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

void finish(QCoro::Task<> &&task)
{
    auto wrapped = [](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    };
    testing::finishTask(wrapped(std::move(task)));
}

} // namespace hub_testing
