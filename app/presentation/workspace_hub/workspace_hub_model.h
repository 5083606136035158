#pragma once

#include "presentation/workspace_hub/workspace_hub_data.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <optional>

// The hub's state: the account data, whether a load is under way, the Staff Key activation
// and the refresh of the esports direction. Loads may overlap (a reload while the first load
// runs): the run started last decides, whatever order the replies come in.
class WorkspaceHubModel : public QObject
{
    Q_OBJECT

public:
    explicit WorkspaceHubModel(QObject *parent = nullptr);

    const WorkspaceHubData &data() const { return m_data; }
    bool isLoading() const { return m_loading; }

    // One load of everything; loading stays on until the latest run ends.
    QCoro::Task<> load();
    // Shows the loading state again and loads everything anew.
    QCoro::Task<> reloadAccesses();
    // Sends a Staff Key; on acceptance reloads everything and gives nothing, otherwise the
    // text to show. The key is never logged.
    QCoro::Task<std::optional<QString>> activateStaffKey(QString key);
    // Asks the club's esports direction again (after the club cabinet closed).
    QCoro::Task<> refreshEsportsDirection();

Q_SIGNALS:
    void changed();

private:
    WorkspaceHubData m_data;
    bool m_loading = true;
    quint64 m_latestRun = 0;
};
