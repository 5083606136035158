#pragma once

#include <QList>
#include <QSizeF>
#include <QWidget>

#include <optional>

class AppbarLeadingImage;
class AppbarTitle;
class QHBoxLayout;

// The kit app bar: 78 v high, flat, with the leading image in a slot `leadingWidth` wide,
// the title right after it and the actions at the end. With the style `bgFill` it lies on
// the palette's page colour; without a style the screen behind shows through.
class CustomAppBar : public QWidget
{
    Q_OBJECT

public:
    enum class Style { bgFill };

    struct Options
    {
        std::optional<Style> styleType;
        qreal leadingWidth = 0;
        AppbarLeadingImage *leading = nullptr;
        AppbarTitle *title = nullptr;
        QList<QWidget *> actions;
    };

    explicit CustomAppBar(const Options &options, QWidget *parent = nullptr);

    std::optional<Style> styleType() const { return m_options.styleType; }
    AppbarLeadingImage *leading() const { return m_options.leading; }
    AppbarTitle *title() const { return m_options.title; }
    QList<QWidget *> actions() const { return m_options.actions; }

    // The size the bar asks for: the screen's width × 78 v.
    QSizeF preferredSize() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Options m_options;
    QWidget *m_leadingSlot = nullptr;
};
