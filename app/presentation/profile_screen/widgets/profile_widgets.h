#pragma once

#include "presentation/profile_screen/widgets/profile_glyphs.h"
#include "theme/app_decoration.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFrame>
#include <QLabel>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QPushButton;
class QVBoxLayout;

// Building blocks shared by the profile tab and the profile settings screen.
namespace profile_screen_detail {

// A label with a style of the typography, on one line unless told to wrap.
QLabel *styledLabel(const QString &text, const TextStyle &style, QWidget *parent = nullptr);

// A white card with rounded corners, a light border and the tab's soft shadow.
class ProfileCard : public QFrame
{
public:
    explicit ProfileCard(qreal radius = 22, bool shadow = true, QWidget *parent = nullptr);

    QVBoxLayout *column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BoxDecoration m_decoration;
    QVBoxLayout *m_column = nullptr;
};

// A label that keeps its whole text and draws as many lines as it may, the last one cut
// with an ellipsis.
class ElidedLabel : public QLabel
{
public:
    ElidedLabel(const QString &text, int maxLines, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_maxLines > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int lineCountFor(int width) const;

    int m_maxLines;
};

// A whole surface that reacts to a tap: it holds its own layout of labels and icons, and
// draws a rounded fill and border.
class TapTile : public QAbstractButton
{
public:
    explicit TapTile(QWidget *parent = nullptr);

    void setFill(const QColor &fill) { m_fill = fill; update(); }
    void setBorder(const QColor &border) { m_border = border; update(); }
    void setRadius(qreal radius) { m_radius = radius; update(); }
    QColor fill() const { return m_fill; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill = Qt::transparent;
    QColor m_border = Qt::transparent;
    qreal m_radius = 14;
};

// A rounded square holding an icon on a tinted background.
class IconBox : public QFrame
{
public:
    IconBox(ProfileGlyph glyph, const QColor &iconColor, const QColor &background, const QColor &border, int side,
            QWidget *parent = nullptr);

    ProfileGlyphView *glyph() const { return m_glyph; }
    QColor iconColor() const;
    void setColors(const QColor &iconColor, const QColor &background, const QColor &border);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProfileGlyphView *m_glyph;
    QColor m_background;
    QColor m_border;
};

// A small capsule with one line of text.
class Pill : public QFrame
{
public:
    Pill(const QString &text, const QColor &foreground, const QColor &background, int maxTextWidth,
         QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ElidedLabel *m_label;
    QColor m_background;
};

// The pale red square with a red icon at the top of the logout and deletion prompts.
QWidget *dangerIconBadge(ProfileGlyph glyph);

// The deletion sheet: a warning, the confirmation the user must tick, and "Удалить", which
// stays disabled until the confirmation is given. The confirmation starts cleared each time.
class DeleteAccountSheet : public QDialog
{
    Q_OBJECT

public:
    explicit DeleteAccountSheet(QWidget *parent);

    bool isConfirmed() const { return m_confirmed; }

    // Opens the sheet at the bottom of the window of `parent`; true when "Удалить" was pressed.
    static QCoro::Task<bool> ask(QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setConfirmed(bool confirmed);
    void place();

    bool m_confirmed = false;
    QCheckBox *m_box = nullptr;
    QWidget *m_row = nullptr;
    QPushButton *m_delete = nullptr;
};

// The logout of the profile pages. Asks first, one prompt at a time: `asked` is the page's
// flag for an open prompt. On "Выйти" it ends the session on this device and opens the login
// page, or tells the user that it could not.
QCoro::Task<> confirmLogout(QWidget *page, bool *asked);

} // namespace profile_screen_detail
