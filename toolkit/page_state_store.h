#pragma once

#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace toolkit {

// A page's memory for controls that are built again while the page lives (a row scrolled out
// of a list and back, a section rebuilt after new data), so they come back as they were.
// A control is known by its identifier: the storage keys set on it and on its ancestors up to
// the page, outermost first. A control with no key on that path has an empty identifier and
// reads and writes nothing. The store dies with its page, so nothing outlives the page.
class PageStateStore : public QObject
{
    Q_OBJECT

public:
    // Gives `page` a store of its own (the navigator does this for every route's page) and
    // returns it; a page that has one keeps it.
    static PageStateStore *attachTo(QWidget *page);
    // The store of the nearest page among `control` and its ancestors, or null outside a page.
    static PageStateStore *of(const QWidget *control);

    static void setStorageKey(QWidget *control, const QString &key);
    static QString storageKey(const QWidget *control);
    static QStringList identifierOf(const QWidget *control);

    // The value kept for `control`, or an invalid value when none is kept or its identifier
    // is empty.
    QVariant read(const QWidget *control) const;
    void write(const QWidget *control, const QVariant &value);

private:
    using QObject::QObject;

    QMap<QStringList, QVariant> m_values;
};

} // namespace toolkit
