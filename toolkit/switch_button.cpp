#include "toolkit/switch_button.h"

#include <QPainter>
#include <QVariantAnimation>

namespace toolkit {

namespace {

constexpr int trackWidth = 44;
constexpr int trackHeight = 24;
constexpr int thumbInset = 3;
constexpr int slideMs = 120;
const QColor offTrack(0xC7, 0xCC, 0xD1);

} // namespace

SwitchButton::SwitchButton(QWidget *parent)
    : QAbstractButton(parent)
    , m_slide(new QVariantAnimation(this))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_slide->setDuration(slideMs);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_position = value.toDouble();
        update();
    });
}

void SwitchButton::setAccentColor(const QColor &color)
{
    m_accent = color;
    update();
}

QSize SwitchButton::sizeHint() const
{
    return {trackWidth, trackHeight};
}

void SwitchButton::checkStateSet()
{
    slideThumb();
}

void SwitchButton::nextCheckState()
{
    QAbstractButton::nextCheckState();
    slideThumb();
}

void SwitchButton::slideThumb()
{
    const double target = isChecked() ? 1.0 : 0.0;
    m_slide->stop();
    if (!isVisible()) {
        m_position = target;
        update();
        return;
    }
    m_slide->setStartValue(m_position);
    m_slide->setEndValue(target);
    m_slide->start();
}

void SwitchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(0, 0, trackWidth, trackHeight).translated((width() - trackWidth) / 2.0,
                                                                         (height() - trackHeight) / 2.0);
    QColor fill = isChecked() ? m_accent : offTrack;
    if (!isEnabled())
        fill.setAlphaF(0.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, trackHeight / 2.0, trackHeight / 2.0);
    const double diameter = trackHeight - 2 * thumbInset;
    const double travel = trackWidth - 2 * thumbInset - diameter;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(track.left() + thumbInset + m_position * travel, track.top() + thumbInset, diameter,
                               diameter));
}

} // namespace toolkit
