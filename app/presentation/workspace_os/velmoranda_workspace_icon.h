#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

// The pictograms of the document workspace. The order picks the drawing: the fifteen module
// kinds (teams … parents) all draw the grey module folder.
enum class VelmorandaWorkspaceIconKind {
    home,
    recent,
    star,
    teams,
    players,
    trainers,
    matches,
    trainings,
    plans,
    tracker,
    testing,
    calendar,
    documents,
    video,
    reports,
    medical,
    chat,
    parents,
    folder,
    document,
    shortcut,
    note,
    menu,
    back,
    refresh,
    search,
    plus,
    grid,
    list,
    chevronRight,
    more,
    close,
    emptyFolder,
    bold,
    italic,
    heading,
    bullets,
    numbered,
    quote,
    save,
};

// Draws one pictogram on a 24-unit grid scaled to the shorter side of `size`, anchored at the
// painter's origin (a wide box keeps the drawing in its top-left square).
void paintWorkspaceIcon(QPainter &painter, QSizeF size, VelmorandaWorkspaceIconKind kind, const QColor &color,
                        const QColor &accentColor);

// A square pictogram in a main colour and an accent colour; it takes no input.
class VelmorandaWorkspaceIcon : public QWidget
{
    Q_OBJECT

public:
    VelmorandaWorkspaceIcon(VelmorandaWorkspaceIconKind kind, qreal size, const QColor &color,
                            const QColor &accentColor, QWidget *parent = nullptr);

    VelmorandaWorkspaceIconKind kind() const { return m_kind; }
    QColor color() const { return m_color; }
    QColor accentColor() const { return m_accentColor; }

    void setKind(VelmorandaWorkspaceIconKind kind);
    void setColors(const QColor &color, const QColor &accentColor);
    void setIconSize(qreal size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VelmorandaWorkspaceIconKind m_kind;
    QColor m_color;
    QColor m_accentColor;
};
