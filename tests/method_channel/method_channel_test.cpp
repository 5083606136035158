#include "engine/method_channel.h"

#include "tests/support/test_registry.h"

#include <QTest>

#include <qcoro/qcorotask.h>

namespace {

// Answers every call with what it received, the way a plugin's handler takes a call: by value.
engine::MethodCallHandler echo(QStringList *methods)
{
    return [methods](engine::MethodCall call) -> QCoro::Task<engine::MethodResult> {
        methods->append(call.method);
        co_return engine::MethodResult::success(QVariantMap{{QStringLiteral("method"), call.method},
                                                            {QStringLiteral("arguments"), call.arguments}});
    };
}

} // namespace

class MethodChannelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void callsReachTheHandlerAndComeBackIntact_data()
    {
        QTest::addColumn<QVariant>("arguments");
        QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("id"), QStringLiteral("A1B2C3D4")},
                                                     {QStringLiteral("path"), QStringLiteral("/exercise/1")}});
        QTest::newRow("list") << QVariant(QVariantList{1, QStringLiteral("два"), QVariantMap{{QStringLiteral("три"), 3}}});
        QTest::newRow("text") << QVariant(QStringLiteral("Пульс"));
        QTest::newRow("none") << QVariant();
    }

    // Every call's arguments live in a temporary of the channel's own; a second destruction of
    // it corrupts the heap, so the call is repeated until freed memory would be reused.
    void callsReachTheHandlerAndComeBackIntact()
    {
        QFETCH(QVariant, arguments);
        engine::MethodChannelMessenger messenger;
        QStringList methods;
        messenger.setHandler(QStringLiteral("test/echo"), echo(&methods));
        engine::MethodChannel channel(QStringLiteral("test/echo"), messenger);
        for (int i = 0; i < 200; ++i) {
            const QString method = QStringLiteral("call%1").arg(i);
            const engine::MethodResult reply = QCoro::waitFor(channel.invokeMethod(method, arguments));
            QVERIFY(reply.isSuccess());
            const QVariantMap echoed = reply.value.toMap();
            QCOMPARE(echoed.value(QStringLiteral("method")).toString(), method);
            QCOMPARE(echoed.value(QStringLiteral("arguments")), arguments);
        }
        QCOMPARE(methods.size(), 200);
    }

    void channelWithoutHandlerAnswersNotImplemented()
    {
        engine::MethodChannelMessenger messenger;
        const engine::MethodChannel channel(QStringLiteral("test/none"), messenger);
        const engine::MethodResult reply = QCoro::waitFor(channel.invokeMethod(QStringLiteral("scan")));
        QCOMPARE(reply.kind, engine::MethodResult::Kind::NotImplemented);
    }
};

VELMORANDA_TEST(MethodChannelTest)
#include "method_channel_test.moc"
