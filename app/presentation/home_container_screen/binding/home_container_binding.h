#pragma once

#include "toolkit/route_page.h"

// The binding of the home container route: registers the page's controller, created on its
// first lookup and released with the route.
class HomeContainerBinding
{
public:
    void dependencies();

    // This binding as a route table entry takes it.
    static toolkit::RouteBinding routeBinding();
};
