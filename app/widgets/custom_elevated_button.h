#pragma once

#include "widgets/base_button.h"

// The kit's raised button: the theme's primary fill, the label in
// `CustomTextStyles::titleMediumPrimaryContainer` unless a text style is given, and an
// optional icon before the label.
class CustomElevatedButton : public BaseButton
{
    Q_OBJECT

public:
    explicit CustomElevatedButton(const QString &text, QWidget *parent = nullptr);
    CustomElevatedButton(const QString &text, const Options &options, QWidget *parent = nullptr);
};
