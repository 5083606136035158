#pragma once

#include "presentation/my_schools_screen/schools_api.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

// The sports a school or a class is of, in the order offered.
QStringList schoolSportTypes();

// Adds `field` under its caption to a form's column, with the gap that separates fields.
void addLabelledField(QVBoxLayout *column, const QString &label, QWidget *field);

// The four values of a school: name, sport, address and description, each under its label.
class SchoolForm : public QWidget
{
    Q_OBJECT

public:
    struct Hints
    {
        QString name;
        QString sport;
        QString address;
        QString description;
    };

    SchoolForm(const SchoolDraft &initial, const Hints &hints, QWidget *parent = nullptr);

    // The values as typed; the sport is the one picked, or the initial one until then (which
    // need not be one of the offered sports).
    SchoolDraft draft() const;

private:
    QLineEdit *m_name = nullptr;
    QComboBox *m_sport = nullptr;
    QLineEdit *m_address = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QString m_sportType;
};
