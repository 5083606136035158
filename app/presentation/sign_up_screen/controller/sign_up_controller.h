#pragma once

#include "toolkit/observable.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>

class QWidget;

// The sign-up page's controller: the texts and flags of the person registration form and of
// the club application form, and the two submissions. A submission checks its form, posts it,
// stores the new account's session and moves the application to the account's first screen;
// every message goes to the user as a notice in the window of the attached view.
class SignUpController : public QObject
{
    Q_OBJECT

public:
    // Each registration request may take this long for the whole exchange.
    static constexpr std::chrono::milliseconds requestTimeout{20000};
    static constexpr int minimumPasswordLength = 6;

    explicit SignUpController(QObject *parent = nullptr);
    // Releases the editable texts with the controller.
    ~SignUpController() override;

    // Person registration.
    toolkit::Observable<QString> *firstNameController() const { return m_firstNameController; }
    toolkit::Observable<QString> *lastNameController() const { return m_lastNameController; }
    toolkit::Observable<QString> *emailController() const { return m_emailController; }
    toolkit::Observable<QString> *passwordController() const { return m_passwordController; }
    toolkit::Observable<bool> *isPasswordHidden() const { return m_isPasswordHidden; }
    // The role code chosen in the form; empty until the page first shows.
    toolkit::Observable<QString> *selectedRole() const { return m_selectedRole; }

    // Club application.
    toolkit::Observable<QString> *clubNameController() const { return m_clubNameController; }
    toolkit::Observable<QString> *clubDescriptionController() const { return m_clubDescriptionController; }
    toolkit::Observable<QString> *clubAddressController() const { return m_clubAddressController; }
    toolkit::Observable<QString> *clubEmailController() const { return m_clubEmailController; }
    toolkit::Observable<QString> *clubPasswordController() const { return m_clubPasswordController; }
    toolkit::Observable<bool> *isClubPasswordHidden() const { return m_isClubPasswordHidden; }
    toolkit::Observable<bool> *clubTermsAccepted() const { return m_clubTermsAccepted; }

    // A submission is in flight; one flag for both, and while it is set both return at once.
    toolkit::Observable<bool> *isLoading() const { return m_isLoading; }

    // The page that shows this controller: its window carries the notices and its navigator
    // takes the application on after a registration.
    void setView(QWidget *view);
    // The club application dialog while it is open; a successful club registration closes it.
    void setOpenDialog(QWidget *dialog);

    // Registers a person with the four registration texts and the chosen role. True once the
    // account exists, its session is stored and the home container replaced every route.
    QCoro::Task<bool> registerUser();
    // Registers a club with the five club texts. True once the account exists, its session
    // is stored, push messaging was started and the personal cabinet replaced every route.
    QCoro::Task<bool> submitClubApplication();

    // Empties the club texts, hides the club password and withdraws the club consent.
    void resetClubForm();

    // The role code for a role code (any letter case) or one of the form's Russian labels;
    // "coach" for anything else.
    static QString getApiRole(const QString &label);

private:
    void notify(const QString &title, const QString &message);

    toolkit::Observable<QString> *m_firstNameController = nullptr;
    toolkit::Observable<QString> *m_lastNameController = nullptr;
    toolkit::Observable<QString> *m_emailController = nullptr;
    toolkit::Observable<QString> *m_passwordController = nullptr;
    toolkit::Observable<bool> *m_isPasswordHidden = nullptr;
    toolkit::Observable<QString> *m_selectedRole = nullptr;
    toolkit::Observable<QString> *m_clubNameController = nullptr;
    toolkit::Observable<QString> *m_clubDescriptionController = nullptr;
    toolkit::Observable<QString> *m_clubAddressController = nullptr;
    toolkit::Observable<QString> *m_clubEmailController = nullptr;
    toolkit::Observable<QString> *m_clubPasswordController = nullptr;
    toolkit::Observable<bool> *m_isClubPasswordHidden = nullptr;
    toolkit::Observable<bool> *m_clubTermsAccepted = nullptr;
    toolkit::Observable<bool> *m_isLoading = nullptr;

    QPointer<QWidget> m_view;
    QPointer<QWidget> m_openDialog;
};
