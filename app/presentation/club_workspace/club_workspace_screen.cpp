#include "presentation/club_workspace/club_workspace_screen.h"

namespace {

QCborMap argumentsOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QCborMap>())
        return value.value<QCborMap>();
    return QCborMap::fromVariantMap(value.toMap());
}

} // namespace

ClubWorkspaceScreen::ClubWorkspaceScreen(const QVariant &routeArguments, QString routeName, QWidget *parent)
    : PlaceholderPage(QStringLiteral("ClubWorkspaceScreen"), std::move(routeName),
                      argumentsOf(routeArguments).toVariantMap(), parent)
    , m_routeArguments(argumentsOf(routeArguments))
{
}
