#pragma once

#include "core/expantiontile/src/types/expansion_tile_item.h"

#include <QWidget>

class QLabel;

namespace toolkit {
class ClockTimer;
}

// A header row ("expansionTileHeader") that opens and closes a block of children below it
// ("expansionTileChildren") over 200 ms. The block is built when the tile opens and dropped
// once it has closed; a tap while it moves turns it back from where it stands. Whether it is
// open is kept in its page's state store under the tile's identifier, so a tile built again
// within the page starts as it was left.
class ExpansionTileCustom : public QWidget
{
    Q_OBJECT

public:
    explicit ExpansionTileCustom(ExpansionTileItem values, QWidget *parent = nullptr);
    ~ExpansionTileCustom() override;

    bool isExpanded() const { return m_expanded; }
    // The animation's own value: 0 closed, 1 open.
    qreal animationValue() const { return m_value; }
    // The shown fraction of the children block's height.
    qreal heightFactor() const;
    // The arrow's rotation in turns: 0 closed, 0.5 open.
    qreal iconTurns() const;
    QColor headerColor() const;
    QColor iconColor() const;
    bool areChildrenBuilt() const { return m_childrenBlock != nullptr; }

Q_SIGNALS:
    void expansionChanged(bool expanded);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct ColorRange
    {
        QColor begin;
        QColor end;
    };

    void restoreFromPage();
    void toggle();
    void runTo(qreal target);
    void step();
    void apply();
    void buildChildren();
    void dropChildren();
    void placeChildren();
    void readThemeColors();

    ExpansionTileItem m_values;
    bool m_expanded = false;
    bool m_restored = false;
    qreal m_value = 0;
    qreal m_runFrom = 0;
    qreal m_runTarget = 0;
    qint64 m_runStartMs = 0;
    ColorRange m_headerRange;
    ColorRange m_iconRange;
    QWidget *m_header = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_arrow = nullptr;
    QWidget *m_childrenClip = nullptr;
    QWidget *m_childrenBlock = nullptr;
    toolkit::ClockTimer *m_frames = nullptr;
};
