#pragma once

#include "presentation/splash_screen/models/splash_model.h"

#include <QObject>

namespace toolkit {
class ClockTimer;
}

// Leads from the splash on: 3 s after start it reads the signed-in and intro flags, 3 s later
// it asks for the login screen (replacing every route) when either is set, else for the home
// container on top. Both waits run on the process clock and stop with the controller, which
// lives as long as its route: a splash that was left navigates nowhere.
class SplashController : public QObject
{
    Q_OBJECT

public:
    explicit SplashController(SplashModel model = {});

    // Starts the waits; a second call does nothing.
    void start();
    bool isStarted() const { return m_started; }

Q_SIGNALS:
    void replaceAllRequested(const QString &route);
    void pushRequested(const QString &route);

private:
    void readFlags();
    void leave();

    SplashModel m_model;
    toolkit::ClockTimer *m_firstWait = nullptr;
    toolkit::ClockTimer *m_secondWait = nullptr;
    bool m_started = false;
    bool m_isSignIn = false;
    bool m_isIntro = true;
};
