#include "core/json/json_record.h"
#include "tests/support/test_registry.h"

#include <QJsonDocument>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

class JsonRecordTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void largeIntegersKeepEveryDigit()
    {
        const QJsonObject object = parse("{\"whole\": 3, \"real\": 3.5, \"big\": 9007199254740993}");
        QVERIFY(json::isIntegerValue(object.value(u"whole")));
        QVERIFY(!json::isIntegerValue(object.value(u"real")));
        QCOMPARE(json::toInteger(object.value(u"big")), std::optional<qint64>(9007199254740993LL));
    }

    void readsIntegers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("integer") << QByteArray("{\"v\": 12}") << std::optional<qint64>(12);
        QTest::newRow("text") << QByteArray("{\"v\": \" 12 \"}") << std::optional<qint64>(12);
        QTest::newRow("real truncated") << QByteArray("{\"v\": 12.9}") << std::optional<qint64>(12);
        QTest::newRow("negative real truncated") << QByteArray("{\"v\": -12.9}") << std::optional<qint64>(-12);
        QTest::newRow("real text") << QByteArray("{\"v\": \"7.5\"}") << std::optional<qint64>(7);
        QTest::newRow("word") << QByteArray("{\"v\": \"abc\"}") << std::optional<qint64>();
        QTest::newRow("null") << QByteArray("{\"v\": null}") << std::optional<qint64>();
        QTest::newRow("bool") << QByteArray("{\"v\": true}") << std::optional<qint64>();
        QTest::newRow("absent") << QByteArray("{}") << std::optional<qint64>();
    }

    void readsIntegers()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(JsonRecord(QJsonDocument::fromJson(json).object()).integer({u"v"}), expected);
    }

    void readsTruthValues_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<bool>>("expected");
        QTest::newRow("true") << QByteArray("{\"v\": true}") << std::optional<bool>(true);
        QTest::newRow("1") << QByteArray("{\"v\": 1}") << std::optional<bool>(true);
        QTest::newRow("\"1\"") << QByteArray("{\"v\": \"1\"}") << std::optional<bool>(true);
        QTest::newRow("\"true\"") << QByteArray("{\"v\": \"TRUE\"}") << std::optional<bool>(true);
        QTest::newRow("\"yes\"") << QByteArray("{\"v\": \"yes\"}") << std::optional<bool>(true);
        QTest::newRow("0") << QByteArray("{\"v\": 0}") << std::optional<bool>(false);
        QTest::newRow("\"no\"") << QByteArray("{\"v\": \"no\"}") << std::optional<bool>(false);
        QTest::newRow("2") << QByteArray("{\"v\": 2}") << std::optional<bool>();
        QTest::newRow("\"maybe\"") << QByteArray("{\"v\": \"maybe\"}") << std::optional<bool>();
    }

    void readsTruthValues()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<bool>, expected);
        QCOMPARE(JsonRecord(QJsonDocument::fromJson(json).object()).boolean({u"v"}), expected);
    }

    void firstUsableAliasWins()
    {
        const JsonRecord record(parse("{\"speed_kmh\": null, \"speed_kph\": \"21.5\", \"speed\": 3}"));
        QCOMPARE(record.real({u"speed_kmh", u"speed_kph", u"speed"}), std::optional<double>(21.5));
        QCOMPARE(record.text({u"missing", u"speed"}), QStringLiteral("3"));
        QCOMPARE(record.text({u"missing"}, QStringLiteral("—")), QStringLiteral("—"));
    }

    void idsComeAsNumbersOrTexts()
    {
        const JsonRecord record(parse("{\"a\": 41, \"b\": \"42\", \"c\": \"x\", \"d\": 4.5}"));
        QCOMPARE(record.id({u"a"}), 41);
        QCOMPARE(record.id({u"b"}), 42);
        QCOMPARE(record.id({u"c"}), 0);
        QCOMPARE(record.id({u"d"}), 0);
    }

    void nestedRecordsAndRows()
    {
        const JsonRecord record(parse("{\"user\": {\"id\": 5}, \"items\": [{\"id\": 1}, 7, {\"id\": 2}]}"));
        QCOMPARE(record.record({u"user"}).id({u"id"}), 5);
        const auto rows = record.records({u"items"});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).id({u"id"}), 2);
        QVERIFY(record.record({u"missing"}).object().isEmpty());
    }

    void nonFiniteTextsAreNotNumbers()
    {
        QVERIFY(!json::toReal(QJsonValue(QStringLiteral("nan"))));
        QVERIFY(!json::toReal(QJsonValue(QStringLiteral("inf"))));
    }
};

VELMORANDA_TEST(JsonRecordTest)

#include "json_record_test.moc"
