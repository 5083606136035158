#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

class QLineEdit;
class QPushButton;

// "Добавить ученика": asks the server to add a pupil to one class of a school. All five
// fields are needed; the birth date comes only from the date picker (1 January 1950 to today,
// 1 January 2010 preselected), as yyyy-MM-dd. One request runs at a time; the page closes
// once the server took the pupil, and each failure is a notice "Ошибка" with its reason.
class AddStudentScreen : public QWidget
{
    Q_OBJECT

public:
    AddStudentScreen(qint64 schoolId, qint64 classId, QWidget *parent = nullptr);

    bool isSending() const { return m_sending; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> selectDate();
    QCoro::Task<> submit();

    qint64 m_schoolId;
    qint64 m_classId;
    QLineEdit *m_firstName = nullptr;
    QLineEdit *m_lastName = nullptr;
    QLineEdit *m_birthDate = nullptr;
    QLineEdit *m_parentEmail = nullptr;
    QLineEdit *m_studentEmail = nullptr;
    QPushButton *m_submit = nullptr;
    bool m_sending = false;
    bool m_picking = false;
};
