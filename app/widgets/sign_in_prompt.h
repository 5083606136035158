#pragma once

#include <QWidget>

// Stands where a page would show the signed-in user's data when no user is stored: the page
// sends nothing (a request without the user's id would name nobody's data) and offers the
// sign-in route instead.
class SignInPrompt : public QWidget
{
    Q_OBJECT

public:
    explicit SignInPrompt(const QString &text, QWidget *parent = nullptr);

    static constexpr const char *loginRoute = "/login_screen";
};
