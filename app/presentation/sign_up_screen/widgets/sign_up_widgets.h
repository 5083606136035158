#pragma once

#include "toolkit/observable.h"

#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRectF;
class QPainter;
struct TextStyle;

// The pieces that the sign-up page and its club dialog are built from.
namespace sign_up_screen_detail {

inline const QColor accent{0x0E, 0x79, 0x5D};
inline const QColor paleAccent{0xE7, 0xF4, 0xEE};
inline const QColor lightAccent{0xB9, 0xDF, 0xCE};
inline const QColor fieldFill{0xF5, 0xFB, 0xF8};
inline const QColor pageGrey{0xF3, 0xF5, 0xF7};
inline const QColor hairline{0xE6, 0xE8, 0xEC};
inline const QColor errorRed{0xD9, 0x2D, 0x20};

// Outlined icons of the page, drawn in a unit square.
enum class Glyph {
    Football,
    Whistle,
    Family,
    VerifiedUser,
    Organisation,
    ChevronRight,
    Groups,
    Calendar,
    Statistics,
    Eye,
    EyeOff,
    Close,
    ArrowDown,
};

void paintGlyph(QPainter &painter, const QRectF &box, Glyph glyph, const QColor &color);
QIcon glyphIcon(Glyph glyph, const QColor &color);

// A glyph on a rounded square badge.
class GlyphBadge : public QWidget
{
public:
    struct Look
    {
        QColor fill = paleAccent;
        QColor border = lightAccent;
        QColor glyph = accent;
        qreal glyphShare = 0.52; // of the side
    };

    GlyphBadge(Glyph glyph, int side, QWidget *parent = nullptr);
    GlyphBadge(Glyph glyph, int side, const Look &look, QWidget *parent = nullptr);

    Glyph glyph() const { return m_glyph; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Glyph m_glyph;
    Look m_look;
};

// The brand: the football badge and the word mark "VELMORANDA".
QWidget *brand(bool compact);

// A label with a style of the typography, wrapping its text.
QLabel *styledLabel(const QString &text, const TextStyle &style, QWidget *parent = nullptr);

// A one-pixel line between panes.
QFrame *divider(Qt::Orientation orientation);

// A frame that takes all the width it is given, up to its maximum width.
class CappedWidth : public QFrame
{
public:
    using QFrame::QFrame;
    QSize sizeHint() const override;
};

// A frame that runs an action when clicked.
class ClickableFrame : public QFrame
{
public:
    explicit ClickableFrame(std::function<void()> onClick, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void()> m_onClick;
};

// The full-width action button of a form: white label on the accent colour.
class FormButton : public QPushButton
{
public:
    FormButton(const QString &text, int height, QWidget *parent = nullptr);
};

// A text input of the page: a filled field on a very light green with a rounded border
// (light green at rest, accent when focused, red while its message shows), bound both ways
// to an editable text of the controller. Checked only when its form asks.
class SignUpTextField : public QWidget
{
public:
    using Validator = std::function<QString(const QString &)>; // empty: the text passes

    struct Options
    {
        QString hint;
        Validator validator;
        int maxLines = 1;
        bool email = false;
        // Bound to the obscure flag: dots while it is set, and an eye button that flips it.
        toolkit::Observable<bool> *hidden = nullptr;
    };

    SignUpTextField(const QString &objectName, toolkit::Observable<QString> *text, const Options &options,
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
    QLineEdit *m_lineEdit = nullptr;
    QPlainTextEdit *m_plainTextEdit = nullptr;
    QAction *m_eye = nullptr;
    QLabel *m_error = nullptr;
};

// The consent to the terms of use and the privacy policy: a check box bound to a flag and
// the text with the two links. A click on the row outside the links flips the flag; a link
// opens its page ("terms" or "privacy") and leaves the flag as it was.
class ConsentRow : public QWidget
{
public:
    ConsentRow(const QString &objectName, toolkit::Observable<bool> *accepted,
               std::function<void(const QString &page)> onLink, QWidget *parent = nullptr);

    QCheckBox *box() const { return m_box; }
    QLabel *text() const { return m_text; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void refresh();
    void toggle();

    QPointer<toolkit::Observable<bool>> m_accepted;
    std::function<void(const QString &)> m_onLink;
    QCheckBox *m_box = nullptr;
    QLabel *m_text = nullptr;
    QString m_hoveredLink;
};

// The page's style sheet: inputs, cards, panes and dividers.
QString pageStyleSheet();

} // namespace sign_up_screen_detail
