#include "presentation/workspace_os/trainer_document_dialog.h"

#include "presentation/workspace_os/trainer_project_records.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TrainerDocumentDialog::TrainerDocumentDialog(const QCborMap &document, QWidget *parent)
    : WorkspaceSaveDialog({.title = u"Документ тренера"_s,
                           .objectName = u"trainerDocumentDialog"_s,
                           .messageName = u"trainerDocumentMessage"_s,
                           .contentWidth = 520},
                          parent)
{
    auto initial = [&document](std::initializer_list<const char *> keys) {
        return TrainerProjectRecords::firstNonEmpty(document, keys);
    };
    m_title = addLineField(u"Название"_s, u"trainerDocumentTitleField"_s, initial({"title", "name"}));
    m_type = addLineField(u"Тип документа"_s, u"trainerDocumentTypeField"_s, initial({"document_type", "type"}));
    m_number = addLineField(u"Номер"_s, u"trainerDocumentNumberField"_s, initial({"document_number", "number"}));
    m_issuedBy = addLineField(u"Кем выдан"_s, u"trainerDocumentIssuedByField"_s, initial({"issued_by"}));

    // The two dates side by side: each column is a caption above its field.
    auto *dates = new QHBoxLayout;
    auto *issued = new QVBoxLayout;
    auto *valid = new QVBoxLayout;
    dates->addLayout(issued);
    dates->addLayout(valid);
    fieldsLayout()->addLayout(dates);
    m_issueDate = addLineField(u"Дата YYYY-MM-DD"_s, u"trainerDocumentIssueDateField"_s, initial({"issue_date", "date"}), issued);
    m_validUntil = addLineField(u"Действует до"_s, u"trainerDocumentValidUntilField"_s, initial({"valid_until"}), valid);
    m_note = addTextField(u"Заметка"_s, u"trainerDocumentNoteField"_s, initial({"note", "comment", "description"}), 3, 6);
}

TrainerDocumentEdit TrainerDocumentDialog::edit() const
{
    return {.title = m_title->text(),
            .documentType = m_type->text(),
            .documentNumber = m_number->text(),
            .issuedBy = m_issuedBy->text(),
            .issueDate = m_issueDate->text(),
            .validUntil = m_validUntil->text(),
            .note = m_note->toPlainText()};
}
