#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// Stamp asset texts of the annotation overlay: application picture paths under
// "assets/training/stamps/" and the virtual "velmoranda://<host>?<query>" addresses that the
// overlay draws itself.
namespace TgAnalyticsAssets {

using QueryItems = QList<QPair<QString, QString>>;

// The lower-cased asset lies in the board's stamp picture folder.
bool isBundleStamp(const QString &asset);

// "velmoranda://<host>?k=v&..." with every value percent-encoded (UTF-8), keys in the given order.
QString virtualAsset(const QString &host, const QueryItems &query);
// "<scheme>://<host>?k=v&..." the same way.
QString buildAddress(const QString &scheme, const QString &host, const QueryItems &query);

// The decoded value of a query parameter of an address ("+" read as a blank); nothing when
// the text has no query or lacks the parameter.
std::optional<QString> queryValue(const QString &asset, const QString &key);

// The address read as scheme, host and query items; nothing when it is not of the form
// "scheme://host[?query]".
struct ParsedAddress
{
    QString scheme;
    QString host;
    QueryItems query;
};
std::optional<ParsedAddress> parseAddress(const QString &asset);

} // namespace TgAnalyticsAssets
