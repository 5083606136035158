#include "core/json/json_record.h"
#include "core/json/ordered_json.h"
#include "tests/support/test_registry.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

QCborValue parseValue(const QByteArray &text)
{
    const auto map = json::parseObject("{\"v\": " + text + '}');
    return map ? map->value(u"v"_s) : QCborValue(QCborValue::Invalid);
}

JsonRecord parseRecord(const char *text)
{
    const auto map = json::parseObject(text);
    return map ? JsonRecord(*map) : JsonRecord();
}

constexpr std::nullopt_t none = std::nullopt;

} // namespace

class JsonValueTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One row per kind of value the server sends, with what every reader makes of it.
    void readersAgreeOnEveryValue_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("textForm");
        QTest::addColumn<std::optional<qint64>>("whole");
        QTest::addColumn<std::optional<qint64>>("truncated");
        QTest::addColumn<std::optional<double>>("real");
        QTest::addColumn<std::optional<bool>>("truth");

        using W = std::optional<qint64>;
        using R = std::optional<double>;
        using B = std::optional<bool>;
        QTest::newRow("integer") << "12"_ba << u"12"_s << W(12) << W(12) << R(12) << B();
        QTest::newRow("negative integer") << "-7"_ba << u"-7"_s << W(-7) << W(-7) << R(-7) << B();
        QTest::newRow("whole real") << "12.0"_ba << u"12.0"_s << W() << W(12) << R(12) << B();
        QTest::newRow("whole real time") << "1715000000123.0"_ba << u"1715000000123.0"_s << W() << W(1715000000123)
                                         << R(1715000000123.0) << B();
        QTest::newRow("fractional real") << "28.44"_ba << u"28.44"_s << W() << W(28) << R(28.44) << B();
        QTest::newRow("negative fraction") << "-12.9"_ba << u"-12.9"_s << W() << W(-12) << R(-12.9) << B();
        QTest::newRow("small real") << "0.0000001"_ba << u"1e-7"_s << W() << W(0) << R(1e-7) << B();
        QTest::newRow("huge real") << "1.5e21"_ba << u"1.5e+21"_s << W() << W() << R(1.5e21) << B();
        QTest::newRow("beyond 2^53") << "9007199254740993"_ba << u"9007199254740993"_s << W(9007199254740993LL)
                                     << W(9007199254740993LL) << R(9007199254740992.0) << B();
        QTest::newRow("one") << "1"_ba << u"1"_s << W(1) << W(1) << R(1) << B(true);
        QTest::newRow("zero") << "0"_ba << u"0"_s << W(0) << W(0) << R(0) << B(false);
        QTest::newRow("two") << "2"_ba << u"2"_s << W(2) << W(2) << R(2) << B();
        QTest::newRow("integer text") << "\" 42 \""_ba << u" 42 "_s << W(42) << W(42) << R(42) << B();
        QTest::newRow("signed text") << "\"+5\""_ba << u"+5"_s << W(5) << W(5) << R(5) << B();
        QTest::newRow("real text") << "\"7.5\""_ba << u"7.5"_s << W() << W(7) << R(7.5) << B();
        QTest::newRow("blank text") << "\"  \""_ba << u"  "_s << W() << W() << R() << B();
        QTest::newRow("word") << "\"abc\""_ba << u"abc"_s << W() << W() << R() << B();
        QTest::newRow("hex text") << "\"0x1A\""_ba << u"0x1A"_s << W() << W() << R() << B();
        QTest::newRow("nan text") << "\"nan\""_ba << u"nan"_s << W() << W() << R() << B();
        QTest::newRow("infinity text") << "\"-inf\""_ba << u"-inf"_s << W() << W() << R() << B();
        QTest::newRow("true text") << "\" TRUE \""_ba << u" TRUE "_s << W() << W() << R() << B(true);
        QTest::newRow("yes text") << "\"yes\""_ba << u"yes"_s << W() << W() << R() << B(true);
        QTest::newRow("no text") << "\"No\""_ba << u"No"_s << W() << W() << R() << B(false);
        QTest::newRow("one text") << "\"1\""_ba << u"1"_s << W(1) << W(1) << R(1) << B(true);
        QTest::newRow("true") << "true"_ba << u"true"_s << W() << W() << R() << B(true);
        QTest::newRow("false") << "false"_ba << u"false"_s << W() << W() << R() << B(false);
        QTest::newRow("null") << "null"_ba << u"null"_s << W() << W() << R() << B();
        QTest::newRow("array") << "[1, 2.0, \"a\"]"_ba << u"[1,2.0,\"a\"]"_s << W() << W() << R() << B();
        QTest::newRow("object") << "{\"b\": 1, \"a\": 2}"_ba << u"{\"b\":1,\"a\":2}"_s << W() << W() << R() << B();
    }

    void readersAgreeOnEveryValue()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, textForm);
        QFETCH(std::optional<qint64>, whole);
        QFETCH(std::optional<qint64>, truncated);
        QFETCH(std::optional<double>, real);
        QFETCH(std::optional<bool>, truth);

        const QCborValue parsed = parseValue(value);
        QVERIFY2(!parsed.isInvalid(), value.constData());
        QCOMPARE(json::textForm(parsed), textForm);
        QCOMPARE(json::wholeByText(parsed), whole);
        QCOMPARE(json::truncatedInteger(parsed), truncated);
        QCOMPARE(json::real(parsed), real);
        QCOMPARE(json::truth(parsed), truth);
        // Only an integer or a text holding exactly one is an integer.
        QCOMPARE(json::integer(parsed), parsed.isInteger() || parsed.isString() ? whole : std::optional<qint64>());
    }

    void absentAndNullHaveNoText_data()
    {
        QTest::addColumn<QCborValue>("value");
        QTest::addColumn<QString>("textForm");
        QTest::newRow("absent") << QCborValue(QCborSimpleType::Undefined) << u"null"_s;
        QTest::newRow("null") << QCborValue(nullptr) << u"null"_s;
    }

    void absentAndNullHaveNoText()
    {
        QFETCH(QCborValue, value);
        QFETCH(QString, textForm);
        QVERIFY(!json::isPresent(value));
        QCOMPARE(json::textForm(value), textForm);
        QCOMPARE(json::presentText(value), QString());
        QCOMPARE(json::textOf(value), std::optional<QString>());
        QCOMPARE(json::wholeByText(value), std::optional<qint64>());
        QCOMPARE(json::real(value), std::optional<double>());
    }

    void integersOutsideTheRangeAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("parsed");
        QTest::newRow("largest") << u"9223372036854775807"_s << std::optional<qint64>(9223372036854775807LL);
        QTest::newRow("one past") << u"9223372036854775808"_s << std::optional<qint64>();
        QTest::newRow("sign alone") << u"-"_s << std::optional<qint64>();
        QTest::newRow("inner blank") << u"1 2"_s << std::optional<qint64>();
        QTest::newRow("empty") << QString() << std::optional<qint64>();
    }

    void integersOutsideTheRangeAreRefused()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, parsed);
        QCOMPARE(json::parseInteger(text), parsed);
    }

    void realsTooLargeForAnIntegerAreNotTruncated()
    {
        QCOMPARE(json::truncated(9.3e18), std::optional<qint64>());
        QCOMPARE(json::truncated(-9.3e18), std::optional<qint64>());
        QCOMPARE(json::truncated(-0.5), std::optional<qint64>(0));
    }

    void objectsAreParsedInOrderAndOthersRefused()
    {
        const auto map = json::parseObject("{\"z\": 1, \"a\": 2.0}");
        QVERIFY(map);
        QCOMPARE(map->keys().first().toString(), u"z"_s);
        QVERIFY(map->value(u"a"_s).isDouble());
        QVERIFY(!json::parseObject("[1]"));
        QVERIFY(!json::parseObject("{\"a\": 1,}"));
        QVERIFY(!json::parseObject(""));
    }

    // Two JSON texts, parsed, and whether they say the same.
    void sameContentIgnoresKeyOrderOnly_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<bool>("same");
        QTest::newRow("keys in another order") << QByteArray(R"({"a":1,"b":{"x":"т","y":null}})")
                                               << QByteArray(R"({"b":{"y":null,"x":"т"},"a":1})") << true;
        QTest::newRow("whole real and integer") << QByteArray(R"({"a":3.0})") << QByteArray(R"({"a":3})") << true;
        QTest::newRow("other real") << QByteArray(R"({"a":3.5})") << QByteArray(R"({"a":3})") << false;
        QTest::newRow("number and its text") << QByteArray(R"({"a":3})") << QByteArray(R"({"a":"3"})") << false;
        QTest::newRow("one key more") << QByteArray(R"({"a":1})") << QByteArray(R"({"a":1,"b":null})") << false;
        QTest::newRow("other key, same size") << QByteArray(R"({"a":1})") << QByteArray(R"({"b":1})") << false;
        QTest::newRow("nested value differs") << QByteArray(R"({"a":{"b":[1,2]}})") << QByteArray(R"({"a":{"b":[1,3]}})")
                                              << false;
        QTest::newRow("list order counts") << QByteArray("[1,2]") << QByteArray("[2,1]") << false;
        QTest::newRow("null and false") << QByteArray("[null]") << QByteArray("[false]") << false;
        QTest::newRow("same texts") << QByteArray(R"(["Документ"])") << QByteArray(R"(["Документ"])") << true;
    }

    void sameContentIgnoresKeyOrderOnly()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(bool, same);
        const auto leftValue = OrderedJson::parse(left);
        const auto rightValue = OrderedJson::parse(right);
        QVERIFY(leftValue && rightValue);
        QCOMPARE(json::sameContent(*leftValue, *rightValue), same);
        QCOMPARE(json::sameContent(*rightValue, *leftValue), same);
    }
};

class JsonRecordTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aliasChainStopsAtTheFirstPresentValue()
    {
        const JsonRecord record = parseRecord(R"({"a": null, "b": "", "c": 5})");
        QCOMPARE(record.value({u"a", u"b", u"c"}), QCborValue(u""_s));
        QVERIFY(record.has({u"a", u"c"}));
        QVERIFY(!record.has({u"a", u"missing"}));
    }

    void typedReadersFallThroughUnreadableAliases()
    {
        const JsonRecord record = parseRecord(R"({"speed_kmh": null, "speed_kph": "fast", "speed": "21.5"})");
        QCOMPARE(record.real({u"speed_kmh", u"speed_kph", u"speed"}), std::optional<double>(21.5));
        QCOMPARE(record.realOr({u"missing"}, -1.0), -1.0);
        QCOMPARE(record.text({u"missing", u"speed"}), u"21.5"_s);
        QCOMPARE(record.text({u"missing"}, u"—"_s), u"—"_s);
    }

    void wholeRealsAreNotIdsButTruncate()
    {
        const JsonRecord record = parseRecord(R"({"a": 41, "b": " 42 ", "c": "x", "d": 12.0, "e": 4.5})");
        QCOMPARE(record.id({u"a"}), 41);
        QCOMPARE(record.id({u"b"}), 42);
        QCOMPARE(record.id({u"c"}), 0);
        QCOMPARE(record.id({u"d"}), 0);
        QCOMPARE(record.integer({u"d", u"a"}), std::optional<qint64>(41));
        QCOMPARE(record.truncatedInteger({u"e"}), std::optional<qint64>(4));
    }

    void truthValuesAndFlags()
    {
        const JsonRecord record = parseRecord(R"({"a": "yes", "b": 2, "c": 0})");
        QCOMPARE(record.truth({u"a"}), std::optional<bool>(true));
        QCOMPARE(record.truth({u"b"}), std::optional<bool>());
        QCOMPARE(record.flag({u"b", u"c"}, true), false);
        QCOMPARE(record.flag({u"missing"}, true), true);
    }

    void nestedRecordsAndRows()
    {
        const JsonRecord record = parseRecord(R"({"user": {"id": 5}, "items": [{"id": 1}, 7, {"id": 2}]})");
        QCOMPARE(record.record({u"user"}).id({u"id"}), 5);
        const auto rows = record.records({u"items"});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).id({u"id"}), 2);
        QVERIFY(record.record({u"missing"}).map().isEmpty());
        QCOMPARE(record.array({u"user", u"items"}).size(), 3);
    }
};

VELMORANDA_TEST(JsonValueTest)
VELMORANDA_TEST(JsonRecordTest)

#include "json_record_test.moc"
