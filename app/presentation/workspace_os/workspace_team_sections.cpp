#include "presentation/workspace_os/workspace_team_sections.h"

#include "core/json/json_value.h"
#include "presentation/workspace_os/workspace_record_key.h"
#include "presentation/workspace_os/workspace_record_text.h"

using namespace Qt::StringLiterals;

namespace {

using Rows = TeamSectionRecords::Rows;
using Kind = VelmorandaWorkspaceIconKind;

QString text(const QCborMap &record, json::Keys keys)
{
    return WorkspaceEntityDataBridge::asString(json::firstPresent(record, keys));
}

QString orDefault(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

QString joined(const QStringList &parts, const QString &separator = u" · "_s)
{
    QStringList shown;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            shown.append(part);
    }
    return shown.join(separator);
}

QString score(const QCborMap &record)
{
    const QString ours = text(record, {u"our_score"});
    const QString theirs = text(record, {u"opponent_score"});
    return ours.isEmpty() && theirs.isEmpty() ? QString() : ours + u':' + theirs;
}

QString playerName(const QCborMap &record)
{
    const QString name =
        joined({text(record, {u"last_name", u"lastname"}), text(record, {u"first_name", u"firstname"})}, u" "_s);
    return orDefault(name.isEmpty() ? text(record, {u"full_name", u"name"}) : name, u"Игрок"_s);
}

Rows rowsOr(Result<Rows> read)
{
    return read.valueOr({});
}

QCborMap reportRecord(const QString &title, const QString &type, const QString &moduleKey, const QString &description)
{
    QCborMap record;
    record.insert(u"title"_s, title);
    record.insert(u"type"_s, type);
    record.insert(u"module_key"_s, moduleKey);
    record.insert(u"description"_s, description);
    return record;
}

// Rows whose value is empty are left out; the producer hides them itself.
void addRow(WorkspaceEntityProperties &rows, const QString &label, const QString &value)
{
    if (!value.isEmpty())
        rows.append({label, value});
}

} // namespace

const QList<TeamSectionFile> &TeamSectionRecords::files()
{
    static const QList<TeamSectionFile> folders{
        {TeamSection::card, u"Карточка команды"_s, u"название, категория и основные данные"_s, Kind::teams},
        {TeamSection::roster, u"Состав"_s, u"игроки команды и их карточки"_s, Kind::players},
        {TeamSection::matches, u"Матчи"_s, u"игры, результаты и соперники"_s, Kind::matches},
        {TeamSection::calendar, u"Тренировки и календарь"_s, u"события команды по датам"_s, Kind::calendar},
        {TeamSection::plans, u"Планы-конспекты"_s, u"планы тренировок команды"_s, Kind::plans},
        {TeamSection::attendance, u"Посещаемость"_s, u"занятия и журналы посещаемости"_s, Kind::trainings},
        {TeamSection::testing, u"Тестирование"_s, u"сессии тестов и этапы"_s, Kind::testing},
        {TeamSection::documents, u"Документы"_s, u"командные файлы и вложения"_s, Kind::documents},
        {TeamSection::reports, u"Отчёты"_s, u"Radedad, тестирование и посещаемость"_s, Kind::reports},
    };
    return folders;
}

const TeamSectionFile &TeamSectionRecords::file(TeamSection section)
{
    return files().at(int(section));
}

QString TeamSectionRecords::key(TeamSection section)
{
    switch (section) {
    case TeamSection::card: return u"card"_s;
    case TeamSection::roster: return u"roster"_s;
    case TeamSection::matches: return u"matches"_s;
    case TeamSection::calendar: return u"calendar"_s;
    case TeamSection::plans: return u"plans"_s;
    case TeamSection::attendance: return u"attendance"_s;
    case TeamSection::testing: return u"testing"_s;
    case TeamSection::documents: return u"documents"_s;
    case TeamSection::reports: return u"reports"_s;
    }
    return {};
}

QString TeamSectionRecords::category(const QCborMap &team)
{
    return text(team, {u"category", u"sport", u"age_group", u"stage"});
}

QCoro::Task<Rows> TeamSectionRecords::load(TeamSection section, qint64 clubId, QCborMap team, Rows players)
{
    const WorkspaceEntityDataBridge bridge;
    const qint64 teamId = WorkspaceEntityDataBridge::teamId(team);
    switch (section) {
    case TeamSection::card:
        co_return Rows{};
    case TeamSection::roster:
        co_return rowsOr(co_await bridge.loadTeamRoster(players, team));
    case TeamSection::matches:
        co_return rowsOr(co_await bridge.loadTeamMatches(teamId));
    case TeamSection::calendar:
    case TeamSection::attendance:
        co_return rowsOr(co_await bridge.loadTeamEvents(teamId));
    case TeamSection::plans:
        co_return rowsOr(co_await bridge.loadTeamPlans(clubId, teamId));
    case TeamSection::testing:
        co_return rowsOr(co_await bridge.loadTeamTesting(clubId, teamId));
    case TeamSection::documents:
        co_return documents(team);
    case TeamSection::reports:
        co_return reports();
    }
    co_return Rows{};
}

Rows TeamSectionRecords::documents(const QCborMap &team)
{
    const QCborValue list = json::firstPresent(team, {u"documents", u"files"});
    return list.isArray() ? json::objectElements(list) : Rows{};
}

Rows TeamSectionRecords::reports()
{
    return {
        reportRecord(u"Radedad отчёт команды"_s, u"Radedad"_s, u"tracker"_s, u"Физическая и GPS-аналитика команды"_s),
        reportRecord(u"Отчёт по посещаемости"_s, u"Посещаемость"_s, u"attendance"_s, u"Журнал посещаемости и экспорт"_s),
        reportRecord(u"Отчёт по тестированию"_s, u"Тестирование"_s, u"testing"_s, u"Результаты тестов и динамика"_s),
    };
}

QString TeamSectionRecords::title(TeamSection section, const QCborMap &record)
{
    switch (section) {
    case TeamSection::card:
        return u"Карточка команды"_s;
    case TeamSection::roster:
        return playerName(record);
    case TeamSection::matches: {
        const QString opponent = text(record, {u"opponent", u"opponent_name"});
        return opponent.isEmpty() ? u"Матч"_s : u"Матч — "_s + opponent;
    }
    case TeamSection::calendar:
    case TeamSection::attendance:
        return orDefault(text(record, {u"title", u"event_title", u"name"}), u"Событие команды"_s);
    case TeamSection::plans:
        return orDefault(text(record, {u"theme", u"title", u"name"}), u"План тренировки"_s);
    case TeamSection::testing:
        return joined({u"Тестирование"_s, text(record, {u"category"}), text(record, {u"stage"})});
    case TeamSection::documents:
        return orDefault(text(record, {u"title", u"name", u"file_name"}), u"Документ команды"_s);
    case TeamSection::reports:
        return text(record, {u"title"});
    }
    return {};
}

QString TeamSectionRecords::subtitle(TeamSection section, const QCborMap &record)
{
    switch (section) {
    case TeamSection::card:
        return {};
    case TeamSection::roster: {
        const QString number = text(record, {u"number", u"shirt_number"});
        return joined({text(record, {u"position", u"amplua"}), number.isEmpty() ? QString() : u"№"_s + number});
    }
    case TeamSection::matches:
        return joined({text(record, {u"competition_name", u"event_type"}), score(record)});
    case TeamSection::calendar:
    case TeamSection::attendance:
        return joined({text(record, {u"type", u"event_type"}), text(record, {u"location", u"venue"})});
    case TeamSection::plans:
        return joined({text(record, {u"trainer_name", u"coach_name"}), text(record, {u"duration", u"duration_min"})});
    case TeamSection::testing:
        return text(record, {u"title", u"session_name", u"notes"});
    case TeamSection::documents:
        return text(record, {u"type", u"record_type", u"description"});
    case TeamSection::reports:
        return text(record, {u"description"});
    }
    return {};
}

QString TeamSectionRecords::date(const QCborMap &record)
{
    for (const QString &key : {u"match_date"_s, u"start_at"_s, u"event_date"_s, u"plan_date"_s, u"test_date"_s,
                               u"date"_s, u"created_at"_s, u"uploaded_at"_s}) {
        const QString value = WorkspaceEntityDataBridge::asString(record.value(key));
        if (!value.isEmpty())
            return value;
    }
    return {};
}

WorkspaceEntityProperties TeamSectionRecords::properties(TeamSection section, const QCborMap &record)
{
    WorkspaceEntityProperties rows;
    if (const QString when = date(record); !when.isEmpty())
        rows.append({u"Дата"_s, workspace_record_text::friendlyDate(when)});
    switch (section) {
    case TeamSection::card:
        break;
    case TeamSection::roster:
        addRow(rows, u"Амплуа"_s, text(record, {u"position", u"amplua"}));
        addRow(rows, u"Номер"_s, text(record, {u"number", u"shirt_number"}));
        addRow(rows, u"Дата рождения"_s, text(record, {u"birthday", u"birth_date"}));
        addRow(rows, u"Статус"_s, text(record, {u"status"}));
        break;
    case TeamSection::matches:
        addRow(rows, u"Турнир"_s, text(record, {u"competition_name", u"event_type"}));
        addRow(rows, u"Соперник"_s, text(record, {u"opponent", u"opponent_name"}));
        addRow(rows, u"Счёт"_s, score(record));
        addRow(rows, u"Место"_s, text(record, {u"stadium", u"location"}));
        break;
    case TeamSection::calendar:
    case TeamSection::attendance:
        addRow(rows, u"Тип"_s, text(record, {u"type", u"event_type"}));
        addRow(rows, u"Место"_s, text(record, {u"location", u"venue", u"address"}));
        addRow(rows, u"Статус"_s, text(record, {u"status"}));
        break;
    case TeamSection::plans:
        addRow(rows, u"Тренер"_s, text(record, {u"trainer_name", u"coach_name"}));
        addRow(rows, u"Тема"_s, text(record, {u"theme", u"title"}));
        addRow(rows, u"Длительность"_s, text(record, {u"duration", u"duration_min"}));
        break;
    case TeamSection::testing:
        addRow(rows, u"Категория"_s, text(record, {u"category"}));
        addRow(rows, u"Этап"_s, text(record, {u"stage"}));
        addRow(rows, u"Автор"_s, text(record, {u"created_by_name", u"created_by"}));
        break;
    case TeamSection::documents:
        addRow(rows, u"Тип"_s, text(record, {u"type", u"record_type"}));
        addRow(rows, u"Автор"_s, text(record, {u"author", u"created_by_name"}));
        addRow(rows, u"Обновлено"_s, text(record, {u"updated_at", u"created_at"}));
        break;
    case TeamSection::reports:
        addRow(rows, u"Тип"_s, text(record, {u"type"}));
        addRow(rows, u"Раздел"_s, text(record, {u"description"}));
        break;
    }
    return rows;
}

WorkspaceEntityProperties TeamSectionRecords::cardProperties(const QCborMap &team)
{
    const QString created = text(team, {u"created_at"});
    return {
        {u"Категория"_s, category(team)},
        {u"Возраст / этап"_s, text(team, {u"age_group", u"stage"})},
        {u"Главный тренер"_s, text(team, {u"coach_name", u"trainer_name"})},
        {u"Локация"_s, text(team, {u"location", u"venue", u"address"})},
        {u"Создана"_s, created.isEmpty() ? QString() : workspace_record_text::friendlyDate(created)},
    };
}

QString TeamSectionRecords::recordKey(const QCborMap &record)
{
    return workspace_record_key::of(record, {u"id", u"match_id", u"event_id", u"plan_id", u"session_id", u"date",
                                             u"created_at"});
}
