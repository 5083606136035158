#pragma once

#include "toolkit/observable.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class LoginController;
class QScrollArea;

namespace account_widgets {
class FormTextField;
} // namespace account_widgets

namespace login_screen_detail {
class LoginButton;
class AgreementRow;
class LinkText;
} // namespace login_screen_detail

// Where every user without a session signs in: an identifier (e-mail or login) and a
// password, the one-time agreement to the terms of use and the privacy policy, and the
// way to the registration. A successful sign-in replaces all routes with the workspace hub.
class LoginScreen : public QWidget
{
    Q_OBJECT

public:
    enum class Layout { Mobile, Tablet, Desktop };

    // Desktop from 980 logical pixels of width, tablet from 700, mobile below.
    static Layout layoutForWidth(int availableWidth);

    explicit LoginScreen(QWidget *parent = nullptr);
    ~LoginScreen() override;

    Layout currentLayout() const { return m_layout; }
    bool isLoading() const { return m_isLoading; }
    LoginController *controller() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadAgreement();
    void buildFormPane();
    void rebuild();
    void fitToSize();
    QWidget *buildTwoPanePage(Layout layout);
    QWidget *buildMobilePage();
    void refreshAgreement();
    void refreshPasswordVisibility();
    void setLoading(bool loading);

    void submitLogin();
    QCoro::Task<> onTapLogIn();
    void openUrl(const QString &sitePath);
    void openSignUp();

    QPointer<LoginController> m_controller;
    toolkit::Observable<bool> m_obscurePassword{true};
    toolkit::Observable<bool> m_agreeChecked{false};
    bool m_agreedEula = false;
    bool m_isLoading = false;

    Layout m_layout = Layout::Mobile;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_card = nullptr;
    QWidget *m_formPane = nullptr;
    account_widgets::FormTextField *m_identifierField = nullptr;
    account_widgets::FormTextField *m_passwordField = nullptr;
    login_screen_detail::AgreementRow *m_agreementRow = nullptr;
    login_screen_detail::LoginButton *m_loginButton = nullptr;
    login_screen_detail::LinkText *m_signUpLink = nullptr;
};
