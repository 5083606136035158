#include "presentation/tracker/services/tracker_cardio_import_ledger.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"

#include <QCborMap>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Reads one "index -> session" object of the ledger file into `into`.
Status readMap(const QCborValue &value, const QString &key, QMap<qint64, qint64> &into)
{
    if (!value.isMap())
        return Status::failure(QStringLiteral("Файл выгрузки повреждён: \"%1\" не является объектом").arg(key));
    const QCborMap object = value.toMap();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString indexText = it.key().toString();
        const auto index = json::parseInteger(indexText);
        if (!index)
            return Status::failure(QStringLiteral("Файл выгрузки повреждён: индекс \"%1\" не число").arg(indexText));
        // A number is a session id (a real cut to its integer part); a text is none.
        const QCborValue session = it.value();
        const auto sessionId = session.isString() ? std::nullopt : json::truncatedInteger(session);
        if (!sessionId)
            return Status::failure(
                QStringLiteral("Файл выгрузки повреждён: сессия для индекса %1 не число").arg(*index));
        into.insert(*index, *sessionId);
    }
    return success();
}

QCborMap toCbor(const QMap<qint64, qint64> &map)
{
    QCborMap cbor;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        cbor.insert(QString::number(it.key()), it.value());
    return cbor;
}

} // namespace

TrackerCardioImportLedger::TrackerCardioImportLedger(QString basePath)
    : m_basePath(std::move(basePath))
{
}

QString TrackerCardioImportLedger::filePath() const
{
    return m_basePath + QStringLiteral(".velmoranda_import_v7.json");
}

QString TrackerCardioImportLedger::fingerprint(const QByteArray &bytes)
{
    quint32 hash = 0x811C9DC5u;
    for (const char byte : bytes) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return QString::number(hash, 16);
}

Status TrackerCardioImportLedger::load()
{
    QFile backup(m_basePath);
    if (!backup.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("Не удалось прочитать файл записи %1: %2").arg(m_basePath, backup.errorString()));
    m_backupFingerprint = fingerprint(backup.readAll());

    QFile ledger(filePath());
    if (!ledger.exists())
        return success();
    if (!ledger.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("Не удалось прочитать файл выгрузки %1: %2").arg(filePath(), ledger.errorString()));
    QString parseError;
    const auto document = OrderedJson::parse(ledger.readAll(), &parseError);
    if (!document || !document->isMap())
        return Status::failure(QStringLiteral("Файл выгрузки повреждён: %1")
                                   .arg(document ? QStringLiteral("ожидается JSON-объект") : parseError));
    const QCborMap object = document->toMap();
    const QCborValue stored = object.value(QStringLiteral("backup_fingerprint"));
    if (json::isPresent(stored) && json::textForm(stored) != *m_backupFingerprint)
        return Status::failure(QStringLiteral("Файл записи изменён после выгрузки. Сохраните оригинал и проверьте привязку."));

    QMap<qint64, qint64> acknowledged;
    if (const Status read = readMap(object.value(QStringLiteral("acknowledged")), QStringLiteral("acknowledged"), acknowledged);
        !read.ok())
        return read;
    QMap<qint64, qint64> planned;
    const QCborValue plannedValue = object.value(QStringLiteral("planned"));
    if (json::isPresent(plannedValue)) {
        if (const Status read = readMap(plannedValue, QStringLiteral("planned"), planned); !read.ok())
            return read;
    }
    m_acknowledged.insert(acknowledged);
    m_planned.insert(planned);
    return success();
}

Status TrackerCardioImportLedger::recordPlan(const QMap<qint64, qint64> &plan)
{
    QMap<qint64, qint64> merged = m_planned;
    for (auto it = plan.cbegin(); it != plan.cend(); ++it) {
        const auto existing = merged.constFind(it.key());
        if (existing != merged.cend() && existing.value() != it.value())
            return Status::failure(QStringLiteral("Привязка измерения к сессии изменилась. Проверьте запись."));
        merged.insert(it.key(), it.value());
    }
    if (const Status written = write(m_acknowledged, merged); !written.ok())
        return written;
    m_planned = merged;
    return success();
}

Status TrackerCardioImportLedger::acknowledge(qint64 index, qint64 sessionId)
{
    QMap<qint64, qint64> next = m_acknowledged;
    next.insert(index, sessionId);
    if (const Status written = write(next, m_planned); !written.ok())
        return written;
    m_acknowledged.insert(index, sessionId);
    return success();
}

Status TrackerCardioImportLedger::write(const QMap<qint64, qint64> &acknowledged, const QMap<qint64, qint64> &planned) const
{
    const QString target = filePath();
    const QString temporary = target + QStringLiteral(".tmp");
    QCborMap root;
    root.insert(QStringLiteral("version"), 1);
    root.insert(QStringLiteral("backup_fingerprint"),
                m_backupFingerprint ? QCborValue(*m_backupFingerprint) : QCborValue(QCborValue::Null));
    root.insert(QStringLiteral("acknowledged"), toCbor(acknowledged));
    root.insert(QStringLiteral("planned"), toCbor(planned));
    const QByteArray text = OrderedJson::write(root);

    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Status::failure(QStringLiteral("Не удалось записать файл выгрузки %1: %2").arg(temporary, file.errorString()));
    if (file.write(text) != text.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        QFile::remove(temporary);
        return Status::failure(QStringLiteral("Не удалось записать файл выгрузки %1: %2").arg(temporary, reason));
    }
    ::fsync(file.handle());
    file.close();
    // rename() replaces the old ledger in one step: a crash leaves either version, never half.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        return Status::failure(QStringLiteral("Не удалось заменить файл выгрузки %1: %2").arg(target, reason));
    }
    return success();
}
