#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QToolButton;

// A light green one-message banner above a tracker view: an information mark, the message
// (plain text, at most three lines, the last cut with an ellipsis) and a close button that
// runs `onClose`.
class TrackerStatusNotice : public QFrame
{
    Q_OBJECT

public:
    TrackerStatusNotice(QString message, std::function<void()> onClose, QWidget *parent = nullptr);

    QString message() const { return m_message; }
    // The text as it is drawn at the current width.
    QString displayedText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshText();

    QString m_message;
    QLabel *m_text = nullptr;
};
