#include "presentation/personal_trainings/personal_live_journal.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"

#include <QDebug>
#include <QDir>
#include <QFile>

namespace {

const QString sequenceKey = QStringLiteral("seq");
const QString itemKey = QStringLiteral("item");
const QString ackKey = QStringLiteral("ack");
const QString detailsKey = QStringLiteral("live");

} // namespace

PersonalLiveJournal::PersonalLiveJournal(QString folder, qint64 liveSessionId)
{
    QDir().mkpath(folder);
    m_path = QDir(folder).filePath(QStringLiteral("velmoranda_personal_live_%1_v1.jsonl").arg(liveSessionId));
}

bool PersonalLiveJournal::exists() const
{
    return QFile::exists(m_path);
}

void PersonalLiveJournal::load()
{
    m_pending.clear();
    m_details = {};
    m_nextSequence = 1;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();

    const qsizetype lastNewline = bytes.lastIndexOf('\n');
    const qsizetype whole = lastNewline + 1;
    if (whole < bytes.size()) {
        qDebug().noquote() << "[PERSONAL_LIVE][JOURNAL] torn last record ignored:" << (bytes.size() - whole) << "bytes";
        QFile::resize(m_path, whole);
    }

    QHash<qint64, qsizetype> positions;
    QList<std::optional<Item>> items;
    for (const QByteArray &line : bytes.left(whole).split('\n')) {
        if (line.isEmpty())
            continue;
        const auto record = json::parseObject(line);
        if (!record)
            continue;
        if (record->contains(detailsKey)) {
            m_details = record->value(detailsKey).toMap();
        } else if (record->contains(ackKey)) {
            const qsizetype at = positions.value(record->value(ackKey).toInteger(), -1);
            if (at >= 0)
                items[at].reset();
        } else if (record->contains(itemKey)) {
            const qint64 sequence = record->value(sequenceKey).toInteger();
            positions.insert(sequence, items.size());
            items.append(Item{sequence, record->value(itemKey).toMap()});
            m_nextSequence = std::max(m_nextSequence, sequence + 1);
        }
    }
    for (const auto &item : items) {
        if (item)
            m_pending.append(*item);
    }
}

qint64 PersonalLiveJournal::append(const QCborMap &content)
{
    const qint64 sequence = m_nextSequence++;
    QCborMap record;
    record.insert(sequenceKey, sequence);
    record.insert(itemKey, content);
    writeLine(record);
    m_pending.append(Item{sequence, content});
    return sequence;
}

bool PersonalLiveJournal::acknowledge(qint64 sequence)
{
    m_pending.removeIf([sequence](const Item &item) { return item.sequence == sequence; });
    QCborMap record;
    record.insert(ackKey, sequence);
    return writeLine(record);
}

bool PersonalLiveJournal::writeDetails(const QCborMap &details)
{
    m_details = details;
    QCborMap record;
    record.insert(detailsKey, details);
    return writeLine(record);
}

void PersonalLiveJournal::remove()
{
    QFile::remove(m_path);
    m_pending.clear();
}

bool PersonalLiveJournal::writeLine(const QCborMap &record)
{
    QFile file(m_path);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Append)
                         && file.write(OrderedJson::write(record) + '\n') > 0 && file.flush();
    if (!written && !m_writeFailed)
        qDebug().noquote() << "[PERSONAL_LIVE][JOURNAL] cannot write" << m_path << file.errorString();
    m_writeFailed = !written;
    return written;
}
