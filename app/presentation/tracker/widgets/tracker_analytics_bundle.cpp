#include "presentation/tracker/widgets/tracker_analytics_bundle.h"

AnalyticsBundleMemory &AnalyticsBundleMemory::instance()
{
    static AnalyticsBundleMemory memory;
    return memory;
}

const AnalyticsBundleMemoryEntry *AnalyticsBundleMemory::find(const QString &key) const
{
    for (const auto &[entryKey, entry] : m_entries) {
        if (entryKey == key)
            return &entry;
    }
    return nullptr;
}

void AnalyticsBundleMemory::insert(const QString &key, AnalyticsBundleMemoryEntry entry)
{
    for (auto &[entryKey, stored] : m_entries) {
        if (entryKey == key) {
            stored = std::move(entry);
            return;
        }
    }
    m_entries.append({key, std::move(entry)});
}

void AnalyticsBundleMemory::remove(const QString &key)
{
    m_entries.removeIf([&key](const auto &entry) { return entry.first == key; });
}

QList<QString> AnalyticsBundleMemory::keys() const
{
    QList<QString> keys;
    keys.reserve(m_entries.size());
    for (const auto &entry : m_entries)
        keys.append(entry.first);
    return keys;
}
