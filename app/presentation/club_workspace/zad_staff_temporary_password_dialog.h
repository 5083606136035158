#pragma once

#include <QDialog>

class QLabel;
class QToolButton;

// Shows a staff member's new temporary password once, so that the administrator can copy it.
// It closes only through "Готово" (or the window's own close): a click beside it does nothing.
// The password lives only in this dialog and the panel that opened it.
class ZadStaffTemporaryPasswordDialog : public QDialog
{
    Q_OBJECT

public:
    ZadStaffTemporaryPasswordDialog(QString password, bool mailSent, QWidget *parent);

private:
    void refreshPassword();
    void copyPassword(bool announce);

    QString m_password;
    bool m_visible = true;
    QLabel *m_value = nullptr;
    QToolButton *m_toggle = nullptr;
};
