#include "core/json/ordered_json.h"
#include "presentation/workspace_os/workspace_team_sections.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"
#include "tests/workspace_data/workspace_test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using testing::ScriptedReply;
using workspace_testing::finish;
using workspace_testing::map;
using Rows = TeamSectionRecords::Rows;

Q_DECLARE_METATYPE(TeamSection)

namespace {

QStringList rows(const WorkspaceEntityProperties &properties)
{
    QStringList lines;
    for (const WorkspaceEntityProperty &property : properties)
        lines.append(property.label + u": "_s + property.value);
    return lines;
}

QStringList titles(TeamSection section, const Rows &records)
{
    QStringList list;
    for (const QCborMap &record : records)
        list.append(TeamSectionRecords::title(section, record));
    return list;
}

} // namespace

class TeamSectionRecordsTest : public workspace_testing::ServerTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void foldersInOrder()
    {
        QStringList shown;
        for (const TeamSectionFile &folder : TeamSectionRecords::files())
            shown.append(TeamSectionRecords::key(folder.section) + u'=' + folder.title);
        QCOMPARE(shown, QStringList({u"card=Карточка команды"_s, u"roster=Состав"_s, u"matches=Матчи"_s,
                                     u"calendar=Тренировки и календарь"_s, u"plans=Планы-конспекты"_s,
                                     u"attendance=Посещаемость"_s, u"testing=Тестирование"_s,
                                     u"documents=Документы"_s, u"reports=Отчёты"_s}));
        QCOMPARE(TeamSectionRecords::file(TeamSection::attendance).iconKind, VelmorandaWorkspaceIconKind::trainings);
    }

    void titlesAndSubtitles_data()
    {
        QTest::addColumn<TeamSection>("section");
        QTest::addColumn<QCborMap>("record");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("card") << TeamSection::card << map({{"title", u"x"_s}}) << u"Карточка команды"_s << QString();
        QTest::newRow("roster names, position and number")
            << TeamSection::roster
            << map({{"first_name", u"Анна"_s}, {"last_name", u"Иванова"_s}, {"amplua", u"Защитник"_s}, {"shirt_number", 5}})
            << u"Иванова Анна"_s << u"Защитник · №5"_s;
        QTest::newRow("roster full name, no number") << TeamSection::roster << map({{"full_name", u"Пётр Орлов"_s}})
                                                     << u"Пётр Орлов"_s << QString();
        QTest::newRow("roster nothing") << TeamSection::roster << map({{"name", u"null"_s}}) << u"Игрок"_s << QString();
        QTest::newRow("match with half a score")
            << TeamSection::matches << map({{"opponent_name", u"Спартак"_s}, {"our_score", 2}, {"event_type", u"Кубок"_s}})
            << u"Матч — Спартак"_s << u"Кубок · 2:"_s;
        QTest::newRow("match without opponent") << TeamSection::matches << map({{"opponent_score", 0}}) << u"Матч"_s
                                                << u":0"_s;
        QTest::newRow("event") << TeamSection::calendar
                               << map({{"event_title", u"Сбор"_s}, {"event_type", u"Тренировка"_s}, {"venue", u"Арена"_s}})
                               << u"Сбор"_s << u"Тренировка · Арена"_s;
        QTest::newRow("attendance default") << TeamSection::attendance << QCborMap() << u"Событие команды"_s << QString();
        QTest::newRow("plan") << TeamSection::plans
                              << map({{"title", u"Пас"_s}, {"coach_name", u"Орлов"_s}, {"duration_min", 90}})
                              << u"Пас"_s << u"Орлов · 90"_s;
        QTest::newRow("plan blank theme stops the chain") << TeamSection::plans
                                                          << map({{"theme", u" "_s}, {"title", u"Пас"_s}})
                                                          << u"План тренировки"_s << QString();
        QTest::newRow("testing") << TeamSection::testing
                                 << map({{"category", u"physical"_s}, {"stage", u"весна"_s}, {"session_name", u"Сессия 1"_s}})
                                 << u"Тестирование · physical · весна"_s << u"Сессия 1"_s;
        QTest::newRow("testing without stage") << TeamSection::testing << map({{"category", u"physical"_s}})
                                               << u"Тестирование · physical"_s << QString();
        QTest::newRow("document") << TeamSection::documents << map({{"file_name", u"устав.pdf"_s}, {"record_type", u"PDF"_s}})
                                  << u"устав.pdf"_s << u"PDF"_s;
        QTest::newRow("document default") << TeamSection::documents << QCborMap() << u"Документ команды"_s << QString();
        QTest::newRow("report") << TeamSection::reports << TeamSectionRecords::reports().at(1) << u"Отчёт по посещаемости"_s
                                << u"Журнал посещаемости и экспорт"_s;
    }

    void titlesAndSubtitles()
    {
        QFETCH(TeamSection, section);
        QFETCH(QCborMap, record);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QCOMPARE(TeamSectionRecords::title(section, record), title);
        QCOMPARE(TeamSectionRecords::subtitle(section, record), subtitle);
    }

    void dates_data()
    {
        QTest::addColumn<QCborMap>("record");
        QTest::addColumn<QString>("date");
        QTest::newRow("match date first") << map({{"date", u"2024-01-01"_s}, {"match_date", u"2024-02-02"_s}})
                                          << u"2024-02-02"_s;
        QTest::newRow("empty and null passed over")
            << map({{"match_date", u" "_s}, {"start_at", u"null"_s}, {"uploaded_at", u"2024-05-06 10:00"_s}})
            << u"2024-05-06 10:00"_s;
        QTest::newRow("none") << map({{"title", u"x"_s}}) << QString();
    }

    void dates()
    {
        QFETCH(QCborMap, record);
        QFETCH(QString, date);
        QCOMPARE(TeamSectionRecords::date(record), date);
    }

    void properties_data()
    {
        QTest::addColumn<TeamSection>("section");
        QTest::addColumn<QCborMap>("record");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("roster") << TeamSection::roster
                                << map({{"position", u"Вратарь"_s}, {"number", 1}, {"birth_date", u"2012-04-01"_s},
                                        {"status", u"null"_s}})
                                << QStringList({u"Амплуа: Вратарь"_s, u"Номер: 1"_s, u"Дата рождения: 2012-04-01"_s});
        QTest::newRow("match with date")
            << TeamSection::matches
            << map({{"match_date", u"2024-03-05 18:30:00"_s}, {"competition_name", u"Лига"_s}, {"opponent", u"Зенит"_s},
                    {"our_score", 2}, {"stadium", u"Арена"_s}})
            << QStringList({u"Дата: 05.03.2024"_s, u"Турнир: Лига"_s, u"Соперник: Зенит"_s, u"Счёт: 2:"_s, u"Место: Арена"_s});
        QTest::newRow("event with a date that does not parse")
            << TeamSection::calendar << map({{"event_date", u"завтра"_s}, {"address", u"Москва"_s}, {"status", u"план"_s}})
            << QStringList({u"Дата: завтра"_s, u"Место: Москва"_s, u"Статус: план"_s});
        QTest::newRow("plan") << TeamSection::plans << map({{"trainer_name", u"Орлов"_s}, {"theme", u"Пас"_s}, {"duration", 60}})
                              << QStringList({u"Тренер: Орлов"_s, u"Тема: Пас"_s, u"Длительность: 60"_s});
        QTest::newRow("testing") << TeamSection::testing << map({{"stage", u"осень"_s}, {"created_by", u"Ли"_s}})
                                 << QStringList({u"Этап: осень"_s, u"Автор: Ли"_s});
        QTest::newRow("document keeps the raw update time")
            << TeamSection::documents << map({{"type", u"PDF"_s}, {"author", u"Ли"_s}, {"created_at", u"2024-03-05 18:30:00"_s}})
            << QStringList({u"Дата: 05.03.2024"_s, u"Тип: PDF"_s, u"Автор: Ли"_s, u"Обновлено: 2024-03-05 18:30:00"_s});
        QTest::newRow("report") << TeamSection::reports << TeamSectionRecords::reports().at(0)
                                << QStringList({u"Тип: Radedad"_s, u"Раздел: Физическая и GPS-аналитика команды"_s});
        QTest::newRow("card has only the date") << TeamSection::card << map({{"date", u"2024-01-02"_s}, {"type", u"x"_s}})
                                                << QStringList({u"Дата: 02.01.2024"_s});
    }

    void properties()
    {
        QFETCH(TeamSection, section);
        QFETCH(QCborMap, record);
        QFETCH(QStringList, rows);
        QCOMPARE(::rows(TeamSectionRecords::properties(section, record)), rows);
    }

    void cardRowsKeepEmptyValues()
    {
        const QCborMap team = map({{"category", QCborValue(nullptr)}, {"sport", u"Хоккей"_s}, {"stage", u"U12"_s},
                                   {"trainer_name", u"Орлов"_s}, {"created_at", u"2023-09-01 12:00:00"_s}});
        QCOMPARE(rows(TeamSectionRecords::cardProperties(team)),
                 QStringList({u"Категория: Хоккей"_s, u"Возраст / этап: U12"_s, u"Главный тренер: Орлов"_s,
                              u"Локация: "_s, u"Создана: 01.09.2023"_s}));
    }

    void recordKeys_data()
    {
        QTest::addColumn<QCborMap>("record");
        QTest::addColumn<QString>("key");
        QTest::newRow("id") << map({{"id", 17}, {"match_id", 3}}) << u"id:17"_s;
        QTest::newRow("match id") << map({{"match_id", u"m-4"_s}}) << u"match_id:m-4"_s;
        QTest::newRow("date with time") << map({{"date", u"2024-03-05 18:30"_s}}) << u"date:2024-03-05_18:30"_s;
    }

    void recordKeys()
    {
        QFETCH(QCborMap, record);
        QFETCH(QString, key);
        QCOMPARE(TeamSectionRecords::recordKey(record), key);
    }

    // A record without a key field keeps its key from one load to the next.
    void keylessRecordKeepsItsKey()
    {
        const QCborMap report = TeamSectionRecords::reports().at(2);
        const QString key = TeamSectionRecords::recordKey(report);
        QVERIFY(key.startsWith(u"hash:"));
        QCOMPARE(TeamSectionRecords::recordKey(TeamSectionRecords::reports().at(2)), key);
        QVERIFY(TeamSectionRecords::recordKey(TeamSectionRecords::reports().at(1)) != key);
    }

    void documentsComeFromTheTeam_data()
    {
        QTest::addColumn<QByteArray>("team");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("documents") << QByteArray(R"({"documents":[{"title":"Устав"},5,{"name":"Заявка"}],"files":[{"title":"x"}]})")
                                   << QStringList({u"Устав"_s, u"Заявка"_s});
        QTest::newRow("files when documents are null") << QByteArray(R"({"documents":null,"files":[{"file_name":"a.pdf"}]})")
                                                       << QStringList({u"a.pdf"_s});
        QTest::newRow("documents as text") << QByteArray(R"({"documents":"Устав","files":[{"title":"x"}]})") << QStringList();
        QTest::newRow("neither") << QByteArray(R"({"name":"U12"})") << QStringList();
    }

    void documentsComeFromTheTeam()
    {
        QFETCH(QByteArray, team);
        QFETCH(QStringList, titles);
        const Rows records = finish(TeamSectionRecords::load(TeamSection::documents, 3,
                                                             OrderedJson::parse(team)->toMap(), {}));
        QCOMPARE(::titles(TeamSection::documents, records), titles);
        QCOMPARE(m_server->requests().size(), 0);
    }

    void sectionsReadTheirEndpoints_data()
    {
        QTest::addColumn<TeamSection>("section");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("query");
        QTest::newRow("roster from the server") << TeamSection::roster << u"/api/get_players_by_team.php"_s
                                                << QStringList({u"team_id=4"_s});
        QTest::newRow("matches") << TeamSection::matches << u"/api/get_team_matches.php"_s << QStringList({u"team_id=4"_s});
        QTest::newRow("calendar") << TeamSection::calendar << u"/api/get_team_events.php"_s << QStringList({u"team_id=4"_s});
        QTest::newRow("attendance") << TeamSection::attendance << u"/api/get_team_events.php"_s
                                    << QStringList({u"team_id=4"_s});
        QTest::newRow("plans") << TeamSection::plans << u"/api/get_latest_training_plans.php"_s
                               << QStringList({u"team_id=4"_s, u"club_id=3"_s, u"limit=500"_s});
        QTest::newRow("testing") << TeamSection::testing << u"/api/get_testing_sessions.php"_s
                                 << QStringList({u"team_id=4"_s, u"club_id=3"_s, u"category=physical"_s});
    }

    void sectionsReadTheirEndpoints()
    {
        QFETCH(TeamSection, section);
        QFETCH(QString, path);
        QFETCH(QStringList, query);
        m_server->on(path, ScriptedReply::raw(R"({"success":true,"data":[{"id":1,"title":"A"},{"id":2,"title":"B"}]})"));
        const Rows records = finish(TeamSectionRecords::load(section, 3, map({{"team_id", 4}}), {map({{"team_id", 5}})}));
        QCOMPARE(records.size(), 2);
        QCOMPARE(workspace_testing::queryPairs(m_server->lastRequest(path)), query);
    }

    // A reply that cannot be read gives no records rather than a half-read list; "success"
    // sent as text does not make a list of rows unreadable.
    void repliesOfEveryShape_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("html page") << ScriptedReply::html(200) << QStringList();
        QTest::newRow("html error") << ScriptedReply::html(502) << QStringList();
        QTest::newRow("not an object") << ScriptedReply::raw("\"ok\"") << QStringList();
        // The shared HTTP layer reads bodies leniently: bad bytes show as replacement marks
        // in the one field that holds them, the rest of the row stays readable.
        QTest::newRow("invalid utf-8") << ScriptedReply::raw("{\"matches\":[{\"id\":1,\"opponent\":\"\xff\xfe\"}]}")
                                       << QStringList({u"Матч — \uFFFD\uFFFD"_s});
        QTest::newRow("refused") << ScriptedReply::raw(R"({"success":false,"matches":[{"id":1}]})") << QStringList();
        QTest::newRow("dropped") << ScriptedReply::drop() << QStringList();
        QTest::newRow("success as text") << ScriptedReply::raw(R"({"success":"true","matches":[{"opponent":"Зенит"}]})")
                                         << QStringList({u"Матч — Зенит"_s});
    }

    void repliesOfEveryShape()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QStringList, titles);
        m_server->on(u"/api/get_team_matches.php"_s, reply);
        const Rows records = finish(TeamSectionRecords::load(TeamSection::matches, 3, map({{"team_id", 4}}), {}));
        QCOMPARE(::titles(TeamSection::matches, records), titles);
    }

    void stalledReadEndsEmptyAfterFifteenSeconds()
    {
        testing::ManualClock clock;
        m_server->on(u"/api/get_team_events.php"_s, ScriptedReply::stall());
        std::optional<Rows> records;
        QCoro::connect(TeamSectionRecords::load(TeamSection::calendar, 3, map({{"team_id", 4}}), {}), this,
                       [&records](Rows result) { records = std::move(result); });
        QTRY_COMPARE(m_server->requestCount(u"/api/get_team_events.php"_s), 1);
        clock.advance(14900ms);
        QVERIFY(!records);
        clock.advance(200ms);
        QTRY_VERIFY(records.has_value());
        QVERIFY(records->isEmpty());
    }

    void rosterPrefersTheClubsPlayers()
    {
        const Rows players{map({{"id", 1}, {"team_id", 4}, {"name", u"Ли"_s}}), map({{"id", 2}, {"team_id", 5}})};
        const Rows records = finish(TeamSectionRecords::load(TeamSection::roster, 3, map({{"id", 4}}), players));
        QCOMPARE(titles(TeamSection::roster, records), QStringList({u"Ли"_s}));
        QCOMPARE(m_server->requests().size(), 0);
        QVERIFY(finish(TeamSectionRecords::load(TeamSection::roster, 3, map({{"name", u"U12"_s}}), players)).isEmpty());
        QCOMPARE(m_server->requests().size(), 0);
    }
};

VELMORANDA_TEST(TeamSectionRecordsTest)
#include "team_section_records_test.moc"
