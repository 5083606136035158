#include "presentation/workspace_hub/workspace_hub_screen.h"

#include "core/theme/app_typography.h"
#include "presentation/workspace_hub/workspace_access_gate_card.h"
#include "presentation/workspace_hub/workspace_hub_card.h"
#include "presentation/workspace_hub/workspace_hub_launcher.h"
#include "presentation/workspace_hub/workspace_hub_model.h"
#include "presentation/workspace_hub/workspace_hub_texts.h"
#include "presentation/workspace_hub/workspace_hub_widgets.h"
#include "presentation/workspace_hub/workspace_parent_access_card.h"
#include "toolkit/clock.h"
#include "toolkit/navigator.h"
#include "toolkit/snack_bar.h"
#include "widgets/plain_label.h"

#include <QCborMap>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace workspace_hub_widgets;
namespace texts = workspace_hub_texts;

namespace {

const QColor pageGrey(0xF3, 0xF5, 0xF7);
const QString loginRoute = u"/login_screen"_s;

QLabel *styled(const QString &text, const TextStyle &style, const QString &name = {})
{
    auto *label = plainLabel(text);
    label->setWordWrap(true);
    style.applyTo(label);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

TextStyle titleStyle(qreal size)
{
    return AppTypography::custom(QColor(AppTypography::ink), size, {.weight = 600});
}

TextStyle bodyStyle(qreal size)
{
    return AppTypography::custom(QColor(AppTypography::muted), size);
}

QScrollArea *scrolling(QWidget *content)
{
    auto *area = new QScrollArea();
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

QWidget *brand(bool compact)
{
    auto *row = new QWidget();
    row->setObjectName(u"hubBrand"_s);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const int side = compact ? 34 : 40;
    auto *mark = new QLabel();
    mark->setFixedSize(side, side);
    mark->setStyleSheet(u"background: transparent;"_s);
    auto *dots = new BrandDots(brandGreen(), 1.18, mark);
    dots->move((side - dots->width()) / 2, (side - dots->height()) / 2);
    layout->addWidget(mark);
    layout->addWidget(styled(u"VELMORANDA"_s, AppTypography::custom(QColor(AppTypography::ink), 18, {.weight = 700})));
    layout->addStretch(1);
    return row;
}

QLabel *footer(Qt::Alignment alignment)
{
    auto *label = styled(u"© Velmoranda. Все права защищены."_s, bodyStyle(11), u"hubFooter"_s);
    label->setAlignment(alignment);
    return label;
}

QWidget *notice(const QString &name, const QString &style)
{
    auto *box = new QFrame();
    box->setObjectName(name);
    box->setStyleSheet(u"#%1 { %2 border-radius: 12px; }"_s.arg(name, style));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(14, 12, 14, 12);
    return box;
}

} // namespace

WorkspaceHubScreen::WorkspaceHubScreen(QWidget *parent)
    : QWidget(parent)
    , m_model(new WorkspaceHubModel(this))
{
    setObjectName(u"workspaceHubScreen"_s);
    setAttribute(Qt::WA_StyledBackground, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(m_model, &WorkspaceHubModel::changed, this, &WorkspaceHubScreen::refreshChoices);
    rebuild();
    m_model->load();
}

WorkspaceHubScreen::~WorkspaceHubScreen() = default;

WorkspaceHubScreen::Layout WorkspaceHubScreen::layoutForWidth(int width)
{
    if (width < 700)
        return Layout::Mobile;
    return width >= 980 ? Layout::WideLarge : Layout::Wide;
}

void WorkspaceHubScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_model->isLoading() && layoutForWidth(width()) != m_layout)
        rebuild();
    else
        fitPanel();
}

void WorkspaceHubScreen::refreshChoices()
{
    if (m_parentCard)
        m_parentCard->setParent(this); // parked, hidden, until the new list takes it
    if (m_choices)
        m_choices->deleteLater();
    m_choices = m_model->isLoading() ? nullptr : buildChoiceList();
    rebuild();
}

void WorkspaceHubScreen::rebuild()
{
    QWidget *focused = m_choices && m_choices->isAncestorOf(focusWidget()) ? focusWidget() : nullptr;
    QWidget *content = nullptr;
    if (!m_choices) {
        m_layout = Layout::Loading;
        content = buildLoading();
    } else {
        m_layout = layoutForWidth(width());
        content = m_layout == Layout::Mobile ? buildMobile() : buildWide(m_layout == Layout::WideLarge);
    }
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    layout()->addWidget(content);
    fitPanel();
    // Moving the cards took the focus away; it comes back once the new layout is shown.
    if (focused)
        QMetaObject::invokeMethod(focused, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
}

QWidget *WorkspaceHubScreen::buildLoading()
{
    setStyleSheet(u"#workspaceHubScreen { background: %1; }"_s.arg(pageGrey.name()));
    auto *page = new QWidget();
    page->setObjectName(u"hubLoading"_s);
    auto *column = new QVBoxLayout(page);
    auto *spinner = new QProgressBar();
    spinner->setRange(0, 0);
    spinner->setMaximumWidth(120);
    column->addWidget(spinner, 0, Qt::AlignCenter);
    return page;
}

QWidget *WorkspaceHubScreen::buildMobile()
{
    setStyleSheet(u"#workspaceHubScreen { background: #FFFFFF; }"_s);
    auto *holder = new QWidget();
    holder->setObjectName(u"hubMobile"_s);
    auto *outer = new QHBoxLayout(holder);
    outer->setContentsMargins(16, 16, 16, 16);
    auto *column = new QWidget();
    column->setMaximumWidth(560);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(brand(true));
    layout->addWidget(buildAccount());
    layout->addWidget(placeChoices(true), 1);
    QPushButton *logoutButton = buildLogoutButton();
    logoutButton->setMinimumHeight(44);
    layout->addWidget(logoutButton);
    layout->addWidget(footer(Qt::AlignHCenter));
    outer->addStretch(1);
    outer->addWidget(column, 100);
    outer->addStretch(1);
    return scrolling(holder);
}

QWidget *WorkspaceHubScreen::buildAccount()
{
    const WorkspaceHubData &data = m_model->data();
    auto *account = new QWidget();
    auto *accountLayout = new QHBoxLayout(account);
    accountLayout->setContentsMargins(0, 0, 0, 0);
    accountLayout->addWidget(new IdentityImage(data.avatarUrl, 46, true));
    auto *names = new QVBoxLayout();
    names->addWidget(styled(texts::fullName(data), titleStyle(15), u"hubFullName"_s));
    names->addWidget(styled(texts::accountRoleLine(data, toolkit::Clock::instance().now()), bodyStyle(13), u"hubRoleLine"_s));
    accountLayout->addLayout(names, 1);
    return account;
}

QPushButton *WorkspaceHubScreen::buildLogoutButton()
{
    auto *button = new QPushButton(u"⇥  Выйти из профиля"_s);
    button->setObjectName(u"hubLogoutButton"_s);
    connect(button, &QPushButton::clicked, this, [this] { logout(); });
    return button;
}

QWidget *WorkspaceHubScreen::buildIntroPane(bool large)
{
    auto *pane = new QWidget();
    pane->setObjectName(u"hubIntroPane"_s);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(28, 28, 28, 24);
    layout->addWidget(brand(false));
    layout->addSpacing(large ? 92 : 64);
    layout->addWidget(styled(u"Выберите, с чем\nвы хотите работать"_s, titleStyle(large ? 30 : 26)));
    layout->addWidget(styled(u"Velmoranda показывает только те рабочие пространства, которые доступны вашему аккаунту."_s,
                             bodyStyle(14)));
    layout->addSpacing(large ? 90 : 64);
    layout->addWidget(buildAccount());
    layout->addWidget(buildLogoutButton(), 0, Qt::AlignLeft);
    layout->addStretch(1);
    layout->addWidget(footer(Qt::AlignLeft));
    return scrolling(pane);
}

QWidget *WorkspaceHubScreen::buildWide(bool large)
{
    setStyleSheet(u"#workspaceHubScreen { background: %1; }"_s.arg(pageGrey.name()));
    auto *page = new QWidget();
    page->setObjectName(u"hubWide"_s);
    auto *panel = new QFrame(page);
    panel->setObjectName(u"hubPanel"_s);
    panel->setStyleSheet(u"#hubPanel { background: #FFFFFF; border: 1px solid #E6E8EC; border-radius: 18px; }"_s);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    QWidget *intro = buildIntroPane(large);
    intro->setFixedWidth(large ? 360 : 300);
    row->addWidget(intro);
    auto *divider = new QFrame();
    divider->setFixedWidth(1);
    divider->setStyleSheet(u"background: #E6E8EC; border: none;"_s);
    row->addWidget(divider);
    auto *choiceHolder = new QWidget();
    auto *choiceRow = new QHBoxLayout(choiceHolder);
    choiceRow->setContentsMargins(24, 28, 24, 24);
    choiceRow->addStretch(1);
    choiceRow->addWidget(placeChoices(false), 100);
    choiceRow->addStretch(1);
    row->addWidget(scrolling(choiceHolder), 1);
    m_panel = panel;
    return page;
}

void WorkspaceHubScreen::fitPanel()
{
    if (!m_panel || m_layout == Layout::Mobile || m_layout == Layout::Loading)
        return;
    const bool large = m_layout == Layout::WideLarge;
    const int marginX = large ? 28 : 18;
    const int marginY = large ? 24 : 16;
    const int panelWidth = std::clamp(width() - 2 * marginX, 320, 1180);
    const int panelHeight = std::clamp(height() - 2 * marginY, 320, 1000);
    m_panel->setGeometry((width() - panelWidth) / 2, (height() - panelHeight) / 2, panelWidth, panelHeight);
}

QWidget *WorkspaceHubScreen::placeChoices(bool compact)
{
    titleStyle(compact ? 22 : 24).applyTo(m_choices->findChild<QLabel *>(u"hubHeading"_s));
    m_choices->setMaximumWidth(compact ? QWIDGETSIZE_MAX : 540);
    for (CardFrame *card : m_choices->findChildren<CardFrame *>(Qt::FindDirectChildrenOnly))
        card->setCompact(compact);
    return m_choices;
}

QWidget *WorkspaceHubScreen::buildChoiceList()
{
    const WorkspaceHubData &data = m_model->data();
    auto *list = new QWidget();
    list->setObjectName(u"hubChoiceList"_s);
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(styled(u"Куда вы хотите войти?"_s, titleStyle(24), u"hubHeading"_s));
    layout->addWidget(styled(texts::choiceSubtitle(data), bodyStyle(14), u"hubSubtitle"_s));

    QPointer<WorkspaceHubScreen> self(this);
    auto openWith = [self](std::function<WorkspaceOpening()> opener) {
        return [self, opener] {
            if (self)
                self->follow(opener());
        };
    };
    auto addCard = [&](const std::optional<HubCardData> &card, const QString &name,
                       std::function<WorkspaceOpening()> opener) {
        if (!card)
            return;
        CardFrame *frame = choiceCard(*card, false, openWith(std::move(opener)));
        frame->setObjectName(name);
        layout->addWidget(frame);
    };
    WorkspaceHubModel *model = m_model;

    if (!data.staffError.isEmpty()) {
        QWidget *box = notice(u"hubAccessNotice"_s, u"background: #FEF3C7;"_s);
        box->layout()->addWidget(styled(data.staffError, AppTypography::custom(QColor(0x92, 0x40, 0x0E), 13)));
        layout->addWidget(box);
    }
    addCard(texts::profileCard(data), u"hubProfileCard"_s, [] { return WorkspaceHubLauncher::openProfile(); });
    if (data.staffMode()) {
        if (const auto header = texts::staffClubHeader(data)) {
            layout->addWidget(styled(header->title, titleStyle(16), u"hubStaffHeader"_s));
            layout->addWidget(styled(header->line, bodyStyle(13)));
        }
        const QDateTime now = toolkit::Clock::instance().now();
        int index = 0;
        for (const QCborMap &row : data.staffAccesses) {
            const WorkspaceHubStaffAccess access = data.staffAccess(row);
            WorkspaceAccessGateCard::Content content;
            const bool active = access.isActive();
            content.title = active ? access.clubName() : access.cardTitle();
            content.subtitle = active ? access.hubSubtitle() : access.subtitle();
            content.state = access.gateState(now);
            content.imageUrl = access.image();
            if (active)
                content.onOpen = openWith([model, row] { return WorkspaceHubLauncher::openStaffWorkspace(model->data(), row); });
            if (access.isPending(now) && !access.isRevoked())
                content.onActivate = [model](QString key) { return model->activateStaffKey(std::move(key)); };
            content.keyHint = u"Введите Staff Key"_s;
            auto *card = new WorkspaceAccessGateCard(std::move(content));
            card->setObjectName(u"hubStaffCard_"_s + QString::number(index++));
            layout->addWidget(card);
        }
    } else {
        if (const auto club = texts::clubCabinetCard(data)) {
            WorkspaceAccessGateCard::Content content;
            content.title = club->title;
            content.subtitle = club->subtitle;
            content.state = AccessGateState::Active;
            content.imageUrl = club->imageUrl;
            content.onOpen = openWith([model] { return WorkspaceHubLauncher::openWorkspace(model->data()); });
            auto *card = new WorkspaceAccessGateCard(std::move(content));
            card->setObjectName(u"hubClubCabinetCard"_s);
            layout->addWidget(card);
        }
        addCard(texts::workspaceCard(data), u"hubWorkspaceCard"_s,
                [model] { return WorkspaceHubLauncher::openWorkspace(model->data()); });
        addCard(texts::pressCard(data), u"hubPressCard"_s,
                [model] { return WorkspaceHubLauncher::openPressWorkspace(model->data()); });
    }
    addCard(texts::esportsCard(data), u"hubEsportsCard"_s,
            [model] { return WorkspaceHubLauncher::openEsportsWorkspace(model->data()); });
    if (texts::showsParentCard(data)) {
        if (!m_parentCard)
            m_parentCard = new WorkspaceParentAccessCard(false);
        layout->addWidget(m_parentCard);
    } else {
        delete m_parentCard;
    }
    addCard(texts::playerTeamCard(data), u"hubPlayerTeamCard"_s,
            [model] { return WorkspaceHubLauncher::openPlayerTeam(model->data()); });
    if (texts::showsTrainerNoTeamNotice(data)) {
        QWidget *box = notice(u"hubTrainerNoTeamNotice"_s, u"background: #F3F4F6;"_s);
        box->layout()->addWidget(new BrandDots(grey(), 0.72));
        box->layout()->addWidget(
            styled(u"Кабинет тренера появится после назначения тренера на команду."_s, bodyStyle(13)));
        layout->addWidget(box);
    }
    layout->addWidget(styled(texts::accessHint(data), bodyStyle(12), u"hubHint"_s));
    layout->addStretch(1);
    return list;
}

QCoro::Task<> WorkspaceHubScreen::follow(WorkspaceOpening opening)
{
    QPointer guard(this);
    auto *navigator = toolkit::Navigator::of(this);
    switch (opening.kind) {
    case WorkspaceOpening::Kind::Nothing:
        co_return;
    case WorkspaceOpening::Kind::Notice: {
        toolkit::SnackBarStyle style;
        style.position = toolkit::SnackBarStyle::Position::Bottom;
        toolkit::SnackBar::show(this, opening.noticeTitle, opening.noticeMessage, style);
        co_return;
    }
    case WorkspaceOpening::Kind::Page:
        if (navigator)
            navigator->push(opening.page());
        co_return;
    case WorkspaceOpening::Kind::Route:
        if (!navigator)
            co_return;
        co_await navigator->pushNamedForResult(opening.routeName, QVariant::fromValue(opening.routeArguments));
        if (guard && opening.refreshEsportsOnReturn)
            co_await m_model->refreshEsportsDirection();
        co_return;
    }
}

QCoro::Task<> WorkspaceHubScreen::logout()
{
    WorkspaceHubLauncher::clearLocalProfileSession();
    if (auto *navigator = toolkit::Navigator::of(this))
        navigator->offAllNamed(loginRoute);
    co_return;
}
