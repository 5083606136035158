#include "presentation/club_workspace/zad_press_assistant_screen.h"

#include <QVariantMap>

ZadPressAssistantScreen::ZadPressAssistantScreen(qint64 userId, qint64 clubId, qint64 teamId, QString clubName,
                                                 QString teamName, QString sport, QWidget *parent)
    : PlaceholderPage(QStringLiteral("ZadPressAssistantScreen"), QString(),
                      QVariantMap{{QStringLiteral("userId"), userId},
                                  {QStringLiteral("clubId"), clubId},
                                  {QStringLiteral("teamId"), teamId},
                                  {QStringLiteral("clubName"), clubName},
                                  {QStringLiteral("teamName"), teamName},
                                  {QStringLiteral("sport"), sport}},
                      parent)
    , m_userId(userId)
    , m_clubId(clubId)
    , m_teamId(teamId)
    , m_clubName(std::move(clubName))
    , m_teamName(std::move(teamName))
    , m_sport(std::move(sport))
{
}
