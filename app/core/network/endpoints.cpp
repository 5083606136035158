#include "core/network/endpoints.h"

#include "core/utils/pref_utils.h"

#include <QDebug>
#include <QHostAddress>

namespace {

QString withoutTrailingSlash(QString text)
{
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

QString relativePath(QStringView path)
{
    QString relative = path.trimmed().toString();
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    return relative;
}

} // namespace

bool Endpoints::isAcceptableBase(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() != u"http")
        return false;
    const QString host = url.host();
    return host == u"localhost" || QHostAddress(host).isLoopback();
}

QString Endpoints::secureBaseSetting(QStringView key, QStringView fallback)
{
    const QString configured = PrefUtils::getStringValue(key.toString()).value_or(QString()).trimmed();
    if (configured.isEmpty())
        return fallback.toString();
    if (!isAcceptableBase(QUrl(configured))) {
        qWarning().noquote() << "[ENDPOINTS] refusing" << key << "=" << configured
                             << "- only https (or http to this machine) may carry passwords; using"
                             << fallback;
        return fallback.toString();
    }
    return withoutTrailingSlash(configured);
}

QString Endpoints::apiBase()
{
    return secureBaseSetting(apiBaseKey, defaultApiBase);
}

QString Endpoints::siteBase()
{
    return secureBaseSetting(siteBaseKey, defaultSiteBase);
}

QString Endpoints::trackerApiBase()
{
    return secureBaseSetting(trackerApiBaseKey, QString(apiBase() + QStringLiteral("/api/tracker")));
}

QString Endpoints::aiBase()
{
    return secureBaseSetting(aiBaseKey, apiBase());
}

QString Endpoints::uploadsBase()
{
    const QUrl base(apiBase());
    return base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString()
        + QStringLiteral("/uploads/");
}

QUrl Endpoints::api(QStringView path)
{
    QString relative = relativePath(path);
    if (relative.startsWith(u"api/"))
        relative.remove(0, 4);
    return QUrl(apiBase() + QStringLiteral("/api/") + relative);
}

QUrl Endpoints::site(QStringView path)
{
    return QUrl(siteBase() + u'/' + relativePath(path));
}

namespace {

QString trimmedSetting(QStringView key)
{
    return PrefUtils::getStringValue(key.toString()).value_or(QString()).trimmed();
}

} // namespace

QString Endpoints::mapGlKey()
{
    return trimmedSetting(mapGlKeyKey);
}

QString Endpoints::mapGlScriptHost()
{
    return secureBaseSetting(mapGlScriptHostKey, defaultMapGlScriptHost);
}

QString Endpoints::mapLibraryCdn()
{
    return secureBaseSetting(mapLibraryCdnKey, defaultMapLibraryCdn);
}

QString Endpoints::satelliteTileService()
{
    return secureBaseSetting(satelliteTileServiceKey, defaultSatelliteTileService);
}

QString Endpoints::satelliteTileKey()
{
    return trimmedSetting(satelliteTileKeyKey);
}

QString Endpoints::satelliteTileTemplate()
{
    return trimmedSetting(satelliteTileTemplateKey);
}

QString Endpoints::satelliteAttribution()
{
    const QString configured = trimmedSetting(satelliteAttributionKey);
    return configured.isEmpty() ? defaultSatelliteAttribution.toString() : configured;
}
