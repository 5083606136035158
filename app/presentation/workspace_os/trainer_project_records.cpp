#include "presentation/workspace_os/trainer_project_records.h"

#include "presentation/workspace_os/workspace_entity_data_bridge.h"
#include "presentation/workspace_os/workspace_record_key.h"
#include "presentation/workspace_os/workspace_record_text.h"
#include "presentation/workspace_os/workspace_values.h"

#include <QCborValue>
#include <QDateTime>
#include <QRegularExpression>

namespace {

using Bridge = WorkspaceEntityDataBridge;

QString text(const QCborMap &record, const char *key)
{
    return Bridge::asString(record.value(QLatin1String(key)));
}

QString orDefault(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

QString joinParts(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(QStringLiteral(" · "));
}

// Lower case, "ё" as "е", every run outside the allowed set one "_", repeated "_" merged, one
// "_" cut from each end.
QString slug(const QString &value, const QRegularExpression &outside, const QString &empty)
{
    QString result = value.toLower().replace(u'ё', u'е');
    result.replace(outside, QStringLiteral("_"));
    static const QRegularExpression repeated(QStringLiteral("_+"));
    result.replace(repeated, QStringLiteral("_"));
    if (result.startsWith(u'_'))
        result.remove(0, 1);
    if (result.endsWith(u'_'))
        result.chop(1);
    return result.isEmpty() ? empty : result;
}

QString safe(const QString &value)
{
    static const QRegularExpression outside(QStringLiteral("[^a-z0-9а-я_-]+"),
                                            QRegularExpression::CaseInsensitiveOption);
    return slug(value, outside, QStringLiteral("item"));
}

} // namespace

QString TrainerProjectRecords::safeFolderKey(const QString &key)
{
    static const QRegularExpression outside(QStringLiteral("[^a-z0-9а-я:_-]+"), QRegularExpression::CaseInsensitiveOption);
    return slug(key, outside, QStringLiteral("folder"));
}

TrainerProjectRecords::TrainerProjectRecords(QCborMap trainer, qint64 clubId)
    : m_trainer(std::move(trainer))
    , m_clubId(clubId)
{
}

const QList<TrainerSectionFile> &TrainerProjectRecords::sectionFiles()
{
    using Kind = VelmorandaWorkspaceIconKind;
    static const QList<TrainerSectionFile> files{
        {TrainerSection::card, QStringLiteral("Карточка тренера"), QStringLiteral("контакты, специализация и профиль"), Kind::trainers},
        {TrainerSection::work, QStringLiteral("Команды и локации"), QStringLiteral("назначения и рабочие места"), Kind::teams},
        {TrainerSection::schedule, QStringLiteral("Расписание"), QStringLiteral("тренировки, матчи и события"), Kind::calendar},
        {TrainerSection::attendance, QStringLiteral("Посещаемость"), QStringLiteral("рабочие отметки по датам"), Kind::trainings},
        {TrainerSection::plans, QStringLiteral("Планы-конспекты"), QStringLiteral("созданные планы тренировок"), Kind::plans},
        {TrainerSection::testing, QStringLiteral("Тестирование"), QStringLiteral("сессии команд тренера"), Kind::testing},
        {TrainerSection::health, QStringLiteral("Здоровье"), QStringLiteral("медицинские записи и допуски"), Kind::medical},
        {TrainerSection::documents, QStringLiteral("Документы"), QStringLiteral("договоры, сертификаты и файлы"), Kind::documents},
    };
    return files;
}

const TrainerSectionFile &TrainerProjectRecords::sectionFile(TrainerSection section)
{
    return sectionFiles().at(int(section));
}

QString TrainerProjectRecords::sectionKey(TrainerSection section)
{
    static const char *const keys[] = {"card", "work", "schedule", "attendance", "plans", "testing", "health", "documents"};
    return QString::fromLatin1(keys[int(section)]);
}

QString TrainerProjectRecords::presentText(const QCborMap &record, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QCborValue value = record.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull())
            return Bridge::asString(value);
    }
    return {};
}

QString TrainerProjectRecords::firstNonEmpty(const QCborMap &record, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QString value = text(record, key);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QString TrainerProjectRecords::normalizedPlace(const QString &value)
{
    static const QRegularExpression quotes(QStringLiteral("[«»\"“”„]"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString result = value.toLower().replace(u'ё', u'е');
    result.remove(quotes);
    result.replace(blanks, QStringLiteral(" "));
    return result.trimmed();
}

qint64 TrainerProjectRecords::trainerId() const
{
    return Bridge::trainerId(m_trainer);
}

QString TrainerProjectRecords::trainerName() const
{
    const QString last = presentText(m_trainer, {"last_name", "lastname"});
    const QString first = presentText(m_trainer, {"first_name", "firstname"});
    QStringList parts;
    for (const QString &part : {last, first}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    if (!parts.isEmpty())
        return parts.join(u' ');
    return orDefault(presentText(m_trainer, {"full_name", "name"}), QStringLiteral("Тренер"));
}

QString TrainerProjectRecords::role() const
{
    return presentText(m_trainer, {"position", "role_title", "specialization", "role"});
}

bool TrainerProjectRecords::isLocationRecord(const QCborMap &record)
{
    return record.value(QStringLiteral("_trainer_location_folder")).toBool(false);
}

QString TrainerProjectRecords::titleFor(TrainerSection section, const QCborMap &record) const
{
    switch (section) {
    case TrainerSection::card:
        return orDefault(presentText(record, {"title"}), QStringLiteral("Основные данные"));
    case TrainerSection::work:
        return Bridge::teamName(record);
    case TrainerSection::schedule:
        return orDefault(presentText(record, {"title", "event_title", "name"}), QStringLiteral("Событие"));
    case TrainerSection::attendance:
        return orDefault(presentText(record, {"title", "event_title", "name", "status"}),
                         QStringLiteral("Отметка посещаемости"));
    case TrainerSection::plans:
        return orDefault(presentText(record, {"theme", "title", "name"}), QStringLiteral("План тренировки"));
    case TrainerSection::testing:
        return joinParts({QStringLiteral("Тестирование"), text(record, "category"), text(record, "stage")});
    case TrainerSection::health:
        return orDefault(presentText(record, {"title", "name", "type"}), QStringLiteral("Медицинская запись"));
    case TrainerSection::documents:
        return orDefault(presentText(record, {"title", "name", "file_name", "type"}), QStringLiteral("Документ"));
    }
    return {};
}

QString TrainerProjectRecords::subtitleFor(TrainerSection section, const QCborMap &record) const
{
    switch (section) {
    case TrainerSection::card:
        return joinParts({role(), presentText(m_trainer, {"specialization", "speciality"})});
    case TrainerSection::work:
        if (isLocationRecord(record))
            return joinParts({QStringLiteral("Локация"), text(record, "team_name"), text(record, "source")});
        return joinParts({presentText(record, {"link_profile", "profile", "role"}),
                          presentText(record, {"location", "venue", "address"})});
    case TrainerSection::schedule:
        return joinParts({text(record, "team_name"), presentText(record, {"location", "venue"})});
    case TrainerSection::attendance:
        return joinParts({presentText(record, {"status", "mark"}), presentText(record, {"comment", "note"})});
    case TrainerSection::plans:
        return joinParts({presentText(record, {"team_name", "_team_name"}), presentText(record, {"duration", "duration_min"})});
    case TrainerSection::testing:
        return presentText(record, {"team_name", "title", "session_name"});
    case TrainerSection::health:
        return presentText(record, {"comment", "notes", "record_type"});
    case TrainerSection::documents:
        return presentText(record, {"type", "record_type", "description"});
    }
    return {};
}

WorkspaceEntityProperties TrainerProjectRecords::propertiesFor(TrainerSection section, const QCborMap &record) const
{
    WorkspaceEntityProperties rows;
    auto add = [&rows](const char *label, const QString &value) {
        if (!value.isEmpty())
            rows.append({QString::fromUtf8(label), value});
    };
    const QString date = dateFor(record);
    if (!date.isEmpty())
        add("Дата", workspace_record_text::friendlyDate(date));
    switch (section) {
    case TrainerSection::card:
        add("Должность", role());
        add("Специализация", presentText(m_trainer, {"specialization", "speciality"}));
        add("Телефон", presentText(m_trainer, {"phone", "phone_number"}));
        add("Email", presentText(m_trainer, {"email"}));
        add("Город", presentText(m_trainer, {"city", "town"}));
        add("Опыт", presentText(m_trainer, {"experience", "work_experience"}));
        break;
    case TrainerSection::work:
        if (isLocationRecord(record)) {
            add("Локация", presentText(record, {"location", "venue", "address", "name"}));
            add("Команда", text(record, "team_name"));
            add("Источник", text(record, "source"));
        } else {
            add("Роль", presentText(record, {"link_profile", "profile", "role"}));
            add("Локация", presentText(record, {"location", "venue", "address"}));
            add("Категория", presentText(record, {"category", "age_group"}));
        }
        break;
    case TrainerSection::schedule:
        add("Команда", text(record, "team_name"));
        add("Тип", presentText(record, {"type", "event_type"}));
        add("Место", presentText(record, {"location", "venue", "address"}));
        break;
    case TrainerSection::attendance:
        add("Статус", presentText(record, {"status", "mark"}));
        add("Команда", text(record, "team_name"));
        add("Комментарий", presentText(record, {"comment", "note"}));
        break;
    case TrainerSection::plans:
        add("Команда", presentText(record, {"team_name", "_team_name"}));
        add("Тема", presentText(record, {"theme", "title"}));
        add("Длительность", presentText(record, {"duration", "duration_min"}));
        break;
    case TrainerSection::testing:
        add("Команда", text(record, "team_name"));
        add("Категория", text(record, "category"));
        add("Этап", text(record, "stage"));
        break;
    case TrainerSection::health:
        add("Тип", presentText(record, {"type", "record_type"}));
        add("Статус", text(record, "status"));
        add("Комментарий", presentText(record, {"comment", "notes"}));
        break;
    case TrainerSection::documents:
        add("Тип", presentText(record, {"type", "record_type"}));
        add("Автор", presentText(record, {"author", "created_by_name"}));
        add("Обновлено", presentText(record, {"updated_at", "created_at"}));
        break;
    }
    return rows;
}

QString TrainerProjectRecords::dateFor(const QCborMap &record)
{
    return firstNonEmpty(record, {"start_at", "event_date", "plan_date", "test_date", "record_date", "date",
                                  "created_at", "uploaded_at"});
}

QString TrainerProjectRecords::recordKey(const QCborMap &record)
{
    return workspace_record_key::of(record, {u"id", u"event_id", u"plan_id", u"session_id", u"record_id", u"date", u"created_at"});
}

QString TrainerProjectRecords::folderKeyFor(TrainerSection section, const QCborMap &record) const
{
    if (section == TrainerSection::card)
        return QStringLiteral("profile");
    if (section == TrainerSection::work) {
        if (isLocationRecord(record))
            return QStringLiteral("location:") + safe(presentText(record, {"location", "venue", "address", "name"}));
        const qint64 teamId = Bridge::teamId(record);
        if (teamId >= 1)
            return QStringLiteral("team:") + QString::number(teamId);
        return QStringLiteral("team:") + safe(Bridge::teamName(record));
    }
    if (const auto date = workspace_record_text::dayOf(dateFor(record)))
        return QStringLiteral("date:") + workspace_values::dateText(*date);
    return QStringLiteral("record:") + safe(recordKey(record));
}

QString TrainerProjectRecords::folderTitleFor(TrainerSection section, const QList<QCborMap> &records) const
{
    if (records.isEmpty())
        return QStringLiteral("Папка");
    const QCborMap &first = records.first();
    if (section == TrainerSection::card)
        return QStringLiteral("Основные данные");
    if (section == TrainerSection::work) {
        if (isLocationRecord(first))
            return orDefault(presentText(first, {"location", "venue", "address", "name"}), QStringLiteral("Локация"));
        return Bridge::teamName(first);
    }
    const QString date = dateFor(first);
    return date.isEmpty() ? titleFor(section, first) : workspace_record_text::friendlyDate(date);
}

QString TrainerProjectRecords::folderSubtitleFor(TrainerSection section, const QList<QCborMap> &records) const
{
    if (records.isEmpty())
        return QStringLiteral("Папка");
    const QCborMap &first = records.first();
    if (section == TrainerSection::card)
        return QStringLiteral("Профиль тренера · документы и заметки");
    if (section == TrainerSection::work) {
        if (isLocationRecord(first))
            return joinParts({QStringLiteral("Локация"), text(first, "team_name")});
        return joinParts({QStringLiteral("Команда"), presentText(first, {"location", "venue", "address"})});
    }
    const QString count = QString::number(records.size())
                          + (records.size() == 1 ? QStringLiteral(" запись") : QStringLiteral(" записей"));
    QStringList titles;
    for (const QCborMap &record : records) {
        const QString title = titleFor(section, record).trimmed();
        if (!title.isEmpty() && !titles.contains(title))
            titles.append(title);
        if (titles.size() == 2)
            break;
    }
    return joinParts({count, titles.join(QStringLiteral(" · "))});
}
