#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QFrame;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QVariantAnimation;

// Three 6 px dots in a row, 4 px apart: the middle one accent green, the outer ones pale green.
class WorkspaceBrandDots : public QWidget
{
    Q_OBJECT

public:
    explicit WorkspaceBrandDots(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A 3 by 3 grid of dots counted row by row from 0: the lit ones accent green, the others pale;
// on a pale circle when asked.
class WorkspaceDotGridMark : public QWidget
{
    Q_OBJECT

public:
    WorkspaceDotGridMark(int size, QList<int> litDots, bool onCircle, QWidget *parent = nullptr);

    QList<int> litDots() const { return m_lit; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<int> m_lit;
    bool m_onCircle;
};

// One folder row of a project: a mark, the title on one line (with the brand dots beside it
// when asked), the description on one line and a chevron; the whole row is one button. With
// hover on, the row turns pale grey-green under the pointer over 120 ms.
class WorkspaceProjectTile : public QAbstractButton
{
    Q_OBJECT

public:
    WorkspaceProjectTile(QWidget *mark, const QString &title, const QString &description, bool brandDots, bool hover,
                         QWidget *parent = nullptr);

    void setCompact(bool compact);
    bool isHovered() const { return m_hovered; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovered(bool hovered);

    bool m_hoverEnabled;
    bool m_hovered = false;
    qreal m_hoverLevel = 0;
    QVariantAnimation *m_hoverAnimation = nullptr;
};

// A label of one line that ends in an ellipsis when the text is longer than its width.
class WorkspaceElidedLabel : public QWidget
{
    Q_OBJECT

public:
    explicit WorkspaceElidedLabel(const QString &text = {}, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// Small pieces the project screens lay out alike.
namespace workspace_project_parts {

// A thin horizontal rule.
QFrame *rule(QWidget *parent);
// The 30 px bar under the folders with a top rule: `count` at the left, `mark` at the right.
QWidget *footer(const QString &count, const QString &mark, QWidget *parent);
// The header's 32 px back button with its arrow; the caller connects it.
QToolButton *backButton(const QString &objectName, QWidget *parent);
// The header's height, margins and spacing: 62 px high when compact, `fullHeight` otherwise.
void applyHeaderMode(QWidget *header, bool compact, int fullHeight);

// A frameless scroll area whose body lists the folders top to bottom.
struct FolderList
{
    QScrollArea *scroll = nullptr;
    QWidget *body = nullptr;
    QVBoxLayout *rows = nullptr;
};
FolderList folderList(QWidget *parent);

} // namespace workspace_project_parts
