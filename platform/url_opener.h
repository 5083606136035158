#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// Opens an address in the system's browser or mail client.
class UrlOpener
{
public:
    static QString facilityName() { return QStringLiteral("velmoranda.platform.url_opener"); }

    virtual ~UrlOpener() = default;
    virtual bool openUrl(const QUrl &url) = 0;
};

} // namespace platform
