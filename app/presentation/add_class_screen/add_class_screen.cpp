#include "presentation/add_class_screen/add_class_screen.h"

#include "core/services/api_service.h"
#include "core/utils/pref_utils.h"
#include "presentation/add_school_screen/school_form.h"
#include "toolkit/navigator.h"
#include "toolkit/snack_bar.h"
#include "widgets/page_title_bar.h"

#include <QComboBox>
#include <QDebug>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AddClassScreen::AddClassScreen(qint64 schoolId, QWidget *parent)
    : QWidget(parent)
    , m_schoolId(schoolId)
    , m_name(new QLineEdit(this))
    , m_sport(new QComboBox(this))
    , m_submit(new QPushButton(u"Добавить класс"_s, this))
{
    setObjectName(u"addClassScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageTitleBar(u"Добавить класс"_s, this));
    auto *column = new QVBoxLayout();
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);
    m_name->setObjectName(u"classNameInput"_s);
    addLabelledField(column, u"Название класса"_s, m_name);
    m_sport->setObjectName(u"classSportInput"_s);
    m_sport->addItems(schoolSportTypes());
    addLabelledField(column, u"Вид спорта"_s, m_sport);
    m_submit->setObjectName(u"addClassSubmit"_s);
    column->addWidget(m_submit);
    column->addStretch();
    layout->addLayout(column, 1);

    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
}

void AddClassScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_submit->setEnabled(!busy);
    m_submit->setText(busy ? u"…"_s : u"Добавить класс"_s);
}

QCoro::Task<> AddClassScreen::submit()
{
    if (m_busy)
        co_return;
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        toolkit::SnackBar::messageBar(this, u"Введите название класса"_s);
        co_return;
    }
    const std::optional<qint64> trainerId = PrefUtils::getUserId();
    if (!trainerId || *trainerId <= 0) {
        // The class would belong to nobody: ask for a sign-in instead of sending.
        toolkit::SnackBar::notice(this, u"Ошибка"_s, u"Войдите в аккаунт тренера, чтобы добавить класс"_s);
        co_return;
    }
    setBusy(true);
    const QString sport = m_sport->currentText();
    qDebug().noquote() << u"🟦 Отправка данных:"_s;
    qDebug().noquote() << u"Класс: "_s + name;
    qDebug().noquote() << u"Вид спорта: "_s + sport;
    qDebug().noquote() << u"Школа: "_s + QString::number(m_schoolId);
    qDebug().noquote() << u"Тренер: "_s + QString::number(*trainerId);
    QPointer guard(this);
    const bool added = co_await ApiService::addClass(name, m_schoolId, sport);
    if (!guard)
        co_return;
    setBusy(false);
    if (!added) {
        toolkit::SnackBar::messageBar(this, u"Ошибка при добавлении класса"_s);
        co_return;
    }
    auto *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        co_return;
    navigator->pop();
    toolkit::SnackBar::messageBar(navigator, u"Класс успешно добавлен"_s);
}
