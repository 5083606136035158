#include "toolkit/content_dialog.h"

#include <QFrame>
#include <QVBoxLayout>

namespace toolkit {

namespace {

constexpr int windowMargin = 24;

} // namespace

ModalLayer *ContentDialog::open(QWidget *anchor, QWidget *content, ContentDialogOptions options)
{
    Q_ASSERT(anchor && content);
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("contentDialogCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#contentDialogCard { background: white; border-radius: 16px; }"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->addWidget(content);

    ModalLayerOptions layer;
    layer.objectName = options.objectName;
    layer.barrierLabel = options.barrierLabel;
    layer.barrierDismissible = options.barrierDismissible;
    layer.entry = ModalEntry::Fade;
    layer.animationMs = 150;
    layer.placement = [maxWidth = options.maxWidth](const QSize &window, const QWidget &panel) {
        const int width = qMin(maxWidth, window.width() - 2 * windowMargin);
        const int natural = panel.hasHeightForWidth() ? panel.heightForWidth(width) : panel.sizeHint().height();
        const int height = qMin(natural, window.height() - 2 * windowMargin);
        return QRect((window.width() - width) / 2, (window.height() - height) / 2, width, height);
    };
    return ModalLayer::open(anchor, card, std::move(layer));
}

QCoro::Task<QVariant> ContentDialog::show(QWidget *anchor, QWidget *content, ContentDialogOptions options)
{
    co_return co_await ModalLayer::result(open(anchor, content, std::move(options)));
}

} // namespace toolkit
