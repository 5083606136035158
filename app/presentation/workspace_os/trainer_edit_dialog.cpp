#include "presentation/workspace_os/trainer_edit_dialog.h"

#include "presentation/workspace_os/trainer_project_records.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

TrainerEditDialog::TrainerEditDialog(const QCborMap &trainer, const QString &ownPlaces,
                                     const QString &automaticPlaces, QWidget *parent)
    : WorkspaceSaveDialog({.title = u"Редактировать тренера"_s,
                           .objectName = u"trainerEditDialog"_s,
                           .messageName = u"trainerEditMessage"_s,
                           .contentWidth = 560},
                          parent)
{
    using Records = TrainerProjectRecords;
    m_position = addLineField(u"Должность"_s, u"trainerPositionField"_s, Records::presentText(trainer, {"position", "role_title"}));
    m_specialization = addLineField(u"Специализация"_s, u"trainerSpecializationField"_s,
                                    Records::presentText(trainer, {"specialization"}));
    m_city = addLineField(u"Город"_s, u"trainerCityField"_s, Records::presentText(trainer, {"city"}));
    QPlainTextEdit *automatic = addTextField(u"Локации автоматически из команд и календаря"_s,
                                             u"trainerAutomaticPlacesField"_s, automaticPlaces, 2, 5);
    automatic->setReadOnly(true);
    m_ownPlaces = addTextField(u"Ручная корректировка локаций"_s, u"trainerOwnPlacesField"_s, ownPlaces, 2, 5);
    m_ownPlaces->setPlaceholderText(u"Каждая итоговая локация с новой строки. Если пусто — используются автоматические."_s);
    m_birthday = addLineField(u"Дата рождения"_s, u"trainerBirthdayField"_s, Records::presentText(trainer, {"birthday", "birth_date"}));
    m_experience = addLineField(u"Опыт"_s, u"trainerExperienceField"_s,
                                Records::presentText(trainer, {"experience", "work_experience"}));
    m_phone = addLineField(u"Телефон"_s, u"trainerPhoneField"_s, Records::presentText(trainer, {"phone", "phone_number"}));
    m_bio = addTextField(u"О тренере"_s, u"trainerBioField"_s, Records::presentText(trainer, {"bio", "description"}), 1, 4);
}

QCborMap TrainerEditDialog::profileFields() const
{
    return QCborMap{{u"position"_s, m_position->text().trimmed()},
                    {u"specialization"_s, m_specialization->text().trimmed()},
                    {u"city"_s, m_city->text().trimmed()},
                    {u"birthday"_s, m_birthday->text().trimmed()},
                    {u"experience"_s, m_experience->text().trimmed()},
                    {u"phone"_s, m_phone->text().trimmed()},
                    {u"bio"_s, m_bio->toPlainText().trimmed()}};
}

QString TrainerEditDialog::ownPlaces() const
{
    return m_ownPlaces->toPlainText();
}
