#include "platform/freedesktop_notifications.h"
#include "tests/support/test_registry.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <qcoro/qcorotask.h>

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");

// QCoro::waitFor needs a result it can default-construct.
QCoro::Task<std::optional<platform::PlatformStatus>> settle(QCoro::Task<platform::PlatformStatus> task)
{
    co_return co_await std::move(task);
}

platform::PlatformStatus wait(QCoro::Task<platform::PlatformStatus> task)
{
    return *QCoro::waitFor(settle(std::move(task)));
}

} // namespace

// The desktop's notification service as a test scripts it.
class FakeNotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call
    {
        QString appName;
        uint replacesId = 0;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
    };

    QStringList capabilities{QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("actions")};
    QList<Call> calls;
    uint nextId = 100;

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }

    uint Notify(const QString &appName, uint replacesId, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        Q_UNUSED(icon)
        calls.append({appName, replacesId, summary, body, actions, hints, timeout});
        return replacesId != 0 ? replacesId : nextId++;
    }
};

class DesktopNotificationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed; the desktop notification path cannot be exercised");
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        QVERIFY(m_daemon.waitForStarted());
        QVERIFY(m_daemon.waitForReadyRead(10000));
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
    }

    void cleanupTestCase()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
    }

    void withoutABusEverythingIsALoggedNoOp()
    {
        platform::FreedesktopNotifications notifications(QStringLiteral("velmoranda-no-such-connection"));
        QObject context;
        const platform::PlatformStatus set = wait(notifications.initialize({}, &context, {}));
        QVERIFY(!set.ok());
        QVERIFY2(set.error().startsWith(u"no D-Bus session bus"), qPrintable(set.error()));
        const platform::PlatformStatus shown = wait(notifications.show({1, QStringLiteral("t"), QStringLiteral("b"), {}}));
        QVERIFY(!shown.ok());
        QCOMPARE(shown.error(), set.error());
    }

    void withoutANotificationServiceSettingUpFails()
    {
        const QString client = QStringLiteral("velmoranda-client-alone");
        QVERIFY(QDBusConnection::connectToBus(m_address, client).isConnected());
        {
            platform::FreedesktopNotifications notifications(client);
            QObject context;
            const platform::PlatformStatus set = wait(notifications.initialize({}, &context, {}));
            QVERIFY(!set.ok());
            QVERIFY2(set.error().startsWith(u"no desktop notification service answered"), qPrintable(set.error()));
        }
        QDBusConnection::disconnectFromBus(client);
    }

    void showsNotificationsAndReportsTheirActivation()
    {
        const QString serviceConnection = QStringLiteral("velmoranda-fake-service");
        const QString client = QStringLiteral("velmoranda-client");
        QDBusConnection serviceBus = QDBusConnection::connectToBus(m_address, serviceConnection);
        QVERIFY(serviceBus.isConnected());
        FakeNotificationService service;
        QVERIFY(serviceBus.registerObject(objectPath, &service, QDBusConnection::ExportAllSlots));
        QVERIFY(serviceBus.registerService(serviceName));
        QVERIFY(QDBusConnection::connectToBus(m_address, client).isConnected());
        {
            platform::FreedesktopNotifications notifications(client);
            QObject context;
            QStringList tapped;
            QVERIFY(wait(notifications.initialize({}, &context, [&tapped](const QString &payload) {
                            tapped.append(payload);
                        })).ok());

            const QString payload = QStringLiteral("{\"type\":\"velmoranda_news\",\"message_id\":\"5\"}");
            QVERIFY(wait(notifications.show({5, QStringLiteral("Новость"), QStringLiteral("Счёт <b>2:1</b> & ещё"),
                                             payload, true}))
                        .ok());
            QCOMPARE(service.calls.size(), 1);
            const FakeNotificationService::Call first = service.calls.first();
            QCOMPARE(first.appName, QStringLiteral("VELMORANDA"));
            QCOMPARE(first.replacesId, 0u);
            QCOMPARE(first.summary, QStringLiteral("Новость"));
            // The service reads markup, so the server's text goes to it escaped.
            QCOMPARE(first.body, QStringLiteral("Счёт &lt;b&gt;2:1&lt;/b&gt; &amp; ещё"));
            QCOMPARE(first.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Открыть")}));
            QCOMPARE(first.timeout, -1);
            QVERIFY(!first.hints.contains(QStringLiteral("suppress-sound")));

            // The same id again replaces the notification on screen.
            QVERIFY(wait(notifications.show({5, QStringLiteral("Новость"), QStringLiteral("2:2"), payload, false})).ok());
            QCOMPARE(service.calls.last().replacesId, 100u);
            QCOMPARE(service.calls.last().hints.value(QStringLiteral("suppress-sound")).toBool(), true);

            // Activation of our notification hands its payload back; a stranger's does not.
            auto activate = [&serviceBus](uint id) {
                QDBusMessage signal = QDBusMessage::createSignal(objectPath, serviceName, QStringLiteral("ActionInvoked"));
                signal << id << QStringLiteral("default");
                QVERIFY(serviceBus.send(signal));
            };
            activate(999);
            activate(100);
            QTRY_COMPARE(tapped, QStringList{payload});
        }
        QDBusConnection::disconnectFromBus(client);
        serviceBus.unregisterService(serviceName);
        QDBusConnection::disconnectFromBus(serviceConnection);
    }

private:
    QProcess m_daemon;
    QString m_address;
};

VELMORANDA_TEST(DesktopNotificationsTest)

#include "desktop_notifications_test.moc"
