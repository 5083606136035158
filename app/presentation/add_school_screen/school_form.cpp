#include "presentation/add_school_screen/school_form.h"

#include "core/theme/app_typography.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QStringList schoolSportTypes()
{
    return {u"Футбол"_s, u"Баскетбол"_s, u"Волейбол"_s, u"Хоккей"_s, u"Теннис"_s};
}

void addLabelledField(QVBoxLayout *column, const QString &label, QWidget *field)
{
    auto *caption = new QLabel(label);
    AppTypography::formLabel().applyTo(caption);
    column->addWidget(caption);
    column->addWidget(field);
    column->addSpacing(8);
}

SchoolForm::SchoolForm(const SchoolDraft &initial, const Hints &hints, QWidget *parent)
    : QWidget(parent)
    , m_name(new QLineEdit(initial.name, this))
    , m_sport(new QComboBox(this))
    , m_address(new QLineEdit(initial.address, this))
    , m_description(new QPlainTextEdit(initial.description, this))
    , m_sportType(initial.sportType)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    m_name->setObjectName(u"schoolNameInput"_s);
    m_name->setPlaceholderText(hints.name);
    addLabelledField(column, u"Название школы"_s, m_name);

    m_sport->setObjectName(u"schoolSportInput"_s);
    m_sport->addItems(schoolSportTypes());
    m_sport->setPlaceholderText(hints.sport);
    m_sport->setCurrentIndex(int(schoolSportTypes().indexOf(initial.sportType)));
    if (m_sport->currentIndex() < 0)
        m_sport->setPlaceholderText(initial.sportType); // a sport of the server's own, kept as it is
    addLabelledField(column, u"Вид спорта"_s, m_sport);
    connect(m_sport, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_sportType = m_sport->itemText(index);
    });

    m_address->setObjectName(u"schoolAddressInput"_s);
    m_address->setPlaceholderText(hints.address);
    addLabelledField(column, u"Адрес"_s, m_address);

    m_description->setObjectName(u"schoolDescriptionInput"_s);
    m_description->setPlaceholderText(hints.description);
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 3 + 16);
    addLabelledField(column, u"Описание"_s, m_description);
}

SchoolDraft SchoolForm::draft() const
{
    return {m_name->text(), m_sportType, m_address->text(), m_description->toPlainText()};
}
