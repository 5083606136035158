#pragma once

#include <QHash>
#include <QLocale>
#include <QString>

#include <optional>

using TextTable = QHash<QString, QString>;

// The translation provider of the interface-kit screens. The system's own screens carry
// their Russian texts in place; only the English table exists.
class AppLocalization
{
public:
    // Locale name ("en_US") to its text table.
    static const QHash<QString, TextTable> &keys();

    // The text for `key` under `current`, falling back to en_US, else the key itself.
    static QString lookup(const QString &key, const std::optional<QLocale> &current);
    // The same under the application's current locale.
    static QString tr(const QString &key);

    static QLocale currentLocale();
    static void setCurrentLocale(const QLocale &locale);
};
