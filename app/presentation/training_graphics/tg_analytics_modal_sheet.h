#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// A side panel of the annotation overlay shown as a modal layer over the whole window: a
// tinted barrier that closes it when tapped (or on Escape), and the panel sliding in from the
// right while it fades in. The owner connects the panel's own results and calls dismiss().
class TgAnalyticsModalSheet : public QWidget
{
    Q_OBJECT

public:
    // Where the panel lies in a window of the given size.
    using Placement = std::function<QRect(const QSize &window, const QWidget &panel)>;

    static constexpr int animationMs = 220;

    // Shows `panel` over the window of `anchor`; the sheet takes the panel over and deletes
    // itself once it has left.
    static TgAnalyticsModalSheet *open(QWidget *anchor, QWidget *panel, const QString &barrierLabel,
                                       Placement placement);

    QWidget *panel() const { return m_panel; }
    bool isDismissing() const { return m_dismissing; }

public Q_SLOTS:
    // Starts leaving; emits dismissed() the first time.
    void dismiss();

Q_SIGNALS:
    // The sheet started to leave, for whatever reason (barrier, Escape or dismiss()).
    void dismissed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TgAnalyticsModalSheet(QWidget *window, QWidget *panel, const QString &barrierLabel, Placement placement);
    void place();
    void setProgress(double t);

    QPointer<QWidget> m_window;
    QWidget *m_panel = nullptr;
    Placement m_placement;
    QGraphicsOpacityEffect *m_fade = nullptr;
    QVariantAnimation *m_animation = nullptr;
    double m_progress = 0;
    bool m_dismissing = false;
    bool m_barrierPressed = false;
};
