#pragma once

#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"

#include <QString>
#include <QWidget>

namespace toolkit {
class Navigator;
}

namespace account_testing {

// A page shown in a window through the application's navigator, over fresh preferences
// holding the given user (none for 0), the addresses pointed at a scripted server.
struct PageFixture
{
    explicit PageFixture(qint64 userId = 7);
    ~PageFixture();

    // Opens the named route as the only route.
    void openRoute(const QString &route);
    // Pushes a page over an empty first page.
    void push(QWidget *page);

    template <class T = QWidget>
    T *find(const QString &name) const
    {
        return window ? window->findChild<T *>(name) : nullptr;
    }
    QString noticeTitle() const;
    QString noticeMessage() const;

    testing::TemporaryPreferences prefs;
    testing::TemporaryEndpoints endpoints;
    testing::ScriptedHttpServer server;
    toolkit::Navigator *navigator = nullptr;
    QWidget *window = nullptr;
};

} // namespace account_testing
