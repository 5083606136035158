#pragma once

#include "toolkit/back_guard.h"

#include <QPointer>
#include <QWidget>

#include <memory>

#include "presentation/splash_screen/controller/splash_controller.h"


// The branded waiting page: the product's mark in a round badge over its name. Its controller
// comes from the route's binding (or is its own when built outside a route) and starts on the
// first showing. Going back does not leave the page: it closes the application a second later.
class SplashScreen : public QWidget, public toolkit::BackGuard
{
    Q_OBJECT

public:
    explicit SplashScreen(QWidget *parent = nullptr);
    ~SplashScreen() override;

    SplashController *controller() const { return m_controller; }

    bool takeBackRequest() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<SplashController> m_ownController;
    QPointer<SplashController> m_controller;
};
