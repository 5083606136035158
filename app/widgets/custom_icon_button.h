#pragma once

#include "theme/app_decoration.h"

#include <QAbstractButton>
#include <QMargins>

#include <functional>
#include <optional>

// The kit's icon button: a `width` × `height` box with `decoration`, holding `child` (a kit
// image view) inset by `iconPadding`. Pressing runs `onTap`; without it the button does
// nothing.
class CustomIconButton : public QAbstractButton
{
    Q_OBJECT

public:
    struct Options
    {
        std::optional<Qt::Alignment> alignment;
        qreal height = 0;
        qreal width = 0;
        QMargins iconPadding;
        BoxDecoration decoration;
        QWidget *child = nullptr;
        std::function<void()> onTap;
    };

    explicit CustomIconButton(const Options &options, QWidget *parent = nullptr);

    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    QWidget *child() const { return m_options.child; }
    const BoxDecoration &decoration() const { return m_options.decoration; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Options m_options;
    std::function<void()> m_onTap;
};

// Ready-made icon-button decorations, worked out from the current theme when read.
class IconButtonStyleHelper
{
public:
    static BoxDecoration fillPrimaryContainerTL24();
    static BoxDecoration outlineBlack();
    static BoxDecoration fillGrayTL16();
    static BoxDecoration fillPrimary();
};
