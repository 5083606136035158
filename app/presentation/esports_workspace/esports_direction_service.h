#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

// Whether a club's esports direction is on, and with which disciplines.
struct EsportsDirectionState
{
    bool active = false;
    bool serverSynced = false; // came from, or was accepted by, the server
    QString status;            // "active", "inactive", "not_configured", "active_local", ...
    QStringList disciplines;
    std::optional<QString> message;
};

// The switch of a club's esports direction. The server decides, but a copy of the last known
// state stays on this device: a load that cannot reach the server answers from it, and a
// switch made while the server is away takes effect here at once and is sent again at the
// next load that finds the server's direction off. No operation fails to its caller.
class EsportsDirectionService
{
public:
    // "status.php", within 8 s; a club id below 1 asks nothing.
    static QCoro::Task<EsportsDirectionState> load(qint64 clubId, qint64 userId);
    // "activate.php", within 10 s; the direction is on at the device whatever the server says.
    static QCoro::Task<EsportsDirectionState> activate(qint64 clubId, QStringList disciplines, qint64 userId);
    // "deactivate.php", within 10 s; the direction is off at the device whatever the server says.
    static QCoro::Task<EsportsDirectionState> deactivate(qint64 clubId, qint64 userId);

    // The device's copy: "velmoranda_esports_direction_active_<club>" (a truth value) and
    // "velmoranda_esports_direction_disciplines_<club>" (the list as a JSON array text).
    static QString activeKey(qint64 clubId);
    static QString disciplinesKey(qint64 clubId);
};
