#include "presentation/profile_screen/profile_screen_state.h"

#include "core/json/json_record.h"

#include <QRegularExpression>

namespace {

const QString defaultUserName = QStringLiteral("Пользователь");
const QString coachPanel = QStringLiteral("Панель тренера");

bool roleIn(const QString &role, std::initializer_list<QStringView> names)
{
    const QString normalised = role.trimmed().toLower();
    for (const QStringView name : names) {
        if (normalised == name)
            return true;
    }
    return false;
}

// The first character of a word as a whole code point, upper-cased.
QString initialOf(const QString &word)
{
    if (word.isEmpty())
        return {};
    const int length = word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1;
    return word.left(length).toUpper();
}

} // namespace

bool ProfileScreenState::isClub() const
{
    return roleIn(role, {u"club", u"clubs", u"клуб"});
}

bool ProfileScreenState::isCoach() const
{
    return roleIn(role, {u"coach", u"trainer", u"тренер", u"coaches"});
}

bool ProfileScreenState::isPlayer() const
{
    return roleIn(role, {u"player", u"игрок"});
}

QString ProfileScreenState::roleLabelRu(const QString &role)
{
    struct Label
    {
        std::initializer_list<QStringView> names;
        const char16_t *label;
    };
    static const Label labels[] = {
        {{u"player", u"игрок"}, u"Игрок"},
        {{u"coach", u"trainer", u"тренер"}, u"Тренер"},
        {{u"club", u"клуб"}, u"Клуб"},
        {{u"parent", u"родитель"}, u"Родитель"},
        {{u"federation", u"федерация"}, u"Федерация"},
        {{u"school", u"школа"}, u"Школа"},
        {{u"student", u"ученик"}, u"Ученик"},
    };
    for (const Label &entry : labels) {
        if (roleIn(role, entry.names))
            return QString::fromUtf16(entry.label);
    }
    return role.isEmpty() ? defaultUserName : role;
}

QString ProfileScreenState::accountDisplayName() const
{
    const QString name = (firstName + u' ' + lastName).trimmed();
    return name.isEmpty() ? defaultUserName : name;
}

QString ProfileScreenState::mainTeamLabel() const
{
    if (isClub()) {
        if (clubTeamsLoading)
            return {};
        const QString name = clubTeamName.trimmed();
        return name.isEmpty() ? QStringLiteral("Команд: %1").arg(clubTeamsCount) : name;
    }
    if (isCoach() && !myTeamName.trimmed().isEmpty())
        return myTeamName.trimmed();
    if (isCoach() && assignedTeams.size() > 1)
        return QStringLiteral("Назначено команд: %1").arg(assignedTeams.size());
    if (isCoach() && !assignedTeamName.trimmed().isEmpty())
        return assignedTeamName.trimmed();
    if (isPlayer() && !playerTeamName.trimmed().isEmpty())
        return playerTeamName.trimmed();
    return {};
}

std::optional<WorkspaceTarget> ProfileScreenState::workspaceOpenAction(qint64 userId) const
{
    if (isClub())
        return WorkspaceTarget{QStringLiteral("/clubDashboardScreen"), {}};
    if (isCoach() && (!assignedTeams.isEmpty() || assignedTeamId >= 1)) {
        return WorkspaceTarget{QStringLiteral("/clubDashboardScreen"),
                               {{QStringLiteral("mode"), QStringLiteral("trainer_assigned")},
                                {QStringLiteral("trainer_id"), userId}}};
    }
    if (isCoach() && myTeamId >= 1) {
        return WorkspaceTarget{QStringLiteral("/myTeamScreen"),
                               {{QStringLiteral("team_id"), myTeamId}, {QStringLiteral("mode"), QStringLiteral("coach_my")}}};
    }
    if (isPlayer() && playerTeamId >= 1) {
        return WorkspaceTarget{
            QStringLiteral("/myTeamScreen"),
            {{QStringLiteral("team_id"), playerTeamId}, {QStringLiteral("mode"), QStringLiteral("player_team")}}};
    }
    if (isCoach())
        return WorkspaceTarget{QStringLiteral("/createTeamScreen"), {}};
    return std::nullopt;
}

QString ProfileScreenState::workspaceIdentityTitle() const
{
    if (isClub()) {
        const QString name = accountDisplayName();
        return name == defaultUserName ? QStringLiteral("Панель клуба") : name;
    }
    if (isCoach()) {
        if (!myTeamName.trimmed().isEmpty())
            return myTeamName.trimmed();
        if (!assignedTeamName.trimmed().isEmpty())
            return assignedTeamName.trimmed();
        if (assignedTeams.isEmpty())
            return coachPanel;
        const QCborValue name = JsonRecord(assignedTeams.first()).value({u"name", u"team_name"});
        const QString text = json::presentText(name).trimmed();
        return text.isEmpty() ? coachPanel : text;
    }
    if (isPlayer() && !playerTeamName.trimmed().isEmpty())
        return playerTeamName.trimmed();
    return QStringLiteral("Рабочая зона Велморанды");
}

QString ProfileScreenState::workspaceHeroSubtitle() const
{
    if (isClub()) {
        if (clubTeamsLoading)
            return QStringLiteral("Загружаем команды, тренеров и рабочие разделы клуба");
        const QString name = clubTeamName.trimmed();
        if (!name.isEmpty()) {
            QString text = QStringLiteral("Активная команда: ") + name;
            if (clubTeamsCount >= 1)
                text += QStringLiteral(" • всего команд: %1").arg(clubTeamsCount);
            return text;
        }
        if (clubTeamsCount < 1)
            return QStringLiteral("Клубная система управления: команды, составы, тренеры, календарь и матчи");
        return QStringLiteral("Клубная система управления: %1 команд, составы, тренеры, календарь и матчи")
            .arg(clubTeamsCount);
    }
    if (isCoach())
        return QStringLiteral("Рабочие функции тренера: состав, календарь, матчи, планы и коммуникация с командой");
    if (isPlayer())
        return QStringLiteral("Командный раздел игрока: тренировки, матчи, достижения и связь с командой");
    return QStringLiteral("Функциональные разделы находятся отдельно от социальной ленты и публикаций");
}

QString ProfileScreenState::workspaceSubtitle() const
{
    if (isClub()) {
        if (clubTeamsLoading)
            return QStringLiteral("Загрузка команд клуба...");
        const QString name = clubTeamName.trimmed();
        return name.isEmpty() ? QStringLiteral("Команды, тренеры и управление клубом") : QStringLiteral("Команда: ") + name;
    }
    if (isCoach() && !myTeamName.trimmed().isEmpty())
        return myTeamName.trimmed();
    if (isCoach() && assignedTeams.size() > 1)
        return QStringLiteral("Назначено команд: %1").arg(assignedTeams.size());
    if (isCoach() && !assignedTeamName.trimmed().isEmpty())
        return assignedTeamName.trimmed();
    if (isCoach())
        return QStringLiteral("Команда ещё не назначена");
    if (isPlayer() && !playerTeamName.trimmed().isEmpty())
        return playerTeamName.trimmed();
    return QStringLiteral("Главная рабочая зона аккаунта");
}

QString ProfileScreenState::workspaceCtaText() const
{
    if (isClub())
        return QStringLiteral("Открыть Veza Virozudiz");
    if (isCoach())
        return QStringLiteral("Открыть панель тренера");
    if (isPlayer())
        return QStringLiteral("Открыть команду");
    return QStringLiteral("Открыть функции");
}

QString ProfileScreenState::workspaceLogoUrl() const
{
    QStringList candidates;
    if (isClub())
        candidates << clubTeamLogo;
    else if (isCoach())
        candidates << myTeamLogo << assignedTeamLogo;
    else if (isPlayer())
        candidates << playerTeamLogo;
    candidates << avatarUrl;
    for (const QString &candidate : std::as_const(candidates)) {
        if (!candidate.trimmed().isEmpty())
            return candidate.trimmed();
    }
    return {};
}

QString ProfileScreenState::workspaceLogoFallback() const
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = workspaceIdentityTitle().trimmed().split(blanks, Qt::SkipEmptyParts);
    QString monogram;
    for (int i = 0; i < words.size() && i < 2; ++i)
        monogram += initialOf(words.at(i));
    return monogram;
}

QStringList ProfileScreenState::workspaceBadges() const
{
    QStringList badges{QStringLiteral("ФУНКЦИИ")};
    if (isClub())
        badges << QStringLiteral("КЛУБ");
    else if (isCoach())
        badges << QStringLiteral("ТРЕНЕР");
    else if (isPlayer())
        badges << QStringLiteral("ИГРОК");
    return badges;
}
