#include "presentation/workspace_os/workspace_entity_record_browser.h"
#include "presentation/workspace_os/workspace_entity_record_document.h"
#include "presentation/workspace_os/workspace_player_project_screen.h"
#include "presentation/workspace_os/workspace_project_marks.h"
#include "presentation/workspace_os/workspace_team_edit_dialog.h"
#include "presentation/workspace_os/workspace_team_project_screen.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "tests/workspace_data/workspace_test_support.h"
#include "toolkit/navigator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using testing::ScriptedReply;
using workspace_testing::map;

namespace {

const QString savePath = u"/api/update_team_profile.php"_s;

// A navigator holding the team screen as its first page, shown in a window.
struct TeamScreenFixture
{
    explicit TeamScreenFixture(QCborMap team, VelmorandaTeamProjectScreen::ModuleOpener opener = {},
                               WorkspaceCloseAction onClose = {}, int width = 800)
    {
        navigator = new toolkit::Navigator({});
        navigator->setAnimationsEnabled(false);
        screen = new VelmorandaTeamProjectScreen(
            std::move(team), 3, {map({{"id", 21}, {"team_id", 4}, {"first_name", u"Анна"_s}})},
            [this]() -> QCoro::Task<void> {
                ++changes;
                co_return;
            },
            std::move(opener), std::move(onClose), 11);
        navigator->push(screen, u"/team"_s);
        window.reset(testing::showInWindow(navigator, QSize(width, 700)));
    }

    template <class T>
    T *topPage() const
    {
        QWidget *page = navigator->currentPage();
        return page ? page->findChild<T *>() : nullptr;
    }

    QString text(const QString &objectName) const
    {
        auto *label = screen->findChild<WorkspaceElidedLabel *>(objectName);
        return label ? label->text() : u"<none>"_s;
    }

    std::unique_ptr<QWidget> window;
    toolkit::Navigator *navigator = nullptr;
    VelmorandaTeamProjectScreen *screen = nullptr;
    int changes = 0;
};

// The edit dialog of a started edit.
WorkspaceTeamEditDialog *openEditDialog(TeamScreenFixture &fixture)
{
    fixture.screen->editTeam();
    return fixture.screen->findChild<WorkspaceTeamEditDialog *>();
}

} // namespace

class TeamProjectScreenTest : public workspace_testing::ServerTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void headerShowsNameAndCategory_data()
    {
        QTest::addColumn<QCborMap>("team");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("only a name") << map({{"name", u"Тигры"_s}}) << u"Тигры"_s << u"Команда"_s;
        QTest::newRow("null category, sport set") << map({{"team_name", u"U12"_s}, {"category", QCborValue(nullptr)},
                                                          {"sport", u"Хоккей"_s}})
                                                  << u"U12"_s << u"Команда · Хоккей"_s;
        QTest::newRow("nothing") << QCborMap() << u"Команда"_s << u"Команда"_s;
    }

    void headerShowsNameAndCategory()
    {
        QFETCH(QCborMap, team);
        QFETCH(QString, name);
        QFETCH(QString, subtitle);
        TeamScreenFixture fixture(team);
        QCOMPARE(fixture.text(u"teamProjectName"_s), name);
        QCOMPARE(fixture.text(u"teamProjectSubtitle"_s), subtitle);
        QCOMPARE(fixture.screen->findChildren<WorkspaceProjectTile *>().size(), 9);
    }

    void compactBelow620_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("headerHeight");
        QTest::newRow("619") << 619 << true << 62;
        QTest::newRow("620") << 620 << false << 70;
    }

    void compactBelow620()
    {
        QFETCH(int, width);
        QFETCH(bool, compact);
        QFETCH(int, headerHeight);
        TeamScreenFixture fixture(map({{"id", 4}}), {}, {}, width);
        QTRY_COMPARE(fixture.screen->width(), width);
        QCOMPARE(fixture.screen->isCompact(), compact);
        QCOMPARE(fixture.screen->findChild<QToolButton *>(u"teamProjectBack"_s)->parentWidget()->height(), headerHeight);
    }

    void backRunsTheCloseActionOrPops()
    {
        int closes = 0;
        TeamScreenFixture withClose(map({{"id", 4}}), {}, [&closes] { ++closes; });
        testing::click(withClose.screen->findChild<QToolButton *>(u"teamProjectBack"_s));
        QCOMPARE(closes, 1);

        TeamScreenFixture withoutClose(map({{"id", 4}}));
        withoutClose.navigator->push(new QLabel(u"below"_s), u"/below"_s);
        withoutClose.navigator->push(new VelmorandaTeamProjectScreen(map({{"id", 4}}), 3, {}, {}, {}, {}, 11), u"/team2"_s);
        testing::click(withoutClose.navigator->currentPage()->findChild<QToolButton *>(u"teamProjectBack"_s));
        QCOMPARE(withoutClose.navigator->currentRouteName(), u"/below"_s);
    }

    void folderOpensItsBrowser_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("scopeKey");
        QTest::addColumn<QString>("attachmentType");
        QTest::addColumn<qint64>("attachmentId");
        QTest::addColumn<QString>("emptyText");
        QTest::newRow("matches") << u"matches"_s << u"team:4:matches"_s << QString() << qint64(0)
                                 << u"В этом разделе пока нет записей."_s;
        QTest::newRow("documents") << u"documents"_s << u"team:4:documents"_s << u"team"_s << qint64(4)
                                   << u"Командных документов пока нет. Когда серверный раздел документов команды будет "
                                      u"заполнен, они появятся здесь."_s;
    }

    void folderOpensItsBrowser()
    {
        QFETCH(QString, folder);
        QFETCH(QString, scopeKey);
        QFETCH(QString, attachmentType);
        QFETCH(qint64, attachmentId);
        QFETCH(QString, emptyText);
        m_server->on(u"/api/get_team_matches.php"_s, ScriptedReply::raw(R"({"matches":[{"id":7,"opponent":"Зенит"}]})"));
        TeamScreenFixture fixture(map({{"team_id", 4}, {"team_name", u"U12"_s}}));
        testing::click(fixture.screen->findChild<WorkspaceProjectTile *>(u"teamFolder_"_s + folder));
        auto *browser = fixture.topPage<WorkspaceEntityRecordBrowser>();
        QVERIFY(browser);
        const auto &inputs = browser->inputs();
        QCOMPARE(inputs.entityName, u"U12"_s);
        QCOMPARE(inputs.scopeKey, scopeKey);
        QCOMPARE(inputs.attachmentEntityType, attachmentType);
        QCOMPARE(inputs.attachmentEntityId, attachmentId);
        QCOMPARE(inputs.attachmentSectionKey, u"documents"_s);
        QCOMPARE(inputs.emptyText, emptyText);
        QCOMPARE(inputs.entityLabel, u"Команда"_s);
        QVERIFY(inputs.localStorageKey.isEmpty());
        QVERIFY(inputs.allowCreate && inputs.showBack);
        QCOMPARE(inputs.clubId, 3);
        QCOMPARE(inputs.userId, 11);
        if (folder == u"matches") {
            QTRY_COMPARE(browser->findChildren<QPushButton *>(u"recordBrowserEntry"_s).size(), 1);
            QCOMPARE(browser->findChild<QPushButton *>(u"recordBrowserEntry"_s)->text(), u"Матч — Зенит"_s);
        }
    }

    void reportRecordEditOpensTheModuleOnlyWithAnOpener()
    {
        QStringList opened;
        TeamScreenFixture fixture(map({{"team_id", 4}}), [&opened](const QString &key) { opened.append(key); });
        const QCborMap report = TeamSectionRecords::reports().at(0);
        fixture.screen->openRecord(TeamSection::reports, report);
        auto *document = fixture.topPage<WorkspaceEntityRecordDocument>();
        QVERIFY(document);
        const auto &inputs = document->inputs();
        QCOMPARE(inputs.title, u"Radedad отчёт команды"_s);
        QCOMPARE(inputs.sectionTitle, u"Отчёты"_s);
        QCOMPARE(inputs.legacyNoteKeys,
                 QStringList({u"velmoranda_team_4_reports_"_s + TeamSectionRecords::recordKey(report)}));
        QCOMPARE(inputs.workspaceScopeKey, u"entity:%1:%2"_s.arg(inputs.entityType, inputs.entityId));
        QVERIFY(inputs.noteKey.startsWith(u"velmoranda_entity_3_"_s));
        QVERIFY(inputs.onEdit);
        QVERIFY(inputs.onChanged);
        QVERIFY(inputs.fileUrl.isEmpty());
        inputs.onEdit();
        QCOMPARE(opened, QStringList({u"tracker"_s}));

        TeamScreenFixture noOpener(map({{"team_id", 4}}));
        noOpener.screen->openRecord(TeamSection::reports, report);
        QVERIFY(!noOpener.topPage<WorkspaceEntityRecordDocument>()->inputs().onEdit);
    }

    void recordDocumentCarriesItsFileAddress()
    {
        TeamScreenFixture fixture(map({{"team_id", 4}}));
        fixture.screen->openRecord(TeamSection::documents,
                                   map({{"id", 9}, {"file", u"/x.pdf"_s}, {"url", u"https://h/x.pdf"_s}}));
        const auto &inputs = fixture.topPage<WorkspaceEntityRecordDocument>()->inputs();
        QCOMPARE(inputs.fileUrl, u"https://h/x.pdf"_s);
        QCOMPARE(inputs.legacyNoteKeys, QStringList({u"velmoranda_team_4_documents_id:9"_s}));
    }

    void rosterEntryOpensThePlayerProject_data()
    {
        QTest::addColumn<QCborMap>("player");
        QTest::addColumn<qint64>("playerTeamId");
        QTest::newRow("team fields absent") << map({{"id", 21}, {"first_name", u"Анна"_s}}) << qint64(4);
        QTest::newRow("team fields null") << map({{"id", 21}, {"team_id", QCborValue(nullptr)}, {"team_name", QCborValue(nullptr)}})
                                          << qint64(4);
        QTest::newRow("own team kept") << map({{"id", 21}, {"team_id", 9}, {"team_name", u"Другая"_s}}) << qint64(9);
    }

    void rosterEntryOpensThePlayerProject()
    {
        QFETCH(QCborMap, player);
        QFETCH(qint64, playerTeamId);
        TeamScreenFixture fixture(map({{"team_id", 4}, {"team_name", u"U12"_s}}));
        fixture.screen->openRecord(TeamSection::roster, player);
        auto *project = fixture.topPage<VelmorandaPlayerProjectScreen>();
        QVERIFY(project);
        QCOMPARE(project->player().value(u"team_id"_s).toInteger(), playerTeamId);
        QCOMPARE(project->player().value(u"team_name"_s).toString(), playerTeamId == 4 ? u"U12"_s : u"Другая"_s);
        QCOMPARE(project->teamId(), 4);
        QCOMPARE(project->teamName(), u"U12"_s);
        QCOMPARE(project->clubId(), 3);
    }

    void cardDocumentDescribesTheTeam()
    {
        TeamScreenFixture fixture(map({{"team_id", 4}, {"name", u"U12"_s}, {"sport", u"Футбол"_s}}));
        testing::click(fixture.screen->findChild<WorkspaceProjectTile *>(u"teamFolder_card"_s));
        auto *card = fixture.topPage<WorkspaceEntityRecordDocument>();
        QVERIFY(card);
        const auto &inputs = card->inputs();
        QCOMPARE(inputs.title, u"Основные данные"_s);
        QCOMPARE(inputs.sectionTitle, u"Карточка команды"_s);
        QCOMPARE(inputs.noteKey, u"velmoranda_entity_3_team_4"_s);
        QCOMPARE(inputs.legacyNoteKeys, QStringList({u"velmoranda_team_project_3_4_card"_s}));
        QCOMPARE(inputs.entityType, u"team"_s);
        QCOMPARE(inputs.entityId, u"4"_s);
        QCOMPARE(inputs.workspaceScopeKey, u"entity:team:4"_s);
        QCOMPARE(inputs.properties.size(), 5);
        QCOMPARE(inputs.properties.first().value, u"Футбол"_s);
        QVERIFY(inputs.onEdit);
    }

    void savedEditUpdatesTheTeam_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("success true") << QByteArray(R"({"success":true})");
        QTest::newRow("status ok") << QByteArray(R"({"status":"ok"})");
    }

    void savedEditUpdatesTheTeam()
    {
        QFETCH(QByteArray, reply);
        m_server->on(savePath, ScriptedReply::raw(reply));
        const QCborMap given = map({{"team_id", 4}, {"name", u"U12"_s}, {"category", QCborValue(nullptr)}, {"sport", u"Хоккей"_s}});
        TeamScreenFixture fixture(given);
        WorkspaceTeamEditDialog *dialog = openEditDialog(fixture);
        QVERIFY(dialog);
        QCOMPARE(dialog->category(), u"Хоккей"_s);
        testing::typeInto(dialog->findChild<QLineEdit *>(u"teamNameField"_s), u"  Тигры U13 "_s);
        testing::typeInto(dialog->findChild<QLineEdit *>(u"teamCategoryField"_s), u"Мини-футбол "_s);
        testing::click(dialog->findChild<QPushButton *>(u"dialogConfirm"_s));
        QTRY_COMPARE(fixture.changes, 1);

        const auto parts = workspace_testing::multipartParts(m_server->lastRequest(savePath));
        QCOMPARE(workspace_testing::partNames(parts), QStringList({u"team_id"_s, u"team_name"_s, u"name"_s, u"category"_s}));
        QCOMPARE(workspace_testing::partText(parts, u"team_name"_s), u"Тигры U13"_s);
        QCOMPARE(workspace_testing::partText(parts, u"category"_s), u"Мини-футбол"_s);
        QCOMPARE(fixture.screen->team().value(u"name"_s).toString(), u"Тигры U13"_s);
        QCOMPARE(fixture.screen->team().value(u"team_name"_s).toString(), u"Тигры U13"_s);
        QCOMPARE(fixture.screen->team().value(u"category"_s).toString(), u"Мини-футбол"_s);
        QCOMPARE(fixture.text(u"teamProjectName"_s), u"Тигры U13"_s);
        QCOMPARE(fixture.text(u"teamProjectSubtitle"_s), u"Команда · Мини-футбол"_s);
        QTRY_VERIFY(!fixture.screen->findChild<WorkspaceTeamEditDialog *>());
    }

    // A save that does not go through keeps the dialog with what was typed, says why, and
    // leaves the team as it was.
    void failedEditKeepsTheDialog_data()
    {
        QTest::addColumn<QCborMap>("team");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("message");
        const QCborMap team = map({{"team_id", 4}, {"name", u"U12"_s}, {"category", u"Футбол"_s}});
        const QString refused = u"Сервер не сохранил изменения команды. Попробуйте ещё раз"_s;
        QTest::newRow("refused") << team << u"Тигры"_s
                                 << ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Нет прав"}}) << true << refused;
        QTest::newRow("html page") << team << u"Тигры"_s << ScriptedReply::html(502) << true << refused;
        QTest::newRow("not an object") << team << u"Тигры"_s << ScriptedReply::raw("[true]") << true << refused;
        QTest::newRow("invalid utf-8") << team << u"Тигры"_s << ScriptedReply::raw("\xff\xfe{\"success\":true}") << true << refused;
        QTest::newRow("success as text") << team << u"Тигры"_s << ScriptedReply::raw(R"({"success":"true"})") << true << refused;
        QTest::newRow("dropped") << team << u"Тигры"_s << ScriptedReply::drop() << true
                                 << u"Не удалось сохранить команду: Ошибка сети. Проверьте подключение к интернету"_s;
        QTest::newRow("empty name") << team << u"   "_s << ScriptedReply::json(QJsonObject{{"success", true}}) << false
                                    << u"Введите название команды"_s;
        QTest::newRow("team without id") << map({{"name", u"U12"_s}}) << u"Тигры"_s
                                         << ScriptedReply::json(QJsonObject{{"success", true}}) << false
                                         << u"Команда ещё не сохранена на сервере, изменить её нельзя"_s;
    }

    void failedEditKeepsTheDialog()
    {
        QFETCH(QCborMap, team);
        QFETCH(QString, typedName);
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, sent);
        QFETCH(QString, message);
        m_server->on(savePath, reply);
        TeamScreenFixture fixture(team);
        WorkspaceTeamEditDialog *dialog = openEditDialog(fixture);
        testing::typeInto(dialog->findChild<QLineEdit *>(u"teamNameField"_s), typedName);
        testing::typeInto(dialog->findChild<QLineEdit *>(u"teamCategoryField"_s), u"Хоккей"_s);
        testing::click(dialog->findChild<QPushButton *>(u"dialogConfirm"_s));
        QTRY_VERIFY(!dialog->isSaving());
        QTRY_COMPARE(dialog->message(), message);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->findChild<QLabel *>(u"teamEditMessage"_s)->isVisible());
        QCOMPARE(dialog->name(), typedName);
        QCOMPARE(dialog->category(), u"Хоккей"_s);
        QVERIFY(dialog->findChild<QPushButton *>(u"dialogConfirm"_s)->isEnabled());
        // Qt sends a request again once when the connection closes before any reply, so a
        // dropped save may arrive twice; what matters here is whether it was sent at all.
        QCOMPARE(m_server->requestCount(savePath) > 0, sent);
        QCOMPARE(fixture.screen->team(), team);
        QCOMPARE(fixture.changes, 0);
    }

    void saveRunsOnceAndLocksTheDialogWhileSaving()
    {
        m_server->on(savePath, [] {
            ScriptedReply reply = ScriptedReply::json(QJsonObject{{"success", true}});
            reply.held = true;
            return reply;
        }());
        TeamScreenFixture fixture(map({{"team_id", 4}, {"name", u"U12"_s}}));
        WorkspaceTeamEditDialog *dialog = openEditDialog(fixture);
        auto *save = dialog->findChild<QPushButton *>(u"dialogConfirm"_s);
        testing::click(save);
        QVERIFY(dialog->isSaving());
        QVERIFY(!save->isEnabled());
        QVERIFY(!dialog->findChild<QPushButton *>(u"dialogCancel"_s)->isEnabled());
        QTest::keyClick(dialog, Qt::Key_Escape);
        save->click(); // a disabled button ignores even a programmatic click
        QTRY_COMPARE(m_server->heldCount(), 1);
        QVERIFY(dialog->isVisible());
        m_server->releaseHeld();
        QTRY_COMPARE(fixture.changes, 1);
        QCOMPARE(m_server->requestCount(savePath), 1);
    }

    // The save gives up 20 s after it was sent when no reply head arrives.
    void stalledSaveEndsWithAMessageAfterTwentySeconds()
    {
        testing::ManualClock clock;
        m_server->on(savePath, ScriptedReply::stall());
        TeamScreenFixture fixture(map({{"team_id", 4}, {"name", u"U12"_s}}));
        WorkspaceTeamEditDialog *dialog = openEditDialog(fixture);
        testing::click(dialog->findChild<QPushButton *>(u"dialogConfirm"_s));
        QTRY_COMPARE(m_server->requestCount(savePath), 1);
        clock.advance(19900ms);
        QVERIFY(dialog->isSaving());
        clock.advance(200ms);
        QTRY_VERIFY(!dialog->isSaving());
        QCOMPARE(dialog->message(), u"Не удалось сохранить команду: Сервер не ответил вовремя. Попробуйте ещё раз"_s);
        QCOMPARE(dialog->name(), u"U12"_s);
        QCOMPARE(fixture.changes, 0);
    }

    void cancelLeavesTheTeam()
    {
        TeamScreenFixture fixture(map({{"team_id", 4}, {"name", u"U12"_s}}));
        WorkspaceTeamEditDialog *dialog = openEditDialog(fixture);
        testing::typeInto(dialog->findChild<QLineEdit *>(u"teamNameField"_s), u"Тигры"_s);
        testing::click(dialog->findChild<QPushButton *>(u"dialogCancel"_s));
        QTRY_VERIFY(!fixture.screen->findChild<WorkspaceTeamEditDialog *>());
        QCOMPARE(fixture.text(u"teamProjectName"_s), u"U12"_s);
        QCOMPARE(m_server->requests().size(), 0);
        QCOMPARE(fixture.changes, 0);
    }
};

VELMORANDA_TEST(TeamProjectScreenTest)
#include "team_project_screen_test.moc"
