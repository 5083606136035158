#include "localization/app_localization.h"

#include "localization/en_us/en_us_translations.h"

namespace {

std::optional<QLocale> &current()
{
    static std::optional<QLocale> locale;
    return locale;
}

QString languageOf(const QLocale &locale)
{
    return locale.name().section(u'_', 0, 0);
}

std::optional<QString> find(const QString &table, const QString &key)
{
    const auto &tables = AppLocalization::keys();
    const auto it = tables.constFind(table);
    if (it == tables.cend())
        return std::nullopt;
    const auto text = it->constFind(key);
    if (text == it->cend())
        return std::nullopt;
    return *text;
}

std::optional<QString> findByLanguage(const QString &language, const QString &key)
{
    const auto &tables = AppLocalization::keys();
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        if (it.key().section(u'_', 0, 0) == language) {
            if (const auto text = find(it.key(), key))
                return text;
        }
    }
    return std::nullopt;
}

} // namespace

const QHash<QString, TextTable> &AppLocalization::keys()
{
    static const QHash<QString, TextTable> tables{{QStringLiteral("en_US"), enUs()}};
    return tables;
}

QString AppLocalization::lookup(const QString &key, const std::optional<QLocale> &locale)
{
    if (!locale)
        return key;
    if (const auto text = find(locale->name(), key))
        return *text;
    if (const auto text = findByLanguage(languageOf(*locale), key))
        return *text;
    const QLocale fallback(QLocale::English, QLocale::UnitedStates);
    if (const auto text = find(fallback.name(), key))
        return *text;
    if (const auto text = find(languageOf(fallback), key))
        return *text;
    return key;
}

QString AppLocalization::tr(const QString &key)
{
    return lookup(key, current());
}

QLocale AppLocalization::currentLocale()
{
    return current().value_or(QLocale());
}

void AppLocalization::setCurrentLocale(const QLocale &locale)
{
    current() = locale;
}
