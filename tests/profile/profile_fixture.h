#pragma once

#include "tests/support/platform_doubles.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"

#include <QList>
#include <QSize>
#include <QStringList>
#include <QWidget>

class ProfileScreen;
class QAbstractButton;
class QDialog;

namespace toolkit {
class Navigator;
}

namespace profile_testing {

// The stored sign-in of a user: id 7, the given role, names and e-mail.
struct StoredUser
{
    qint64 id = 7;
    QString role;
    QString firstName = QStringLiteral("Анна");
    QString lastName = QStringLiteral("Петрова");
    QString email = QStringLiteral("anna@club.ru");
};

void storeUser(platform::KeyValueStore &store, const StoredUser &user);
void storeUser(testing::TemporaryPreferences &prefs, const StoredUser &user);

// A route shown in a window over fresh preferences, the addresses pointed at a scripted server.
struct RouteFixture
{
    explicit RouteFixture(QSize size = QSize(1280, 860));
    ~RouteFixture();

    // Opens `route` as the only route and shows the window.
    void open(const QString &route);

    template <class T>
    T *find(const QString &name) const;
    QString noticeTitle() const;
    QString noticeMessage() const;
    // The visible widgets of this name (pages rebuilt for another layout are left out).
    QList<QWidget *> visible(const QString &objectName) const;
    // The confirmation dialog on screen, or null.
    QDialog *openDialog() const;
    // Clicks the confirm or cancel button of the open confirmation dialog.
    bool answerDialog(bool confirm) const;

    testing::TemporaryPreferences prefs;
    testing::TemporaryEndpoints endpoints;
    testing::ScriptedHttpServer server;
    toolkit::Navigator *navigator = nullptr;
    QWidget *window = nullptr;
    QSize size;
};

template <class T>
T *RouteFixture::find(const QString &name) const
{
    const QList<T *> all = window ? window->findChildren<T *>(name) : QList<T *>();
    for (T *widget : all) {
        if (widget->isVisible())
            return widget;
    }
    return all.isEmpty() ? nullptr : all.first();
}

// The profile route.
struct ProfileFixture : RouteFixture
{
    explicit ProfileFixture(const StoredUser &user, QSize size = QSize(1280, 860));

    ProfileScreen *screen() const;
    // The titles of the services menu, in order.
    QStringList menuTitles() const;
    QAbstractButton *menuEntry(const QString &title) const;
};

// The URL opener double of the shared test support.
using testing::RecordingUrlOpener;

} // namespace profile_testing
