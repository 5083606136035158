#include "presentation/add_student_screen/add_student_screen.h"

#include "presentation/add_school_screen/school_form.h"
#include "presentation/my_schools_screen/schools_api.h"
#include "toolkit/clock.h"
#include "toolkit/date_picker_dialog.h"
#include "toolkit/navigator.h"
#include "toolkit/snack_bar.h"
#include "widgets/page_title_bar.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AddStudentScreen::AddStudentScreen(qint64 schoolId, qint64 classId, QWidget *parent)
    : QWidget(parent)
    , m_schoolId(schoolId)
    , m_classId(classId)
    , m_firstName(new QLineEdit(this))
    , m_lastName(new QLineEdit(this))
    , m_birthDate(new QLineEdit(this))
    , m_parentEmail(new QLineEdit(this))
    , m_studentEmail(new QLineEdit(this))
    , m_submit(new QPushButton(u"Отправить заявку"_s, this))
{
    setObjectName(u"addStudentScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageTitleBar(u"Добавить ученика"_s, this));
    auto *column = new QVBoxLayout();
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);
    const auto addField = [column](const QString &label, QLineEdit *field, const QString &objectName) {
        field->setObjectName(objectName);
        addLabelledField(column, label, field);
    };
    addField(u"Имя ученика"_s, m_firstName, u"studentFirstName"_s);
    addField(u"Фамилия ученика"_s, m_lastName, u"studentLastName"_s);
    addField(u"Дата рождения"_s, m_birthDate, u"studentBirthDate"_s);
    addField(u"Email родителя"_s, m_parentEmail, u"studentParentEmail"_s);
    addField(u"Email ученика (логин)"_s, m_studentEmail, u"studentEmail"_s);
    m_birthDate->setReadOnly(true);
    m_birthDate->installEventFilter(this);
    m_submit->setObjectName(u"addStudentSubmit"_s);
    column->addWidget(m_submit);
    column->addStretch();
    layout->addLayout(column, 1);

    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
}

bool AddStudentScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_birthDate && event->type() == QEvent::MouseButtonRelease)
        selectDate();
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> AddStudentScreen::selectDate()
{
    if (m_picking)
        co_return;
    m_picking = true;
    toolkit::DatePickerOptions options;
    options.initial = QDate(2010, 1, 1);
    options.minimum = QDate(1950, 1, 1);
    options.maximum = toolkit::Clock::instance().now().toLocalTime().date();
    QPointer guard(this);
    const std::optional<QDate> chosen = co_await toolkit::DatePickerDialog::pick(this, options);
    if (!guard)
        co_return;
    m_picking = false;
    if (chosen)
        m_birthDate->setText(chosen->toString(u"yyyy-MM-dd"_s));
}

QCoro::Task<> AddStudentScreen::submit()
{
    // A second press while the first request waits would add the pupil twice.
    if (m_sending)
        co_return;
    const StudentDraft student{m_firstName->text().trimmed(), m_lastName->text().trimmed(),
                               m_birthDate->text().trimmed(), m_parentEmail->text().trimmed(),
                               m_studentEmail->text().trimmed()};
    if (student.firstName.isEmpty() || student.lastName.isEmpty() || student.birthDate.isEmpty()
        || student.parentEmail.isEmpty() || student.studentEmail.isEmpty()) {
        toolkit::SnackBar::notice(this, u"Ошибка"_s, u"Заполните все поля"_s);
        co_return;
    }
    m_sending = true;
    m_submit->setEnabled(false);
    QPointer guard(this);
    const Status sent = co_await SchoolsApi::addStudent(student, m_schoolId, m_classId);
    if (!guard)
        co_return;
    m_sending = false;
    m_submit->setEnabled(true);
    if (!sent) {
        toolkit::SnackBar::notice(this, u"Ошибка"_s, sent.error());
        co_return;
    }
    auto *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        co_return;
    navigator->pop();
    toolkit::SnackBar::notice(navigator, u"Успех"_s, u"Ученик добавлен"_s);
}
