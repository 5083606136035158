#pragma once

#include "toolkit/observable.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QComboBox;
class QFrame;
class QScrollArea;
class SignUpController;

namespace account_widgets {
class FormTextField;
} // namespace account_widgets

namespace sign_up_screen_detail {
enum class Glyph;
class ClubApplicationSheet;
} // namespace sign_up_screen_detail

// Where a new person creates an account (names, e-mail, password and role) and where a club
// or sports school applies for an organisation account through a dialog. The texts and flags
// live in the route's controller; the screen keeps only the consent of the person form.
class SignUpScreen : public QWidget
{
    Q_OBJECT

public:
    enum class Layout {
        SingleColumn, // below 700 logical pixels of width
        WideMedium,   // from 700
        WideLarge,    // from 980
    };
    static Layout layoutForWidth(int availableWidth);
    // The club dialog is compact in windows narrower than this.
    static constexpr int compactDialogBelow = 700;

    struct RoleOption
    {
        QString label;
        QString code;
    };
    // The roles the form offers, in the order it lists them.
    static const QList<RoleOption> &roleOptions();

    explicit SignUpScreen(QWidget *parent = nullptr);
    ~SignUpScreen() override;

    Layout currentLayout() const { return m_layout; }
    SignUpController *controller() const;
    // The consent of the person registration form.
    toolkit::Observable<bool> &termsAccepted() { return m_termsAccepted; }
    // The club application dialog while it is open, else null.
    QWidget *clubApplicationSheet() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void fitToSize();
    QWidget *buildWideRegistration(bool isLarge);
    QWidget *buildMobileRegistration();
    QWidget *buildRegistrationIntro(bool isLarge);
    QWidget *buildRegistrationFormPane();
    QWidget *buildRegistrationMobileInfo();
    QWidget *buildRegistrationFooter(bool centred);
    QWidget *buildRoleInfo(sign_up_screen_detail::Glyph glyph, const QString &description, const QString &title);
    QWidget *buildClubCtaBanner();
    QWidget *buildAlreadyHaveAccount();
    QWidget *buildRoleDropdown();
    QWidget *buildParentAccessHint();
    void refreshRole();

    void openClubApplicationSheet();
    void refreshClubApplicationSheet();
    QWidget *buildClubApplicationWide();
    QWidget *buildClubApplicationMobile();
    QWidget *buildClubApplicationInfoRow(sign_up_screen_detail::Glyph glyph, const QString &text);
    QWidget *buildClubApplicationForm(bool compact);
    QWidget *closeButton();

    void onRegisterPressed();
    QCoro::Task<> onClubSubmitPressed();
    void showConsentRequired(const QString &message);
    void openUrl(const QString &sitePath);
    void goBack();

    QPointer<SignUpController> m_controller;
    toolkit::Observable<bool> m_termsAccepted{false};

    Layout m_layout = Layout::SingleColumn;
    QScrollArea *m_scroll = nullptr;
    QScrollArea *m_formScroll = nullptr;
    QWidget *m_card = nullptr;
    QWidget *m_form = nullptr;
    QList<account_widgets::FormTextField *> m_registrationFields;
    QComboBox *m_roleDropdown = nullptr;
    QWidget *m_parentHint = nullptr;

    QPointer<sign_up_screen_detail::ClubApplicationSheet> m_clubSheet;
    QList<QPointer<account_widgets::FormTextField>> m_clubFields;
};
