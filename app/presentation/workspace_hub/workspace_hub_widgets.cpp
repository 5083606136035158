#include "presentation/workspace_hub/workspace_hub_widgets.h"

#include "widgets/custom_image_view.h"

#include <QPainter>
#include <QPainterPath>

namespace workspace_hub_widgets {

QColor brandGreen() { return QColor(0x0E, 0x79, 0x5D); }
QColor darkGreen() { return QColor(0x0B, 0x5E, 0x48); }
QColor paleGreen() { return QColor(0xE7, 0xF4, 0xEE); }
QColor amber() { return QColor(0xB4, 0x53, 0x09); }
QColor red() { return QColor(0xD9, 0x2D, 0x20); }
QColor grey() { return QColor(0x6B, 0x72, 0x80); }

namespace {

constexpr qreal dotDiameters[] = {3.4, 4.4, 5.4, 6.4};
constexpr qreal dotOpacities[] = {0.32, 0.55, 0.78, 1.0};
constexpr qreal dotGap = 3.2;

QSizeF dotsSize(qreal scale)
{
    qreal width = 3 * dotGap * scale;
    for (qreal diameter : dotDiameters)
        width += diameter * scale;
    return {width, dotDiameters[3] * scale};
}

void paintDots(QPainter &painter, const QPointF &centre, const QColor &color, qreal scale)
{
    const QSizeF size = dotsSize(scale);
    qreal x = centre.x() - size.width() / 2;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        const qreal diameter = dotDiameters[i] * scale;
        QColor dot = color;
        dot.setAlphaF(dotOpacities[i]);
        painter.setBrush(dot);
        painter.drawEllipse(QRectF(x, centre.y() - diameter / 2, diameter, diameter));
        x += diameter + dotGap * scale;
    }
}

} // namespace

BrandDots::BrandDots(QColor color, qreal scale, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_scale(scale)
{
    setFixedSize(dotsSize(scale).toSize() + QSize(2, 2));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BrandDots::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintDots(painter, QRectF(rect()).center(), m_color, m_scale);
}

IdentityImage::IdentityImage(const QString &url, int size, bool circular, QWidget *parent)
    : QWidget(parent)
    , m_circular(circular)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QString address = url.trimmed();
    if (address.isEmpty())
        return;
    CustomImageView::Options options;
    options.width = size;
    options.height = size;
    options.fit = BoxFit::cover;
    options.radius = circular ? size / 2.0 : 11.0;
    m_picture = new CustomImageView(address, options, this);
    m_picture->setGeometry(rect());
    connect(m_picture, &CustomImageView::loadStateChanged, this, [this](CustomImageView::LoadState state) {
        if (state == CustomImageView::LoadState::failed)
            m_picture->hide();
        update();
    });
}

bool IdentityImage::showsFallback() const
{
    return !m_picture || m_picture->isHidden();
}

void IdentityImage::setSide(int size)
{
    setFixedSize(size, size);
    if (!m_picture)
        return;
    CustomImageView::Options options = m_picture->options();
    options.width = size;
    options.height = size;
    options.radius = m_circular ? size / 2.0 : 11.0;
    m_picture->setOptions(options);
    m_picture->setGeometry(rect());
}

void IdentityImage::paintEvent(QPaintEvent *)
{
    if (!showsFallback())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = m_circular ? width() / 2.0 : 11.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(paleGreen());
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    paintDots(painter, QRectF(rect()).center(), darkGreen(), 1.0);
}

} // namespace workspace_hub_widgets
