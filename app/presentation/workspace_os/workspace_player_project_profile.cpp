#include "presentation/workspace_os/workspace_player_project_profile.h"

#include "core/json/json_value.h"
#include "core/network/endpoints.h"
#include "core/theme/app_typography.h"
#include "presentation/workspace_os/workspace_project_palette.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString text(const QCborMap &player, json::Keys keys)
{
    return json::presentText(json::firstPresent(player, keys)).trimmed();
}

QString joined(const QStringList &parts, const QString &separator)
{
    QStringList shown;
    std::copy_if(parts.begin(), parts.end(), std::back_inserter(shown), [](const QString &part) { return !part.isEmpty(); });
    return shown.join(separator);
}

} // namespace

QString PlayerProjectProfile::name(const QCborMap &player)
{
    const QString name =
        joined({text(player, {u"last_name", u"lastname"}), text(player, {u"first_name", u"firstname"})}, u" "_s);
    if (!name.isEmpty())
        return name;
    const QString full = text(player, {u"full_name", u"fullName", u"name"});
    return full.isEmpty() ? u"Игрок"_s : full;
}

QString PlayerProjectProfile::position(const QCborMap &player)
{
    return text(player, {u"position", u"role_on_field", u"amplua"});
}

QString PlayerProjectProfile::number(const QCborMap &player)
{
    return text(player, {u"number", u"shirt_number", u"player_number"});
}

QString PlayerProjectProfile::photo(const QCborMap &player)
{
    return text(player, {u"photo", u"photo_url", u"avatar"});
}

QString PlayerProjectProfile::headerLine(const QCborMap &player, const QString &teamName)
{
    const QString shirt = number(player);
    return joined({teamName.trimmed(), position(player), shirt.isEmpty() ? QString() : u"№"_s + shirt}, u" · "_s);
}

QString PlayerProjectProfile::absolutePhoto(const QString &photo)
{
    const QString path = photo.trimmed();
    if (path.isEmpty())
        return {};
    if (path.startsWith(u"http://") || path.startsWith(u"https://"))
        return path;
    const QString base = Endpoints::apiBase();
    if (path.startsWith(u'/'))
        return base + path;
    if (path.startsWith(u"uploads/"))
        return base + u'/' + path;
    return base + u"/uploads/"_s + path;
}

QList<int> PlayerProjectProfile::mosaicDots(int position)
{
    QList<int> dots{4, position % 9, (2 * position + 1) % 9};
    std::sort(dots.begin(), dots.end());
    dots.erase(std::unique(dots.begin(), dots.end()), dots.end());
    return dots;
}

namespace player_project {

namespace {

PhotoInitialsAvatar::Look roundLook(qreal size)
{
    PhotoInitialsAvatar::Look look;
    look.size = size;
    look.cornerRadius = size / 2;
    look.fill = WorkspaceProjectPalette::paleGreen;
    look.textColor = WorkspaceProjectPalette::accentGreen;
    look.font = AppTypography::menuTitle(WorkspaceProjectPalette::accentGreen).font();
    return look;
}

} // namespace

PlayerAvatar::PlayerAvatar(const QString &photo, const QString &name, qreal size, QWidget *parent)
    : PhotoInitialsAvatar(PlayerProjectProfile::absolutePhoto(photo), name, roundLook(size), parent)
{
}

} // namespace player_project
