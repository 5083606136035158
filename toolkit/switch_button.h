#pragma once

#include <QAbstractButton>
#include <QColor>

class QVariantAnimation;

namespace toolkit {

// An on/off switch: a rounded track with a round thumb that slides to the right when on. It is
// a checkable button, so clicks, the space key and toggled() work as for any button.
class SwitchButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SwitchButton(QWidget *parent = nullptr);

    void setAccentColor(const QColor &color);
    QColor accentColor() const { return m_accent; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void slideThumb();

    QColor m_accent = QColor(0x00, 0xA7, 0x50);
    QVariantAnimation *m_slide = nullptr;
    double m_position = 0; // 0 off .. 1 on
};

} // namespace toolkit
