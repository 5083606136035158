#pragma once

#include "presentation/workspace_os/workspace_entity_data_bridge.h"
#include "presentation/workspace_os/workspace_save_dialog.h"

#include <QCborMap>

class QLineEdit;
class QPlainTextEdit;

// Edits the details of one trainer HR document. No field is checked here; saving behaves as
// every workspace save dialog does.
class TrainerDocumentDialog : public WorkspaceSaveDialog
{
    Q_OBJECT

public:
    explicit TrainerDocumentDialog(const QCborMap &document, QWidget *parent = nullptr);

    // The typed texts as they are; the bridge trims them.
    TrainerDocumentEdit edit() const;

private:
    QLineEdit *m_title = nullptr;
    QLineEdit *m_type = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_issuedBy = nullptr;
    QLineEdit *m_issueDate = nullptr;
    QLineEdit *m_validUntil = nullptr;
    QPlainTextEdit *m_note = nullptr;
};
