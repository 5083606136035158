#include "core/json/ordered_json.h"
#include "presentation/tracker/models/tracker_json_readers.h"
#include "tests/support/test_registry.h"

#include <QTest>

namespace {

// A single JSON value read from its text, as a reply carries it: 17.0 stays a real.
QCborValue value(const QByteArray &text)
{
    const auto parsed = OrderedJson::parse(text);
    if (!parsed)
        qFatal("not JSON: %s", text.constData());
    return *parsed;
}

} // namespace

class TrackerJsonReadersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Numbers of heart-rate and report JSON: the fallback is -1 here, to tell it from a 0
    // that was read.
    void lenientNumbers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<double>("real");
        QTest::newRow("integer") << QByteArray("17") << qint64(17) << 17.0;
        QTest::newRow("whole real truncated") << QByteArray("17.0") << qint64(17) << 17.0;
        QTest::newRow("real truncated") << QByteArray("17.9") << qint64(17) << 17.9;
        QTest::newRow("negative real truncated") << QByteArray("-3.7") << qint64(-3) << -3.7;
        QTest::newRow("integer text") << QByteArray("\" 17 \"") << qint64(17) << 17.0;
        QTest::newRow("real text") << QByteArray("\"17.9\"") << qint64(-1) << 17.9;
        QTest::newRow("whole real text") << QByteArray("\"17.0\"") << qint64(-1) << 17.0;
        QTest::newRow("decimal comma") << QByteArray("\"3,25\"") << qint64(-1) << 3.25;
        QTest::newRow("null") << QByteArray("null") << qint64(-1) << -1.0;
        QTest::newRow("truth value") << QByteArray("true") << qint64(-1) << -1.0;
        QTest::newRow("garbage") << QByteArray("\"abc\"") << qint64(-1) << -1.0;
        QTest::newRow("infinity text") << QByteArray("\"inf\"") << qint64(-1) << -1.0;
    }

    void lenientNumbers()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, integer);
        QFETCH(double, real);
        QCOMPARE(json::numberTruncatedOrIntegerText(value(json), -1), integer);
        QCOMPARE(json::realWithDecimalComma(value(json), -1.0), real);
    }

    void oneFlag_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("flag");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("integer 1") << QByteArray("1") << true;
        QTest::newRow("text 1") << QByteArray("\"1\"") << true;
        QTest::newRow("real 1.0") << QByteArray("1.0") << false;
        QTest::newRow("text true") << QByteArray("\"true\"") << false;
        QTest::newRow("text 1 with blanks") << QByteArray("\" 1 \"") << false;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("null") << QByteArray("null") << false;
    }

    void oneFlag()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, flag);
        QCOMPARE(tracker_json::oneFlag(value(json)), flag);
    }

    // Lists and objects are never read as texts: a name given as {"first": ...} is no name.
    void firstNonEmptySkipsBlankNullAndNonScalarValues()
    {
        const QCborMap map =
            value(R"({"a": "  ", "b": null, "c": " null ", "l": [1], "o": {"x": 1}, "d": 12.0, "e": "x"})").toMap();
        QCOMPARE(tracker_json::firstNonEmpty(map, {u"z", u"a", u"b", u"c", u"l", u"o", u"d", u"e"}),
                 QStringLiteral("12.0"));
        QCOMPARE(tracker_json::firstNonEmpty(map, {u"a", u"e"}), QStringLiteral("x"));
        QCOMPARE(tracker_json::firstNonEmpty(map, {u"a", u"b", u"c"}, QStringLiteral("Игрок")),
                 QStringLiteral("Игрок"));
    }
};

VELMORANDA_TEST(TrackerJsonReadersTest)
#include "tracker_json_readers_test.moc"
