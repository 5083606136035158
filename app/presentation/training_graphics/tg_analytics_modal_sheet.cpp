#include "presentation/training_graphics/tg_analytics_modal_sheet.h"

TgAnalyticsModalSheet *TgAnalyticsModalSheet::open(QWidget *anchor, QWidget *panel, const QString &barrierLabel,
                                                   Placement placement)
{
    Q_ASSERT(anchor && panel);
    toolkit::ModalLayerOptions options;
    options.placement = std::move(placement);
    options.objectName = QStringLiteral("tgAnalyticsModalSheet");
    options.barrierLabel = barrierLabel;
    options.entry = toolkit::ModalEntry::SlideFromRight;
    options.animationMs = animationMs;
    auto *sheet = new TgAnalyticsModalSheet(anchor->window(), panel, std::move(options));
    sheet->start();
    return sheet;
}

TgAnalyticsModalSheet::TgAnalyticsModalSheet(QWidget *window, QWidget *panel, toolkit::ModalLayerOptions options)
    : toolkit::ModalLayer(window, panel, std::move(options))
{
}
