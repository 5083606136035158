#pragma once

#include "widgets/placeholder_page.h"

#include <QCborMap>

// The club cabinet, not built yet: a labelled page that keeps the route arguments it was
// opened with (a map in the order the opener wrote it).
class ClubWorkspaceScreen : public PlaceholderPage
{
    Q_OBJECT

public:
    explicit ClubWorkspaceScreen(const QVariant &routeArguments, QString routeName = QStringLiteral("/club-workspace"),
                                 QWidget *parent = nullptr);

    const QCborMap &routeArguments() const { return m_routeArguments; }

private:
    QCborMap m_routeArguments;
};
