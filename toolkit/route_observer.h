#pragma once

#include "toolkit/route_page.h"

#include <QObject>

namespace toolkit {

// Tells what happened to the navigator's routes. A screen that must know when it is
// covered or uncovered connects to these and compares the page with itself.
class RouteObserver : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void didPush(const toolkit::RouteInfo &route, const toolkit::RouteInfo &previous);
    void didPop(const toolkit::RouteInfo &route, const toolkit::RouteInfo &uncovered);
    void didRemove(const toolkit::RouteInfo &route);
};

} // namespace toolkit
