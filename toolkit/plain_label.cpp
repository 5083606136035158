#include "toolkit/plain_label.h"

#include <QLabel>

namespace toolkit {

QLabel *plainLabel(const QString &text, const QString &objectName, QWidget *parent, TextWrap wrap)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap == TextWrap::Words);
    return label;
}

} // namespace toolkit
