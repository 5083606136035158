#include "presentation/workspace_os/velmoranda_trainer_project_screen.h"

#include "presentation/workspace_os/trainer_document_dialog.h"
#include "presentation/workspace_os/trainer_edit_dialog.h"
#include "presentation/workspace_os/trainer_section_folder_browser.h"
#include "presentation/workspace_os/trainer_work_locations.h"
#include "presentation/workspace_os/velmoranda_workspace_folder_icon.h"
#include "presentation/workspace_os/velmoranda_workspace_icon.h"
#include "presentation/workspace_os/workspace_entity_data_bridge.h"
#include "presentation/workspace_os/workspace_entity_identity.h"
#include "presentation/workspace_os/workspace_entity_record_browser.h"
#include "presentation/workspace_os/workspace_entity_record_document.h"
#include "presentation/workspace_os/workspace_record_text.h"
#include "presentation/workspace_os/workspace_team_project_screen.h"

#include <QCborValue>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

namespace {

using Bridge = WorkspaceEntityDataBridge;

const QColor brandGreen(0x0B, 0x8F, 0x55);
const QColor toolbarGrey(0x29, 0x33, 0x2D);
constexpr int compactBelow = 620;

template <class T>
QCoro::Task<Result<QList<QCborMap>>> asResult(QCoro::Task<T> task)
{
    co_return Result<QList<QCborMap>>(co_await std::move(task));
}

// Collects distinct places in the order they are first met.
class PlaceCollector
{
public:
    void add(const QString &place, const QString &teamName, const QString &source)
    {
        const QString trimmed = place.trimmed();
        const QString key = TrainerProjectRecords::normalizedPlace(trimmed);
        if (trimmed.isEmpty() || key.isEmpty() || m_keys.contains(key))
            return;
        m_keys.append(key);
        QCborMap record{{QStringLiteral("_trainer_location_folder"), true},
                        {QStringLiteral("name"), trimmed},
                        {QStringLiteral("location"), trimmed}};
        if (!teamName.trimmed().isEmpty())
            record.insert(QStringLiteral("team_name"), teamName.trimmed());
        if (!source.trimmed().isEmpty())
            record.insert(QStringLiteral("source"), source.trimmed());
        m_records.append(record);
    }

    const QList<QCborMap> &records() const { return m_records; }

private:
    QStringList m_keys;
    QList<QCborMap> m_records;
};

// Saves the typed profile; every way it can fail keeps the dialog open with a message.
QCoro::Task<Status> saveTrainerProfile(QCborMap fields, QCborMap trainer)
{
    if (Bridge::trainerId(trainer) <= 0)
        co_return Status::failure(QStringLiteral("Тренер ещё не сохранён на сервере, изменить его нельзя"));
    const Bridge bridge;
    const Result<bool> saved = co_await bridge.saveTrainerProfile(std::move(fields), std::move(trainer));
    if (!saved.ok())
        co_return Status::failure(QStringLiteral("Не удалось сохранить тренера: ") + saved.error());
    if (!*saved)
        co_return Status::failure(QStringLiteral("Сервер не сохранил изменения тренера. Попробуйте ещё раз"));
    co_return success();
}

QCoro::Task<Status> updateTrainerDocument(qint64 clubId, TrainerDocumentEdit edit, QCborMap document, qint64 trainerId)
{
    const Bridge bridge;
    co_return co_await bridge.updateTrainerDocument(clubId, std::move(edit), std::move(document), trainerId);
}

} // namespace

VelmorandaTrainerProjectScreen::VelmorandaTrainerProjectScreen(QCborMap trainer, qint64 clubId, Rows teams,
                                                               Rows players, WorkspaceAction onChanged,
                                                               WorkspaceCloseAction onClose, qint64 userId,
                                                               QWidget *parent)
    : QWidget(parent)
    , m_trainer(std::move(trainer))
    , m_clubId(clubId)
    , m_teams(std::move(teams))
    , m_players(std::move(players))
    , m_onChanged(std::move(onChanged))
    , m_onClose(std::move(onClose))
    , m_userId(userId)
    , m_mirror(clubId, userId)
{
    setObjectName(QStringLiteral("trainerProjectScreen"));
    m_mirror.setTrainer(m_trainer);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("trainerProjectHeader"));
    auto *header = new QHBoxLayout(m_header);
    auto *back = new QToolButton(m_header);
    back->setObjectName(QStringLiteral("trainerProjectBack"));
    back->setFixedSize(28, 28);
    new VelmorandaWorkspaceIcon(VelmorandaWorkspaceIconKind::back, 20, toolbarGrey, brandGreen, back);
    connect(back, &QToolButton::clicked, this, [this] { closeWorkspacePage(this, m_onClose); });
    header->addWidget(back);
    header->addWidget(new VelmorandaWorkspaceIcon(VelmorandaWorkspaceIconKind::trainers, 38, toolbarGrey, brandGreen, m_header));
    auto *titles = new QVBoxLayout;
    m_name = new QLabel(m_header);
    m_name->setObjectName(QStringLiteral("trainerProjectName"));
    m_name->setTextFormat(Qt::PlainText);
    m_role = new QLabel(m_header);
    m_role->setObjectName(QStringLiteral("trainerProjectRole"));
    m_role->setTextFormat(Qt::PlainText);
    titles->addWidget(m_name);
    titles->addWidget(m_role);
    header->addLayout(titles, 1);
    layout->addWidget(m_header);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);
    auto *sectionsRow = new QHBoxLayout;
    sectionsRow->setContentsMargins(12, 8, 12, 8);
    sectionsRow->addWidget(new QLabel(QStringLiteral("Разделы"), this));
    sectionsRow->addStretch();
    sectionsRow->addWidget(new QLabel(QStringLiteral("8 разделов"), this));
    layout->addLayout(sectionsRow);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget(scroll);
    auto *tiles = new QVBoxLayout(list);
    tiles->setAlignment(Qt::AlignTop);
    for (const TrainerSectionFile &file : TrainerProjectRecords::sectionFiles()) {
        auto *tile = new QPushButton(list);
        tile->setObjectName(QStringLiteral("trainerSectionTile_") + TrainerProjectRecords::sectionKey(file.section));
        tile->setMinimumHeight(54);
        auto *row = new QHBoxLayout(tile);
        row->addWidget(new VelmorandaWorkspaceFolderIcon(34, QColor(0x8D, 0x94, 0x90), QColor(0xF2, 0xF3, 0xF2), brandGreen, true, tile));
        auto *texts = new QVBoxLayout;
        texts->addWidget(new QLabel(file.title, tile));
        texts->addWidget(new QLabel(file.subtitle, tile));
        row->addLayout(texts, 1);
        row->addWidget(new VelmorandaWorkspaceIcon(VelmorandaWorkspaceIconKind::chevronRight, 18, toolbarGrey, brandGreen, tile));
        connect(tile, &QPushButton::clicked, this, [this, section = file.section] { open(section); });
        tiles->addWidget(tile);
    }
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(12, 0, 12, 0);
    footer->addWidget(new QLabel(QStringLiteral("8 разделов"), this));
    footer->addStretch();
    footer->addWidget(new QLabel(QStringLiteral("VELMORANDA OS · TRAINER"), this));
    auto *footerStrip = new QWidget(this);
    footerStrip->setFixedHeight(30);
    footerStrip->setLayout(footer);
    layout->addWidget(footerStrip);

    applyTrainer(m_trainer);
    updateLayoutMode();
}

void VelmorandaTrainerProjectScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_mirror.ensureDocumentsFolder();
    refreshProfile();
}

void VelmorandaTrainerProjectScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLayoutMode();
}

void VelmorandaTrainerProjectScreen::updateLayoutMode()
{
    m_compact = width() < compactBelow;
    m_header->setFixedHeight(m_compact ? 62 : 70);
}

void VelmorandaTrainerProjectScreen::applyTrainer(QCborMap trainer)
{
    m_trainer = std::move(trainer);
    m_mirror.setTrainer(m_trainer);
    const TrainerProjectRecords rules = records();
    m_name->setText(rules.trainerName());
    m_role->setText(rules.role().isEmpty() ? QStringLiteral("Тренер") : rules.role());
}

QCoro::Task<void> VelmorandaTrainerProjectScreen::refreshProfile()
{
    // Refreshes may overlap (start-up and after an edit): the one started last decides.
    const int run = ++m_profileRun;
    QPointer guard(this);
    QCborMap loaded = co_await Bridge().loadTrainerProfile(m_trainer);
    if (!guard || run != m_profileRun)
        co_return;
    applyTrainer(std::move(loaded));
    co_await m_mirror.ensureDocumentsFolder();
}

QCoro::Task<void> VelmorandaTrainerProjectScreen::open(TrainerSection section)
{
    QWidget *view = section == TrainerSection::documents ? documentsBrowser() : folderBrowser(section);
    co_await openWorkspacePage(this, view);
}

QCoro::Task<Result<VelmorandaTrainerProjectScreen::Rows>> VelmorandaTrainerProjectScreen::loadSection(TrainerSection section)
{
    const Bridge bridge;
    const qint64 trainerId = records().trainerId();
    switch (section) {
    case TrainerSection::card: {
        QCborMap card = m_trainer;
        card.insert(QStringLiteral("_trainer_profile_record"), true);
        card.insert(QStringLiteral("title"), QStringLiteral("Основные данные"));
        co_return Rows{card};
    }
    case TrainerSection::work:
        co_return co_await asResult(loadWorkFolders());
    case TrainerSection::schedule:
        co_return co_await asResult(bridge.loadTrainerSchedule(m_teams, m_trainer));
    case TrainerSection::attendance:
        co_return co_await bridge.loadTrainerAttendance(m_clubId, trainerId);
    case TrainerSection::plans:
        co_return co_await bridge.loadTrainerPlans(m_clubId, trainerId);
    case TrainerSection::testing:
        co_return co_await asResult(bridge.loadTrainerTesting(m_teams, m_clubId, m_trainer));
    case TrainerSection::health:
        co_return co_await bridge.loadTrainerHealth(m_clubId, trainerId);
    case TrainerSection::documents:
        co_return co_await asResult(m_mirror.loadDocumentsLinked());
    }
    co_return Rows();
}

QCoro::Task<VelmorandaTrainerProjectScreen::Rows> VelmorandaTrainerProjectScreen::loadWorkFolders()
{
    const QCborMap trainer = m_trainer;
    const qint64 clubId = m_clubId;
    Rows result = Bridge::trainerTeams(trainer, m_teams);
    PlaceCollector places;
    for (const QCborMap &team : std::as_const(result)) {
        const QString name = Bridge::teamName(team);
        for (const char *key : {"location", "venue", "address", "training_base", "base", "stadium"})
            places.add(Bridge::asString(team.value(QLatin1String(key))), name, QStringLiteral("Команда"));
    }
    const Rows schedule = co_await Bridge().loadTrainerSchedule(m_teams, trainer);
    for (const QCborMap &event : schedule) {
        places.add(TrainerProjectRecords::presentText(event, {"location", "venue", "address", "place"}),
                   Bridge::asString(event.value(QStringLiteral("team_name"))), QStringLiteral("Расписание"));
    }
    for (const QString &place : TrainerWorkLocations(trainer, clubId).visiblePlaces())
        places.add(place, {}, QStringLiteral("Профиль тренера"));
    result.append(places.records());
    co_return result;
}

QWidget *VelmorandaTrainerProjectScreen::documentsBrowser()
{
    const TrainerProjectRecords rules = records();
    const TrainerSectionFile &file = TrainerProjectRecords::sectionFile(TrainerSection::documents);
    QPointer guard(this);
    return new WorkspaceEntityRecordBrowser({
        .entityName = rules.trainerName(),
        .sectionTitle = file.title,
        .iconKind = file.iconKind,
        .loadRecords = [guard]() -> QCoro::Task<QList<QCborMap>> {
            if (!guard)
                co_return QList<QCborMap>();
            co_return (co_await guard->loadSection(TrainerSection::documents)).valueOr({});
        },
        .titleFor = [rules](const QCborMap &record) { return rules.titleFor(TrainerSection::documents, record); },
        .subtitleFor = [rules](const QCborMap &record) { return rules.subtitleFor(TrainerSection::documents, record); },
        .dateFor = [](const QCborMap &record) { return TrainerProjectRecords::dateFor(record); },
        .propertiesFor = [rules](const QCborMap &record) { return rules.propertiesFor(TrainerSection::documents, record); },
        .openRecord = [guard](QCborMap record) -> QCoro::Task<void> {
            if (guard)
                co_await guard->openRecord(TrainerSection::documents, record);
        },
        .emptyText = QStringLiteral("В этой папке пока нет документов."),
        .entityLabel = QStringLiteral("Тренер"),
        .clubId = m_clubId,
        .scopeKey = TrainerDocumentsMirror::documentsFolderId(rules.trainerId()),
        .attachmentEntityId = rules.trainerId(),
        .attachmentSectionKey = QStringLiteral("documents"),
        .onUpload = [guard](QStringList paths) -> QCoro::Task<Status> {
            if (!guard)
                co_return success();
            const Status uploaded = co_await guard->m_mirror.uploadDocuments(paths);
            if (uploaded.ok() && guard && guard->m_onChanged)
                co_await guard->m_onChanged();
            co_return uploaded;
        },
        .allowCreate = true,
        .showBack = true,
        .userId = m_userId,
    });
}

QWidget *VelmorandaTrainerProjectScreen::folderBrowser(TrainerSection section)
{
    const TrainerProjectRecords rules = records();
    const TrainerSectionFile &file = TrainerProjectRecords::sectionFile(section);
    QPointer guard(this);
    return new TrainerSectionFolderBrowser({
        .trainerName = rules.trainerName(),
        .sectionTitle = file.title,
        .trainerId = rules.trainerId(),
        .clubId = m_clubId,
        .userId = m_userId,
        .sectionKey = TrainerProjectRecords::sectionKey(section),
        .loadRecords = [guard, section]() -> QCoro::Task<Result<QList<QCborMap>>> {
            if (!guard)
                co_return QList<QCborMap>();
            co_return co_await guard->loadSection(section);
        },
        .folderKeyFor = [rules, section](const QCborMap &record) { return rules.folderKeyFor(section, record); },
        .folderTitleFor = [rules, section](const QList<QCborMap> &group) { return rules.folderTitleFor(section, group); },
        .folderSubtitleFor = [rules, section](const QList<QCborMap> &group) { return rules.folderSubtitleFor(section, group); },
        .onOpenFolder = [guard, section](TrainerAutoFolder folder) -> QCoro::Task<void> {
            if (guard)
                co_await guard->openAutoFolder(section, folder);
        },
        .onOpenDocuments = [guard, section]() -> QCoro::Task<void> {
            if (guard)
                co_await guard->openSectionDocuments(section);
        },
    });
}

QCoro::Task<void> VelmorandaTrainerProjectScreen::openAutoFolder(TrainerSection section, TrainerAutoFolder folder)
{
    const TrainerProjectRecords rules = records();
    const TrainerSectionFile &file = TrainerProjectRecords::sectionFile(section);
    QPointer guard(this);
    auto *browser = new WorkspaceEntityRecordBrowser({
        .entityName = rules.trainerName(),
        .sectionTitle = folder.title,
        .iconKind = file.iconKind,
        .loadRecords = [records = folder.records]() -> QCoro::Task<QList<QCborMap>> { co_return records; },
        .titleFor = [rules, section](const QCborMap &record) { return rules.titleFor(section, record); },
        .subtitleFor = [rules, section](const QCborMap &record) { return rules.subtitleFor(section, record); },
        .dateFor = [](const QCborMap &record) { return TrainerProjectRecords::dateFor(record); },
        .propertiesFor = [rules, section](const QCborMap &record) { return rules.propertiesFor(section, record); },
        .openRecord = [guard, section](QCborMap record) -> QCoro::Task<void> {
            if (guard)
                co_await guard->openRecord(section, record);
        },
        .emptyText = QStringLiteral("Папка пустая. Здесь можно создать документ или добавить файл."),
        .entityLabel = QStringLiteral("Тренер"),
        .clubId = m_clubId,
        .scopeKey = folder.nodeId,
        .attachmentEntityType = QStringLiteral("trainer"),
        .attachmentEntityId = rules.trainerId(),
        .attachmentSectionKey = TrainerProjectRecords::sectionKey(section) + u':' + folder.folderKey,
        .allowCreate = true,
        .showBack = true,
        .userId = m_userId,
    });
    co_await openWorkspacePage(this, browser);
}

QCoro::Task<void> VelmorandaTrainerProjectScreen::openSectionDocuments(TrainerSection section)
{
    const TrainerProjectRecords rules = records();
    const TrainerSectionFile &file = TrainerProjectRecords::sectionFile(section);
    const QString key = TrainerProjectRecords::sectionKey(section);
    auto *browser = new WorkspaceEntityRecordBrowser({
        .entityName = rules.trainerName(),
        .sectionTitle = file.title + QStringLiteral(" · Документы"),
        .iconKind = VelmorandaWorkspaceIconKind::documents,
        .loadRecords = []() -> QCoro::Task<QList<QCborMap>> { co_return QList<QCborMap>(); },
        .titleFor = [](const QCborMap &record) { return TrainerProjectRecords::presentText(record, {"title", "name"}); },
        .subtitleFor = [](const QCborMap &record) { return TrainerProjectRecords::presentText(record, {"subtitle", "description"}); },
        .dateFor = [](const QCborMap &record) { return TrainerProjectRecords::presentText(record, {"updated_at", "created_at"}); },
        .propertiesFor = [title = file.title](const QCborMap &) { return WorkspaceEntityProperties{{QStringLiteral("Раздел"), title}}; },
        .openRecord = [](QCborMap) -> QCoro::Task<void> { co_return; },
        .emptyText = QStringLiteral("В папке пока нет документов. Можно создать документ или добавить файл."),
        .entityLabel = QStringLiteral("Тренер"),
        .clubId = m_clubId,
        .scopeKey = QStringLiteral("trainer:") + QString::number(rules.trainerId()) + u':' + key,
        .attachmentEntityType = QStringLiteral("trainer"),
        .attachmentEntityId = rules.trainerId(),
        .attachmentSectionKey = key + QStringLiteral(":root"),
        .allowCreate = true,
        .showBack = true,
        .userId = m_userId,
    });
    co_await openWorkspacePage(this, browser);
}

QWidget *VelmorandaTrainerProjectScreen::cardDocument()
{
    const TrainerProjectRecords rules = records();
    const QString trainerId = QString::number(rules.trainerId());
    QPointer guard(this);
    const QCborMap card = m_trainer;
    return new WorkspaceEntityRecordDocument({
        .entityName = rules.trainerName(),
        .sectionTitle = QStringLiteral("Карточка тренера"),
        .title = QStringLiteral("Основные данные"),
        .iconKind = VelmorandaWorkspaceIconKind::trainers,
        .record = card,
        .properties = {{QStringLiteral("Должность"), rules.role()},
                       {QStringLiteral("Специализация"), TrainerProjectRecords::presentText(card, {"specialization", "speciality"})},
                       {QStringLiteral("Телефон"), TrainerProjectRecords::presentText(card, {"phone", "phone_number"})},
                       {QStringLiteral("Email"), TrainerProjectRecords::presentText(card, {"email"})},
                       {QStringLiteral("Город"), TrainerProjectRecords::presentText(card, {"city", "town"})},
                       {QStringLiteral("Опыт"), TrainerProjectRecords::presentText(card, {"experience", "work_experience"})}},
        .noteKey = QStringLiteral("velmoranda_entity_") + QString::number(m_clubId) + QStringLiteral("_trainer_") + trainerId,
        .legacyNoteKeys = {QStringLiteral("velmoranda_trainer_project_") + QString::number(m_clubId) + u'_' + trainerId + QStringLiteral("_card")},
        .entityType = QStringLiteral("trainer"),
        .entityId = trainerId,
        .onEdit = [guard]() -> QCoro::Task<Status> {
            if (!guard)
                co_return success();
            co_return co_await guard->editTrainer();
        },
        .onChanged = [guard]() -> QCoro::Task<void> {
            if (!guard)
                co_return;
            co_await guard->refreshProfile();
            if (guard && guard->m_onChanged)
                co_await guard->m_onChanged();
        },
        .clubId = m_clubId,
        .workspaceScopeKey = QStringLiteral("entity:trainer:") + trainerId,
        .userId = m_userId,
    });
}

QCoro::Task<void> VelmorandaTrainerProjectScreen::openRecord(TrainerSection section, QCborMap record)
{
    if (section == TrainerSection::card) {
        co_await openWorkspacePage(this, cardDocument());
        co_return;
    }
    if (section == TrainerSection::work && !TrainerProjectRecords::isLocationRecord(record)) {
        co_await openWorkspacePage(this, new VelmorandaTeamProjectScreen(record, m_clubId, m_players, m_onChanged, {}, {},
                                                                          m_userId));
        co_return;
    }
    const TrainerProjectRecords rules = records();
    const QString key = TrainerProjectRecords::sectionKey(section);
    const QString recordKey = TrainerProjectRecords::recordKey(record);
    const QString trainerId = QString::number(rules.trainerId());
    const WorkspaceEntityIdentity identity = WorkspaceEntityIdentity::resolve(
        m_clubId, trainerId + u'_' + recordKey, record, key, QStringLiteral("trainer_") + key);
    const TrainerSectionFile &file = TrainerProjectRecords::sectionFile(section);
    auto *document = new WorkspaceEntityRecordDocument({
        .entityName = rules.trainerName(),
        .sectionTitle = file.title,
        .title = rules.titleFor(section, record),
        .iconKind = file.iconKind,
        .record = record,
        .properties = rules.propertiesFor(section, record),
        .noteKey = identity.key,
        .legacyNoteKeys = {QStringLiteral("velmoranda_trainer_") + trainerId + u'_' + key + u'_' + recordKey},
        .entityType = identity.type,
        .entityId = identity.id,
        .onEdit = section == TrainerSection::documents ? editDocumentAction(record) : WorkspaceFallibleAction(),
        .onChanged = m_onChanged,
        .fileUrl = workspace_record_text::fileAddress(record),
        .clubId = m_clubId,
        .workspaceScopeKey = QStringLiteral("entity:") + identity.type + u':' + identity.id,
        .userId = m_userId,
    });
    co_await openWorkspacePage(this, document);
}

WorkspaceFallibleAction VelmorandaTrainerProjectScreen::editDocumentAction(const QCborMap &document)
{
    return [guard = QPointer(this), document]() -> QCoro::Task<Status> {
        if (!guard)
            co_return success();
        co_return co_await guard->editTrainerDocument(document);
    };
}

QCoro::Task<Status> VelmorandaTrainerProjectScreen::editTrainer()
{
    QPointer guard(this);
    const QCborMap trainer = m_trainer;
    const TrainerWorkLocations stored(trainer, m_clubId);
    const Rows schedule = co_await Bridge().loadTrainerSchedule(m_teams, trainer);
    if (!guard)
        co_return success();
    const QString automatic = TrainerWorkLocations::automaticText(Bridge::trainerTeams(trainer, m_teams), schedule);
    QPointer dialog = new TrainerEditDialog(trainer, stored.ownText(), automatic, this);
    dialog->setSaveAction([dialog, stored, trainer] {
        QCborMap fields = dialog->profileFields();
        fields.insert(QStringLiteral("work_locations"), stored.withOwnText(dialog->ownPlaces()));
        return saveTrainerProfile(fields, trainer);
    });
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!guard || !dialog)
        co_return success();
    dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return success();
    const WorkspaceAction onChanged = m_onChanged;
    co_await refreshProfile();
    if (guard && onChanged)
        co_await onChanged();
    co_return success();
}

QCoro::Task<Status> VelmorandaTrainerProjectScreen::editTrainerDocument(QCborMap document)
{
    QPointer guard(this);
    QPointer dialog = new TrainerDocumentDialog(document, this);
    dialog->setSaveAction([dialog, document, clubId = m_clubId, trainerId = records().trainerId()] {
        return updateTrainerDocument(clubId, dialog->edit(), document, trainerId);
    });
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!guard || !dialog)
        co_return success();
    dialog->deleteLater();
    if (result == QDialog::Accepted && m_onChanged) {
        const WorkspaceAction onChanged = m_onChanged;
        co_await onChanged();
    }
    co_return success();
}
