#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace platform {

// The platform's key-value preferences: integers (qint64), booleans, reals and texts under
// text keys, kept across runs. Reads are synchronous; a write reports whether it was stored.
class KeyValueStore
{
public:
    static QString facilityName() { return QStringLiteral("velmoranda.platform.key_value_store"); }

    virtual ~KeyValueStore() = default;

    // The stored value, or an invalid QVariant when the key is absent.
    virtual QVariant value(const QString &key) const = 0;
    virtual bool contains(const QString &key) const = 0;
    virtual QStringList keys() const = 0;

    virtual bool setValue(const QString &key, const QVariant &value) = 0;
    virtual bool remove(const QString &key) = 0;

    // Removes `removals`, then stores `values`, all kept or none: a failure leaves the store
    // as it was.
    virtual bool update(const QVariantMap &values, const QStringList &removals) = 0;
};

} // namespace platform
