#include "core/json/ordered_json.h"
#include "presentation/workspace_os/trainer_project_records.h"
#include "presentation/workspace_os/workspace_record_text.h"
#include "tests/support/test_registry.h"

#include <QCborValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

QCborMap record(const QByteArray &json)
{
    return QCborValue::fromJsonValue(QJsonDocument::fromJson(json).object()).toMap();
}

} // namespace

class TrainerProjectRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesAndRoles_data()
    {
        QTest::addColumn<QString>("trainer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        QTest::newRow("last and first") << "{\"last_name\":\"Иванова\",\"first_name\":\"Анна\",\"position\":\"Вратари\"}"
                                        << "Иванова Анна" << "Вратари";
        QTest::newRow("full name only") << "{\"full_name\":\"Пётр Сидоров\",\"role\":\"coach\"}" << "Пётр Сидоров" << "coach";
        QTest::newRow("no name") << "{\"id\":3}" << "Тренер" << "";
        QTest::newRow("empty position wins") << "{\"name\":\"А\",\"position\":\"\",\"role\":\"coach\"}" << "А" << "";
        QTest::newRow("null position passes") << "{\"name\":\"А\",\"position\":null,\"role_title\":\"Главный\"}" << "А" << "Главный";
        QTest::newRow("word null") << "{\"last_name\":\"null\",\"first_name\":\"Олег\"}" << "Олег" << "";
    }

    void namesAndRoles()
    {
        QFETCH(QString, trainer);
        QFETCH(QString, name);
        QFETCH(QString, role);
        const TrainerProjectRecords rules(record(trainer.toUtf8()));
        QCOMPARE(rules.trainerName(), name);
        QCOMPARE(rules.role(), role);
    }

    void friendlyDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date-time with blank") << "2024-03-05 18:30:00" << "05.03.2024";
        QTest::newRow("date") << "2024-12-31" << "31.12.2024";
        QTest::newRow("late evening UTC keeps its day") << "2024-03-05T23:30:00Z" << "05.03.2024";
        QTest::newRow("not a date") << "вчера" << "вчера";
    }

    void friendlyDates()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(workspace_record_text::friendlyDate(text), shown);
    }

    void recordKeys_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key");
        QTest::newRow("id") << "{\"id\":17,\"date\":\"2024-01-01\"}" << "id:17";
        QTest::newRow("date only") << "{\"date\":\"2024-03-05 18:30\"}" << "date:2024-03-05_18:30";
        QTest::newRow("empty id passes") << "{\"id\":\"\",\"plan_id\":\"p/9\"}" << "plan_id:p_9";
    }

    void recordKeys()
    {
        QFETCH(QString, json);
        QFETCH(QString, key);
        QCOMPARE(TrainerProjectRecords::recordKey(record(json.toUtf8())), key);
    }

    void recordWithoutKeysIsNamedByItsContent()
    {
        const QString first = TrainerProjectRecords::recordKey(record("{\"title\":\"Сбор\",\"status\":\"ok\"}"));
        QVERIFY(first.startsWith(QLatin1String("hash:")));
        QCOMPARE(TrainerProjectRecords::recordKey(record("{\"status\":\"ok\",\"title\":\"Сбор\"}")), first);
        QCOMPARE_NE(TrainerProjectRecords::recordKey(record("{\"title\":\"Сбор\",\"status\":\"no\"}")), first);
    }

    // The trainer and team screens name one record alike: a real such as 2.0 stays a real in
    // the hashed content, so it does not collide with the integer 2.
    void contentKeyKeepsRealsApartFromIntegers()
    {
        auto exact = [](const char *json) { return OrderedJson::parse(QByteArray(json)).value_or(QCborValue()).toMap(); };
        QCOMPARE(TrainerProjectRecords::recordKey(exact("{\"z\":{\"b\":[{\"d\":1,\"c\":null}],\"a\":2.0},\"note\":\"Иван\"}")),
                 QStringLiteral("hash:27ec8cbe"));
        QCOMPARE_NE(TrainerProjectRecords::recordKey(exact("{\"score\":2.0}")),
                    TrainerProjectRecords::recordKey(exact("{\"score\":2}")));
    }

    void titlesAndSubtitles_data()
    {
        QTest::addColumn<TrainerSection>("section");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("testing with category") << TrainerSection::testing << "{\"category\":\"physical\",\"team_name\":\"U-12\"}"
                                               << "Тестирование · physical" << "U-12";
        QTest::newRow("schedule without team and place") << TrainerSection::schedule << "{\"title\":\"Тренировка\"}"
                                                         << "Тренировка" << "";
        QTest::newRow("schedule default") << TrainerSection::schedule << "{\"team_name\":\"U-12\",\"venue\":\"Манеж\"}"
                                          << "Событие" << "U-12 · Манеж";
        QTest::newRow("work location") << TrainerSection::work
                                       << "{\"_trainer_location_folder\":true,\"name\":\"Манеж\",\"location\":\"Манеж\",\"source\":\"Профиль тренера\"}"
                                       << "Манеж" << "Локация · Профиль тренера";
        QTest::newRow("work team") << TrainerSection::work << "{\"team_name\":\"U-14\",\"role\":\"Главный\",\"address\":\"Стадион\"}"
                                   << "U-14" << "Главный · Стадион";
        QTest::newRow("documents default") << TrainerSection::documents << "{\"type\":\"Договор\"}" << "Договор" << "Договор";
        QTest::newRow("plans") << TrainerSection::plans << "{\"theme\":\"Пас\",\"_team_name\":\"U-10\",\"duration_min\":90}"
                               << "Пас" << "U-10 · 90";
    }

    void titlesAndSubtitles()
    {
        QFETCH(TrainerSection, section);
        QFETCH(QString, json);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        const TrainerProjectRecords rules(QCborMap{});
        QCOMPARE(rules.titleFor(section, record(json.toUtf8())), title);
        QCOMPARE(rules.subtitleFor(section, record(json.toUtf8())), subtitle);
    }

    void propertiesSkipEmptyAndNullValues()
    {
        const TrainerProjectRecords rules(QCborMap{});
        const auto rows = rules.propertiesFor(
            TrainerSection::schedule, record("{\"start_at\":\"2024-05-01 18:00\",\"team_name\":\"null\",\"type\":\"Матч\"}"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].label, QStringLiteral("Дата"));
        QCOMPARE(rows[0].value, QStringLiteral("01.05.2024"));
        QCOMPARE(rows[1].label, QStringLiteral("Тип"));
    }

    void fileAddressesAreAbsoluteOnly()
    {
        QCOMPARE(workspace_record_text::fileAddress(record("{\"file_url\":\"uploads/a.pdf\",\"url\":\"https://x.test/a.pdf\"}")),
                 QStringLiteral("https://x.test/a.pdf"));
        QCOMPARE(workspace_record_text::fileAddress(record("{\"file_url\":\"/uploads/a.pdf\"}")), QString());
    }

    void folderKeys_data()
    {
        QTest::addColumn<TrainerSection>("section");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key");
        QTest::newRow("schedule day") << TrainerSection::schedule << "{\"start_at\":\"2024-05-01 18:00\"}" << "date:2024-05-01";
        QTest::newRow("card") << TrainerSection::card << "{\"id\":1}" << "profile";
        QTest::newRow("team with id") << TrainerSection::work << "{\"id\":12,\"name\":\"U-12\"}" << "team:12";
        QTest::newRow("team without id") << TrainerSection::work << "{\"name\":\"U-14 Север\"}" << "team:u-14_север";
        QTest::newRow("place") << TrainerSection::work << "{\"_trainer_location_folder\":true,\"location\":\"Стадион «Юность»\"}"
                               << "location:стадион_юность";
        QTest::newRow("no date") << TrainerSection::health << "{\"id\":5}" << "record:id_5";
    }

    void folderKeys()
    {
        QFETCH(TrainerSection, section);
        QFETCH(QString, json);
        QFETCH(QString, key);
        QCOMPARE(TrainerProjectRecords(QCborMap{}).folderKeyFor(section, record(json.toUtf8())), key);
    }

    void folderTitlesAndSubtitles()
    {
        const TrainerProjectRecords rules(QCborMap{});
        const QList<QCborMap> day{record("{\"start_at\":\"2024-05-01 18:00\",\"title\":\"Тренировка\"}"),
                                  record("{\"start_at\":\"2024-05-01 19:00\",\"title\":\"Тренировка\"}"),
                                  record("{\"start_at\":\"2024-05-01 20:00\",\"title\":\"Матч\"}")};
        QCOMPARE(rules.folderTitleFor(TrainerSection::schedule, day), QStringLiteral("01.05.2024"));
        QCOMPARE(rules.folderSubtitleFor(TrainerSection::schedule, day), QStringLiteral("3 записей · Тренировка · Матч"));
        QCOMPARE(rules.folderSubtitleFor(TrainerSection::schedule, day.mid(0, 1)), QStringLiteral("1 запись · Тренировка"));
        QCOMPARE(rules.folderSubtitleFor(TrainerSection::card, day), QStringLiteral("Профиль тренера · документы и заметки"));
        QCOMPARE(rules.folderTitleFor(TrainerSection::schedule, {}), QStringLiteral("Папка"));
    }

    void safeFolderKeysKeepColons()
    {
        QCOMPARE(TrainerProjectRecords::safeFolderKey(QStringLiteral("date:2024-05-01")), QStringLiteral("date:2024-05-01"));
        QCOMPARE(TrainerProjectRecords::safeFolderKey(QStringLiteral("__Ёлка  №1__")), QStringLiteral("елка_1"));
        QCOMPARE(TrainerProjectRecords::safeFolderKey(QStringLiteral("!!!")), QStringLiteral("folder"));
    }
};

VELMORANDA_TEST(TrainerProjectRecordsTest)

#include "trainer_project_records_test.moc"
