#pragma once

#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QPushButton;
class SchoolForm;

// "Добавить школу": a new school of the signed-in coach. A name and an address are needed
// (blanks count as empty); the description may stay empty. The page closes itself once the
// server has the school; each failure is a notice "Ошибка" and the form stays as typed. One
// save runs at a time. Without a stored user the page asks the user to sign in.
class AddSchoolScreen : public QWidget
{
    Q_OBJECT

public:
    explicit AddSchoolScreen(QWidget *parent = nullptr);

    bool isSaving() const { return m_saving; }

private:
    QCoro::Task<> submit();

    std::optional<qint64> m_trainerId;
    SchoolForm *m_form = nullptr;
    QPushButton *m_save = nullptr;
    bool m_saving = false;
};
