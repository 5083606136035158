#pragma once

#include "core/result.h"

#include <QDialog>

#include <functional>

#include <qcoro/qcorotask.h>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// A form dialog of the project screens whose "Сохранить" runs a save action once at a time:
// while it runs the fields and both buttons are disabled and the dialog cannot be closed; a
// save that fails keeps the dialog open with the typed values and shows the save's message
// under the fields. The dialog is accepted only after a successful save.
class WorkspaceSaveDialog : public QDialog
{
    Q_OBJECT

public:
    using SaveAction = std::function<QCoro::Task<Status>()>;

    struct Options
    {
        QString title;
        QString objectName;
        QString messageName;
        int contentWidth = 460;
    };

    explicit WorkspaceSaveDialog(const Options &options, QWidget *parent = nullptr);

    void setSaveAction(SaveAction action) { m_save = std::move(action); }
    bool isSaving() const { return m_saving; }
    // The message of the last failed save; empty before one.
    QString message() const;

public Q_SLOTS:
    void reject() override;

protected:
    // A caption above a one-line field, added to the fields or to `into`.
    QLineEdit *addLineField(const QString &caption, const QString &objectName, const QString &value,
                            QBoxLayout *into = nullptr);
    // A caption above a field of `minLines` to `maxLines` lines.
    QPlainTextEdit *addTextField(const QString &caption, const QString &objectName, const QString &value,
                                 int minLines, int maxLines);
    // Where fields go when they need a layout of their own (side by side).
    QVBoxLayout *fieldsLayout() const { return m_fields; }

private:
    QCoro::Task<> save();
    void setSaving(bool saving);

    SaveAction m_save;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_fields = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    bool m_saving = false;
};

// Makes a plain-text field show between `minLines` and `maxLines` lines of its font.
void setVisibleLines(QPlainTextEdit *field, int minLines, int maxLines);
