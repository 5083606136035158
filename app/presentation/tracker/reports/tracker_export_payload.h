#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>

struct HttpResponse;

// What an export address holds, as the export viewer shows it.
struct TrackerExportPayload
{
    enum class Kind { Pdf, Html, Csv };

    Kind kind = Kind::Pdf;
    QByteArray bytes; // the PDF file
    QString text;     // the HTML page or the CSV text

    static TrackerExportPayload pdf(QByteArray bytes) { return {Kind::Pdf, std::move(bytes), {}}; }
    static TrackerExportPayload html(QString text) { return {Kind::Html, {}, std::move(text)}; }
    static TrackerExportPayload csv(QString text) { return {Kind::Csv, {}, std::move(text)}; }
};

// Loading and naming of exports: a data address made on the machine, or a server export
// fetched within a time limit on the whole exchange.
namespace tracker_export {

inline constexpr std::chrono::milliseconds loadTimeout{45000};
inline constexpr std::chrono::milliseconds pdfForSaveTimeout{60000};

// At least five bytes, the first "%PDF-".
bool looksLikePdf(QByteArrayView bytes);

// A data address of type PDF, HTML or CSV.
Result<TrackerExportPayload> payloadFromDataUri(const QUrl &uri);
// A server's answer, told apart by its content type, disposition, body and address.
Result<TrackerExportPayload> payloadFromResponse(const QUrl &uri, const HttpResponse &response);
// The payload of any export address.
QCoro::Task<Result<TrackerExportPayload>> loadPayload(QUrl uri);
// The same report as a downloadable PDF: the server's answer when it is one, else nothing.
QCoro::Task<QByteArray> loadPdfForSave(QUrl uri);

// `uri` asking for a PDF download: "format", "download" and "attachment" set (in place, or
// appended in that order), "html" removed.
QUrl forcedPdfUri(const QUrl &uri);
// Letters (Latin and Cyrillic), digits, ".", "_" and "-" kept, every other run one "_";
// "report" when nothing is left.
QString safeFilePart(const QString &text);
// The data address's file name, else velmoranda_<session_…|sessions_…|team_…>_<date>.pdf.
QString defaultPdfFileName(const QUrl &uri, QDate today);

} // namespace tracker_export
