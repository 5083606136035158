#include "presentation/workspace_os/workspace_entity_property.h"
#include "presentation/workspace_os/workspace_entity_record_browser.h"
#include "presentation/workspace_os/workspace_entity_record_document.h"
#include "presentation/workspace_os/workspace_page.h"
#include "presentation/workspace_os/workspace_player_section_browser.h"
#include "presentation/workspace_os/workspace_player_section_document.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/navigator.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorotimer.h>

class WorkspaceSharedPiecesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void propertyRowsHideOnlyEmptyValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("shown");
        QTest::newRow("text") << QStringLiteral("Файл") << true;
        QTest::newRow("zero") << QStringLiteral("0") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blanks") << QStringLiteral("  \t ") << false;
        QTest::newRow("dash") << QStringLiteral("—") << false;
        QTest::newRow("dash with blanks") << QStringLiteral(" — ") << false;
        QTest::newRow("hyphen") << QStringLiteral("-") << true;
        QTest::newRow("two dashes") << QStringLiteral("——") << true;
    }

    void propertyRowsHideOnlyEmptyValues()
    {
        QFETCH(QString, value);
        QFETCH(bool, shown);
        QCOMPARE((WorkspaceEntityProperty{QStringLiteral("Тип"), value}.isShown()), shown);
    }

    void shownRowsKeepOrderAndDuplicates()
    {
        const WorkspaceEntityProperties rows{{QStringLiteral("Дата"), QStringLiteral("01.02.2024")},
                                             {QStringLiteral("Тип"), QStringLiteral("—")},
                                             {QStringLiteral("Дата"), QStringLiteral("03.02.2024")}};
        const auto shown = WorkspaceEntityProperty::shownRows(rows);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].value, QStringLiteral("01.02.2024"));
        QCOMPARE(shown[1].value, QStringLiteral("03.02.2024"));
        QCOMPARE(shown[1].searchText(), QStringLiteral("Дата 03.02.2024"));
    }

    void typeTestTellsRowsFromOtherValues()
    {
        QVERIFY(WorkspaceEntityProperty::isProperty(
            QVariant::fromValue(WorkspaceEntityProperty{QStringLiteral("Тип"), QStringLiteral("Файл")})));
        QVERIFY(!WorkspaceEntityProperty::isProperty(QVariant(QStringLiteral("Тип: Файл"))));
        QVERIFY(!WorkspaceEntityProperty::isProperty(QVariant()));
    }

    void workspacePageIsWhiteAndCompletesWhenPopped()
    {
        toolkit::Navigator navigator({});
        navigator.setAnimationsEnabled(false);
        auto *origin = new QLabel(QStringLiteral("origin"));
        navigator.push(origin, QStringLiteral("/origin"));

        bool closed = false;
        auto *view = new QLabel(QStringLiteral("child"));
        QPointer<QLabel> child = view;
        [](QWidget *from, QWidget *page, bool &done) -> QCoro::Task<void> {
            co_await openWorkspacePage(from, page, QStringLiteral("/child"));
            done = true;
        }(origin, view, closed);

        QCOMPARE(navigator.currentRouteName(), QStringLiteral("/child"));
        QWidget *page = navigator.currentPage();
        QCOMPARE(child->parentWidget(), page);
        QVERIFY(page->autoFillBackground());
        QCOMPARE(page->palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(!closed);
        navigator.pop();
        QTRY_VERIFY(closed);
    }

    void workspacePageWithoutNavigatorDiscardsTheView()
    {
        QWidget lonely;
        QPointer<QLabel> view = new QLabel(QStringLiteral("child"));
        bool finished = false;
        [](QWidget *from, QWidget *page, bool &done) -> QCoro::Task<void> {
            co_await openWorkspacePage(from, page);
            done = true;
        }(&lonely, view, finished);
        QVERIFY(finished);
        QVERIFY(view.isNull());
    }

    void recordDocumentKeepsItsInputs()
    {
        int edits = 0;
        WorkspaceEntityRecordDocument document({
            .entityName = QStringLiteral("Иван Петров"),
            .sectionTitle = QStringLiteral("Документы"),
            .title = QStringLiteral("Договор"),
            .iconKind = VelmorandaWorkspaceIconKind::documents,
            .record = QCborMap{{QStringLiteral("id"), 5}},
            .properties = {{QStringLiteral("Тип"), QStringLiteral("Файл")}},
            .noteKey = QStringLiteral("velmoranda_entity_3_trainer_document_5"),
            .legacyNoteKeys = {QStringLiteral("legacy")},
            .entityType = QStringLiteral("trainer_document"),
            .entityId = QStringLiteral("5"),
            .onEdit = [&edits]() -> QCoro::Task<Status> { ++edits; co_return success(); },
            .fileUrl = QStringLiteral("https://example.invalid/a.pdf"),
            .clubId = 3,
            .workspaceScopeKey = QStringLiteral("trainer:7:documents"),
            .userId = 11,
        });
        const auto &inputs = document.inputs();
        QCOMPARE(inputs.title, QStringLiteral("Договор"));
        QCOMPARE(inputs.iconKind, VelmorandaWorkspaceIconKind::documents);
        QCOMPARE(inputs.record.value(QStringLiteral("id")).toInteger(), 5);
        QCOMPARE(inputs.properties.size(), 1);
        QCOMPARE(inputs.legacyNoteKeys, QStringList{QStringLiteral("legacy")});
        QCOMPARE(inputs.clubId, 3);
        QCOMPARE(inputs.userId, 11);
        QVERIFY(!inputs.onChanged);
        inputs.onEdit();
        QCOMPARE(edits, 1);
        QCOMPARE(document.screenName(), QStringLiteral("WorkspaceEntityRecordDocument"));
        QVERIFY(document.arguments().toMap().value(QStringLiteral("editable")).toBool());
    }

    void recordBrowserListsLoadedRecordsAndOpensThem()
    {
        QCborMap opened;
        auto *browser = new WorkspaceEntityRecordBrowser({
            .entityName = QStringLiteral("Иван Петров"),
            .sectionTitle = QStringLiteral("Документы"),
            .loadRecords = []() -> QCoro::Task<QList<QCborMap>> {
                co_return QList<QCborMap>{QCborMap{{QStringLiteral("title"), QStringLiteral("Договор")}},
                                          QCborMap{{QStringLiteral("title"), QStringLiteral("<b>Справка</b>")}}};
            },
            .titleFor = [](const QCborMap &record) { return record.value(QStringLiteral("title")).toString(); },
            .openRecord = [&opened](QCborMap record) -> QCoro::Task<void> { opened = record; co_return; },
            .clubId = 3,
            .scopeKey = QStringLiteral("trainer-doc-folder:7"),
        });
        std::unique_ptr<QWidget> window(testing::showInWindow(browser));
        QTRY_COMPARE(browser->findChildren<QPushButton *>(QStringLiteral("recordBrowserEntry")).size(), 2);
        auto entries = browser->findChildren<QPushButton *>(QStringLiteral("recordBrowserEntry"));
        QCOMPARE(entries[1]->text(), QStringLiteral("<b>Справка</b>"));
        testing::click(entries[0]);
        QCOMPARE(opened.value(QStringLiteral("title")).toString(), QStringLiteral("Договор"));
        QCOMPARE(browser->inputs().scopeKey, QStringLiteral("trainer-doc-folder:7"));
    }

    void recordBrowserShowsItsEmptyText()
    {
        auto *browser = new WorkspaceEntityRecordBrowser({
            .loadRecords = []() -> QCoro::Task<QList<QCborMap>> { co_return QList<QCborMap>{}; },
            .emptyText = QStringLiteral("Документов пока нет"),
        });
        std::unique_ptr<QWidget> window(testing::showInWindow(browser));
        QTRY_VERIFY(browser->findChild<QLabel *>(QStringLiteral("recordBrowserEmpty")));
        QCOMPARE(browser->findChild<QLabel *>(QStringLiteral("recordBrowserEmpty"))->text(),
                 QStringLiteral("Документов пока нет"));
    }

    void playerSectionPagesKeepTheirInputs()
    {
        WorkspacePlayerSectionBrowser browser({.player = QCborMap{{QStringLiteral("id"), 9}},
                                               .clubId = 3,
                                               .teamId = 4,
                                               .teamName = QStringLiteral("U-12"),
                                               .createNote = true,
                                               .section = WorkspacePlayerSection::diary,
                                               .userId = 11});
        QCOMPARE(browser.inputs().section, WorkspacePlayerSection::diary);
        QVERIFY(browser.inputs().createNote);
        QCOMPARE(browser.inputs().teamName, QStringLiteral("U-12"));
        QCOMPARE(browser.arguments().toMap().value(QStringLiteral("section")).toString(), QStringLiteral("diary"));

        WorkspacePlayerSectionDocument card({.player = QCborMap{{QStringLiteral("id"), 9}},
                                             .clubId = 3,
                                             .teamId = 4,
                                             .section = WorkspacePlayerSection::card,
                                             .userId = 11});
        QCOMPARE(card.inputs().player.value(QStringLiteral("id")).toInteger(), 9);
        QCOMPARE(card.arguments().toMap().value(QStringLiteral("section")).toString(), QStringLiteral("card"));
    }
};

VELMORANDA_TEST(WorkspaceSharedPiecesTest)

#include "workspace_shared_pieces_test.moc"
