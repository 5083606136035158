#pragma once

#include "core/result.h"

#include <QMap>
#include <QString>

#include <optional>

// The import ledger of one heart-rate memory backup: a JSON file beside the backup that keeps
// which sample indexes are planned for which session and which the server already accepted,
// bound to a fingerprint of the backup's bytes. A second upload sends only what is missing and
// stops when the backup or a binding changed. The file is always the old or the new complete
// version, and the maps in memory change only after the file did.
class TrackerCardioImportLedger
{
public:
    explicit TrackerCardioImportLedger(QString basePath);

    QString basePath() const { return m_basePath; }
    // FNV-1a 32-bit hash of the backup's bytes in lower-case hexadecimal, set by load().
    std::optional<QString> backupFingerprint() const { return m_backupFingerprint; }

    // Fingerprints the backup and reads the ledger file when it exists; fails when the backup
    // changed since the ledger was written, or on a damaged ledger file.
    Status load();
    // Sample index -> session id.
    QMap<qint64, qint64> planned() const { return m_planned; }
    QMap<qint64, qint64> acknowledged() const { return m_acknowledged; }
    bool isAcknowledged(qint64 index) const { return m_acknowledged.contains(index); }

    // Merges the plan; refuses (writing nothing) when a planned index would change session.
    Status recordPlan(const QMap<qint64, qint64> &plan);
    // Marks one sample as accepted by the server.
    Status acknowledge(qint64 index, qint64 sessionId);

    // The ledger file: the backup's path + ".velmoranda_import_v7.json".
    QString filePath() const;

    static QString fingerprint(const QByteArray &bytes);

private:
    Status write(const QMap<qint64, qint64> &acknowledged, const QMap<qint64, qint64> &planned) const;

    QString m_basePath;
    QMap<qint64, qint64> m_acknowledged;
    QMap<qint64, qint64> m_planned;
    std::optional<QString> m_backupFingerprint;
};
