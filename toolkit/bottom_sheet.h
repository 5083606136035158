#pragma once

#include "toolkit/modal_layer.h"

#include <optional>

namespace toolkit {

struct BottomSheetOptions
{
    QString objectName = QStringLiteral("bottomSheet");
    QString barrierLabel = QStringLiteral("Закрыть");
    bool barrierDismissible = true;
    // Dragging the sheet below its lower bound and letting go closes it.
    bool dragToDismiss = true;
    // The starting height as a share of the window's; 0 takes the content's own height.
    double heightShare = 0;
    // While dragged the sheet rests between these shares of the window's height; with no
    // lower share the bound is 60 % of the starting height.
    double minHeightShare = 0;
    double maxHeightShare = 0.9;
    // 0 spans the window's width; otherwise the sheet is centred at most this wide.
    int maxWidth = 0;
};

// A panel rising from the bottom of the window over a tinted barrier. It is dragged by any of
// its parts that do not take the mouse themselves (a grab bar, a title).
class BottomSheet : public ModalLayer
{
    Q_OBJECT

public:
    static BottomSheet *open(QWidget *anchor, QWidget *content, BottomSheetOptions options = {});
    // Opens a sheet and completes with its result (null when it was closed without one).
    static QCoro::Task<QVariant> show(QWidget *anchor, QWidget *content, BottomSheetOptions options = {});

    // The height the sheet rests at now, in pixels.
    int restingHeight() const;

protected:
    QRect targetRect(const QSize &window) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    BottomSheet(QWidget *window, QWidget *content, BottomSheetOptions options, ModalLayerOptions layer);
    int windowHeight() const;
    int width(const QSize &window) const;
    int startingHeight(const QSize &window) const;
    int restingHeight(const QSize &window) const;
    int lowerBound() const;
    int upperBound() const;

    BottomSheetOptions m_sheet;
    // Set once the user has dragged the sheet; until then it follows its starting height.
    std::optional<double> m_heightShare;
    std::optional<int> m_dragStartY;
    int m_dragStartHeight = 0;
    int m_dragHeight = 0;
};

} // namespace toolkit
