#include "presentation/add_school_screen/add_school_screen.h"

#include "core/theme/app_typography.h"
#include "core/utils/pref_utils.h"
#include "presentation/add_school_screen/school_form.h"
#include "presentation/my_schools_screen/schools_api.h"
#include "toolkit/navigator.h"
#include "toolkit/snack_bar.h"
#include "widgets/sign_in_prompt.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AddSchoolScreen::AddSchoolScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"addSchoolScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    const std::optional<qint64> userId = PrefUtils::getUserId();
    if (!userId || *userId <= 0) {
        layout->addWidget(new SignInPrompt(u"Войдите в аккаунт тренера, чтобы добавить школу"_s, this));
        return;
    }
    m_trainerId = userId;

    auto *header = new QFrame(this);
    header->setObjectName(u"addSchoolHeader"_s);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 16, 16, 16);
    headerRow->addWidget(new QLabel(u"🏫"_s, header));
    auto *title = new QLabel(u"Добавить школу"_s, header);
    AppTypography::sectionTitle().applyTo(title);
    headerRow->addWidget(title, 1);
    layout->addWidget(header);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *card = new QWidget();
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    m_form = new SchoolForm({QString(), schoolSportTypes().first(), QString(), QString()},
                            {u"Введите название"_s, u"Выберите вид спорта"_s, u"Введите адрес"_s, u"Краткое описание"_s},
                            card);
    column->addWidget(m_form);
    m_save = new QPushButton(u"✓  Сохранить школу"_s, card);
    m_save->setObjectName(u"addSchoolSave"_s);
    column->addWidget(m_save);
    column->addStretch();
    scroll->setWidget(card);
    layout->addWidget(scroll, 1);

    connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
}

QCoro::Task<> AddSchoolScreen::submit()
{
    // A second press while the first save waits would create the school twice.
    if (m_saving)
        co_return;
    SchoolDraft school = m_form->draft();
    school.name = school.name.trimmed();
    school.address = school.address.trimmed();
    school.description = school.description.trimmed();
    if (school.name.isEmpty() || school.address.isEmpty()) {
        toolkit::SnackBar::notice(this, u"Ошибка"_s, u"Заполните все поля"_s);
        co_return;
    }
    m_saving = true;
    m_save->setEnabled(false);
    QPointer guard(this);
    const Status saved = co_await SchoolsApi::addSchool(school, *m_trainerId);
    if (!guard)
        co_return;
    m_saving = false;
    m_save->setEnabled(true);
    if (!saved) {
        toolkit::SnackBar::notice(this, u"Ошибка"_s, saved.error());
        co_return;
    }
    auto *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        co_return;
    navigator->pop();
    toolkit::SnackBar::notice(navigator, u"Успех"_s, u"Школа добавлена"_s);
}
