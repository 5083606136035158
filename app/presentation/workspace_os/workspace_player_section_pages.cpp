#include "presentation/workspace_os/workspace_player_section_browser.h"
#include "presentation/workspace_os/workspace_player_section_document.h"

#include <QCborValue>
#include <QVariantMap>

namespace {

QString sectionName(WorkspacePlayerSection section)
{
    static const char *const names[] = {"card", "diary", "readiness", "activity",
                                        "matches", "testing", "health", "documents"};
    return QString::fromLatin1(names[int(section)]);
}

QVariantMap describePlayer(const QCborMap &player, qint64 clubId, qint64 teamId, WorkspacePlayerSection section,
                           qint64 userId)
{
    return {
        {QStringLiteral("player"), QCborValue(player).toVariant()},
        {QStringLiteral("clubId"), clubId},
        {QStringLiteral("teamId"), teamId},
        {QStringLiteral("section"), sectionName(section)},
        {QStringLiteral("userId"), userId},
    };
}

} // namespace

WorkspacePlayerSectionBrowser::WorkspacePlayerSectionBrowser(Inputs inputs, QWidget *parent)
    : PlaceholderPage(QStringLiteral("WorkspacePlayerSectionBrowser"), QString(),
                      [&inputs] {
                          QVariantMap described = describePlayer(inputs.player, inputs.clubId, inputs.teamId,
                                                                 inputs.section, inputs.userId);
                          described.insert(QStringLiteral("teamName"), inputs.teamName);
                          described.insert(QStringLiteral("createNote"), inputs.createNote);
                          return described;
                      }(),
                      parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("workspacePlayerSectionBrowser"));
}

WorkspacePlayerSectionDocument::WorkspacePlayerSectionDocument(Inputs inputs, QWidget *parent)
    : PlaceholderPage(QStringLiteral("WorkspacePlayerSectionDocument"), QString(),
                      describePlayer(inputs.player, inputs.clubId, inputs.teamId, inputs.section, inputs.userId),
                      parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("workspacePlayerSectionDocument"));
}
