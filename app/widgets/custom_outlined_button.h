#pragma once

#include "widgets/base_button.h"

// The kit's outlined button: transparent, a 1 h border in the primary colour, the label
// in `CustomTextStyles::titleMediumPrimaryBold` unless a text style is given. A left icon
// in its options is not shown.
class CustomOutlinedButton : public BaseButton
{
    Q_OBJECT

public:
    explicit CustomOutlinedButton(const QString &text, QWidget *parent = nullptr);
    CustomOutlinedButton(const QString &text, const Options &options, QWidget *parent = nullptr);
};
