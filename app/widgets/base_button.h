#pragma once

#include "core/theme/text_style.h"
#include "theme/theme_helper.h"

#include <QMargins>
#include <QPushButton>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;

// The common base of the kit's text buttons: a box of `height` (56 v unless given) and
// `width` (all the width the parent allows unless given) with an outer margin, holding a
// centred row with the label. Pressing runs `onPressed`; a button without it stays enabled
// and does nothing.
class BaseButton : public QPushButton
{
    Q_OBJECT

public:
    struct Options
    {
        std::function<void()> onPressed;
        std::optional<ButtonStyle> buttonStyle;     // over the theme's style of the kind
        std::optional<TextStyle> buttonTextStyle;   // default: the kind's own
        std::optional<qreal> height;
        std::optional<qreal> width;
        QMargins margin;
        std::optional<Qt::Alignment> alignment;     // where the button sits in its layout cell
        QWidget *leftIcon = nullptr;                // shown before the label (elevated only)
    };

    ~BaseButton() override;

    void setOnPressed(std::function<void()> onPressed) { m_onPressed = std::move(onPressed); }
    const Options &options() const { return m_options; }
    QLabel *label() const { return m_label; }

protected:
    enum class Kind { elevated, outlined };

    BaseButton(Kind kind, const QString &text, const Options &options, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void build();
    ButtonStyle effectiveStyle() const;
    TextStyle effectiveTextStyle() const;

    Kind m_kind;
    Options m_options;
    std::function<void()> m_onPressed;
    QHBoxLayout *m_row = nullptr;
    QLabel *m_label = nullptr;
};
