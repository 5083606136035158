#include "presentation/tracker/workspace/tracker_fullscreen_host.h"
#include "presentation/tracker/workspace/tracker_start_roster_dialog.h"
#include "presentation/tracker/workspace/tracker_status_notice.h"

#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/content_dialog.h"
#include "toolkit/modal_layer.h"
#include "toolkit/navigator.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QApplication>

#include <memory>

namespace {

using Starters = std::optional<QList<qint64>>;

struct RosterRun
{
    std::shared_ptr<std::optional<Starters>> result = std::make_shared<std::optional<Starters>>();
};

RosterRun openRoster(QWidget *context, bool locked, QList<TrackerStartRosterPlayer> players, QList<qint64> initial,
                     bool onRoot = true)
{
    RosterRun run;
    [](auto task, auto out) -> QCoro::Task<> { *out = co_await std::move(task); }(
        chooseTrackerStartRoster(context, locked, std::move(players), std::move(initial), onRoot), run.result);
    return run;
}

QList<TrackerStartRosterPlayer> squad()
{
    return {{1, QStringLiteral("Алексей"), QStringLiteral("7"), true, true},
            {2, QStringLiteral("Борис"), QStringLiteral("—"), false, true},
            {3, QStringLiteral("<b>Вадим</b>"), QStringLiteral("10"), false, false}};
}

QWidget *rosterPanel(QWidget *window)
{
    return window->findChild<QWidget *>(QStringLiteral("trackerStartRoster"));
}

QString textOf(QWidget *root, const QString &name)
{
    auto *label = root ? root->findChild<QLabel *>(name) : nullptr;
    return label ? label->text() : QStringLiteral("<missing>");
}

} // namespace

class TrackerWorkspaceViewsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_window;

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1024, 768);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    void rosterGroupsStartersAndBench()
    {
        const QList<qint64> initial{3, 99};
        auto run = openRoster(m_window.get(), false, squad(), initial);
        QWidget *panel = rosterPanel(m_window.get());
        QVERIFY(panel);
        // 99 belongs to no player: kept, yet neither shown nor counted.
        QCOMPARE(textOf(panel, QStringLiteral("rosterCounter")), QStringLiteral("Основной: 1 · запас: 2"));
        QCOMPARE(panel->findChild<QCheckBox *>(QStringLiteral("rosterCheck_3"))->text(), QStringLiteral("№10 · <b>Вадим</b>"));
        QCOMPARE(textOf(panel, QStringLiteral("rosterStatus_1")), QStringLiteral("Датчики на этом устройстве"));
        QCOMPARE(textOf(panel, QStringLiteral("rosterStatus_2")), QStringLiteral("Датчики на другом устройстве"));
        QCOMPARE(textOf(panel, QStringLiteral("rosterStatus_3")), QStringLiteral("Датчики пока не подключены"));
        panel->findChild<QCheckBox *>(QStringLiteral("rosterCheck_1"))->setChecked(true);
        QCOMPARE(textOf(panel, QStringLiteral("rosterCounter")), QStringLiteral("Основной: 2 · запас: 1"));
        testing::click(panel->findChild<QPushButton *>(QStringLiteral("rosterConfirm")));
        QTRY_VERIFY(run.result->has_value());
        QCOMPARE(**run.result, Starters(QList<qint64>{3, 99, 1}));
        QCOMPARE(initial, (QList<qint64>{3, 99}));
    }

    void rosterConfirmFollowsSelection()
    {
        auto run = openRoster(m_window.get(), false, squad(), {2});
        QWidget *panel = rosterPanel(m_window.get());
        auto *confirm = panel->findChild<QPushButton *>(QStringLiteral("rosterConfirm"));
        QVERIFY(confirm->isEnabled());
        QVERIFY(!panel->findChild<QLabel *>(QStringLiteral("rosterNoStarters")));
        panel->findChild<QCheckBox *>(QStringLiteral("rosterCheck_2"))->setChecked(false);
        QVERIFY(!confirm->isEnabled());
        QTRY_VERIFY(panel->findChild<QLabel *>(QStringLiteral("rosterNoStarters")));
        testing::click(panel->findChild<QPushButton *>(QStringLiteral("rosterCancel")));
        QTRY_VERIFY(run.result->has_value());
        QCOMPARE(**run.result, Starters());
    }

    void lockedRosterOnlyConfirmsOrCancels()
    {
        auto run = openRoster(m_window.get(), true, squad(), {1});
        QWidget *panel = rosterPanel(m_window.get());
        QVERIFY(textOf(panel, QStringLiteral("rosterExplanation")).startsWith(QStringLiteral("Основной состав получен из матча")));
        QVERIFY(!panel->findChild<QCheckBox *>(QStringLiteral("rosterCheck_1"))->isEnabled());
        QVERIFY(!panel->findChild<QCheckBox *>(QStringLiteral("rosterCheck_2"))->isEnabled());
        testing::click(panel->findChild<QPushButton *>(QStringLiteral("rosterConfirm")));
        QTRY_VERIFY(run.result->has_value());
        QCOMPARE(**run.result, Starters(QList<qint64>{1}));
    }

    void rosterIgnoresPressOutside()
    {
        auto run = openRoster(m_window.get(), false, {}, {});
        auto *layer = toolkit::ModalLayer::of(rosterPanel(m_window.get()));
        QVERIFY(layer);
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
        QVERIFY(!run.result->has_value());
        QVERIFY(!layer->isDismissing());
        QCOMPARE(textOf(rosterPanel(m_window.get()), QStringLiteral("rosterNoStarters")),
                 QStringLiteral("Выберите игроков из списка запаса."));
        QVERIFY(!rosterPanel(m_window.get())->findChild<QPushButton *>(QStringLiteral("rosterConfirm"))->isEnabled());
        layer->dismiss();
        QTRY_VERIFY(run.result->has_value());
    }

    void hostTellsViewsWhereDialogsOpen()
    {
        auto *outside = new QWidget(m_window.get());
        auto *deep = new QWidget(new QWidget);
        auto *host = new TrackerFullscreenHost(deep->parentWidget(), m_window.get());
        QCOMPARE(TrackerFullscreenHost::useRootNavigatorOf(outside), true);
        QCOMPARE(TrackerFullscreenHost::useRootNavigatorOf(outside, false), false);
        QCOMPARE(TrackerFullscreenHost::useRootNavigatorOf(deep), false);
        QCOMPARE(TrackerFullscreenHost::useRootNavigatorOf(deep, true), false);

        // A dialog opened from inside the host: views deep within it count as inside.
        auto run = openRoster(deep, false, squad(), {}, TrackerFullscreenHost::useRootNavigatorOf(deep));
        auto *row = rosterPanel(m_window.get())->findChild<QCheckBox *>(QStringLiteral("rosterCheck_1"));
        QCOMPARE(TrackerFullscreenHost::useRootNavigatorOf(row), false);
        toolkit::ModalLayer::of(row)->dismiss();
        QTRY_VERIFY(run.result->has_value());
        QVERIFY(host);
    }

    void hostContentIsNeverPopped()
    {
        auto *view = new QLabel(QStringLiteral("live"));
        auto *host = new TrackerFullscreenHost(view, m_window.get());
        host->resize(m_window->size());
        host->show();
        toolkit::Navigator *navigator = host->navigator();
        QCOMPARE(navigator->currentRouteName(), QStringLiteral("tracker_fullscreen_content"));
        QVERIFY(!navigator->pop());
        QVERIFY(!navigator->requestBack());
        navigator->setAnimationsEnabled(false);
        navigator->push(new QLabel(QStringLiteral("sheet")), QStringLiteral("sheet"));
        QCOMPARE(navigator->currentRouteName(), QStringLiteral("sheet"));
        QVERIFY(navigator->requestBack());
        QCOMPARE(navigator->currentRouteName(), QStringLiteral("tracker_fullscreen_content"));
        QTest::keyClick(navigator, Qt::Key_Escape);
        QCOMPARE(navigator->currentRouteName(), QStringLiteral("tracker_fullscreen_content"));
        QCOMPARE(navigator->currentPage(), host->content());
        QVERIFY(host->content()->isAncestorOf(view));
    }

    void hostKeepsTabFocusInside()
    {
        auto *before = new QPushButton(QStringLiteral("outside"), m_window.get());
        auto *inner = new QWidget;
        auto *layout = new QVBoxLayout(inner);
        auto *first = new QPushButton(QStringLiteral("a"));
        auto *last = new QPushButton(QStringLiteral("b"));
        layout->addWidget(first);
        layout->addWidget(last);
        auto *host = new TrackerFullscreenHost(inner, m_window.get());
        host->resize(m_window->size());
        host->show();
        before->show();
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), last);
    }

    void noticeCutsLongTextAndCloses_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << QStringLiteral("Трекер подключён") << false;
        QTest::newRow("long") << QStringLiteral("Связь с трекером восстановлена, ").repeated(30) << true;
        QTest::newRow("markup stays text") << QStringLiteral("<b>жирный</b>") << false;
    }

    void noticeCutsLongTextAndCloses()
    {
        QFETCH(QString, message);
        QFETCH(bool, cut);
        int closed = 0;
        auto *notice = new TrackerStatusNotice(message, [&closed] { ++closed; }, m_window.get());
        notice->resize(420, notice->sizeHint().height());
        notice->show();
        QTRY_VERIFY(notice->isVisible());
        const QString shown = notice->displayedText();
        QCOMPARE(shown.endsWith(QStringLiteral("…")), cut);
        QVERIFY(shown.count(QLatin1Char('\n')) <= 2);
        if (!cut)
            QCOMPARE(shown, message);
        auto *text = notice->findChild<QLabel *>(QStringLiteral("trackerStatusNoticeText"));
        QCOMPARE(text->textFormat(), Qt::PlainText);
        auto *close = notice->findChild<QToolButton *>(QStringLiteral("trackerStatusNoticeClose"));
        QVERIFY(close->isVisible());
        QVERIFY(close->geometry().right() <= notice->width());
        testing::click(close);
        QCOMPARE(closed, 1);
    }
};

VELMORANDA_TEST(TrackerWorkspaceViewsTest)
#include "tracker_workspace_views_test.moc"
