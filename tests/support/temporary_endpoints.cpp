#include "tests/support/temporary_endpoints.h"

#include "core/network/endpoints.h"

#include <QSettings>

namespace testing {

TemporaryEndpoints::TemporaryEndpoints()
{
    Endpoints::setConfigurationFile(filePath());
}

TemporaryEndpoints::~TemporaryEndpoints()
{
    Endpoints::setConfigurationFile(QString());
}

QString TemporaryEndpoints::filePath() const
{
    return m_dir.filePath(QStringLiteral("velmoranda.conf"));
}

void TemporaryEndpoints::set(QStringView key, const QString &value)
{
    {
        QSettings file(filePath(), QSettings::IniFormat);
        file.setValue(key.toString(), value);
    }
    Endpoints::reload();
}

void TemporaryEndpoints::pointAt(const QString &baseUrl)
{
    set(Endpoints::apiBaseKey, baseUrl);
    set(Endpoints::siteBaseKey, baseUrl);
}

} // namespace testing
