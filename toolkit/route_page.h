#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace toolkit {

// FadeSlide fades the page in while it slides from 1.8 % of the width on the right into place
// (ease-out cubic, 220 ms), and plays the same backwards when the page is popped (170 ms).
enum class PageTransition { Default, RightToLeft, Fade, FadeSlide };

// Runs when its route opens and registers the route's objects (its page controller) in the
// dependency registry; they are released with the route.
struct RouteBinding
{
    QString name;
    std::function<void()> dependencies;
};

// One entry of a route table: a name, how its page is built from the route arguments, the
// bindings that run when it opens, and how it appears.
struct RoutePage
{
    QString name;
    std::function<QWidget *(const QVariant &arguments)> build;
    QList<RouteBinding> bindings;
    PageTransition transition = PageTransition::Default;
};

// A route as observers see it.
struct RouteInfo
{
    int id = 0;
    QString name;
    QVariant arguments;
    QWidget *page = nullptr;

    bool isValid() const { return id != 0; }
};

} // namespace toolkit

Q_DECLARE_METATYPE(toolkit::RouteInfo)
