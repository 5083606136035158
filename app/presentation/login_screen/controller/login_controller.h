#pragma once

#include "core/result.h"
#include "toolkit/observable.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>

struct HttpResponse;
struct UserSession;

// The login page's controller: the texts of the identifier and password fields, which stay
// with it while the page rebuilds, and the sign-in itself.
class LoginController : public QObject
{
    Q_OBJECT

public:
    // The login endpoint may take this long for the whole exchange.
    static constexpr std::chrono::milliseconds requestTimeout{30000};

    explicit LoginController(QObject *parent = nullptr);
    ~LoginController() override;

    toolkit::Observable<QString> *identifierController() const { return m_identifierController; }
    toolkit::Observable<QString> *passwordController() const { return m_passwordController; }

    // The form's checks, run on submit; an empty text means the value passes.
    static QString validateIdentifier(const QString &text);
    static QString validatePassword(const QString &text);

    // Sends the credentials (trimmed) to the login endpoint, stores the session of the user
    // who signed in, in one write, and starts push messaging for that user (a failure of the
    // push start is only logged). Gives the user id, or the message to show the user. Sends
    // nothing when either value is empty after trimming.
    static QCoro::Task<Result<qint64>> signIn(QString identifier, QString password);

    // The request body: "identifier", "email" and "password", in this order.
    static QByteArray requestBody(const QString &identifier, const QString &password);
    // Reads the login endpoint's reply into the session it grants, or the message to show.
    static Result<UserSession> readReply(const HttpResponse &response);

private:
    toolkit::Observable<QString> *m_identifierController = nullptr;
    toolkit::Observable<QString> *m_passwordController = nullptr;
};
