#pragma once

#include "toolkit/route_page.h"

// The binding of the splash routes: registers the page's controller, created on its first
// lookup and released with the route.
class SplashBinding
{
public:
    void dependencies();

    static toolkit::RouteBinding routeBinding();
};
