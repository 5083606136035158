#pragma once

#include "core/theme/text_style.h"
#include "toolkit/observable.h"

#include <QFrame>
#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QGraphicsEffect;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;

// Pieces the account pages (sign-in, registration and the profile pages) are built from.
namespace account_widgets {

// A label with a style of the typography, wrapping its text.
QLabel *styledLabel(const QString &text, const TextStyle &style, QWidget *parent = nullptr);

// A one-pixel line between panes; the page's style sheet colours it by its object name.
QFrame *divider(Qt::Orientation orientation, const QString &objectName);

// The soft slate shadow under a card: blur and downward offset in pixels, opacity 0..255.
QGraphicsEffect *softShadow(QWidget *owner, qreal blur, qreal offset, int alpha);

// A frameless area that scrolls its content up and down only, at the content's full width.
QScrollArea *verticalScrollArea(const QString &objectName, QWidget *parent = nullptr);

// Opens a page of the site ("terms", "privacy", ...) in the browser; says so in a notice over
// `context` when it cannot.
void openSitePage(QWidget *context, const QString &sitePath);

// A frame that takes all the width it is given, up to its maximum width.
class CappedWidth : public QFrame
{
public:
    using QFrame::QFrame;
    QSize sizeHint() const override;
};

// A text input of a form with its message line underneath: the editor shows the hint while
// empty, and is bound both ways to an editable text (when given). Checked only when its form
// asks; while its message shows, the editor carries the dynamic property "error".
class FormTextField : public QWidget
{
public:
    using Validator = std::function<QString(const QString &)>; // empty: the text passes

    struct Options
    {
        QString hint;
        Validator validator;
        int maxLines = 1;
        bool email = false;
        // Bound to the obscure flag: dots while it is set, and an eye button that flips it,
        // with the icon `eyeIcon` gives for the flag's value.
        toolkit::Observable<bool> *hidden = nullptr;
        std::function<QIcon(bool hidden)> eyeIcon;
        int minimumHeight = 46; // of a one-line editor
        std::optional<TextStyle> errorStyle; // the caption style in the error red when unset
    };

    FormTextField(const QString &objectName, toolkit::Observable<QString> *text, const Options &options,
                  QWidget *parent = nullptr);

    QString text() const;
    QLineEdit *lineEdit() const { return m_lineEdit; }
    QPlainTextEdit *plainTextEdit() const { return m_plainTextEdit; }
    QWidget *editor() const;
    QAction *eyeAction() const { return m_eye; }
    // The message under the field, empty when there is none.
    QString errorText() const;

    // Runs the check and shows its message under the field; true when the text passes.
    bool validate();

private:
    void showText(const QString &text);
    void refreshHidden();
    void setError(const QString &message);

    // The controller's values; they go with the controller, possibly before this field.
    QPointer<toolkit::Observable<QString>> m_text;
    QPointer<toolkit::Observable<bool>> m_hidden;
    Validator m_validator;
    std::function<QIcon(bool hidden)> m_eyeIcon;
    QLineEdit *m_lineEdit = nullptr;
    QPlainTextEdit *m_plainTextEdit = nullptr;
    QAction *m_eye = nullptr;
    QLabel *m_error = nullptr;
};

// A check box beside a rich text with links (the consent to the terms of use and the privacy
// policy). A click on the row outside the links runs toggle(); a link opens its page through
// `onLink` and toggles nothing. The text, its look and the box's own clicks are the owner's.
class LinkedCheckRow : public QWidget
{
public:
    LinkedCheckRow(int spacing, std::function<void(const QString &page)> onLink, QWidget *parent = nullptr);

    QCheckBox *box() const { return m_box; }
    QLabel *text() const { return m_text; }

protected:
    virtual void toggle() = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QCheckBox *m_box = nullptr;
    QLabel *m_text = nullptr;
    QString m_hoveredLink;
    std::function<void(const QString &)> m_onLink;
};

} // namespace account_widgets
