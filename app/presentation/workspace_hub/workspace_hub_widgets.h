#pragma once

#include "presentation/workspace_hub/workspace_hub_texts.h"

#include <QFrame>
#include <QWidget>

#include <functional>

class CustomImageView;
class QLabel;

// The small views the hub's cards share: the brand dots, the card picture with its brand
// fallback, the card frame and the plain choice card.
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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CustomImageView *m_picture = nullptr;
    bool m_circular;
};

// The frame of every hub card: white with a thin border and a coloured bar on the left in
// the wide form, a light grey tile in the compact form. A click anywhere runs `onTap`.
class CardFrame : public QFrame
{
public:
    CardFrame(bool compact, QColor barColor, QWidget *parent = nullptr);
    void setOnTap(std::function<void()> onTap);
    void setBarColor(QColor color);
    bool compact() const { return m_compact; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_compact;
    QColor m_barColor;
    std::function<void()> m_onTap;
};

// A text label that shows outside text as plain text.
QLabel *plainLabel(const QString &text, QWidget *parent = nullptr);

// A plain choice card: picture, title, subtitle and brand dots; a tap runs `onTap`.
CardFrame *choiceCard(const HubCardData &data, bool compact, std::function<void()> onTap);

} // namespace workspace_hub_widgets
