#pragma once

#include <QColor>
#include <QFrame>

#include <chrono>

class QLabel;

namespace toolkit {

class ClockTimer;

struct SnackBarStyle
{
    enum class Position { Top, Bottom };

    Position position = Position::Top;
    std::chrono::milliseconds duration{3000};
    int margin = 16; // from the window's edges
    QColor background = QColor(0x32, 0x32, 0x32);
    QColor foreground = Qt::white;
};

// A transient notice with a title and a message over the top (or bottom) of the window.
// A newer notice replaces the one on screen.
class SnackBar : public QFrame
{
    Q_OBJECT

public:
    static SnackBar *show(QWidget *context, const QString &title, const QString &message,
                          const SnackBarStyle &style = {});
    // A notice with a title at the top of the window for 3 s.
    static SnackBar *notice(QWidget *context, const QString &title, const QString &message);
    // A one-line message bar at the bottom of the window for 4 s.
    static SnackBar *messageBar(QWidget *context, const QString &message);

    // The notice currently shown in the window of `context`, or null.
    static SnackBar *current(const QWidget *context);

    QString title() const;
    QString message() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SnackBar(QWidget *window, const QString &title, const QString &message, const SnackBarStyle &style);
    void place();

    SnackBarStyle m_style;
    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    ClockTimer *m_timer = nullptr;
};

} // namespace toolkit
