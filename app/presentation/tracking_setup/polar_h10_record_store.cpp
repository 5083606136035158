#include "presentation/tracking_setup/polar_h10_record_store.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/utils/pref_utils.h"
#include "toolkit/clock.h"

#include <QCborArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString sdkSource = QStringLiteral("velmoranda_h10_sdk");
// A day of one-second samples is well under a megabyte; anything far larger is no backup
// and is not read into memory.
constexpr qint64 maxBackupBytes = 16 * 1024 * 1024;

QString &documentsRootOverride()
{
    static QString folder;
    return folder;
}

QString startKey(const QString &polarId, const QString &exerciseId)
{
    return QStringLiteral("velmoranda_h10_") + polarId + QLatin1Char('_') + exerciseId;
}

QString isoUtc(const QDateTime &moment)
{
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

bool hasSamples(const QCborMap &record)
{
    const QCborValue samples = json::valueAt(record, u"samples");
    return samples.isArray() && !samples.toArray().isEmpty();
}

QCborValue fromReply(const QVariantMap &reply, const QString &key)
{
    return QCborValue::fromVariant(reply.value(key));
}

qint64 intervalOf(const QVariantMap &reply)
{
    return json::wholeByText(fromReply(reply, QStringLiteral("interval_sec"))).value_or(0);
}

// The fields every backup kind carries after its own.
void addSampleFields(QCborMap &record, const QVariantMap &reply)
{
    const QCborArray samples = fromReply(reply, QStringLiteral("samples")).toArray();
    record.insert(QStringLiteral("saved_at_utc"), isoUtc(toolkit::Clock::instance().now()));
    record.insert(QStringLiteral("interval_sec"), intervalOf(reply));
    record.insert(QStringLiteral("samples"), samples);
    record.insert(QStringLiteral("sample_count"), samples.size());
    record.insert(QStringLiteral("source_file_retained_on_sensor"), true);
    record.insert(QStringLiteral("server_import_status"), QStringLiteral("not_uploaded"));
}

// Writes once: an existing file with samples is kept as it is (its first "saved_at_utc"
// stays); one without samples is a damaged copy that must not be papered over.
Result<QString> saveImmutable(const QString &path, const QCborMap &record)
{
    if (QFileInfo::exists(path)) {
        const Result<QCborMap> existing = PolarH10RecordStore::readBackup(path);
        if (existing && hasSamples(*existing))
            return Result<QString>(path);
        return Result<QString>::failure(QStringLiteral("Резервная копия повреждена: ") + path);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Result<QString>::failure(QStringLiteral("Не удалось сохранить резервную копию: ") + file.errorString());
    file.write(OrderedJson::write(record, OrderedJson::Format::Indented));
    if (!file.commit()) {
        if (QFileInfo::exists(path))
            return Result<QString>(path);
        return Result<QString>::failure(QStringLiteral("Не удалось сохранить резервную копию: ") + file.errorString());
    }
    return Result<QString>(path);
}

QString folderPath()
{
    const QString folder = PolarH10RecordStore::backupFolder();
    QDir().mkpath(folder);
    return folder;
}

} // namespace

QString PolarH10RecordStore::backupFolder()
{
    QString root = documentsRootOverride();
    if (root.isEmpty())
        root = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return root + QStringLiteral("/velmoranda/h10_backups");
}

void PolarH10RecordStore::setDocumentsRoot(const QString &folder)
{
    documentsRootOverride() = folder;
}

QString PolarH10RecordStore::sanitize(const QString &idPart)
{
    QString clean = idPart;
    for (QChar &c : clean) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
            || c == u'_' || c == u'-';
        if (!allowed)
            c = u'_';
    }
    return clean;
}

Status PolarH10RecordStore::saveStart(const QString &exerciseId, qint64 playerId, const QString &playerName,
                                      const QString &polarId, const QDateTime &startedAt, qint64 teamId)
{
    QCborMap binding;
    binding.insert(QStringLiteral("polar_id"), polarId);
    binding.insert(QStringLiteral("exercise_id"), exerciseId);
    binding.insert(QStringLiteral("player_id"), playerId);
    binding.insert(QStringLiteral("player_name"), playerName);
    binding.insert(QStringLiteral("team_id"), teamId);
    binding.insert(QStringLiteral("started_at_utc"), isoUtc(startedAt));
    binding.insert(QStringLiteral("source"), sdkSource);
    binding.insert(QStringLiteral("time_quality"), QStringLiteral("estimated_at_ack"));
    if (!PrefUtils::setStringValue(startKey(polarId, exerciseId), QString::fromUtf8(OrderedJson::write(binding))))
        return Status::failure(QStringLiteral("Не удалось сохранить назначение датчика."));
    return success();
}

std::optional<QCborMap> PolarH10RecordStore::loadStart(const QString &polarId, const QString &exerciseId)
{
    const std::optional<QString> stored = PrefUtils::getStringValue(startKey(polarId, exerciseId));
    if (!stored)
        return std::nullopt;
    return json::parseObject(stored->toUtf8());
}

Result<QString> PolarH10RecordStore::saveSamples(const QString &exerciseId, const QString &polarId,
                                                 const QVariantMap &fetchReply)
{
    const std::optional<QCborMap> binding = loadStart(polarId, exerciseId);
    if (!binding)
        return Result<QString>::failure(QStringLiteral("Нет сохранённого назначения датчика к игроку."));
    if (json::presentText(fromReply(fetchReply, QStringLiteral("entry_id"))) != exerciseId)
        return Result<QString>::failure(QStringLiteral("Получена другая запись из памяти датчика."));
    if (fromReply(fetchReply, QStringLiteral("samples")).toArray().isEmpty())
        return Result<QString>::failure(QStringLiteral("Датчик не вернул измерений"));
    if (intervalOf(fetchReply) <= 0)
        return Result<QString>::failure(QStringLiteral("Датчик вернул неверный интервал записи"));
    QCborMap record = *binding;
    addSampleFields(record, fetchReply);
    return saveImmutable(folderPath() + QLatin1Char('/') + sanitize(polarId) + QLatin1Char('_') + sanitize(exerciseId)
                             + QStringLiteral(".json"),
                         record);
}

Result<QString> PolarH10RecordStore::saveUnassignedSamples(const QString &exerciseId, const QString &polarId,
                                                           const QVariantMap &fetchReply)
{
    const QCborValue samples = fromReply(fetchReply, QStringLiteral("samples"));
    if (!samples.isArray() || samples.toArray().isEmpty())
        return Result<QString>::failure(QStringLiteral("Датчик не вернул измерения."));
    if (intervalOf(fetchReply) < 1)
        return Result<QString>::failure(QStringLiteral("Неверный интервал записи."));
    if (json::presentText(fromReply(fetchReply, QStringLiteral("entry_id"))) != exerciseId)
        return Result<QString>::failure(QStringLiteral("ID данных не совпадает с ID записи."));
    QCborMap record;
    record.insert(QStringLiteral("polar_id"), polarId);
    record.insert(QStringLiteral("exercise_id"), exerciseId);
    record.insert(QStringLiteral("source"), sdkSource);
    record.insert(QStringLiteral("time_quality"), QStringLiteral("unknown"));
    addSampleFields(record, fetchReply);
    return saveImmutable(folderPath() + QLatin1Char('/') + sanitize(polarId) + QLatin1Char('_') + sanitize(exerciseId)
                             + QStringLiteral("_unassigned.json"),
                         record);
}

Result<QString> PolarH10RecordStore::bindBackupToPlayer(const QString &backupPath, qint64 playerId,
                                                        const QString &playerName, const QDateTime &startedAtUtc,
                                                        qint64 teamId)
{
    if (teamId < 1 || playerId < 1)
        return Result<QString>::failure(QStringLiteral("Нужно указать команду и игрока."));
    if (startedAtUtc.toMSecsSinceEpoch() - toolkit::Clock::instance().nowMs() > 120 * 1000)
        return Result<QString>::failure(QStringLiteral("Начало записи не может быть в будущем."));
    const Result<QCborMap> source = readBackup(backupPath);
    if (!source)
        return Result<QString>::failure(source.error());
    const QCborValue interval = json::valueAt(*source, u"interval_sec");
    if (!hasSamples(*source) || !(interval.isInteger() || interval.isDouble()))
        return Result<QString>::failure(QStringLiteral("Резервная копия неполная."));
    const std::optional<qint64> boundTeam = json::wholeByText(json::valueAt(*source, u"team_id"));
    if (boundTeam && *boundTeam != teamId)
        return Result<QString>::failure(QStringLiteral("Запись уже назначена другой команде."));
    if (json::valueAt(*source, u"source").toString() != sdkSource)
        return Result<QString>::failure(QStringLiteral("Неизвестный источник резервной копии."));

    QCborMap record = *source;
    record.insert(QStringLiteral("team_id"), teamId);
    record.insert(QStringLiteral("player_id"), playerId);
    record.insert(QStringLiteral("player_name"), playerName);
    record.insert(QStringLiteral("started_at_utc"), isoUtc(startedAtUtc));
    record.insert(QStringLiteral("time_quality"), QStringLiteral("operator_confirmed"));
    record.insert(QStringLiteral("assignment_origin"), QStringLiteral("manual_after_download"));
    record.insert(QStringLiteral("source_backup"), QFileInfo(backupPath).absoluteFilePath());
    const qint64 startMs = startedAtUtc.toMSecsSinceEpoch();
    const QString name = sanitize(json::presentText(json::valueAt(*source, u"polar_id"))) + QLatin1Char('_')
        + sanitize(json::presentText(json::valueAt(*source, u"exercise_id"))) + QStringLiteral("_team%1_player%2_%3_assigned.json")
                                                                                    .arg(teamId)
                                                                                    .arg(playerId)
                                                                                    .arg(startMs);
    return saveImmutable(folderPath() + QLatin1Char('/') + name, record);
}

QStringList PolarH10RecordStore::listLocalBackups(qint64 teamId)
{
    QStringList kept;
    const QFileInfoList files = QDir(folderPath()).entryInfoList(QDir::Files, QDir::NoSort);
    for (const QFileInfo &file : files) {
        const QString path = file.filePath();
        if (!path.endsWith(QStringLiteral(".json")))
            continue;
        const Result<QCborMap> record = readBackup(path);
        if (!record || json::valueAt(*record, u"source").toString() != sdkSource || !hasSamples(*record))
            continue;
        const std::optional<qint64> team = json::wholeByText(json::valueAt(*record, u"team_id"));
        if (team && *team != teamId)
            continue;
        kept.append(path);
    }
    std::sort(kept.begin(), kept.end(), std::greater<>());
    return kept;
}

Result<QCborMap> PolarH10RecordStore::readBackup(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QCborMap>::failure(QStringLiteral("Не удалось прочитать файл: ") + file.errorString());
    if (file.size() > maxBackupBytes)
        return Result<QCborMap>::failure(QStringLiteral("Файл слишком большой для записи кардиодатчика."));
    const std::optional<QCborMap> object = json::parseStrictUtf8Object(file.readAll());
    if (!object)
        return Result<QCborMap>::failure(QStringLiteral("Файл не является JSON-объектом."));
    return Result<QCborMap>(*object);
}
