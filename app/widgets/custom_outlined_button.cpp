#include "widgets/custom_outlined_button.h"

CustomOutlinedButton::CustomOutlinedButton(const QString &text, QWidget *parent)
    : CustomOutlinedButton(text, Options(), parent)
{
}

CustomOutlinedButton::CustomOutlinedButton(const QString &text, const Options &options, QWidget *parent)
    : BaseButton(Kind::outlined, text, options, parent)
{
    setObjectName(QStringLiteral("customOutlinedButton"));
}
