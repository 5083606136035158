#include "widgets/custom_elevated_button.h"

CustomElevatedButton::CustomElevatedButton(const QString &text, QWidget *parent)
    : CustomElevatedButton(text, Options(), parent)
{
}

CustomElevatedButton::CustomElevatedButton(const QString &text, const Options &options, QWidget *parent)
    : BaseButton(Kind::elevated, text, options, parent)
{
    setObjectName(QStringLiteral("customElevatedButton"));
}
