#include "presentation/tracker/live/live_ble_watchdog.h"

namespace {

constexpr qint64 disconnectedSilenceMs = 12'000;
constexpr qint64 connectedSilenceMs = 55'000;
constexpr qint64 noFixMs = 75'000;
constexpr qint64 retrySpacingMs = 45'000;

QString seconds(qint64 ms)
{
    return QString::number(ms / 1000) + QLatin1Char('s');
}

} // namespace

std::optional<LiveBleWatchdog::Choice> LiveBleWatchdog::choose(const QList<Channel> &channels, const QDateTime &now)
{
    std::optional<Choice> best;
    QDateTime bestLastHeard;
    for (int i = 0; i < channels.size(); ++i) {
        const Channel &channel = channels.at(i);
        if (channel.transitioning)
            continue;
        if (channel.lastWatchdogAttemptAt && channel.lastWatchdogAttemptAt->msecsTo(now) < retrySpacingMs)
            continue;
        const QDateTime lastHeard = channel.lastRxAt.value_or(channel.lastActivityAt);
        const qint64 silence = lastHeard.msecsTo(now);
        const qint64 noFix = channel.lastGpsAt.value_or(channel.lastActivityAt).msecsTo(now);
        QString reason;
        if (!channel.connected && silence >= disconnectedSilenceMs)
            reason = QStringLiteral("канал отключён ") + seconds(silence);
        else if (channel.connected && silence >= connectedSilenceMs)
            reason = QStringLiteral("нет RX ") + seconds(silence);
        else if (channel.connected && noFix >= noFixMs)
            reason = QStringLiteral("нет валидного GPS ") + seconds(noFix);
        else
            continue;
        if (!best || lastHeard < bestLastHeard) {
            best = Choice{i, reason};
            bestLastHeard = lastHeard;
        }
    }
    return best;
}
