#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The sections a training report is divided into, which the coach chooses for the summary
// and the local PDF. A choice is a list of section ids without repeats, in the order chosen.
struct TrackerReportSection
{
    QString id;
    QString label;
    QString description;
    QString iconName; // a theme icon name
};

namespace tracker_report {

// The thirteen sections, in the order of every list of them.
const QList<TrackerReportSection> &reportSections();
// All thirteen ids.
QStringList defaultSectionIds();
// The ids an export uses: the choice (all sections when empty) with "hr" added after
// "internal" is chosen and "heatmap" after "maps".
QStringList normalizeSections(const QStringList &choice);
// "Все разделы", the one section's label, or "n раздел(ов)".
QString sectionsLabel(const QStringList &choice);
// The choice with `id` removed, or added; the last id of a choice stays.
QStringList toggleSection(QStringList choice, const QString &id);

} // namespace tracker_report
