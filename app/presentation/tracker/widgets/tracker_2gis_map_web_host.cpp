#include "presentation/tracker/widgets/tracker_2gis_map_web_host.h"

#include "presentation/tracker/widgets/tracker_2gis_map_page.h"

namespace TrackerMapWebHost {

platform::WebViewOptions viewOptions(const QString &mapDomain)
{
    platform::WebViewOptions options;
    options.objectName = viewObjectName.toString();
    options.channelName = TrackerGeoMapPage::channelName.toString();
    options.navigationPolicy = [mapDomain](const platform::WebNavigation &navigation) {
        return TrackerGeoMapPage::allowsNavigation(navigation.url, navigation.isMainFrame, navigation.byApplication,
                                                   mapDomain);
    };
    options.logTag = QStringLiteral("[TRACKER_MAP]");
    return options;
}

} // namespace TrackerMapWebHost
