#include "presentation/tracker/reports/tracker_report_data_uri.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Unreserved and reserved characters of a URI: what stays as it is.
bool isUriCharacter(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView(";/?:@&=+$,-_.!~*'()").contains(c);
}

QByteArray percentEncoded(QByteArrayView bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray encoded;
    encoded.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (isUriCharacter(c)) {
            encoded.append(c);
        } else {
            const auto byte = static_cast<unsigned char>(c);
            encoded.append('%').append(digits[byte >> 4]).append(digits[byte & 0xF]);
        }
    }
    return encoded;
}

} // namespace

QString TrackerReportDataUri::parameter(const QString &name) const
{
    for (const auto &[key, value] : parameters) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QUrl TrackerReportDataUri::toUrl() const
{
    QByteArray text = "data:" + mediaType.toUtf8();
    for (const auto &[key, value] : parameters)
        text += ';' + percentEncoded(key.toUtf8()) + '=' + percentEncoded(value.toUtf8());
    text += ',' + percentEncoded(bytes);
    return QUrl::fromEncoded(text);
}

std::optional<TrackerReportDataUri> TrackerReportDataUri::fromUrl(const QUrl &url)
{
    if (url.scheme().compare(u"data"_s, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QByteArray encoded = url.toEncoded();
    const qsizetype comma = encoded.indexOf(',');
    if (comma < 0)
        return std::nullopt;
    const QByteArray head = encoded.mid(5, comma - 5);
    const QByteArray content = encoded.mid(comma + 1);

    TrackerReportDataUri uri;
    const QList<QByteArray> parts = head.split(';');
    uri.mediaType = QString::fromUtf8(QByteArray::fromPercentEncoding(parts.constFirst())).trimmed().toLower();
    bool base64 = false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray &part = parts.at(i);
        if (i == parts.size() - 1 && part == "base64") {
            base64 = true;
            continue;
        }
        const qsizetype equals = part.indexOf('=');
        if (equals < 0)
            return std::nullopt;
        uri.parameters.append({QString::fromUtf8(QByteArray::fromPercentEncoding(part.left(equals))),
                               QString::fromUtf8(QByteArray::fromPercentEncoding(part.mid(equals + 1)))});
    }
    if (uri.mediaType.isEmpty())
        uri.mediaType = u"text/plain"_s;
    if (base64) {
        const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromPercentEncoding(content),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        uri.bytes = *decoded;
    } else {
        uri.bytes = QByteArray::fromPercentEncoding(content);
    }
    return uri;
}
