#pragma once

#include <QCborMap>
#include <QList>
#include <QString>

// The append-only file of one personal Live on disk: what was measured and not yet taken by
// the server survives a quit or a crash. One compact JSON record per line: an item with its
// sequence number, the acknowledgement of an item, or the Live's own details (latest wins).
// A last line cut short by a crash is ignored and cut off before the next append, so it never
// spoils the record written after it.
class PersonalLiveJournal
{
public:
    struct Item
    {
        qint64 sequence = 0;
        QCborMap content;
    };

    // The journal of `liveSessionId` in `folder` (created when missing).
    PersonalLiveJournal(QString folder, qint64 liveSessionId);

    QString filePath() const { return m_path; }
    bool exists() const;

    // Reads the file: the Live's details and the items not acknowledged, in their order.
    void load();
    const QList<Item> &pending() const { return m_pending; }
    QCborMap details() const { return m_details; }

    // Each write is one line, flushed to the system before it returns; false when the disk
    // refused it (the caller still holds the item in memory).
    qint64 append(const QCborMap &content);
    bool acknowledge(qint64 sequence);
    bool writeDetails(const QCborMap &details);

    // Removes the file (the Live ended and everything reached the server).
    void remove();

private:
    bool writeLine(const QCborMap &record);

    QString m_path;
    QList<Item> m_pending;
    QCborMap m_details;
    qint64 m_nextSequence = 1;
    bool m_writeFailed = false;
};
