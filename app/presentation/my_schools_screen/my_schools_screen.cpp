#include "presentation/my_schools_screen/my_schools_screen.h"

#include "core/json/json_value.h"
#include "core/theme/app_typography.h"
#include "core/utils/pref_utils.h"
#include "presentation/add_class_screen/add_class_screen.h"
#include "presentation/add_school_screen/add_school_screen.h"
#include "presentation/add_student_screen/add_student_screen.h"
#include "presentation/edit_school_screen/edit_school_screen.h"
#include "presentation/my_schools_screen/class_choice.h"
#include "presentation/my_schools_screen/schools_api.h"
#include "toolkit/dialogs.h"
#include "toolkit/navigator.h"
#include "toolkit/plain_label.h"
#include "toolkit/snack_bar.h"
#include "widgets/sign_in_prompt.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A round action with its caption below.
QWidget *cardAction(const QString &objectName, const QString &icon, const QString &caption)
{
    auto *box = new QWidget();
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *button = new QToolButton(box);
    button->setObjectName(objectName);
    button->setText(icon);
    button->setAccessibleName(caption);
    button->setFixedSize(44, 44);
    button->setStyleSheet(u"QToolButton { border-radius: 22px; background: #EEF2FF; }"_s);
    column->addWidget(button, 0, Qt::AlignHCenter);
    auto *label = new QLabel(caption, box);
    AppTypography::caption().applyTo(label);
    column->addWidget(label, 0, Qt::AlignHCenter);
    return box;
}

const QString helpText = u"Чтобы добавить ученика, сначала необходимо создать хотя бы один класс в этой школе.\n\n"
                         "1️⃣ Нажмите «Добавить класс»\n"
                         "2️⃣ Укажите название и вид спорта\n"
                         "3️⃣ После этого станет доступна функция добавления учеников"_s;

} // namespace

MySchoolsScreen::MySchoolsScreen(QWidget *parent)
    : QWidget(parent)
    , m_body(new QStackedWidget(this))
{
    setObjectName(u"mySchoolsScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QFrame(this);
    header->setObjectName(u"schoolsHeader"_s);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 12, 12);
    auto *title = new QLabel(u"Мои школы"_s, header);
    AppTypography::sectionTitle().applyTo(title);
    headerRow->addWidget(title, 1);
    auto *add = new QToolButton(header);
    add->setObjectName(u"schoolsAdd"_s);
    add->setText(u"+"_s);
    add->setToolTip(u"Добавить школу"_s);
    headerRow->addWidget(add);
    layout->addWidget(header);
    layout->addWidget(m_body, 1);

    auto *progress = new QProgressBar(m_body);
    progress->setObjectName(u"schoolsLoading"_s);
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setMaximumWidth(160);
    m_progress = new QWidget(m_body);
    auto *progressLayout = new QVBoxLayout(m_progress);
    progressLayout->addWidget(progress, 0, Qt::AlignCenter);

    auto *empty = new QLabel(u"У вас пока нет школ.\nНажмите на +, чтобы добавить первую."_s, m_body);
    empty->setObjectName(u"schoolsEmpty"_s);
    empty->setAlignment(Qt::AlignCenter);
    m_empty = empty;

    auto *scroll = new QScrollArea(m_body);
    scroll->setObjectName(u"schoolsList"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget();
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(16, 16, 16, 16);
    m_list->setSpacing(12);
    m_list->addStretch();
    scroll->setWidget(content);
    m_listPage = scroll;

    m_body->addWidget(m_progress);
    m_body->addWidget(m_empty);
    m_body->addWidget(m_listPage);

    connect(add, &QToolButton::clicked, this, [this] { openAddSchool(); });

    const std::optional<qint64> userId = PrefUtils::getUserId();
    if (userId && *userId > 0) {
        m_trainerId = userId;
        fetchSchools();
    } else {
        add->setEnabled(false);
        auto *prompt = new SignInPrompt(u"Войдите в аккаунт тренера, чтобы увидеть свои школы"_s, m_body);
        m_body->addWidget(prompt);
        m_body->setCurrentWidget(prompt);
    }
}

QCoro::Task<> MySchoolsScreen::fetchSchools()
{
    if (!m_trainerId)
        co_return;
    const quint64 generation = ++m_generation;
    QPointer guard(this);
    const Result<QList<QCborMap>> reply = co_await SchoolsApi::fetchSchools(*m_trainerId);
    // A later load has been started since: its reply decides what the list shows.
    if (!guard || generation != m_generation)
        co_return;
    m_loading = false;
    if (reply)
        m_schools = reply.value();
    else
        toolkit::SnackBar::messageBar(this, reply.error());
    rebuild();
    Q_EMIT schoolsLoaded(reply.ok());
}

void MySchoolsScreen::rebuild()
{
    if (m_loading) {
        m_body->setCurrentWidget(m_progress);
        return;
    }
    while (m_list->count() > 1) {
        QLayoutItem *item = m_list->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < m_schools.size(); ++i)
        m_list->insertWidget(i, schoolCard(m_schools.at(i)));
    m_body->setCurrentWidget(m_schools.isEmpty() ? m_empty : m_listPage);
}

QWidget *MySchoolsScreen::schoolCard(const QCborMap &school)
{
    const qint64 schoolId = SchoolsApi::recordId(school).value_or(0);
    auto *card = new QFrame();
    card->setObjectName(u"schoolCard"_s);
    card->setStyleSheet(u"QFrame#schoolCard { background: white; border: 1px solid #E5E7EB; border-radius: 12px; }"_s);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);

    auto *top = new QHBoxLayout();
    top->addWidget(new QLabel(u"🏫"_s, card));
    const QString name = json::textOf(school.value(u"name"_s)).value_or(u"Без названия"_s);
    auto *nameLabel = toolkit::plainLabel(name, u"schoolName"_s, card, toolkit::TextWrap::None);
    AppTypography::itemTitle().applyTo(nameLabel);
    top->addWidget(nameLabel, 1);
    auto *edit = new QToolButton(card);
    edit->setObjectName(u"schoolEdit"_s);
    edit->setText(u"✎"_s);
    edit->setToolTip(u"Редактировать школу"_s);
    top->addWidget(edit);
    column->addLayout(top);

    const QString sport = json::textOf(school.value(u"sport_type"_s)).value_or(u"Не указан"_s);
    column->addWidget(toolkit::plainLabel(u"Вид спорта: "_s + sport, u"schoolSport"_s, card, toolkit::TextWrap::None));

    auto *actions = new QHBoxLayout();
    QWidget *addClass = cardAction(u"schoolAddClass"_s, u"👥"_s, u"Класс"_s);
    QWidget *addStudent = cardAction(u"schoolAddStudent"_s, u"👤+"_s, u"Ученик"_s);
    actions->addWidget(addClass);
    actions->addWidget(addStudent);
    actions->addStretch();
    column->addLayout(actions);

    connect(edit, &QToolButton::clicked, this, [this, school] { openEditSchool(school); });
    connect(addClass->findChild<QToolButton *>(), &QToolButton::clicked, this,
            [this, schoolId] { openAddClass(schoolId); });
    connect(addStudent->findChild<QToolButton *>(), &QToolButton::clicked, this,
            [this, schoolId] { openAddStudent(schoolId); });
    return card;
}

QCoro::Task<> MySchoolsScreen::openAddSchool()
{
    auto *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        co_return;
    QPointer guard(this);
    co_await navigator->pushForResult(new AddSchoolScreen());
    if (guard)
        fetchSchools();
}

QCoro::Task<> MySchoolsScreen::openEditSchool(QCborMap school)
{
    auto *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        co_return;
    QPointer guard(this);
    const QVariant saved = co_await navigator->pushForResult(new EditSchoolScreen(school));
    if (guard && saved.toBool())
        fetchSchools();
}

void MySchoolsScreen::openAddClass(qint64 schoolId)
{
    if (auto *navigator = toolkit::Navigator::of(this))
        navigator->push(new AddClassScreen(schoolId));
}

QCoro::Task<> MySchoolsScreen::openAddStudent(qint64 schoolId)
{
    // One choice at a time: a second tap while the classes load or the choice is open waits.
    if (m_choosingClass)
        co_return;
    m_choosingClass = true;
    QPointer guard(this);
    const Result<QList<QCborMap>> classes = co_await SchoolsApi::fetchClasses(schoolId);
    if (!guard)
        co_return;
    std::optional<qint64> classId;
    if (!classes) {
        toolkit::SnackBar::notice(this, u"Ошибка"_s, classes.error());
    } else if (classes->isEmpty()) {
        co_await toolkit::Dialogs::inform(this, u"Нельзя добавить ученика"_s, helpText, u"Понятно"_s);
    } else {
        classId = co_await ClassChoice::choose(this, classes.value());
    }
    if (!guard)
        co_return;
    m_choosingClass = false;
    if (!classId)
        co_return;
    if (auto *navigator = toolkit::Navigator::of(this))
        navigator->push(new AddStudentScreen(schoolId, *classId));
}
