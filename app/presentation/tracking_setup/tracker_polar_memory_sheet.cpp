#include "presentation/tracking_setup/tracker_polar_memory_sheet.h"

#include "core/json/json_value.h"
#include "engine/method_channel.h"
#include "engine/plugin_registry.h"
#include "platform/file_dialogs.h"
#include "presentation/tracking_setup/polar_h10_record_store.h"
#include "presentation/tracking_setup/velmoranda_polar_native.h"
#include "toolkit/bottom_sheet.h"
#include "toolkit/clock.h"
#include "toolkit/date_picker_dialog.h"
#include "toolkit/modal_layer.h"
#include "toolkit/time_picker_dialog.h"

#include <QBoxLayout>
#include <QCborArray>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>

namespace {

constexpr int twoColumnWidth = 880;
constexpr int shownBackups = 30;
const QString notReadable = QStringLiteral("Файл не содержит корректных данных кардиодатчика.");

QString textOf(const QVariant &value)
{
    return json::presentText(QCborValue::fromVariant(value));
}

std::optional<qint64> integerOf(const QVariant &value)
{
    return json::wholeByText(QCborValue::fromVariant(value));
}

// "ongoing" is a confirmed state only when it is a real truth value.
std::optional<bool> ongoingOf(const QVariantMap &reply)
{
    const QVariant value = reply.value(QStringLiteral("ongoing"));
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

QLabel *plain(const QString &text, QWidget *parent, const QString &objectName = {})
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

QPushButton *button(const QString &text, const QString &objectName, bool primary, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setStyleSheet(primary ? QStringLiteral("QPushButton { background: #00A750; color: white; border-radius: 8px; padding: 7px 12px; }"
                                              "QPushButton:disabled { background: #A7D9BC; }")
                             : QStringLiteral("QPushButton { background: #EEF2F6; border-radius: 8px; padding: 7px 12px; }"
                                              "QPushButton:disabled { color: #A0AEC0; }"));
    return b;
}

QWidget *block(const QString &title, QWidget *parent, QVBoxLayout **content)
{
    auto *frame = new QFrame(parent);
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("QFrame#memoryBlock { background: #F8FAFC; border-radius: 12px; }"));
    frame->setObjectName(QStringLiteral("memoryBlock"));
    auto *layout = new QVBoxLayout(frame);
    auto *heading = plain(title, frame);
    heading->setStyleSheet(QStringLiteral("font-weight: 700;"));
    layout->addWidget(heading);
    *content = layout;
    return frame;
}

void clearLayout(QVBoxLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

} // namespace

TrackerPolarMemorySheet::TrackerPolarMemorySheet(TrackerPolarMemorySheetInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("trackerPolarMemorySheet"));
    static const QRegularExpression beltName(QStringLiteral("\\bPOLAR\\s+H10\\s+([0-9A-F]{6,8})\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (const QVariantMap &belt : std::as_const(m_inputs.connectedBelts)) {
        const QRegularExpressionMatch match = beltName.match(belt.value(QStringLiteral("name")).toString());
        if (!match.hasMatch())
            continue;
        QVariantMap sensor = belt;
        sensor.insert(QStringLiteral("id"), match.captured(1).toUpper());
        m_sensors.append(sensor);
    }
    selectSingleDevice();
    if (!memorySupported())
        m_message = QStringLiteral("Online-пульс доступен через Bluetooth. Память датчика через SDK открывайте на Android или iOS.");
    if (m_inputs.liveActive)
        m_message = QStringLiteral("Сначала завершите LIVE. Запись и выгрузка из памяти выполняются отдельно от активного Bluetooth-потока.");
    buildSkeleton();
    rebuild();
}

void TrackerPolarMemorySheet::open(QWidget *anchor, TrackerPolarMemorySheetInputs inputs)
{
    toolkit::BottomSheetOptions options;
    options.objectName = QStringLiteral("polarMemorySheet");
    options.heightShare = inputs.embedded ? 1.0 : 0.91;
    options.maxHeightShare = options.heightShare;
    toolkit::BottomSheet::open(anchor, new TrackerPolarMemorySheet(std::move(inputs)), options);
}

bool TrackerPolarMemorySheet::memorySupported() const
{
    // The channel has a native side only where the vendor's SDK runs (phones); the desktop
    // program registers none.
    return engine::PluginRegistry::instance().messenger().hasHandler(VelmorandaPolarNative::channelName);
}

QString TrackerPolarMemorySheet::playerName(qint64 id) const
{
    for (const QVariantMap &player : m_inputs.players) {
        if (integerOf(player.value(QStringLiteral("id"))) == id)
            return textOf(player.value(QStringLiteral("name")));
    }
    return {};
}

QCoro::Task<> TrackerPolarMemorySheet::run(Action action)
{
    if (m_busy)
        co_return;
    QPointer guard(this);
    m_busy = true;
    rebuild();
    const Status outcome = co_await action();
    if (!guard)
        co_return;
    if (!outcome)
        m_message = outcome.error();
    m_busy = false;
    rebuild();
}

void TrackerPolarMemorySheet::selectSingleDevice()
{
    if (m_sensors.size() == 1) {
        m_selectedSensorId = textOf(m_sensors.first().value(QStringLiteral("id")));
        const std::optional<qint64> bound = integerOf(m_sensors.first().value(QStringLiteral("player_id")));
        for (const QVariantMap &player : std::as_const(m_inputs.players)) {
            if (bound && integerOf(player.value(QStringLiteral("id"))) == bound)
                m_selectedPlayerId = bound;
        }
    }
    if (!m_selectedPlayerId && m_inputs.players.size() == 1)
        m_selectedPlayerId = integerOf(m_inputs.players.first().value(QStringLiteral("id")));
}

void TrackerPolarMemorySheet::forgetBelt()
{
    m_recording.reset();
    m_entries.clear();
    m_backupPath.reset();
    m_needsAssignment = false;
    m_confirmed = 0;
    m_total = 0;
}

QCoro::Task<Status> TrackerPolarMemorySheet::scan()
{
    if (!memorySupported())
        co_return success();
    QPointer guard(this);
    const Result<QList<QVariantMap>> found = co_await VelmorandaPolarNative::scan();
    if (!guard)
        co_return success();
    if (!found)
        co_return Status::failure(found.error());
    static const QRegularExpression h10(QStringLiteral("\\bH10\\b"), QRegularExpression::CaseInsensitiveOption);
    QList<QVariantMap> kept;
    for (const QVariantMap &device : *found) {
        const QString name = device.contains(QStringLiteral("name")) ? textOf(device.value(QStringLiteral("name")))
                                                                      : textOf(device.value(QStringLiteral("type")));
        if (!h10.match(name).hasMatch())
            continue;
        const QString id = textOf(device.value(QStringLiteral("id")));
        const auto same = std::find_if(kept.begin(), kept.end(),
                                       [&](const QVariantMap &k) { return textOf(k.value(QStringLiteral("id"))) == id; });
        if (same != kept.end())
            *same = device;
        else
            kept.append(device);
    }
    m_sensors = kept;
    m_selectedSensorId.reset();
    forgetBelt();
    selectSingleDevice();
    m_message = kept.isEmpty()
        ? QStringLiteral("Датчики с поддержкой этой памяти не найдены. Обычный BLE-кардиодатчик может передавать пульс без поддержки автономной записи.")
        : QStringLiteral("Найдено датчиков: %1. Выберите датчик и игрока.").arg(kept.size());
    co_return success();
}

QCoro::Task<Result<QString>> TrackerPolarMemorySheet::prepare()
{
    if (!memorySupported())
        co_return Result<QString>::failure(QStringLiteral("Работа с памятью доступна на Android/iOS после завершения LIVE."));
    if (!m_selectedSensorId)
        co_return Result<QString>::failure(QStringLiteral("Выберите кардиодатчик из результатов поиска."));
    const QString beltId = *m_selectedSensorId;
    if (m_inputs.onPrepare) {
        QCoro::Task<Status> preparing = m_inputs.onPrepare(beltId);
        const Status prepared = co_await std::move(preparing);
        if (!prepared)
            co_return Result<QString>::failure(prepared.error());
    }
    co_return Result<QString>(beltId);
}

QCoro::Task<Status> TrackerPolarMemorySheet::status()
{
    QPointer guard(this);
    const Result<QString> belt = co_await prepare();
    if (!guard || !belt)
        co_return Status::failure(belt.error());
    const Result<QVariantMap> reply = co_await VelmorandaPolarNative::status(*belt);
    if (!guard || !reply)
        co_return Status::failure(reply.error());
    const std::optional<bool> ongoing = ongoingOf(*reply);
    if (!ongoing)
        co_return Status::failure(QStringLiteral("Датчик не подтвердил состояние записи."));
    m_recording = *ongoing;
    m_lastEntryId = textOf(reply->value(QStringLiteral("entry_id")));
    m_message = *ongoing ? QStringLiteral("Датчик подтвердил автономную запись.") : QStringLiteral("Автономная запись сейчас не запущена.");
    co_return success();
}

QCoro::Task<Status> TrackerPolarMemorySheet::start()
{
    QPointer guard(this);
    const Result<QString> belt = co_await prepare();
    if (!guard || !belt)
        co_return Status::failure(belt.error());
    if (!m_selectedPlayerId)
        co_return Status::failure(QStringLiteral("Назначьте игрока перед записью."));
    const qint64 playerId = *m_selectedPlayerId;
    const Result<QVariantMap> before = co_await VelmorandaPolarNative::status(*belt);
    if (!guard || !before)
        co_return Status::failure(before.error());
    const std::optional<bool> ongoing = ongoingOf(*before);
    if (!ongoing)
        co_return Status::failure(QStringLiteral("Нет подтверждённого статуса датчика."));
    if (*ongoing)
        co_return Status::failure(QStringLiteral("На датчике уже идёт запись. Сначала выгрузите её."));
    const QDateTime startedAt = toolkit::Clock::instance().now().toUTC();
    const QString exerciseId = QStringLiteral("st%1_%2_%3").arg(m_inputs.teamId).arg(playerId).arg(startedAt.toMSecsSinceEpoch());
    const Result<QVariantMap> started = co_await VelmorandaPolarNative::start(*belt, exerciseId);
    if (!guard || !started)
        co_return Status::failure(started.error());
    if (ongoingOf(*started) != true || textOf(started->value(QStringLiteral("entry_id"))) != exerciseId)
        co_return Status::failure(QStringLiteral("Датчик не подтвердил ID новой записи. Проверьте статус датчика."));
    const QString name = playerName(playerId);
    if (const Status saved = PolarH10RecordStore::saveStart(exerciseId, playerId, name, *belt, startedAt, m_inputs.teamId); !saved)
        co_return saved;
    const Result<QVariantMap> after = co_await VelmorandaPolarNative::status(*belt);
    if (!guard || !after)
        co_return Status::failure(after.error());
    if (ongoingOf(*after) != true || textOf(after->value(QStringLiteral("entry_id"))) != exerciseId)
        co_return Status::failure(QStringLiteral("Запись запущена, но повторный статус не подтверждён. Назначение сохранено; "
                                                 "проверьте статус перед повторной попыткой."));
    m_recording = true;
    m_lastEntryId = exerciseId;
    m_message = QStringLiteral("Запись подтверждена · ") + name + QStringLiteral(". Перед LIVE вернитесь в подключение датчиков.");
    co_return success();
}

QCoro::Task<Status> TrackerPolarMemorySheet::stop()
{
    QPointer guard(this);
    const Result<QString> belt = co_await prepare();
    if (!guard || !belt)
        co_return Status::failure(belt.error());
    const Result<QVariantMap> stopped = co_await VelmorandaPolarNative::stop(*belt);
    if (!guard || !stopped)
        co_return Status::failure(stopped.error());
    if (ongoingOf(*stopped) == true)
        co_return Status::failure(QStringLiteral("Датчик не подтвердил остановку."));
    const Result<QVariantMap> after = co_await VelmorandaPolarNative::status(*belt);
    if (!guard || !after)
        co_return Status::failure(after.error());
    if (ongoingOf(*after) != false)
        co_return Status::failure(QStringLiteral("Остановка пока не подтверждена датчиком."));
    m_recording = false;
    m_message = QStringLiteral("Запись остановлена. Ищу записи в памяти…");
    rebuild();
    // The stop itself is done; a failed read only tells the user to look again.
    const Status read = co_await readAfterStop(*belt);
    if (guard && !read)
        m_message = QStringLiteral("Остановка подтверждена. Автоматическое чтение не удалось: ") + read.error()
            + QStringLiteral(". Нажмите «Найти записи» для повторной попытки.");
    co_return success();
}

QCoro::Task<Status> TrackerPolarMemorySheet::readAfterStop(QString beltId)
{
    QPointer guard(this);
    const Result<QList<QVariantMap>> entries = co_await VelmorandaPolarNative::list(beltId);
    if (!guard || !entries)
        co_return Status::failure(entries.error());
    m_entries = *entries;
    m_message = QStringLiteral("Запись остановлена · найдено записей: %1.").arg(m_entries.size());
    QList<QVariantMap> candidates;
    for (const QVariantMap &entry : std::as_const(m_entries)) {
        const QString entryId = textOf(entry.value(QStringLiteral("entry_id")));
        if (entryId.isEmpty())
            continue;
        const std::optional<QCborMap> binding = PolarH10RecordStore::loadStart(beltId, entryId);
        if (!binding || json::wholeByText(json::valueAt(*binding, u"team_id")) != m_inputs.teamId)
            continue;
        if (m_selectedPlayerId && json::wholeByText(json::valueAt(*binding, u"player_id")) != m_selectedPlayerId)
            continue;
        candidates.append(entry);
    }
    std::optional<QVariantMap> chosen;
    for (const QVariantMap &candidate : std::as_const(candidates)) {
        if (textOf(candidate.value(QStringLiteral("entry_id"))) == m_lastEntryId)
            chosen = candidate;
    }
    if (!chosen && candidates.size() == 1)
        chosen = candidates.first();
    if (!chosen) {
        m_message = QStringLiteral("Найдено %1 записей. Выберите нужную для сохранения.").arg(m_entries.size());
        co_return success();
    }
    co_return co_await downloadEntry(beltId, *chosen);
}

QCoro::Task<Status> TrackerPolarMemorySheet::listExercises()
{
    QPointer guard(this);
    const Result<QString> belt = co_await prepare();
    if (!guard || !belt)
        co_return Status::failure(belt.error());
    const Result<QVariantMap> state = co_await VelmorandaPolarNative::status(*belt);
    if (!guard || !state)
        co_return Status::failure(state.error());
    if (ongoingOf(*state) != false)
        co_return Status::failure(QStringLiteral("Сначала остановите запись на датчике."));
    const Result<QList<QVariantMap>> entries = co_await VelmorandaPolarNative::list(*belt);
    if (!guard || !entries)
        co_return Status::failure(entries.error());
    m_entries = *entries;
    m_recording = false;
    m_message = QStringLiteral("Записей в памяти: %1.").arg(m_entries.size());
    co_return success();
}

QCoro::Task<Status> TrackerPolarMemorySheet::fetch(QVariantMap entry)
{
    QPointer guard(this);
    const Result<QString> belt = co_await prepare();
    if (!guard || !belt)
        co_return Status::failure(belt.error());
    co_return co_await downloadEntry(*belt, entry);
}

QCoro::Task<Status> TrackerPolarMemorySheet::downloadEntry(QString beltId, QVariantMap entry)
{
    const QString path = textOf(entry.value(QStringLiteral("path")));
    const QString entryId = textOf(entry.value(QStringLiteral("entry_id")));
    if (path.isEmpty() || entryId.isEmpty())
        co_return Status::failure(QStringLiteral("Датчик вернул неполные данные записи."));
    QPointer guard(this);
    const Result<QVariantMap> fetched = co_await VelmorandaPolarNative::fetch(beltId, path);
    if (!guard || !fetched)
        co_return Status::failure(fetched.error());
    const QVariant samples = fetched->value(QStringLiteral("samples"));
    if (samples.typeId() != QMetaType::QVariantList || samples.toList().isEmpty())
        co_return Status::failure(QStringLiteral("Датчик не вернул измерения. Повторите скачивание."));
    if (textOf(fetched->value(QStringLiteral("entry_id"))) != entryId)
        co_return Status::failure(QStringLiteral("ID скачанной записи отличается от выбранной. Данные не будут привязаны к игроку."));
    const std::optional<QCborMap> binding = PolarH10RecordStore::loadStart(beltId, entryId);
    const bool bound = binding && json::wholeByText(json::valueAt(*binding, u"team_id")) == m_inputs.teamId;
    const Result<QString> saved = bound ? PolarH10RecordStore::saveSamples(entryId, beltId, *fetched)
                                        : PolarH10RecordStore::saveUnassignedSamples(entryId, beltId, *fetched);
    if (!saved)
        co_return Status::failure(saved.error());
    m_backupPath = *saved;
    m_needsAssignment = !bound;
    m_confirmed = 0;
    m_total = int(samples.toList().size());
    m_message = bound ? QStringLiteral("Скачано %1 измерений. Оригинал на датчике сохранён. Можно выгрузить в аналитику.").arg(m_total)
                      : QStringLiteral("Скачано %1 измерений в резервную копию. Для аналитики укажите игрока и фактическое время начала записи.")
                            .arg(m_total);
    co_return success();
}

QCoro::Task<Status> TrackerPolarMemorySheet::showLocalBackups()
{
    m_localBackups = PolarH10RecordStore::listLocalBackups(m_inputs.teamId);
    m_message = m_localBackups.isEmpty() ? QStringLiteral("Локальных резервных копий пока нет.")
                                         : QStringLiteral("Найдено %1 резервных копий. Выберите нужную.").arg(m_localBackups.size());
    co_return success();
}

QCoro::Task<Status> TrackerPolarMemorySheet::openBackup()
{
    auto *dialogs = engine::PluginRegistry::instance().facility<platform::FileDialogs>();
    if (!dialogs)
        co_return Status::failure(QStringLiteral("Выбор файла недоступен."));
    QPointer guard(this);
    platform::FilePickRequest request;
    request.title = QStringLiteral("Резервная копия кардио");
    request.extensions = QStringList{QStringLiteral("json")};
    const std::optional<QString> picked = co_await dialogs->pickFile(this, request);
    if (!guard || !picked || picked->isEmpty())
        co_return success();
    co_return selectSavedBackup(*picked);
}

Status TrackerPolarMemorySheet::selectSavedBackup(const QString &path)
{
    // Whatever the pick is (unreadable, huge, not JSON, not ours), the user learns one thing.
    const Result<QCborMap> backup = PolarH10RecordStore::readBackup(path);
    if (!backup)
        return Status::failure(notReadable);
    const QCborValue samples = json::valueAt(*backup, u"samples");
    if (json::valueAt(*backup, u"source").toString() != u"velmoranda_h10_sdk" || !samples.isArray() || samples.toArray().isEmpty())
        return Status::failure(notReadable);
    const std::optional<qint64> team = json::wholeByText(json::valueAt(*backup, u"team_id"));
    if (team && *team != m_inputs.teamId)
        return Status::failure(QStringLiteral("Запись уже привязана к другой команде."));
    const bool hasPlayer = json::wholeByText(json::valueAt(*backup, u"player_id")).has_value();
    const QDateTime started = QDateTime::fromString(json::valueAt(*backup, u"started_at_utc").toString(), Qt::ISODateWithMs);
    m_needsAssignment = !team || !hasPlayer || !started.isValid();
    m_backupPath = path;
    m_confirmed = 0;
    m_total = int(samples.toArray().size());
    m_message = m_needsAssignment
        ? QStringLiteral("Открыта резервная копия · %1 измерений. Укажите игрока и фактическое время начала.").arg(m_total)
        : QStringLiteral("Открыта резервная копия · %1 измерений. Можно повторить выгрузку.").arg(m_total);
    return success();
}

QCoro::Task<Status> TrackerPolarMemorySheet::assignBackup()
{
    if (!m_backupPath || !m_needsAssignment)
        co_return Status::failure(QStringLiteral("Нет записи, требующей назначения."));
    if (!m_selectedPlayerId)
        co_return Status::failure(QStringLiteral("Сначала выберите игрока в первом блоке."));
    QPointer guard(this);
    const QDateTime nowLocal = toolkit::Clock::instance().now().toLocalTime();
    toolkit::DatePickerOptions dateOptions;
    dateOptions.initial = nowLocal.date();
    dateOptions.minimum = QDate(2020, 1, 1);
    dateOptions.maximum = nowLocal.date();
    dateOptions.title = QStringLiteral("Фактическая дата начала записи");
    const std::optional<QDate> day = co_await toolkit::DatePickerDialog::pick(this, dateOptions);
    if (!guard || !day)
        co_return success();
    toolkit::TimePickerOptions timeOptions;
    timeOptions.initial = QTime(nowLocal.time().hour(), nowLocal.time().minute());
    timeOptions.title = QStringLiteral("Фактическое время начала записи");
    const std::optional<QTime> time = co_await toolkit::TimePickerDialog::pick(this, timeOptions);
    if (!guard || !time)
        co_return success();
    const QDateTime startLocal(*day, *time, Qt::LocalTime);
    const qint64 playerId = *m_selectedPlayerId;
    const QString name = playerName(playerId);
    const Result<QString> assigned =
        PolarH10RecordStore::bindBackupToPlayer(*m_backupPath, playerId, name, startLocal.toUTC(), m_inputs.teamId);
    if (!assigned)
        co_return Status::failure(assigned.error());
    m_backupPath = *assigned;
    m_needsAssignment = false;
    m_confirmed = 0;
    m_message = QStringLiteral("Запись назначена игроку ") + name + QStringLiteral(". Время начала: ")
        + startLocal.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QStringLiteral(". Можно выгрузить в аналитику.");
    co_return success();
}

QCoro::Task<Status> TrackerPolarMemorySheet::upload()
{
    if (!m_backupPath)
        co_return Status::failure(QStringLiteral("Сначала скачайте запись."));
    if (m_needsAssignment)
        co_return Status::failure(QStringLiteral("Перед импортом назначьте игрока и точное время начала записи."));
    if (!m_inputs.onUpload)
        co_return Status::failure(QStringLiteral("Выгрузка недоступна."));
    QPointer guard(this);
    // Built apart from the co_await: GCC 12 mishandles temporaries inside an awaited call.
    const TrackerPolarMemorySheetInputs::Progress progress = [guard](int confirmed, int total) {
        if (!guard)
            return;
        guard->m_confirmed = confirmed;
        guard->m_total = total;
        guard->m_message = QStringLiteral("Сервер подтвердил %1 из %2 измерений.").arg(confirmed).arg(total);
        guard->rebuild();
    };
    const QString backup = *m_backupPath;
    const Status uploaded = co_await m_inputs.onUpload(backup, progress);
    if (!guard)
        co_return success();
    if (!uploaded)
        co_return uploaded;
    m_message = m_confirmed == m_total
        ? QStringLiteral("Выгрузка подтверждена · %1 измерений. Оригинал сохранён.").arg(m_confirmed)
        : QStringLiteral("Подтверждено %1/%2. Остальные интервалы сохранены для повторной проверки после восстановления сессий.")
              .arg(m_confirmed)
              .arg(m_total);
    co_return success();
}

void TrackerPolarMemorySheet::buildSkeleton()
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#trackerPolarMemorySheet { background: white; }"));
    auto *outer = new QVBoxLayout(this);

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    auto *title = plain(QStringLiteral("⁘ Кардио · запись и выгрузка"), this, QStringLiteral("memoryTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: 700;"));
    titles->addWidget(title);
    titles->addWidget(plain(QStringLiteral("Подключить датчик → записать → сохранить → передать в аналитику"), this));
    header->addLayout(titles, 1);
    if (!m_inputs.embedded) {
        m_close = button(QStringLiteral("✕"), QStringLiteral("memoryClose"), false, this);
        m_close->setToolTip(QStringLiteral("Закрыть"));
        connect(m_close, &QPushButton::clicked, this, [this] { toolkit::ModalLayer::finishFrom(this, {}); });
        header->addWidget(m_close, 0, Qt::AlignTop);
    }
    outer->addLayout(header);

    auto *statusRow = new QHBoxLayout;
    m_statusIcon = plain({}, this, QStringLiteral("memoryStatusIcon"));
    m_statusText = plain({}, this, QStringLiteral("memoryMessage"));
    statusRow->addWidget(m_statusIcon, 0, Qt::AlignTop);
    statusRow->addWidget(m_statusText, 1);
    outer->addLayout(statusRow);
    m_busyBar = new QProgressBar(this);
    m_busyBar->setObjectName(QStringLiteral("memoryBusy"));
    m_busyBar->setRange(0, 0);
    m_busyBar->setMaximumHeight(4);
    m_busyBar->setTextVisible(false);
    outer->addWidget(m_busyBar);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *area = new QWidget(scroll);
    m_columns = new QBoxLayout(QBoxLayout::TopToBottom, area);
    m_columns->setSpacing(12);
    scroll->setWidget(area);
    outer->addWidget(scroll, 1);

    auto *left = new QWidget(area);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout *content = nullptr;
    leftLayout->addWidget(block(QStringLiteral("Датчик и игрок"), left, &content));
    m_scanButton = button(QStringLiteral("Найти датчик с памятью"), QStringLiteral("memoryScan"), true, left);
    content->addWidget(m_scanButton);
    content->addWidget(plain(QStringLiteral("Кардиодатчик"), left));
    m_sensorField = new QComboBox(left);
    m_sensorField->setObjectName(QStringLiteral("memorySensorField"));
    content->addWidget(m_sensorField);
    content->addWidget(plain(QStringLiteral("Игрок"), left));
    m_playerField = new QComboBox(left);
    m_playerField->setObjectName(QStringLiteral("memoryPlayerField"));
    content->addWidget(m_playerField);

    leftLayout->addWidget(block(QStringLiteral("Запись в память датчика"), left, &content));
    m_statusButton = button(QStringLiteral("Проверить статус"), QStringLiteral("memoryStatus"), false, left);
    content->addWidget(m_statusButton);
    if (!m_inputs.downloadOnly) {
        m_startButton = button(QStringLiteral("Начать запись"), QStringLiteral("memoryStart"), true, left);
        content->addWidget(m_startButton);
    }
    m_recordingLine = plain({}, left, QStringLiteral("memoryRecordingLine"));
    content->addWidget(m_recordingLine);
    leftLayout->addStretch();

    auto *right = new QWidget(area);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(block(QStringLiteral("Записи и выгрузка в аналитику"), right, &content));
    m_stopButton = button(QStringLiteral("Остановить запись"), QStringLiteral("memoryStop"), false, right);
    m_listButton = button(QStringLiteral("Найти записи"), QStringLiteral("memoryList"), true, right);
    content->addWidget(m_stopButton);
    content->addWidget(m_listButton);
    m_entryRows = new QVBoxLayout;
    content->addLayout(m_entryRows);
    m_savedButton = button(QStringLiteral("Сохранённые записи"), QStringLiteral("memorySaved"), false, right);
    m_openButton = button(QStringLiteral("Загрузить сохранённую запись"), QStringLiteral("memoryOpenBackup"), false, right);
    content->addWidget(m_savedButton);
    content->addWidget(m_openButton);
    content->addWidget(plain(QStringLiteral("Загрузить сохранённую запись — выбрать резервную копию кардио, ранее сохранённую Велморандой (файл .json)."),
                             right));
    m_backupRows = new QVBoxLayout;
    content->addLayout(m_backupRows);
    m_assignWarning = plain(QStringLiteral("Внимание: датчик не передаёт достоверное время начала записи. Укажите его по журналу тренировки. "
                                           "Исходный файл останется неизменным."),
                            right, QStringLiteral("memoryAssignWarning"));
    m_assignWarning->setStyleSheet(QStringLiteral("color: #B45309;"));
    content->addWidget(m_assignWarning);
    m_assignButton = button(QStringLiteral("Назначить игрока и время"), QStringLiteral("memoryAssign"), false, right);
    content->addWidget(m_assignButton);
    m_uploadButton = button(QStringLiteral("Выгрузить в аналитику"), QStringLiteral("memoryUpload"), true, right);
    content->addWidget(m_uploadButton);
    m_uploadBar = new QProgressBar(right);
    m_uploadBar->setObjectName(QStringLiteral("memoryUploadProgress"));
    m_uploadBar->setRange(0, 1000);
    content->addWidget(m_uploadBar);
    rightLayout->addStretch();

    m_columns->addWidget(left, 4);
    m_columns->addWidget(right, 6);
    outer->addWidget(plain(QStringLiteral("Память доступна на поддерживаемых моделях. Bluetooth-пульс и запись в память — разные режимы. "
                                          "После скачивания оригинал остаётся на датчике."),
                           this));

    connect(m_scanButton, &QPushButton::clicked, this, [this] { run([this] { return scan(); }); });
    connect(m_statusButton, &QPushButton::clicked, this, [this] { run([this] { return status(); }); });
    if (m_startButton)
        connect(m_startButton, &QPushButton::clicked, this, [this] { run([this] { return start(); }); });
    connect(m_stopButton, &QPushButton::clicked, this, [this] { run([this] { return stop(); }); });
    connect(m_listButton, &QPushButton::clicked, this, [this] { run([this] { return listExercises(); }); });
    connect(m_savedButton, &QPushButton::clicked, this, [this] { run([this] { return showLocalBackups(); }); });
    connect(m_openButton, &QPushButton::clicked, this, [this] { run([this] { return openBackup(); }); });
    connect(m_assignButton, &QPushButton::clicked, this, [this] { run([this] { return assignBackup(); }); });
    connect(m_uploadButton, &QPushButton::clicked, this, [this] { run([this] { return upload(); }); });
    connect(m_sensorField, &QComboBox::activated, this, [this](int index) {
        m_selectedSensorId = m_sensorField->itemData(index).toString();
        forgetBelt();
        rebuild();
    });
    connect(m_playerField, &QComboBox::activated, this, [this](int index) {
        m_selectedPlayerId = m_playerField->itemData(index).toLongLong();
        rebuild();
    });
}

void TrackerPolarMemorySheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_columns->setDirection(event->size().width() >= twoColumnWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void TrackerPolarMemorySheet::rebuild()
{
    const bool memory = memorySupported();
    const bool idle = !m_busy;
    const bool belt = m_selectedSensorId.has_value();
    m_statusIcon->setText(m_busy ? QStringLiteral("⟳") : m_recording == true ? QStringLiteral("●") : QStringLiteral("ℹ"));
    m_statusText->setText(m_message);
    m_busyBar->setVisible(m_busy);
    if (m_close)
        m_close->setEnabled(idle);

    {
        const QSignalBlocker blockSensors(m_sensorField);
        m_sensorField->clear();
        for (const QVariantMap &sensor : std::as_const(m_sensors)) {
            const QString id = textOf(sensor.value(QStringLiteral("id")));
            m_sensorField->addItem(QStringLiteral("Кардиодатчик · ") + id, id);
        }
        m_sensorField->setCurrentIndex(belt ? m_sensorField->findData(*m_selectedSensorId) : -1);
    }
    {
        const QSignalBlocker blockPlayers(m_playerField);
        m_playerField->clear();
        for (const QVariantMap &player : std::as_const(m_inputs.players))
            m_playerField->addItem(textOf(player.value(QStringLiteral("name"))), integerOf(player.value(QStringLiteral("id"))).value_or(0));
        m_playerField->setCurrentIndex(m_selectedPlayerId ? m_playerField->findData(*m_selectedPlayerId) : -1);
    }
    m_scanButton->setEnabled(idle && memory);
    m_sensorField->setEnabled(idle && memory);
    m_playerField->setEnabled(idle);
    m_statusButton->setEnabled(idle && memory && belt);
    if (m_startButton)
        m_startButton->setEnabled(idle && memory && belt && m_selectedPlayerId && m_recording != true);
    m_recordingLine->setText(m_recording == true ? QStringLiteral("● Запись подтверждена")
                             : m_recording == false ? QStringLiteral("○ Запись остановлена")
                                                    : QString());
    m_recordingLine->setVisible(m_recording.has_value());
    m_stopButton->setEnabled(idle && memory && belt);
    m_listButton->setEnabled(idle && memory && belt);

    clearLayout(m_entryRows);
    for (const QVariantMap &entry : std::as_const(m_entries)) {
        const QString entryId = textOf(entry.value(QStringLiteral("entry_id")));
        auto *row = button(QStringLiteral("Запись ") + entryId + QStringLiteral("\nСкачать без удаления из памяти  ⤓"),
                           QStringLiteral("memoryEntry_") + entryId, false, this);
        row->setEnabled(idle);
        connect(row, &QPushButton::clicked, this, [this, entry] { run([this, entry] { return fetch(entry); }); });
        m_entryRows->addWidget(row);
    }
    m_savedButton->setEnabled(idle);
    m_openButton->setEnabled(idle);
    clearLayout(m_backupRows);
    for (const QString &path : m_localBackups.mid(0, shownBackups)) {
        auto *row = button(QStringLiteral("Сохранённая запись кардио\n") + path.section(QLatin1Char('/'), -1) + QStringLiteral("  ↺"),
                           QStringLiteral("memoryBackupRow"), false, this);
        row->setProperty("backupPath", path);
        row->setEnabled(idle);
        connect(row, &QPushButton::clicked, this, [this, path] {
            run([this, path]() -> QCoro::Task<Status> { co_return selectSavedBackup(path); });
        });
        m_backupRows->addWidget(row);
    }
    const bool open = m_backupPath.has_value();
    m_assignWarning->setVisible(open && m_needsAssignment);
    m_assignButton->setVisible(open && m_needsAssignment);
    m_assignButton->setEnabled(idle && m_selectedPlayerId.has_value());
    m_uploadButton->setVisible(open);
    m_uploadButton->setEnabled(idle && !m_needsAssignment);
    m_uploadBar->setVisible(open && m_total > 0);
    m_uploadBar->setValue(m_total > 0 ? int(qBound(0.0, double(m_confirmed) / m_total, 1.0) * 1000) : 0);
}
