#pragma once

#include "core/network/http_response.h"
#include "presentation/workspace_hub/workspace_hub_data.h"

#include <QCborValue>

#include <qcoro/qcorotask.h>

#include <optional>

// One run of the hub's loading: the user record, the staff status, the clubs' branding, the
// press assignments, the coach's team and the esports direction, one request after another.
// The run works on its own copy of the data, so a run that is overtaken changes nothing.
// Every failure is logged and leaves the fields as the step found them.
class WorkspaceHubLoader
{
public:
    explicit WorkspaceHubLoader(WorkspaceHubData start) : m_data(std::move(start)) {}

    const WorkspaceHubData &data() const { return m_data; }

    // The whole sequence for the stored user (names and role from the preferences first).
    QCoro::Task<> run();

    QCoro::Task<> loadUserFromServer(qint64 userId);
    QCoro::Task<> loadStaffAccesses(qint64 userId);
    QCoro::Task<> loadStaffClubBranding();
    QCoro::Task<> loadPressAssignments(qint64 userId);
    QCoro::Task<> loadAssignedTeamForCoach(qint64 userId);
    QCoro::Task<> loadEsportsDirection(qint64 userId);

    // The staff rows of a status reply: under "accesses", "staff_accesses", "items", "data"
    // or "access", a list or one object (itself holding "accesses" or "items").
    static QList<QCborMap> extractStaffAccesses(const QCborMap &reply);
    // The team rows of a coach reply (a list, or an object holding one).
    static QList<QCborMap> extractTeamRows(const QCborValue &value);
    // The press rows anywhere in a trainer profile, depth first, one per club and team.
    static QList<QCborMap> collectPressRows(const QCborValue &value);

private:
    WorkspaceHubData m_data;
};

namespace workspace_hub {

// A JSON POST to the API (15 s) that asks for JSON back; the reply as it came.
QCoro::Task<HttpResponse> sendJson(QString path, QCborMap body);

// A JSON POST (15 s) whose reply, whatever its status, is a JSON object in strict UTF-8;
// nothing for no reply or any other body. Neither the body nor the reply is logged.
QCoro::Task<std::optional<QCborMap>> postJson(QString path, QCborMap body);

} // namespace workspace_hub
