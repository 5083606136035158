#pragma once

#include "core/json/json_record.h"
#include "core/network/http_response.h"

#include <QCborMap>
#include <QString>

// A reply of the service's JSON API checked against the usual envelope: a JSON object with
// "success" true or "status" "success"/"ok", an error text in "message" or "error". Every
// way of failing (no connection, time limit, HTTP error, HTML page, empty or non-JSON body,
// a JSON value that is not an object, the server's refusal) ends as a failed reply with a
// Russian message for the user.
class ApiReply
{
public:
    enum class Failure {
        None,
        Network,
        Timeout,
        Refused,
        HttpStatus,
        Html,
        Empty,
        NotJson,
        NotObject,
        Rejected, // the envelope said no
    };

    // Checks transport, status, body shape and the envelope.
    static ApiReply fromResponse(const HttpResponse &response);
    // Checks transport, status and body shape only: an object is enough.
    static ApiReply objectFromResponse(const HttpResponse &response);

    bool ok() const { return m_failure == Failure::None; }
    Failure failure() const { return m_failure; }
    int status() const { return m_status; }
    // The reply's object as it came: key order and whole reals kept.
    const QCborMap &object() const { return m_object; }
    JsonRecord record() const { return JsonRecord(m_object); }
    // The server's own text when it gave one, else a Russian text for the failure.
    const QString &message() const { return m_message; }

    // True when the object says success ("success" true/1/"true", or "status" "success"/"ok").
    static bool envelopeSucceeded(const QCborMap &object);
    // The server's error text: "message", else "error"; empty when neither is a text.
    static QString serverMessage(const QCborMap &object);
    static QString messageFor(Failure failure, int status = 0);
    // The Russian text for an exchange that brought no reply at all (no connection, time
    // limit, refused address); empty when a reply came.
    static QString transportMessage(const HttpResponse &response);

private:
    Failure m_failure = Failure::None;
    int m_status = 0;
    QCborMap m_object;
    QString m_message;
};
