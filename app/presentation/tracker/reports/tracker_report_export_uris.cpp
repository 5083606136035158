#include "presentation/tracker/reports/tracker_report_export_uris.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString pdfDefaultSections =
    u"summary,maps,heatmap,events,speed,internal,hr,players,performance_matrix,rating,locomotor,mechanics,"
    "microcycle,periods,player_pages,ai"_s;
const QString csvDefaultSections =
    u"summary,maps,events,speed,internal,hr,players,performance_matrix,rating,locomotor,mechanics,microcycle,"
    "periods,player_pages,ai"_s;

// A query component: unreserved characters kept, a blank as "+", everything else %XX.
QString queryComponent(const QString &text)
{
    QByteArray encoded = text.toUtf8().toPercentEncoding(QByteArray(" "));
    encoded.replace(' ', '+');
    return QString::fromLatin1(encoded);
}

QString sectionList(const QStringList &sections, const QString &fallback)
{
    if (sections.isEmpty())
        return fallback;
    QStringList encoded;
    for (const QString &section : sections)
        encoded.append(queryComponent(section));
    return encoded.join(u',');
}

QString playerList(const QList<qint64> &playerIds)
{
    QStringList ids;
    for (qint64 id : playerIds) {
        if (id > 0)
            ids.append(QString::number(id));
    }
    return ids.join(u',');
}

QString flag(bool value)
{
    return value ? u"1"_s : u"0"_s;
}

// The query is written as text in the order given and only then parsed, so that the
// server sees exactly these bytes.
QUrl addressOf(const QString &base, const QList<QPair<QString, QString>> &entries)
{
    QStringList query;
    for (const auto &[key, value] : entries)
        query.append(key + u'=' + value);
    return QUrl(base + u'?' + query.join(u'&'));
}

} // namespace

TrackerReportExportUris::TrackerReportExportUris(QString apiBase)
    : m_apiBase(std::move(apiBase))
{
}

QUrl TrackerReportExportUris::pdfExportUri(qint64 sessionId, qint64 teamId, const QList<qint64> &playerIds,
                                           const QStringList &sections,
                                           const TrackerReportPdfExportOptions &options) const
{
    QList<QPair<QString, QString>> entries{
        {u"session_id"_s, QString::number(sessionId)},
        {u"team_id"_s, QString::number(teamId)},
        {u"template"_s, u"zad_v2"_s},
        {u"inline"_s, u"1"_s},
        {u"print"_s, u"1"_s},
        {u"full"_s, u"1"_s},
        {u"report"_s, u"analytics_export"_s},
        {u"format"_s, u"pdf"_s},
        {u"include_maps"_s, flag(options.includeMaps)},
        {u"include_heatmap"_s, flag(options.includeHeatmap)},
        {u"include_hr"_s, u"1"_s},
        {u"include_players"_s, u"1"_s},
        {u"include_charts"_s, flag(options.includeCharts)},
        {u"include_player_pages"_s, flag(options.includePlayerPages)},
        {u"per_player_charts"_s, flag(options.includePlayerPages)},
        {u"timeline"_s, flag(options.includeCharts)},
        {u"include_locomotor"_s, u"1"_s},
        {u"include_mechanics"_s, u"1"_s},
        {u"include_internal"_s, u"1"_s},
        {u"include_microcycle"_s, u"1"_s},
        {u"sections"_s, sectionList(sections, pdfDefaultSections)},
        {u"ai_stub"_s, u"1"_s},
        {u"include_logo"_s, flag(options.includeLogo)},
        {u"include_photos"_s, flag(options.includePhotos)},
    };
    const QString players = playerList(playerIds);
    if (!players.isEmpty())
        entries.append({{u"player_ids"_s, players}, {u"player_id"_s, players}});
    entries.append({u"v"_s, u"122"_s});
    return addressOf(m_apiBase + u"/export_training_report_pdf.php"_s, entries);
}

QUrl TrackerReportExportUris::csvExportUri(qint64 sessionId, qint64 teamId, const QList<qint64> &playerIds,
                                           const QStringList &sections) const
{
    QList<QPair<QString, QString>> entries{
        {u"session_id"_s, QString::number(sessionId)},
        {u"team_id"_s, QString::number(teamId)},
        {u"full"_s, u"1"_s},
        {u"include_hr"_s, u"1"_s},
        {u"include_players"_s, u"1"_s},
        {u"sections"_s, sectionList(sections, csvDefaultSections)},
    };
    const QString players = playerList(playerIds);
    if (!players.isEmpty())
        entries.append({{u"player_ids"_s, players}, {u"player_id"_s, players}});
    entries.append({u"v"_s, u"121"_s});
    return addressOf(m_apiBase + u"/export_training_report_csv.php"_s, entries);
}
