#pragma once

#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

namespace toolkit {
class Navigator;
}

namespace periphery_testing {

// The application's route table in a shown window over fresh preferences, the server
// addresses pointed at a scripted server.
struct RouteFixture
{
    explicit RouteFixture(QSize size = QSize(1000, 800));
    ~RouteFixture();

    // Opens `route` as the only route.
    void open(const QString &route);
    // Pushes a page over an empty first page.
    void push(QWidget *page);
    void storeUserId(qint64 id);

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
    QPointer<QWidget> window;
    QSize size;
};

} // namespace periphery_testing
