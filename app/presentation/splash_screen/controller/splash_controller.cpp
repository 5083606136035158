#include "presentation/splash_screen/controller/splash_controller.h"

#include "core/utils/pref_utils.h"
#include "toolkit/clock.h"

#include <QDebug>

using namespace std::chrono_literals;

SplashController::SplashController(SplashModel model)
    : m_model(model)
    , m_firstWait(toolkit::Clock::instance().createTimer(this))
    , m_secondWait(toolkit::Clock::instance().createTimer(this))
{
    m_firstWait->setSingleShot(true);
    m_secondWait->setSingleShot(true);
    connect(m_firstWait, &toolkit::ClockTimer::timeout, this, &SplashController::readFlags);
    connect(m_secondWait, &toolkit::ClockTimer::timeout, this, &SplashController::leave);
}

void SplashController::start()
{
    if (m_started)
        return;
    m_started = true;
    m_firstWait->start(3s);
}

void SplashController::readFlags()
{
    qDebug().noquote() << "themedata is ======== " + PrefUtilsInstanceCompat::getThemeData();
    m_isSignIn = PrefUtils::getIsSignIn();
    m_isIntro = PrefUtils::getIsIntro();
    m_secondWait->start(3s);
}

void SplashController::leave()
{
    qDebug().noquote() << "is intro ====== " + QVariant(m_isIntro).toString();
    qDebug().noquote() << "isSignIn ====== " + QVariant(m_isSignIn).toString();
    if (m_isIntro || m_isSignIn)
        Q_EMIT replaceAllRequested(QStringLiteral("/login_screen"));
    else
        Q_EMIT pushRequested(QStringLiteral("/home_container_screen"));
}
