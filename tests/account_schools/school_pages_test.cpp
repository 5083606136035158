#include "core/json/ordered_json.h"
#include "presentation/add_class_screen/add_class_screen.h"
#include "presentation/add_school_screen/add_school_screen.h"
#include "presentation/add_student_screen/add_student_screen.h"
#include "presentation/edit_school_screen/edit_school_screen.h"
#include "tests/account_schools/account_fixture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/navigator.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace std::chrono_literals;
using account_testing::PageFixture;
using testing::ScriptedReply;

namespace {

const QString addSchoolPath = QStringLiteral("/api/add_school.php");
const QString updatePath = QStringLiteral("/api/update_school.php");
const QString addClassPath = QStringLiteral("/api/add_class.php");
const QString addStudentPath = QStringLiteral("/api/add_student.php");

void type(PageFixture &fixture, const QString &name, const QString &text)
{
    if (auto *line = fixture.find<QLineEdit>(name)) {
        testing::typeInto(line, text);
        return;
    }
    fixture.find<QPlainTextEdit>(name)->setPlainText(text);
}

void press(PageFixture &fixture, const QString &name)
{
    testing::click(fixture.find<QAbstractButton>(name));
}

QCborMap editedSchool()
{
    return testing::map({{"id", 4}, {"name", "Спарта"}, {"sport_type", "Регби"}, {"address", "Ленина 1"}});
}

// Fills every pupil field with "x", the birth date as the picker offers it.
void fillPupil(PageFixture &fixture)
{
        for (const char *name : {"studentFirstName", "studentLastName", "studentParentEmail", "studentEmail"})
            type(fixture, QString::fromLatin1(name), QStringLiteral("x"));
        QTest::mouseClick(fixture.find<QLineEdit>(QStringLiteral("studentBirthDate")), Qt::LeftButton);
        QTRY_VERIFY(fixture.find(QStringLiteral("datePickerConfirm")));
        testing::click(fixture.find(QStringLiteral("datePickerConfirm")));
        QTRY_COMPARE(fixture.find<QLineEdit>(QStringLiteral("studentBirthDate"))->text(), QStringLiteral("2010-01-01"));
}

} // namespace

class SchoolPagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Add a school

    void addingNeedsANameAndAnAddress_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::newRow("blank name") << QStringLiteral("   ") << QStringLiteral("Ленина 1");
        QTest::newRow("blank address") << QStringLiteral("Спарта") << QStringLiteral("  ");
        QTest::newRow("both empty") << QString() << QString();
    }

    void addingNeedsANameAndAnAddress()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        PageFixture fixture;
        fixture.push(new AddSchoolScreen());
        type(fixture, QStringLiteral("schoolNameInput"), name);
        type(fixture, QStringLiteral("schoolAddressInput"), address);
        press(fixture, QStringLiteral("addSchoolSave"));
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Заполните все поля"));
        QCoreApplication::processEvents();
        QCOMPARE(fixture.server.requests().size(), 0);
    }

    void anAddedSchoolClosesThePage()
    {
        PageFixture fixture;
        fixture.server.on(addSchoolPath, ScriptedReply::raw(R"({"success":true})"));
        auto *page = new AddSchoolScreen();
        fixture.push(page);
        type(fixture, QStringLiteral("schoolNameInput"), QStringLiteral("  Спарта "));
        fixture.find<QComboBox>(QStringLiteral("schoolSportInput"))->setCurrentIndex(3);
        type(fixture, QStringLiteral("schoolAddressInput"), QStringLiteral("Ленина 1"));
        press(fixture, QStringLiteral("addSchoolSave"));
        QTRY_COMPARE(fixture.noticeMessage(), QStringLiteral("Школа добавлена"));
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Успех"));
        QVERIFY(fixture.navigator->currentPage() != page);
        const QCborMap body = testing::orderedBody(fixture.server.lastRequest(addSchoolPath));
        QCOMPARE(testing::keysOf(body), QStringList({"name", "address", "description", "sport_type", "trainer_id"}));
        QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("Спарта"));
        QCOMPARE(body.value(QStringLiteral("description")).toString(), QString());
        QCOMPARE(body.value(QStringLiteral("sport_type")).toString(), QStringLiteral("Хоккей"));
        QVERIFY(body.value(QStringLiteral("trainer_id")).isInteger());
        QCOMPARE(body.value(QStringLiteral("trainer_id")).toInteger(), 7);
    }

    void aRefusedSchoolSaysWhy_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("success false with error") << ScriptedReply::raw(R"({"success":false,"error":"<i>Дубль</i>"})")
                                                  << QStringLiteral("<i>Дубль</i>");
        QTest::newRow("success as text") << ScriptedReply::raw(R"({"success":"true"})")
                                         << QStringLiteral("Не удалось добавить школу");
        QTest::newRow("success as 1") << ScriptedReply::raw(R"({"success":1})") << QStringLiteral("Не удалось добавить школу");
        QTest::newRow("status ok") << ScriptedReply::raw(R"({"status":"ok"})") << QStringLiteral("Не удалось добавить школу");
        QTest::newRow("error status with error") << ScriptedReply::raw(R"({"error":"Нет прав"})", "application/json", 403)
                                                 << QStringLiteral("Нет прав");
        QTest::newRow("html 500") << ScriptedReply::html(500)
                                  << QStringLiteral("Сетевая ошибка: Ошибка сервера (код 500)");
        QTest::newRow("text") << ScriptedReply::raw("ok", "text/plain")
                              << QStringLiteral("Сетевая ошибка: Сервер вернул некорректный ответ");
        QTest::newRow("array") << ScriptedReply::raw("[]")
                               << QStringLiteral("Сетевая ошибка: Сервер вернул некорректный ответ");
        QTest::newRow("dropped") << ScriptedReply::drop()
                                 << QStringLiteral("Сетевая ошибка: Ошибка сети. Проверьте подключение к интернету");
    }

    void aRefusedSchoolSaysWhy()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        PageFixture fixture;
        fixture.server.on(addSchoolPath, reply);
        auto *page = new AddSchoolScreen();
        fixture.push(page);
        type(fixture, QStringLiteral("schoolNameInput"), QStringLiteral("Спарта"));
        type(fixture, QStringLiteral("schoolAddressInput"), QStringLiteral("Ленина 1"));
        press(fixture, QStringLiteral("addSchoolSave"));
        QTRY_COMPARE(fixture.noticeMessage(), message);
        QVERIFY(!page->isSaving());
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка"));
        QCOMPARE(fixture.navigator->currentPage(), page);
        QCOMPARE(fixture.find<QLineEdit>(QStringLiteral("schoolNameInput"))->text(), QStringLiteral("Спарта"));
    }

    void aStalledSchoolEndsAfterTwelveSeconds()
    {
        testing::ManualClock clock;
        PageFixture fixture;
        fixture.server.on(addSchoolPath, ScriptedReply::stall());
        auto *page = new AddSchoolScreen();
        fixture.push(page);
        type(fixture, QStringLiteral("schoolNameInput"), QStringLiteral("Спарта"));
        type(fixture, QStringLiteral("schoolAddressInput"), QStringLiteral("Ленина 1"));
        press(fixture, QStringLiteral("addSchoolSave"));
        QTRY_COMPARE(fixture.server.requestCount(addSchoolPath), 1);
        // A second press while the first waits sends nothing.
        auto *save = fixture.find<QAbstractButton>(QStringLiteral("addSchoolSave"));
        QVERIFY(!save->isEnabled());
        save->click();
        clock.advance(11999ms);
        QVERIFY(page->isSaving());
        clock.advance(1ms);
        QTRY_VERIFY(!page->isSaving());
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Сетевая ошибка: Сервер не ответил вовремя. Попробуйте ещё раз"));
        QCOMPARE(fixture.server.requestCount(addSchoolPath), 1);
    }

    void withoutAStoredUserTheAddPageAsksToSignIn()
    {
        PageFixture fixture(0);
        fixture.push(new AddSchoolScreen());
        QVERIFY(fixture.find(QStringLiteral("signInPrompt"))->isVisible());
        QVERIFY(!fixture.find(QStringLiteral("addSchoolSave")));
    }

    // Edit a school

    void anEditSendsTheFormAndReturnsTrue()
    {
        PageFixture fixture;
        fixture.server.on(updatePath, ScriptedReply::raw(R"({"success":true})"));
        fixture.push(new QWidget());
        auto result = fixture.navigator->pushForResult(new EditSchoolScreen(editedSchool()));
        std::optional<QVariant> closedWith;
        QObject context;
        QCoro::connect(std::move(result), &context, [&closedWith](QVariant value) { closedWith = value; });
        QCOMPARE(fixture.find<QLineEdit>(QStringLiteral("schoolNameInput"))->text(), QStringLiteral("Спарта"));
        type(fixture, QStringLiteral("schoolDescriptionInput"), QStringLiteral(" с бассейном "));
        press(fixture, QStringLiteral("editSchoolSave"));
        QTRY_VERIFY(closedWith.has_value());
        QCOMPARE(*closedWith, QVariant(true));
        const auto request = fixture.server.lastRequest(updatePath);
        QVERIFY(request.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
        // The sport of the server's own stays as it was; the description goes as typed.
        QCOMPARE(request.formFields(), (QList<QPair<QString, QString>>{{"school_id", "4"},
                                                                       {"name", "Спарта"},
                                                                       {"sport_type", "Регби"},
                                                                       {"address", "Ленина 1"},
                                                                       {"description", " с бассейном "}}));
    }

    void aFailedEditSaysWhy_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("false without message") << ScriptedReply::raw(R"({"success":false})") << QStringLiteral("Ошибка");
        QTest::newRow("false with message") << ScriptedReply::raw(R"({"success":false,"message":"Занято"})")
                                            << QStringLiteral("Занято");
        QTest::newRow("success as text") << ScriptedReply::raw(R"({"success":"true"})") << QStringLiteral("Ошибка");
        QTest::newRow("status ok") << ScriptedReply::raw(R"({"status":"ok"})") << QStringLiteral("Ошибка");
        QTest::newRow("server error") << ScriptedReply::raw(R"({"success":true})", "application/json", 500)
                                      << QStringLiteral("Ошибка при обновлении школы");
        QTest::newRow("html") << ScriptedReply::html() << QStringLiteral("Ошибка при обновлении школы");
        QTest::newRow("array") << ScriptedReply::raw("[true]") << QStringLiteral("Ошибка при обновлении школы");
        QTest::newRow("dropped") << ScriptedReply::drop() << QStringLiteral("Ошибка при обновлении школы");
    }

    void aFailedEditSaysWhy()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        PageFixture fixture;
        fixture.server.on(updatePath, reply);
        auto *page = new EditSchoolScreen(editedSchool());
        fixture.push(page);
        press(fixture, QStringLiteral("editSchoolSave"));
        QTRY_COMPARE(fixture.noticeMessage(), message);
        QVERIFY(!page->isSaving());
        QCOMPARE(fixture.navigator->currentPage(), page);
    }

    void aStalledEditEndsAfterTwelveSeconds()
    {
        testing::ManualClock clock;
        PageFixture fixture;
        fixture.server.on(updatePath, ScriptedReply::stall());
        auto *page = new EditSchoolScreen(editedSchool());
        fixture.push(page);
        press(fixture, QStringLiteral("editSchoolSave"));
        QTRY_COMPARE(fixture.server.requestCount(updatePath), 1);
        clock.advance(11999ms);
        QVERIFY(page->isSaving());
        clock.advance(1ms);
        QTRY_VERIFY(!page->isSaving());
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Ошибка при обновлении школы"));
        QCOMPARE(fixture.navigator->currentPage(), page);
    }

    void aBlankNameOrAddressIsNotSavedOverTheSchool_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("blank name") << QStringLiteral("schoolNameInput");
        QTest::newRow("blank address") << QStringLiteral("schoolAddressInput");
    }

    void aBlankNameOrAddressIsNotSavedOverTheSchool()
    {
        QFETCH(QString, field);
        PageFixture fixture;
        fixture.push(new EditSchoolScreen(editedSchool()));
        type(fixture, field, QStringLiteral("   "));
        press(fixture, QStringLiteral("editSchoolSave"));
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Заполните все поля"));
        QCoreApplication::processEvents();
        QCOMPARE(fixture.server.requests().size(), 0);
    }

    // Add a class

    void aBlankClassNameIsRefused()
    {
        PageFixture fixture;
        fixture.push(new AddClassScreen(3));
        type(fixture, QStringLiteral("classNameInput"), QStringLiteral("  "));
        press(fixture, QStringLiteral("addClassSubmit"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Введите название класса"));
        QCoreApplication::processEvents();
        QCOMPARE(fixture.server.requests().size(), 0);
    }

    void aClassIsSentOnceAndClosesThePage()
    {
        PageFixture fixture;
        ScriptedReply reply = ScriptedReply::raw(R"({"success":true})");
        reply.held = true;
        fixture.server.on(addClassPath, reply);
        auto *page = new AddClassScreen(3);
        fixture.push(page);
        type(fixture, QStringLiteral("classNameInput"), QStringLiteral(" 5А "));
        fixture.find<QComboBox>(QStringLiteral("classSportInput"))->setCurrentIndex(1);
        // What was sent and what came back go to the console as these lines.
        for (const char *line : {"🟦 Отправка данных:", "Класс: 5А", "Вид спорта: Баскетбол", "Школа: 3", "Тренер: 7",
                                 R"(🔁 Ответ сервера (addClass): {"success":true})"})
            QTest::ignoreMessage(QtDebugMsg, line);
        press(fixture, QStringLiteral("addClassSubmit"));
        QTRY_COMPARE(fixture.server.heldCount(), 1);
        QVERIFY(page->isBusy());
        QVERIFY(!fixture.find<QAbstractButton>(QStringLiteral("addClassSubmit"))->isEnabled());
        page->findChild<QAbstractButton *>(QStringLiteral("addClassSubmit"))->click();
        fixture.server.releaseHeld();
        QTRY_COMPARE(fixture.noticeMessage(), QStringLiteral("Класс успешно добавлен"));
        QVERIFY(fixture.navigator->currentPage() != page);
        QCOMPARE(fixture.server.requestCount(addClassPath), 1);
        const QCborMap body = testing::orderedBody(fixture.server.lastRequest(addClassPath));
        QCOMPARE(body, testing::map({{"name", "5А"}, {"sport_type", "Баскетбол"}, {"school_id", 3}, {"trainer_id", 7}}));
        QCOMPARE(testing::keysOf(body), QStringList({"name", "sport_type", "school_id", "trainer_id"}));
    }

    void aRefusedClassKeepsThePage_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::newRow("success false") << ScriptedReply::raw(R"({"success":false})");
        QTest::newRow("success as text") << ScriptedReply::raw(R"({"success":"true"})");
        QTest::newRow("success as 1") << ScriptedReply::raw(R"({"success":1})");
        QTest::newRow("status ok") << ScriptedReply::raw(R"({"status":"ok"})");
        QTest::newRow("server error") << ScriptedReply::raw(R"({"success":true})", "application/json", 500);
        QTest::newRow("html") << ScriptedReply::html(500);
        QTest::newRow("array") << ScriptedReply::raw("[]");
        QTest::newRow("dropped") << ScriptedReply::drop();
    }

    void aRefusedClassKeepsThePage()
    {
        QFETCH(ScriptedReply, reply);
        PageFixture fixture;
        fixture.server.on(addClassPath, reply);
        auto *page = new AddClassScreen(3);
        fixture.push(page);
        type(fixture, QStringLiteral("classNameInput"), QStringLiteral("5А"));
        press(fixture, QStringLiteral("addClassSubmit"));
        QTRY_COMPARE(fixture.noticeMessage(), QStringLiteral("Ошибка при добавлении класса"));
        QVERIFY(!page->isBusy());
        QCOMPARE(fixture.navigator->currentPage(), page);
        QCOMPARE(fixture.find<QLineEdit>(QStringLiteral("classNameInput"))->text(), QStringLiteral("5А"));
    }

    void aStalledClassEndsAfterTenSeconds()
    {
        testing::ManualClock clock;
        PageFixture fixture;
        fixture.server.on(addClassPath, ScriptedReply::stall());
        auto *page = new AddClassScreen(3);
        fixture.push(page);
        type(fixture, QStringLiteral("classNameInput"), QStringLiteral("5А"));
        press(fixture, QStringLiteral("addClassSubmit"));
        QTRY_COMPARE(fixture.server.requestCount(addClassPath), 1);
        clock.advance(9999ms);
        QVERIFY(page->isBusy());
        clock.advance(1ms);
        QTRY_VERIFY(!page->isBusy());
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Ошибка при добавлении класса"));
    }

    void withoutAStoredUserNoClassIsSent()
    {
        PageFixture fixture(0);
        fixture.push(new AddClassScreen(3));
        type(fixture, QStringLiteral("classNameInput"), QStringLiteral("5А"));
        press(fixture, QStringLiteral("addClassSubmit"));
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка"));
        QVERIFY(fixture.noticeMessage().startsWith(QStringLiteral("Войдите")));
        QCoreApplication::processEvents();
        QCOMPARE(fixture.server.requests().size(), 0);
    }

    // Add a pupil

    void aPupilGetsItsBirthDateFromThePicker()
    {
        PageFixture fixture;
        fixture.server.on(addStudentPath, ScriptedReply::raw(R"({"status":"success"})"));
        auto *page = new AddStudentScreen(3, 11);
        fixture.push(page);
        type(fixture, QStringLiteral("studentFirstName"), QStringLiteral("Иван"));
        type(fixture, QStringLiteral("studentLastName"), QStringLiteral("Петров"));
        type(fixture, QStringLiteral("studentParentEmail"), QStringLiteral("p@x.ru"));
        type(fixture, QStringLiteral("studentEmail"), QStringLiteral("i@x.ru"));
        press(fixture, QStringLiteral("addStudentSubmit"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Заполните все поля"));
        QCOMPARE(fixture.server.requestCount(addStudentPath), 0);

        auto *birthDate = fixture.find<QLineEdit>(QStringLiteral("studentBirthDate"));
        QVERIFY(birthDate->isReadOnly());
        // Cancelled: the field stays empty.
        QTest::mouseClick(birthDate, Qt::LeftButton);
        QTRY_VERIFY(fixture.find(QStringLiteral("datePickerCancel")));
        testing::click(fixture.find(QStringLiteral("datePickerCancel")));
        QTRY_VERIFY(!fixture.find(QStringLiteral("datePickerCancel")));
        QCOMPARE(birthDate->text(), QString());

        QTest::mouseClick(birthDate, Qt::LeftButton);
        QCalendarWidget *calendar = nullptr;
        QTRY_VERIFY((calendar = fixture.find<QCalendarWidget>(QStringLiteral("datePickerCalendar"))));
        QCOMPARE(calendar->selectedDate(), QDate(2010, 1, 1));
        QCOMPARE(calendar->minimumDate(), QDate(1950, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate::currentDate());
        calendar->setSelectedDate(QDate(2012, 3, 7));
        testing::click(fixture.find(QStringLiteral("datePickerConfirm")));
        QTRY_COMPARE(birthDate->text(), QStringLiteral("2012-03-07"));

        press(fixture, QStringLiteral("addStudentSubmit"));
        QTRY_COMPARE(fixture.noticeMessage(), QStringLiteral("Ученик добавлен"));
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Успех"));
        QVERIFY(fixture.navigator->currentPage() != page);
        const QCborMap body = testing::orderedBody(fixture.server.lastRequest(addStudentPath));
        QCOMPARE(body, testing::map({{"first_name", "Иван"},
                                     {"last_name", "Петров"},
                                     {"birth_date", "2012-03-07"},
                                     {"parent_email", "p@x.ru"},
                                     {"student_email", "i@x.ru"},
                                     {"school_id", 3},
                                     {"class_id", 11}}));
        QCOMPARE(testing::keysOf(body),
                 QStringList({"first_name", "last_name", "birth_date", "parent_email", "student_email", "school_id", "class_id"}));
    }

    void aStalledPupilEndsAfterTwelveSeconds()
    {
        testing::ManualClock clock;
        PageFixture fixture;
        fixture.server.on(addStudentPath, ScriptedReply::stall());
        auto *page = new AddStudentScreen(3, 11);
        fixture.push(page);
        fillPupil(fixture);
        press(fixture, QStringLiteral("addStudentSubmit"));
        QTRY_COMPARE(fixture.server.requestCount(addStudentPath), 1);
        clock.advance(11999ms);
        QVERIFY(page->isSending());
        clock.advance(1ms);
        QTRY_VERIFY(!page->isSending());
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Сетевая ошибка: Сервер не ответил вовремя. Попробуйте ещё раз"));
        QCOMPARE(fixture.navigator->currentPage(), page);
    }

    void aRefusedPupilSaysWhy_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("server error") << ScriptedReply::raw(R"({"status":"success"})", "application/json", 500)
                                      << QStringLiteral("Ошибка сервера: 500");
        QTest::newRow("status ok with message") << ScriptedReply::raw(R"({"status":"ok","message":"Уже есть"})")
                                                << QStringLiteral("Уже есть");
        QTest::newRow("status ok") << ScriptedReply::raw(R"({"status":"ok"})") << QStringLiteral("Не удалось добавить ученика");
        QTest::newRow("success true") << ScriptedReply::raw(R"({"success":true})")
                                      << QStringLiteral("Не удалось добавить ученика");
        QTest::newRow("html") << ScriptedReply::html()
                              << QStringLiteral("Сетевая ошибка: Сервер вернул некорректный ответ");
        QTest::newRow("array") << ScriptedReply::raw(R"(["success"])")
                               << QStringLiteral("Сетевая ошибка: Сервер вернул некорректный ответ");
        QTest::newRow("dropped") << ScriptedReply::drop()
                                 << QStringLiteral("Сетевая ошибка: Ошибка сети. Проверьте подключение к интернету");
    }

    void aRefusedPupilSaysWhy()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        PageFixture fixture;
        fixture.server.on(addStudentPath, reply);
        auto *page = new AddStudentScreen(3, 11);
        fixture.push(page);
        fillPupil(fixture);

        auto *submit = fixture.find<QAbstractButton>(QStringLiteral("addStudentSubmit"));
        testing::click(submit);
        // A second press while the first waits sends nothing.
        QVERIFY(page->isSending());
        QVERIFY(!submit->isEnabled());
        submit->click();
        QTRY_COMPARE(fixture.noticeMessage(), message);
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка"));
        QVERIFY(!page->isSending());
        QCOMPARE(fixture.navigator->currentPage(), page);
        QCOMPARE(fixture.find<QLineEdit>(QStringLiteral("studentFirstName"))->text(), QStringLiteral("x"));
        // Qt sends a request once more itself when the connection drops before any reply.
        if (QByteArrayView(QTest::currentDataTag()) != "dropped")
            QCOMPARE(fixture.server.requestCount(addStudentPath), 1);
    }
};

VELMORANDA_TEST(SchoolPagesTest)

#include "school_pages_test.moc"
