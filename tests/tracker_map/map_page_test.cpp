#include "presentation/tracker/widgets/tracker_2gis_map_page.h"
#include "tests/support/test_registry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

TrackerGeoPoint geo(double lat, double lon, qint64 timeMs = 0, double speedKmh = 0.0, bool breakBefore = false)
{
    return TrackerGeoPoint{lat, lon, timeMs, speedKmh, breakBefore};
}

// A straight track of `count` valid points a second apart.
TrackerGeoTrack straightTrack(const QString &id, int count, qint64 startMs = 1'000)
{
    TrackerGeoTrack track;
    track.id = id;
    track.name = QStringLiteral("Иван Петров");
    track.color = QColor(0x12, 0xAB, 0xCD);
    for (int i = 0; i < count; ++i)
        track.points.append(geo(52.4 + i * 1e-5, 30.9 + i * 2e-5, startMs + i * 1'000, 10.0));
    return track;
}

TrackerFieldModel calibratedField()
{
    TrackerFieldModel field;
    field.cornerALat = 52.1;
    field.cornerALng = 30.1;
    field.cornerBLat = 52.2;
    field.cornerBLng = 30.2;
    field.cornerCLat = 52.3;
    field.cornerCLng = 30.3;
    field.cornerDLat = 52.4;
    field.cornerDLng = 30.4;
    return field;
}

QJsonObject parsed(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << "bad JSON" << error.errorString();
    return document.object();
}

QJsonArray pair(double lon, double lat)
{
    return QJsonArray{lon, lat};
}

} // namespace

class TrackerGeoMapPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void payloadKeysComeInThePagesOrder()
    {
        const QByteArray json = TrackerGeoMapPage::payload(Tracker2GisMapParameters{});
        QStringList keys;
        const QJsonObject object = parsed(json);
        // QJsonObject sorts its keys, so the order is read from the text itself.
        qsizetype from = 0;
        const QStringList expected{"tracks", "live", "smooth_player_motion", "player_motion_duration_ms", "follow",
                                   "interactive", "pitch", "rotation_deg", "orientation_points", "dataset_key",
                                   "field_corners", "calibration_enabled", "calibration_mode",
                                   "calibration_corners", "calibration_editing_index", "initial_center",
                                   "show_players", "show_labels", "show_trace"};
        for (const QString &key : expected) {
            const qsizetype at = json.indexOf('"' + key.toUtf8() + "\":", from);
            QVERIFY2(at >= 0, qPrintable(QStringLiteral("key %1 missing or out of order").arg(key)));
            from = at;
        }
        QCOMPARE(object.size(), expected.size());
        QCOMPARE(object.value("rotation_deg"), QJsonValue(QJsonValue::Null));
        QCOMPARE(object.value("calibration_editing_index"), QJsonValue(QJsonValue::Null));
        QCOMPARE(object.value("initial_center"), QJsonValue(QJsonValue::Null));
        QCOMPARE(object.value("calibration_mode").toString(), QStringLiteral("points"));
        QCOMPARE(object.value("field_corners").toArray(), QJsonArray());
        QCOMPARE(object.value("dataset_key").toString(), QStringLiteral("|field:"));
    }

    void motionDurationDependsOnLive_data()
    {
        QTest::addColumn<bool>("live");
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("expected");
        QTest::newRow("live ignores the request") << true << 210 << 780;
        QTest::newRow("live ignores a long request") << true << 5000 << 780;
        QTest::newRow("too short") << false << 50 << 80;
        QTest::newRow("too long") << false << 5000 << 1200;
        QTest::newRow("as asked") << false << 210 << 210;
    }

    void motionDurationDependsOnLive()
    {
        QFETCH(bool, live);
        QFETCH(int, requested);
        QFETCH(int, expected);
        Tracker2GisMapParameters parameters;
        parameters.live = live;
        parameters.playerMotionDurationMs = requested;
        QCOMPARE(parsed(TrackerGeoMapPage::payload(parameters)).value("player_motion_duration_ms").toInt(), expected);
    }

    void payloadCarriesTheDisplaySwitches()
    {
        Tracker2GisMapParameters parameters;
        parameters.perspective = true;
        parameters.rotationDeg = -12.5;
        parameters.calibrationRectangle = true;
        parameters.calibrationEditingIndex = 2;
        parameters.initialCenter = geo(52.425, 30.985);
        parameters.showLabels = false;
        parameters.follow = true;
        const QJsonObject object = parsed(TrackerGeoMapPage::payload(parameters));
        QCOMPARE(object.value("pitch").toInt(), 48);
        QCOMPARE(object.value("rotation_deg").toDouble(), -12.5);
        QCOMPARE(object.value("calibration_mode").toString(), QStringLiteral("rectangle"));
        QCOMPARE(object.value("calibration_editing_index").toInt(), 2);
        QCOMPARE(object.value("initial_center").toArray(), pair(30.985, 52.425));
        QCOMPARE(object.value("show_labels").toBool(), false);
        QCOMPARE(object.value("show_players").toBool(), true);
        QCOMPARE(object.value("follow").toBool(), true);
    }

    void invalidInitialCenterIsNull()
    {
        Tracker2GisMapParameters parameters;
        parameters.initialCenter = geo(0.0, 0.0);
        QCOMPARE(parsed(TrackerGeoMapPage::payload(parameters)).value("initial_center"), QJsonValue(QJsonValue::Null));
    }

    void calibrationCornersKeepTheFirstFourValidOnes()
    {
        Tracker2GisMapParameters parameters;
        parameters.calibrationCorners = {geo(52.1, 30.1), geo(0.0, 0.0), geo(95.0, 30.0), geo(52.2, 30.2),
                                         geo(52.3, 30.3), geo(std::nan(""), 30.0), geo(52.4, 30.4),
                                         geo(52.5, 30.5)};
        const QJsonArray corners = parsed(TrackerGeoMapPage::payload(parameters)).value("calibration_corners").toArray();
        QCOMPARE(corners, (QJsonArray{pair(30.1, 52.1), pair(30.2, 52.2), pair(30.3, 52.3), pair(30.4, 52.4)}));
    }

    void fieldCornersOnlyForACalibratedField()
    {
        Tracker2GisMapParameters parameters;
        parameters.field = calibratedField();
        QJsonObject object = parsed(TrackerGeoMapPage::payload(parameters));
        QCOMPARE(object.value("field_corners").toArray(),
                 (QJsonArray{pair(30.1, 52.1), pair(30.2, 52.2), pair(30.3, 52.3), pair(30.4, 52.4)}));
        QCOMPARE(object.value("dataset_key").toString(),
                 QStringLiteral("|field:[30.1, 52.1];[30.2, 52.2];[30.3, 52.3];[30.4, 52.4]"));

        parameters.field->cornerDLng.reset();
        object = parsed(TrackerGeoMapPage::payload(parameters));
        QCOMPARE(object.value("field_corners").toArray(), QJsonArray());
        QCOMPARE(object.value("dataset_key").toString(), QStringLiteral("|field:"));
    }

    void tracksUseTheLayersCursorAndWindow()
    {
        Tracker2GisMapParameters parameters;
        TrackerGeoTrack track = straightTrack(QStringLiteral("p1"), 200, 1'000); // 1 s .. 200 s
        parameters.tracks = {track};
        parameters.cursorTimeMs = 100'000;
        parameters.routeWindowMs = 60'000;
        const QJsonObject drawn = parsed(TrackerGeoMapPage::payload(parameters)).value("tracks").toArray().at(0).toObject();
        const QJsonArray points = drawn.value("points").toArray();
        QCOMPARE(points.size(), 61); // 40 s .. 100 s inclusive
        QCOMPARE(points.first().toObject().value("time_ms").toInteger(), 40'000);
        QCOMPARE(points.last().toObject().value("time_ms").toInteger(), 100'000);
        QCOMPARE(drawn.value("current").toObject().value("time_ms").toInteger(), 100'000);
        QCOMPARE(drawn.value("color").toString(), QStringLiteral("#12abcd"));
    }

    void orientationPointsSampleEachTrack()
    {
        // 250 valid points: step ceil(250 / 120) = 3 gives 84 samples (0, 3, ..., 249), the
        // last of which is already the last point.
        TrackerGeoTrack first = straightTrack(QStringLiteral("a"), 250);
        // 242 points: step 3 gives 81 samples ending at 240, then the last one (241) is added.
        TrackerGeoTrack second = straightTrack(QStringLiteral("b"), 242);
        second.points.insert(5, geo(0.0, 0.0, 5'500)); // invalid, skipped before counting
        TrackerGeoTrack empty;
        empty.id = QStringLiteral("c");
        const QCborArray pairs = TrackerGeoMapPage::orientationPoints({first, empty, second});
        QCOMPARE(pairs.size(), 84 + 82);
        const TrackerGeoPoint firstLast = first.points.last();
        QCOMPARE(pairs.at(83).toArray().at(0).toDouble(), firstLast.lon);
        QCOMPARE(pairs.at(83).toArray().at(1).toDouble(), firstLast.lat);
        const TrackerGeoPoint secondLast = second.points.last();
        QCOMPARE(pairs.last().toArray().at(0).toDouble(), secondLast.lon);
        QCOMPARE(pairs.last().toArray().at(1).toDouble(), secondLast.lat);
        QCOMPARE(pairs.at(84).toArray().at(0).toDouble(), second.points.first().lon);
    }

    void datasetKeyDescribesEveryTrack()
    {
        TrackerGeoTrack track;
        track.id = QStringLiteral("7");
        track.points = {geo(52.5, 30.25, 1'000), geo(0.0, 0.0, 2'000), geo(52.75, 30.0, 3'000)};
        TrackerGeoTrack empty;
        empty.id = QStringLiteral("8");
        QCOMPARE(TrackerGeoMapPage::datasetKey({track, empty}, {}),
                 QStringLiteral("7:3:1000:52.5:30.25:3000:52.75:30|8:0|field:"));
    }

    void highResolutionTiles_data()
    {
        QTest::addColumn<QString>("tileTemplate");
        QTest::addColumn<QString>("expected");
        const QString service = QStringLiteral("https://api.maptiler.com");
        QTest::newRow("jpg of the service") << service + "/maps/satellite/256/{z}/{x}/{y}.jpg?key=K"
                                            << service + "/maps/satellite/256/{z}/{x}/{y}@2x.jpg?key=K";
        QTest::newRow("png of the service") << service + "/maps/hybrid/{z}/{x}/{y}.png?key=K"
                                            << service + "/maps/hybrid/{z}/{x}/{y}@2x.png?key=K";
        QTest::newRow("webp of the service") << service + "/maps/s/{z}/{x}/{y}.webp?key=K"
                                             << service + "/maps/s/{z}/{x}/{y}@2x.webp?key=K";
        QTest::newRow("already double") << service + "/maps/s/{z}/{x}/{y}@2x.jpg?key=K"
                                        << service + "/maps/s/{z}/{x}/{y}@2x.jpg?key=K";
        QTest::newRow("other host") << QStringLiteral("https://tiles.example.org/maps/{z}/{x}/{y}.jpg?key=K")
                                    << QStringLiteral("https://tiles.example.org/maps/{z}/{x}/{y}.jpg?key=K");
        QTest::newRow("not the maps path") << service + "/tiles/{z}/{x}/{y}.jpg?key=K"
                                           << service + "/tiles/{z}/{x}/{y}.jpg?key=K";
    }

    void highResolutionTiles()
    {
        QFETCH(QString, tileTemplate);
        QFETCH(QString, expected);
        QCOMPARE(TrackerGeoMapPage::highResolutionTileUrl(tileTemplate, QStringLiteral("https://api.maptiler.com")),
                 expected);
    }

    void updateScriptPassesThePayloadAsOneString()
    {
        Tracker2GisMapParameters parameters;
        TrackerGeoTrack track = straightTrack(QStringLiteral("x\"</script>"), 3);
        track.name = QStringLiteral("O'Brien \\ \"Квазимодо\"\n");
        parameters.tracks = {track};
        const QByteArray payload = TrackerGeoMapPage::payload(parameters);
        const QString script = TrackerGeoMapPage::updateScript(payload);
        QVERIFY(script.startsWith(QStringLiteral("window.velmorandaUpdate(\"")));
        QVERIFY(script.endsWith(QStringLiteral("\");")));
        // The argument is a JSON string literal whose value is exactly the payload.
        const QString literal = script.mid(24, script.size() - 24 - 2);
        const QJsonArray wrapped = QJsonDocument::fromJson(('[' + literal + ']').toUtf8()).array();
        QCOMPARE(wrapped.size(), 1);
        QCOMPARE(wrapped.at(0).toString().toUtf8(), payload);
    }

    void pageTextEmbedsTheConfiguration()
    {
        TrackerGeoMapPage::PageConfig config;
        config.mapGlKey = QStringLiteral("key-</script><script>alert(1)</script>");
        config.satellite = true;
        config.satelliteUrl = QStringLiteral("https://tiles.example.org/{z}/{x}/{y}.jpg?a=1&b=2");
        config.satelliteAttribution = QStringLiteral("© Tiles");
        config.scriptHost = QStringLiteral("https://mapgl.example.org");
        config.libraryCdn = QStringLiteral("https://cdn.example.org");
        const QString page = TrackerGeoMapPage::html(config);
        QVERIFY(page.startsWith(QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">")));
        QVERIFY(page.contains(QStringLiteral("user-scalable=no")));
        QVERIFY(page.contains(QStringLiteral("<div id=\"map\"></div>")));
        // The page's own two scripts and the head's three external ones; the key closes nothing.
        QCOMPARE(page.count(QStringLiteral("</script>")), 2 + 3);
        QVERIFY(page.contains(QStringLiteral("key-\\u003c/script\\u003e\\u003cscript\\u003ealert(1)")));
        QVERIFY(page.contains(QStringLiteral("\"satellite\":true")));
        QVERIFY(page.contains(QStringLiteral("https://tiles.example.org/{z}/{x}/{y}.jpg?a=1\\u0026b=2")));
        QVERIFY(page.contains(QStringLiteral(
            "<script src=\"https://cdn.example.org/leaflet@1.9.4/dist/leaflet.js\" "
            "integrity=\"sha256-20nQCchB9co0qIjJZRGuk2/Z9VM+kNiyxNV1lvTlZBo=\" crossorigin=\"\"></script>")));
        QVERIFY(page.contains(QStringLiteral(
            "<link rel=\"stylesheet\" href=\"https://cdn.example.org/leaflet@1.9.4/dist/leaflet.css\" "
            "integrity=\"sha256-p4NxAoJBhIIN+hmNHrzRCf9tD/miZyoHS5obTRR9BMY=\" crossorigin=\"\">")));
        QVERIFY(page.contains(QStringLiteral("leaflet-rotate@0.2.8/dist/leaflet-rotate.js\" integrity=\"sha256-")));
        QVERIFY(page.contains(QStringLiteral("<script src=\"https://mapgl.example.org/api/js/v1\"></script>")));
        QVERIFY(page.contains(QStringLiteral("window.velmorandaUpdate")));
        QVERIFY(page.contains(QStringLiteral(".vm-player")));
        QCOMPARE(TrackerGeoMapPage::baseUrl(config), QUrl(QStringLiteral("https://mapgl.example.org/")));
    }

    void pageWithoutScriptAddressesLoadsNothingFromOutside()
    {
        const QString page = TrackerGeoMapPage::html(TrackerGeoMapPage::PageConfig{});
        QVERIFY(!page.contains(QStringLiteral("src=")));
        QVERIFY(!page.contains(QStringLiteral("href=")));
        QCOMPARE(page.count(QStringLiteral("</script>")), 2);
    }

    void mapServiceDomain_data()
    {
        QTest::addColumn<QString>("scriptHost");
        QTest::addColumn<QString>("expected");
        QTest::newRow("service host") << "https://mapgl.2gis.com" << "2gis.com";
        QTest::newRow("two labels") << "https://2gis.com" << "2gis.com";
        QTest::newRow("loopback") << "http://127.0.0.1:8080" << "127.0.0.1";
        QTest::newRow("localhost") << "http://localhost:8080" << "localhost";
        QTest::newRow("deeper") << "https://a.b.example.org" << "b.example.org";
    }

    void mapServiceDomain()
    {
        QFETCH(QString, scriptHost);
        QFETCH(QString, expected);
        QCOMPARE(TrackerGeoMapPage::mapServiceDomain(scriptHost), expected);
    }

    void navigationFilter_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("byApplication");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("own page text") << "data:text/html;charset=UTF-8,%3Chtml%3E" << true << true << true;
        QTest::newRow("blank by the app") << "about:blank" << true << true << true;
        QTest::newRow("page script to data") << "data:text/html,hi" << true << false << false;
        QTest::newRow("page script to blank") << "about:blank" << true << false << false;
        QTest::newRow("leave to another site") << "https://example.org/" << true << false << false;
        QTest::newRow("leave to the map service") << "https://2gis.com/" << true << false << false;
        QTest::newRow("typed elsewhere") << "https://example.org/" << true << true << false;
        QTest::newRow("frame of the service") << "https://mapgl.2gis.com/frame" << false << false << true;
        QTest::newRow("frame of the domain") << "https://2gis.com/" << false << false << true;
        QTest::newRow("frame of a look-alike") << "https://evil2gis.com/" << false << false << false;
        QTest::newRow("frame of a suffix trick") << "https://2gis.com.evil.org/" << false << false << false;
        QTest::newRow("frame elsewhere") << "https://example.org/" << false << false << false;
        QTest::newRow("frame blank") << "about:blank" << false << false << true;
        QTest::newRow("frame file") << "file:///etc/passwd" << false << false << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false << false << false;
    }

    void navigationFilter()
    {
        QFETCH(QString, url);
        QFETCH(bool, mainFrame);
        QFETCH(bool, byApplication);
        QFETCH(bool, allowed);
        QCOMPARE(TrackerGeoMapPage::allowsNavigation(QUrl(url), mainFrame, byApplication, QStringLiteral("2gis.com")),
                 allowed);
    }
};

// The messages the page may send, and every shape that is not one of them.
class TrackerGeoMapMessageTest : public QObject
{
    Q_OBJECT

    static constexpr qint64 now = 1'700'000'000'000;

private Q_SLOTS:
    void readyIsExact_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ready");
        QTest::newRow("ready") << "ready" << true;
        QTest::newRow("upper case") << "READY" << false;
        QTest::newRow("with a tail") << "ready:now" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("other kind") << "navigate:https://example.org" << false;
        QTest::newRow("json") << "{\"kind\":\"ready\"}" << false;
    }

    void readyIsExact()
    {
        QFETCH(QString, text);
        QFETCH(bool, ready);
        const auto message = TrackerGeoMapPage::parseMessage(text, now);
        QCOMPARE(message.kind == TrackerGeoMapPage::Message::Kind::ready, ready);
        if (!ready) {
            QCOMPARE(message.kind, TrackerGeoMapPage::Message::Kind::rejected);
            QVERIFY(!message.problem.isEmpty());
        }
    }

    void calibrationCorners_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QList<double>>("lonLats"); // the corners kept, as lon, lat, lon, lat ...
        QTest::newRow("two corners") << "calibration:[[30.1,52.1],[30.2,52.2]]" << true
                                     << QList<double>{30.1, 52.1, 30.2, 52.2};
        QTest::newRow("five pairs keep four") << "calibration:[[30.1,52.1],[30.2,52.2],[30.3,52.3],[30.4,52.4],[30.5,52.5]]"
                                              << true << QList<double>{30.1, 52.1, 30.2, 52.2, 30.3, 52.3, 30.4, 52.4};
        QTest::newRow("zero pair dropped") << "calibration:[[0,0],[30.2,52.2]]" << true << QList<double>{30.2, 52.2};
        QTest::newRow("extra numbers ignored") << "calibration:[[30.1,52.1,9]]" << true << QList<double>{30.1, 52.1};
        QTest::newRow("latitude out of range") << "calibration:[[30.1,91],[30.2,52.2]]" << true
                                               << QList<double>{30.2, 52.2};
        QTest::newRow("longitude out of range") << "calibration:[[-180.5,52.1]]" << true << QList<double>{};
        QTest::newRow("numbers as text") << "calibration:[[\"30.1\",\"52.1\"]]" << true << QList<double>{};
        QTest::newRow("booleans") << "calibration:[[true,false]]" << true << QList<double>{};
        QTest::newRow("one number") << "calibration:[[30.1]]" << true << QList<double>{};
        QTest::newRow("object entry") << "calibration:[{\"lon\":30.1,\"lat\":52.1}]" << true << QList<double>{};
        QTest::newRow("nested too deep") << "calibration:[[[30.1,52.1]]]" << true << QList<double>{};
        QTest::newRow("empty list") << "calibration:[]" << true << QList<double>{};
        QTest::newRow("bad entry counts within the four")
            << "calibration:[\"x\",[30.1,52.1],[30.2,52.2],[30.3,52.3],[30.4,52.4]]" << true
            << QList<double>{30.1, 52.1, 30.2, 52.2, 30.3, 52.3};
        QTest::newRow("object") << "calibration:{\"a\":1}" << false << QList<double>{};
        QTest::newRow("not json") << "calibration:[[30.1,52.1]" << false << QList<double>{};
        QTest::newRow("nothing") << "calibration:" << false << QList<double>{};
        QTest::newRow("infinity") << "calibration:[[Infinity,52.1]]" << false << QList<double>{};
        QTest::newRow("number") << "calibration:5" << false << QList<double>{};
    }

    void calibrationCorners()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QList<double>, lonLats);
        const auto message = TrackerGeoMapPage::parseMessage(text, now);
        QCOMPARE(message.kind, accepted ? TrackerGeoMapPage::Message::Kind::calibration
                                        : TrackerGeoMapPage::Message::Kind::rejected);
        QList<double> kept;
        for (const TrackerGeoPoint &corner : message.corners) {
            kept << corner.lon << corner.lat;
            QCOMPARE(corner.timeMs, now);
            QCOMPARE(corner.speedKmh, 0.0);
            QVERIFY(!corner.breakBefore);
        }
        QCOMPARE(kept, lonLats);
    }

    void cornerSelection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1: no selection
        QTest::newRow("corner 2") << "calibration-select:2" << 2;
        QTest::newRow("corner 0") << "calibration-select:0" << 0;
        QTest::newRow("corner 3") << "calibration-select:3" << 3;
        QTest::newRow("cleared") << "calibration-select:-1" << -1;
        QTest::newRow("beyond the corners") << "calibration-select:7" << -1;
        QTest::newRow("not a number") << "calibration-select:two" << -1;
        QTest::newRow("a fraction") << "calibration-select:1.5" << -1;
        QTest::newRow("empty") << "calibration-select:" << -1;
    }

    void cornerSelection()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const auto message = TrackerGeoMapPage::parseMessage(text, now);
        QCOMPARE(message.kind, TrackerGeoMapPage::Message::Kind::calibrationSelect);
        QCOMPARE(message.selectedCorner.value_or(-1), expected);
        QVERIFY(!message.selectedCorner || (*message.selectedCorner >= 0 && *message.selectedCorner <= 3));
    }

    void errors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("update failed") << "error:Не удалось обновить GPS на карте"
                                       << "Не удалось обновить GPS на карте";
        QTest::newRow("tiles") << "error:Спутниковые снимки не загрузились — проверьте ключ MapTiler"
                               << "Спутниковые снимки не загрузились — проверьте ключ MapTiler";
        QTest::newRow("satellite") << "error: Не удалось открыть спутниковую карту "
                                   << "Не удалось открыть спутниковую карту";
        QTest::newRow("map key") << "error:Проверьте ключ 2ГИС и доступ к сети" << "Проверьте ключ 2ГИС и доступ к сети";
        QTest::newRow("empty") << "error:" << "Ошибка карты";
        QTest::newRow("blank") << "error:   " << "Ошибка карты";
        QTest::newRow("words of the page's choosing") << "error:Введите пароль от учётной записи" << "Ошибка карты";
    }

    void errors()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const auto message = TrackerGeoMapPage::parseMessage(text, now);
        QCOMPARE(message.kind, TrackerGeoMapPage::Message::Kind::error);
        QCOMPARE(message.errorText, shown);
    }

    void overlongMessagesAreRejected()
    {
        const QString text = QStringLiteral("calibration:[") + QString(9000, u' ') + u']';
        QCOMPARE(TrackerGeoMapPage::parseMessage(text, now).kind, TrackerGeoMapPage::Message::Kind::rejected);
        QCOMPARE(TrackerGeoMapPage::parseMessage(QStringLiteral("error:") + QString(9000, u'x'), now).kind,
                 TrackerGeoMapPage::Message::Kind::rejected);
    }
};

VELMORANDA_TEST(TrackerGeoMapPageTest)
VELMORANDA_TEST(TrackerGeoMapMessageTest)
#include "map_page_test.moc"
