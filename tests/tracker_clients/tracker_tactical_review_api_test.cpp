#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "presentation/tracker/services/tracker_tactical_review_api.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_clients/await_result.h"

#include <QCborArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace std::chrono_literals;
using testing::ScriptedHttpServer;
using testing::ScriptedReply;
using trackertest::finish;
using trackertest::trackerBase;

namespace {

const QString getPath = QStringLiteral("/api/tracker/get_tracker_tactical_review.php");
const QString putPath = QStringLiteral("/api/tracker/save_tracker_tactical_review.php");

ScriptedReply review(const QJsonValue &value)
{
    return ScriptedReply::json(QJsonObject{{"success", true}, {"review", value}});
}

} // namespace

class TrackerTacticalReviewApiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsTheReviewOfAScope()
    {
        ScriptedHttpServer server;
        server.on(getPath, ScriptedReply::fromFile(u"tracker_clients/review.json"_qs));
        TrackerTacticalReviewApi api(trackerBase(server));
        const auto loaded = finish(api.load(u"session:31:0-600000"_qs));
        QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
        QVERIFY(loaded->has_value());
        const QList<QCborMap> &annotations = (*loaded)->annotations;
        QCOMPARE(annotations.size(), 2);
        QCOMPARE(annotations.at(0).value(u"type"_qs).toString(), QStringLiteral("arrow"));
        QCOMPARE(annotations.at(1).value(u"color"_qs).toString(), QStringLiteral("#ff0000"));
        const auto request = server.lastRequest(getPath);
        QCOMPARE(request.queryValue(u"scope_key"_qs), QStringLiteral("session:31:0-600000"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    }

    void noReviewYet_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::newRow("404") << ScriptedReply::html(404);
        QTest::newRow("review null") << review(QJsonValue());
        QTest::newRow("review missing") << ScriptedReply::json(QJsonObject{{"success", true}});
        QTest::newRow("review not an object") << review(QJsonArray());
    }

    void noReviewYet()
    {
        QFETCH(ScriptedReply, reply);
        ScriptedHttpServer server;
        server.on(getPath, reply);
        TrackerTacticalReviewApi api(trackerBase(server));
        const auto loaded = finish(api.load(u"k"_qs));
        QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
        QVERIFY(!loaded->has_value());
    }

    void annotationsOfAReview_data()
    {
        QTest::addColumn<QByteArray>("object");
        QTest::addColumn<int>("count");
        QTest::newRow("JSON text of two maps")
            << QByteArray("{\"annotations\": \"[{\\\"a\\\": 1}, {\\\"b\\\": 2}]\"}") << 2;
        QTest::newRow("invalid JSON text") << QByteArray("{\"annotations\": \"[{\\\"a\\\": \"}") << 0;
        QTest::newRow("blank text") << QByteArray(R"({"annotations": "  "})") << 0;
        QTest::newRow("map, number and text") << QByteArray(R"({"annotations": [{"a": 1}, 5, "x"]})") << 1;
        QTest::newRow("null falls back to the JSON alias")
            << QByteArray("{\"annotations\": null, \"annotations_json\": \"[{\\\"a\\\": 1}]\"}") << 1;
        QTest::newRow("an object is no list") << QByteArray(R"({"annotations": {"a": 1}})") << 0;
    }

    void annotationsOfAReview()
    {
        QFETCH(QByteArray, object);
        QFETCH(int, count);
        QCOMPARE(TrackerTacticalReviewDocument::fromJson(json::parseObject(object).value()).annotations.size(), count);
    }

    // The annotation maps are the annotation layer's own: they come back with their key
    // order and number kinds as sent.
    void annotationsPassThroughUnchanged()
    {
        const QByteArray text = R"({"type": "arrow", "x": 12.0, "a": 1, "points": [0.5, 2.0]})";
        const QCborMap review = json::parseObject(QByteArray(R"({"annotations": [)") + text + "]}").value();
        const QList<QCborMap> annotations = TrackerTacticalReviewDocument::fromJson(review).annotations;
        QCOMPARE(annotations.size(), 1);
        QCOMPARE(OrderedJson::write(annotations.first()),
                 QByteArray(R"({"type":"arrow","x":12.0,"a":1,"points":[0.5,2.0]})"));
    }

    void loadFailures_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("500") << ScriptedReply::raw("{\"error\": \"db\"}", "application/json", 500)
                             << QStringLiteral("TACTICAL_REVIEW GET HTTP 500: {\"error\": \"db\"}");
        QTest::newRow("201") << ScriptedReply::raw("{}", "application/json", 201)
                             << QStringLiteral("TACTICAL_REVIEW GET HTTP 201: {}");
        QTest::newRow("HTML 200") << ScriptedReply::html(200) << QStringLiteral("Сервер вернул не JSON");
        QTest::newRow("empty 200") << ScriptedReply::raw("") << QStringLiteral("Сервер вернул не JSON");
        QTest::newRow("dropped") << ScriptedReply::drop() << ApiReply::messageFor(ApiReply::Failure::Network);
    }

    void loadFailures()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        ScriptedHttpServer server;
        server.on(getPath, reply);
        TrackerTacticalReviewApi api(trackerBase(server));
        const auto loaded = finish(api.load(u"k"_qs));
        QVERIFY(!loaded.ok());
        QCOMPARE(loaded.error(), message);
    }

    void savePutsTheReviewWithNullsForUnsetValues()
    {
        ScriptedHttpServer server;
        server.on(putPath, review(QJsonObject{{"annotations", QJsonArray{QJsonObject{{"type", "arrow"}}}}}));
        TrackerTacticalReviewApi api(trackerBase(server));
        const QCborMap arrow = json::parseObject(R"({"type": "arrow", "points": [0.1, 2.0]})").value();
        const auto saved = finish(api.save({arrow}, 1, 99, 0, u"scope"_qs, 0, 0, 7, u"Разбор"_qs));
        QVERIFY2(saved.ok(), qPrintable(saved.error()));
        QCOMPARE(saved->annotations.size(), 1);

        const auto request = server.lastRequest(putPath);
        QCOMPARE(request.method, QByteArray("PUT"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QVERIFY(request.body.startsWith("{\"scope_key\":\"scope\",\"club_id\":1,\"team_id\":7,\"session_id\":null,"
                                        "\"player_id\":null,\"created_by\":99,"));
        const QJsonObject body = request.jsonBody();
        QVERIFY(body.value(u"start_ms").isNull());
        QVERIFY(body.value(u"end_ms").isNull());
        QCOMPARE(body.value(u"title").toString(), QStringLiteral("Разбор"));
        QCOMPARE(testing::orderedBody(request).value(u"annotations"_qs), QCborArray{arrow});
        QVERIFY(request.body.endsWith(R"("annotations":[{"type":"arrow","points":[0.1,2.0]}]})"));

        finish(api.save({}, 1, 99, 600000, u"scope"_qs, 31, 1000, 7, u"t"_qs, 5));
        const QJsonObject filled = server.lastRequest(putPath).jsonBody();
        QCOMPARE(filled.value(u"session_id").toInteger(), 31);
        QCOMPARE(filled.value(u"player_id").toInteger(), 5);
        QCOMPARE(filled.value(u"start_ms").toInteger(), 1000);
        QCOMPARE(filled.value(u"end_ms").toInteger(), 600000);
    }

    void saveFailures_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("500") << ScriptedReply::raw("Internal error", "text/plain", 500)
                             << QStringLiteral("TACTICAL_REVIEW PUT HTTP 500: Internal error");
        QTest::newRow("201 counts as a failure") << ScriptedReply::json(QJsonObject{{"review", QJsonObject()}}, 201)
                                                 << QStringLiteral("TACTICAL_REVIEW PUT HTTP 201: {\"review\":{}}");
        QTest::newRow("200 without a review") << ScriptedReply::json(QJsonObject{{"success", true}})
                                              << QStringLiteral("Invalid tactical review response");
        QTest::newRow("HTML 200") << ScriptedReply::html(200) << QStringLiteral("Сервер вернул не JSON");
    }

    void saveFailures()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        ScriptedHttpServer server;
        server.on(putPath, reply);
        TrackerTacticalReviewApi api(trackerBase(server));
        const auto saved = finish(api.save({}, 1, 99, 0, u"scope"_qs, 0, 0, 7, u"t"_qs));
        QVERIFY(!saved.ok());
        QCOMPARE(saved.error(), message);
    }

    void waitsTwelveSeconds()
    {
        testing::ManualClock clock;
        ScriptedHttpServer server;
        server.on(putPath, ScriptedReply::stall());
        TrackerTacticalReviewApi api(trackerBase(server));
        std::optional<QString> error;
        QCoro::connect(api.save({}, 1, 99, 0, u"scope"_qs, 0, 0, 7, u"t"_qs), this,
                       [&error](const Result<TrackerTacticalReviewDocument> &r) { error = r.error(); });
        QTRY_COMPARE(server.requestCount(putPath), 1);
        clock.advance(11900ms);
        QVERIFY(!error);
        clock.advance(200ms);
        QTRY_VERIFY(error.has_value());
        QCOMPARE(*error, ApiReply::messageFor(ApiReply::Failure::Timeout));
    }
};

VELMORANDA_TEST(TrackerTacticalReviewApiTest)
#include "tracker_tactical_review_api_test.moc"
