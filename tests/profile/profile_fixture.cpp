#include "tests/profile/profile_fixture.h"

#include "core/utils/pref_utils.h"
#include "platform/sqlite_key_value_store.h"
#include "presentation/profile_screen/controller/profile_controller.h"
#include "presentation/profile_screen/profile_screen.h"
#include "routes/app_routes.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/dependency_registry.h"
#include "toolkit/navigator.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPushButton>

namespace profile_testing {

void storeUser(platform::KeyValueStore &store, const StoredUser &user)
{
    if (user.id != 0)
        store.setValue(PrefUtils::prefixed(u"userId"), QVariant::fromValue<qlonglong>(user.id));
    store.setValue(PrefUtils::prefixed(u"signIn"), true);
    store.setValue(PrefUtils::prefixed(u"userRole"), user.role);
    store.setValue(PrefUtils::prefixed(u"userFirstName"), user.firstName);
    store.setValue(PrefUtils::prefixed(u"userLastName"), user.lastName);
    store.setValue(PrefUtils::prefixed(u"userEmail"), user.email);
}

void storeUser(testing::TemporaryPreferences &prefs, const StoredUser &user)
{
    storeUser(prefs.store(), user);
}

RouteFixture::RouteFixture(QSize windowSize)
    : size(windowSize)
{
    toolkit::DependencyRegistry::instance().remove<ProfileController>();
    endpoints.pointAt(server.baseUrl());
}

RouteFixture::~RouteFixture()
{
    delete window;
    toolkit::DependencyRegistry::instance().remove<ProfileController>();
}

void RouteFixture::open(const QString &route)
{
    navigator = new toolkit::Navigator(AppRoutes::pages());
    navigator->setAnimationsEnabled(false);
    navigator->offAllNamed(route);
    window = testing::showInWindow(navigator, size);
}

QString RouteFixture::noticeTitle() const
{
    return testing::noticeTitle(window);
}

QString RouteFixture::noticeMessage() const
{
    return testing::noticeMessage(window);
}

QList<QWidget *> RouteFixture::visible(const QString &objectName) const
{
    QList<QWidget *> shown;
    for (QWidget *widget : window->findChildren<QWidget *>(objectName)) {
        if (widget->isVisible())
            shown.append(widget);
    }
    return shown;
}

QDialog *RouteFixture::openDialog() const
{
    for (auto *dialog : window->findChildren<QDialog *>(QStringLiteral("dialog"))) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

bool RouteFixture::answerDialog(bool confirm) const
{

    for (auto *dialog : window->findChildren<QDialog *>(QStringLiteral("dialog"))) {
        if (!dialog->isVisible())
            continue;
        auto *button = dialog->findChild<QPushButton *>(confirm ? QStringLiteral("dialogConfirm")
                                                                : QStringLiteral("dialogCancel"));
        if (!button)
            return false;
        testing::click(button);
        return true;
    }
    return false;
}

ProfileFixture::ProfileFixture(const StoredUser &user, QSize windowSize)
    : RouteFixture(windowSize)
{
    storeUser(prefs, user);
}

ProfileScreen *ProfileFixture::screen() const
{
    return qobject_cast<ProfileScreen *>(navigator->currentPage());
}

QStringList ProfileFixture::menuTitles() const
{
    QStringList titles;
    for (QWidget *entry : visible(QStringLiteral("profileMenuItem")))
        titles << entry->property("title").toString();
    return titles;
}

QAbstractButton *ProfileFixture::menuEntry(const QString &title) const
{
    for (QWidget *entry : visible(QStringLiteral("profileMenuItem"))) {
        if (entry->property("title").toString() == title)
            return qobject_cast<QAbstractButton *>(entry);
    }
    return nullptr;
}

} // namespace profile_testing
