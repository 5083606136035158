#include "core/json/ordered_json.h"
#include "presentation/workspace_os/workspace_record_key.h"
#include "presentation/workspace_os/workspace_record_text.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"

#include <QTest>

using testing::map;

namespace {

QCborMap parsed(const char *json)
{
    return OrderedJson::parse(QByteArray(json)).value_or(QCborValue()).toMap();
}

const std::initializer_list<QStringView> teamKeys{u"id", u"match_id", u"event_id", u"plan_id", u"session_id", u"date",
                                                  u"created_at"};

} // namespace

class WorkspaceRecordNamingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordKeyTakesTheFirstFieldWithText_data()
    {
        QTest::addColumn<QCborMap>("record");
        QTest::addColumn<QString>("key");
        QTest::newRow("integer id") << map({{"id", 17}, {"date", QStringLiteral("2024-03-05")}}) << QStringLiteral("id:17");
        QTest::newRow("date with a time keeps its colons")
            << map({{"date", QStringLiteral("2024-03-05 18:30:00")}}) << QStringLiteral("date:2024-03-05_18:30:00");
        QTest::newRow("empty and null ids are passed over")
            << map({{"id", QStringLiteral("  ")}, {"match_id", QStringLiteral("null")}, {"event_id", QCborValue(nullptr)},
                    {"plan_id", 9}})
            << QStringLiteral("plan_id:9");
        QTest::newRow("runs of other characters become one underscore")
            << map({{"session_id", QStringLiteral("тест №5 / a.b")}}) << QStringLiteral("session_id:_5_a_b");
        QTest::newRow("padded text trimmed") << map({{"created_at", QStringLiteral(" 2024-01-02 ")}})
                                             << QStringLiteral("created_at:2024-01-02");
        QTest::newRow("no key field: content hash") << parsed("{\"b\":1,\"a\":\"x\"}") << QStringLiteral("hash:f7b213ed");
        QTest::newRow("nested content hash") << parsed("{\"z\":{\"b\":[{\"d\":1,\"c\":null}],\"a\":2.0},\"note\":\"Иван\"}")
                                             << QStringLiteral("hash:27ec8cbe");
        QTest::newRow("empty record") << QCborMap() << QStringLiteral("hash:5465b825");
    }

    void recordKeyTakesTheFirstFieldWithText()
    {
        QFETCH(QCborMap, record);
        QFETCH(QString, key);
        QCOMPARE(workspace_record_key::of(record, teamKeys), key);
    }

    // A record without a key field is named by its content: the same record read again, with
    // its keys in another order, gets the same key, and another record gets another key.
    void contentKeyIsStableAcrossKeyOrder()
    {
        const QCborMap first = parsed("{\"title\":\"Сбор\",\"meta\":{\"x\":1,\"y\":[1,2]}}");
        const QCborMap reordered = parsed("{\"meta\":{\"y\":[1,2],\"x\":1},\"title\":\"Сбор\"}");
        const QCborMap other = parsed("{\"title\":\"Сбор\",\"meta\":{\"x\":1,\"y\":[2,1]}}");
        QCOMPARE(workspace_record_key::canonicalJson(reordered),
                 QByteArray("{\"meta\":{\"x\":1,\"y\":[1,2]},\"title\":\"Сбор\"}"));
        QCOMPARE(workspace_record_key::of(reordered, teamKeys), workspace_record_key::of(first, teamKeys));
        QVERIFY(workspace_record_key::of(other, teamKeys) != workspace_record_key::of(first, teamKeys));
    }

    void friendlyDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date and time with a blank") << QStringLiteral("2024-03-05 18:30:00") << QStringLiteral("05.03.2024");
        QTest::newRow("date only") << QStringLiteral("2023-12-31") << QStringLiteral("31.12.2023");
        QTest::newRow("late evening stays on its day") << QStringLiteral("2024-03-05T23:59:59") << QStringLiteral("05.03.2024");
        QTest::newRow("a zone is read as that moment in UTC")
            << QStringLiteral("2024-03-05T01:00:00+03:00") << QStringLiteral("04.03.2024");
        QTest::newRow("a word stays") << QStringLiteral("вчера") << QStringLiteral("вчера");
        QTest::newRow("an impossible date stays") << QStringLiteral("2024-02-30") << QStringLiteral("2024-02-30");
    }

    void friendlyDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(workspace_record_text::friendlyDate(text), shown);
    }

    void fileAddress_data()
    {
        QTest::addColumn<QCborMap>("record");
        QTest::addColumn<QString>("address");
        QTest::newRow("file_url") << map({{"file_url", QStringLiteral(" https://cdn.example/a.pdf ")}})
                                  << QStringLiteral("https://cdn.example/a.pdf");
        QTest::newRow("relative path passed over")
            << map({{"file_url", QStringLiteral("/uploads/a.pdf")}, {"pdf_url", QStringLiteral("http://h/b.pdf")}})
            << QStringLiteral("http://h/b.pdf");
        QTest::newRow("upper-case scheme is no address") << map({{"url", QStringLiteral("HTTPS://h/a")}}) << QString();
        QTest::newRow("word null") << map({{"file", QStringLiteral("null")}}) << QString();
        QTest::newRow("none") << QCborMap() << QString();
    }

    void fileAddress()
    {
        QFETCH(QCborMap, record);
        QFETCH(QString, address);
        QCOMPARE(workspace_record_text::fileAddress(record), address);
    }
};

VELMORANDA_TEST(WorkspaceRecordNamingTest)
#include "workspace_record_naming_test.moc"
