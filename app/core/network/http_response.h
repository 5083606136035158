#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>


// What came back from one HTTP exchange: the status and body, or why there was none.
struct HttpResponse
{
    enum class Error {
        None,
        Network,     // refused, reset, unreachable host, TLS failure, a body cut short
        Timeout,     // the request's own time limit ran out
        Refused,     // the client would not send it (an insecure or invalid address)
    };

    Error error = Error::None;
    QString errorText; // technical detail for the log, never shown as is
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    bool hasReply() const { return error == Error::None; }
    bool isHttpSuccess() const { return hasReply() && status >= 200 && status < 300; }

    QByteArray header(const QByteArray &name) const;
    QString contentType() const;
    // The body as text: its declared charset, UTF-8 when none is declared.
    QString text() const;
    // An HTML page where JSON was expected (a proxy's error page, a PHP fatal error).
    bool looksLikeHtml() const;
};
