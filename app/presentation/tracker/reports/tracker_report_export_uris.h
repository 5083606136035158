#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// What the server's PDF export puts in besides the chosen sections.
struct TrackerReportPdfExportOptions
{
    bool includeMaps = true;
    bool includeHeatmap = true;
    bool includeCharts = true;
    bool includePlayerPages = true;
    bool includeLogo = true;
    bool includePhotos = true;
};

// The addresses of the server's own exports of a training report, which the export viewer
// fetches. Building one sends nothing. Player ids below 1 are left out; an empty section
// list asks for every section.
class TrackerReportExportUris
{
public:
    // The tracker API base, without a trailing slash (TrackerTrainingReportApi::baseUrl()).
    explicit TrackerReportExportUris(QString apiBase);

    QUrl pdfExportUri(qint64 sessionId, qint64 teamId, const QList<qint64> &playerIds, const QStringList &sections,
                      const TrackerReportPdfExportOptions &options) const;
    QUrl csvExportUri(qint64 sessionId, qint64 teamId, const QList<qint64> &playerIds,
                      const QStringList &sections) const;

private:
    QString m_apiBase;
};
