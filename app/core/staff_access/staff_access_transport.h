#pragma once

#include "core/network/http_response.h"

#include <QCborMap>
#include <QString>

#include <qcoro/qcorotask.h>

// What the two staff access clients share of their exchanges; each reads the answer by a rule
// of its own.
namespace staff_access {

// POSTs `body` as JSON to "/api/staff_access/<endpoint>" on the API server, within 18 s.
// Redirects are never followed: a 3xx is the endpoint's answer, and passwords in the body go
// to no other address. Bodies are never logged.
QCoro::Task<HttpResponse> post(QString endpoint, QCborMap body);

// {"success": false, "message": message}
QCborMap failure(const QString &message);
// A copy of `reply` marked as refused: "success" false, "http_status" the status, its own
// "message" kept.
QCborMap refusedWithStatus(QCborMap reply, int status);

// Notes a failed exchange under the clients' tag: the endpoint and the reason, never a body.
void logFailure(const QString &endpoint, const HttpResponse &response);

} // namespace staff_access
