#include "my_app.h"

#include "core/theme/app_fonts.h"
#include "core/utils/initial_bindings.h"
#include "core/utils/pref_utils.h"
#include "core/utils/route_observer.h"
#include "localization/app_localization.h"
#include "routes/app_routes.h"
#include "theme/theme_helper.h"
#include "toolkit/navigator.h"

#include <QApplication>
#include <QLayout>
#include <QLocale>
#include <QWidget>

MyApp::MyApp(bool isSignedIn)
    : m_isSignedIn(isSignedIn)
{
}

const char *MyApp::initialRoute() const
{
    return m_isSignedIn ? AppRoutes::homeContainerScreen : AppRoutes::loginScreen;
}

toolkit::Navigator *MyApp::build(QWidget *root) const
{
    if (QWidget *window = root->window())
        window->setWindowTitle(QString::fromLatin1(title));
    AppLocalization::setCurrentLocale(QLocale::system());
    // The look every screen inherits: the kit's fonts, then the theme's palette and style sheet.
    AppFonts::install();
    theme().applyTo(qobject_cast<QApplication *>(QCoreApplication::instance()));
    InitialBindings().dependencies();

    auto *navigator = new toolkit::Navigator(AppRoutes::pages(), root);
    navigator->addObserver(&routeObserver());
    if (root->layout())
        root->layout()->addWidget(navigator);
    navigator->offAllNamed(QString::fromLatin1(initialRoute()));
    return navigator;
}

toolkit::Navigator *startApplication(QWidget *root)
{
    Q_ASSERT_X(qobject_cast<QApplication *>(QCoreApplication::instance()), "startApplication",
               "the widget application must exist before the library runs");
    // Russian and English month and weekday names come with QLocale; touching both locales
    // here makes them ready before the first screen.
    QLocale(QLocale::Russian, QLocale::Russia).monthName(1);
    QLocale(QLocale::English, QLocale::UnitedStates).monthName(1);
    PrefUtilsInstanceCompat::init();
    const bool signedIn = PrefUtils::getIsSignIn();
    return MyApp(signedIn).build(root);
}
