#include "core/network/api_reply.h"
#include "presentation/tracker/services/tracker_tactical_review_api.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_clients/await_result.h"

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
        const QList<QJsonObject> &annotations = (*loaded)->annotations;
        QCOMPARE(annotations.size(), 2);
        QCOMPARE(annotations.at(0).value(u"type").toString(), QStringLiteral("arrow"));
        QCOMPARE(annotations.at(1).value(u"color").toString(), QStringLiteral("#ff0000"));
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
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<int>("count");
        QTest::newRow("JSON text of two maps")
            << QJsonObject{{"annotations", "[{\"a\": 1}, {\"b\": 2}]"}} << 2;
        QTest::newRow("invalid JSON text") << QJsonObject{{"annotations", "[{\"a\": "}} << 0;
        QTest::newRow("blank text") << QJsonObject{{"annotations", "  "}} << 0;
        QTest::newRow("map, number and text") << QJsonObject{{"annotations", QJsonArray{QJsonObject{{"a", 1}}, 5, "x"}}}
                                              << 1;
        QTest::newRow("null falls back to the JSON alias")
            << QJsonObject{{"annotations", QJsonValue()}, {"annotations_json", "[{\"a\": 1}]"}} << 1;
        QTest::newRow("an object is no list") << QJsonObject{{"annotations", QJsonObject{{"a", 1}}}} << 0;
    }

    void annotationsOfAReview()
    {
        QFETCH(QJsonObject, object);
        QFETCH(int, count);
        QCOMPARE(TrackerTacticalReviewDocument::fromJson(object).annotations.size(), count);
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
        const QJsonObject arrow{{"type", "arrow"}, {"points", QJsonArray{0.1, 0.2}}};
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
        QCOMPARE(body.value(u"annotations").toArray(), QJsonArray{arrow});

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
