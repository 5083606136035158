#include "toolkit/bottom_sheet.h"

#include <QMouseEvent>

namespace toolkit {

namespace {

constexpr double lowerShareOfStart = 0.6;

} // namespace

BottomSheet *BottomSheet::open(QWidget *anchor, QWidget *content, BottomSheetOptions options)
{
    Q_ASSERT(anchor && content);
    ModalLayerOptions layer;
    layer.objectName = options.objectName;
    layer.barrierLabel = options.barrierLabel;
    layer.barrierDismissible = options.barrierDismissible;
    layer.entry = ModalEntry::SlideFromBottom;
    auto *sheet = new BottomSheet(anchor->window(), content, std::move(options), std::move(layer));
    sheet->start();
    return sheet;
}

QCoro::Task<QVariant> BottomSheet::show(QWidget *anchor, QWidget *content, BottomSheetOptions options)
{
    co_return co_await ModalLayer::result(open(anchor, content, std::move(options)));
}

BottomSheet::BottomSheet(QWidget *window, QWidget *content, BottomSheetOptions options, ModalLayerOptions layer)
    : ModalLayer(window, content, std::move(layer))
    , m_sheet(std::move(options))
{
}

int BottomSheet::windowHeight() const
{
    return parentWidget() ? parentWidget()->height() : 0;
}

int BottomSheet::upperBound() const
{
    return qRound(m_sheet.maxHeightShare * windowHeight());
}

int BottomSheet::width(const QSize &window) const
{
    return m_sheet.maxWidth > 0 ? qMin(m_sheet.maxWidth, window.width()) : window.width();
}

int BottomSheet::startingHeight(const QSize &window) const
{
    const int cap = qRound(m_sheet.maxHeightShare * window.height());
    if (m_sheet.heightShare > 0)
        return qMin(qRound(m_sheet.heightShare * window.height()), cap);
    const int natural = panel()->hasHeightForWidth() ? panel()->heightForWidth(width(window))
                                                     : panel()->sizeHint().height();
    return qMin(natural, cap);
}

int BottomSheet::lowerBound() const
{
    if (m_sheet.minHeightShare > 0)
        return qRound(m_sheet.minHeightShare * windowHeight());
    return qRound(lowerShareOfStart * startingHeight(parentWidget()->size()));
}

int BottomSheet::restingHeight() const
{
    return restingHeight(parentWidget()->size());
}

int BottomSheet::restingHeight(const QSize &window) const
{
    return m_heightShare ? qRound(*m_heightShare * window.height()) : startingHeight(window);
}

QRect BottomSheet::targetRect(const QSize &window) const
{
    const int height = m_dragStartY ? m_dragHeight : restingHeight(window);
    const int w = width(window);
    return QRect((window.width() - w) / 2, window.height() - height, w, height);
}

void BottomSheet::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && panel()->geometry().contains(at) && !isDismissing()) {
        m_dragStartY = qRound(event->globalPosition().y());
        m_dragStartHeight = panel()->height();
        m_dragHeight = m_dragStartHeight;
        event->accept();
        return;
    }
    ModalLayer::mousePressEvent(event);
}

void BottomSheet::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragStartY) {
        ModalLayer::mouseMoveEvent(event);
        return;
    }
    const int dragged = qRound(event->globalPosition().y()) - *m_dragStartY;
    m_dragHeight = qBound(0, m_dragStartHeight - dragged, upperBound());
    place();
    event->accept();
}

void BottomSheet::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragStartY) {
        ModalLayer::mouseReleaseEvent(event);
        return;
    }
    const int released = m_dragHeight;
    const int lower = lowerBound();
    m_dragStartY.reset();
    event->accept();
    if (released < lower && m_sheet.dragToDismiss) {
        dismiss();
        return;
    }
    if (released != m_dragStartHeight && windowHeight() > 0)
        m_heightShare = double(qBound(qMin(lower, upperBound()), released, upperBound())) / windowHeight();
    place();
}

} // namespace toolkit
