#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// Creates a class (a group of pupils) in one of the acting coach's schools.
class ApiService
{
public:
    // True only when the server answered status 200 with "success" the JSON value true.
    // Every failure (no stored user, no connection, 10 s without a full reply, a body that is
    // not JSON) is false, and nothing is sent without a stored user: the request names the
    // coach by that id alone.
    static QCoro::Task<bool> addClass(QString name, qint64 schoolId, QString sportType);
};
