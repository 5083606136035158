#include "core/network/endpoints.h"
#include "core/network/media_url.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <functional>

namespace {

// An address the client takes from the configuration file: the key it is written under, what
// is written for an address, what the getter gives for an accepted one and without a setting.
struct AddressGetter
{
    const char *name;
    QStringView key;
    std::function<QString()> read;
    std::function<QString(const QString &address)> written;
    std::function<QString(const QString &address)> accepted;
    QString fallback;
};

QString same(const QString &address)
{
    return address;
}

const QString tilePath = QStringLiteral("/tiles/{z}/{x}/{y}.png");

QString withTilePath(const QString &address)
{
    return address + tilePath;
}

const std::vector<AddressGetter> &addressGetters()
{
    static const std::vector<AddressGetter> getters{
        {"api base", Endpoints::apiBaseKey, &Endpoints::apiBase, same, same, QStringLiteral("https://api.velmoranda.ru")},
        {"site", Endpoints::siteBaseKey, &Endpoints::siteBase, same, same, QStringLiteral("https://velmoranda.ru")},
        {"tracker", Endpoints::trackerApiBaseKey, &Endpoints::trackerApiBase, same, same,
         QStringLiteral("https://api.velmoranda.ru/api/tracker")},
        {"AI", Endpoints::aiBaseKey, &Endpoints::aiBase, same, same, QStringLiteral("https://api.velmoranda.ru")},
        {"map script host", Endpoints::mapGlScriptHostKey, &Endpoints::mapGlScriptHost, same, same,
         QStringLiteral("https://mapgl.2gis.com")},
        {"map library CDN", Endpoints::mapLibraryCdnKey, &Endpoints::mapLibraryCdn, same, same,
         QStringLiteral("https://unpkg.com")},
        {"satellite tile service", Endpoints::satelliteTileServiceKey, &Endpoints::satelliteTileService, same, same,
         QStringLiteral("https://api.maptiler.com")},
        {"satellite tile template", Endpoints::satelliteTileTemplateKey, &Endpoints::satelliteTileTemplate,
         withTilePath, withTilePath, QString()},
        {"uploads", Endpoints::apiBaseKey, &Endpoints::uploadsBase, same,
         [](const QString &address) { return address + QStringLiteral("/uploads/"); },
         QStringLiteral("https://api.velmoranda.ru/uploads/")},
        {"api()", Endpoints::apiBaseKey, [] { return Endpoints::api(u"login.php").toString(); }, same,
         [](const QString &address) { return address + QStringLiteral("/api/login.php"); },
         QStringLiteral("https://api.velmoranda.ru/api/login.php")},
        {"site()", Endpoints::siteBaseKey, [] { return Endpoints::site(u"terms").toString(); }, same,
         [](const QString &address) { return address + QStringLiteral("/terms"); },
         QStringLiteral("https://velmoranda.ru/terms")},
    };
    return getters;
}

void writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), text.size());
}

} // namespace

class EndpointsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Passwords, keys and the code of the map page travel to these addresses.
    void addressesMustBeSecure_data()
    {
        QTest::addColumn<int>("getter");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("acceptable");
        const QList<std::tuple<const char *, QString, bool>> cases{
            {"https", QStringLiteral("https://other.example.ru"), true},
            {"https with a port", QStringLiteral("https://other.example.ru:8443"), true},
            {"http to 127.0.0.1", QStringLiteral("http://127.0.0.1:8080"), true},
            {"http to localhost", QStringLiteral("http://localhost:81"), true},
            {"http to ::1", QStringLiteral("http://[::1]:8080"), true},
            {"plain http elsewhere", QStringLiteral("http://evil.example.com"), false},
            {"http to a name that starts as loopback", QStringLiteral("http://127.0.0.1.evil.example.com"), false},
            {"http to a name that starts as localhost", QStringLiteral("http://localhost.evil.example.com"), false},
            {"another scheme", QStringLiteral("ftp://files.example.org"), false},
            {"script", QStringLiteral("javascript:alert(1)"), false},
            {"not an address", QStringLiteral("not a url"), false},
        };
        const std::vector<AddressGetter> &getters = addressGetters();
        for (int index = 0; index < int(getters.size()); ++index) {
            for (const auto &[name, address, acceptable] : cases)
                QTest::addRow("%s: %s", getters[index].name, name) << index << address << acceptable;
        }
    }

    void addressesMustBeSecure()
    {
        QFETCH(int, getter);
        QFETCH(QString, address);
        QFETCH(bool, acceptable);
        const AddressGetter &tested = addressGetters().at(getter);
        testing::TemporaryEndpoints endpoints;
        endpoints.set(tested.key, tested.written(address));
        const testing::LogCapture log;
        QCOMPARE(tested.read(), acceptable ? tested.accepted(address) : tested.fallback);
        QCOMPARE(log.matching(QStringLiteral("[ENDPOINTS] refusing")).isEmpty(), acceptable);
    }

    void valuesAreReadFromAFileAPersonWrote_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("general section") << QByteArray("[General]\n");
        QTest::newRow("no section header") << QByteArray();
    }

    void valuesAreReadFromAFileAPersonWrote()
    {
        QFETCH(QByteArray, header);
        testing::TemporaryEndpoints endpoints;
        writeFile(endpoints.filePath(),
                  "; a test deployment\n" + header
                      + "velmoranda_endpoint_api_base_v1 = https://api.example.org/\n"
                        "velmoranda_endpoint_site_v1=https://www.example.org\n"
                        "velmoranda_endpoint_ai_base_v1=https://ai.example.org\n"
                        "DGIS_MAPGL_KEY =  11111111-2222-3333-4444-555555555555  \n"
                        "velmoranda_endpoint_satellite_tile_key_v1=abcDEF123\n"
                        "velmoranda_endpoint_satellite_attribution_v1=\xc2\xa9 \xd0\xa1\xd0\xbd\xd0\xb8\xd0\xbc"
                        "\xd0\xba\xd0\xb8, OSM\n");
        Endpoints::reload();
        QCOMPARE(Endpoints::apiBase(), QStringLiteral("https://api.example.org"));
        QCOMPARE(Endpoints::api(u"login.php").toString(), QStringLiteral("https://api.example.org/api/login.php"));
        QCOMPARE(Endpoints::trackerApiBase(), QStringLiteral("https://api.example.org/api/tracker"));
        QCOMPARE(Endpoints::siteBase(), QStringLiteral("https://www.example.org"));
        QCOMPARE(Endpoints::aiBase(), QStringLiteral("https://ai.example.org"));
        QCOMPARE(Endpoints::mapGlKey(), QStringLiteral("11111111-2222-3333-4444-555555555555"));
        QCOMPARE(Endpoints::satelliteTileKey(), QStringLiteral("abcDEF123"));
        QCOMPARE(Endpoints::satelliteAttribution(), QStringLiteral("© Снимки, OSM"));
        QCOMPARE(Endpoints::mapGlScriptHost(), QStringLiteral("https://mapgl.2gis.com"));
    }

    void withoutAFileEverySettingHasItsDefault()
    {
        testing::TemporaryEndpoints endpoints;
        QVERIFY(!QFile::exists(endpoints.filePath()));
        for (const AddressGetter &getter : addressGetters())
            QCOMPARE(getter.read(), getter.fallback);
        QCOMPARE(Endpoints::mapGlKey(), QString());
        QCOMPARE(Endpoints::satelliteTileKey(), QString());
        QCOMPARE(Endpoints::satelliteAttribution(), QStringLiteral("© MapTiler © OpenStreetMap contributors"));
    }

    // The file lives in the user's XDG config folder, not among the program's own data.
    void theFileIsInTheConfigFolder()
    {
        QCOMPARE(Endpoints::defaultConfigurationFile(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                     + QStringLiteral("/velmoranda/velmoranda.conf"));
    }

    // Addresses once kept among the preferences are not read from there any more.
    void thePreferencesAreNotRead()
    {
        testing::TemporaryPreferences prefs;
        testing::TemporaryEndpoints endpoints;
        prefs.set(Endpoints::apiBaseKey.toString(), QStringLiteral("http://127.0.0.1:9"));
        prefs.set(Endpoints::siteBaseKey.toString(), QStringLiteral("https://site.example.org"));
        prefs.set(Endpoints::mapGlKeyKey.toString(), QStringLiteral("11111111-2222-3333-4444-555555555555"));
        QCOMPARE(Endpoints::apiBase(), QStringLiteral("https://api.velmoranda.ru"));
        QCOMPARE(Endpoints::siteBase(), QStringLiteral("https://velmoranda.ru"));
        QCOMPARE(Endpoints::mapGlKey(), QString());
    }

    // A test or a person moves the client to another server without restarting it.
    void anotherServerIsReadAfterAReload()
    {
        testing::TemporaryEndpoints endpoints;
        endpoints.pointAt(QStringLiteral("http://127.0.0.1:9"));
        QCOMPARE(Endpoints::apiBase(), QStringLiteral("http://127.0.0.1:9"));
        endpoints.pointAt(QStringLiteral("http://127.0.0.1:10"));
        QCOMPARE(Endpoints::apiBase(), QStringLiteral("http://127.0.0.1:10"));
        QCOMPARE(Endpoints::siteBase(), QStringLiteral("http://127.0.0.1:10"));

        writeFile(endpoints.filePath(), "velmoranda_endpoint_api_base_v1=https://edited.example.org\n");
        Endpoints::reload();
        QCOMPARE(Endpoints::apiBase(), QStringLiteral("https://edited.example.org"));
        QCOMPARE(Endpoints::siteBase(), QStringLiteral("https://velmoranda.ru"));
    }

    // A refused address may carry a password or a key: the log names only its scheme and host.
    void refusalsAreLoggedWithoutWhatTheAddressCarries()
    {
        testing::TemporaryEndpoints endpoints;
        endpoints.set(Endpoints::apiBaseKey, QStringLiteral("http://coach:secret-password@evil.example.com/x?token=T0K3N"));
        endpoints.set(Endpoints::satelliteTileTemplateKey,
                      QStringLiteral("http://tiles.example.org/{z}/{x}/{y}.png?key=TILE-KEY-1"));
        const testing::LogCapture log;
        QCOMPARE(Endpoints::apiBase(), QStringLiteral("https://api.velmoranda.ru"));
        QCOMPARE(Endpoints::satelliteTileTemplate(), QString());
        const QString written = log.lines().join(u'\n');
        QCOMPARE(log.matching(QStringLiteral("velmoranda_endpoint_api_base_v1 = http://evil.example.com")).size(), 1);
        QCOMPARE(log.matching(QStringLiteral("velmoranda_endpoint_satellite_tile_template_v1 = http://tiles.example.org"))
                     .size(),
                 1);
        for (const char *secret : {"secret-password", "T0K3N", "TILE-KEY-1", "coach"})
            QVERIFY2(!written.contains(QLatin1String(secret)), secret);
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
        testing::TemporaryEndpoints endpoints;
        endpoints.pointAt(QStringLiteral("http://127.0.0.1:9"));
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
