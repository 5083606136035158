#include "presentation/tracker/reports/tracker_report_csv.h"

#include "core/json/json_value.h"
#include "presentation/tracker/reports/tracker_report_data_uri.h"
#include "presentation/tracker/reports/tracker_training_report_models.h"

#include <QCborValue>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

QString quoted(QString value)
{
    return u'"' + value.replace(u'"', u"\"\""_s) + u'"';
}

// A real in its shortest form that reads back the same, always with a decimal point.
QString realCell(double value)
{
    return quoted(json::textForm(QCborValue(value)));
}

QString integerCell(qint64 value)
{
    return quoted(QString::number(value));
}

QString heartRateCell(double bpm)
{
    return bpm > 0 ? realCell(bpm) : quoted(QString());
}

} // namespace

QString TrackerReportCsv::textCell(const QString &value)
{
    static const QString formulaStarts = u"=+-@\t\r"_s;
    const bool formula = !value.isEmpty() && formulaStarts.contains(value.front());
    return quoted(formula ? u'\'' + value : value);
}

QString TrackerReportCsv::text(const TrackerTrainingReport &report)
{
    QStringList lines;
    QStringList header;
    for (const QString &title : {u"Игрок"_s, u"Номер"_s, u"Дата"_s, u"Сессия"_s, u"Длительность"_s, u"Дистанция, м"_s,
                                 u"Макс. скорость, км/ч"_s, u"Ускорения"_s, u"Торможения"_s, u"Спринты"_s, u"Нагрузка"_s,
                                 u"Средний пульс, уд/мин"_s, u"Максимальный пульс, уд/мин"_s})
        header.append(textCell(title));
    lines.append(header.join(u';'));

    for (const TrackerTrainingPlayerRow &row : report.rows()) {
        const QStringList cells{textCell(row.name),          textCell(row.number),          textCell(report.dateLabel),
                                integerCell(report.sessionId), textCell(row.duration),       realCell(row.distanceM),
                                realCell(row.maxSpeedKmh),    integerCell(row.accelerations), integerCell(row.decelerations),
                                integerCell(row.sprintCount), realCell(row.playerLoad),      heartRateCell(row.avgBpm),
                                heartRateCell(row.maxBpm)};
        lines.append(cells.join(u';'));
    }
    return QChar(0xFEFF) + lines.join(u"\r\n"_s);
}

QUrl TrackerReportCsv::buildUri(const TrackerTrainingReport &report)
{
    TrackerReportDataUri uri;
    uri.mediaType = u"text/csv"_s;
    uri.parameters = {{u"charset"_s, u"utf-8"_s},
                      {u"filename"_s, u"velmoranda_session_"_s + QString::number(report.sessionId) + u".csv"_s}};
    uri.bytes = text(report).toUtf8();
    return uri.toUrl();
}
