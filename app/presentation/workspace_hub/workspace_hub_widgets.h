#pragma once

#include <QColor>
#include <QWidget>

class CustomImageView;

// The small views of the hub: its colours, the brand dots, the card picture with its brand
// fallback, and plain text labels.
namespace workspace_hub_widgets {

// The hub's colours.
QColor brandGreen();
QColor darkGreen();
QColor paleGreen();
QColor amber();
QColor red();
QColor grey();

// Four dots of growing size and strength; `scale` is 1.18 large, 0.72 small, else 1.
class BrandDots : public QWidget
{
public:
    BrandDots(QColor color, qreal scale, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    qreal m_scale;
};

// A picture of `size` clipped to a circle or a rounded square; without an address, or when
// the picture cannot be loaded, a pale green tile with the brand dots.
class IdentityImage : public QWidget
{
public:
    IdentityImage(const QString &url, int size, bool circular, QWidget *parent = nullptr);
    bool showsFallback() const;
    void setSide(int size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CustomImageView *m_picture = nullptr;
    bool m_circular;
};

} // namespace workspace_hub_widgets
