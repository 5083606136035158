#include "presentation/tracker/reports/tracker_export_payload.h"

#include "core/network/api_reply.h"
#include "core/network/http_client.h"
#include "core/network/http_response.h"
#include "presentation/tracker/reports/tracker_report_data_uri.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace tracker_export {

namespace {

// The content of a data address as text in its declared charset (US-ASCII when it has none).
QString decodedText(const TrackerReportDataUri &data)
{
    const QString charset = data.parameter(u"charset"_s);
    // The byte-order mark stays: the preview shows the file as it is.
    QStringDecoder decoder(charset.isEmpty() ? "US-ASCII" : charset.toLatin1().constData(),
                           QStringConverter::Flag::ConvertInitialBom);
    if (!decoder.isValid())
        return QString::fromUtf8(data.bytes);
    return decoder.decode(data.bytes);
}

} // namespace

bool looksLikePdf(QByteArrayView bytes)
{
    return bytes.size() >= 5 && bytes.first(5) == "%PDF-";
}

Result<TrackerExportPayload> payloadFromDataUri(const QUrl &uri)
{
    const auto data = TrackerReportDataUri::fromUrl(uri);
    if (!data)
        return Result<TrackerExportPayload>::failure(u"Неподдерживаемый локальный формат отчёта."_s);
    if (data->mediaType == u"application/pdf") {
        if (!looksLikePdf(data->bytes))
            return Result<TrackerExportPayload>::failure(u"Некорректный PDF отчёта."_s);
        return TrackerExportPayload::pdf(data->bytes);
    }
    if (data->mediaType == u"text/html")
        return TrackerExportPayload::html(decodedText(*data));
    if (data->mediaType == u"text/csv")
        return TrackerExportPayload::csv(decodedText(*data));
    return Result<TrackerExportPayload>::failure(u"Неподдерживаемый локальный формат отчёта."_s);
}

Result<TrackerExportPayload> payloadFromResponse(const QUrl &uri, const HttpResponse &response)
{
    if (!response.hasReply())
        return Result<TrackerExportPayload>::failure(ApiReply::transportMessage(response));
    if (!response.isHttpSuccess())
        return Result<TrackerExportPayload>::failure(u"Ошибка выгрузки ("_s + QString::number(response.status) + u')');
    const QString contentType = QString::fromLatin1(response.header("content-type")).toLower();
    const QString disposition = QString::fromLatin1(response.header("content-disposition")).toLower();
    if (contentType.contains(u"application/pdf"_s) || looksLikePdf(response.body))
        return TrackerExportPayload::pdf(response.body);

    const QString text = QString::fromUtf8(response.body);
    const QString address = uri.toString().toLower();
    if (address.contains(u"export_training_report_csv"_s) || address.endsWith(u".csv"_s)
        || address.contains(u"format=csv"_s) || contentType.contains(u"text/csv"_s) || disposition.contains(u".csv"_s))
        return TrackerExportPayload::csv(text);

    static const QRegularExpression leadingSpace(u"^\\s+"_s);
    const QString start = QString(text).remove(leadingSpace);
    if (contentType.contains(u"text/html"_s) || start.startsWith(u"<!doctype"_s) || start.startsWith(u"<html"_s))
        return TrackerExportPayload::html(text);
    return Result<TrackerExportPayload>::failure(u"Сервер вернул неподдерживаемый формат отчёта."_s);
}

QCoro::Task<Result<TrackerExportPayload>> loadPayload(QUrl uri)
{
    if (uri.scheme().compare(u"data"_s, Qt::CaseInsensitive) == 0)
        co_return payloadFromDataUri(uri);
    HttpRequest request;
    request.url = uri;
    request.timeout = loadTimeout;
    const HttpResponse response = co_await HttpClient::send(request);
    co_return payloadFromResponse(uri, response);
}

QCoro::Task<QByteArray> loadPdfForSave(QUrl uri)
{
    HttpRequest request;
    request.url = forcedPdfUri(uri);
    request.timeout = pdfForSaveTimeout;
    const HttpResponse response = co_await HttpClient::send(request);
    const bool pdf = QString::fromLatin1(response.header("content-type")).toLower().contains(u"application/pdf"_s)
                  || looksLikePdf(response.body);
    co_return response.isHttpSuccess() && pdf ? response.body : QByteArray();
}

QUrl forcedPdfUri(const QUrl &uri)
{
    QUrlQuery query(uri);
    QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    const auto set = [&items](const QString &key, const QString &value) {
        bool found = false;
        for (auto &item : items) {
            if (item.first == key) {
                item.second = value;
                found = true;
            }
        }
        if (!found)
            items.append({key, value});
    };
    set(u"format"_s, u"pdf"_s);
    set(u"download"_s, u"1"_s);
    set(u"attachment"_s, u"1"_s);
    items.removeIf([](const auto &item) { return item.first == u"html"; });
    QUrl forced = uri;
    forced.setQuery(QString::fromLatin1(HttpClient::encodeQuery(items)), QUrl::StrictMode);
    return forced;
}

QString safeFilePart(const QString &text)
{
    static const QRegularExpression unsafe(u"[^0-9A-Za-zА-Яа-яЁё._-]+"_s);
    static const QRegularExpression underscores(u"_+"_s);
    QString part = text.trimmed();
    part.replace(unsafe, u"_"_s);
    part.replace(underscores, u"_"_s);
    while (part.startsWith(u'_'))
        part.remove(0, 1);
    while (part.endsWith(u'_'))
        part.chop(1);
    return part.isEmpty() ? u"report"_s : part;
}

QString defaultPdfFileName(const QUrl &uri, QDate today)
{
    if (const auto data = TrackerReportDataUri::fromUrl(uri); data && !data->parameter(u"filename"_s).isEmpty())
        return safeFilePart(data->parameter(u"filename"_s));
    const QUrlQuery query(uri);
    const QString session = query.queryItemValue(u"session_id"_s, QUrl::FullyDecoded);
    const QString sessions = query.queryItemValue(u"session_ids"_s, QUrl::FullyDecoded);
    const QString part = !session.isEmpty()  ? u"session_"_s + safeFilePart(session)
                       : !sessions.isEmpty() ? u"sessions_"_s + safeFilePart(sessions)
                                             : u"team_"_s + safeFilePart(query.queryItemValue(u"team_id"_s, QUrl::FullyDecoded));
    return u"velmoranda_"_s + part + u'_' + today.toString(u"yyyy-MM-dd"_s) + u".pdf"_s;
}

} // namespace tracker_export
