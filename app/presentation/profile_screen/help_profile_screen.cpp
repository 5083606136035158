#include "presentation/profile_screen/help_profile_screen.h"

#include "core/theme/app_typography.h"
#include "presentation/account_widgets/account_widgets.h"
#include "presentation/profile_screen/controller/profile_controller.h"
#include "presentation/profile_screen/widgets/profile_palette.h"
#include "presentation/profile_screen/widgets/profile_widgets.h"
#include "toolkit/navigator.h"
#include "toolkit/snack_bar.h"
#include "widgets/support_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace profile_screen_detail;

namespace {

constexpr int wideFrom = 720;
constexpr int leftColumnWidth = 320;

const QColor ink(AppTypography::ink);
const QColor muted(AppTypography::muted);
const QColor danger(ProfilePalette::red);
const QColor accent(ProfilePalette::accentGreen);
const QColor hairline(0xE6, 0xE8, 0xEC);

// One entry of a section.
struct HelpProfileItem
{
    QString title;
    QString subtitle;
    ProfileGlyph icon;
    QColor iconColor;
    QColor badgeColor;
    std::function<void()> onTap;
    QString objectName;
};

QWidget *entryRow(const HelpProfileItem &item)
{
    auto *tile = new TapTile();
    tile->setObjectName(item.objectName);
    tile->setAccessibleName(item.title);
    tile->setRadius(12);
    auto *layout = new QHBoxLayout(tile);
    layout->setContentsMargins(6, 10, 6, 10);
    layout->setSpacing(12);
    layout->addWidget(new IconBox(item.icon, item.iconColor, item.badgeColor, Qt::transparent, 40));
    auto *texts = new QWidget();
    texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *textLayout = new QVBoxLayout(texts);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(2);
    auto *title = new ElidedLabel(item.title, 1);
    AppTypography::itemTitle(item.iconColor == danger ? danger : ink).applyTo(title);
    auto *subtitle = new ElidedLabel(item.subtitle, 1);
    AppTypography::caption(muted).applyTo(subtitle);
    textLayout->addWidget(title);
    textLayout->addWidget(subtitle);
    layout->addWidget(texts, 1);
    layout->addWidget(new ProfileGlyphView(ProfileGlyph::Chevron, muted, 18));
    QObject::connect(tile, &QAbstractButton::clicked, tile, [onTap = item.onTap] {
        if (onTap)
            onTap();
    });
    return tile;
}

QWidget *section(const QString &objectName, const QString &title, const QString &subtitle,
                 const QList<HelpProfileItem> &items)
{
    auto *card = new ProfileCard(20, true);
    card->setObjectName(objectName);
    card->column()->setSpacing(6);
    card->column()->addWidget(styledLabel(title, AppTypography::subsectionTitle()));
    if (!subtitle.trimmed().isEmpty()) {
        auto *line = styledLabel(subtitle, AppTypography::caption(muted));
        line->setObjectName(objectName + QStringLiteral("Subtitle"));
        line->setWordWrap(true);
        card->column()->addWidget(line);
    }
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0) {
            auto *divider = new QFrame();
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: #EEF0F3; border: none;"));
            card->column()->addWidget(divider);
        }
        card->column()->addWidget(entryRow(items.at(i)));
    }
    return card;
}

QScrollArea *scrolling(QWidget *content, const QString &objectName)
{
    QScrollArea *scroll = account_widgets::verticalScrollArea(objectName);
    scroll->setWidget(content);
    return scroll;
}

} // namespace

HelpProfileScreen::Layout HelpProfileScreen::layoutForWidth(int width)
{
    return width >= wideFrom ? Layout::Wide : Layout::Narrow;
}

HelpProfileScreen::HelpProfileScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("helpProfileScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#helpProfileScreen, #helpProfilePage, #helpProfileColumn { background: #F3F5F7; }"
                                 "#helpProfileScroll, #helpProfileSections { border: none; background: #F3F5F7; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The wide page must not keep the window from narrowing into the narrow layout.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_layout = layoutForWidth(width());
    rebuild();
}

HelpProfileScreen::~HelpProfileScreen() = default;

void HelpProfileScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const Layout wanted = layoutForWidth(width());
    if (wanted != m_layout) {
        m_layout = wanted;
        rebuild();
    }
}

void HelpProfileScreen::rebuild()
{
    QWidget *old = m_page;
    m_page = m_layout == Layout::Wide ? buildWidePage() : buildNarrowPage();
    layout()->addWidget(m_page);
    if (old) {
        layout()->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
}

QWidget *HelpProfileScreen::buildNarrowPage()
{
    auto *content = new QWidget();
    content->setObjectName(QStringLiteral("helpProfileColumn"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(12);
    column->addWidget(heroCard());
    column->addWidget(profileSection(false));
    column->addWidget(documentsSection(false));
    column->addWidget(supportCard());
    column->addWidget(securitySection());
    column->addWidget(footer());
    column->addStretch(1);
    auto *scroll = scrolling(content, QStringLiteral("helpProfileScroll"));
    scroll->setProperty("layout", QStringLiteral("narrow"));
    return scroll;
}

QWidget *HelpProfileScreen::buildWidePage()
{
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("helpProfilePage"));
    page->setProperty("layout", QStringLiteral("wide"));
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);

    auto *left = new QWidget();
    left->setObjectName(QStringLiteral("helpProfileLeft"));
    left->setFixedWidth(leftColumnWidth);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(12);
    leftLayout->addWidget(heroCard());
    leftLayout->addWidget(supportCard());
    leftLayout->addStretch(1);
    leftLayout->addWidget(footer());
    row->addWidget(left);

    auto *sections = new QWidget();
    sections->setObjectName(QStringLiteral("helpProfileColumn"));
    auto *sectionsLayout = new QVBoxLayout(sections);
    sectionsLayout->setContentsMargins(0, 0, 0, 0);
    sectionsLayout->setSpacing(12);
    sectionsLayout->addWidget(profileSection(true));
    sectionsLayout->addWidget(documentsSection(true));
    sectionsLayout->addWidget(securitySection());
    sectionsLayout->addStretch(1);
    row->addWidget(scrolling(sections, QStringLiteral("helpProfileSections")), 1);
    return page;
}

QWidget *HelpProfileScreen::heroCard()
{
    auto *card = new ProfileCard(24, true);
    card->setObjectName(QStringLiteral("helpProfileHero"));
    auto *top = new QHBoxLayout();
    auto *back = new QToolButton();
    back->setObjectName(QStringLiteral("helpBackButton"));
    back->setToolTip(QStringLiteral("Назад"));
    back->setIcon(profileGlyphIcon(ProfileGlyph::Back, ink, 20));
    back->setIconSize(QSize(20, 20));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, &HelpProfileScreen::goBack);
    auto *logout = new QToolButton();
    logout->setObjectName(QStringLiteral("helpLogoutButton"));
    logout->setToolTip(QStringLiteral("Выйти"));
    logout->setIcon(profileGlyphIcon(ProfileGlyph::Logout, danger, 20));
    logout->setIconSize(QSize(20, 20));
    logout->setAutoRaise(true);
    connect(logout, &QToolButton::clicked, this, [this] { showLogoutDialog(); });
    top->addWidget(back);
    top->addStretch(1);
    top->addWidget(logout);
    card->column()->addLayout(top);
    card->column()->addWidget(new IconBox(ProfileGlyph::Account, accent, ProfilePalette::softFor(accent),
                                          Qt::transparent, 48));
    auto *title = styledLabel(QStringLiteral("Настройки профиля"), AppTypography::sectionTitle(ink, 1.15));
    title->setObjectName(QStringLiteral("helpProfileTitle"));
    card->column()->addWidget(title);
    auto *text = styledLabel(
        QStringLiteral("Профиль, документы, поддержка и безопасность собраны в отдельном рабочем экране."),
        AppTypography::body(muted));
    text->setWordWrap(true);
    card->column()->addWidget(text);
    return card;
}

QWidget *HelpProfileScreen::supportCard()
{
    auto *card = new ProfileCard(20, true);
    card->setObjectName(QStringLiteral("helpSupportCard"));
    card->column()->addWidget(new IconBox(ProfileGlyph::Support, accent, ProfilePalette::softFor(accent),
                                          Qt::transparent, 40));
    card->column()->addWidget(styledLabel(QStringLiteral("Поддержка"), AppTypography::subsectionTitle()));
    auto *text = styledLabel(QStringLiteral("Связь с командой Velmoranda и помощь по работе приложения."),
                             AppTypography::secondary(muted));
    text->setWordWrap(true);
    card->column()->addWidget(text);
    card->column()->addWidget(new SupportButton());
    return card;
}

QWidget *HelpProfileScreen::footer()
{
    auto *label = styledLabel(QStringLiteral("Velmoranda • настройки профиля"), AppTypography::caption(muted));
    label->setObjectName(QStringLiteral("helpProfileFooter"));
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

QWidget *HelpProfileScreen::profileSection(bool wide)
{
    const QColor tint(0x2563EB);
    const QColor badge = ProfilePalette::softFor(tint);
    return section(QStringLiteral("helpSectionProfile"), QStringLiteral("Профиль"),
                   wide ? QStringLiteral("Личные данные аккаунта и параметры приложения")
                        : QStringLiteral("Основные параметры аккаунта"),
                   {{QStringLiteral("Редактировать профиль"), QStringLiteral("Фото, имя и данные аккаунта"),
                     ProfileGlyph::Edit, tint, badge, [this] { openRoute(QStringLiteral("/my_profile_screen")); },
                     QStringLiteral("helpEditProfile")},
                    {QStringLiteral("Настройки приложения"), QStringLiteral("Уведомления и параметры"),
                     ProfileGlyph::Settings, tint, badge, [this] { openRoute(QStringLiteral("/settings_screen")); },
                     QStringLiteral("helpAppSettings")}});
}

QWidget *HelpProfileScreen::documentsSection(bool wide)
{
    const QColor tint(0x0F766E);
    const QColor badge(0xE6F4F1);
    return section(QStringLiteral("helpSectionDocuments"), QStringLiteral("Документы"),
                   wide ? QStringLiteral("Правила сервиса и юридическая информация")
                        : QStringLiteral("Правила и политика сервиса"),
                   {{QStringLiteral("Условия использования"), QStringLiteral("Правила работы сервиса"),
                     ProfileGlyph::Description, tint, badge, [this] { openSitePage(QStringLiteral("terms")); },
                     QStringLiteral("helpTerms")},
                    {QStringLiteral("Политика конфиденциальности"), QStringLiteral("Как обрабатываются данные"),
                     ProfileGlyph::PrivacyTip, tint, badge, [this] { openSitePage(QStringLiteral("privacy")); },
                     QStringLiteral("helpPrivacy")},
                    {QStringLiteral("Правила сообщества"), QStringLiteral("Поведение и публикации"),
                     ProfileGlyph::Shield, tint, badge, [this] { openSitePage(QStringLiteral("community-rules")); },
                     QStringLiteral("helpCommunityRules")}});
}

QWidget *HelpProfileScreen::securitySection()
{
    const QColor badge = ProfilePalette::softFor(danger);
    return section(QStringLiteral("helpSectionSecurity"), QStringLiteral("Безопасность"),
                   QStringLiteral("Управление текущим сеансом и аккаунтом"),
                   {{QStringLiteral("Выйти из аккаунта"), QStringLiteral("Завершить текущий сеанс"),
                     ProfileGlyph::Logout, danger, badge, [this] { showLogoutDialog(); },
                     QStringLiteral("helpLogout")},
                    {QStringLiteral("Удалить аккаунт"), QStringLiteral("Навсегда удалить профиль и данные"),
                     ProfileGlyph::DeleteForever, danger, badge, [this] { showDeleteAccountSheet(); },
                     QStringLiteral("helpDeleteAccount")}});
}

void HelpProfileScreen::goBack()
{
    if (auto *navigator = toolkit::Navigator::of(this))
        navigator->pop();
}

void HelpProfileScreen::openRoute(const QString &route)
{
    if (auto *navigator = toolkit::Navigator::of(this))
        navigator->pushNamed(route);
}

void HelpProfileScreen::openSitePage(const QString &path)
{
    account_widgets::openSitePage(this, path);
}

QCoro::Task<> HelpProfileScreen::showLogoutDialog()
{
    return confirmLogout(this, &m_logoutAsked);
}

QCoro::Task<> HelpProfileScreen::showDeleteAccountSheet()
{
    if (m_deleting || m_sheetOpen)
        co_return;
    QPointer guard(this);
    m_sheetOpen = true;
    const bool confirmed = co_await DeleteAccountSheet::ask(this);
    if (!guard)
        co_return;
    m_sheetOpen = false;
    if (confirmed)
        co_await deleteAccount();
}

QCoro::Task<> HelpProfileScreen::deleteAccount()
{
    // One deletion at a time: a second request while one is in flight sends nothing.
    if (m_deleting)
        co_return;
    QPointer guard(this);
    m_deleting = true;
    const ProfileController::AccountDeletion outcome = co_await ProfileController::deleteAccount();
    if (!guard)
        co_return;
    m_deleting = false;
    toolkit::SnackBar::show(this, outcome.title, outcome.message);
    if (!outcome.deleted)
        co_return;
    if (auto *navigator = toolkit::Navigator::of(this))
        navigator->offAllNamed(QStringLiteral("/login_screen"));
}
