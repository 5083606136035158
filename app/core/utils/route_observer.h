#pragma once

namespace toolkit {
class RouteObserver;
}

// The navigator's one process-wide route observer, created on first use.
toolkit::RouteObserver &routeObserver();
