#include "core/json/ordered_json.h"
#include "tests/support/test_registry.h"

#include <QCborArray>
#include <QCborMap>
#include <QTest>

class OrderedJsonTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsWholeRealsApartFromIntegers()
    {
        const auto value = OrderedJson::parse("{\"real\": 3.0, \"whole\": 3, \"exp\": 1e2, \"neg\": -0.5}");
        QVERIFY(value);
        const QCborMap map = value->toMap();
        QCOMPARE(map.value(u"real"_qs).type(), QCborValue::Double);
        QCOMPARE(map.value(u"whole"_qs).type(), QCborValue::Integer);
        QCOMPARE(map.value(u"exp"_qs).type(), QCborValue::Double);
        QCOMPARE(map.value(u"neg"_qs).toDouble(), -0.5);
    }

    void writesKeysInTheirOrderAndRealsAsReals()
    {
        const QByteArray text = "{\"z\":1,\"a\":[2.0,3.25,-1],\"m\":{\"y\":\"\xd0\xa6\\\"\\n\",\"b\":null,\"t\":true}}";
        const auto value = OrderedJson::parse(text);
        QVERIFY(value);
        QCOMPARE(OrderedJson::write(*value), text);
    }

    void indentedOutputReadsBack()
    {
        const auto value = OrderedJson::parse("{\"a\":[1,{\"b\":2.5}],\"c\":{}}");
        const QByteArray pretty = OrderedJson::write(*value, OrderedJson::Format::Indented);
        QVERIFY(pretty.contains('\n'));
        QCOMPARE(OrderedJson::parse(pretty), value);
    }

    void decodesEscapesAndSurrogates()
    {
        const auto value = OrderedJson::parse("[\"\\u0416\\ud83d\\ude00\\/\", \"\\u00e9\"]");
        QVERIFY(value);
        QCOMPARE(value->toArray().at(0).toString(), QStringLiteral("Ж😀/"));
        QCOMPARE(value->toArray().at(1).toString(), QStringLiteral("é"));
    }

    void rejectsInvalidText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("trailing comma") << QByteArray("[1,2,]");
        QTest::newRow("single quotes") << QByteArray("{'a':1}");
        QTest::newRow("leading zero") << QByteArray("[01]");
        QTest::newRow("bare dot") << QByteArray("[1.]");
        QTest::newRow("text after value") << QByteArray("{} x");
        QTest::newRow("unterminated") << QByteArray("[\"abc");
        QTest::newRow("raw newline in text") << QByteArray("[\"a\nb\"]");
        QTest::newRow("infinite number") << QByteArray("[1e999]");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("too deep") << QByteArray(600, '[');
    }

    void rejectsInvalidText()
    {
        QFETCH(QByteArray, text);
        QString error;
        QVERIFY(!OrderedJson::parse(text, &error));
        QVERIFY(!error.isEmpty());
    }
};

VELMORANDA_TEST(OrderedJsonTest)

#include "ordered_json_test.moc"
