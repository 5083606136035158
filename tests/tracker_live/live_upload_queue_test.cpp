#include "presentation/tracker/live/live_upload_queue.h"
#include "presentation/tracker/services/tracker_ble_async.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_devices/ble_test_fixture.h"

#include <QTest>

#include <deque>

using namespace std::chrono_literals;

// The uploads of a team Live, per tracker: in order, one at a time, at most 8 waiting; what a
// stalled server cannot take is left to the recovery from the tracker's memory.
class LiveUploadQueueTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void uploadsOneAtATimeInOrder();
    void overflowLeavesTheWaitingPointsToTheGap();
    void drainGivesUpWhatTheLimitLeaves();
    void trackersDoNotWaitForEachOther();
};

namespace {

// An uploader whose replies the test gives one by one.
class ScriptedUploads
{
public:
    LiveUploadQueue::Uploader uploader()
    {
        return [this](TrackerLivePointPayload payload) -> QCoro::Task<Status> {
            trackerble::Completer<Status> reply;
            m_pending.push_back({payload.deviceUuid, payload.timeMs, reply});
            const auto outcome = co_await reply.wait();
            co_return outcome.value.value_or(Status::failure(QStringLiteral("gone")));
        };
    }
    int inFlight() const { return int(m_pending.size()); }
    QList<qint64> sentTimes() const { return m_sent; }
    // Answers the oldest request.
    void answer(const Status &status)
    {
        auto request = m_pending.front();
        m_pending.pop_front();
        m_sent.append(request.timeMs);
        request.reply.complete(status);
        bletest::settle();
    }

private:
    struct Pending
    {
        QString uuid;
        qint64 timeMs;
        trackerble::Completer<Status> reply;
    };
    std::deque<Pending> m_pending;
    QList<qint64> m_sent;
};

constexpr qint64 t0 = 1'773'568'800'000;

LiveUploadQueue::Item item(const std::shared_ptr<TrackerLiveSegment> &segment, qint64 second)
{
    TrackerLivePointPayload payload;
    payload.deviceUuid = segment->binding.deviceUuid;
    payload.timeMs = t0 + second * 1000;
    return LiveUploadQueue::Item{segment, payload};
}

std::shared_ptr<TrackerLiveSegment> segment(const QString &uuid)
{
    auto s = std::make_shared<TrackerLiveSegment>();
    s->binding.deviceUuid = uuid;
    return s;
}

} // namespace

void LiveUploadQueueTest::uploadsOneAtATimeInOrder()
{
    testing::ManualClock clock;
    ScriptedUploads server;
    LiveUploadQueue queue(server.uploader());
    const auto a = segment(QStringLiteral("A"));
    for (int i = 0; i < 3; ++i)
        queue.enqueue(QStringLiteral("A"), item(a, i));
    bletest::settle();
    QCOMPARE(server.inFlight(), 1);
    QCOMPARE(queue.waitingCount(QStringLiteral("A")), 2);
    server.answer(success());
    server.answer(Status::failure(QStringLiteral("Ошибка API")));
    QVERIFY(a->offlineSince);
    QCOMPARE(a->offlineSince->toMSecsSinceEpoch(), t0); // from the last point stored
    QCOMPARE(a->lastError, QStringLiteral("server offline · Live локально продолжается: Ошибка API"));
    server.answer(success());
    QCOMPARE(server.sentTimes(), (QList<qint64>{t0, t0 + 1000, t0 + 2000}));
    QVERIFY(queue.isIdle());
    QCOMPARE(a->savedPoints, 2);
    QCOMPARE(a->gaps.size(), 1);
    QCOMPARE(a->gaps.first().to.toMSecsSinceEpoch(), t0 + 2000);
    QVERIFY(!a->lastError);
}

void LiveUploadQueueTest::overflowLeavesTheWaitingPointsToTheGap()
{
    testing::ManualClock clock;
    ScriptedUploads server;
    LiveUploadQueue queue(server.uploader());
    const auto a = segment(QStringLiteral("A"));
    queue.enqueue(QStringLiteral("A"), item(a, 0));
    server.answer(success());
    for (int i = 1; i <= 10; ++i) // one in flight, eight waiting, then two more
        queue.enqueue(QStringLiteral("A"), item(a, i));
    bletest::settle();
    QCOMPARE(queue.waitingCount(QStringLiteral("A")), 1);
    QVERIFY(a->offlineSince);
    QCOMPARE(a->offlineSince->toMSecsSinceEpoch(), t0);
    QVERIFY(a->needsRecovery);
    server.answer(success()); // second 1, sent before the overflow
    server.answer(success()); // only the newest is tried
    QCOMPARE(server.sentTimes(), (QList<qint64>{t0, t0 + 1000, t0 + 10'000}));
    // The points left out lie inside the gap the next stored point closes.
    QCOMPARE(a->gaps.size(), 1);
    QCOMPARE(a->gaps.first().from.toMSecsSinceEpoch(), t0 + 1000);
    QCOMPARE(a->gaps.first().to.toMSecsSinceEpoch(), t0 + 10'000);
}

void LiveUploadQueueTest::drainGivesUpWhatTheLimitLeaves()
{
    testing::ManualClock clock;
    ScriptedUploads server;
    LiveUploadQueue queue(server.uploader());
    const auto a = segment(QStringLiteral("A"));
    queue.enqueue(QStringLiteral("A"), item(a, 0));
    server.answer(success());
    queue.enqueue(QStringLiteral("A"), item(a, 1));
    queue.enqueue(QStringLiteral("A"), item(a, 2));
    bletest::RunningVoid draining(queue.drain(25s));
    clock.advance(24s);
    bletest::settle();
    QVERIFY(!draining.done());
    clock.advance(1s);
    bletest::settle();
    QVERIFY(draining.done());
    QVERIFY(queue.isIdle());
    QCOMPARE(a->offlineSince->toMSecsSinceEpoch(), t0);
    // A reply that comes after the stop gave up changes nothing.
    server.answer(success());
    QCOMPARE(a->savedPoints, 1);
    QCOMPARE(server.inFlight(), 0);
}

void LiveUploadQueueTest::trackersDoNotWaitForEachOther()
{
    testing::ManualClock clock;
    ScriptedUploads server;
    LiveUploadQueue queue(server.uploader());
    const auto a = segment(QStringLiteral("A"));
    const auto b = segment(QStringLiteral("B"));
    queue.enqueue(QStringLiteral("A"), item(a, 0));
    queue.enqueue(QStringLiteral("B"), item(b, 0));
    bletest::settle();
    QCOMPARE(server.inFlight(), 2);
    QVERIFY(!queue.isIdle(QStringLiteral("A")));
    bletest::Running<bool> waitingForB(queue.waitIdle(QStringLiteral("B"), 35s));
    server.answer(success()); // A
    QVERIFY(!waitingForB.done());
    server.answer(success()); // B
    QVERIFY(waitingForB.done() && waitingForB.value());
}

VELMORANDA_TEST(LiveUploadQueueTest)
#include "live_upload_queue_test.moc"
