#include "presentation/my_profile_screen/my_profile_screen.h"

#include <QVariantMap>

namespace {

QVariantMap describe(std::optional<qint64> userId, bool isPublicView)
{
    return {{QStringLiteral("userId"), userId ? QVariant(*userId) : QVariant()},
            {QStringLiteral("isPublicView"), isPublicView}};
}

} // namespace

MyProfileScreen::MyProfileScreen(std::optional<qint64> userId, bool isPublicView, QWidget *parent)
    : PlaceholderPage(QStringLiteral("MyProfileScreen"), QStringLiteral("/my_profile_screen"),
                      describe(userId, isPublicView), parent)
    , m_userId(userId)
    , m_isPublicView(isPublicView)
{
}
