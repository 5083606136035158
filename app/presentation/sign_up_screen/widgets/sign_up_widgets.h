#pragma once

#include "presentation/account_widgets/account_widgets.h"
#include "toolkit/observable.h"

#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QRectF;
class QPainter;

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

using account_widgets::CappedWidth;
using account_widgets::FormTextField;
using account_widgets::styledLabel;

// A one-pixel line between panes.
QFrame *divider(Qt::Orientation orientation);

// The eye of a password field: an open eye offers to show the hidden text, a crossed-out one
// to hide it again.
QIcon passwordEyeIcon(bool hidden);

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

// The consent to the terms of use and the privacy policy: a check box bound to a flag and
// the text with the two links. A click on the row outside the links flips the flag; a link
// opens its page ("terms" or "privacy") and leaves the flag as it was.
class ConsentRow : public account_widgets::LinkedCheckRow
{
public:
    ConsentRow(const QString &objectName, toolkit::Observable<bool> *accepted,
               std::function<void(const QString &page)> onLink, QWidget *parent = nullptr);

protected:
    void toggle() override;

private:
    void refresh();

    QPointer<toolkit::Observable<bool>> m_accepted;
};

// The page's style sheet: inputs, cards, panes and dividers.
QString pageStyleSheet();

} // namespace sign_up_screen_detail
