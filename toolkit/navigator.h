#pragma once

#include "toolkit/route_page.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QStackedLayout;

namespace toolkit {

class RouteObserver;
class RouteCompletion;

// A stack of pages reached by route name with arguments, or by pushing a page object.
// Popping a route can hand a result back to the code that pushed it. An unknown route name
// changes nothing.
class Navigator : public QWidget
{
    Q_OBJECT

public:
    explicit Navigator(QList<RoutePage> pages, QWidget *parent = nullptr);
    ~Navigator() override;

    // The navigator that shows `widget`, or null.
    static Navigator *of(const QWidget *widget);

    // The first entry with this name, in table order; null for an unknown name.
    const RoutePage *findPage(const QString &name) const;

    // `transition` overrides the table entry's transition for this one opening.
    bool pushNamed(const QString &name, const QVariant &arguments = {},
                   std::optional<PageTransition> transition = std::nullopt);
    QCoro::Task<QVariant> pushNamedForResult(QString name, QVariant arguments = {});
    void push(QWidget *page, const QString &name = {}, const QVariant &arguments = {},
              PageTransition transition = PageTransition::Default);
    QCoro::Task<QVariant> pushForResult(QWidget *page, QString name = {},
                                        PageTransition transition = PageTransition::Default);

    // Removes every route and shows this one alone.
    bool offAllNamed(const QString &name, const QVariant &arguments = {},
                     std::optional<PageTransition> transition = std::nullopt);
    void offAll(QWidget *page, const QString &name = {});

    // Closes the top route, handing `result` to whoever awaits it; false on the last route.
    bool pop(const QVariant &result = {});
    bool canPop() const { return m_routes.size() > 1; }

    // The user asked to go back: the top page takes the request when it is a BackGuard that
    // wants it, else the top route is popped. False when nothing happened.
    bool requestBack();

    QString currentRouteName() const;
    QVariant currentArguments() const;
    QWidget *currentPage() const;
    QStringList routeNames() const;
    RouteInfo currentRoute() const;

    void addObserver(RouteObserver *observer);
    void setAnimationsEnabled(bool enabled) { m_animationsEnabled = enabled; }

Q_SIGNALS:
    void currentRouteChanged(const QString &name);

protected:
    // Escape, Alt+Left and the mouse's back button that no page handled become back requests.
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct Route
    {
        RouteInfo info;
        PageTransition transition = PageTransition::Default;
        QPointer<RouteCompletion> completion;
    };

    Route makeRoute(const RoutePage &entry, const QVariant &arguments);
    Route makeRoute(QWidget *page, const QString &name, const QVariant &arguments);
    void show(Route route);
    void dispose(Route &route, const QVariant &result, bool animateOut = false);
    void animate(QWidget *page, PageTransition transition);
    bool animateClosing(QWidget *page, PageTransition transition);

    QList<RoutePage> m_pages;
    QList<Route> m_routes;
    QList<QPointer<RouteObserver>> m_observers;
    QStackedLayout *m_stack = nullptr;
    int m_nextRouteId = 1;
    bool m_animationsEnabled = true;
};

} // namespace toolkit
