#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/dependency_registry.h"
#include "toolkit/navigator.h"
#include "toolkit/route_observer.h"

#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorotask.h>

namespace {

struct Controller
{
    static inline int alive = 0;
    Controller() { ++alive; }
    ~Controller() { --alive; }
};

QWidget *labelPage(const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(text);
    return label;
}

QList<toolkit::RoutePage> testPages()
{
    auto describe = [](const QString &name) {
        return [name](const QVariant &arguments) {
            return labelPage(name + u':' + arguments.toMap().value(QStringLiteral("id")).toString());
        };
    };
    return {
        {QStringLiteral("/a"), describe(QStringLiteral("a")), {}, toolkit::PageTransition::Default},
        {QStringLiteral("/b"), describe(QStringLiteral("b")),
         {{QStringLiteral("BBinding"),
           [] { toolkit::DependencyRegistry::instance().lazyPut<Controller>([] { return std::make_shared<Controller>(); }); }}},
         toolkit::PageTransition::RightToLeft},
        {QStringLiteral("/c"), describe(QStringLiteral("c")), {}, toolkit::PageTransition::Fade},
        {QStringLiteral("/a"), describe(QStringLiteral("second-a")), {}, toolkit::PageTransition::Default},
    };
}

// The running animation of `property` on `page` or on its opacity effect.
QPropertyAnimation *runningAnimation(const QWidget *page, const QByteArray &property)
{
    for (auto *animation : page->findChildren<QPropertyAnimation *>()) {
        if (animation->propertyName() == property && animation->state() == QAbstractAnimation::Running)
            return animation;
    }
    return nullptr;
}

} // namespace

class NavigatorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { toolkit::DependencyRegistry::instance().reset(); }

    void pushesByNameWithArguments()
    {
        toolkit::Navigator navigator(testPages());
        QVERIFY(navigator.offAllNamed(QStringLiteral("/a")));
        QVERIFY(navigator.pushNamed(QStringLiteral("/b"), QVariantMap{{QStringLiteral("id"), 7}}));
        QCOMPARE(navigator.routeNames(), QStringList({QStringLiteral("/a"), QStringLiteral("/b")}));
        QCOMPARE(navigator.currentPage()->objectName(), QStringLiteral("b:7"));
        QCOMPARE(navigator.currentArguments().toMap().value(QStringLiteral("id")).toInt(), 7);
    }

    void firstEntryOfANameWins()
    {
        toolkit::Navigator navigator(testPages());
        navigator.offAllNamed(QStringLiteral("/a"));
        QCOMPARE(navigator.currentPage()->objectName(), QStringLiteral("a:"));
    }

    void unknownNameChangesNothing()
    {
        toolkit::Navigator navigator(testPages());
        navigator.offAllNamed(QStringLiteral("/a"));
        QVERIFY(!navigator.pushNamed(QStringLiteral("/nowhere")));
        QVERIFY(!navigator.offAllNamed(QStringLiteral("/nowhere")));
        QCOMPARE(navigator.routeNames(), QStringList({QStringLiteral("/a")}));
    }

    void replaceAllLeavesOneRoute()
    {
        toolkit::Navigator navigator(testPages());
        navigator.offAllNamed(QStringLiteral("/a"));
        navigator.pushNamed(QStringLiteral("/b"));
        navigator.pushNamed(QStringLiteral("/c"));
        QPointer<QWidget> old = navigator.currentPage();
        navigator.offAllNamed(QStringLiteral("/b"), QVariantMap{{QStringLiteral("id"), 1}});
        QCOMPARE(navigator.routeNames(), QStringList({QStringLiteral("/b")}));
        QVERIFY(!navigator.canPop());
        QTRY_VERIFY(old.isNull());
    }

    void popHandsTheResultBack()
    {
        toolkit::Navigator navigator(testPages());
        navigator.offAllNamed(QStringLiteral("/a"));
        std::optional<QVariant> result;
        QCoro::connect(navigator.pushNamedForResult(QStringLiteral("/c")), this,
                       [&result](QVariant value) { result = value; });
        QCOMPARE(navigator.currentRouteName(), QStringLiteral("/c"));
        QVERIFY(navigator.pop(QStringLiteral("chosen")));
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->toString(), QStringLiteral("chosen"));
        QCOMPARE(navigator.currentRouteName(), QStringLiteral("/a"));
        QVERIFY(!navigator.pop());
    }

    void pushedPageObjectsPopToo()
    {
        toolkit::Navigator navigator(testPages());
        navigator.offAllNamed(QStringLiteral("/a"));
        std::optional<QVariant> result;
        QCoro::connect(navigator.pushForResult(labelPage(QStringLiteral("sheet"))), this,
                       [&result](QVariant value) { result = value; });
        QCOMPARE(navigator.currentPage()->objectName(), QStringLiteral("sheet"));
        navigator.pop(42);
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->toInt(), 42);
    }

    void routeObjectsAreReleasedWithTheRoute()
    {
        toolkit::Navigator navigator(testPages());
        navigator.offAllNamed(QStringLiteral("/a"));
        navigator.pushNamed(QStringLiteral("/b"));
        auto &registry = toolkit::DependencyRegistry::instance();
        QVERIFY(registry.isRegistered<Controller>());
        QVERIFY(!registry.isCreated<Controller>());
        QVERIFY(registry.find<Controller>());
        QCOMPARE(Controller::alive, 1);
        navigator.pop();
        QVERIFY(!registry.isRegistered<Controller>());
        QCOMPARE(Controller::alive, 0);
    }

    void replacingARouteWithItselfKeepsItsObjects()
    {
        toolkit::Navigator navigator(testPages());
        navigator.offAllNamed(QStringLiteral("/b"));
        navigator.offAllNamed(QStringLiteral("/b"));
        QVERIFY(toolkit::DependencyRegistry::instance().isRegistered<Controller>());
    }

    void observersHearPushesAndPops()
    {
        toolkit::Navigator navigator(testPages());
        toolkit::RouteObserver observer;
        navigator.addObserver(&observer);
        QSignalSpy pushes(&observer, &toolkit::RouteObserver::didPush);
        QSignalSpy pops(&observer, &toolkit::RouteObserver::didPop);
        navigator.offAllNamed(QStringLiteral("/a"));
        navigator.pushNamed(QStringLiteral("/c"));
        navigator.pop();
        QCOMPARE(pushes.size(), 2);
        QCOMPARE(pushes.at(1).at(0).value<toolkit::RouteInfo>().name, QStringLiteral("/c"));
        QCOMPARE(pushes.at(1).at(1).value<toolkit::RouteInfo>().name, QStringLiteral("/a"));
        QCOMPARE(pops.size(), 1);
        QCOMPARE(pops.at(0).at(1).value<toolkit::RouteInfo>().name, QStringLiteral("/a"));
    }

    void findsItsNavigatorFromAPage()
    {
        toolkit::Navigator navigator(testPages());
        navigator.offAllNamed(QStringLiteral("/a"));
        auto *child = new QWidget(navigator.currentPage());
        QCOMPARE(toolkit::Navigator::of(child), &navigator);
        QCOMPARE(toolkit::Navigator::of(&navigator), nullptr);
    }

    void fadeSlideOpensAndClosesWithItsOwnTimings()
    {
        auto &navigator = *new toolkit::Navigator(testPages());
        std::unique_ptr<QWidget> window(testing::showInWindow(&navigator, QSize(1000, 600)));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        navigator.offAllNamed(QStringLiteral("/a"));

        QPointer<QWidget> page = labelPage(QStringLiteral("slid"));
        navigator.push(page, QStringLiteral("/slid"), {}, toolkit::PageTransition::FadeSlide);
        auto *slideIn = runningAnimation(page, "pos");
        auto *fadeIn = runningAnimation(page, "opacity");
        QVERIFY(slideIn && fadeIn);
        QCOMPARE(slideIn->duration(), 220);
        QCOMPARE(fadeIn->duration(), 220);
        QCOMPARE(slideIn->startValue().toPoint(), QPoint(18, 0)); // 1.8 % of 1000
        QCOMPARE(slideIn->endValue().toPoint(), QPoint(0, 0));
        QCOMPARE(slideIn->easingCurve().type(), QEasingCurve::OutCubic);
        QCOMPARE(fadeIn->easingCurve().type(), QEasingCurve::OutCubic);

        QVERIFY(navigator.pop());
        QCOMPARE(navigator.currentRouteName(), QStringLiteral("/a"));
        QVERIFY(page);
        auto *slideOut = runningAnimation(page, "pos");
        auto *fadeOut = runningAnimation(page, "opacity");
        QVERIFY(slideOut && fadeOut);
        QCOMPARE(slideOut->duration(), 170);
        QCOMPARE(fadeOut->duration(), 170);
        QCOMPARE(slideOut->endValue().toPoint(), QPoint(18, 0));
        QCOMPARE(fadeOut->endValue().toReal(), 0.0);
        QVERIFY(page->testAttribute(Qt::WA_TransparentForMouseEvents));
        QTRY_VERIFY(page.isNull());
    }

    void otherTransitionsCloseAtOnce()
    {
        auto &navigator = *new toolkit::Navigator(testPages());
        std::unique_ptr<QWidget> window(testing::showInWindow(&navigator, QSize(1000, 600)));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        navigator.offAllNamed(QStringLiteral("/a"));
        QVERIFY(navigator.pushNamed(QStringLiteral("/c")));
        QPointer<QWidget> page = navigator.currentPage();
        QVERIFY(navigator.pop());
        QVERIFY(page->isHidden());
        QTRY_VERIFY(page.isNull());
    }
};

VELMORANDA_TEST(NavigatorTest)

#include "navigator_test.moc"
