#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/back_guard.h"
#include "toolkit/navigator.h"

#include <QLabel>
#include <QTest>

#include <memory>

namespace {

// A page that keeps the route while it holds something unsaved.
class GuardedPage : public QLabel, public toolkit::BackGuard
{
public:
    explicit GuardedPage(bool keeps)
        : m_keeps(keeps)
    {
        setObjectName(QStringLiteral("guarded"));
        setFocusPolicy(Qt::StrongFocus);
    }

    bool takeBackRequest() override
    {
        ++asked;
        return m_keeps;
    }

    int asked = 0;

private:
    bool m_keeps;
};

QWidget *plainPage(const QString &name)
{
    auto *page = new QLabel(name);
    page->setObjectName(name);
    page->setFocusPolicy(Qt::StrongFocus);
    return page;
}

enum class Gesture { Escape, AltLeft, MouseBack };

void perform(Gesture gesture, QWidget *page)
{
    switch (gesture) {
    case Gesture::Escape:
        QTest::keyClick(page, Qt::Key_Escape);
        break;
    case Gesture::AltLeft:
        QTest::keyClick(page, Qt::Key_Left, Qt::AltModifier);
        break;
    case Gesture::MouseBack:
        QTest::mousePress(page, Qt::BackButton);
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Gesture)

class BackRequestTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gesturesOnAPlainPagePopIt_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::newRow("escape") << Gesture::Escape;
        QTest::newRow("alt+left") << Gesture::AltLeft;
        QTest::newRow("mouse back button") << Gesture::MouseBack;
    }

    void gesturesOnAPlainPagePopIt()
    {
        QFETCH(Gesture, gesture);
        auto *navigator = new toolkit::Navigator({});
        navigator->setAnimationsEnabled(false);
        std::unique_ptr<QWidget> window(testing::showInWindow(navigator));
        navigator->push(plainPage(QStringLiteral("first")), QStringLiteral("/first"));
        auto *second = plainPage(QStringLiteral("second"));
        navigator->push(second, QStringLiteral("/second"));
        perform(gesture, second);
        QCOMPARE(navigator->routeNames(), QStringList{QStringLiteral("/first")});
        // The last route stays: there is nothing to go back to.
        perform(gesture, navigator->currentPage());
        QCOMPARE(navigator->routeNames(), QStringList{QStringLiteral("/first")});
    }

    void theTopPageMayTakeTheRequest_data()
    {
        QTest::addColumn<bool>("keeps");
        QTest::addColumn<QStringList>("routesAfter");
        QTest::newRow("page takes it") << true << QStringList{QStringLiteral("/first"), QStringLiteral("/guarded")};
        QTest::newRow("page lets it pass") << false << QStringList{QStringLiteral("/first")};
    }

    void theTopPageMayTakeTheRequest()
    {
        QFETCH(bool, keeps);
        QFETCH(QStringList, routesAfter);
        toolkit::Navigator navigator({});
        navigator.setAnimationsEnabled(false);
        navigator.push(plainPage(QStringLiteral("first")), QStringLiteral("/first"));
        auto *guarded = new GuardedPage(keeps);
        navigator.push(guarded, QStringLiteral("/guarded"));
        QCOMPARE(navigator.requestBack(), true);
        QCOMPARE(navigator.routeNames(), routesAfter);
        if (keeps)
            QCOMPARE(guarded->asked, 1);
    }

    void onlyTheTopPageIsAsked()
    {
        toolkit::Navigator navigator({});
        navigator.setAnimationsEnabled(false);
        auto *guarded = new GuardedPage(true);
        navigator.push(guarded, QStringLiteral("/guarded"));
        navigator.push(plainPage(QStringLiteral("top")), QStringLiteral("/top"));
        QVERIFY(navigator.requestBack());
        QCOMPARE(guarded->asked, 0);
        QCOMPARE(navigator.currentRouteName(), QStringLiteral("/guarded"));
    }
};

VELMORANDA_TEST(BackRequestTest)

#include "back_request_test.moc"
