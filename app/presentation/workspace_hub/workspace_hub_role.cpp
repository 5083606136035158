#include "presentation/workspace_hub/workspace_hub_role.h"

#include <initializer_list>

namespace {

bool equalsAny(const QString &text, std::initializer_list<QStringView> values)
{
    for (QStringView value : values) {
        if (text == value)
            return true;
    }
    return false;
}

bool containsAny(const QString &text, std::initializer_list<QStringView> parts)
{
    for (QStringView part : parts) {
        if (text.contains(part))
            return true;
    }
    return false;
}

} // namespace

WorkspaceHubRole::WorkspaceHubRole(const QString &role)
    : m_normalized(role.trimmed().toLower())
{
}

bool WorkspaceHubRole::isClub() const
{
    return equalsAny(m_normalized, {u"club", u"admin", u"клуб"}) || m_normalized.contains(u"club");
}

bool WorkspaceHubRole::isCoach() const
{
    return containsAny(m_normalized, {u"coach", u"trainer", u"тренер"});
}

bool WorkspaceHubRole::isEsportsPlayer() const
{
    return equalsAny(m_normalized, {u"esports_player", u"cyber_player", u"киберспортсмен"})
        || containsAny(m_normalized, {u"esports", u"киберспорт"});
}

bool WorkspaceHubRole::isPlayer() const
{
    return containsAny(m_normalized, {u"player", u"игрок"}) || isEsportsPlayer();
}

bool WorkspaceHubRole::isParent() const
{
    return containsAny(m_normalized, {u"parent", u"родител"});
}
