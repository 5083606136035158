#pragma once

#include <QFrame>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The side panel in which a text label or an episode note of the annotation overlay is typed.
// A note shows the frozen time it is stamped with and takes several lines (Enter starts a new
// line); a text is a short caption that Enter adds at once. The panel only reports: its owner
// closes it and places the element.
class TgAnalyticsTextEntryPanel : public QFrame
{
    Q_OBJECT

public:
    TgAnalyticsTextEntryPanel(bool isNote, QString elapsedLabel, QWidget *parent = nullptr);

    bool isNote() const { return m_isNote; }
    const QString &elapsedLabel() const { return m_elapsedLabel; }
    QString text() const;

    // The clipboard's plain text replaces the selected range, or goes in at the caret; the
    // caret ends right after it. An empty clipboard changes nothing.
    void pasteFromClipboard();

    // At the window's right edge, 12 from its sides, 280 to 460 wide.
    static QRect placement(const QSize &window, const QWidget &panel);

Q_SIGNALS:
    // Closed without a result (close button, "Отмена").
    void closeRequested();
    // Closed with the entered text, trimmed (it may be empty).
    void submitted(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void submit();
    void fitInputHeight();

    bool m_isNote;
    QString m_elapsedLabel;
    QPlainTextEdit *m_input = nullptr;
    int m_minLines = 2;
    int m_maxLines = 6;
};
