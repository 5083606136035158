#include "presentation/club_workspace/zad_staff_access_admin_panel.h"

#include "core/json/json_value.h"
#include "core/staff_access/staff_access_service.h"
#include "core/utils/pref_utils.h"
#include "presentation/club_workspace/zad_staff_access_panel.h"
#include "presentation/club_workspace/zad_staff_access_widgets.h"
#include "widgets/plain_label.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSet>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;
using staff_admin::Member;
using staff_admin::StatusFilter;

namespace {

constexpr int WideLayoutFrom = 640;
constexpr int NarrowSwitchFadeMs = 160;

struct FilterChip
{
    StatusFilter filter;
    const char *name;
    QString label;
};

const QList<FilterChip> &filterChips()
{
    static const QList<FilterChip> chips{
        {StatusFilter::All, "all", u"Все"_s},
        {StatusFilter::Active, "active", u"Активные"_s},
        {StatusFilter::Pending, "pending", u"Ожидают"_s},
        {StatusFilter::None, "none", u"Без ключа"_s},
        {StatusFilter::Revoked, "revoked", u"Отозваны"_s},
    };
    return chips;
}

QLabel *styledLabel(QWidget *parent, const QString &objectName, const QString &text, const QString &style = {})
{
    QLabel *label = plainLabel(text, parent, objectName);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

QLabel *initialsBadge(QWidget *parent, const QString &name, int size)
{
    auto *badge = styledLabel(parent, u"staffInitials"_s, staff_admin::initials(name),
                             u"background: #F3FAF6; color: #00A750; font-weight: bold; border-radius: %1px;"_s.arg(size / 2));
    badge->setFixedSize(size, size);
    badge->setAlignment(Qt::AlignCenter);
    return badge;
}

QSet<qint64> userIds(const QList<Member> &members)
{
    QSet<qint64> ids;
    for (const Member &member : members)
        ids.insert(member.userId);
    return ids;
}

QString teamsLine(int teamCount)
{
    return teamCount > 0 ? u"%1 команд(ы)"_s.arg(teamCount) : u"без команды"_s;
}

} // namespace

ZadStaffAccessAdminPanel::ZadStaffAccessAdminPanel(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_members(staff_admin::uniqueStaff(m_options.staff))
{
    setObjectName(u"zadStaffAccessAdminPanel"_s);
    m_pages = new QStackedLayout(this);

    auto *progressPage = new QWidget(this);
    auto *progressLayout = new QVBoxLayout(progressPage);
    auto *progress = new QProgressBar(progressPage);
    progress->setObjectName(u"adminLoading"_s);
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setMaximumWidth(160);
    progressLayout->addWidget(progress, 0, Qt::AlignCenter);
    m_pages->addWidget(progressPage);

    m_content = new QWidget(this);
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(buildHeader());
    m_loadErrorBox = staff_widgets::errorBox(m_content);
    m_loadErrorBox->setObjectName(u"adminLoadError"_s);
    contentLayout->addWidget(m_loadErrorBox);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(buildListColumn());
    m_columnDivider = new QFrame(m_content);
    static_cast<QFrame *>(m_columnDivider)->setFrameShape(QFrame::VLine);
    m_columnDivider->setStyleSheet(u"color: #E6E8EB;"_s);
    body->addWidget(m_columnDivider);
    body->addWidget(buildDetailsPane(), 1);
    contentLayout->addLayout(body, 1);
    m_pages->addWidget(m_content);

    rebuild();
    loadAll();
}

ZadStaffAccessAdminPanel::~ZadStaffAccessAdminPanel() = default;

void ZadStaffAccessAdminPanel::setClub(qint64 clubId, const QString &clubName)
{
    const bool otherClub = clubId != m_options.clubId;
    m_options.clubId = clubId;
    m_options.clubName = clubName;
    if (!otherClub) {
        rebuild();
        return;
    }
    // The replies held and under way speak of the previous club.
    ++m_latestLoad;
    m_statuses.clear();
    loadAll();
}

void ZadStaffAccessAdminPanel::setStaff(QList<QCborMap> staff)
{
    QList<Member> members = staff_admin::uniqueStaff(staff);
    const bool otherPeople = userIds(members) != userIds(m_members);
    m_options.staff = std::move(staff);
    m_members = std::move(members);
    if (otherPeople)
        loadAll();
    else
        rebuild();
}

void ZadStaffAccessAdminPanel::setClubTeams(QList<QCborMap> clubTeams)
{
    m_options.clubTeams = std::move(clubTeams);
    if (m_accessPanel)
        m_accessPanel->setClubTeams(m_options.clubTeams);
}

void ZadStaffAccessAdminPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLayoutMode();
}

QCoro::Task<> ZadStaffAccessAdminPanel::loadAll()
{
    if (m_options.clubId <= 0) {
        // Nothing to ask about: the list shows without statuses rather than a spinner forever.
        m_loading = false;
        rebuild();
        co_return;
    }
    QPointer guard(this);
    const quint64 load = ++m_latestLoad;
    const quint64 requestedAt = ++m_requestClock;
    m_loading = true;
    m_loadError.reset();
    showLoadingState();

    m_actingUserId = PrefUtils::getUserId().value_or(0);
    if (m_actingUserId <= 0) {
        m_loadError = u"Не найден клубный аккаунт."_s;
        m_loading = false;
        rebuild();
        co_return;
    }

    const qint64 clubId = m_options.clubId;
    const QList<Member> members = m_members;
    std::vector<QCoro::Task<QCborMap>> requests;
    requests.reserve(members.size());
    for (const Member &member : members)
        requests.push_back(StaffAccessService::loadManagedStatus(m_actingUserId, clubId, member.userId));
    QHash<qint64, StatusEntry> statuses;
    for (size_t i = 0; i < requests.size(); ++i) {
        // Awaited into a local: GCC 12 mishandles co_await inside a braced initialiser.
        QCborMap reply = co_await std::move(requests[i]);
        statuses.insert(members[qsizetype(i)].userId, StatusEntry{std::move(reply), requestedAt});
    }

    if (!guard || load != m_latestLoad)
        co_return; // a later load (or another club) owns the map now
    for (auto it = m_statuses.cbegin(); it != m_statuses.cend(); ++it) {
        if (it->requestedAt > requestedAt)
            statuses.insert(it.key(), *it); // asked again after this load began
    }
    m_statuses = std::move(statuses);
    m_loading = false;
    if (m_selectedId < 1 && !m_members.isEmpty())
        m_selectedId = m_members.first().userId;
    rebuild();
}

QCoro::Task<> ZadStaffAccessAdminPanel::refresh()
{
    if (m_refreshing)
        co_return;
    QPointer guard(this);
    m_refreshing = true;
    m_refreshButton->setEnabled(false);
    co_await loadAll();
    if (!guard)
        co_return;
    m_refreshing = false;
    m_refreshButton->setEnabled(true);
}

QCoro::Task<> ZadStaffAccessAdminPanel::refreshOne(qint64 userId)
{
    if (userId <= 0 || m_actingUserId <= 0)
        co_return;
    QPointer guard(this);
    const qint64 clubId = m_options.clubId;
    const quint64 requestedAt = ++m_requestClock;
    const QCborMap reply = co_await StaffAccessService::loadManagedStatus(m_actingUserId, clubId, userId);
    if (!guard)
        co_return;
    const auto held = m_statuses.constFind(userId);
    if (clubId == m_options.clubId && (held == m_statuses.cend() || held->requestedAt < requestedAt)) {
        m_statuses.insert(userId, {reply, requestedAt});
        rebuild();
    }
    // A copy: the embedder may replace or close this panel while it reloads.
    const ChangedCallback onChanged = m_options.onChanged;
    if (onChanged)
        co_await onChanged();
}

std::optional<QCborMap> ZadStaffAccessAdminPanel::replyFor(qint64 userId) const
{
    const auto entry = m_statuses.constFind(userId);
    return entry == m_statuses.cend() ? std::nullopt : std::optional(entry->reply);
}

int ZadStaffAccessAdminPanel::countStatus(const QString &status) const
{
    return int(std::count_if(m_members.cbegin(), m_members.cend(), [&](const Member &member) {
        return staff_admin::statusFor(replyFor(member.userId)) == status;
    }));
}

bool ZadStaffAccessAdminPanel::isVisibleRow(const Row &row) const
{
    if (!staff_admin::passes(m_filter, row.status))
        return false;
    const QString needle = m_search->text().trimmed().toLower();
    return needle.isEmpty() || row.searchText.contains(needle);
}

std::optional<Member> ZadStaffAccessAdminPanel::selectedStaff() const
{
    for (const Member &member : m_members) {
        if (member.userId == m_selectedId)
            return member;
    }
    for (const Member &member : m_members) {
        if (isVisibleRow(m_rows.value(member.userId)))
            return member;
    }
    return std::nullopt;
}

void ZadStaffAccessAdminPanel::select(qint64 userId)
{
    m_selectedId = userId;
    m_detailsOpen = true;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        it->button->setChecked(it.key() == userId);
    refreshDetails();
    updateLayoutMode();
}

QWidget *ZadStaffAccessAdminPanel::buildHeader()
{
    auto *header = new QWidget(m_content);
    auto *layout = new QHBoxLayout(header);
    layout->addWidget(styledLabel(header, u"adminIcon"_s, u"🛡"_s, u"font-size: 20px;"_s));
    auto *titles = new QVBoxLayout;
    titles->addWidget(styledLabel(header, u"adminTitle"_s, u"Администрирование сотрудников"_s, u"font-weight: bold;"_s));
    const QString clubName = m_options.clubName.trimmed();
    titles->addWidget(styledLabel(header, u"adminSubtitle"_s,
                                 clubName.isEmpty() ? u"Все команды клуба"_s : clubName + u" · все команды"_s,
                                 u"color: #8A9099;"_s));
    layout->addLayout(titles, 1);
    m_refreshButton = staff_widgets::iconButton(header, u"adminRefresh"_s, StaffGlyph::Refresh, u"Обновить"_s);
    connect(m_refreshButton, &QToolButton::clicked, this, [this] { refresh(); });
    layout->addWidget(m_refreshButton);
    auto *close = staff_widgets::iconButton(header, u"adminClose"_s, StaffGlyph::Close, u"Закрыть"_s);
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_options.onClose)
            m_options.onClose();
    });
    layout->addWidget(close);
    return header;
}

QWidget *ZadStaffAccessAdminPanel::buildListColumn()
{
    m_listColumn = new QWidget(m_content);
    m_listColumn->setObjectName(u"adminListColumn"_s);
    auto *layout = new QVBoxLayout(m_listColumn);

    auto *counters = new QHBoxLayout;
    for (const auto &[key, title] : {std::pair{u"Total"_s, u"Всего"_s}, std::pair{u"Active"_s, u"Активны"_s},
                                     std::pair{u"Pending"_s, u"Ожидают"_s}, std::pair{u"None"_s, u"Без ключа"_s}}) {
        auto *box = new QVBoxLayout;
        auto *value = styledLabel(m_listColumn, u"adminCount"_s + key, u"0"_s, u"font-weight: bold; font-size: 16px;"_s);
        m_counters.insert(key, value);
        box->addWidget(value);
        box->addWidget(styledLabel(m_listColumn, QString(), title, u"color: #8A9099; font-size: 11px;"_s));
        counters->addLayout(box);
    }
    layout->addLayout(counters);

    auto *searchRow = new QHBoxLayout;
    m_search = new QLineEdit(m_listColumn);
    m_search->setObjectName(u"adminSearchInput"_s);
    m_search->setPlaceholderText(u"Сотрудник, email, роль или команда"_s);
    searchRow->addWidget(m_search, 1);
    m_clearSearch = staff_widgets::iconButton(m_listColumn, u"adminSearchClear"_s, StaffGlyph::Close, u"Очистить"_s);
    m_clearSearch->hide();
    connect(m_clearSearch, &QToolButton::clicked, m_search, &QLineEdit::clear);
    searchRow->addWidget(m_clearSearch);
    layout->addLayout(searchRow);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clearSearch->setVisible(!text.isEmpty());
        applyFilter();
    });

    layout->addWidget(buildFilterChips());

    auto *scroll = new QScrollArea(m_listColumn);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_rowsBox = new QWidget(scroll);
    m_rowsBox->setObjectName(u"adminRows"_s);
    m_rowsBox->setStyleSheet(u"QPushButton { border: none; border-bottom: 1px solid #E6E8EB; background: transparent; text-align: left; }"
                             u" QPushButton:checked { background: #F3FAF6; }"_s);
    m_rowsLayout = new QVBoxLayout(m_rowsBox);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_emptyNote = styledLabel(m_rowsBox, u"adminEmpty"_s, u"Сотрудники не найдены"_s, u"color: #8A9099;"_s);
    m_emptyNote->setAlignment(Qt::AlignCenter);
    m_rowsLayout->addWidget(m_emptyNote);
    m_rowsLayout->addStretch(1);
    scroll->setWidget(m_rowsBox);
    layout->addWidget(scroll, 1);
    return m_listColumn;
}

QWidget *ZadStaffAccessAdminPanel::buildFilterChips()
{
    auto *scroll = new QScrollArea(m_listColumn);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto *row = new QWidget(scroll);
    row->setStyleSheet(u"QPushButton { border: 1px solid #E6E8EB; border-radius: 12px; padding: 4px 10px; }"
                       u" QPushButton:checked { background: #00A750; color: white; border-color: #00A750; }"_s);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const FilterChip &chip : filterChips()) {
        auto *button = new QPushButton(chip.label, row);
        button->setObjectName(u"adminFilter_"_s + QLatin1StringView(chip.name));
        button->setCheckable(true);
        button->setChecked(chip.filter == m_filter);
        m_filterChips.insert(int(chip.filter), button);
        connect(button, &QPushButton::clicked, this, [this, filter = chip.filter] {
            m_filter = filter;
            for (auto it = m_filterChips.cbegin(); it != m_filterChips.cend(); ++it)
                it.value()->setChecked(it.key() == int(filter));
            applyFilter();
        });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    scroll->setWidget(row);
    scroll->setFixedHeight(row->sizeHint().height() + 4);
    return scroll;
}

QWidget *ZadStaffAccessAdminPanel::buildDetailsPane()
{
    auto *scroll = new QScrollArea(m_content);
    scroll->setObjectName(u"adminDetails"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *box = new QWidget(scroll);
    m_detailsLayout = new QVBoxLayout(box);
    m_backButton = new QPushButton(u"← К списку сотрудников"_s, box);
    m_backButton->setObjectName(u"adminBackToList"_s);
    m_backButton->setFlat(true);
    connect(m_backButton, &QPushButton::clicked, this, [this] {
        m_detailsOpen = false;
        updateLayoutMode();
    });
    m_detailsLayout->addWidget(m_backButton, 0, Qt::AlignLeft);
    m_memberHeader = new QWidget(box);
    m_detailsLayout->addWidget(m_memberHeader);
    m_detailsLayout->addStretch(1);
    scroll->setWidget(box);
    m_detailsPane = scroll;
    return scroll;
}

QPushButton *ZadStaffAccessAdminPanel::buildRow(const Member &member, const QString &status, const QString &role,
                                                int teamCount)
{
    auto *button = new QPushButton(m_rowsBox);
    button->setObjectName(u"staffAdminRow_%1"_s.arg(member.userId));
    button->setCheckable(true);
    button->setChecked(member.userId == m_selectedId);
    auto *layout = new QHBoxLayout(button);
    layout->addWidget(initialsBadge(button, member.name, 36));
    auto *lines = new QVBoxLayout;
    lines->setSpacing(1);
    lines->addWidget(styledLabel(button, u"staffAdminRowName"_s, member.name, u"font-weight: bold;"_s));
    lines->addWidget(styledLabel(button, u"staffAdminRowRole"_s, role + u" · "_s + teamsLine(teamCount),
                                u"color: #8A9099;"_s));
    if (!member.email.isEmpty())
        lines->addWidget(styledLabel(button, u"staffAdminRowEmail"_s, member.email, u"color: #8A9099;"_s));
    layout->addLayout(lines, 1);
    const QString colour = staff_admin::statusColour(status);
    auto *chip = styledLabel(button, u"staffAdminRowStatus"_s, staff_admin::statusTitle(status),
                            u"color: %1; border: 1px solid %1; border-radius: 10px; padding: 2px 8px;"_s.arg(colour));
    layout->addWidget(styledLabel(button, QString(), u"●"_s, u"color: %1;"_s.arg(colour)));
    layout->addWidget(chip);
    for (QLabel *label : button->findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A fixed height spares the list's layout from asking every row again on each keystroke.
    button->setFixedHeight(layout->sizeHint().height());
    connect(button, &QPushButton::clicked, this, [this, userId = member.userId] { select(userId); });
    return button;
}

void ZadStaffAccessAdminPanel::showLoadingState()
{
    dropAccessPanel();
    m_pages->setCurrentIndex(0);
}

void ZadStaffAccessAdminPanel::rebuild()
{
    if (m_loading) {
        showLoadingState();
        return;
    }
    m_pages->setCurrentWidget(m_content);
    m_loadErrorBox->setText(m_loadError.value_or(QString()));
    m_loadErrorBox->setVisible(m_loadError.has_value());
    rebuildRows();
    updateLayoutMode();
}

void ZadStaffAccessAdminPanel::rebuildRows()
{
    for (const Row &row : std::as_const(m_rows))
        delete row.button;
    m_rows.clear();
    int position = 0;
    for (const Member &member : std::as_const(m_members)) {
        const std::optional<QCborMap> reply = replyFor(member.userId);
        const QString role = staff_admin::roleFor(member, reply);
        const QList<QCborMap> teams = staff_admin::teamsFor(member, reply);
        Row row;
        row.status = staff_admin::statusFor(reply);
        row.searchText = staff_admin::searchText(member, role, teams);
        row.button = buildRow(member, row.status, role, int(teams.size()));
        m_rowsLayout->insertWidget(position++, row.button);
        m_rows.insert(member.userId, row);
    }
    m_detailsStale = true;
    updateCounters();
    applyFilter();
}

void ZadStaffAccessAdminPanel::applyFilter()
{
    bool none = true;
    for (const Row &row : std::as_const(m_rows)) {
        const bool visible = isVisibleRow(row);
        row.button->setVisible(visible);
        none = none && !visible;
    }
    m_emptyNote->setVisible(none);
    refreshDetails();
}

void ZadStaffAccessAdminPanel::refreshDetails()
{
    const std::optional<Member> member = selectedStaff();
    const qint64 shownId = member ? member->userId : 0;
    if (!m_detailsStale && shownId == m_detailsShownFor)
        return;
    m_detailsStale = false;
    m_detailsShownFor = shownId;

    auto *header = new QWidget(m_memberHeader->parentWidget());
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!member) {
        layout->addWidget(styledLabel(header, u"adminNoSelection"_s, u"Выберите сотрудника"_s, u"color: #8A9099;"_s));
    } else {
        const std::optional<QCborMap> reply = replyFor(member->userId);
        auto *identity = new QHBoxLayout;
        identity->addWidget(initialsBadge(header, member->name, 48));
        auto *lines = new QVBoxLayout;
        lines->addWidget(styledLabel(header, u"adminDetailsName"_s, member->name, u"font-weight: bold; font-size: 16px;"_s));
        lines->addWidget(styledLabel(header, u"adminDetailsRole"_s,
                                    staff_admin::roleFor(*member, reply) + u" · "_s + member->email, u"color: #8A9099;"_s));
        identity->addLayout(lines, 1);
        layout->addLayout(identity);
        if (staff_admin::statusFor(reply) == u"error") {
            const QString message = json::presentText(reply->value(u"message"_s)).trimmed();
            if (!message.isEmpty()) {
                QLabel *error = staff_widgets::errorBox(header);
                error->setText(message);
                error->setObjectName(u"adminMemberError"_s);
                layout->addWidget(error);
            }
        }
    }
    m_detailsLayout->replaceWidget(m_memberHeader, header);
    delete m_memberHeader;
    m_memberHeader = header;

    if (!member) {
        dropAccessPanel();
        return;
    }
    const QString key = u"club-admin-access-%1-%2"_s.arg(m_options.clubId).arg(member->userId);
    if (m_accessPanel && key == m_accessPanelKey)
        return;
    dropAccessPanel();
    ZadStaffAccessPanel::Options options;
    options.clubId = m_options.clubId;
    options.staffUserId = member->userId;
    options.clubTeams = m_options.clubTeams;
    options.onChanged = [this, userId = member->userId] { return refreshOne(userId); };
    options.initiallyExpanded = true;
    options.fullManagement = true;
    m_accessPanel = new ZadStaffAccessPanel(std::move(options), header->parentWidget());
    m_accessPanelKey = key;
    m_detailsLayout->insertWidget(m_detailsLayout->indexOf(header) + 1, m_accessPanel);
}

void ZadStaffAccessAdminPanel::updateCounters()
{
    m_counters[u"Total"_s]->setText(QString::number(m_members.size()));
    m_counters[u"Active"_s]->setText(QString::number(countStatus(u"active"_s)));
    m_counters[u"Pending"_s]->setText(QString::number(countStatus(u"pending"_s)));
    m_counters[u"None"_s]->setText(QString::number(countStatus(u"none"_s)));
}

void ZadStaffAccessAdminPanel::updateLayoutMode()
{
    m_wide = width() >= WideLayoutFrom;
    m_columnDivider->setVisible(m_wide);
    m_backButton->setVisible(!m_wide);
    if (m_wide) {
        m_listColumn->setFixedWidth(std::clamp(int(width() * 0.4), 300, 400));
        m_listColumn->show();
        m_detailsPane->show();
        return;
    }
    m_listColumn->setMinimumWidth(0);
    m_listColumn->setMaximumWidth(QWIDGETSIZE_MAX);
    showNarrowPage(m_detailsOpen ? m_detailsPane : m_listColumn);
}

void ZadStaffAccessAdminPanel::showNarrowPage(QWidget *page)
{
    QWidget *other = page == m_listColumn ? m_detailsPane : m_listColumn;
    if (!page->isHidden() && other->isHidden())
        return;
    other->hide();
    page->show();
    auto *fade = new QGraphicsOpacityEffect(page);
    page->setGraphicsEffect(fade);
    auto *animation = new QPropertyAnimation(fade, "opacity", fade);
    animation->setDuration(NarrowSwitchFadeMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    connect(animation, &QPropertyAnimation::finished, page, [page] { page->setGraphicsEffect(nullptr); });
    animation->start();
}

void ZadStaffAccessAdminPanel::dropAccessPanel()
{
    if (!m_accessPanel)
        return;
    // Later: the panel may be inside its own change callback, which ends here.
    m_accessPanel->hide();
    m_accessPanel->deleteLater();
    m_accessPanel = nullptr;
    m_accessPanelKey.clear();
}
