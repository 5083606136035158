#pragma once

#include "presentation/tracker/models/tracker_pro_models.h"
#include "presentation/tracker/widgets/tracker_heart_rate_analytics.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The data of the analytics suite's current selection.
struct AnalyticsBundle
{
    TrackerDashboardModel dashboard;
    QList<TrackerSessionModel> recordings;
    QList<TrackerPlayerOption> roster;
    AnalyticsHeartRate heartRate;
};

// A loaded bundle as the analytics suite keeps it between requests.
struct AnalyticsBundleMemoryEntry
{
    AnalyticsBundle bundle;
    QDateTime storedAt;
};

// The process-wide memo of loaded bundles by request key, in insertion order. Only the
// analytics suite fills and empties it.
class AnalyticsBundleMemory
{
public:
    static AnalyticsBundleMemory &instance();

    const AnalyticsBundleMemoryEntry *find(const QString &key) const;
    // Replaces the entry of a known key in place, else appends it.
    void insert(const QString &key, AnalyticsBundleMemoryEntry entry);
    void remove(const QString &key);
    void clear() { m_entries.clear(); }
    qsizetype size() const { return m_entries.size(); }
    // The keys, oldest first.
    QList<QString> keys() const;

private:
    QList<std::pair<QString, AnalyticsBundleMemoryEntry>> m_entries;
};
