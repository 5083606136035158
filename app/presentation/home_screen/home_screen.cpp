#include "presentation/home_screen/home_screen.h"

#include "core/utils/pref_utils.h"
#include "presentation/my_profile_screen/my_profile_screen.h"
#include "toolkit/navigator.h"

#include <QDebug>
#include <QPainter>
#include <QVariantAnimation>

namespace {

const QColor progressGreen(0x4C, 0xAF, 0x50);

const char *const loginRoute = "/login_screen";
const char *const personalCabinetRoute = "/my_profile_screen";

} // namespace

HomeScreen::HomeScreen(QWidget *parent)
    : QWidget(parent)
    , m_spin(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("homeScreen"));
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(1000);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        update();
    });
}

HomeScreen::~HomeScreen() = default;

QWidget *HomeScreen::buildPersonalCabinet(qint64 userId)
{
    return new MyProfileScreen(userId, false);
}

void HomeScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_spin->start();
    if (m_forwardQueued)
        return;
    m_forwardQueued = true;
    // After the frame that shows this page; the call is dropped when the page is gone by then.
    QMetaObject::invokeMethod(this, &HomeScreen::forward, Qt::QueuedConnection);
}

void HomeScreen::forward()
{
    if (!isVisible())
        return;
    auto *navigator = toolkit::Navigator::of(this);
    if (!navigator) {
        qDebug().noquote() << "[HOME] no navigator to leave the home tab";
        return;
    }
    const qint64 userId = PrefUtils::getUserId().value_or(0);
    if (userId <= 0) {
        navigator->offAllNamed(QString::fromLatin1(loginRoute));
        return;
    }
    navigator->offAll(buildPersonalCabinet(userId), QString::fromLatin1(personalCabinetRoute));
}

void HomeScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    const QRectF ring(width() / 2.0 - 18, height() / 2.0 - 18, 36, 36);
    painter.setPen(QPen(progressGreen, 4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(ring, int(-m_angle * 16), 270 * 16);
}
