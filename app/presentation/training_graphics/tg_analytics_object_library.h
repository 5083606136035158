#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// What the stamp tool of the annotation overlay places: a picked entry of the object library.
struct TgAnalyticsObjectSpec
{
    QString asset;
    QString label;
    QString category;
    double size = 0;
    std::optional<quint32> color;
    QString subtitle;

    bool operator==(const TgAnalyticsObjectSpec &other) const = default;
};

// The contents of the overlay's object library: the club team's roster as player tokens, the
// tactical props and every stamp picture of the board, with the panel's category and search
// filters. The panel shows what this lists.
class TgAnalyticsObjectLibrary
{
public:
    static inline const QString allCategory = QStringLiteral("Все");

    // Roster records first, then the props, then (without a roster) an unbound player, then
    // the board's stamp pictures.
    static QList<TgAnalyticsObjectSpec> objects(const QList<QVariantMap> &players);

    // "Все" followed by the distinct categories in the order of their first appearance.
    static QStringList categories(const QList<TgAnalyticsObjectSpec> &objects);

    // The records of the category ("Все" for any) whose label, subtitle or category contains
    // the trimmed, lower-cased query.
    static QList<TgAnalyticsObjectSpec> filter(const QList<TgAnalyticsObjectSpec> &objects,
                                               const QString &category, const QString &query);

    // The header subtitle for the team's name.
    static QString subtitleForTeam(const QString &teamName);

    static TgAnalyticsObjectSpec playerSpec(const QVariantMap &player, int index);
    static QString playerName(const QVariantMap &player);
    static QString playerAvatar(const QVariantMap &player);

    // The 73 stamp pictures of the board, in catalogue order, with their folder prefix.
    static const QStringList &boardStampPaths();
    static TgAnalyticsObjectSpec boardStampSpec(const QString &path);
    static QString directionLabel(const QString &baseName);
};
