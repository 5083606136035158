#include "presentation/player_screen/player_dashboard_screen.h"

#include <QVariantMap>

PlayerDashboardScreen::PlayerDashboardScreen(qint64 teamId, QString teamName, qint64 userId,
                                             std::optional<QString> teamLogoUrl, QWidget *parent)
    : PlaceholderPage(QStringLiteral("PlayerDashboardScreen"), QString(),
                      QVariantMap{{QStringLiteral("teamId"), teamId},
                                  {QStringLiteral("teamName"), teamName},
                                  {QStringLiteral("userId"), userId},
                                  {QStringLiteral("teamLogoUrl"), teamLogoUrl ? QVariant(*teamLogoUrl) : QVariant()}},
                      parent)
    , m_teamId(teamId)
    , m_teamName(std::move(teamName))
    , m_userId(userId)
    , m_teamLogoUrl(std::move(teamLogoUrl))
{
}
