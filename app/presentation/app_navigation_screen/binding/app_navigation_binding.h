#pragma once

#include "toolkit/route_page.h"

// The binding of the kit index route: registers its controller, created on first lookup.
class AppNavigationBinding
{
public:
    void dependencies();

    static toolkit::RouteBinding routeBinding();
};
