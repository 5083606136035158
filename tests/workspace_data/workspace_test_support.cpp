#include "tests/workspace_data/workspace_test_support.h"

namespace workspace_testing {

namespace {

QString decodedComponent(const QByteArray &text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

QStringList pairsOf(const QByteArray &encoded)
{
    QStringList pairs;
    for (const QByteArray &item : encoded.split('&')) {
        if (item.isEmpty())
            continue;
        const qsizetype eq = item.indexOf('=');
        pairs.append(eq < 0 ? decodedComponent(item)
                            : decodedComponent(item.left(eq)) + QLatin1Char('=') + decodedComponent(item.mid(eq + 1)));
    }
    return pairs;
}

} // namespace

void ServerTestCase::init()
{
    m_preferences = std::make_unique<testing::TemporaryPreferences>();
    m_server = std::make_unique<testing::ScriptedHttpServer>();
    m_endpoints = std::make_unique<testing::TemporaryEndpoints>();
    m_endpoints->pointAt(m_server->baseUrl());
}

void ServerTestCase::cleanup()
{
    m_server.reset();
    m_endpoints.reset();
    m_preferences.reset();
}

QString api(const char *path)
{
    return QStringLiteral("/api") + QString::fromLatin1(path);
}

QStringList column(const QList<QCborMap> &rows, const QString &key)
{
    QStringList values;
    for (const QCborMap &row : rows)
        values.append(row.value(key).toVariant().toString());
    return values;
}

QList<MultipartPart> multipartParts(const testing::RecordedRequest &request)
{
    QList<MultipartPart> parts;
    const QByteArray contentType = request.header("Content-Type");
    const qsizetype at = contentType.indexOf("boundary=");
    if (at < 0)
        return parts;
    const QByteArray delimiter = "--" + contentType.mid(at + 9).trimmed();
    const QByteArray body = request.body;
    qsizetype position = body.indexOf(delimiter);
    while (position >= 0) {
        position += delimiter.size();
        if (body.mid(position, 2) == "--")
            break;
        position += 2; // CRLF
        const qsizetype headEnd = body.indexOf("\r\n\r\n", position);
        const qsizetype next = body.indexOf(delimiter, headEnd);
        if (headEnd < 0 || next < 0)
            break;
        const QByteArray head = body.mid(position, headEnd - position);
        MultipartPart part;
        part.data = body.mid(headEnd + 4, next - headEnd - 4 - 2);
        const qsizetype nameAt = head.indexOf("name=\"");
        if (nameAt >= 0)
            part.name = QString::fromUtf8(head.mid(nameAt + 6, head.indexOf('"', nameAt + 6) - nameAt - 6));
        const qsizetype fileAt = head.indexOf("filename=\"");
        if (fileAt >= 0)
            part.fileName = QString::fromUtf8(head.mid(fileAt + 10, head.indexOf('"', fileAt + 10) - fileAt - 10));
        parts.append(part);
        position = next;
    }
    return parts;
}

QStringList partNames(const QList<MultipartPart> &parts)
{
    QStringList names;
    for (const auto &part : parts)
        names.append(part.name);
    return names;
}

QString partText(const QList<MultipartPart> &parts, const QString &name)
{
    for (const auto &part : parts) {
        if (part.name == name)
            return QString::fromUtf8(part.data);
    }
    return {};
}

QStringList queryPairs(const testing::RecordedRequest &request)
{
    return pairsOf(request.rawQuery);
}

QStringList formPairs(const testing::RecordedRequest &request)
{
    return pairsOf(request.body);
}

} // namespace workspace_testing
