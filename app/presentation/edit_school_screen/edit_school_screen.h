#pragma once

#include <QCborMap>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QPushButton;
class SchoolForm;

// "Редактировать школу": changes a school of the list. The page closes with the result true
// once the server saved the change; leaving it any other way gives no result. A blank name
// or address is refused ("Заполните все поля") rather than saved over the school's; each
// failure says so in a message bar and the form stays as typed. One save runs at a time.
class EditSchoolScreen : public QWidget
{
    Q_OBJECT

public:
    explicit EditSchoolScreen(QCborMap school, QWidget *parent = nullptr);

    bool isSaving() const { return m_saving; }

private:
    QCoro::Task<> submit();

    QCborMap m_school;
    SchoolForm *m_form = nullptr;
    QPushButton *m_save = nullptr;
    bool m_saving = false;
};
