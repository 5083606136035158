#include "presentation/tracker/models/tracker_json_readers.h"

namespace tracker_json {

QString scalarTextOr(const QCborValue &value, const QString &fallback)
{
    if (value.isString() || value.isInteger() || value.isDouble() || value.isBool())
        return json::textForm(value);
    return fallback;
}

QString firstNonEmpty(const QCborMap &map, json::Keys keys, const QString &fallback)
{
    for (const QStringView key : keys) {
        const QString text = scalarTextOr(json::valueAt(map, key)).trimmed();
        if (!text.isEmpty() && text != u"null")
            return text;
    }
    return fallback;
}

bool oneFlag(const QCborValue &value)
{
    if (value.isBool())
        return value.toBool();
    return json::textForm(value) == u"1";
}

QCborValue nested(const QCborMap &map, QStringView outer, QStringView inner)
{
    const QCborValue value = json::valueAt(map, outer);
    return value.isMap() ? json::valueAt(value.toMap(), inner) : QCborValue(QCborSimpleType::Undefined);
}

} // namespace tracker_json
