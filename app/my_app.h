#pragma once

class QWidget;

namespace toolkit {
class Navigator;
}

// The application object: built once with the signed-in flag read at start, it sets the
// application-wide theme, locales and bindings and shows the first route.
class MyApp
{
public:
    static constexpr const char *title = "velmoranda";

    explicit MyApp(bool isSignedIn);

    bool isSignedIn() const { return m_isSignedIn; }
    // "/home_container_screen" for a signed-in start, else "/login_screen".
    const char *initialRoute() const;

    // Creates the navigator inside `root` and opens the first route.
    toolkit::Navigator *build(QWidget *root) const;

private:
    bool m_isSignedIn;
};

// The library's start-up steps: open the preferences store, read the signed-in flag and run
// the application object inside `root`.
toolkit::Navigator *startApplication(QWidget *root);
