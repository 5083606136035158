#pragma once

#include "toolkit/route_page.h"

// The binding of the settings route: registers a controller with the defaults, created on its
// first lookup and released with the route.
class SettingsBinding
{
public:
    void dependencies();

    static toolkit::RouteBinding routeBinding();
};
