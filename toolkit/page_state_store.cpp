#include "toolkit/page_state_store.h"

#include <QWidget>

namespace toolkit {

namespace {

constexpr const char *storageKeyProperty = "pageStorageKey";

PageStateStore *ownStore(const QWidget *widget)
{
    return widget->findChild<PageStateStore *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

PageStateStore *PageStateStore::attachTo(QWidget *page)
{
    if (PageStateStore *existing = ownStore(page))
        return existing;
    return new PageStateStore(page);
}

PageStateStore *PageStateStore::of(const QWidget *control)
{
    for (const QWidget *widget = control; widget; widget = widget->parentWidget()) {
        if (PageStateStore *store = ownStore(widget))
            return store;
    }
    return nullptr;
}

void PageStateStore::setStorageKey(QWidget *control, const QString &key)
{
    control->setProperty(storageKeyProperty, key.isEmpty() ? QVariant() : QVariant(key));
}

QString PageStateStore::storageKey(const QWidget *control)
{
    return control->property(storageKeyProperty).toString();
}

QStringList PageStateStore::identifierOf(const QWidget *control)
{
    QStringList keys;
    for (const QWidget *widget = control; widget; widget = widget->parentWidget()) {
        if (const QString key = storageKey(widget); !key.isEmpty())
            keys.prepend(key);
        if (ownStore(widget))
            break;
    }
    return keys;
}

QVariant PageStateStore::read(const QWidget *control) const
{
    const QStringList identifier = identifierOf(control);
    return identifier.isEmpty() ? QVariant() : m_values.value(identifier);
}

void PageStateStore::write(const QWidget *control, const QVariant &value)
{
    const QStringList identifier = identifierOf(control);
    if (!identifier.isEmpty())
        m_values.insert(identifier, value);
}

} // namespace toolkit
