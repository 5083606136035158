#include "presentation/training_graphics/tg_analytics_object_library.h"

#include "core/network/endpoints.h"
#include "presentation/training_graphics/tg_analytics_assets.h"

#include <QSet>

namespace {

const QString stampFolder = QStringLiteral("assets/training/stamps/");

constexpr quint32 keeperRing = 0xFF0EA5E9;
constexpr quint32 fieldPlayerRing = 0xFF00A750;

// The first of the keys whose value, as trimmed text, is neither empty nor "null".
QString field(const QVariantMap &map, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QString value = map.value(QString::fromLatin1(key)).toString().trimmed();
        if (!value.isEmpty() && value.toLower() != u"null")
            return value;
    }
    return {};
}

QString propName(const QString &baseName)
{
    static const QHash<QString, QString> names = {
        {u"cap"_qs, u"Фишка"_qs},
        {u"cone"_qs, u"Конус"_qs},
        {u"dummy"_qs, u"Манекен"_qs},
        {u"flag_feet"_qs, u"Флаг на основании"_qs},
        {u"flag"_qs, u"Флаг"_qs},
        {u"front"_qs, u"Барьер"_qs},
        {u"ladder"_qs, u"Координационная лестница"_qs},
        {u"landscape"_qs, u"Горизонтальный маркер"_qs},
        {u"neutral"_qs, u"Нейтральный игрок"_qs},
        {u"pole"_qs, u"Стойка"_qs},
        {u"ring"_qs, u"Кольцо"_qs},
    };
    return names.value(baseName, baseName);
}

QString poseWord(const QString &baseName)
{
    static const QHash<QString, QString> words = {
        {u"run"_qs, u"бег"_qs},
        {u"pass"_qs, u"передача"_qs},
        {u"stand"_qs, u"позиция"_qs},
        {u"jump"_qs, u"прыжок"_qs},
        {u"goalkeeper"_qs, u"вратарь"_qs},
    };
    return words.value(baseName, baseName);
}

QList<TgAnalyticsObjectSpec> props()
{
    const QString category = QStringLiteral("Тактика");
    return {
        {u"velmoranda://ball"_qs, u"Мяч"_qs, category, 40, 0xFF17201B, {}},
        {u"velmoranda://chip"_qs, u"Фишка"_qs, category, 34, 0xFFF6C445, {}},
        {u"velmoranda://cone"_qs, u"Конус"_qs, category, 44, 0xFFFF8A00, {}},
        {u"velmoranda://dummy"_qs, u"Манекен"_qs, category, 66, 0xFF17201B, {}},
        {u"velmoranda://goal"_qs, u"Ворота"_qs, category, 94, 0xFFCBD5E1, {}},
    };
}

} // namespace

QList<TgAnalyticsObjectSpec> TgAnalyticsObjectLibrary::objects(const QList<QVariantMap> &players)
{
    QList<TgAnalyticsObjectSpec> list;
    for (int i = 0; i < players.size(); ++i)
        list.append(playerSpec(players.at(i), i));
    list.append(props());
    if (players.isEmpty()) {
        list.append({u"velmoranda://player-avatar?name=Игрок&number=7&ring=4278236992"_qs,
                     u"Игрок без привязки"_qs, u"Состав"_qs, 70, 0xFF00A750,
                     u"Состав команды не передан"_qs});
    }
    for (const QString &path : boardStampPaths())
        list.append(boardStampSpec(path));
    return list;
}

QStringList TgAnalyticsObjectLibrary::categories(const QList<TgAnalyticsObjectSpec> &objects)
{
    QStringList result{allCategory};
    QSet<QString> seen;
    for (const TgAnalyticsObjectSpec &spec : objects) {
        if (!seen.contains(spec.category)) {
            seen.insert(spec.category);
            result.append(spec.category);
        }
    }
    return result;
}

QList<TgAnalyticsObjectSpec> TgAnalyticsObjectLibrary::filter(const QList<TgAnalyticsObjectSpec> &objects,
                                                               const QString &category, const QString &query)
{
    const QString needle = query.trimmed().toLower();
    QList<TgAnalyticsObjectSpec> result;
    for (const TgAnalyticsObjectSpec &spec : objects) {
        if (category != allCategory && category != spec.category)
            continue;
        if (!needle.isEmpty() && !spec.label.toLower().contains(needle)
            && !spec.subtitle.toLower().contains(needle) && !spec.category.toLower().contains(needle))
            continue;
        result.append(spec);
    }
    return result;
}

QString TgAnalyticsObjectLibrary::subtitleForTeam(const QString &teamName)
{
    const QString name = teamName.trimmed();
    if (name.isEmpty())
        return QStringLiteral("Состав и библиотека из графического редактора");
    return name + u" · состав и библиотека редактора"_qs;
}

QString TgAnalyticsObjectLibrary::playerName(const QVariantMap &player)
{
    QString name = field(player, {"name", "full_name", "fullName", "player_name", "fio"});
    if (!name.isEmpty())
        return name;
    const QString last = field(player, {"last_name", "lastName", "lastname", "surname"});
    const QString first = field(player, {"first_name", "firstName", "firstname"});
    QStringList parts;
    if (!last.isEmpty())
        parts.append(last);
    if (!first.isEmpty())
        parts.append(first);
    name = parts.join(u' ').trimmed();
    return name.isEmpty() ? QStringLiteral("Игрок") : name;
}

QString TgAnalyticsObjectLibrary::playerAvatar(const QVariantMap &player)
{
    const QString value = field(player, {"avatar", "avatar_url", "photo", "photo_url", "image",
                                         "image_url", "profile_photo", "photo_path"});
    if (value.isEmpty())
        return {};
    if (value.startsWith(u"http://") || value.startsWith(u"https://"))
        return value;
    if (value.startsWith(u"//"))
        return u"https:"_qs + value;
    if (value.startsWith(u'/'))
        return Endpoints::apiBase() + value;
    return Endpoints::apiBase() + u'/' + value;
}

TgAnalyticsObjectSpec TgAnalyticsObjectLibrary::playerSpec(const QVariantMap &player, int index)
{
    const QString name = playerName(player);
    const QString number = field(player, {"number", "player_number", "shirt_number", "jersey_number"});
    QString id = field(player, {"id", "player_id", "user_id"});
    if (id.isEmpty())
        id = u"player_"_qs + QString::number(index);
    const QString position = field(player, {"position", "role", "amplua", "player_position"});
    const QString lowered = position.toLower();
    const bool keeper = lowered.contains(u"врат") || lowered.contains(u"goal") || lowered == u"gk";
    const quint32 color = keeper ? keeperRing : fieldPlayerRing;

    TgAnalyticsObjectSpec spec;
    spec.asset = TgAnalyticsAssets::virtualAsset(
        u"player-avatar"_qs,
        {{u"id"_qs, id},
         {u"name"_qs, name},
         {u"number"_qs, number.isEmpty() ? QString::number(index + 1) : number},
         {u"avatar"_qs, playerAvatar(player)},
         {u"ring"_qs, QString::number(color)},
         {u"team"_qs, u"home"_qs},
         {u"role"_qs, keeper ? u"goalkeeper"_qs : u"player"_qs}});
    spec.label = number.isEmpty() ? name : u"№"_qs + number + u" · "_qs + name;
    spec.category = QStringLiteral("Состав");
    spec.size = keeper ? 74 : 70;
    spec.color = color;
    spec.subtitle = position.isEmpty() ? QStringLiteral("Игрок состава") : position;
    return spec;
}

const QStringList &TgAnalyticsObjectLibrary::boardStampPaths()
{
    static const QStringList paths = [] {
        QStringList names = {
            u"player_m/run.png"_qs, u"player_m/pass.png"_qs, u"player_m/stand.png"_qs,
            u"player_m/jump.png"_qs, u"player_m/goalkeeper.png"_qs, u"player_f/run.png"_qs,
            u"player_f/pass.png"_qs, u"player_f/stand.png"_qs, u"player_f/jump.png"_qs,
            u"player_f/goalkeeper.png"_qs, u"coach/male.png"_qs, u"coach/female.png"_qs,
            u"vorota1/back.png"_qs, u"vorota1/front.png"_qs, u"vorota1/left.png"_qs,
            u"vorota1/right.png"_qs, u"props/cap.svg"_qs, u"props/cone.svg"_qs,
            u"props/dummy.svg"_qs, u"props/flag_feet.svg"_qs, u"props/flag.svg"_qs,
            u"props/front.svg"_qs, u"props/ladder.svg"_qs, u"props/landscape.png"_qs,
            u"props/neutral.png"_qs, u"props/pole.svg"_qs, u"props/ring.svg"_qs,
        };
        const QStringList runSeries = {
            u"front_left"_qs, u"front_angle_left"_qs, u"front_angle_right"_qs, u"side_left"_qs,
            u"side_right"_qs, u"back_left"_qs, u"back_right"_qs, u"back_angle_left"_qs,
            u"back_angle_right"_qs, u"frontal_links"_qs,
        };
        QStringList passSeries = runSeries;
        passSeries.last() = u"front_right"_qs;
        const QStringList jumpSeries = {
            u"front_left"_qs, u"front_right"_qs, u"side_right"_qs,
            u"side_left"_qs, u"back_right"_qs, u"back_left"_qs,
        };
        const auto addSeries = [&names](const QString &folder, const QStringList &files) {
            for (const QString &file : files)
                names.append(folder + u'/' + file + u".svg"_qs);
        };
        addSeries(u"run_svg"_qs, runSeries);
        addSeries(u"pass_svg"_qs, passSeries);
        addSeries(u"stand_svg"_qs, passSeries);
        addSeries(u"jump_svg"_qs, jumpSeries);
        addSeries(u"vrat_svg"_qs, passSeries);
        for (QString &name : names)
            name.prepend(stampFolder);
        return names;
    }();
    return paths;
}

QString TgAnalyticsObjectLibrary::directionLabel(const QString &baseName)
{
    static const QHash<QString, QString> labels = {
        {u"front_left"_qs, u"спереди слева"_qs},
        {u"front_right"_qs, u"спереди справа"_qs},
        {u"front_angle_left"_qs, u"угол слева"_qs},
        {u"front_angle_right"_qs, u"угол справа"_qs},
        {u"side_left"_qs, u"слева"_qs},
        {u"side_right"_qs, u"справа"_qs},
        {u"back_left"_qs, u"сзади слева"_qs},
        {u"back_right"_qs, u"сзади справа"_qs},
        {u"back_angle_left"_qs, u"задний угол слева"_qs},
        {u"back_angle_right"_qs, u"задний угол справа"_qs},
        {u"frontal_links"_qs, u"фронтально"_qs},
    };
    const auto found = labels.constFind(baseName);
    if (found != labels.constEnd())
        return *found;
    QString label = baseName;
    return label.replace(u'_', u' ');
}

TgAnalyticsObjectSpec TgAnalyticsObjectLibrary::boardStampSpec(const QString &path)
{
    const QString lower = path.toLower();
    QString base = lower.section(u'/', -1);
    if (const qsizetype dot = base.indexOf(u'.'); dot >= 0)
        base.truncate(dot);

    TgAnalyticsObjectSpec spec;
    spec.asset = path;
    if (lower.contains(u"/vorota1/")) {
        spec.label = u"Ворота · "_qs + directionLabel(base);
        spec.category = QStringLiteral("Ворота");
        spec.size = 104;
    } else if (lower.contains(u"/props/")) {
        spec.label = propName(base);
        spec.category = QStringLiteral("Инвентарь");
        if (base == u"ladder")
            spec.size = 96;
        else if (base == u"dummy")
            spec.size = 68;
        else if (base == u"pole" || base.startsWith(u"flag"))
            spec.size = 62;
        else
            spec.size = 48;
    } else if (lower.contains(u"/coach/")) {
        spec.label = lower.contains(u"/female.") ? u"Тренер · женщина"_qs : u"Тренер · мужчина"_qs;
        spec.category = QStringLiteral("Тренеры");
        spec.size = 70;
    } else if (lower.contains(u"/player_m/") || lower.contains(u"/player_f/")) {
        const QString who = lower.contains(u"/player_f/") ? u"Игрок · женщина"_qs : u"Игрок · мужчина"_qs;
        spec.label = who + u" · "_qs + poseWord(base);
        spec.category = QStringLiteral("Игроки");
        spec.size = 72;
    } else {
        QString series = QStringLiteral("Позиция");
        if (lower.contains(u"/run_svg/"))
            series = QStringLiteral("Бег");
        else if (lower.contains(u"/pass_svg/"))
            series = QStringLiteral("Передача");
        else if (lower.contains(u"/jump_svg/"))
            series = QStringLiteral("Прыжок");
        else if (lower.contains(u"/vrat_svg/"))
            series = QStringLiteral("Вратарь");
        spec.label = series + u" · "_qs + directionLabel(base);
        spec.category = series;
        spec.size = 72;
    }
    return spec;
}
