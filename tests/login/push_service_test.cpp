#include "core/services/push_service.h"
#include "tests/support/push_doubles.h"
#include "tests/support/test_registry.h"

#include <QTest>

#include <qcoro/qcorotask.h>

namespace {

// QCoro::waitFor needs a result it can default-construct.
QCoro::Task<std::optional<Status>> start(PushService *service, qint64 userId)
{
    co_return co_await service->init(userId);
}

Status startFor(PushService *service, qint64 userId)
{
    return *QCoro::waitFor(start(service, userId));
}

} // namespace

class PushServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { PushService::releaseInstance(); }
    void cleanup() { PushService::releaseInstance(); }

    void cannotBeCreatedWithoutAnInitialisedClient()
    {
        {
            const Result<PushService *> none = PushService::instance();
            QVERIFY(!none.ok());
            QCOMPARE(none.error(), QStringLiteral("no push messaging client is registered"));
        }
        testing::PushDoubles doubles(false);
        const Result<PushService *> uninitialised = PushService::instance();
        QVERIFY(!uninitialised.ok());
        QCOMPARE(uninitialised.error(),
                 QStringLiteral("the push messaging client has not been initialised for this application"));
        doubles.core->initializeApp();
        QVERIFY(PushService::instance().ok());
    }

    void theFirstStartSetsUpOnceAndALaterOneOnlyTakesTheUser()
    {
        testing::PushDoubles doubles;
        PushService *service = PushService::instance().value();
        QCOMPARE(PushService::instance().value(), service); // one service per process

        QVERIFY(startFor(service, 42).ok());
        QCOMPARE(service->userId(), std::optional<qint64>(42));
        QVERIFY(service->isInitialised());
        QCOMPARE(doubles.notifications->initializeCalls, 1);
        QCOMPARE(doubles.client->permissionRequests.size(), 1);
        const platform::PushPermissionRequest asked = doubles.client->permissionRequests.first();
        QVERIFY(asked.alert && asked.badge && asked.sound);
        QVERIFY(!asked.provisional && !asked.critical && !asked.announcement && !asked.carPlay);
        QCOMPARE(doubles.client->tokenRefreshListeners(), 1);
        QCOMPARE(doubles.client->foregroundListeners(), 1);
        QCOMPARE(doubles.client->openedListeners(), 1);
        QCOMPARE(doubles.client->initialMessageRequests, 1);
        QCOMPARE(doubles.client->presentationOptions.size(), 1);
        const platform::PushPresentationOptions shown = doubles.client->presentationOptions.first();
        QVERIFY(!shown.alert && !shown.badge && !shown.sound);

        QVERIFY(startFor(service, 7).ok());
        QCOMPARE(service->userId(), std::optional<qint64>(7));
        QCOMPARE(doubles.notifications->initializeCalls, 1);
        QCOMPARE(doubles.client->permissionRequests.size(), 1);
        QCOMPARE(doubles.client->foregroundListeners(), 1);
        QCOMPARE(doubles.client->initialMessageRequests, 1);

        // A released service stops listening.
        PushService::releaseInstance();
        QCOMPARE(doubles.client->foregroundListeners(), 0);
        QCOMPARE(doubles.client->tokenRefreshListeners(), 0);
    }

    void notificationAndPermissionFailuresAreOnlyLogged()
    {
        testing::PushDoubles doubles;
        doubles.notifications->initializeError = QStringLiteral("no notification service");
        doubles.client->permissionError = QStringLiteral("asked too often");
        PushService *service = PushService::instance().value();

        QTest::ignoreMessage(QtDebugMsg, "[PUSH] local notifications init error: no notification service");
        QTest::ignoreMessage(QtDebugMsg, "[PUSH] permission request error: asked too often");
        QVERIFY(startFor(service, 42).ok());
        // The start went on past both.
        QCOMPARE(doubles.client->foregroundListeners(), 1);
        QCOMPARE(doubles.client->presentationOptions.size(), 1);
    }

    void aLaunchMessageFailureReachesTheCaller()
    {
        testing::PushDoubles doubles;
        doubles.client->initialMessageError = QStringLiteral("channel closed");
        PushService *service = PushService::instance().value();

        const Status started = startFor(service, 42);
        QVERIFY(!started.ok());
        QCOMPARE(started.error(), QStringLiteral("launch message unavailable: channel closed"));
        QCOMPARE(service->userId(), std::optional<qint64>(42));
    }
};

VELMORANDA_TEST(PushServiceTest)

#include "push_service_test.moc"
