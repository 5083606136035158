#include "core/utils/size_utils.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"

#include <QPointer>
#include <QTest>

class SizeUtilsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ResponsiveExtension::resetMediaQueryData(); }
    void cleanup()
    {
        delete m_window;
        ResponsiveExtension::resetMediaQueryData();
    }

    void scalesToTheStoredWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<qreal>("value");
        QTest::addColumn<qreal>("h");
        QTest::addColumn<qreal>("v");
        QTest::addColumn<qreal>("adaptSize");
        QTest::newRow("design frame") << QSize(428, 926) << 16.0 << 16.0 << 16.0 << 16.0;
        QTest::newRow("desktop 1280x800") << QSize(1280, 800) << 16.0 << 16.0 * 1280 / 428 << 16.0 * 800 / 926
                                          << 13.82;
        QTest::newRow("twice as wide keeps the vertical scale") << QSize(856, 926) << 16.0 << 32.0 << 16.0 << 16.0;
        QTest::newRow("two decimals") << QSize(400, 926) << 10.0 << 10.0 * 400 / 428 << 10.0 << 9.35;
    }

    void scalesToTheStoredWindow()
    {
        QFETCH(QSize, window);
        QFETCH(qreal, value);
        QFETCH(qreal, h);
        QFETCH(qreal, v);
        QFETCH(qreal, adaptSize);
        auto *screen = new QWidget();
        m_window = testing::showInWindow(screen, window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QCOMPARE(m_window->size(), window);

        ResponsiveExtension::storeMetricsOf(screen);
        QCOMPARE(ResponsiveExtension::h(value), h);
        QCOMPARE(ResponsiveExtension::v(value), v);
        QCOMPARE(ResponsiveExtension::adaptSize(value), adaptSize);
    }

    void insetsShortenTheUsableHeight()
    {
        ResponsiveExtension::setMediaQueryData({.size = QSizeF(428, 1000), .topInset = 44, .bottomInset = 30});
        QCOMPARE(ResponsiveExtension::v(926), 926.0);
        QCOMPARE(ResponsiveExtension::h(428), 428.0);
    }

    void firstUseReadsTheMainWindow()
    {
        auto *screen = new QWidget();
        m_window = testing::showInWindow(screen, QSize(856, 926));
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QCOMPARE(ResponsiveExtension::h(16), 32.0);
    }

    void resizeShowsOnlyAfterTheNextStore()
    {
        auto *screen = new QWidget();
        m_window = testing::showInWindow(screen, QSize(428, 926));
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        ResponsiveExtension::storeMetricsOf(screen);
        QCOMPARE(ResponsiveExtension::h(16), 16.0);

        m_window->resize(856, 926);
        QTRY_COMPARE(m_window->size(), QSize(856, 926));
        QCOMPARE(ResponsiveExtension::h(16), 16.0); // nothing stored the new size yet
        ResponsiveExtension::storeMetricsOf(screen);
        QCOMPARE(ResponsiveExtension::h(16), 32.0);
    }

    void roundsToTwoDecimals_data()
    {
        QTest::addColumn<qreal>("value");
        QTest::addColumn<qreal>("expected");
        QTest::newRow("rounds up") << 9.3457 << 9.35;
        QTest::newRow("rounds down") << 13.8229 << 13.82;
        QTest::newRow("whole") << 2.0 << 2.0;
        QTest::newRow("negative") << -1.234 << -1.23;
    }

    void roundsToTwoDecimals()
    {
        QFETCH(qreal, value);
        QFETCH(qreal, expected);
        QCOMPARE(FormatExtension::toDoubleValue(value), expected);
    }

private:
    QPointer<QWidget> m_window;
};

VELMORANDA_TEST(SizeUtilsTest)

#include "size_utils_test.moc"
