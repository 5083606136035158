#include "toolkit/navigator.h"

#include "toolkit/back_guard.h"
#include "toolkit/dependency_registry.h"
#include "toolkit/page_state_store.h"
#include "toolkit/route_observer.h"

#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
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
constexpr int fadeSlideClosingMs = 170;
constexpr qreal fadeSlideOffset = 0.018;

// Runs one property animation from `from` to `to`; it deletes itself when done.
QPropertyAnimation *startAnimation(QObject *target, const QByteArray &property, const QVariant &from,
                                   const QVariant &to, int durationMs, QObject *owner,
                                   QEasingCurve::Type easing = QEasingCurve::OutCubic)
{
    auto *animation = new QPropertyAnimation(target, property, owner);
    animation->setDuration(durationMs);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(easing);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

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
    PageStateStore::attachTo(route.info.page);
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

void Navigator::push(QWidget *page, const QString &name, const QVariant &arguments,
                     PageTransition transition)
{
    Route route = makeRoute(page, name, arguments);
    route.transition = transition;
    show(std::move(route));
}

QCoro::Task<QVariant> Navigator::pushForResult(QWidget *page, QString name, PageTransition transition)
{
    push(page, name, {}, transition);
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
    dispose(route, result, true);
    for (const auto &observer : std::as_const(m_observers)) {
        if (observer)
            Q_EMIT observer->didPop(route.info, uncovered);
    }
    Q_EMIT currentRouteChanged(uncovered.name);
    return true;
}

bool Navigator::requestBack()
{
    if (auto *guard = dynamic_cast<BackGuard *>(currentPage()); guard && guard->takeBackRequest())
        return true;
    return pop();
}

void Navigator::keyPressEvent(QKeyEvent *event)
{
    const bool back = (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        || (event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier);
    if (!back) {
        QWidget::keyPressEvent(event);
        return;
    }
    requestBack();
    event->accept();
}

void Navigator::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::BackButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    requestBack();
    event->accept();
}

void Navigator::dispose(Route &route, const QVariant &result, bool animateOut)
{
    if (route.info.page) {
        m_stack->removeWidget(route.info.page);
        if (!animateOut || !animateClosing(route.info.page, route.transition)) {
            route.info.page->hide();
            route.info.page->deleteLater();
        }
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
        startAnimation(page, "pos", QPoint(width(), 0), QPoint(0, 0), transitionMs, page);
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(page);
    page->setGraphicsEffect(effect);
    const bool slides = transition == PageTransition::FadeSlide;
    auto *fade = startAnimation(effect, "opacity", 0.0, 1.0, transitionMs, page,
                                slides ? QEasingCurve::OutCubic : QEasingCurve::Linear);
    connect(fade, &QAbstractAnimation::finished, page, [page] { page->setGraphicsEffect(nullptr); });
    if (slides) {
        const QPoint offset(qRound(width() * fadeSlideOffset), 0);
        startAnimation(page, "pos", offset, QPoint(0, 0), transitionMs, page);
    }
}

// The popped page stays above the uncovered one while it fades and slides out; it is deleted
// when the animation ends. False when the page simply goes.
bool Navigator::animateClosing(QWidget *page, PageTransition transition)
{
    if (!m_animationsEnabled || !isVisible() || transition != PageTransition::FadeSlide)
        return false;
    // An opening that is still running would fight the closing over the same properties.
    for (auto *opening : page->findChildren<QAbstractAnimation *>(Qt::FindDirectChildrenOnly))
        opening->stop();
    page->setAttribute(Qt::WA_TransparentForMouseEvents);
    page->setGeometry(rect());
    page->show();
    page->raise();
    auto *effect = new QGraphicsOpacityEffect(page);
    page->setGraphicsEffect(effect);
    auto *fade = startAnimation(effect, "opacity", 1.0, 0.0, fadeSlideClosingMs, page);
    startAnimation(page, "pos", QPoint(0, 0), QPoint(qRound(width() * fadeSlideOffset), 0),
                   fadeSlideClosingMs, page);
    connect(fade, &QAbstractAnimation::finished, page, &QObject::deleteLater);
    return true;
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
