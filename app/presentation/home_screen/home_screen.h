#pragma once

#include <QWidget>

class QVariantAnimation;

// The home tab of the home container. It has no content of its own: once shown it takes a
// signed-in user to the personal cabinet and anyone else to the login screen, replacing
// every route.
class HomeScreen : public QWidget
{
    Q_OBJECT

public:
    explicit HomeScreen(QWidget *parent = nullptr);
    ~HomeScreen() override;

    // The page that stands for the personal cabinet of `userId`, seen by that user.
    static QWidget *buildPersonalCabinet(qint64 userId);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void forward();

    bool m_forwardQueued = false;
    qreal m_angle = 0;
    QVariantAnimation *m_spin = nullptr;
};
