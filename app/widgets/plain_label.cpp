#include "widgets/plain_label.h"

#include "core/theme/text_style.h"

#include <QLabel>

QLabel *plainLabel(const QString &text, QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(objectName);
    return label;
}

QLabel *plainLabel(const QString &text, const TextStyle &style, QWidget *parent, const QString &objectName)
{
    QLabel *label = plainLabel(text, parent, objectName);
    style.applyTo(label);
    return label;
}
