#include "core/utils/route_observer.h"

#include "toolkit/route_observer.h"

toolkit::RouteObserver &routeObserver()
{
    static auto *observer = new toolkit::RouteObserver();
    return *observer;
}
