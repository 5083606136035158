#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Добавить класс": a named class of one sport in a school. While the request runs the button
// is off and shows progress, so a second press does nothing. On success the page says so and
// closes; on failure it says "Ошибка при добавлении класса" and keeps the input.
class AddClassScreen : public QWidget
{
    Q_OBJECT

public:
    explicit AddClassScreen(qint64 schoolId, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }

private:
    QCoro::Task<> submit();
    void setBusy(bool busy);

    qint64 m_schoolId;
    QLineEdit *m_name = nullptr;
    QComboBox *m_sport = nullptr;
    QPushButton *m_submit = nullptr;
    bool m_busy = false;
};
