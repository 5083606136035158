#include "presentation/add_class_screen/add_class_screen.h"
#include "presentation/add_school_screen/add_school_screen.h"
#include "presentation/add_student_screen/add_student_screen.h"
#include "presentation/edit_school_screen/edit_school_screen.h"
#include "presentation/my_schools_screen/my_schools_screen.h"
#include "tests/account_schools/account_fixture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/modal_layer.h"
#include "toolkit/navigator.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using account_testing::PageFixture;
using testing::ScriptedReply;

namespace {

const QString schoolsPath = QStringLiteral("/api/get_schools_by_trainer.php");
const QString classesPath = QStringLiteral("/api/get_classes_by_school.php");
const QString updatePath = QStringLiteral("/api/update_school.php");
const QString studentPath = QStringLiteral("/api/add_student.php");

const QByteArray twoSchools = R"([{"id":1,"name":"Спарта","sport_type":"Футбол","address":"Ленина 1"},)"
                              R"({"id":"2","name":"Олимп","sport_type":"Теннис"}])";

MySchoolsScreen *openSchools(PageFixture &fixture)
{
    fixture.open(QStringLiteral("/mySchoolsScreen"));
    return qobject_cast<MySchoolsScreen *>(fixture.navigator->currentPage());
}

QStringList texts(const QWidget *root, const QString &name)
{
    QStringList result;
    for (const QLabel *label : root->findChildren<QLabel *>(name))
        result << label->text();
    return result;
}

QList<QAbstractButton *> buttons(const QWidget *root, const QString &name)
{
    return root->findChildren<QAbstractButton *>(name);
}

} // namespace

class SchoolsScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cardsShowTheSchools()
    {
        PageFixture fixture;
        fixture.server.on(schoolsPath,
                          ScriptedReply::raw(R"([{"id":1,"name":"<b>Спарта</b>","sport_type":"Футбол"},)"
                                             R"({"id":"2"},{"id":3,"name":"Олимп","sport_type":""},{"name":"без id"}])"));
        auto *screen = openSchools(fixture);
        QVERIFY(screen);
        QVERIFY(fixture.find(QStringLiteral("schoolsLoading"))->isVisible());
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(fixture.server.lastRequest(schoolsPath).queryValue(QStringLiteral("trainer_id")), QStringLiteral("7"));
        QCOMPARE(texts(screen, QStringLiteral("schoolName")), QStringList({"<b>Спарта</b>", "Без названия", "Олимп"}));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("schoolName"))->textFormat(), Qt::PlainText);
        QCOMPARE(texts(screen, QStringLiteral("schoolSport")),
                 QStringList({"Вид спорта: Футбол", "Вид спорта: Не указан", "Вид спорта: "}));
        QVERIFY(fixture.find(QStringLiteral("schoolsList"))->isVisible());
    }

    void anEmptyListInvitesTheFirstSchool()
    {
        PageFixture fixture;
        fixture.server.on(schoolsPath, ScriptedReply::raw("[]"));
        auto *screen = openSchools(fixture);
        QTRY_VERIFY(!screen->isLoading());
        auto *empty = fixture.find<QLabel>(QStringLiteral("schoolsEmpty"));
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->text(), QStringLiteral("У вас пока нет школ.\nНажмите на +, чтобы добавить первую."));
    }

    void everyFailedLoadSaysSo_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::newRow("server error") << ScriptedReply::raw(twoSchools, "application/json", 500);
        QTest::newRow("success false") << ScriptedReply::raw(R"({"success":false,"message":"нет"})");
        QTest::newRow("status ok") << ScriptedReply::raw(R"({"status":"ok","data":[]})");
        QTest::newRow("html") << ScriptedReply::html();
        QTest::newRow("text") << ScriptedReply::raw("oops", "text/plain");
        QTest::newRow("dropped") << ScriptedReply::drop();
    }

    void everyFailedLoadSaysSo()
    {
        QFETCH(ScriptedReply, reply);
        PageFixture fixture;
        fixture.server.on(schoolsPath, reply);
        auto *screen = openSchools(fixture);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Ошибка при загрузке школ"));
        QVERIFY(fixture.find(QStringLiteral("schoolsEmpty"))->isVisible());

        // A failed reload keeps the list.
        fixture.server.on(schoolsPath, ScriptedReply::raw(twoSchools));
        QSignalSpy loaded(screen, &MySchoolsScreen::schoolsLoaded);
        screen->fetchSchools();
        QTRY_COMPARE(loaded.size(), 1);
        fixture.server.on(schoolsPath, reply);
        screen->fetchSchools();
        QTRY_COMPARE(loaded.size(), 2);
        QCOMPARE(loaded.last().first().toBool(), false);
        QCOMPARE(texts(screen, QStringLiteral("schoolName")), QStringList({"Спарта", "Олимп"}));
    }

    void aStalledLoadEndsAfterTwelveSeconds()
    {
        testing::ManualClock clock;
        PageFixture fixture;
        fixture.server.on(schoolsPath, ScriptedReply::stall());
        auto *screen = openSchools(fixture);
        QTRY_COMPARE(fixture.server.requestCount(schoolsPath), 1);
        clock.advance(11999ms);
        QVERIFY(screen->isLoading());
        clock.advance(1ms);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Ошибка при загрузке школ"));
    }

    void onlyTheNewestLoadApplies()
    {
        PageFixture fixture;
        ScriptedReply old = ScriptedReply::raw(R"([{"id":1,"name":"Старая"}])");
        old.held = true;
        fixture.server.on(schoolsPath, old);
        auto *screen = openSchools(fixture);
        QTRY_COMPARE(fixture.server.heldCount(), 1);

        fixture.server.on(schoolsPath, ScriptedReply::raw(R"([{"id":2,"name":"Новая"}])"));
        QSignalSpy loaded(screen, &MySchoolsScreen::schoolsLoaded);
        screen->fetchSchools();
        QTRY_COMPARE(loaded.size(), 1);
        fixture.server.releaseHeld();
        QTRY_COMPARE(fixture.server.heldCount(), 0);
        testing::settle(fixture.server);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(texts(screen, QStringLiteral("schoolName")), QStringList({"Новая"}));
    }

    void withoutAStoredUserNothingIsSent()
    {
        PageFixture fixture(0);
        fixture.server.on(schoolsPath, ScriptedReply::raw(twoSchools));
        openSchools(fixture);
        QVERIFY(fixture.find(QStringLiteral("signInPrompt"))->isVisible());
        testing::click(fixture.find<QAbstractButton>(QStringLiteral("signInPromptButton")));
        QCOMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/login_screen"));
        QCOMPARE(fixture.server.requests().size(), 0);
    }

    void closingTheAddPageReloads()
    {
        PageFixture fixture;
        fixture.server.on(schoolsPath, ScriptedReply::raw(twoSchools));
        auto *screen = openSchools(fixture);
        QTRY_VERIFY(!screen->isLoading());
        testing::click(fixture.find<QAbstractButton>(QStringLiteral("schoolsAdd")));
        QVERIFY(qobject_cast<AddSchoolScreen *>(fixture.navigator->currentPage()));
        QVERIFY(fixture.navigator->pop());
        QTRY_COMPARE(fixture.server.requestCount(schoolsPath), 2);
    }

    void onlyASavedEditReloads()
    {
        PageFixture fixture;
        fixture.server.on(schoolsPath, ScriptedReply::raw(twoSchools));
        fixture.server.on(updatePath, ScriptedReply::raw(R"({"success":true})"));
        auto *screen = openSchools(fixture);
        QTRY_VERIFY(!screen->isLoading());

        testing::click(buttons(screen, QStringLiteral("schoolEdit")).at(0));
        QVERIFY(qobject_cast<EditSchoolScreen *>(fixture.navigator->currentPage()));
        testing::click(fixture.navigator->currentPage()->findChild<QAbstractButton *>(QStringLiteral("pageBack")));
        QTRY_VERIFY(fixture.navigator->currentPage() == screen);
        testing::settle(fixture.server);
        QCOMPARE(fixture.server.requestCount(schoolsPath), 1);

        // A reload after the save keeps the old list on screen, with no progress, until its reply.
        ScriptedReply renamed = ScriptedReply::raw(R"([{"id":1,"name":"Спарта-2"}])");
        renamed.held = true;
        fixture.server.on(schoolsPath, renamed);
        testing::click(buttons(screen, QStringLiteral("schoolEdit")).at(0));
        testing::click(fixture.navigator->currentPage()->findChild<QAbstractButton *>(QStringLiteral("editSchoolSave")));
        QTRY_VERIFY(fixture.navigator->currentPage() == screen);
        QTRY_COMPARE(fixture.server.heldCount(), 1);
        QVERIFY(fixture.find(QStringLiteral("schoolsList"))->isVisible());
        QCOMPARE(texts(screen, QStringLiteral("schoolName")), QStringList({"Спарта", "Олимп"}));
        fixture.server.releaseHeld();
        QTRY_COMPARE(texts(screen, QStringLiteral("schoolName")), QStringList({"Спарта-2"}));
        QCOMPARE(fixture.server.lastRequest(updatePath).formValue(QStringLiteral("school_id")), QStringLiteral("1"));
    }

    void aClassIsAddedFromItsSchool()
    {
        PageFixture fixture;
        fixture.server.on(schoolsPath, ScriptedReply::raw(twoSchools));
        auto *screen = openSchools(fixture);
        QTRY_VERIFY(!screen->isLoading());
        testing::click(buttons(screen, QStringLiteral("schoolAddClass")).at(1));
        QVERIFY(qobject_cast<AddClassScreen *>(fixture.navigator->currentPage()));
    }

    void classesThatCannotBeLoadedSaySo_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::newRow("server error") << ScriptedReply::raw("[]", "application/json", 500);
        QTest::newRow("object") << ScriptedReply::raw(R"({"success":true,"classes":[]})");
        QTest::newRow("html") << ScriptedReply::html();
        QTest::newRow("dropped") << ScriptedReply::drop();
    }

    void classesThatCannotBeLoadedSaySo()
    {
        QFETCH(ScriptedReply, reply);
        PageFixture fixture;
        fixture.server.on(schoolsPath, ScriptedReply::raw(twoSchools));
        fixture.server.on(classesPath, reply);
        auto *screen = openSchools(fixture);
        QTRY_VERIFY(!screen->isLoading());
        testing::click(buttons(screen, QStringLiteral("schoolAddStudent")).at(1));
        QTRY_COMPARE(fixture.noticeMessage(), QStringLiteral("Не удалось получить классы"));
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка"));
        QCOMPARE(fixture.server.lastRequest(classesPath).queryValue(QStringLiteral("school_id")), QStringLiteral("2"));
        QCOMPARE(fixture.navigator->currentPage(), screen);
    }

    void aSchoolWithoutClassesExplainsWhatToDo()
    {
        PageFixture fixture;
        fixture.server.on(schoolsPath, ScriptedReply::raw(twoSchools));
        fixture.server.on(classesPath, ScriptedReply::raw("[]"));
        auto *screen = openSchools(fixture);
        QTRY_VERIFY(!screen->isLoading());
        testing::click(buttons(screen, QStringLiteral("schoolAddStudent")).at(0));
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = fixture.window->findChild<QDialog *>(QStringLiteral("dialog"))) && dialog->isVisible());
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Нельзя добавить ученика"));
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("dialogText"))->text().contains(QStringLiteral("2️⃣ Укажите название и вид спорта")));
        auto *understood = dialog->findChild<QAbstractButton *>(QStringLiteral("dialogConfirm"));
        QCOMPARE(understood->text(), QStringLiteral("Понятно"));
        testing::click(understood);
        QTRY_VERIFY(!fixture.window->findChild<QDialog *>(QStringLiteral("dialog")) ||
                    !fixture.window->findChild<QDialog *>(QStringLiteral("dialog"))->isVisible());
        QCOMPARE(fixture.navigator->currentPage(), screen);
    }

    void theChosenClassOpensThePupilPage()
    {
        PageFixture fixture;
        fixture.server.on(schoolsPath, ScriptedReply::raw(twoSchools));
        fixture.server.on(classesPath, ScriptedReply::raw(R"([{"id":"11","name":"5А"},{"id":12}])"));
        auto *screen = openSchools(fixture);
        QTRY_VERIFY(!screen->isLoading());

        // Dismissed: nothing opens.
        testing::click(buttons(screen, QStringLiteral("schoolAddStudent")).at(0));
        QTRY_COMPARE(buttons(fixture.window, QStringLiteral("classChoiceOption")).size(), 2);
        QCOMPARE(buttons(fixture.window, QStringLiteral("classChoiceOption")).at(1)->text(), QStringLiteral("Без названия"));
        toolkit::ModalLayer::of(buttons(fixture.window, QStringLiteral("classChoiceOption")).at(0))->dismiss();
        QTRY_COMPARE(buttons(fixture.window, QStringLiteral("classChoiceOption")).size(), 0);
        QCOMPARE(fixture.navigator->currentPage(), screen);

        testing::click(buttons(screen, QStringLiteral("schoolAddStudent")).at(0));
        QTRY_COMPARE(buttons(fixture.window, QStringLiteral("classChoiceOption")).size(), 2);
        testing::click(buttons(fixture.window, QStringLiteral("classChoiceOption")).at(0));
        QTRY_VERIFY(qobject_cast<AddStudentScreen *>(fixture.navigator->currentPage()));
        QCOMPARE(fixture.server.requestCount(classesPath), 2);

        // The pupil goes to the school of the card and the class chosen ("11" read as 11).
        fixture.server.on(studentPath, ScriptedReply::raw(R"({"status":"success"})"));
        for (const char *name : {"studentFirstName", "studentLastName", "studentParentEmail", "studentEmail"})
            testing::typeInto(fixture.find<QLineEdit>(QString::fromLatin1(name)), QStringLiteral("x"));
        QTest::mouseClick(fixture.find<QLineEdit>(QStringLiteral("studentBirthDate")), Qt::LeftButton);
        QTRY_VERIFY(fixture.find(QStringLiteral("datePickerConfirm")));
        testing::click(fixture.find<QAbstractButton>(QStringLiteral("datePickerConfirm")));
        QTRY_VERIFY(!fixture.find<QLineEdit>(QStringLiteral("studentBirthDate"))->text().isEmpty());
        testing::click(fixture.find<QAbstractButton>(QStringLiteral("addStudentSubmit")));
        QTRY_COMPARE(fixture.server.requestCount(studentPath), 1);
        const QCborMap body = testing::orderedBody(fixture.server.lastRequest(studentPath));
        QCOMPARE(body.value(QStringLiteral("school_id")).toInteger(), 1);
        QCOMPARE(body.value(QStringLiteral("class_id")).toInteger(), 11);
    }

    void stalledClassesEndAfterTwelveSeconds()
    {
        testing::ManualClock clock;
        PageFixture fixture;
        fixture.server.on(schoolsPath, ScriptedReply::raw(twoSchools));
        fixture.server.on(classesPath, ScriptedReply::stall());
        auto *screen = openSchools(fixture);
        QTRY_VERIFY(!screen->isLoading());
        testing::click(buttons(screen, QStringLiteral("schoolAddStudent")).at(0));
        QTRY_COMPARE(fixture.server.requestCount(classesPath), 1);
        clock.advance(11999ms);
        QCoreApplication::processEvents();
        QCOMPARE(fixture.noticeMessage(), QString());
        clock.advance(1ms);
        QTRY_COMPARE(fixture.noticeMessage(), QStringLiteral("Не удалось получить классы"));
        QCOMPARE(fixture.navigator->currentPage(), screen);

        // The step has ended: the next tap asks again.
        fixture.server.on(classesPath, ScriptedReply::raw("[]"));
        testing::click(buttons(screen, QStringLiteral("schoolAddStudent")).at(0));
        QTRY_COMPARE(fixture.server.requestCount(classesPath), 2);
    }
};

VELMORANDA_TEST(SchoolsScreenTest)

#include "schools_screen_test.moc"
