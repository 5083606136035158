#include "presentation/tracker/services/tracker_pro_api.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_clients/await_result.h"

#include <QJsonArray>
#include <QStandardPaths>
#include <QTest>

using namespace std::chrono_literals;
using testing::ScriptedHttpServer;
using testing::ScriptedReply;
using trackertest::finish;
using trackertest::path;
using trackertest::trackerBase;

// The analytics reply cache of the tracker client holds at most 80 replies, each for 45 s;
// both numbers are pinned from either side.
class TrackerProApiCacheTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Bugs caught: a life of 44 or 46 s where 45 s is meant.
    void aReplyLivesFortyFiveSeconds_data()
    {
        QTest::addColumn<std::chrono::milliseconds>("age");
        QTest::addColumn<int>("requests");
        QTest::newRow("44.9 s: still cached") << std::chrono::milliseconds(44900) << 1;
        QTest::newRow("45.1 s: asked again") << std::chrono::milliseconds(45100) << 2;
    }

    void aReplyLivesFortyFiveSeconds()
    {
        QFETCH(std::chrono::milliseconds, age);
        QFETCH(int, requests);
        testing::ManualClock clock;
        ScriptedHttpServer server;
        const QString endpoint = path("get_tracker_sessions.php");
        server.on(endpoint, ScriptedReply::json(QJsonObject{{"sessions", QJsonArray{QJsonObject{{"id", 40}}}}}));
        ZorevizIruApi api(trackerBase(server));

        QCOMPARE(finish(api.loadSessions(7))->first().id, 40);
        clock.advance(age);
        QCOMPARE(finish(api.loadSessions(7))->first().id, 40);
        QCOMPARE(server.requestCount(endpoint), requests);
    }

    // Bugs caught: a cap of 79 (">=" for ">" when it is trimmed) or of 81.
    void theCacheHoldsEightyReplies_data()
    {
        QTest::addColumn<int>("loaded");
        QTest::addColumn<int>("kept");
        QTest::addColumn<bool>("firstKept");
        QTest::newRow("79 replies") << 79 << 79 << true;
        QTest::newRow("80 replies") << 80 << 80 << true;
        QTest::newRow("81 replies: the earliest goes") << 81 << 80 << false;
    }

    void theCacheHoldsEightyReplies()
    {
        QFETCH(int, loaded);
        QFETCH(int, kept);
        QFETCH(bool, firstKept);
        testing::ManualClock clock;
        ScriptedHttpServer server;
        const QString endpoint = path("get_tracker_heatmap.php");
        server.on(endpoint, ScriptedReply::json(QJsonObject{{"points", QJsonArray{QJsonObject{{"x", 1}}}}}));
        ZorevizIruApi api(trackerBase(server));
        // One address per player, each fetched a little later than the one before.
        for (int player = 1; player <= loaded; ++player) {
            QCOMPARE(finish(api.loadHeatmap(7, player)).size(), 1);
            clock.advance(10ms);
        }
        QCOMPARE(api.cacheSize(), kept);
        QCOMPARE(server.requestCount(endpoint), loaded);

        finish(api.loadHeatmap(7, loaded)); // the latest is always kept
        QCOMPARE(server.requestCount(endpoint), loaded);
        finish(api.loadHeatmap(7, 1));
        QCOMPARE(server.requestCount(endpoint), firstKept ? loaded : loaded + 1);
    }
};

VELMORANDA_TEST(TrackerProApiCacheTest)

#include "tracker_pro_api_cache_test.moc"
