#pragma once

#include "widgets/placeholder_page.h"

#include <optional>

// The player's team dashboard, not built yet: a labelled page that keeps the team, the user
// and the team logo it was created with.
class PlayerDashboardScreen : public PlaceholderPage
{
    Q_OBJECT

public:
    PlayerDashboardScreen(qint64 teamId, QString teamName, qint64 userId, std::optional<QString> teamLogoUrl,
                          QWidget *parent = nullptr);

    qint64 teamId() const { return m_teamId; }
    QString teamName() const { return m_teamName; }
    qint64 userId() const { return m_userId; }
    std::optional<QString> teamLogoUrl() const { return m_teamLogoUrl; }

private:
    qint64 m_teamId;
    QString m_teamName;
    qint64 m_userId;
    std::optional<QString> m_teamLogoUrl;
};
