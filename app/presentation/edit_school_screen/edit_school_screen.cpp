#include "presentation/edit_school_screen/edit_school_screen.h"

#include "core/json/json_value.h"
#include "presentation/add_school_screen/school_form.h"
#include "presentation/my_schools_screen/schools_api.h"
#include "toolkit/navigator.h"
#include "toolkit/snack_bar.h"
#include "widgets/page_title_bar.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The value as sent, empty when it is missing or null.
QString textOf(const QCborMap &record, QStringView key)
{
    return json::textOf(record.value(key)).value_or(QString());
}

} // namespace

EditSchoolScreen::EditSchoolScreen(QCborMap school, QWidget *parent)
    : QWidget(parent)
    , m_school(std::move(school))
{
    setObjectName(u"editSchoolScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageTitleBar(u"Редактировать школу"_s, this));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    const QString sport = json::textOf(m_school.value(u"sport_type"_s)).value_or(schoolSportTypes().first());
    m_form = new SchoolForm({textOf(m_school, u"name"), sport, textOf(m_school, u"address"),
                             textOf(m_school, u"description")},
                            {u"введите название школы"_s, QString(), u"введите адрес"_s, u"введите описание"_s},
                            content);
    column->addWidget(m_form);
    m_save = new QPushButton(u"✓  Сохранить школу"_s, content);
    m_save->setObjectName(u"editSchoolSave"_s);
    column->addWidget(m_save);
    column->addStretch();
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
}

QCoro::Task<> EditSchoolScreen::submit()
{
    if (m_saving)
        co_return;
    const SchoolDraft school = m_form->draft();
    // A blank name or address would overwrite the school's own: the values go as typed, but
    // not empty.
    if (school.name.trimmed().isEmpty() || school.address.trimmed().isEmpty()) {
        toolkit::SnackBar::notice(this, u"Ошибка"_s, u"Заполните все поля"_s);
        co_return;
    }
    m_saving = true;
    m_save->setEnabled(false);
    QPointer guard(this);
    const Status saved = co_await SchoolsApi::updateSchool(json::textForm(m_school.value(u"id"_s)), school);
    if (!guard)
        co_return;
    m_saving = false;
    m_save->setEnabled(true);
    if (!saved) {
        toolkit::SnackBar::messageBar(this, saved.error());
        co_return;
    }
    if (auto *navigator = toolkit::Navigator::of(this))
        navigator->pop(true);
}
