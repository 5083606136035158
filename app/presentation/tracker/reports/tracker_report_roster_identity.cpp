#include "presentation/tracker/reports/tracker_report_roster_identity.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tracker_report {

namespace {

std::optional<TrackerPlayerOption> onlyOne(const QList<const TrackerPlayerOption *> &candidates)
{
    return candidates.size() == 1 ? std::optional<TrackerPlayerOption>(*candidates.first()) : std::nullopt;
}

// The roster's value when it says something, else the row's own.
QString rosterOr(const std::optional<QString> &rosterValue, const QString &own)
{
    return rosterValue && !rosterValue->trimmed().isEmpty() ? *rosterValue : own;
}

} // namespace

std::optional<TrackerPlayerOption> uniqueReportRosterPlayer(const QList<TrackerPlayerOption> &roster,
                                                            std::optional<qint64> playerId, const QString &name)
{
    QList<const TrackerPlayerOption *> candidates;
    if (playerId && *playerId >= 1) {
        for (const TrackerPlayerOption &player : roster) {
            if (player.id == *playerId)
                candidates.append(&player);
        }
        if (!candidates.isEmpty())
            return onlyOne(candidates);
        for (const TrackerPlayerOption &player : roster) {
            if (player.hasIdentity(*playerId))
                candidates.append(&player);
        }
        return onlyOne(candidates);
    }
    static const QRegularExpression placeholder(u"^игрок\\s*\\d*$"_s, QRegularExpression::CaseInsensitiveOption);
    const QString key = nameKey(name);
    if (key.isEmpty() || placeholder.match(key).hasMatch())
        return std::nullopt;
    for (const TrackerPlayerOption &player : roster) {
        if (nameKey(player.name) == key)
            candidates.append(&player);
    }
    return onlyOne(candidates);
}

TrackerTrainingReport withRosterIdentity(const TrackerTrainingReport &report,
                                         const QList<TrackerPlayerOption> &rosterPlayers)
{
    const auto enrich = [&rosterPlayers](QList<TrackerTrainingPlayerRow> rows) {
        for (TrackerTrainingPlayerRow &row : rows) {
            const auto player = uniqueReportRosterPlayer(rosterPlayers, row.playerId, row.name);
            if (!player)
                continue;
            row.name = player->name;
            row.avatarUrl = rosterOr(player->avatar, row.avatarUrl);
            row.number = rosterOr(player->number, row.number);
            row.position = rosterOr(player->position, row.position);
        }
        return rows;
    };
    TrackerTrainingReport result = report;
    for (TrackerReportEvent &event : result.events) {
        if (const auto player = uniqueReportRosterPlayer(rosterPlayers, event.playerId, event.playerName))
            event.playerName = player->name;
    }
    result.players = enrich(report.players);
    result.diagnosticPlayers = enrich(report.diagnosticPlayers);
    return result;
}

} // namespace tracker_report
