#include "toolkit/navigator.h"

#include "toolkit/dependency_registry.h"
#include "toolkit/route_observer.h"

#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QStackedLayout>

#include <qcoro/qcorosignal.h>

namespace toolkit {

// Emits once when its route closes, carrying the route's result.
class RouteCompletion : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void completed(const QVariant &result);
};

namespace {

constexpr int transitionMs = 220;

} // namespace

Navigator::Navigator(QList<RoutePage> pages, QWidget *parent)
    : QWidget(parent)
    , m_pages(std::move(pages))
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("navigator"));
    m_stack->setContentsMargins(0, 0, 0, 0);
}

Navigator::~Navigator()
{
    // Pages go with the widget tree; their route objects go with the routes.
    for (auto &route : m_routes)
        DependencyRegistry::instance().releaseRoute(route.info.id);
}

Navigator *Navigator::of(const QWidget *widget)
{
    for (auto *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *navigator = qobject_cast<Navigator *>(w))
            return navigator;
    }
    return nullptr;
}

const RoutePage *Navigator::findPage(const QString &name) const
{
    for (const auto &page : m_pages) {
        if (page.name == name)
            return &page;
    }
    return nullptr;
}

Navigator::Route Navigator::makeRoute(const RoutePage &entry, const QVariant &arguments)
{
    const int id = m_nextRouteId++;
    auto &registry = DependencyRegistry::instance();
    registry.beginRouteScope(id);
    for (const auto &binding : entry.bindings) {
        if (binding.dependencies)
            binding.dependencies();
    }
    registry.endRouteScope();

    Route route;
    route.info = RouteInfo{id, entry.name, arguments, entry.build(arguments)};
    route.transition = entry.transition;
    return route;
}

Navigator::Route Navigator::makeRoute(QWidget *page, const QString &name, const QVariant &arguments)
{
    Route route;
    route.info = RouteInfo{m_nextRouteId++, name, arguments, page};
    return route;
}

void Navigator::show(Route route)
{
    const RouteInfo previous = currentRoute();
    route.completion = new RouteCompletion(this);
    m_routes.append(route);
    m_stack->addWidget(route.info.page);
    m_stack->setCurrentWidget(route.info.page);
    animate(route.info.page, route.transition);
    for (const auto &observer : std::as_const(m_observers)) {
        if (observer)
            Q_EMIT observer->didPush(route.info, previous);
    }
    Q_EMIT currentRouteChanged(route.info.name);
}

bool Navigator::pushNamed(const QString &name, const QVariant &arguments,
                          std::optional<PageTransition> transition)
{
    const RoutePage *entry = findPage(name);
    if (!entry) {
        qDebug().noquote() << "[NAVIGATOR] unknown route" << name;
        return false;
    }
    Route route = makeRoute(*entry, arguments);
    route.transition = transition.value_or(route.transition);
    show(std::move(route));
    return true;
}

QCoro::Task<QVariant> Navigator::pushNamedForResult(QString name, QVariant arguments)
{
    if (!pushNamed(name, arguments))
        co_return QVariant();
    QPointer<RouteCompletion> completion = m_routes.last().completion;
    co_return co_await qCoro(completion.data(), &RouteCompletion::completed);
}

void Navigator::push(QWidget *page, const QString &name, const QVariant &arguments)
{
    show(makeRoute(page, name, arguments));
}

QCoro::Task<QVariant> Navigator::pushForResult(QWidget *page, QString name)
{
    push(page, name);
    QPointer<RouteCompletion> completion = m_routes.last().completion;
    co_return co_await qCoro(completion.data(), &RouteCompletion::completed);
}

bool Navigator::offAllNamed(const QString &name, const QVariant &arguments,
                            std::optional<PageTransition> transition)
{
    const RoutePage *entry = findPage(name);
    if (!entry) {
        qDebug().noquote() << "[NAVIGATOR] unknown route" << name;
        return false;
    }
    auto old = std::exchange(m_routes, {});
    // The new route's bindings run before the old routes release theirs, so a controller
    // registered again by the new route is not lost.
    Route route = makeRoute(*entry, arguments);
    route.transition = transition.value_or(route.transition);
    for (auto &stale : old)
        dispose(stale, QVariant());
    show(std::move(route));
    return true;
}

void Navigator::offAll(QWidget *page, const QString &name)
{
    auto old = std::exchange(m_routes, {});
    for (auto &stale : old)
        dispose(stale, QVariant());
    push(page, name);
}

bool Navigator::pop(const QVariant &result)
{
    if (!canPop())
        return false;
    Route route = m_routes.takeLast();
    const RouteInfo uncovered = currentRoute();
    m_stack->setCurrentWidget(uncovered.page);
    dispose(route, result);
    for (const auto &observer : std::as_const(m_observers)) {
        if (observer)
            Q_EMIT observer->didPop(route.info, uncovered);
    }
    Q_EMIT currentRouteChanged(uncovered.name);
    return true;
}

void Navigator::dispose(Route &route, const QVariant &result)
{
    if (route.info.page) {
        m_stack->removeWidget(route.info.page);
        route.info.page->hide();
        route.info.page->deleteLater();
    }
    DependencyRegistry::instance().releaseRoute(route.info.id);
    if (route.completion) {
        Q_EMIT route.completion->completed(result);
        route.completion->deleteLater();
    }
    for (const auto &observer : std::as_const(m_observers)) {
        if (observer)
            Q_EMIT observer->didRemove(route.info);
    }
}

void Navigator::animate(QWidget *page, PageTransition transition)
{
    if (!m_animationsEnabled || !isVisible() || transition == PageTransition::Default)
        return;
    if (transition == PageTransition::RightToLeft) {
        auto *animation = new QPropertyAnimation(page, "pos", page);
        animation->setDuration(transitionMs);
        animation->setStartValue(QPoint(width(), 0));
        animation->setEndValue(QPoint(0, 0));
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(page);
    page->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", page);
    animation->setDuration(transitionMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    connect(animation, &QAbstractAnimation::finished, page, [page] { page->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QString Navigator::currentRouteName() const
{
    return currentRoute().name;
}

QVariant Navigator::currentArguments() const
{
    return currentRoute().arguments;
}

QWidget *Navigator::currentPage() const
{
    return currentRoute().page;
}

RouteInfo Navigator::currentRoute() const
{
    return m_routes.isEmpty() ? RouteInfo() : m_routes.last().info;
}

QStringList Navigator::routeNames() const
{
    QStringList names;
    for (const auto &route : m_routes)
        names.append(route.info.name);
    return names;
}

void Navigator::addObserver(RouteObserver *observer)
{
    m_observers.append(observer);
}

} // namespace toolkit

#include "navigator.moc"
