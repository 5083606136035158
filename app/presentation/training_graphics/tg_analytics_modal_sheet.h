#pragma once

#include "toolkit/modal_layer.h"

// A side panel of the annotation overlay shown as a modal layer over the whole window: a
// tinted barrier that closes it when tapped (or on Escape), and the panel sliding in from the
// right while it fades in. The owner connects the panel's own results and calls dismiss().
class TgAnalyticsModalSheet : public toolkit::ModalLayer
{
    Q_OBJECT

public:
    using Placement = toolkit::ModalLayerOptions::Placement;

    static constexpr int animationMs = 220;

    // Shows `panel` over the window of `anchor`; the sheet takes the panel over and deletes
    // itself once it has left.
    static TgAnalyticsModalSheet *open(QWidget *anchor, QWidget *panel, const QString &barrierLabel,
                                       Placement placement);

private:
    TgAnalyticsModalSheet(QWidget *window, QWidget *panel, toolkit::ModalLayerOptions options);
};
