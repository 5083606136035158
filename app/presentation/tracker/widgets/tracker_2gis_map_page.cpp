#include "presentation/tracker/widgets/tracker_2gis_map_page.h"

#include "core/json/ordered_json.h"
#include "core/network/endpoints.h"
#include "presentation/tracker/widgets/tracker_2gis_map_layer.h"

#include <QCborMap>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

// Q_INIT_RESOURCE names a function of the global namespace, so it cannot sit in a namespace.
static bool registerMapPageResources()
{
    Q_INIT_RESOURCE(tracker_2gis_map_layer);
    return true;
}

QString trackerGeoBaseLayerLabel(TrackerGeoBaseLayer layer)
{
    switch (layer) {
    case TrackerGeoBaseLayer::pitch:
        return QStringLiteral("Поле");
    case TrackerGeoBaseLayer::dgis:
        return QStringLiteral("Карта");
    case TrackerGeoBaseLayer::satellite:
        return QStringLiteral("Спутник");
    }
    return QStringLiteral("Карта");
}

namespace TrackerGeoMapPage {

namespace {

// The open-source map library and its rotation plug-in, pinned to exact versions and checked
// by the browser against their published digests before they run.
constexpr QStringView leafletCssPath = u"/leaflet@1.9.4/dist/leaflet.css";
constexpr QStringView leafletCssDigest = u"sha256-p4NxAoJBhIIN+hmNHrzRCf9tD/miZyoHS5obTRR9BMY=";
constexpr QStringView leafletJsPath = u"/leaflet@1.9.4/dist/leaflet.js";
constexpr QStringView leafletJsDigest = u"sha256-20nQCchB9co0qIjJZRGuk2/Z9VM+kNiyxNV1lvTlZBo=";
constexpr QStringView leafletRotatePath = u"/leaflet-rotate@0.2.8/dist/leaflet-rotate.js";
constexpr QStringView leafletRotateDigest = u"sha256-Ta4E5oRGbcJDRqmfp6qbzK7uDvaQyR0yDOGP6Bi1Ng8=";
constexpr QStringView mapGlScriptPath = u"/api/js/v1";

constexpr QStringView readyMessage = u"ready";
constexpr QStringView calibrationPrefix = u"calibration:";
constexpr QStringView calibrationSelectPrefix = u"calibration-select:";
constexpr QStringView errorPrefix = u"error:";
constexpr QStringView genericErrorText = u"Ошибка карты";

// The failures the page reports; any other text is shown as the generic one, so the page
// cannot put words of its choosing into the application's own placeholder.
constexpr std::array<QStringView, 4> knownErrorTexts = {
    u"Не удалось обновить GPS на карте",
    u"Спутниковые снимки не загрузились — проверьте ключ MapTiler",
    u"Не удалось открыть спутниковую карту",
    u"Проверьте ключ 2ГИС и доступ к сети",
};

constexpr int orientationSamplesPerTrack = 120;

QString resourceText(const QString &path)
{
    static const bool registered = registerMapPageResources();
    Q_UNUSED(registered);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QCborArray lonLat(double lon, double lat)
{
    return QCborArray{lon, lat};
}

QList<TrackerGeoPoint> validPoints(const QList<TrackerGeoPoint> &points)
{
    QList<TrackerGeoPoint> valid;
    for (const TrackerGeoPoint &point : points) {
        if (point.isValid())
            valid.append(point);
    }
    return valid;
}

// Text placed inside a <script> element: a "<" could close it, so it is written as an escape
// (JSON strings are the only place it can occur).
QString scriptSafe(const QByteArray &json)
{
    QString text = QString::fromUtf8(json);
    text.replace(u'<', QStringLiteral("\\u003c"));
    text.replace(u'>', QStringLiteral("\\u003e"));
    text.replace(u'&', QStringLiteral("\\u0026"));
    return text;
}

QString attribute(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

PageConfig currentConfig(TrackerGeoBaseLayer baseLayer)
{
    PageConfig config;
    config.mapGlKey = Tracker2GisMapLayer::mapGlKey();
    config.satellite = baseLayer == TrackerGeoBaseLayer::satellite;
    config.satelliteUrl = Tracker2GisMapLayer::satelliteTileUrl();
    config.satelliteAttribution = Tracker2GisMapLayer::satelliteAttribution();
    config.scriptHost = Endpoints::mapGlScriptHost();
    config.libraryCdn = Endpoints::mapLibraryCdn();
    return config;
}

QString html(const PageConfig &config)
{
    QCborMap cfg;
    cfg.insert(QStringLiteral("key"), config.mapGlKey);
    cfg.insert(QStringLiteral("satellite"), config.satellite);
    cfg.insert(QStringLiteral("satellite_url"), config.satelliteUrl);
    cfg.insert(QStringLiteral("satellite_attribution"), config.satelliteAttribution);

    QString head;
    if (!config.libraryCdn.isEmpty()) {
        head += QStringLiteral("<link rel=\"stylesheet\" href=\"%1\" integrity=\"%2\" crossorigin=\"\">\n")
                    .arg(attribute(config.libraryCdn + leafletCssPath.toString()), leafletCssDigest);
        head += QStringLiteral("<script src=\"%1\" integrity=\"%2\" crossorigin=\"\"></script>\n")
                    .arg(attribute(config.libraryCdn + leafletJsPath.toString()), leafletJsDigest);
        head += QStringLiteral("<script src=\"%1\" integrity=\"%2\" crossorigin=\"\"></script>\n")
                    .arg(attribute(config.libraryCdn + leafletRotatePath.toString()), leafletRotateDigest);
    }
    if (!config.scriptHost.isEmpty())
        head += QStringLiteral("<script src=\"%1\"></script>\n").arg(attribute(config.scriptHost + mapGlScriptPath.toString()));

    QString page;
    page += QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n");
    page += QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1, "
                           "maximum-scale=1, user-scalable=no\">\n");
    page += QStringLiteral("<style>\n") + resourceText(QStringLiteral(":/tracker_map/tracker_2gis_map_page.css"))
        + QStringLiteral("</style>\n");
    page += head;
    page += QStringLiteral("</head>\n<body>\n<div id=\"map\"></div>\n<script>\nvar cfg = ");
    page += scriptSafe(OrderedJson::write(cfg));
    page += QStringLiteral(";\n</script>\n<script>\n");
    page += resourceText(QStringLiteral(":/tracker_map/tracker_2gis_map_page.js"));
    page += QStringLiteral("</script>\n</body>\n</html>\n");
    return page;
}

QUrl baseUrl(const PageConfig &config)
{
    if (config.scriptHost.isEmpty())
        return QUrl(QStringLiteral("about:blank"));
    const QUrl host(config.scriptHost);
    return host.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).resolved(QUrl(QStringLiteral("/")));
}

QString mapServiceDomain(const QString &scriptHost)
{
    const QString host = QUrl(scriptHost).host().toLower();
    if (host.isEmpty() || !QHostAddress(host).isNull())
        return host;
    const QStringList labels = host.split(u'.', Qt::SkipEmptyParts);
    if (labels.size() <= 2)
        return host;
    return labels.mid(1).join(u'.');
}

QString highResolutionTileUrl(const QString &tileTemplate, const QString &tileServiceBase)
{
    const QString host = QUrl(tileServiceBase).host();
    if (host.isEmpty() || !tileTemplate.contains(host + QStringLiteral("/maps/"))
        || tileTemplate.contains(QStringLiteral("@2x.")))
        return tileTemplate;
    QString url = tileTemplate;
    for (const QStringView extension : {u".jpg?", u".png?", u".webp?"}) {
        const qsizetype at = url.indexOf(extension);
        if (at >= 0)
            url.insert(at, QStringLiteral("@2x"));
    }
    return url;
}

QCborArray orientationPoints(const QList<TrackerGeoTrack> &tracks)
{
    QCborArray pairs;
    for (const TrackerGeoTrack &track : tracks) {
        const QList<TrackerGeoPoint> valid = validPoints(track.points);
        if (valid.isEmpty())
            continue;
        const qsizetype step = std::max<qsizetype>(
            1, (valid.size() + orientationSamplesPerTrack - 1) / orientationSamplesPerTrack);
        double lastLon = 0.0;
        double lastLat = 0.0;
        for (qsizetype i = 0; i < valid.size(); i += step) {
            lastLon = valid.at(i).lon;
            lastLat = valid.at(i).lat;
            pairs.append(lonLat(lastLon, lastLat));
        }
        const TrackerGeoPoint &last = valid.last();
        if (last.lon != lastLon || last.lat != lastLat)
            pairs.append(lonLat(last.lon, last.lat));
    }
    return pairs;
}

QList<std::pair<double, double>> fieldCorners(const std::optional<TrackerFieldModel> &field)
{
    if (!field || !field->hasCalibration())
        return {};
    return {{*field->cornerALng, *field->cornerALat},
            {*field->cornerBLng, *field->cornerBLat},
            {*field->cornerCLng, *field->cornerCLat},
            {*field->cornerDLng, *field->cornerDLat}};
}

QString datasetKey(const QList<TrackerGeoTrack> &tracks, const QList<std::pair<double, double>> &corners)
{
    QStringList trackTexts;
    for (const TrackerGeoTrack &track : tracks) {
        if (track.points.isEmpty()) {
            trackTexts.append(track.id + QStringLiteral(":0"));
            continue;
        }
        const TrackerGeoPoint &first = track.points.first();
        const TrackerGeoPoint &last = track.points.last();
        trackTexts.append(QStringList{track.id, QString::number(track.points.size()), QString::number(first.timeMs),
                                      shortest(first.lat), shortest(first.lon), QString::number(last.timeMs),
                                      shortest(last.lat), shortest(last.lon)}
                              .join(u':'));
    }
    QStringList cornerTexts;
    for (const auto &[lon, lat] : corners)
        cornerTexts.append(u'[' + shortest(lon) + QStringLiteral(", ") + shortest(lat) + u']');
    return trackTexts.join(u'|') + QStringLiteral("|field:") + cornerTexts.join(u';');
}

int playerMotionDurationMs(bool live, int requested)
{
    if (live)
        return liveMotionDurationMs;
    return std::clamp(requested, minMotionDurationMs, maxMotionDurationMs);
}

bool hasValidPoint(const QList<TrackerGeoTrack> &tracks)
{
    return std::any_of(tracks.cbegin(), tracks.cend(), [](const TrackerGeoTrack &track) {
        return std::any_of(track.points.cbegin(), track.points.cend(),
                           [](const TrackerGeoPoint &point) { return point.isValid(); });
    });
}

QByteArray payload(const Tracker2GisMapParameters &parameters)
{
    QCborArray tracks;
    for (const TrackerGeoTrack &track : parameters.tracks)
        tracks.append(track.toOrderedJson(parameters.cursorTimeMs, parameters.routeWindowMs));

    const QList<std::pair<double, double>> corners = fieldCorners(parameters.field);
    QCborArray fieldPairs;
    for (const auto &[lon, lat] : corners)
        fieldPairs.append(lonLat(lon, lat));

    QCborArray calibrationPairs;
    for (const TrackerGeoPoint &corner : parameters.calibrationCorners) {
        if (calibrationPairs.size() >= 4)
            break;
        if (corner.isValid())
            calibrationPairs.append(lonLat(corner.lon, corner.lat));
    }

    const auto optionalReal = [](const std::optional<double> &value) {
        return value ? QCborValue(*value) : QCborValue(nullptr);
    };
    QCborValue initialCenter(nullptr);
    if (parameters.initialCenter && parameters.initialCenter->isValid())
        initialCenter = lonLat(parameters.initialCenter->lon, parameters.initialCenter->lat);

    QCborMap map;
    map.insert(QStringLiteral("tracks"), tracks);
    map.insert(QStringLiteral("live"), parameters.live);
    map.insert(QStringLiteral("smooth_player_motion"), parameters.smoothPlayerMotion);
    map.insert(QStringLiteral("player_motion_duration_ms"),
               playerMotionDurationMs(parameters.live, parameters.playerMotionDurationMs));
    map.insert(QStringLiteral("follow"), parameters.follow);
    map.insert(QStringLiteral("interactive"), parameters.interactive);
    map.insert(QStringLiteral("pitch"), parameters.perspective ? perspectivePitchDeg : 0);
    map.insert(QStringLiteral("rotation_deg"), optionalReal(parameters.rotationDeg));
    map.insert(QStringLiteral("orientation_points"), orientationPoints(parameters.tracks));
    map.insert(QStringLiteral("dataset_key"), datasetKey(parameters.tracks, corners));
    map.insert(QStringLiteral("field_corners"), fieldPairs);
    map.insert(QStringLiteral("calibration_enabled"), parameters.calibrationEnabled);
    map.insert(QStringLiteral("calibration_mode"),
               parameters.calibrationRectangle ? QStringLiteral("rectangle") : QStringLiteral("points"));
    map.insert(QStringLiteral("calibration_corners"), calibrationPairs);
    map.insert(QStringLiteral("calibration_editing_index"),
               parameters.calibrationEditingIndex ? QCborValue(*parameters.calibrationEditingIndex)
                                                  : QCborValue(nullptr));
    map.insert(QStringLiteral("initial_center"), initialCenter);
    map.insert(QStringLiteral("show_players"), parameters.showPlayers);
    map.insert(QStringLiteral("show_labels"), parameters.showLabels);
    map.insert(QStringLiteral("show_trace"), parameters.showTrace);
    return OrderedJson::write(map);
}

QString updateScript(const QByteArray &payloadJson)
{
    return QStringLiteral("window.velmorandaUpdate(")
        + QString::fromUtf8(OrderedJson::write(QCborValue(QString::fromUtf8(payloadJson)))) + QStringLiteral(");");
}

Message parseMessage(const QString &text, qint64 nowMs)
{
    Message message;
    if (text.size() > maxMessageLength) {
        message.problem = QStringLiteral("message of %1 characters is too long").arg(text.size());
        return message;
    }
    if (text == readyMessage) {
        message.kind = Message::Kind::ready;
        return message;
    }
    if (text.startsWith(calibrationSelectPrefix)) {
        message.kind = Message::Kind::calibrationSelect;
        bool ok = false;
        const int index = QStringView(text).sliced(calibrationSelectPrefix.size()).toInt(&ok);
        if (!ok)
            message.problem = QStringLiteral("corner index is not an integer; taken as no selection");
        else if (index >= 0 && index <= 3)
            message.selectedCorner = index;
        return message;
    }
    if (text.startsWith(calibrationPrefix)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(
            QStringView(text).sliced(calibrationPrefix.size()).toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isArray()) {
            message.problem = QStringLiteral("corners are not a JSON list");
            return message;
        }
        message.kind = Message::Kind::calibration;
        const QJsonArray entries = document.array();
        int dropped = 0;
        for (qsizetype i = 0; i < std::min<qsizetype>(entries.size(), 4); ++i) {
            const QJsonArray pair = entries.at(i).toArray();
            if (!entries.at(i).isArray() || pair.size() < 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble()) {
                ++dropped;
                continue;
            }
            const TrackerGeoPoint corner{pair.at(1).toDouble(), pair.at(0).toDouble(), nowMs, 0.0, false};
            if (!corner.isValid()) {
                ++dropped;
                continue;
            }
            message.corners.append(corner);
        }
        if (entries.size() > 4)
            dropped += int(entries.size() - 4);
        if (dropped > 0)
            message.problem = QStringLiteral("%1 corner entries dropped").arg(dropped);
        return message;
    }
    if (text.startsWith(errorPrefix)) {
        message.kind = Message::Kind::error;
        const QString reported = text.sliced(errorPrefix.size()).trimmed();
        const bool known = std::find(knownErrorTexts.cbegin(), knownErrorTexts.cend(), reported)
            != knownErrorTexts.cend();
        message.errorText = known ? reported : genericErrorText.toString();
        if (!known && !reported.isEmpty())
            message.problem = QStringLiteral("unknown error text of %1 characters shown as the generic one")
                                  .arg(reported.size());
        return message;
    }
    message.problem = QStringLiteral("unknown message kind");
    return message;
}

bool allowsNavigation(const QUrl &url, bool isMainFrame, bool loadedByApplication, const QString &mapDomain)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"about" || scheme == u"data")
        return !isMainFrame || loadedByApplication;
    if (isMainFrame || !url.isValid())
        return false;
    const QString host = url.host().toLower();
    const QString domain = mapDomain.toLower();
    if (host.isEmpty() || domain.isEmpty())
        return false;
    return host == domain || host.endsWith(u'.' + domain);
}

} // namespace TrackerGeoMapPage
