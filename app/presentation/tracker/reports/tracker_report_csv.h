#pragma once

#include <QString>
#include <QUrl>

struct TrackerTrainingReport;

// The player rows of a loaded report as a CSV table for spreadsheets, made on the machine:
// UTF-8 with a byte-order mark, ";" between cells, CR LF between lines, every cell quoted.
// The table travels as a data address of type "text/csv" named
// velmoranda_session_<session id>.csv.
class TrackerReportCsv
{
public:
    static QUrl buildUri(const TrackerTrainingReport &report);
    // The CSV text itself, byte-order mark first.
    static QString text(const TrackerTrainingReport &report);
    // One quoted cell of a text. A text that a spreadsheet would run as a formula (it begins
    // with "=", "+", "-", "@", a tab or a carriage return) gets a leading "'".
    static QString textCell(const QString &value);
};
