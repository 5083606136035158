#include "presentation/workspace_os/trainer_section_folder_browser.h"
#include "presentation/workspace_os/velmoranda_trainer_project_screen.h"
#include "presentation/workspace_os/workspace_entity_record_document.h"
#include "presentation/workspace_os/workspace_team_project_screen.h"
#include "presentation/workspace_os/workspace_entity_record_browser.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "tests/workspace_data/workspace_test_support.h"
#include "tests/workspace_projects/fake_workspace.h"
#include "toolkit/navigator.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;
using testing::ScriptedReply;

namespace {

QCborMap trainer()
{
    return QCborMap{{QStringLiteral("id"), 7}, {QStringLiteral("name"), QStringLiteral("Тренер Б")}};
}

const QString plansPath = QStringLiteral("/api/get_latest_training_plans.php");

// One plan of 1 May 2024: one date folder.
ScriptedReply onePlanOfMayFirst()
{
    return ScriptedReply::json(QJsonObject{
        {"success", true}, {"plans", QJsonArray{QJsonObject{{"id", 1}, {"theme", "Пас"}, {"plan_date", "2024-05-01"}}}}});
}

// Runs the task while the test's event loop turns; true once it has ended.
bool ran(QCoro::Task<void> task)
{
    bool done = false;
    [](QCoro::Task<void> inner, bool &flag) -> QCoro::Task<void> {
        co_await std::move(inner);
        flag = true;
    }(std::move(task), done);
    return QTest::qWaitFor([&done] { return done; }, 10000);
}

} // namespace

class TrainerScreenTest : public workspace_testing::ServerTestCase
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_window;
    toolkit::Navigator *m_navigator = nullptr;
    VelmorandaTrainerProjectScreen *m_screen = nullptr;

    void showScreen(int width)
    {
        m_navigator = new toolkit::Navigator({});
        m_navigator->setAnimationsEnabled(false);
        m_screen = new VelmorandaTrainerProjectScreen(trainer(), 3, {}, {}, {}, {}, 9);
        m_navigator->push(m_screen, QStringLiteral("/trainer"));
        m_window.reset(testing::showInWindow(m_navigator, QSize(width, 700)));
    }

    int workspaceReads() const
    {
        int reads = 0;
        for (const auto &request : m_server->requests(QStringLiteral("/api/workspace/index.php")))
            reads += request.method == "GET" ? 1 : 0;
        return reads;
    }

    TrainerSectionFolderBrowser *openPlans()
    {
        testing::click(testing::findByName<QPushButton>(m_screen, QStringLiteral("trainerSectionTile_plans")));
        return m_navigator->currentPage()->findChild<TrainerSectionFolderBrowser *>();
    }

private Q_SLOTS:
    void cleanup()
    {
        m_window.reset();
        ServerTestCase::cleanup();
    }

    void layoutTurnsCompactBelow620_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("headerHeight");
        QTest::newRow("619") << 619 << true << 62;
        QTest::newRow("620") << 620 << false << 70;
    }

    void layoutTurnsCompactBelow620()
    {
        QFETCH(int, width);
        QFETCH(bool, compact);
        QFETCH(int, headerHeight);
        showScreen(width);
        QCOMPARE(m_screen->width(), width);
        QCOMPARE(m_screen->isCompact(), compact);
        QCOMPARE(testing::findByName(m_screen, QStringLiteral("trainerProjectHeader"))->height(), headerHeight);
    }

    void profileRefreshReplacesTheHeader()
    {
        m_server->on(QStringLiteral("/api/get_trainer_profile.php"),
                     ScriptedReply::json(QJsonObject{{"success", true},
                                                     {"trainer", QJsonObject{{"last_name", "Иванова"}, {"first_name", "Анна"},
                                                                             {"position", "Вратари"}}}}));
        showScreen(800);
        auto *name = testing::findByName<QLabel>(m_screen, QStringLiteral("trainerProjectName"));
        QCOMPARE(name->text(), QStringLiteral("Тренер Б"));
        QTRY_COMPARE(name->text(), QStringLiteral("Иванова Анна"));
        QCOMPARE(testing::findByName<QLabel>(m_screen, QStringLiteral("trainerProjectRole"))->text(), QStringLiteral("Вратари"));
    }

    // The profile reply's "success" is not looked at: whatever object it holds is merged. A
    // reply that is no object leaves the header as it was; bad bytes are read leniently.
    void profileRefreshReadsWhatItCan_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        QTest::newRow("html page") << ScriptedReply::html(200) << QStringLiteral("Тренер Б") << QStringLiteral("Тренер");
        QTest::newRow("html error") << ScriptedReply::html(502) << QStringLiteral("Тренер Б") << QStringLiteral("Тренер");
        QTest::newRow("not an object") << ScriptedReply::raw(R"(["Иванова"])") << QStringLiteral("Тренер Б")
                                       << QStringLiteral("Тренер");
        QTest::newRow("dropped") << ScriptedReply::drop() << QStringLiteral("Тренер Б") << QStringLiteral("Тренер");
        QTest::newRow("success as text")
            << ScriptedReply::raw(R"({"success":"true","trainer":{"last_name":"Иванова","first_name":"Анна"}})")
            << QStringLiteral("Иванова Анна") << QStringLiteral("Тренер");
        QTest::newRow("invalid utf-8") << ScriptedReply::raw("{\"trainer\":{\"position\":\"\xff\"}}")
                                       << QStringLiteral("Тренер Б") << QStringLiteral("\uFFFD");
    }

    void profileRefreshReadsWhatItCan()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, name);
        QFETCH(QString, role);
        FakeWorkspace workspace;
        workspace.install(*m_server);
        m_server->on(QStringLiteral("/api/get_trainer_profile.php"), reply);
        showScreen(800);
        // The refresh ends by reading the workspace again: the second read marks its end.
        QTRY_COMPARE(workspaceReads(), 2);
        QCOMPARE(testing::findByName<QLabel>(m_screen, QStringLiteral("trainerProjectName"))->text(), name);
        QCOMPARE(testing::findByName<QLabel>(m_screen, QStringLiteral("trainerProjectRole"))->text(), role);
    }

    void stalledProfileRefreshGivesUpAfterFifteenSeconds()
    {
        testing::ManualClock clock;
        FakeWorkspace workspace;
        workspace.install(*m_server);
        m_server->on(QStringLiteral("/api/get_trainer_profile.php"), ScriptedReply::stall());
        showScreen(800);
        QTRY_COMPARE(m_server->requestCount(QStringLiteral("/api/get_trainer_profile.php")), 1);
        QTRY_COMPARE(workspaceReads(), 1);
        clock.advance(14900ms);
        QCoreApplication::processEvents();
        QCOMPARE(workspaceReads(), 1);
        clock.advance(200ms);
        QTRY_COMPARE(workspaceReads(), 2);
        QCOMPARE(testing::findByName<QLabel>(m_screen, QStringLiteral("trainerProjectName"))->text(), QStringLiteral("Тренер Б"));
    }

    // A team of the trainer opens its own project screen on the record; a work place, though
    // it carries a team name, opens as a record document.
    void workRecordsOpenTheirPages_data()
    {
        QTest::addColumn<QCborMap>("record");
        QTest::addColumn<bool>("opensTeam");
        QTest::newRow("team") << QCborMap{{QStringLiteral("id"), 12}, {QStringLiteral("name"), QStringLiteral("U-12")}} << true;
        QTest::newRow("place with a team name")
            << QCborMap{{QStringLiteral("_trainer_location_folder"), true}, {QStringLiteral("location"), QStringLiteral("Манеж")},
                        {QStringLiteral("team_name"), QStringLiteral("U-12")}}
            << false;
    }

    void workRecordsOpenTheirPages()
    {
        QFETCH(QCborMap, record);
        QFETCH(bool, opensTeam);
        FakeWorkspace workspace;
        workspace.install(*m_server);
        showScreen(800);
        m_screen->openRecord(TrainerSection::work, record);
        QWidget *page = m_navigator->currentPage();
        auto *team = page->findChild<VelmorandaTeamProjectScreen *>();
        QCOMPARE(team != nullptr, opensTeam);
        QCOMPARE(page->findChild<WorkspaceEntityRecordDocument *>() != nullptr, !opensTeam);
        if (team) {
            QCOMPARE(team->teamId(), 12);
            QCOMPARE(team->teamName(), QStringLiteral("U-12"));
        }
    }

    void folderBrowserShowsAFailedReadAndRetries_data()
    {
        QTest::addColumn<ScriptedReply>("failure");
        QTest::addColumn<int>("sends");
        QTest::newRow("html") << ScriptedReply::html(502) << 1;
        QTest::newRow("not an object") << ScriptedReply::raw("[1,2") << 1;
        QTest::newRow("bare text") << ScriptedReply::raw("\"ok\"") << 1;
        QTest::newRow("success as text") << ScriptedReply::raw(R"({"success":"false","plans":[]})") << 1;
        QTest::newRow("dropped") << ScriptedReply::drop() << 2;
    }

    void folderBrowserShowsAFailedReadAndRetries()
    {
        QFETCH(ScriptedReply, failure);
        QFETCH(int, sends);
        FakeWorkspace workspace;
        workspace.install(*m_server);
        // Qt sends a request again once when the connection closes before any reply.
        for (int i = 0; i < sends; ++i)
            m_server->enqueue(plansPath, failure);
        m_server->on(plansPath, onePlanOfMayFirst());
        showScreen(800);
        TrainerSectionFolderBrowser *browser = openPlans();
        QVERIFY(browser);
        QTRY_VERIFY(browser->findChild<QPushButton *>(QStringLiteral("folderBrowserRetry")));
        QVERIFY(!browser->findChild<QLabel *>(QStringLiteral("folderBrowserError"))->text().isEmpty());
        testing::click(browser->findChild<QPushButton *>(QStringLiteral("folderBrowserRetry")));
        QTRY_COMPARE(browser->folders().size(), 1);
        QCOMPARE(browser->folders().first().title, QStringLiteral("01.05.2024"));
        QCOMPARE(browser->folders().first().nodeId, QStringLiteral("local-folder:trainer-auto:7:plans:date:2024-05-01"));
        QTRY_VERIFY(workspace.ids().contains(browser->folders().first().nodeId));
    }

    // The plans read gives up 15 s after it was sent; the browser then offers a retry.
    void stalledSectionReadEndsInTheErrorStateAfterFifteenSeconds()
    {
        testing::ManualClock clock;
        FakeWorkspace workspace;
        workspace.install(*m_server);
        m_server->on(plansPath, ScriptedReply::stall());
        showScreen(800);
        TrainerSectionFolderBrowser *browser = openPlans();
        QTRY_COMPARE(m_server->requestCount(plansPath), 1);
        clock.advance(14900ms);
        QVERIFY(browser->isLoading());
        QVERIFY(!browser->findChild<QPushButton *>(QStringLiteral("folderBrowserRefresh"))->isEnabled());
        clock.advance(200ms);
        QTRY_VERIFY(!browser->isLoading());
        QCOMPARE(browser->findChild<QLabel *>(QStringLiteral("folderBrowserError"))->text(),
                 QStringLiteral("Сервер не ответил вовремя. Попробуйте ещё раз"));
        QVERIFY(browser->findChild<QPushButton *>(QStringLiteral("folderBrowserRetry")));
        QVERIFY(browser->folders().isEmpty());
    }

    // Below 620 the documents button moves under the header as "Добавить документ".
    void documentButtonFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<int>("headerHeight");
        QTest::newRow("619") << 619 << "folderBrowserAddDocument" << "folderBrowserDocuments" << 62;
        QTest::newRow("620") << 620 << "folderBrowserDocuments" << "folderBrowserAddDocument" << 70;
    }

    void documentButtonFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(QString, button);
        QFETCH(QString, hidden);
        QFETCH(int, headerHeight);
        FakeWorkspace workspace;
        workspace.install(*m_server);
        showScreen(width);
        TrainerSectionFolderBrowser *browser = openPlans();
        QTRY_COMPARE(browser->width(), width);
        QCOMPARE(browser->findChild<QWidget *>(QStringLiteral("folderBrowserHeader"))->height(), headerHeight);
        QVERIFY(browser->findChild<QPushButton *>(hidden)->isHidden());
        auto *shown = browser->findChild<QPushButton *>(button);
        QVERIFY(shown->isVisible());
        testing::click(shown);
        auto *documents = m_navigator->currentPage()->findChild<WorkspaceEntityRecordBrowser *>();
        QVERIFY(documents);
        QCOMPARE(documents->inputs().sectionTitle, QStringLiteral("Планы-конспекты · Документы"));
        QCOMPARE(documents->inputs().scopeKey, QStringLiteral("trainer:7:plans"));
    }

    void renameThroughTheDialog()
    {
        FakeWorkspace workspace;
        workspace.install(*m_server);
        m_server->on(plansPath, onePlanOfMayFirst());
        showScreen(800);
        TrainerSectionFolderBrowser *browser = openPlans();
        QTRY_COMPARE(browser->folders().size(), 1);
        auto *rename = browser->findChild<QAction *>(QStringLiteral("folderRowRename"));
        QVERIFY(rename);
        QCOMPARE(rename->text(), QStringLiteral("Переименовать"));
        rename->trigger();
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = browser->findChild<QDialog *>(QStringLiteral("renameFolderDialog"))));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Переименовать папку"));
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("renameFolderField"));
        QCOMPARE(field->text(), QStringLiteral("01.05.2024"));
        QCOMPARE(field->maxLength(), 80);

        // Blanks are no name: the dialog stays open.
        testing::typeInto(field, QStringLiteral("   "));
        testing::click(dialog->findChild<QPushButton *>(QStringLiteral("dialogConfirm")));
        QVERIFY(dialog->isVisible());

        testing::typeInto(field, QStringLiteral(" Майский сбор "));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(browser->folders().first().title, QStringLiteral("Майский сбор"));
        auto storedAsCustom = [&workspace] {
            for (const auto &node : workspace.nodes) {
                if (node.value(QStringLiteral("title")).toString() == QStringLiteral("Майский сбор")
                    && node.value(QStringLiteral("payload")).toObject().value(QStringLiteral("_trainer_custom_title")).toBool())
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(storedAsCustom());
    }

    void renameSurvivesTheBackgroundWriteAndRestoresOnFailure()
    {
        FakeWorkspace workspace;
        workspace.install(*m_server);
        m_server->on(plansPath, onePlanOfMayFirst());
        showScreen(800);
        TrainerSectionFolderBrowser *browser = openPlans();
        QTRY_COMPARE(browser->folders().size(), 1);
        const QString nodeId = browser->folders().first().nodeId;

        // The rename starts while the load's write-back may still run: it must win.
        QVERIFY(ran(browser->renameFolder(nodeId, QStringLiteral("  Майский сбор "))));
        QVERIFY(ran(browser->settled()));
        QCOMPARE(browser->folders().first().title, QStringLiteral("Майский сбор"));
        QJsonObject stored;
        for (const auto &node : workspace.nodes) {
            if (node.value(QStringLiteral("client_uid")).toString() == nodeId)
                stored = node;
        }
        QCOMPARE(stored.value(QStringLiteral("title")).toString(), QStringLiteral("Майский сбор"));

        browser->load();
        QTRY_VERIFY(!browser->isLoading());
        QCOMPARE(browser->folders().first().title, QStringLiteral("Майский сбор"));
        QVERIFY(ran(browser->settled()));

        workspace.failWrites = true;
        QVERIFY(ran(browser->renameFolder(nodeId, QStringLiteral("Июнь"))));
        QCOMPARE(browser->folders().first().title, QStringLiteral("Майский сбор"));
        auto titles = browser->findChildren<QLabel *>(QStringLiteral("folderRowTitle"));
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles.first()->text(), QStringLiteral("Майский сбор"));
        QVERIFY(!browser->findChild<QLabel *>(QStringLiteral("folderBrowserMessage"))->isHidden());
    }
};

VELMORANDA_TEST(TrainerScreenTest)

#include "trainer_screen_test.moc"
