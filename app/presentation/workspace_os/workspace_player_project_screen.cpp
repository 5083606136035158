#include "presentation/workspace_os/workspace_player_project_screen.h"

#include "core/theme/app_typography.h"
#include "presentation/workspace_os/velmoranda_workspace_icon.h"
#include "presentation/workspace_os/workspace_player_project_profile.h"
#include "presentation/workspace_os/workspace_player_section_browser.h"
#include "presentation/workspace_os/workspace_player_section_document.h"
#include "presentation/workspace_os/workspace_project_marks.h"
#include "presentation/workspace_os/workspace_project_palette.h"
#include "widgets/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace palette = WorkspaceProjectPalette;
using workspace_project_parts::footer;
using workspace_project_parts::rule;

namespace {

constexpr int compactBelow = 620;
constexpr int summaryFrom = 900;

struct PlayerProjectFile
{
    WorkspacePlayerSection section;
    QString key;
    QString title;
    QString description;
};

// The eight tiles in the order shown; a tile's position picks its mosaic mark.
const QList<PlayerProjectFile> &projectFiles()
{
    using S = WorkspacePlayerSection;
    static const QList<PlayerProjectFile> files{
        {S::card, u"card"_s, u"Карточка игрока"_s, u"личные данные, амплуа и контакты"_s},
        {S::diary, u"diary"_s, u"Дневник"_s, u"оценки, самооценка и заметки"_s},
        {S::readiness, u"readiness"_s, u"Готовность"_s, u"состояние, readiness и нагрузка"_s},
        {S::activity, u"activity"_s, u"Активность"_s, u"тренировки и показатели"_s},
        {S::matches, u"matches"_s, u"Матчи"_s, u"игры и статистика"_s},
        {S::testing, u"testing"_s, u"Тестирование"_s, u"тесты и динамика"_s},
        {S::health, u"health"_s, u"Здоровье"_s, u"медкарта, допуски и файлы"_s},
        {S::documents, u"documents"_s, u"Документы"_s, u"файлы и документы игрока"_s},
    };
    return files;
}

// A caption in a 72 px column and its value on at most two lines; "—" for an empty value.
QWidget *summaryValue(const QString &caption, const QString &value, const QString &objectName, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    QLabel *captionLabel = plainLabel(caption, AppTypography::caption(), row);
    captionLabel->setFixedWidth(72);
    captionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(captionLabel);
    const QString shown = value.trimmed().isEmpty() ? u"—"_s : value.trimmed();
    QLabel *valueLabel = plainLabel(shown, AppTypography::secondaryMedium(palette::ink), row, objectName);
    valueLabel->setWordWrap(true);
    valueLabel->setMaximumHeight(2 * valueLabel->fontMetrics().lineSpacing() + 2);
    layout->addWidget(valueLabel, 1);
    return row;
}

} // namespace

VelmorandaPlayerProjectScreen::VelmorandaPlayerProjectScreen(QCborMap player, qint64 clubId, qint64 teamId,
                                                             QString teamName, WorkspaceAction onChanged,
                                                             WorkspaceCloseAction onClose, qint64 userId,
                                                             QWidget *parent)
    : QWidget(parent)
    , m_player(std::move(player))
    , m_clubId(clubId)
    , m_teamId(teamId)
    , m_teamName(std::move(teamName))
    , m_onChanged(std::move(onChanged))
    , m_onClose(std::move(onClose))
    , m_userId(userId)
{
    setObjectName(u"playerProjectScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new QWidget(this);
    auto *header = new QHBoxLayout(m_header);
    QToolButton *backButton = workspace_project_parts::backButton(u"playerProjectBack"_s, m_header);
    connect(backButton, &QToolButton::clicked, this, [this] { closeWorkspacePage(this, m_onClose); });
    header->addWidget(backButton);
    m_avatarSlot = new QHBoxLayout;
    m_avatarSlot->setContentsMargins(0, 0, 0, 0);
    header->addLayout(m_avatarSlot);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *name = new WorkspaceElidedLabel(PlayerProjectProfile::name(m_player), m_header);
    name->setObjectName(u"playerProjectName"_s);
    AppTypography::screenTitle().applyTo(name);
    titles->addWidget(name);
    const QString line = PlayerProjectProfile::headerLine(m_player, m_teamName);
    if (!line.isEmpty()) {
        auto *subtitle = new WorkspaceElidedLabel(line, m_header);
        subtitle->setObjectName(u"playerProjectSubtitle"_s);
        AppTypography::secondary(palette::muted).applyTo(subtitle);
        titles->addWidget(subtitle);
    }
    header->addLayout(titles, 1);
    layout->addWidget(m_header);
    layout->addWidget(rule(this));

    auto *content = new QHBoxLayout;
    content->setSpacing(0);
    const workspace_project_parts::FolderList folders = workspace_project_parts::folderList(this);
    QWidget *body = folders.body;
    QVBoxLayout *list = folders.rows;
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(16, 8, 16, 8);
    titleRow->setSpacing(12);
    titleRow->addWidget(new WorkspaceDotGridMark(28, {1, 4, 8}, false, body));
    auto *workspaceTitles = new QVBoxLayout;
    workspaceTitles->setSpacing(0);
    workspaceTitles->addWidget(plainLabel(u"Рабочее пространство игрока"_s, AppTypography::sectionTitle(), body));
    workspaceTitles->addWidget(plainLabel(u"Все данные и заметки собраны по смыслу"_s, AppTypography::caption(), body));
    titleRow->addLayout(workspaceTitles, 1);
    titleRow->addWidget(plainLabel(u"8 разделов"_s, AppTypography::caption(), body));
    list->addLayout(titleRow);
    for (qsizetype position = 0; position < projectFiles().size(); ++position) {
        const PlayerProjectFile &file = projectFiles().at(position);
        if (position > 0)
            list->addWidget(rule(body));
        auto *mark = new WorkspaceDotGridMark(34, PlayerProjectProfile::mosaicDots(int(position)), true);
        auto *tile = new WorkspaceProjectTile(mark, file.title, file.description, false, true, body);
        tile->setObjectName(u"playerSection_"_s + file.key);
        const WorkspacePlayerSection section = file.section;
        connect(tile, &QAbstractButton::clicked, this, [this, section] { openSection(section); });
        m_tiles.append(tile);
        list->addWidget(tile);
    }
    list->addStretch();
    folders.scroll->setWidget(body);
    content->addWidget(folders.scroll, 1);
    m_summary = buildSummary();
    content->addWidget(m_summary);
    layout->addLayout(content, 1);
    layout->addWidget(footer(u"8 разделов"_s, u"VELMORANDA OS · PLAYER"_s, this));

    applyWidth(width());
}

QWidget *VelmorandaPlayerProjectScreen::buildSummary()
{
    auto *summary = new QWidget(this);
    summary->setObjectName(u"playerSummary"_s);
    summary->setFixedWidth(292 + 1);
    auto *outer = new QHBoxLayout(summary);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *divider = new QFrame(summary);
    divider->setFixedWidth(1);
    divider->setStyleSheet(u"background: %1; border: none;"_s.arg(palette::rule.name()));
    outer->addWidget(divider);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(8);
    column->addWidget(new WorkspaceBrandDots(summary));
    column->addWidget(plainLabel(u"РАБОЧАЯ КАРТОЧКА"_s, AppTypography::menuGroup(palette::muted), summary));
    QLabel *name = plainLabel(PlayerProjectProfile::name(m_player), AppTypography::sectionTitle(), summary,
                              u"playerSummaryName"_s);
    name->setWordWrap(true);
    name->setMaximumHeight(2 * name->fontMetrics().lineSpacing() + 2);
    column->addWidget(name);
    const QString number = PlayerProjectProfile::number(m_player);
    column->addWidget(summaryValue(u"Команда"_s, m_teamName, u"playerSummaryTeam"_s, summary));
    column->addWidget(summaryValue(u"Амплуа"_s, PlayerProjectProfile::position(m_player), u"playerSummaryPosition"_s,
                                   summary));
    column->addWidget(summaryValue(u"Номер"_s, number.isEmpty() ? QString() : u"№"_s + number,
                                   u"playerSummaryNumber"_s, summary));
    auto *newNote = new QPushButton(u"Новая заметка"_s, summary);
    newNote->setObjectName(u"playerNewNote"_s);
    newNote->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 10px; "
                           u"padding: 9px 14px; }"_s.arg(palette::accentGreen.name()));
    AppTypography::actionStrong(Qt::white).applyTo(newNote);
    connect(newNote, &QPushButton::clicked, this, [this] { openSection(WorkspacePlayerSection::diary, true); });
    column->addWidget(newNote);
    auto *openCard = new QPushButton(u"Открыть карточку"_s, summary);
    openCard->setObjectName(u"playerOpenCard"_s);
    openCard->setFlat(true);
    AppTypography::action(palette::accentGreen).applyTo(openCard);
    connect(openCard, &QPushButton::clicked, this, [this] { openSection(WorkspacePlayerSection::card); });
    column->addWidget(openCard);
    column->addWidget(rule(summary));
    QLabel *note = plainLabel(u"Созданные и скопированные записи сохраняются внутри выбранного раздела игрока."_s,
                              AppTypography::caption(), summary);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addStretch();
    outer->addLayout(column, 1);
    return summary;
}

bool VelmorandaPlayerProjectScreen::showsSummary() const
{
    return !m_summary->isHidden();
}

void VelmorandaPlayerProjectScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth(event->size().width());
}

void VelmorandaPlayerProjectScreen::applyWidth(int width)
{
    const bool compact = width < compactBelow;
    m_summary->setVisible(width >= summaryFrom);
    if (m_avatar && compact == m_compact)
        return;
    m_compact = compact;
    workspace_project_parts::applyHeaderMode(m_header, compact, 72);
    for (WorkspaceProjectTile *tile : std::as_const(m_tiles))
        tile->setCompact(compact);
    placeAvatar();
}

void VelmorandaPlayerProjectScreen::placeAvatar()
{
    delete m_avatar;
    m_avatar = new player_project::PlayerAvatar(PlayerProjectProfile::photo(m_player),
                                                PlayerProjectProfile::name(m_player), m_compact ? 38 : 42, m_header);
    m_avatarSlot->addWidget(m_avatar);
}

QCoro::Task<void> VelmorandaPlayerProjectScreen::openSection(WorkspacePlayerSection section, bool createNote)
{
    QWidget *page = nullptr;
    if (section == WorkspacePlayerSection::card) {
        page = new WorkspacePlayerSectionDocument({.player = m_player,
                                                   .clubId = m_clubId,
                                                   .teamId = m_teamId,
                                                   .section = section,
                                                   .onChanged = m_onChanged,
                                                   .userId = m_userId});
    } else {
        page = new WorkspacePlayerSectionBrowser({.player = m_player,
                                                  .clubId = m_clubId,
                                                  .teamId = m_teamId,
                                                  .teamName = m_teamName,
                                                  .createNote = createNote,
                                                  .section = section,
                                                  .onChanged = m_onChanged,
                                                  .userId = m_userId});
    }
    co_await openWorkspacePage(this, page);
}
