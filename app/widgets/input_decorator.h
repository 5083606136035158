#pragma once

#include "theme/app_decoration.h"

#include <QWidget>

#include <optional>

// The filled, rounded box around a kit input: it draws the fill and the border that
// belongs to the input's state (enabled, focused, in error, focused in error). An absent
// border draws no line. The input inside reports its focus through `watch`.
class InputDecorator : public QWidget
{
    Q_OBJECT

public:
    struct Borders
    {
        std::optional<BorderSide> enabled;
        std::optional<BorderSide> focused;
        std::optional<BorderSide> error;
        std::optional<BorderSide> focusedError;
    };

    InputDecorator(const QColor &fill, qreal radius, const Borders &borders, QWidget *parent = nullptr);

    // Follows the focus of `input` (a child of this box).
    void watch(QWidget *input);
    void setHasError(bool hasError);
    bool hasError() const { return m_hasError; }
    bool hasInputFocus() const { return m_focused; }
    // The line drawn now, if any.
    std::optional<BorderSide> currentBorder() const;
    QColor fillColor() const { return m_fill; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    qreal m_radius;
    Borders m_borders;
    bool m_hasError = false;
    bool m_focused = false;
};
