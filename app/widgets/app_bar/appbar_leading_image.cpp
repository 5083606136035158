#include "widgets/app_bar/appbar_leading_image.h"

#include "core/utils/size_utils.h"
#include "theme/theme_helper.h"
#include "toolkit/navigator.h"
#include "widgets/custom_image_view.h"

#include <QPainter>
#include <QVBoxLayout>

AppbarLeadingImage::AppbarLeadingImage(QStringView imagePath, const QMargins &margin, QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("appbarLeadingImage"));
    setCursor(Qt::PointingHandCursor);
    const qreal side = ResponsiveExtension::adaptSize(24);
    m_image = new CustomImageView(imagePath,
                                  CustomImageView::Options{
                                      .height = side,
                                      .width = side,
                                      .color = appTheme().black900(),
                                      .fit = BoxFit::contain,
                                  },
                                  this);
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin);
    layout->addWidget(m_image, 0, Qt::AlignLeft | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(this, &QAbstractButton::clicked, this, [this] {
        if (toolkit::Navigator *navigator = toolkit::Navigator::of(this))
            navigator->pop();
    });
}

void AppbarLeadingImage::paintEvent(QPaintEvent *)
{
    if (!m_hovered && !isDown())
        return;
    // The ink under the pointer: a light shade round the image.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, isDown() ? 31 : 15));
    const QRectF around = QRectF(m_image->geometry()).adjusted(-6, -6, 6, 6);
    painter.drawEllipse(around);
}

void AppbarLeadingImage::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void AppbarLeadingImage::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}
