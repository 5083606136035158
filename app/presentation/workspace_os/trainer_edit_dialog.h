#pragma once

#include "presentation/workspace_os/workspace_save_dialog.h"

#include <QCborMap>

class QLineEdit;
class QPlainTextEdit;

// Edits a trainer's profile fields and the club's own work places. The automatic places are
// only shown. Saving behaves as every workspace save dialog does.
class TrainerEditDialog : public WorkspaceSaveDialog
{
    Q_OBJECT

public:
    TrainerEditDialog(const QCborMap &trainer, const QString &ownPlaces, const QString &automaticPlaces,
                      QWidget *parent = nullptr);

    // "position", "specialization", "city", "birthday", "experience", "phone" and "bio", trimmed.
    QCborMap profileFields() const;
    // The typed places of the club, as typed.
    QString ownPlaces() const;

private:
    QLineEdit *m_position = nullptr;
    QLineEdit *m_specialization = nullptr;
    QLineEdit *m_city = nullptr;
    QPlainTextEdit *m_ownPlaces = nullptr;
    QLineEdit *m_birthday = nullptr;
    QLineEdit *m_experience = nullptr;
    QLineEdit *m_phone = nullptr;
    QPlainTextEdit *m_bio = nullptr;
};
