#include "core/network/media_url.h"

#include "core/network/endpoints.h"

QString MediaUrl::clean(const QString &raw)
{
    QString path = raw.trimmed();
    const QString lower = path.toLower();
    if (lower.isEmpty() || lower == u"null" || lower == u"undefined")
        return {};
    path.replace(u'\\', u'/');
    while (path.contains(u"uploads/uploads/"))
        path.replace(QStringLiteral("uploads/uploads/"), QStringLiteral("uploads/"));
    return path;
}

QString MediaUrl::resolve(const QString &raw)
{
    return resolve(raw, Endpoints::uploadsBase());
}

QString MediaUrl::resolve(const QString &raw, const QString &uploadsBase)
{
    QString path = clean(raw);
    if (path.isEmpty())
        return {};
    if (path.startsWith(u"http://", Qt::CaseInsensitive) || path.startsWith(u"https://", Qt::CaseInsensitive))
        return path;
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    if (path.startsWith(u"uploads/"))
        path.remove(0, 8);
    QString base = uploadsBase;
    if (!base.endsWith(u'/'))
        base += u'/';
    return base + path;
}
