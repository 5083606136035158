#include "presentation/workspace_os/workspace_team_project_screen.h"

#include "core/json/json_value.h"
#include "core/theme/app_typography.h"
#include "presentation/workspace_os/velmoranda_workspace_icon.h"
#include "presentation/workspace_os/workspace_entity_identity.h"
#include "presentation/workspace_os/workspace_entity_record_browser.h"
#include "presentation/workspace_os/workspace_entity_record_document.h"
#include "presentation/workspace_os/workspace_player_project_screen.h"
#include "presentation/workspace_os/workspace_project_marks.h"
#include "presentation/workspace_os/workspace_project_palette.h"
#include "presentation/workspace_os/workspace_record_text.h"
#include "presentation/workspace_os/workspace_team_edit_dialog.h"
#include "widgets/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;
namespace palette = WorkspaceProjectPalette;
using Kind = VelmorandaWorkspaceIconKind;
using workspace_project_parts::footer;
using workspace_project_parts::rule;

namespace {

constexpr int compactBelow = 620;

} // namespace

VelmorandaTeamProjectScreen::VelmorandaTeamProjectScreen(QCborMap team, qint64 clubId, QList<QCborMap> players,
                                                         WorkspaceAction onChanged, ModuleOpener onOpenModule,
                                                         WorkspaceCloseAction onClose, qint64 userId, QWidget *parent)
    : QWidget(parent)
    , m_team(std::move(team))
    , m_clubId(clubId)
    , m_players(std::move(players))
    , m_onChanged(std::move(onChanged))
    , m_onOpenModule(std::move(onOpenModule))
    , m_onClose(std::move(onClose))
    , m_userId(userId)
{
    setObjectName(u"teamProjectScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new QWidget(this);
    auto *header = new QHBoxLayout(m_header);
    QToolButton *backButton = workspace_project_parts::backButton(u"teamProjectBack"_s, m_header);
    connect(backButton, &QToolButton::clicked, this, [this] { closeWorkspacePage(this, m_onClose); });
    header->addWidget(backButton);
    header->addWidget(new VelmorandaWorkspaceIcon(Kind::teams, 38, palette::ink, palette::accentGreen, m_header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_name = new WorkspaceElidedLabel({}, m_header);
    m_name->setObjectName(u"teamProjectName"_s);
    AppTypography::screenTitle().applyTo(m_name);
    titles->addWidget(m_name);
    m_subtitle = new WorkspaceElidedLabel({}, m_header);
    m_subtitle->setObjectName(u"teamProjectSubtitle"_s);
    AppTypography::secondary(palette::muted).applyTo(m_subtitle);
    titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    layout->addWidget(m_header);
    layout->addWidget(rule(this));

    const workspace_project_parts::FolderList folders = workspace_project_parts::folderList(this);
    QWidget *body = folders.body;
    QVBoxLayout *list = folders.rows;
    auto *sectionsRow = new QHBoxLayout;
    sectionsRow->setContentsMargins(16, 8, 16, 8);
    sectionsRow->addWidget(plainLabel(u"Разделы"_s, AppTypography::sectionTitle(), body));
    sectionsRow->addWidget(new WorkspaceBrandDots(body), 0, Qt::AlignVCenter);
    sectionsRow->addStretch();
    sectionsRow->addWidget(plainLabel(u"9 разделов"_s, AppTypography::caption(), body));
    list->addLayout(sectionsRow);
    for (const TeamSectionFile &folder : TeamSectionRecords::files()) {
        if (!m_tiles.isEmpty())
            list->addWidget(rule(body));
        auto *tile = new WorkspaceProjectTile(new WorkspaceDotGridMark(34, {1, 4, 8}, true), folder.title,
                                              folder.description, true, false, body);
        tile->setObjectName(u"teamFolder_"_s + TeamSectionRecords::key(folder.section));
        const TeamSection section = folder.section;
        connect(tile, &QAbstractButton::clicked, this, [this, section] { open(section); });
        m_tiles.append(tile);
        list->addWidget(tile);
    }
    list->addStretch();
    folders.scroll->setWidget(body);
    layout->addWidget(folders.scroll, 1);
    layout->addWidget(footer(u"9 разделов"_s, u"VELMORANDA OS · TEAM"_s, this));

    refreshHeader();
    applyCompact(false);
}

QString VelmorandaTeamProjectScreen::teamName() const
{
    return WorkspaceEntityDataBridge::teamName(m_team);
}

qint64 VelmorandaTeamProjectScreen::teamId() const
{
    return WorkspaceEntityDataBridge::teamId(m_team);
}

void VelmorandaTeamProjectScreen::refreshHeader()
{
    m_name->setText(teamName());
    const QString category = TeamSectionRecords::category(m_team);
    m_subtitle->setText(category.isEmpty() ? u"Команда"_s : u"Команда · "_s + category);
}

void VelmorandaTeamProjectScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyCompact(event->size().width() < compactBelow);
}

void VelmorandaTeamProjectScreen::applyCompact(bool compact)
{
    m_compact = compact;
    workspace_project_parts::applyHeaderMode(m_header, compact, 70);
    for (WorkspaceProjectTile *tile : std::as_const(m_tiles))
        tile->setCompact(compact);
}

QCoro::Task<void> VelmorandaTeamProjectScreen::open(TeamSection section)
{
    QWidget *page = section == TeamSection::card ? static_cast<QWidget *>(cardDocument())
                                                 : static_cast<QWidget *>(browser(section));
    co_await openWorkspacePage(this, page);
}

WorkspaceEntityRecordBrowser *VelmorandaTeamProjectScreen::browser(TeamSection section)
{
    const TeamSectionFile &folder = TeamSectionRecords::file(section);
    const QString member = TeamSectionRecords::key(section);
    const bool documents = section == TeamSection::documents;
    QPointer guard(this);
    return new WorkspaceEntityRecordBrowser({
        .entityName = teamName(),
        .sectionTitle = folder.title,
        .iconKind = folder.iconKind,
        .loadRecords = [section, clubId = m_clubId, team = m_team, players = m_players]() {
            return TeamSectionRecords::load(section, clubId, team, players);
        },
        .titleFor = [section](const QCborMap &record) { return TeamSectionRecords::title(section, record); },
        .subtitleFor = [section](const QCborMap &record) { return TeamSectionRecords::subtitle(section, record); },
        .dateFor = [](const QCborMap &record) { return TeamSectionRecords::date(record); },
        .propertiesFor = [section](const QCborMap &record) { return TeamSectionRecords::properties(section, record); },
        .openRecord = [guard, section](QCborMap record) -> QCoro::Task<void> {
            if (guard)
                co_await guard->openRecord(section, std::move(record));
        },
        .emptyText = documents ? u"Командных документов пока нет. Когда серверный раздел документов команды будет "
                                 u"заполнен, они появятся здесь."_s
                               : u"В этом разделе пока нет записей."_s,
        .localStorageKey = QString(),
        .entityLabel = u"Команда"_s,
        .clubId = m_clubId,
        .scopeKey = u"team:%1:%2"_s.arg(teamId()).arg(member),
        .attachmentEntityType = documents ? u"team"_s : QString(),
        .attachmentEntityId = documents ? teamId() : 0,
        .attachmentSectionKey = u"documents"_s,
        .allowCreate = true,
        .showBack = true,
        .userId = m_userId,
    });
}

QCoro::Task<void> VelmorandaTeamProjectScreen::openRecord(TeamSection section, QCborMap record)
{
    if (section == TeamSection::roster) {
        if (!json::isPresent(record.value(u"team_id"_s)))
            record.insert(u"team_id"_s, teamId());
        if (!json::isPresent(record.value(u"team_name"_s)))
            record.insert(u"team_name"_s, teamName());
        co_await openWorkspacePage(this, new VelmorandaPlayerProjectScreen(record, m_clubId, teamId(), teamName(),
                                                                          m_onChanged, {}, m_userId));
        co_return;
    }

    co_await openWorkspacePage(this, recordDocument(section, record));
}

WorkspaceEntityRecordDocument *VelmorandaTeamProjectScreen::recordDocument(TeamSection section, const QCborMap &record)
{
    const TeamSectionFile &folder = TeamSectionRecords::file(section);
    const QString member = TeamSectionRecords::key(section);
    const QString recordKey = TeamSectionRecords::recordKey(record);
    const WorkspaceEntityIdentity identity = WorkspaceEntityIdentity::resolve(
        m_clubId, u"%1_%2"_s.arg(teamId()).arg(recordKey), record, member, u"team_"_s + member);
    const QString moduleKey = WorkspaceEntityDataBridge::asString(record.value(u"module_key"_s));
    WorkspaceFallibleAction openModule;
    if (!moduleKey.isEmpty() && m_onOpenModule) {
        openModule = [opener = m_onOpenModule, moduleKey]() -> QCoro::Task<Status> {
            opener(moduleKey);
            co_return success();
        };
    }
    return new WorkspaceEntityRecordDocument({
        .entityName = teamName(),
        .sectionTitle = folder.title,
        .title = TeamSectionRecords::title(section, record),
        .iconKind = folder.iconKind,
        .record = record,
        .properties = TeamSectionRecords::properties(section, record),
        .noteKey = identity.key,
        .legacyNoteKeys = {u"velmoranda_team_%1_%2_%3"_s.arg(teamId()).arg(member, recordKey)},
        .entityType = identity.type,
        .entityId = identity.id,
        .onEdit = openModule,
        .onChanged = m_onChanged,
        .fileUrl = workspace_record_text::fileAddress(record),
        .clubId = m_clubId,
        .workspaceScopeKey = u"entity:%1:%2"_s.arg(identity.type, identity.id),
        .userId = m_userId,
    });
}

WorkspaceEntityRecordDocument *VelmorandaTeamProjectScreen::cardDocument()
{
    QPointer guard(this);
    const qint64 id = teamId();
    return new WorkspaceEntityRecordDocument({
        .entityName = teamName(),
        .sectionTitle = u"Карточка команды"_s,
        .title = u"Основные данные"_s,
        .iconKind = Kind::teams,
        .record = m_team,
        .properties = TeamSectionRecords::cardProperties(m_team),
        .noteKey = u"velmoranda_entity_%1_team_%2"_s.arg(m_clubId).arg(id),
        .legacyNoteKeys = {u"velmoranda_team_project_%1_%2_card"_s.arg(m_clubId).arg(id)},
        .entityType = u"team"_s,
        .entityId = QString::number(id),
        .onEdit = [guard]() -> QCoro::Task<Status> {
            if (guard)
                co_await guard->editTeam();
            co_return success();
        },
        .onChanged = m_onChanged,
        .fileUrl = QString(),
        .clubId = m_clubId,
        .workspaceScopeKey = u"entity:team:%1"_s.arg(id),
        .userId = m_userId,
    });
}

QCoro::Task<void> VelmorandaTeamProjectScreen::editTeam()
{
    QPointer guard(this);
    QPointer dialog = new WorkspaceTeamEditDialog(
        teamName(), TeamSectionRecords::category(m_team),
        [guard](QString name, QString category) -> QCoro::Task<Status> {
            if (!guard)
                co_return Status::failure(u"Экран команды закрыт"_s);
            co_return co_await guard->saveTeam(std::move(name), std::move(category));
        },
        this);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!guard || !dialog)
        co_return;
    const QString name = dialog->name().trimmed();
    const QString category = dialog->category().trimmed();
    dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return;
    m_team.insert(u"name"_s, name);
    m_team.insert(u"team_name"_s, name);
    m_team.insert(u"category"_s, category);
    refreshHeader();
    if (m_onChanged)
        co_await m_onChanged();
}

QCoro::Task<Status> VelmorandaTeamProjectScreen::saveTeam(QString name, QString category)
{
    if (name.trimmed().isEmpty())
        co_return Status::failure(u"Введите название команды"_s);
    if (teamId() <= 0)
        co_return Status::failure(u"Команда ещё не сохранена на сервере, изменить её нельзя"_s);
    const WorkspaceEntityDataBridge bridge = m_bridge;
    const Result<bool> saved = co_await bridge.saveTeamProfile(category, name, m_team);
    if (!saved.ok())
        co_return Status::failure(u"Не удалось сохранить команду: "_s + saved.error());
    if (!*saved)
        co_return Status::failure(u"Сервер не сохранил изменения команды. Попробуйте ещё раз"_s);
    co_return success();
}
