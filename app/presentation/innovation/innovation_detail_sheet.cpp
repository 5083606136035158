#include "presentation/innovation/innovation_detail_sheet.h"

#include "core/theme/app_typography.h"
#include "toolkit/bottom_sheet.h"
#include "toolkit/plain_label.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Server values, shown as they came and selectable.
QLabel *valueLabel(const QString &text, const QString &objectName, QWidget *parent)
{
    QLabel *label = toolkit::plainLabel(text, objectName, parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

InnovationDetailView::InnovationDetailView(const innovation_texts::Detail &detail, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"innovationDetail"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(8);
    auto *title = valueLabel(detail.title, u"innovationDetailTitle"_s, this);
    AppTypography::sectionTitle().applyTo(title);
    layout->addWidget(title);
    for (const QString &line : detail.lines)
        layout->addWidget(valueLabel(line, u"innovationDetailLine"_s, this));
    if (detail.body) {
        auto *divider = new QFrame(this);
        divider->setFrameShape(QFrame::HLine);
        layout->addWidget(divider);
        layout->addWidget(valueLabel(*detail.body, u"innovationDetailBody"_s, this));
        layout->addSpacing(12);
    }
    layout->addStretch();
}

QCoro::Task<> InnovationDetailSheet::show(QWidget *anchor, InnovationKind kind, innovation_texts::Detail detail)
{
    toolkit::BottomSheetOptions options;
    options.objectName = u"innovationDetailSheet"_s;
    QWidget *body = new InnovationDetailView(detail);
    if (kind == InnovationKind::Plan) {
        options.heightShare = 0.6;
        options.minHeightShare = 0.4;
        options.maxHeightShare = 0.9;
        // The plan's text can be long: it scrolls inside the sheet.
        auto *scroll = new QScrollArea();
        scroll->setObjectName(u"innovationDetailScroll"_s);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(body);
        body = scroll;
    }
    // The texts can be selected, so the sheet is dragged by a handle above them.
    auto *content = new QWidget();
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(0);
    auto *handle = new QFrame(content);
    handle->setObjectName(u"innovationDetailHandle"_s);
    handle->setFixedSize(36, 4);
    handle->setStyleSheet(u"background: #D1D5DB; border-radius: 2px;"_s);
    layout->addWidget(handle, 0, Qt::AlignHCenter);
    layout->addWidget(body, 1);
    co_await toolkit::BottomSheet::show(anchor, content, options);
}
