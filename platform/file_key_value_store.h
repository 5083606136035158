#pragma once

#include "platform/key_value_store.h"

#include <QVariantMap>

namespace platform {

// Preferences kept as one JSON file, rewritten atomically on every change. A damaged or
// unreadable file reads as empty and is left as it is until the next successful write.
class FileKeyValueStore final : public KeyValueStore
{
public:
    explicit FileKeyValueStore(QString filePath);

    // The file in the user's configuration folder.
    static QString defaultFilePath();

    QString filePath() const { return m_filePath; }
    bool loadedDamagedFile() const { return m_damaged; }

    QVariant value(const QString &key) const override;
    bool contains(const QString &key) const override;
    QStringList keys() const override;
    bool setValue(const QString &key, const QVariant &value) override;
    bool remove(const QString &key) override;
    bool update(const QVariantMap &values, const QStringList &removals) override;

private:
    void load();
    bool save(const QVariantMap &values);

    QString m_filePath;
    QVariantMap m_values;
    bool m_damaged = false;
};

} // namespace platform
