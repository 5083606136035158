#include "presentation/training_graphics/tg_analytics_assets.h"

#include <QUrl>

namespace TgAnalyticsAssets {

namespace {

QString decodeComponent(QString text)
{
    text.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QueryItems parseQuery(QStringView query)
{
    QueryItems items;
    for (const QStringView part : query.split(u'&')) {
        if (part.isEmpty())
            continue;
        const qsizetype eq = part.indexOf(u'=');
        const QString key = decodeComponent(eq < 0 ? part.toString() : part.left(eq).toString());
        const QString value = eq < 0 ? QString() : decodeComponent(part.mid(eq + 1).toString());
        items.append({key, value});
    }
    return items;
}

} // namespace

bool isBundleStamp(const QString &asset)
{
    return asset.toLower().startsWith(u"assets/training/stamps/");
}

QString virtualAsset(const QString &host, const QueryItems &query)
{
    return buildAddress(u"velmoranda"_qs, host, query);
}

QString buildAddress(const QString &scheme, const QString &host, const QueryItems &query)
{
    QString text = scheme + u"://"_qs + host;
    for (qsizetype i = 0; i < query.size(); ++i) {
        text += (i == 0 ? u'?' : u'&');
        text += QString::fromUtf8(QUrl::toPercentEncoding(query.at(i).first));
        text += u'=';
        text += QString::fromUtf8(QUrl::toPercentEncoding(query.at(i).second));
    }
    return text;
}

std::optional<ParsedAddress> parseAddress(const QString &asset)
{
    const qsizetype schemeEnd = asset.indexOf(u"://");
    if (schemeEnd <= 0)
        return std::nullopt;
    ParsedAddress parsed;
    parsed.scheme = asset.left(schemeEnd);
    for (const QChar c : parsed.scheme) {
        if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.') || c.unicode() > 127)
            return std::nullopt;
    }
    const QStringView rest = QStringView(asset).mid(schemeEnd + 3);
    const qsizetype queryStart = rest.indexOf(u'?');
    QStringView authorityAndPath = queryStart < 0 ? rest : rest.left(queryStart);
    if (const qsizetype hash = authorityAndPath.indexOf(u'#'); hash >= 0)
        authorityAndPath = authorityAndPath.left(hash);
    const qsizetype slash = authorityAndPath.indexOf(u'/');
    parsed.host = (slash < 0 ? authorityAndPath : authorityAndPath.left(slash)).toString();
    if (queryStart >= 0) {
        QStringView query = rest.mid(queryStart + 1);
        if (const qsizetype hash = query.indexOf(u'#'); hash >= 0)
            query = query.left(hash);
        parsed.query = parseQuery(query);
    }
    return parsed;
}

std::optional<QString> queryValue(const QString &asset, const QString &key)
{
    const qsizetype queryStart = asset.indexOf(u'?');
    if (queryStart < 0)
        return std::nullopt;
    QStringView query = QStringView(asset).mid(queryStart + 1);
    if (const qsizetype hash = query.indexOf(u'#'); hash >= 0)
        query = query.left(hash);
    for (const auto &[name, value] : parseQuery(query)) {
        if (name == key)
            return value;
    }
    return std::nullopt;
}

} // namespace TgAnalyticsAssets
