#include "presentation/tracker/live/team_live_run_store.h"
#include "tests/support/test_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

// The file that keeps a team's running or pending Live across a restart of the program.
class TeamLiveRunStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void keepsEverySegmentFieldItNeeds();
    void eachTeamHasItsOwnFile();
    void damagedOrMissingFileGivesNothing_data();
    void damagedOrMissingFileGivesNothing();
    void clearRemovesTheFile();
    void savesAgainOnlyWhatTheRestartReads_data();
    void savesAgainOnlyWhatTheRestartReads();
    void aClearedRunIsWrittenAgain();
};

namespace {

const QDateTime t0(QDate(2026, 3, 15), QTime(10, 0), Qt::UTC);

TrackerLiveSegment sampleSegment()
{
    TrackerLiveSegment segment;
    segment.binding = TeamTrackerBinding{1234, QStringLiteral("Иван Петров"), QStringLiteral("C0:11:22:33:44:0A"),
                                         QStringLiteral("$ATP-000A1"), 87};
    segment.liveSessionId = 700'007'234;
    segment.liveSessionIsLocal = true;
    segment.startedAt = t0;
    segment.endedAt = t0.addSecs(600);
    segment.finalSessionId = 91;
    segment.stoppedLiveSessionId = 55;
    segment.emptyReplies = 3;
    segment.recoveryJobCreated = true;
    segment.needsRecovery = true;
    segment.gaps = {TrackerGap{t0.addSecs(60), t0.addSecs(95)}};
    segment.offlineSince = t0.addSecs(300);
    segment.lastSavedTimeMs = t0.addSecs(299).toMSecsSinceEpoch();
    segment.anchorTimeMs = t0.addSecs(310).toMSecsSinceEpoch();
    segment.totalDistanceM = 812.5;
    segment.maxSpeedKmh = 24.5;
    segment.speedSumKmh = 400.0;
    segment.speedSamples = 40;
    ActionTrackerGpsPoint last;
    last.timeMs = t0.addSecs(310).toMSecsSinceEpoch();
    last.latitude = 55.75;
    last.longitude = 37.61;
    segment.lastPoint = last;
    return segment;
}

} // namespace

void TeamLiveRunStoreTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TeamLiveRunStoreTest::init()
{
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/team_live_runs"))
        .removeRecursively();
}

void TeamLiveRunStoreTest::keepsEverySegmentFieldItNeeds()
{
    TeamLiveRunSnapshot snapshot;
    snapshot.savedAt = t0.addSecs(605);
    snapshot.running = true;
    snapshot.localOnly = true;
    snapshot.stoppedRunPending = true;
    snapshot.localRunStoppedAt = t0.addSecs(600);
    snapshot.clientSessionKey = QStringLiteral("team_7_1773568800000");
    snapshot.sharedRunId = 12;
    snapshot.sharedMemberToken = QStringLiteral("member");
    snapshot.closedSegments = {sampleSegment()};
    TrackerLiveSegment current = sampleSegment();
    current.binding.playerId = 2234;
    current.finalSessionId.reset();
    snapshot.currentSegments = {current};
    snapshot.recoveryBindings = {current.binding};
    snapshot.pendingRecoveryKeys = {QStringLiteral("NAME:$ATP-000A1")};
    snapshot.clockOffsetsMs = {{QStringLiteral("NAME:$ATP-000A1"), -3'600'000}};

    const TeamLiveRunStore store(3, 7);
    QVERIFY(store.save(snapshot));
    const auto loaded = TeamLiveRunStore(3, 7).load();
    QVERIFY(loaded);
    QCOMPARE(loaded->savedAt, snapshot.savedAt);
    QVERIFY(loaded->running && loaded->localOnly && loaded->stoppedRunPending);
    QCOMPARE(loaded->localRunStoppedAt, snapshot.localRunStoppedAt);
    QCOMPARE(loaded->clientSessionKey, snapshot.clientSessionKey);
    QCOMPARE(loaded->sharedRunId, snapshot.sharedRunId);
    QCOMPARE(loaded->sharedMemberToken, snapshot.sharedMemberToken);
    QCOMPARE(loaded->recoveryBindings, snapshot.recoveryBindings);
    QCOMPARE(loaded->pendingRecoveryKeys, snapshot.pendingRecoveryKeys);
    QCOMPARE(loaded->clockOffsetsMs, snapshot.clockOffsetsMs);
    QCOMPARE(loaded->closedSegments.size(), 1);
    QCOMPARE(loaded->currentSegments.size(), 1);

    const TrackerLiveSegment &closed = loaded->closedSegments.first();
    const TrackerLiveSegment expected = sampleSegment();
    QCOMPARE(closed.binding, expected.binding);
    QCOMPARE(closed.liveSessionId, expected.liveSessionId);
    QCOMPARE(closed.liveSessionIsLocal, true);
    QCOMPARE(closed.startedAt, expected.startedAt);
    QCOMPARE(closed.endedAt, expected.endedAt);
    QCOMPARE(closed.finalSessionId, expected.finalSessionId);
    QCOMPARE(closed.stoppedLiveSessionId, expected.stoppedLiveSessionId);
    QCOMPARE(closed.emptyReplies, 3);
    QCOMPARE(closed.recoveryJobCreated, true);
    QCOMPARE(closed.needsRecovery, true);
    QCOMPARE(closed.gaps.size(), 1);
    QCOMPARE(closed.gaps.first().from, expected.gaps.first().from);
    QCOMPARE(closed.gaps.first().to, expected.gaps.first().to);
    QCOMPARE(closed.offlineSince, expected.offlineSince);
    QCOMPARE(closed.lastSavedTimeMs, expected.lastSavedTimeMs);
    QCOMPARE(closed.anchorTimeMs, expected.anchorTimeMs);
    QCOMPARE(closed.totalDistanceM, 812.5);
    QCOMPARE(closed.averageSpeedKmh(), 10.0);
    QCOMPARE(closed.maxSpeedKmh, 24.5);
    QVERIFY(closed.lastPoint);
    QCOMPARE(closed.lastPoint->timeMs, expected.lastPoint->timeMs);
    QCOMPARE(closed.lastPoint->longitude, 37.61);
    QVERIFY(!loaded->currentSegments.first().finalSessionId);
    QCOMPARE(loaded->currentSegments.first().binding.playerId, qint64(2234));

    // Written whole through a temporary sibling: nothing else is left in the folder.
    const QDir folder = QFileInfo(store.filePath()).absoluteDir();
    QCOMPARE(folder.entryList(QDir::Files), QStringList{QStringLiteral("club_3_team_7.json")});
}

void TeamLiveRunStoreTest::eachTeamHasItsOwnFile()
{
    TeamLiveRunSnapshot first;
    first.clientSessionKey = QStringLiteral("first");
    TeamLiveRunSnapshot second;
    second.clientSessionKey = QStringLiteral("second");
    QVERIFY(TeamLiveRunStore(3, 7).save(first));
    QVERIFY(TeamLiveRunStore(3, 8).save(second));
    QCOMPARE(TeamLiveRunStore(3, 7).load()->clientSessionKey, QStringLiteral("first"));
    QCOMPARE(TeamLiveRunStore(3, 8).load()->clientSessionKey, QStringLiteral("second"));
    QVERIFY(!TeamLiveRunStore(4, 7).load());
}

void TeamLiveRunStoreTest::damagedOrMissingFileGivesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("write");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("cut short") << QByteArray("{\"running\": true, \"current_segm") << true;
    QTest::newRow("a list") << QByteArray("[1, 2]") << true;
    QTest::newRow("empty") << QByteArray() << true;
}

void TeamLiveRunStoreTest::damagedOrMissingFileGivesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, write);
    const TeamLiveRunStore store(3, 7);
    if (write) {
        QDir().mkpath(QFileInfo(store.filePath()).absolutePath());
        QFile file(store.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QVERIFY(!store.load());
}

void TeamLiveRunStoreTest::clearRemovesTheFile()
{
    const TeamLiveRunStore store(3, 7);
    QVERIFY(store.save(TeamLiveRunSnapshot{}));
    QVERIFY(QFile::exists(store.filePath()));
    store.clear();
    QVERIFY(!QFile::exists(store.filePath()));
    QVERIFY(!store.load());
}

void TeamLiveRunStoreTest::savesAgainOnlyWhatTheRestartReads_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("laterKey");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("stopped, unchanged") << false << QStringLiteral("key") << false;
    QTest::newRow("stopped, changed") << false << QStringLiteral("other") << true;
    QTest::newRow("running, unchanged") << true << QStringLiteral("key") << true;
}

// A running Live's time of saving tells a restart when it was last known to run; a stopped
// run's is never read back.
void TeamLiveRunStoreTest::savesAgainOnlyWhatTheRestartReads()
{
    QFETCH(bool, running);
    QFETCH(QString, laterKey);
    QFETCH(bool, rewritten);
    const TeamLiveRunStore store(3, 7);
    TeamLiveRunSnapshot snapshot;
    snapshot.running = running;
    snapshot.stoppedRunPending = !running;
    snapshot.clientSessionKey = QStringLiteral("key");
    snapshot.savedAt = t0;
    QVERIFY(store.save(snapshot));
    snapshot.clientSessionKey = laterKey;
    snapshot.savedAt = t0.addSecs(5);
    QVERIFY(store.save(snapshot));
    const auto loaded = TeamLiveRunStore(3, 7).load();
    QVERIFY(loaded);
    QCOMPARE(loaded->savedAt, rewritten ? t0.addSecs(5) : t0);
    QCOMPARE(loaded->clientSessionKey, laterKey);
}

void TeamLiveRunStoreTest::aClearedRunIsWrittenAgain()
{
    const TeamLiveRunStore store(3, 7);
    TeamLiveRunSnapshot snapshot;
    snapshot.stoppedRunPending = true;
    QVERIFY(store.save(snapshot));
    store.clear();
    QVERIFY(store.save(snapshot));
    QVERIFY(store.load());
}

VELMORANDA_TEST(TeamLiveRunStoreTest)
#include "team_live_run_store_test.moc"
