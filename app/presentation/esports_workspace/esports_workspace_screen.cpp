#include "presentation/esports_workspace/esports_workspace_screen.h"

#include <QVariantList>
#include <QVariantMap>

namespace {

template <class T>
QVariant optionalValue(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

QVariant idList(const std::optional<QList<qint64>> &ids)
{
    if (!ids)
        return {};
    QVariantList list;
    for (qint64 id : *ids)
        list << id;
    return list;
}

QVariantMap describe(const EsportsWorkspaceInputs &inputs)
{
    return {{QStringLiteral("clubId"), inputs.clubId},
            {QStringLiteral("userId"), inputs.userId},
            {QStringLiteral("clubName"), inputs.clubName},
            {QStringLiteral("clubImageUrl"), optionalValue(inputs.clubImageUrl)},
            {QStringLiteral("staffAccessId"), optionalValue(inputs.staffAccessId)},
            {QStringLiteral("staffRoleCode"), optionalValue(inputs.staffRoleCode)},
            {QStringLiteral("allowedTeamIds"), idList(inputs.allowedTeamIds)},
            {QStringLiteral("allowedAthleteIds"), idList(inputs.allowedAthleteIds)},
            {QStringLiteral("athleteMode"), inputs.athleteMode}};
}

} // namespace

EsportsWorkspaceScreen::EsportsWorkspaceScreen(EsportsWorkspaceInputs inputs, QWidget *parent)
    : PlaceholderPage(QStringLiteral("EsportsWorkspaceScreen"), QString(), describe(inputs), parent)
    , m_inputs(std::move(inputs))
{
}
