#include "presentation/workspace_os/workspace_player_project_profile.h"
#include "presentation/workspace_os/workspace_player_project_screen.h"
#include "presentation/workspace_os/workspace_player_section_browser.h"
#include "presentation/workspace_os/workspace_player_section_document.h"
#include "presentation/workspace_os/workspace_project_marks.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using testing::map;

Q_DECLARE_METATYPE(WorkspacePlayerSection)

namespace {

const QCborMap anna = map({{"first_name", u"Анна"_s}, {"last_name", u"Иванова"_s}, {"position", u"Защитник"_s},
                           {"number", 7}});

struct PlayerScreenFixture
{
    PlayerScreenFixture(QCborMap player, int width, WorkspaceCloseAction onClose = {})
    {
        navigator = new toolkit::Navigator({});
        navigator->setAnimationsEnabled(false);
        screen = new VelmorandaPlayerProjectScreen(
            std::move(player), 3, 4, u" U12 "_s,
            [this]() -> QCoro::Task<void> {
                ++changes;
                co_return;
            },
            std::move(onClose), 11);
        navigator->push(screen, u"/player"_s);
        window.reset(testing::showInWindow(navigator, QSize(width, 700)));
    }

    template <class T>
    T *topPage() const
    {
        return navigator->currentPage() ? navigator->currentPage()->findChild<T *>() : nullptr;
    }

    QString labelText(const QString &objectName) const
    {
        if (auto *label = screen->findChild<QLabel *>(objectName))
            return label->text();
        if (auto *elided = screen->findChild<WorkspaceElidedLabel *>(objectName))
            return elided->text();
        return u"<none>"_s;
    }

    std::unique_ptr<QWidget> window;
    toolkit::Navigator *navigator = nullptr;
    VelmorandaPlayerProjectScreen *screen = nullptr;
    int changes = 0;
};

} // namespace

class PlayerProjectScreenTest : public QObject
{
    Q_OBJECT

private:
    // Photos resolve against an address nobody answers; no test here needs one.
    std::unique_ptr<testing::TemporaryEndpoints> m_endpoints;

private Q_SLOTS:
    void init()
    {
        m_endpoints = std::make_unique<testing::TemporaryEndpoints>();
        m_endpoints->pointAt(u"http://127.0.0.1:9"_s);
    }

    void cleanup() { m_endpoints.reset(); }

    void layoutFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<int>("headerHeight");
        QTest::addColumn<int>("avatarSize");
        QTest::newRow("619") << 619 << true << false << 62 << 38;
        QTest::newRow("620") << 620 << false << false << 72 << 42;
        QTest::newRow("899") << 899 << false << false << 72 << 42;
        QTest::newRow("900") << 900 << false << true << 72 << 42;
    }

    void layoutFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, compact);
        QFETCH(bool, summary);
        QFETCH(int, headerHeight);
        QFETCH(int, avatarSize);
        PlayerScreenFixture fixture(anna, width);
        QTRY_COMPARE(fixture.screen->width(), width);
        QCOMPARE(fixture.screen->isCompact(), compact);
        QCOMPARE(fixture.screen->showsSummary(), summary);
        QCOMPARE(fixture.screen->findChild<QWidget *>(u"playerSummary"_s)->isVisible(), summary);
        QCOMPARE(fixture.screen->findChild<QToolButton *>(u"playerProjectBack"_s)->parentWidget()->height(), headerHeight);
        const auto avatars = fixture.screen->findChildren<PhotoInitialsAvatar *>();
        QCOMPARE(avatars.size(), 1);
        QCOMPARE(avatars.first()->width(), avatarSize);
        QCOMPARE(avatars.first()->fallbackText(), u"ИА"_s);
    }

    void headerAndSummaryTexts_data()
    {
        QTest::addColumn<QCborMap>("player");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("number");
        QTest::newRow("full record") << anna << u"Иванова Анна"_s << u"U12 · Защитник · №7"_s << u"Защитник"_s << u"№7"_s;
        QTest::newRow("no number") << map({{"full_name", u"Пётр Орлов"_s}, {"amplua", u"Вратарь"_s}}) << u"Пётр Орлов"_s
                                   << u"U12 · Вратарь"_s << u"Вратарь"_s << u"—"_s;
        QTest::newRow("nothing") << QCborMap() << u"Игрок"_s << u"U12"_s << u"—"_s << u"—"_s;
    }

    void headerAndSummaryTexts()
    {
        QFETCH(QCborMap, player);
        QFETCH(QString, name);
        QFETCH(QString, subtitle);
        QFETCH(QString, position);
        QFETCH(QString, number);
        PlayerScreenFixture fixture(player, 1000);
        QCOMPARE(fixture.labelText(u"playerProjectName"_s), name);
        QCOMPARE(fixture.labelText(u"playerProjectSubtitle"_s), subtitle);
        QCOMPARE(fixture.labelText(u"playerSummaryName"_s), name);
        QCOMPARE(fixture.labelText(u"playerSummaryTeam"_s), u"U12"_s);
        QCOMPARE(fixture.labelText(u"playerSummaryPosition"_s), position);
        QCOMPARE(fixture.labelText(u"playerSummaryNumber"_s), number);
    }

    void headerLineIsLeftOutWhenEmpty()
    {
        auto *screen = new VelmorandaPlayerProjectScreen(QCborMap(), 3, 4, u"  "_s, {}, {}, 11);
        std::unique_ptr<QWidget> window(testing::showInWindow(screen));
        QVERIFY(!screen->findChild<WorkspaceElidedLabel *>(u"playerProjectSubtitle"_s));
    }

    void tilesOpenTheirSections_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<WorkspacePlayerSection>("section");
        QTest::newRow("diary") << u"playerSection_diary"_s << WorkspacePlayerSection::diary;
        QTest::newRow("readiness") << u"playerSection_readiness"_s << WorkspacePlayerSection::readiness;
        QTest::newRow("health") << u"playerSection_health"_s << WorkspacePlayerSection::health;
        QTest::newRow("documents") << u"playerSection_documents"_s << WorkspacePlayerSection::documents;
    }

    // A tile opens its section without a new note, handing on every input.
    void tilesOpenTheirSections()
    {
        QFETCH(QString, tile);
        QFETCH(WorkspacePlayerSection, section);
        PlayerScreenFixture fixture(anna, 800);
        testing::click(fixture.screen->findChild<WorkspaceProjectTile *>(tile));
        auto *browser = fixture.topPage<WorkspacePlayerSectionBrowser>();
        QVERIFY(browser);
        const auto &inputs = browser->inputs();
        QCOMPARE(inputs.section, section);
        QVERIFY(!inputs.createNote);
        QCOMPARE(inputs.player, anna);
        QCOMPARE(inputs.clubId, 3);
        QCOMPARE(inputs.teamId, 4);
        QCOMPARE(inputs.teamName, u" U12 "_s);
        QCOMPARE(inputs.userId, 11);
        inputs.onChanged();
        QCOMPARE(fixture.changes, 1);
    }

    void newNoteOpensTheDiaryWithANote()
    {
        PlayerScreenFixture fixture(anna, 1000);
        auto *newNote = fixture.screen->findChild<QPushButton *>(u"playerNewNote"_s);
        QTRY_VERIFY(!newNote->size().isEmpty()); // the summary is laid out once it is shown
        testing::click(newNote);
        auto *browser = fixture.topPage<WorkspacePlayerSectionBrowser>();
        QVERIFY(browser);
        QCOMPARE(browser->inputs().section, WorkspacePlayerSection::diary);
        QVERIFY(browser->inputs().createNote);
    }

    void cardOpensAsADocument_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("tile") << u"playerSection_card"_s;
        QTest::newRow("summary button") << u"playerOpenCard"_s;
    }

    void cardOpensAsADocument()
    {
        QFETCH(QString, control);
        PlayerScreenFixture fixture(anna, 1000);
        auto *button = fixture.screen->findChild<QAbstractButton *>(control);
        QTRY_VERIFY(!button->size().isEmpty());
        testing::click(button);
        auto *card = fixture.topPage<WorkspacePlayerSectionDocument>();
        QVERIFY(card);
        QCOMPARE(card->inputs().section, WorkspacePlayerSection::card);
        QCOMPARE(card->inputs().player, anna);
        QCOMPARE(card->inputs().teamId, 4);
        fixture.navigator->pop();
        QCOMPARE(fixture.navigator->currentPage(), fixture.screen);
    }

    void tilesInOrderWithTheirMarks()
    {
        PlayerScreenFixture fixture(anna, 800);
        QStringList titles;
        for (auto *tile : fixture.screen->findChildren<WorkspaceProjectTile *>())
            titles.append(tile->text());
        QCOMPARE(titles, QStringList({u"Карточка игрока"_s, u"Дневник"_s, u"Готовность"_s, u"Активность"_s, u"Матчи"_s,
                                      u"Тестирование"_s, u"Здоровье"_s, u"Документы"_s}));
        auto *matches = fixture.screen->findChild<WorkspaceProjectTile *>(u"playerSection_matches"_s);
        QCOMPARE(matches->findChild<WorkspaceDotGridMark *>()->litDots(), QList<int>({0, 4}));
    }

    void tileTintsUnderThePointer()
    {
        PlayerScreenFixture fixture(anna, 800);
        auto *tile = fixture.screen->findChild<WorkspaceProjectTile *>(u"playerSection_diary"_s);
        QVERIFY(!tile->isHovered());
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(tile, &enter);
        QVERIFY(tile->isHovered());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(tile, &leave);
        QVERIFY(!tile->isHovered());
    }

    void backRunsTheCloseAction()
    {
        int closes = 0;
        PlayerScreenFixture fixture(anna, 800, [&closes] { ++closes; });
        testing::click(fixture.screen->findChild<QToolButton *>(u"playerProjectBack"_s));
        QCOMPARE(closes, 1);
        QCOMPARE(fixture.screen->findChild<QToolButton *>(u"playerProjectBack"_s)->toolTip(), u"Назад"_s);
    }
};

VELMORANDA_TEST(PlayerProjectScreenTest)
#include "player_project_screen_test.moc"
