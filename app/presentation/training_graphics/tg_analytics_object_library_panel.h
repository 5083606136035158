#pragma once

#include "presentation/training_graphics/tg_analytics_object_library.h"

#include <QFrame>
#include <QVariantMap>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QScrollArea;

// The side panel from which the annotation toolbar picks what the stamp tool places: the
// team's roster as player tokens, the tactical props and the board's stamp images, filtered
// by a category chip and a search text. A tapped card reports its record; the panel's owner
// closes it.
//
// Object names: "tgAnalyticsObjectSearch" (search field), "tgAnalyticsObjectCategory" (each
// category chip, its text the category), "tgAnalyticsObjectCard" (each card, its accessible
// name the label and its "asset" property the asset), "tgAnalyticsObjectEmpty" (the text
// shown when nothing matches), "tgAnalyticsObjectLibraryClose".
class TgAnalyticsObjectLibraryPanel : public QFrame
{
    Q_OBJECT

public:
    TgAnalyticsObjectLibraryPanel(QString teamName, QList<QVariantMap> players, QWidget *parent = nullptr);

    const QList<TgAnalyticsObjectSpec> &objects() const { return m_objects; }
    // The records the grid shows now.
    const QList<TgAnalyticsObjectSpec> &visibleObjects() const { return m_visible; }
    const QString &selectedCategory() const { return m_category; }
    void setSelectedCategory(const QString &category);
    QString query() const;

    // At the window's right edge, 12 from its sides; 300 to 590 wide, 260 to 760 high.
    static QRect placement(const QSize &window, const QWidget &panel);

Q_SIGNALS:
    // Closed without a result (the close button).
    void closeRequested();
    // A card was tapped.
    void picked(const TgAnalyticsObjectSpec &spec);

private:
    void refilter();

    QList<TgAnalyticsObjectSpec> m_objects;
    QList<TgAnalyticsObjectSpec> m_visible;
    QString m_category;
    QLabel *m_subtitle = nullptr;
    QLineEdit *m_search = nullptr;
    QButtonGroup *m_chips = nullptr;
    QScrollArea *m_gridScroll = nullptr;
    class Grid;
    Grid *m_grid = nullptr;
    QLabel *m_empty = nullptr;
};
