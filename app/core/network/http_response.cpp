#include "core/network/http_response.h"

#include <QStringDecoder>

QByteArray HttpResponse::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString HttpResponse::contentType() const
{
    return QString::fromLatin1(header("Content-Type")).trimmed();
}

QString HttpResponse::text() const
{
    const QString type = contentType().toLower();
    const qsizetype charsetAt = type.indexOf(u"charset=");
    if (charsetAt >= 0) {
        QString charset = type.mid(charsetAt + 8).section(u';', 0, 0).trimmed();
        charset.remove(u'"');
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

bool HttpResponse::looksLikeHtml() const
{
    if (contentType().contains(u"text/html", Qt::CaseInsensitive))
        return true;
    const QByteArray start = body.trimmed().left(64).toLower();
    return start.startsWith("<!doctype") || start.startsWith("<html") || start.startsWith("<head")
        || start.startsWith("<body") || start.startsWith("<br") || start.startsWith("<b>");
}
