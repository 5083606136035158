#include "core/network/endpoints.h"
#include "core/network/media_url.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"

#include <QTest>

class EndpointsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void apiBaseComesFromSettings_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("base");
        QTest::newRow("absent") << QString() << Endpoints::defaultApiBase.toString();
        QTest::newRow("https") << QStringLiteral("https://other.example.ru/") << QStringLiteral("https://other.example.ru");
        QTest::newRow("loopback http") << QStringLiteral("http://127.0.0.1:8080") << QStringLiteral("http://127.0.0.1:8080");
        QTest::newRow("localhost http") << QStringLiteral("http://localhost:81") << QStringLiteral("http://localhost:81");
        QTest::newRow("remote http refused") << QStringLiteral("http://evil.example.com")
                                             << Endpoints::defaultApiBase.toString();
        QTest::newRow("garbage refused") << QStringLiteral("not a url") << Endpoints::defaultApiBase.toString();
    }

    void apiBaseComesFromSettings()
    {
        QFETCH(QString, setting);
        QFETCH(QString, base);
        testing::TemporaryPreferences prefs;
        if (!setting.isNull())
            prefs.set(Endpoints::apiBaseKey.toString(), setting);
        QCOMPARE(Endpoints::apiBase(), base);
    }

    void operationPathsLandUnderApi_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("bare") << QStringLiteral("login.php");
        QTest::newRow("with slash") << QStringLiteral("/login.php");
        QTest::newRow("with api") << QStringLiteral("/api/login.php");
    }

    void operationPathsLandUnderApi()
    {
        QFETCH(QString, path);
        testing::TemporaryPreferences prefs;
        prefs.pointAt(QStringLiteral("http://127.0.0.1:9"));
        QCOMPARE(Endpoints::api(path).toString(), QStringLiteral("http://127.0.0.1:9/api/login.php"));
        QCOMPARE(Endpoints::uploadsBase(), QStringLiteral("http://127.0.0.1:9/uploads/"));
        QCOMPARE(Endpoints::site(u"/terms").toString(), QStringLiteral("http://127.0.0.1:9/terms"));
    }

    void mediaAddressesAreCleaned_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("resolved");
        const QString base = QStringLiteral("https://s.ru/uploads/");
        QTest::newRow("bare file") << QStringLiteral("a.png") << base + QStringLiteral("a.png");
        QTest::newRow("uploads prefix") << QStringLiteral("/uploads/a.png") << base + QStringLiteral("a.png");
        QTest::newRow("doubled uploads") << QStringLiteral("uploads/uploads/p/a.png") << base + QStringLiteral("p/a.png");
        QTest::newRow("backslashes") << QStringLiteral("uploads\\p\\a.png") << base + QStringLiteral("p/a.png");
        QTest::newRow("absolute kept") << QStringLiteral("https://cdn.ru/x.png") << QStringLiteral("https://cdn.ru/x.png");
        QTest::newRow("null word") << QStringLiteral("null") << QString();
        QTest::newRow("undefined word") << QStringLiteral(" undefined ") << QString();
        QTest::newRow("blank") << QStringLiteral("  ") << QString();
    }

    void mediaAddressesAreCleaned()
    {
        QFETCH(QString, raw);
        QFETCH(QString, resolved);
        QCOMPARE(MediaUrl::resolve(raw, QStringLiteral("https://s.ru/uploads/")), resolved);
    }
};

VELMORANDA_TEST(EndpointsTest)

#include "endpoints_test.moc"
