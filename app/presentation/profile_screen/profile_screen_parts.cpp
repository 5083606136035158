#include "presentation/profile_screen/profile_screen_parts.h"

#include "core/theme/app_typography.h"
#include "presentation/account_widgets/account_widgets.h"
#include "presentation/profile_screen/widgets/profile_palette.h"
#include "widgets/custom_image_view.h"
#include "widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace profile_screen_detail {

namespace {

const QColor accent(ProfilePalette::accentGreen);
const QColor graphite(ProfilePalette::graphite);
const QColor ink(AppTypography::ink);
const QColor muted(AppTypography::muted);
const QColor hairline(0xE6, 0xE8, 0xEC);
const QColor lightGrey(0xF1, 0xF3, 0xF5);

constexpr int pillTextWidth = 190;
// How far the wheel must be turned past the list's top before it counts as a pull.
constexpr int pullThreshold = 240;

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

ElidedLabel *elided(const QString &objectName, int lines, const TextStyle &style)
{
    auto *label = new ElidedLabel(QString(), lines);
    label->setObjectName(objectName);
    style.applyTo(label);
    return label;
}

QPushButton *actionButton(const QString &objectName, ProfileGlyph glyph, const QString &text, bool primary)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(profileGlyphIcon(glyph, primary ? QColor(Qt::white) : graphite, 16));
    button->setMinimumHeight(42);
    // Two buttons share a row in narrow cards: they give up width rather than widen the card.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setFont(AppTypography::actionStrong().font(button->font()));
    button->setStyleSheet(primary ? QStringLiteral("QPushButton { background: #1F2937; color: #FFFFFF; border: none;"
                                                   " border-radius: 14px; padding: 0 14px; }"
                                                   "QPushButton:pressed { background: #111827; }")
                                  : QStringLiteral("QPushButton { background: #F1F3F5; color: #1F2937; border: none;"
                                                   " border-radius: 14px; padding: 0 14px; }"
                                                   "QPushButton:pressed { background: #E5E7EB; }"));
    return button;
}

// One line of a title over a subtitle, for tiles.
QWidget *titleBlock(QLabel *title, QWidget *subtitle)
{
    auto *block = new QWidget();
    block->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    return block;
}

} // namespace

// RemoteImage

RemoteImage::RemoteImage(int side, qreal radius, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RemoteImage::setSide(int side)
{
    setFixedSize(side, side);
}

bool RemoteImage::showsImage() const
{
    return m_image && !m_failed;
}

void RemoteImage::dropImage()
{
    delete m_image;
    m_image = nullptr;
    m_failed = false;
}

void RemoteImage::setUrl(const QString &url)
{
    if (url == m_url)
        return;
    m_url = url;
    dropImage();
    if (!url.isEmpty()) {
        CustomImageView::Options options;
        options.width = width();
        options.height = height();
        options.fit = BoxFit::cover;
        options.radius = m_radius;
        m_image = new CustomImageView(url, options, this);
        m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_image->setGeometry(rect());
        connect(m_image, &CustomImageView::loadStateChanged, this, [this](CustomImageView::LoadState state) {
            if (state != CustomImageView::LoadState::failed)
                return;
            // A picture that cannot be loaded gives way to the stand-in drawn beneath.
            m_failed = true;
            m_image->hide();
            if (parentWidget())
                parentWidget()->update();
        });
        m_image->setVisible(true);
    }
    if (parentWidget())
        parentWidget()->update();
}

void RemoteImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_image)
        m_image->setGeometry(rect());
}

// AvatarView

AvatarView::AvatarView(QWidget *parent)
    : QAbstractButton(parent)
    , m_image(new RemoteImage(side - 6, (side - 6) / 2.0, this))
{
    setObjectName(QStringLiteral("profileAvatar"));
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Редактировать"));
    m_image->move(3, 3);
}

void AvatarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(withAlpha(accent, 0.45), 2));
    painter.setBrush(QColor(0xE8F7EF));
    painter.drawEllipse(circle);
    if (!m_image->showsImage()) {
        const qreal glyph = side * 0.48;
        paintProfileGlyph(painter, QRectF(circle.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)),
                          ProfileGlyph::Person, accent);
    }
}

// The small dark edit mark is a child, so it stays above the picture.
class EditMark : public QWidget
{
public:
    explicit EditMark(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("profileAvatarEditMark"));
        setFixedSize(22, 22);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(graphite);
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        paintProfileGlyph(painter, QRectF(5, 5, 12, 12), ProfileGlyph::Edit, Qt::white);
    }
};

// LogoSquare

LogoSquare::LogoSquare(int side, QWidget *parent)
    : QFrame(parent)
    , m_image(new RemoteImage(side, 18, this))
{
    setObjectName(QStringLiteral("profileWorkspaceLogo"));
    setFixedSize(side, side);
}

void LogoSquare::setSide(int side)
{
    setFixedSize(side, side);
    m_image->setSide(side);
}

void LogoSquare::setLogo(const QString &url, const QString &monogram)
{
    m_monogram = monogram;
    m_image->setUrl(url);
    update();
}

void LogoSquare::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(box, 18, 18);
    painter.setPen(QPen(hairline, 1));
    painter.setBrush(QColor(0xF7F8FA));
    painter.drawPath(clip);
    if (m_image->showsImage())
        return;
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, withAlpha(accent, 0.14));
    gradient.setColorAt(1, withAlpha(accent, 0.04));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPath(clip);
    QFont font = AppTypography::sectionTitle(accent).font();
    font.setBold(true);
    font.setPixelSize(qMax(12, int(width() * 0.34)));
    painter.setFont(font);
    painter.setPen(accent);
    painter.drawText(box, Qt::AlignCenter, m_monogram);
}

// AccountCard

AccountCard::AccountCard(AccountCardActions actions, QWidget *parent)
    : ProfileCard(22, true, parent)
    , m_actions(std::move(actions))
    , m_avatar(new AvatarView())
    , m_name(elided(QStringLiteral("profileName"), 2, AppTypography::sectionTitle()))
    , m_email(elided(QStringLiteral("profileEmail"), 1, AppTypography::secondary(muted)))
{
    setObjectName(QStringLiteral("profileAccountCard"));
    auto *mark = new EditMark(m_avatar);
    mark->move(m_avatar->width() - mark->width(), m_avatar->height() - mark->height());
    connect(m_avatar, &QAbstractButton::clicked, this, [this] {
        if (m_actions.edit)
            m_actions.edit();
    });

    auto *top = new QHBoxLayout();
    top->setSpacing(14);
    top->addWidget(m_avatar, 0, Qt::AlignTop);
    auto *names = new QVBoxLayout();
    names->setSpacing(4);
    names->addWidget(m_name);
    names->addWidget(m_email);
    names->addStretch(1);
    top->addLayout(names, 1);
    column()->addLayout(top);

    auto *pills = new QWidget();
    pills->setObjectName(QStringLiteral("profilePills"));
    auto *flow = new ::FlowLayout(pills, 8, 8);
    m_rolePill = new Pill(QString(), graphite, lightGrey, pillTextWidth);
    m_rolePill->setObjectName(QStringLiteral("profileRolePill"));
    auto *status = new Pill(QStringLiteral("Активен"), QColor(ProfilePalette::darkGreen), QColor(0xE8F7EF), pillTextWidth);
    status->setObjectName(QStringLiteral("profileStatusPill"));
    m_teamPill = new Pill(QString(), graphite, lightGrey, pillTextWidth);
    m_teamPill->setObjectName(QStringLiteral("profileTeamPill"));
    flow->addWidget(m_rolePill);
    flow->addWidget(status);
    flow->addWidget(m_teamPill);
    column()->addWidget(pills);

    m_errorRow = new QWidget();
    m_errorRow->setObjectName(QStringLiteral("profileTeamsErrorRow"));
    auto *errorLayout = new QHBoxLayout(m_errorRow);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    errorLayout->setSpacing(8);
    m_error = styledLabel(QString(), AppTypography::caption(QColor(ProfilePalette::red)));
    m_error->setObjectName(QStringLiteral("profileTeamsError"));
    m_error->setWordWrap(true);
    m_retry = new QPushButton(QStringLiteral("Повторить"));
    m_retry->setObjectName(QStringLiteral("profileTeamsRetry"));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setIcon(profileGlyphIcon(ProfileGlyph::Refresh, graphite, 14));
    m_retry->setStyleSheet(QStringLiteral("QPushButton { background: #F1F3F5; border: none; border-radius: 10px;"
                                          " padding: 6px 10px; color: #1F2937; }"));
    connect(m_retry, &QPushButton::clicked, this, [this] {
        if (m_actions.retry)
            m_actions.retry();
    });
    errorLayout->addWidget(m_error, 1);
    errorLayout->addWidget(m_retry, 0, Qt::AlignVCenter);
    m_errorRow->hide();
    column()->addWidget(m_errorRow);

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    auto *edit = actionButton(QStringLiteral("profileEditButton"), ProfileGlyph::Edit, QStringLiteral("Редактировать"),
                              false);
    auto *settings = actionButton(QStringLiteral("profileSettingsButton"), ProfileGlyph::Settings,
                                  QStringLiteral("Настройки"), false);
    connect(edit, &QPushButton::clicked, this, [this] {
        if (m_actions.edit)
            m_actions.edit();
    });
    connect(settings, &QPushButton::clicked, this, [this] {
        if (m_actions.settings)
            m_actions.settings();
    });
    buttons->addWidget(edit, 1);
    buttons->addWidget(settings, 1);
    column()->addLayout(buttons);
}

void AccountCard::refresh(const ProfileScreenState &state, bool loading)
{
    m_avatar->image()->setUrl(state.avatarUrl);
    m_avatar->update();
    m_name->setText(state.accountDisplayName());
    m_email->setText(state.email.isEmpty() ? QStringLiteral("Email не указан") : state.email);
    m_rolePill->setText(ProfileScreenState::roleLabelRu(state.role));
    const QString team = state.mainTeamLabel();
    m_teamPill->setText(team);
    m_teamPill->setVisible(!team.isEmpty());
    m_error->setText(state.teamsError);
    m_errorRow->setVisible(!state.teamsError.isEmpty());
    m_retry->setEnabled(!loading);
    if (auto *pills = findChild<QWidget *>(QStringLiteral("profilePills")))
        pills->updateGeometry();
}

// WorkspaceEntryCard

WorkspaceEntryCard::WorkspaceEntryCard(WorkspaceCardActions actions, QWidget *parent)
    : ProfileCard(28, true, parent)
    , m_actions(std::move(actions))
    , m_body(new QBoxLayout(QBoxLayout::TopToBottom))
    , m_logo(new LogoSquare(52))
    , m_badges(new QHBoxLayout())
    , m_title(elided(QStringLiteral("profileWorkspaceTitle"), 2, AppTypography::sectionTitle(ink, 1.1)))
    , m_subtitle(elided(QStringLiteral("profileWorkspaceSubtitle"), 2, AppTypography::secondary(muted)))
    , m_buttons(new QWidget())
    , m_open(actionButton(QStringLiteral("profileWorkspaceOpen"), ProfileGlyph::OpenInNew, QString(), true))
    , m_social(actionButton(QStringLiteral("profileSocialButton"), ProfileGlyph::Feed, QStringLiteral("Соцстраница"),
                            false))
{
    setObjectName(QStringLiteral("profileWorkspaceCard"));
    m_body->setSpacing(14);
    column()->addLayout(m_body);

    auto *identity = new QHBoxLayout();
    identity->setSpacing(14);
    identity->addWidget(m_logo, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(6);
    m_badges->setSpacing(8);
    texts->addLayout(m_badges);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    identity->addLayout(texts, 1);
    m_body->addLayout(identity, 1);

    m_buttonRow = new QHBoxLayout(m_buttons);
    m_buttonRow->setContentsMargins(0, 0, 0, 0);
    m_buttonRow->setSpacing(10);
    m_buttonRow->addWidget(m_open, 1);
    m_buttonRow->addWidget(m_social, 1);
    m_body->addWidget(m_buttons);

    connect(m_open, &QPushButton::clicked, this, [this] {
        if (m_actions.open)
            m_actions.open();
    });
    connect(m_social, &QPushButton::clicked, this, [this] {
        if (m_actions.social)
            m_actions.social();
    });
    arrange();
}

void WorkspaceEntryCard::setWide(bool wide)
{
    const int margin = wide ? 18 : 16;
    column()->setContentsMargins(margin, margin, margin, margin);
    arrange();
}

void WorkspaceEntryCard::refresh(const ProfileScreenState &state)
{
    while (QLayoutItem *item = m_badges->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString &badge : state.workspaceBadges()) {
        auto *label = styledLabel(badge, AppTypography::badge(graphite));
        label->setObjectName(QStringLiteral("profileWorkspaceBadge"));
        label->setStyleSheet(QStringLiteral("background: #F1F3F5; border-radius: 8px; padding: 2px 8px;"));
        m_badges->addWidget(label);
    }
    m_badges->addStretch(1);
    m_title->setText(state.workspaceIdentityTitle());
    m_subtitle->setText(state.workspaceHeroSubtitle());
    m_open->setText(state.workspaceCtaText());
    m_logo->setLogo(state.workspaceLogoUrl(), state.workspaceLogoFallback());
}

void WorkspaceEntryCard::resizeEvent(QResizeEvent *event)
{
    ProfileCard::resizeEvent(event);
    arrange();
}

void WorkspaceEntryCard::arrange()
{
    const QMargins margins = column()->contentsMargins();
    const int inner = width() - margins.left() - margins.right();
    const bool row = inner >= 720;
    setProperty("arrangement", row ? QStringLiteral("row") : QStringLiteral("column"));
    if (row == m_row && m_body->direction() == (row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom))
        return;
    m_row = row;
    m_body->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_logo->setSide(row ? 58 : 52);
    // In the 360-wide block the main button, whose text is longer, takes the larger share.
    m_buttonRow->setStretch(0, row ? 3 : 1);
    m_buttonRow->setStretch(1, row ? 2 : 1);
    if (row) {
        m_buttons->setFixedWidth(360);
    } else {
        m_buttons->setMinimumWidth(0);
        m_buttons->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

// QuickAccessTile

QuickAccessTile::QuickAccessTile(const QColor &color, ProfileGlyph glyph, const QString &title, bool highlighted,
                                 QWidget *parent)
    : TapTile(parent)
{
    const bool green = (color.rgb() & 0xFFFFFF) == ProfilePalette::accentGreen;
    m_icon = new IconBox(glyph, green ? accent : graphite, green ? QColor(0xE8F7EF) : lightGrey,
                         green ? withAlpha(accent, 0.18) : hairline, 48);
    m_subtitle = new ElidedLabel(QString(), 1);
    AppTypography::caption(muted).applyTo(m_subtitle);
    auto *titleLabel = styledLabel(title, AppTypography::itemTitle());
    if (highlighted) {
        setFill(QColor(0xF7F8FA));
        setBorder(hairline);
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(12);
    layout->addWidget(m_icon);
    layout->addWidget(titleBlock(titleLabel, m_subtitle), 1);
    layout->addWidget(new ProfileGlyphView(ProfileGlyph::ArrowForward, muted, 18));
}

void QuickAccessTile::setGlyph(ProfileGlyph glyph)
{
    m_icon->glyph()->setGlyph(glyph);
}

void QuickAccessTile::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->update();
}

// ModesCard

ModesCard::ModesCard(std::function<void()> workSystem, std::function<void()> social, QWidget *parent)
    : ProfileCard(22, true, parent)
{
    setObjectName(QStringLiteral("profileModesCard"));
    column()->setSpacing(8);
    auto *header = new QHBoxLayout();
    header->setSpacing(8);
    header->addWidget(new ProfileGlyphView(ProfileGlyph::Route, accent, 20));
    header->addWidget(styledLabel(QStringLiteral("Два режима работы"), AppTypography::subsectionTitle()), 1);
    column()->addLayout(header);

    m_workTile = new QuickAccessTile(accent, ProfileGlyph::Dashboard, QStringLiteral("Рабочая система"), false);
    m_workTile->setObjectName(QStringLiteral("profileWorkSystemTile"));
    m_socialTile = new QuickAccessTile(QColor(ProfilePalette::pink), ProfileGlyph::Person,
                                       QStringLiteral("Социальная страница"), true);
    m_socialTile->setObjectName(QStringLiteral("profileSocialTile"));
    m_socialTile->setSubtitle(QStringLiteral("Публикации, фото, новости и лента"));
    column()->addWidget(m_workTile);
    column()->addWidget(m_socialTile);
    connect(m_workTile, &QAbstractButton::clicked, this, [workSystem] {
        if (workSystem)
            workSystem();
    });
    connect(m_socialTile, &QAbstractButton::clicked, this, [social] {
        if (social)
            social();
    });
}

void ModesCard::refresh(const ProfileScreenState &state)
{
    m_workTile->setGlyph(state.isClub() ? ProfileGlyph::Building : ProfileGlyph::Dashboard);
    m_workTile->setSubtitle(state.workspaceSubtitle());
}

// ServicesMenu

TapTile *ServicesMenu::menuTile(const ProfileMenuItem &item)
{
    auto *tile = new TapTile();
    tile->setObjectName(QStringLiteral("profileMenuItem"));
    tile->setProperty("title", item.title);
    tile->setProperty("itemType", profileItemTypeName(item.type));
    tile->setAccessibleName(item.title);
    const bool mine = item.type == ProfileItemType::myPage;
    tile->setFill(mine ? QColor(0xF7F8FA) : QColor(Qt::white));
    tile->setBorder(hairline);
    tile->setRadius(16);

    const bool tinted = ProfilePalette::keepsIconTint(item.color);
    const bool green = (item.color.rgb() & 0xFFFFFF) == ProfilePalette::accentGreen;
    auto *icon = new IconBox(item.icon, tinted ? item.color : graphite, ProfilePalette::softFor(item.color),
                             green ? withAlpha(accent, 0.2) : hairline, 44);
    icon->setObjectName(QStringLiteral("profileMenuIcon"));
    auto *title = styledLabel(item.title, AppTypography::itemTitle());
    auto *subtitle = new ElidedLabel(item.subtitle, 1);
    AppTypography::caption(muted).applyTo(subtitle);

    auto *layout = new QHBoxLayout(tile);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(12);
    layout->addWidget(icon);
    layout->addWidget(titleBlock(title, subtitle), 1);
    if (mine) {
        auto *tag = styledLabel(QStringLiteral("Личный"), AppTypography::badge(Qt::white));
        tag->setObjectName(QStringLiteral("profileMenuPersonalTag"));
        tag->setStyleSheet(QStringLiteral("background: #1F2937; border-radius: 8px; padding: 2px 8px;"));
        tag->setAttribute(Qt::WA_TransparentForMouseEvents);
        tag->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        layout->addWidget(tag, 0, Qt::AlignVCenter);
    }
    layout->addWidget(new ProfileGlyphView(ProfileGlyph::Chevron, muted, 18));
    connect(tile, &QAbstractButton::clicked, tile, [onTap = item.onTap] {
        if (onTap)
            onTap();
    });
    return tile;
}

ServicesMenu::ServicesMenu(const QList<ProfileMenuItem> &items, bool board, QWidget *parent)
    : ProfileCard(22, true, parent)
{
    setObjectName(board ? QStringLiteral("profileServicesBoard") : QStringLiteral("profileServicesPanel"));
    column()->setContentsMargins(board ? 0 : 14, board ? 14 : 14, board ? 0 : 14, board ? 0 : 6);
    column()->setSpacing(board ? 0 : 10);

    auto *header = new QHBoxLayout();
    header->setContentsMargins(board ? 16 : 0, 0, board ? 16 : 0, 0);
    header->setSpacing(8);
    header->addWidget(new ProfileGlyphView(ProfileGlyph::Grid, accent, 20));
    header->addWidget(styledLabel(QStringLiteral("Сервисы и настройки"), AppTypography::subsectionTitle()), 1);
    auto *count = styledLabel(QString::number(items.size()),
                              board ? AppTypography::secondary(muted) : AppTypography::badge(graphite));
    count->setObjectName(QStringLiteral("profileMenuCount"));
    if (!board)
        count->setStyleSheet(QStringLiteral("background: #F1F3F5; border-radius: 9px; padding: 2px 8px;"));
    header->addWidget(count);
    column()->addLayout(header);

    auto *list = new QWidget();
    list->setObjectName(QStringLiteral("profileMenuList"));
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(board ? 12 : 0, board ? 12 : 0, board ? 12 : 0, board ? 12 : 0);
    listLayout->setSpacing(8);
    for (const ProfileMenuItem &item : items)
        listLayout->addWidget(menuTile(item));
    if (board) {
        listLayout->addStretch(1);
        QScrollArea *scroll = account_widgets::verticalScrollArea(QStringLiteral("profileMenuScroll"));
        scroll->setStyleSheet(QStringLiteral("QScrollArea, #profileMenuList { background: transparent; }"));
        scroll->setWidget(list);
        column()->addWidget(scroll, 1);
    } else {
        column()->addWidget(list);
    }
}

// DangerCard

DangerCard::DangerCard(std::function<void()> logout, std::function<void()> deleteAccount, QWidget *parent)
    : ProfileCard(22, true, parent)
{
    setObjectName(QStringLiteral("profileDangerCard"));
    column()->setContentsMargins(8, 8, 8, 8);
    column()->setSpacing(4);
    const QColor red(ProfilePalette::red);
    const auto tile = [&](const QString &name, ProfileGlyph glyph, const QString &text, std::function<void()> action) {
        auto *button = new TapTile();
        button->setObjectName(name);
        button->setRadius(12);
        auto *layout = new QHBoxLayout(button);
        layout->setContentsMargins(10, 12, 10, 12);
        layout->setSpacing(10);
        layout->addWidget(new ProfileGlyphView(glyph, red, 20));
        layout->addWidget(styledLabel(text, AppTypography::itemTitle(red)), 1);
        layout->addWidget(new ProfileGlyphView(ProfileGlyph::Chevron, muted, 18));
        connect(button, &QAbstractButton::clicked, button, [action] {
            if (action)
                action();
        });
        column()->addWidget(button);
        return button;
    };
    tile(QStringLiteral("profileLogoutTile"), ProfileGlyph::Logout, QStringLiteral("Выйти"), std::move(logout));
    m_deleteTile = tile(QStringLiteral("profileDeleteTile"), ProfileGlyph::Delete, QStringLiteral("Удалить аккаунт"),
                        std::move(deleteAccount));
}

void DangerCard::setDeleting(bool deleting)
{
    m_deleteTile->setEnabled(!deleting);
}

// PullToRefreshArea

PullToRefreshArea::PullToRefreshArea(std::function<void()> onRefresh, QWidget *parent)
    : QScrollArea(parent)
    , m_onRefresh(std::move(onRefresh))
    , m_indicator(new QProgressBar(this))
{
    setObjectName(QStringLiteral("profileScroll"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_indicator->setObjectName(QStringLiteral("profileRefreshIndicator"));
    m_indicator->setRange(0, 0);
    m_indicator->setTextVisible(false);
    m_indicator->setFixedHeight(3);
    m_indicator->setStyleSheet(QStringLiteral("QProgressBar { background: transparent; border: none; }"
                                              "QProgressBar::chunk { background: #00A750; }"));
    m_indicator->hide();
}

void PullToRefreshArea::setRefreshing(bool refreshing)
{
    m_indicator->setGeometry(0, 0, width(), 3);
    m_indicator->setVisible(refreshing);
    if (refreshing)
        m_indicator->raise();
}

bool PullToRefreshArea::isRefreshing() const
{
    return m_indicator->isVisible();
}

bool PullToRefreshArea::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Resize)
        m_indicator->setGeometry(0, 0, width(), 3);
    if (event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const int delta = wheel->angleDelta().y();
        if (delta > 0 && verticalScrollBar()->value() == verticalScrollBar()->minimum()) {
            m_pull += delta;
            if (m_pull >= pullThreshold) {
                m_pull = 0;
                if (m_onRefresh)
                    m_onRefresh();
            }
            return true;
        }
        m_pull = 0;
    }
    return QScrollArea::viewportEvent(event);
}

} // namespace profile_screen_detail
