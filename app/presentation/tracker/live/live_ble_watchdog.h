#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Chooses which silent tracker of a team Live to reconnect: at most one per tick, the one
// silent the longest, and never the same tracker twice within 45 s.
class LiveBleWatchdog
{
public:
    struct Channel
    {
        bool connected = false;
        bool transitioning = false; // in a substitution: left alone
        std::optional<QDateTime> lastRxAt;
        std::optional<QDateTime> lastGpsAt;
        QDateTime lastActivityAt;
        std::optional<QDateTime> lastWatchdogAttemptAt;
    };

    struct Choice
    {
        int index = -1;
        QString reason; // "нет RX 60s", "нет валидного GPS 80s", "канал отключён 13s"
    };

    static std::optional<Choice> choose(const QList<Channel> &channels, const QDateTime &now);
};
