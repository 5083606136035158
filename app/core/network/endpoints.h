#pragma once

#include <QString>
#include <QUrl>

// The addresses the client talks to. Each is a setting with its default here, read from the
// preferences store under its own key, so a test or a user points the client elsewhere
// without a rebuild.
class Endpoints
{
public:
    static constexpr QStringView apiBaseKey = u"velmoranda_endpoint_api_base_v1";
    static constexpr QStringView siteBaseKey = u"velmoranda_endpoint_site_v1";
    static constexpr QStringView trackerApiBaseKey = u"velmoranda_endpoint_tracker_api_base_v1";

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
    // The API base's origin followed by "/uploads/".
    static QString uploadsBase();

    // An operation endpoint under "/api/" of the API base: "login.php", "/api/login.php"
    // and "api/login.php" all name the same address.
    static QUrl api(QStringView path);
    // An address on the site: site base + "/" + path.
    static QUrl site(QStringView path);

    // A secure base address from the setting under `key`, or `fallback`.
    static QString secureBaseSetting(QStringView key, QStringView fallback);
    // True for https, and for http to this machine only.
    static bool isAcceptableBase(const QUrl &url);
};
