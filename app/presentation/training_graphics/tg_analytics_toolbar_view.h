#pragma once

#include <QHash>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QAbstractButton;
class QLabel;
class QMenu;
class TgAnalyticsModalSheet;
class TgAnalyticsOverlayController;

// The one-row control strip of the annotation overlay: tools, colour, line width, line kind,
// the object library, size and rotation steps, undo, redo, delete, clear and the element
// count. It keeps no state of its own and follows the controller on every notification. The
// team's name and roster only feed the object library.
//
// Every item carries the object name "tgAnalyticsToolbar_" followed by its key: select,
// freeDraw, arrow, circle, zone, text, note, color, width, normal, dashed, wavy, zigzag,
// objects, smaller, larger, rotateLeft, rotateRight, undo, redo, delete, clear, count.
class TgAnalyticsToolbar : public QWidget
{
    Q_OBJECT

public:
    TgAnalyticsToolbar(TgAnalyticsOverlayController *controller, QString teamName = {},
                       QList<QVariantMap> players = {}, QWidget *parent = nullptr);
    ~TgAnalyticsToolbar() override;

    TgAnalyticsOverlayController *controller() const;

    const QString &teamName() const { return m_teamName; }
    const QList<QVariantMap> &players() const { return m_players; }
    // The team whose roster the object library lists.
    void setTeam(QString teamName, QList<QVariantMap> players);

    // The item of a key (see above), or null.
    QWidget *item(const QString &key) const { return m_items.value(key); }
    QMenu *colorMenu() const { return m_colorMenu; }
    QMenu *widthMenu() const { return m_widthMenu; }
    // The object library now open from this toolbar, if any.
    TgAnalyticsModalSheet *objectLibrarySheet() const { return m_librarySheet; }

private:
    void buildRow();
    void refresh();
    void activate(const QString &key);
    void fillColorMenu();
    void fillWidthMenu();
    void openObjectLibrary();
    QCoro::Task<> confirmClear();

    QPointer<TgAnalyticsOverlayController> m_controller;
    QString m_teamName;
    QList<QVariantMap> m_players;
    QWidget *m_row = nullptr;
    QHash<QString, QWidget *> m_items;
    QMenu *m_colorMenu = nullptr;
    QMenu *m_widthMenu = nullptr;
    QPointer<TgAnalyticsModalSheet> m_librarySheet;
};
