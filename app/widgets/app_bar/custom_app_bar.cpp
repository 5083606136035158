#include "widgets/app_bar/custom_app_bar.h"

#include "core/utils/size_utils.h"
#include "theme/theme_helper.h"
#include "widgets/app_bar/appbar_leading_image.h"
#include "widgets/app_bar/appbar_title.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

qreal barHeight()
{
    return ResponsiveExtension::v(78);
}

} // namespace

CustomAppBar::CustomAppBar(const Options &options, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
{
    setObjectName(QStringLiteral("customAppBar"));
    setFixedHeight(qRound(barHeight()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_leadingSlot = new QWidget(this);
    m_leadingSlot->setObjectName(QStringLiteral("appBarLeadingSlot"));
    m_leadingSlot->setFixedWidth(qRound(m_options.leadingWidth));
    auto *slotLayout = new QHBoxLayout(m_leadingSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    if (m_options.leading)
        slotLayout->addWidget(m_options.leading, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_leadingSlot);

    if (m_options.title)
        row->addWidget(m_options.title, 0, Qt::AlignVCenter);
    row->addStretch(1);
    for (QWidget *action : std::as_const(m_options.actions))
        row->addWidget(action, 0, Qt::AlignVCenter);
}

QSizeF CustomAppBar::preferredSize() const
{
    return QSizeF(ResponsiveExtension::mediaQueryData().size.width(), barHeight());
}

QSize CustomAppBar::sizeHint() const
{
    return preferredSize().toSize();
}

void CustomAppBar::paintEvent(QPaintEvent *)
{
    if (m_options.styleType != Style::bgFill)
        return;
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), barHeight()), appTheme().bgColor());
}
