#include "presentation/workspace_os/workspace_record_key.h"

#include "core/json/ordered_json.h"
#include "presentation/workspace_os/workspace_entity_data_bridge.h"
#include "presentation/workspace_os/workspace_values.h"

#include <QCborArray>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace workspace_record_key {

namespace {

QCborValue sortedKeys(const QCborValue &value)
{
    if (value.isArray()) {
        QCborArray sorted;
        for (const QCborValue &element : value.toArray())
            sorted.append(sortedKeys(element));
        return sorted;
    }
    if (!value.isMap())
        return value;
    const QCborMap map = value.toMap();
    QList<QCborValue> keys = map.keys();
    std::sort(keys.begin(), keys.end(), [](const QCborValue &a, const QCborValue &b) {
        return a.toVariant().toString() < b.toVariant().toString();
    });
    QCborMap sorted;
    for (const QCborValue &key : keys)
        sorted.insert(key, sortedKeys(map.value(key)));
    return sorted;
}

} // namespace

QByteArray canonicalJson(const QCborValue &value)
{
    return OrderedJson::write(sortedKeys(value));
}

QString contentKey(const QCborMap &record)
{
    const QString json = QString::fromUtf8(canonicalJson(record));
    return u"hash:"_s + u"%1"_s.arg(workspace_values::fnv1a32(json), 8, 16, QLatin1Char('0'));
}

QString of(const QCborMap &record, std::initializer_list<QStringView> keyNames)
{
    static const QRegularExpression outside(u"[^a-zA-Z0-9_:-]+"_s);
    for (const QStringView name : keyNames) {
        QString text = WorkspaceEntityDataBridge::asString(record.value(name.toString()));
        if (!text.isEmpty())
            return name.toString() + u':' + text.replace(outside, u"_"_s);
    }
    return contentKey(record);
}

} // namespace workspace_record_key
