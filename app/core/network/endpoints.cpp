#include "core/network/endpoints.h"

#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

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

// The general section of the configuration file, read on first use and kept until reload().
// Addresses may be asked for from a worker thread, hence the lock.
class ConfigurationFile
{
public:
    static ConfigurationFile &instance()
    {
        static ConfigurationFile file;
        return file;
    }

    QString value(QStringView key)
    {
        const QMutexLocker lock(&m_mutex);
        if (!m_values)
            m_values = read(m_path.isEmpty() ? Endpoints::defaultConfigurationFile() : m_path);
        return m_values->value(key.toString());
    }

    void setPath(const QString &path)
    {
        const QMutexLocker lock(&m_mutex);
        m_path = path;
        m_values.reset();
    }

    void forget()
    {
        const QMutexLocker lock(&m_mutex);
        m_values.reset();
    }

private:
    static QHash<QString, QString> read(const QString &path)
    {
        QHash<QString, QString> values;
        if (!QFileInfo::exists(path))
            return values;
        const QSettings file(path, QSettings::IniFormat);
        if (file.status() != QSettings::NoError) {
            qWarning().noquote() << "[ENDPOINTS] cannot read" << path << "- using the built-in addresses";
            return values;
        }
        const QStringList keys = file.childKeys();
        for (const QString &key : keys) {
            const QVariant value = file.value(key);
            // An unquoted value with commas reads as a list; the person wrote one text (a quoted
            // value keeps its commas exactly).
            values.insert(key, value.userType() == QMetaType::QStringList ? value.toStringList().join(u", ")
                                                                          : value.toString());
        }
        return values;
    }

    QMutex m_mutex;
    QString m_path;
    std::optional<QHash<QString, QString>> m_values;
};

QString trimmedSetting(QStringView key)
{
    return ConfigurationFile::instance().value(key).trimmed();
}

// What a refused address is logged as: its scheme and host, never a key or password it carries.
QString safeForLog(const QString &address)
{
    return QUrl(address).toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery
                                         | QUrl::RemoveFragment);
}

} // namespace

QString Endpoints::defaultConfigurationFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/velmoranda/velmoranda.conf");
}

void Endpoints::setConfigurationFile(const QString &path)
{
    ConfigurationFile::instance().setPath(path);
}

void Endpoints::reload()
{
    ConfigurationFile::instance().forget();
}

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
    const QString configured = trimmedSetting(key);
    if (configured.isEmpty())
        return fallback.toString();
    if (!isAcceptableBase(QUrl(configured))) {
        qWarning().noquote() << "[ENDPOINTS] refusing" << key << "=" << safeForLog(configured)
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
    const QString configured = trimmedSetting(satelliteTileTemplateKey);
    if (configured.isEmpty() || isAcceptableBase(QUrl(configured)))
        return configured;
    qWarning().noquote() << "[ENDPOINTS] refusing" << satelliteTileTemplateKey << "=" << safeForLog(configured)
                         << "- the tile key travels in it, so only https (or http to this machine)";
    return {};
}

QString Endpoints::satelliteAttribution()
{
    const QString configured = trimmedSetting(satelliteAttributionKey);
    return configured.isEmpty() ? defaultSatelliteAttribution.toString() : configured;
}
