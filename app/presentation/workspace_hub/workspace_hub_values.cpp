#include "presentation/workspace_hub/workspace_hub_values.h"

#include "core/network/endpoints.h"


using namespace Qt::StringLiterals;

namespace workspace_hub {

qint64 asInt(const QCborValue &value)
{
    return json::numberTruncatedOrIntegerText(value, 0);
}

bool asBool(const QCborValue &value)
{
    if (value.isBool())
        return value.toBool();
    const QString text = json::presentText(value).trimmed().toLower();
    return text == u"1" || text == u"true" || text == u"yes";
}

QString normalizeMediaUrl(const QCborValue &value)
{
    QString text = json::cleanText(value);
    if (text.isEmpty())
        return {};
    if (text.startsWith(u"http://") || text.startsWith(u"https://"))
        return text;
    qsizetype slashes = 0;
    while (slashes < text.size() && text.at(slashes) == u'/')
        ++slashes;
    return Endpoints::apiBase() + u'/' + text.mid(slashes);
}

QCborValue firstOf(std::initializer_list<std::pair<const QCborMap *, json::Keys>> chain)
{
    for (const auto &[map, keys] : chain) {
        if (!map)
            continue;
        const QCborValue value = json::firstPresent(*map, keys);
        if (json::isPresent(value))
            return value;
    }
    return QCborValue(QCborSimpleType::Undefined);
}

} // namespace workspace_hub
