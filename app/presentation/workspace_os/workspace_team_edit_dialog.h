#pragma once

#include "core/result.h"

#include <QDialog>

#include <functional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;

// Edits a team's name and category. "Сохранить" runs the save action once at a time: while it
// runs the fields and both buttons are disabled and the dialog cannot be closed; a save that
// fails keeps the dialog open with the typed values and shows the save's message under the
// fields. The dialog is accepted only after a successful save.
class WorkspaceTeamEditDialog : public QDialog
{
    Q_OBJECT

public:
    // Gets the typed name and category as they are, untrimmed.
    using SaveAction = std::function<QCoro::Task<Status>(QString name, QString category)>;

    WorkspaceTeamEditDialog(const QString &name, const QString &category, SaveAction saveAction, QWidget *parent = nullptr);

    QString name() const;
    QString category() const;
    bool isSaving() const { return m_saving; }
    // The message of the last failed save; empty before one.
    QString message() const;

public Q_SLOTS:
    void reject() override;

private:
    QCoro::Task<> save();
    void setSaving(bool saving);

    SaveAction m_save;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_category = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    bool m_saving = false;
};
