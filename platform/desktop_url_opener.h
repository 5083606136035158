#pragma once

#include "platform/url_opener.h"

namespace platform {

class DesktopUrlOpener final : public UrlOpener
{
public:
    bool openUrl(const QUrl &url) override;
};

} // namespace platform
