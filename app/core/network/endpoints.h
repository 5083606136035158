#pragma once

#include <QString>
#include <QUrl>

// The addresses the client talks to and the keys of the map services. Each is a setting with
// its default here, read from the configuration file a person edits
// (~/.config/velmoranda/velmoranda.conf, INI, keys in the general section), so a test or a
// user points the client elsewhere without a rebuild. The file is optional: absent, every
// setting takes its default. It is read once and kept; reload() reads it again.
class Endpoints
{
public:
    // The configuration file in the user's XDG config folder.
    static QString defaultConfigurationFile();
    // Reads the settings from `path` from now on (a test's own file); an empty path returns
    // to the default file.
    static void setConfigurationFile(const QString &path);
    // Forgets what was read, so the next address comes from the file as it is now.
    static void reload();

    static constexpr QStringView apiBaseKey = u"velmoranda_endpoint_api_base_v1";
    static constexpr QStringView siteBaseKey = u"velmoranda_endpoint_site_v1";
    static constexpr QStringView trackerApiBaseKey = u"velmoranda_endpoint_tracker_api_base_v1";
    static constexpr QStringView aiBaseKey = u"velmoranda_endpoint_ai_base_v1";

    static constexpr QStringView defaultApiBase = u"https://api.velmoranda.ru";
    static constexpr QStringView defaultSiteBase = u"https://velmoranda.ru";

    // The API server base ("https://host[:port]"), without a trailing slash. A setting that
    // is not https (loopback excepted) is refused in favour of the default, since passwords
    // travel to it.
    static QString apiBase();
    // The site that serves the legal pages, support and account deletion.
    static QString siteBase();
    // The tracker server's base: the setting, else the API base followed by "/api/tracker";
    // without a trailing slash.
    static QString trackerApiBase();
    // The server of the AI services (its operations live under "/api/ai/v1/"): the setting,
    // else the API base; without a trailing slash.
    static QString aiBase();
    // The API base's origin followed by "/uploads/".
    static QString uploadsBase();

    // An operation endpoint under "/api/" of the API base: "login.php", "/api/login.php"
    // and "api/login.php" all name the same address.
    static QUrl api(QStringView path);
    // An address on the site: site base + "/" + path.
    static QUrl site(QStringView path);

    // The geographic map of the tracker screens. Keys of the web map and the satellite tile
    // service are settings of the deployment with no built-in value: an empty key means the
    // layer that needs it is not offered. Addresses from which the map page loads code must
    // be https (or this machine).
    static constexpr QStringView mapGlKeyKey = u"DGIS_MAPGL_KEY";
    static constexpr QStringView mapGlScriptHostKey = u"velmoranda_endpoint_mapgl_script_host_v1";
    static constexpr QStringView mapLibraryCdnKey = u"velmoranda_endpoint_map_library_cdn_v1";
    static constexpr QStringView satelliteTileServiceKey = u"velmoranda_endpoint_satellite_tile_service_v1";
    static constexpr QStringView satelliteTileKeyKey = u"velmoranda_endpoint_satellite_tile_key_v1";
    static constexpr QStringView satelliteTileTemplateKey = u"velmoranda_endpoint_satellite_tile_template_v1";
    static constexpr QStringView satelliteAttributionKey = u"velmoranda_endpoint_satellite_attribution_v1";

    static constexpr QStringView defaultMapGlScriptHost = u"https://mapgl.2gis.com";
    static constexpr QStringView defaultMapLibraryCdn = u"https://unpkg.com";
    static constexpr QStringView defaultSatelliteTileService = u"https://api.maptiler.com";
    static constexpr QStringView defaultSatelliteAttribution = u"© MapTiler © OpenStreetMap contributors";

    // The web map's key (trimmed; empty when not set).
    static QString mapGlKey();
    // The host that serves the web map's script ("/api/js/v1"), without a trailing slash.
    static QString mapGlScriptHost();
    // The package CDN that serves the open-source map library, without a trailing slash.
    static QString mapLibraryCdn();
    // The satellite tile service's base address, without a trailing slash.
    static QString satelliteTileService();
    // The satellite tile service's key (trimmed; empty when not set).
    static QString satelliteTileKey();
    // A full satellite tile template with {z}, {x}, {y} (trimmed; empty when not set, and
    // when it is not https or this machine, since it may carry the service's key).
    static QString satelliteTileTemplate();
    // The attribution shown under satellite tiles.
    static QString satelliteAttribution();

    // A secure base address from the setting under `key`, or `fallback`.
    static QString secureBaseSetting(QStringView key, QStringView fallback);
    // True for https, and for http to this machine only.
    static bool isAcceptableBase(const QUrl &url);
};
