#pragma once

#include "platform/web_view.h"

#include <QString>
#include <QStringView>

// The map's web view, as the layer asks the platform's web view facility for it: the page
// may not leave the text the application loaded into it, frames inside it load only from the
// web map service's domain, its one channel object, "VelmorandaMap", takes text messages,
// and the page text is held to the engine's size limit (the default).
namespace TrackerMapWebHost {

inline constexpr QStringView viewObjectName = u"trackerMapWebView";

// The view's options without event handlers. `mapDomain`: the web map service's domain.
platform::WebViewOptions viewOptions(const QString &mapDomain);

} // namespace TrackerMapWebHost
