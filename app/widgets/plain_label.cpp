#include "widgets/plain_label.h"

#include "core/theme/text_style.h"
#include "toolkit/plain_label.h"

#include <QLabel>

QLabel *plainLabel(const QString &text, QWidget *parent, const QString &objectName)
{
    return toolkit::plainLabel(text, objectName, parent, toolkit::TextWrap::None);
}

QLabel *plainLabel(const QString &text, const TextStyle &style, QWidget *parent, const QString &objectName)
{
    QLabel *label = plainLabel(text, parent, objectName);
    style.applyTo(label);
    return label;
}
