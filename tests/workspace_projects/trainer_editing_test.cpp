#include "presentation/workspace_os/trainer_document_dialog.h"
#include "presentation/workspace_os/trainer_edit_dialog.h"
#include "presentation/workspace_os/trainer_work_locations.h"
#include "presentation/workspace_os/velmoranda_trainer_project_screen.h"
#include "presentation/workspace_os/workspace_entity_record_document.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "tests/workspace_data/workspace_test_support.h"
#include "tests/workspace_projects/fake_workspace.h"
#include "toolkit/navigator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using testing::ScriptedReply;
using workspace_testing::map;

namespace {

const QString savePath = u"/api/update_trainer_profile.php"_s;
const QString documentPath = u"/api/trainer_hr/save_trainer_document.php"_s;
const QString stored = u"#club:7|Стадион «Юность»\n#club:9|Манеж\r\n\r\nЗал 2"_s;

// The trainer screen of club 7 in a shown navigator; counts the opener's change notices.
struct TrainerScreenFixture
{
    explicit TrainerScreenFixture(QCborMap trainer)
    {
        navigator = new toolkit::Navigator({});
        navigator->setAnimationsEnabled(false);
        screen = new VelmorandaTrainerProjectScreen(
            std::move(trainer), 7, {}, {},
            [this]() -> QCoro::Task<void> {
                ++changes;
                co_return;
            },
            {}, 9);
        navigator->push(screen, u"/trainer"_s);
        window.reset(testing::showInWindow(navigator, QSize(800, 700)));
    }

    std::unique_ptr<QWidget> window;
    toolkit::Navigator *navigator = nullptr;
    VelmorandaTrainerProjectScreen *screen = nullptr;
    int changes = 0;
};

QCborMap trainer()
{
    return map({{"id", 5}, {"name", u"Тренер"_s}, {"position", u"Вратари"_s}, {"work_locations", stored}});
}

} // namespace

class TrainerEditingTest : public workspace_testing::ServerTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void ownPlacesReplaceOnlyTheClubsLines_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("lines and semicolons")
            << u"Стадион Юность; Манеж 3"_s << u"#club:9|Манеж\nЗал 2\n#club:7|Стадион Юность\n#club:7|Манеж 3"_s;
        QTest::newRow("one place written in many ways is kept once as first typed")
            << u"Зал «Олимп»\nзал  олимп\nЗАЛ \"ОЛИМП\"\nЗал Олимп;Ёлка;елка"_s
            << u"#club:9|Манеж\nЗал 2\n#club:7|Зал «Олимп»\n#club:7|Ёлка"_s;
        QTest::newRow("empty removes the club's places") << u"  \n ; "_s << u"#club:9|Манеж\nЗал 2"_s;
    }

    void ownPlacesReplaceOnlyTheClubsLines()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        const TrainerWorkLocations places(trainer(), 7);
        QCOMPARE(places.ownText(), u"Стадион «Юность»"_s);
        QCOMPARE(places.visiblePlaces(), QStringList({u"Стадион «Юность»"_s, u"Зал 2"_s}));
        QCOMPARE(places.withOwnText(typed), saved);
    }

    void automaticPlaces_data()
    {
        QTest::addColumn<QList<QCborMap>>("teams");
        QTest::addColumn<QList<QCborMap>>("schedule");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QList<QCborMap>{map({{"name", u"U-12"_s}})} << QList<QCborMap>{map({{"title", u"Матч"_s}})}
                              << u"Автоматические локации пока не найдены"_s;
        QTest::newRow("one place under two teams is listed twice")
            << QList<QCborMap>{map({{"name", u"U-12"_s}, {"venue", u"Манеж"_s}}), map({{"name", u"U-14"_s}, {"stadium", u"Манеж"_s}})}
            << QList<QCborMap>{map({{"team_name", u"u-12"_s}, {"place", u"манеж"_s}}), map({{"address", u"Парк"_s}})}
            << u"U-12 — Манеж\nU-14 — Манеж\nПарк"_s;
    }

    void automaticPlaces()
    {
        QFETCH(QList<QCborMap>, teams);
        QFETCH(QList<QCborMap>, schedule);
        QFETCH(QString, text);
        QCOMPARE(TrainerWorkLocations::automaticText(teams, schedule), text);
    }

    // The card edits the trainer, a document of the documents section its details; records
    // of the other sections have no edit.
    void recordPagesOfferTheirEdit_data()
    {
        QTest::addColumn<TrainerSection>("section");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("card") << TrainerSection::card << u"trainerEditDialog"_s;
        QTest::newRow("document") << TrainerSection::documents << u"trainerDocumentDialog"_s;
        QTest::newRow("schedule") << TrainerSection::schedule << QString();
    }

    void recordPagesOfferTheirEdit()
    {
        QFETCH(TrainerSection, section);
        QFETCH(QString, dialog);
        TrainerScreenFixture fixture(trainer());
        fixture.screen->openRecord(section, map({{"id", 31}, {"title", u"Запись"_s}}));
        auto *document = fixture.navigator->currentPage()->findChild<WorkspaceEntityRecordDocument *>();
        QVERIFY(document);
        QCOMPARE(bool(document->inputs().onEdit), !dialog.isEmpty());
        if (dialog.isEmpty())
            return;
        document->inputs().onEdit();
        QTRY_VERIFY(fixture.screen->findChild<QDialog *>(dialog));
    }

    void savedEditSendsTheFieldsThenRefreshes()
    {
        m_server->on(savePath, ScriptedReply::json(QJsonObject{{"success", true}}));
        TrainerScreenFixture fixture(trainer());
        bool done = false;
        [](VelmorandaTrainerProjectScreen *screen, bool &flag) -> QCoro::Task<> {
            co_await screen->editTrainer();
            flag = true;
        }(fixture.screen, done);
        TrainerEditDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = fixture.screen->findChild<TrainerEditDialog *>()));
        QCOMPARE(dialog->findChild<QLineEdit *>(u"trainerPositionField"_s)->text(), u"Вратари"_s);
        QCOMPARE(dialog->findChild<QPlainTextEdit *>(u"trainerAutomaticPlacesField"_s)->toPlainText(),
                 u"Автоматические локации пока не найдены"_s);
        testing::typeInto(dialog->findChild<QLineEdit *>(u"trainerCityField"_s), u" Казань "_s);
        dialog->findChild<QPlainTextEdit *>(u"trainerOwnPlacesField"_s)->setPlainText(u"Манеж 3"_s);
        QTRY_COMPARE(m_server->requestCount(u"/api/get_trainer_profile.php"_s), 1); // the start-up refresh
        m_server->clearRequests();
        testing::click(dialog->findChild<QPushButton *>(u"dialogConfirm"_s));
        QTRY_VERIFY(done);
        const QJsonObject body = m_server->lastRequest(savePath).jsonBody();
        QCOMPARE(body.value("trainer_id").toInteger(), 5);
        QCOMPARE(body.value("city").toString(), u"Казань"_s);
        QCOMPARE(body.value("position").toString(), u"Вратари"_s);
        QCOMPARE(body.value("work_locations").toString(), u"#club:9|Манеж\nЗал 2\n#club:7|Манеж 3"_s);
        QCOMPARE(m_server->requestCount(u"/api/get_trainer_profile.php"_s), 1);
        QCOMPARE(fixture.changes, 1);
    }

    // A save that does not go through keeps the dialog with what was typed and says why.
    void failedEditKeepsTheDialog_data()
    {
        QTest::addColumn<QCborMap>("record");
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("message");
        const QString refused = u"Сервер не сохранил изменения тренера. Попробуйте ещё раз"_s;
        QTest::newRow("refused") << trainer() << ScriptedReply::json(QJsonObject{{"success", false}}) << refused;
        QTest::newRow("success as text") << trainer() << ScriptedReply::raw(R"({"success":"true"})") << refused;
        QTest::newRow("html page") << trainer() << ScriptedReply::html(502) << refused;
        QTest::newRow("dropped") << trainer() << ScriptedReply::drop()
                                 << u"Не удалось сохранить тренера: Ошибка сети. Проверьте подключение к интернету"_s;
        QTest::newRow("trainer without id") << map({{"name", u"Тренер"_s}}) << ScriptedReply::json(QJsonObject{{"success", true}})
                                            << u"Тренер ещё не сохранён на сервере, изменить его нельзя"_s;
    }

    void failedEditKeepsTheDialog()
    {
        QFETCH(QCborMap, record);
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        m_server->on(savePath, reply);
        TrainerScreenFixture fixture(record);
        fixture.screen->editTrainer();
        TrainerEditDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = fixture.screen->findChild<TrainerEditDialog *>()));
        testing::typeInto(dialog->findChild<QLineEdit *>(u"trainerPhoneField"_s), u"+7 900"_s);
        testing::click(dialog->findChild<QPushButton *>(u"dialogConfirm"_s));
        QTRY_COMPARE(dialog->message(), message);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isSaving());
        QCOMPARE(dialog->findChild<QLineEdit *>(u"trainerPhoneField"_s)->text(), u"+7 900"_s);
        QVERIFY(dialog->findChild<QPushButton *>(u"dialogConfirm"_s)->isEnabled());
        QCOMPARE(fixture.changes, 0);
    }

    void saveIsSentOnceWhileItRuns()
    {
        m_server->on(savePath, [] {
            ScriptedReply reply = ScriptedReply::json(QJsonObject{{"success", true}});
            reply.held = true;
            return reply;
        }());
        TrainerScreenFixture fixture(trainer());
        fixture.screen->editTrainer();
        TrainerEditDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = fixture.screen->findChild<TrainerEditDialog *>()));
        auto *save = dialog->findChild<QPushButton *>(u"dialogConfirm"_s);
        testing::click(save);
        QVERIFY(!save->isEnabled());
        save->click();
        QTRY_COMPARE(m_server->heldCount(), 1);
        m_server->releaseHeld();
        QTRY_COMPARE(fixture.changes, 1);
        QCOMPARE(m_server->requestCount(savePath), 1);
    }

    void documentDialogSendsTheTypedDetails()
    {
        m_server->on(documentPath, ScriptedReply::json(QJsonObject{{"success", true}}));
        TrainerScreenFixture fixture(trainer());
        const QCborMap document = map({{"id", 31}, {"name", u"Диплом"_s}, {"type", u"Диплом"_s}, {"date", u"2020-06-01"_s}});
        bool done = false;
        [](VelmorandaTrainerProjectScreen *screen, QCborMap record, bool &flag) -> QCoro::Task<> {
            co_await screen->editTrainerDocument(record);
            flag = true;
        }(fixture.screen, document, done);
        auto *dialog = fixture.screen->findChild<TrainerDocumentDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLineEdit *>(u"trainerDocumentIssueDateField"_s)->text(), u"2020-06-01"_s);
        testing::typeInto(dialog->findChild<QLineEdit *>(u"trainerDocumentTitleField"_s), u"  "_s);
        testing::typeInto(dialog->findChild<QLineEdit *>(u"trainerDocumentNumberField"_s), u" 12 "_s);
        testing::click(dialog->findChild<QPushButton *>(u"dialogConfirm"_s));
        QTRY_VERIFY(done);
        const auto parts = workspace_testing::multipartParts(m_server->lastRequest(documentPath));
        QCOMPARE(workspace_testing::partText(parts, u"record_id"_s), u"31"_s);
        QCOMPARE(workspace_testing::partText(parts, u"title"_s), u"Документ"_s);
        QCOMPARE(workspace_testing::partText(parts, u"document_number"_s), u"12"_s);
        QCOMPARE(workspace_testing::partText(parts, u"document_type"_s), u"Диплом"_s);
        QCOMPARE(fixture.changes, 1);
    }

    void failedDocumentSaveKeepsTheDialog_data()
    {
        QTest::addColumn<QCborMap>("document");
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused with a reason") << map({{"id", 31}})
                                               << ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Нет прав"}})
                                               << u"Нет прав"_s;
        QTest::newRow("success as text") << map({{"id", 31}}) << ScriptedReply::raw(R"({"success":"true"})")
                                         << u"Не удалось обновить документ тренера"_s;
        QTest::newRow("no document id") << map({{"title", u"Скан"_s}}) << ScriptedReply::json(QJsonObject{{"success", true}})
                                        << u"Не удалось определить документ тренера"_s;
    }

    void failedDocumentSaveKeepsTheDialog()
    {
        QFETCH(QCborMap, document);
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        m_server->on(documentPath, reply);
        TrainerScreenFixture fixture(trainer());
        fixture.screen->editTrainerDocument(document);
        auto *dialog = fixture.screen->findChild<TrainerDocumentDialog *>();
        QVERIFY(dialog);
        testing::typeInto(dialog->findChild<QLineEdit *>(u"trainerDocumentIssuedByField"_s), u"МВД"_s);
        testing::click(dialog->findChild<QPushButton *>(u"dialogConfirm"_s));
        QTRY_COMPARE(dialog->message(), message);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->edit().issuedBy, u"МВД"_s);
        QCOMPARE(fixture.changes, 0);
    }
};

VELMORANDA_TEST(TrainerEditingTest)

#include "trainer_editing_test.moc"
