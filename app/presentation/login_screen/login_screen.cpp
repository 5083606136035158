#include "presentation/login_screen/login_screen.h"

#include "core/theme/app_typography.h"
#include "core/utils/pref_utils.h"
#include "core/utils/size_utils.h"
#include "presentation/account_widgets/account_widgets.h"
#include "presentation/login_screen/controller/login_controller.h"
#include "toolkit/dependency_registry.h"
#include "toolkit/navigator.h"
#include "toolkit/snack_bar.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include "widgets/unit_glyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <functional>

namespace {

const QColor accent(0x0E, 0x79, 0x5D);
const QColor paleAccent(0xE7, 0xF4, 0xEE);
const QColor lightAccent(0xB9, 0xDF, 0xCE);
const QColor muted(AppTypography::muted);
const QColor ink(AppTypography::ink);
const QColor errorRed(0xD9, 0x2D, 0x20);
const QColor hairline(0xE6, 0xE8, 0xEC);
const QColor disabledFill(0xE5, 0xE7, 0xEB);
const QColor disabledText(0x9C, 0xA3, 0xAF);

constexpr int desktopFrom = 980;
constexpr int tabletFrom = 700;
constexpr int formMaxWidth = 440;

const char *const hubRoute = "/workspace_hub_screen";
const char *const signUpRoute = "/sign_up_screen";

// Outlined glyphs of the screen, drawn in a unit square.
enum class Glyph { Group, Chart, ShieldTick, Football, Eye, EyeOff, Arrow };

void paintGlyph(QPainter &painter, const QRectF &box, Glyph glyph, const QColor &color)
{
    painter.save();
    const UnitGlyph g(painter, box, color, 1.2, 0.08);
    switch (glyph) {
    case Glyph::Group: {
        g.circle(0.4, 0.32, 0.14);
        g.shoulders(0.4, 0.56, 0.26, 0.84);
        g.circle(0.7, 0.36, 0.1);
        QPainterPath back(g.at(0.66, 0.58));
        back.cubicTo(g.at(0.8, 0.56), g.at(0.9, 0.64), g.at(0.9, 0.8));
        painter.drawPath(back);
        break;
    }
    case Glyph::Chart:
        g.line(0.1, 0.86, 0.9, 0.86);
        painter.drawRoundedRect(g.rect(0.18, 0.56, 0.32, 0.86), 0.02 * g.side(), 0.02 * g.side());
        painter.drawRoundedRect(g.rect(0.43, 0.36, 0.57, 0.86), 0.02 * g.side(), 0.02 * g.side());
        painter.drawRoundedRect(g.rect(0.68, 0.16, 0.82, 0.86), 0.02 * g.side(), 0.02 * g.side());
        break;
    case Glyph::ShieldTick: {
        g.shield();
        g.polyline({{0.35, 0.5}, {0.46, 0.61}, {0.66, 0.4}});
        break;
    }
    case Glyph::Football: {
        g.circle(0.5, 0.5, 0.4);
        QPolygonF pentagon;
        for (int i = 0; i < 5; ++i) {
            const qreal angle = -M_PI / 2 + i * 2 * M_PI / 5;
            const QPointF inner = g.at(0.5 + 0.14 * std::cos(angle), 0.5 + 0.14 * std::sin(angle));
            pentagon << inner;
            painter.drawLine(inner, g.at(0.5 + 0.4 * std::cos(angle), 0.5 + 0.4 * std::sin(angle)));
        }
        painter.drawPolygon(pentagon);
        break;
    }
    case Glyph::Eye:
    case Glyph::EyeOff: {
        QPainterPath eye(g.at(0.06, 0.5));
        eye.quadTo(g.at(0.5, 0.1), g.at(0.94, 0.5));
        eye.quadTo(g.at(0.5, 0.9), g.at(0.06, 0.5));
        painter.drawPath(eye);
        g.circle(0.5, 0.5, 0.13);
        if (glyph == Glyph::EyeOff)
            painter.drawLine(g.at(0.14, 0.14), g.at(0.86, 0.86));
        break;
    }
    case Glyph::Arrow:
        painter.drawLine(g.at(0.18, 0.5), g.at(0.82, 0.5));
        painter.drawLine(g.at(0.56, 0.24), g.at(0.82, 0.5));
        painter.drawLine(g.at(0.56, 0.76), g.at(0.82, 0.5));
        break;
    }
    painter.restore();
}

QIcon glyphIcon(Glyph glyph, const QColor &color)
{
    QPixmap pixmap(40, 40);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintGlyph(painter, QRectF(2, 2, 16, 16), glyph, color);
    return QIcon(pixmap);
}

QFrame *divider(Qt::Orientation orientation)
{
    return account_widgets::divider(orientation, QStringLiteral("loginDivider"));
}

} // namespace

namespace login_screen_detail {

// A glyph on a tile, or bare.
class GlyphView : public QWidget
{
public:
    GlyphView(Glyph glyph, int side, qreal glyphShare, bool tile, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_glyph(glyph)
        , m_glyphShare(glyphShare)
        , m_tile(tile)
    {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The border keeps its width at every size; only the radius and the glyph scale.
        constexpr qreal border = 0.8;
        const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        if (m_tile) {
            const qreal radius = 0.23 * width();
            painter.setPen(QPen(lightAccent, border));
            painter.setBrush(paleAccent);
            painter.drawRoundedRect(box, radius, radius);
        }
        const qreal side = m_glyphShare * width();
        paintGlyph(painter, QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), m_glyph, accent);
    }

private:
    Glyph m_glyph;
    qreal m_glyphShare;
    bool m_tile;
};

// The brand mark: a pale green rounded square with an outlined football.
class VelmorandaMark : public GlyphView
{
public:
    explicit VelmorandaMark(int side, QWidget *parent = nullptr)
        : GlyphView(Glyph::Football, side, 0.52, true, parent)
    {
        setObjectName(QStringLiteral("loginMark"));
    }
};

// A text in the accent colour that runs an action when clicked, unless made inert.
class LinkText : public QLabel
{
public:
    LinkText(const QString &text, std::function<void()> onTap, QWidget *parent = nullptr)
        : QLabel(text, parent)
        , m_onTap(std::move(onTap))
    {
        AppTypography::action(accent).applyTo(this);
        setCursor(Qt::PointingHandCursor);
    }

    void setInert(bool inert) { m_inert = inert; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !m_inert
            && m_onTap) {
            m_onTap();
        }
    }

private:
    std::function<void()> m_onTap;
    bool m_inert = false;
};

// The check box with the agreement text and its two links. A click anywhere on the row
// toggles the box, except on a link, which opens its page.
class AgreementRow : public account_widgets::LinkedCheckRow
{
public:
    AgreementRow(std::function<void()> onToggle, std::function<void(const QString &)> onLink,
                 QWidget *parent = nullptr)
        : LinkedCheckRow(8, std::move(onLink), parent)
        , m_onToggle(std::move(onToggle))
    {
        setObjectName(QStringLiteral("loginAgreementRow"));
        box()->setObjectName(QStringLiteral("loginAgreeCheck"));
        text()->setObjectName(QStringLiteral("loginAgreementText"));
        const QString link = QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:none; font-weight:600\">%3</a>");
        text()->setText(QStringLiteral("Я согласен с ")
                        + link.arg(QStringLiteral("terms"), accent.name(), QStringLiteral("Условиями использования"))
                        + QStringLiteral(" и ")
                        + link.arg(QStringLiteral("privacy"), accent.name(),
                                   QStringLiteral("Политикой конфиденциальности"))
                        + QStringLiteral("."));
        text()->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        AppTypography::caption().applyTo(text());
        QObject::connect(box(), &QCheckBox::clicked, this, [this] { toggle(); });
    }

    void setChecked(bool checked) { box()->setChecked(checked); }
    void setInert(bool inert)
    {
        m_inert = inert;
        box()->setEnabled(!inert);
    }

protected:
    void toggle() override
    {
        if (!m_inert && m_onToggle)
            m_onToggle();
    }

private:
    bool m_inert = false;
    std::function<void()> m_onToggle;
};

// The login button: "Войти" with a forward arrow, or a small spinner while a request is in
// flight; the two cross-fade.
class LoginButton : public QAbstractButton
{
public:
    explicit LoginButton(QWidget *parent = nullptr)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("loginButton"));
        setText(QStringLiteral("Войти"));
        setFixedHeight(48);
        setCursor(Qt::PointingHandCursor);
        setFont(AppTypography::actionStrong().font(font()));
        m_fade.setDuration(160);
        QObject::connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_busyLevel = value.toReal();
            update();
        });
        m_spin.setStartValue(0.0);
        m_spin.setEndValue(360.0);
        m_spin.setDuration(900);
        m_spin.setLoopCount(-1);
        QObject::connect(&m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_angle = value.toReal();
            update();
        });
    }

    bool isBusy() const { return m_busy; }

    void setBusy(bool busy)
    {
        if (busy == m_busy)
            return;
        m_busy = busy;
        m_fade.stop();
        m_fade.setStartValue(m_busyLevel);
        m_fade.setEndValue(busy ? 1.0 : 0.0);
        m_fade.start();
        if (busy)
            m_spin.start();
        else
            m_spin.stop();
    }

    QSize sizeHint() const override { return QSize(240, 48); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool enabled = isEnabled();
        painter.setPen(Qt::NoPen);
        painter.setBrush(enabled ? accent : disabledFill);
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
        const QColor content = enabled ? QColor(Qt::white) : disabledText;

        if (m_busyLevel < 1.0) {
            painter.setOpacity(1.0 - m_busyLevel);
            const QFontMetrics metrics(font());
            const int textWidth = metrics.horizontalAdvance(text());
            const int arrow = 16;
            const int total = textWidth + 8 + arrow;
            const int left = (width() - total) / 2;
            painter.setFont(font());
            painter.setPen(content);
            painter.drawText(QRect(left, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
            paintGlyph(painter, QRectF(left + textWidth + 8, (height() - arrow) / 2.0, arrow, arrow), Glyph::Arrow,
                       content);
        }
        if (m_busyLevel > 0.0) {
            painter.setOpacity(m_busyLevel);
            const QRectF ring(width() / 2.0 - 9, height() / 2.0 - 9, 18, 18);
            painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
            painter.setBrush(Qt::NoBrush);
            painter.drawArc(ring, int(-m_angle * 16), 270 * 16);
        }
    }

private:
    bool m_busy = false;
    qreal m_busyLevel = 0;
    qreal m_angle = 0;
    QVariantAnimation m_fade;
    QVariantAnimation m_spin;
};

} // namespace login_screen_detail

using namespace account_widgets;
using namespace login_screen_detail;

namespace {

struct Benefit
{
    Glyph glyph;
    QString title;
    QString subtitle;
};

QList<Benefit> wideBenefits()
{
    return {
        {Glyph::Group, QStringLiteral("Управление командой"), QStringLiteral("Состав, тренировки, календарь и развитие игроков")},
        {Glyph::Chart, QStringLiteral("Аналитика и отчёты"), QStringLiteral("Метрики, тестирование, динамика и показатели")},
        {Glyph::ShieldTick, QStringLiteral("Единая рабочая среда"), QStringLiteral("Все основные модули в едином интерфейсе Velmoranda")},
    };
}

QList<Benefit> shortBenefits()
{
    return {
        {Glyph::Group, QStringLiteral("Управление командой"), QStringLiteral("Состав, тренировки и календарь")},
        {Glyph::Chart, QStringLiteral("Аналитика и отчёты"), QStringLiteral("Показатели, тестирование и динамика")},
        {Glyph::ShieldTick, QStringLiteral("Единая рабочая среда"), QStringLiteral("Профиль и клубные модули Velmoranda")},
    };
}

// One benefit line: an icon tile, a title and a subtitle.
QWidget *benefitLine(const Benefit &benefit, bool wide)
{
    auto *line = new QWidget();
    line->setObjectName(wide ? QStringLiteral("loginBenefit") : QStringLiteral("loginMobileBenefitRow"));
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(wide ? 14 : 12);
    layout->addWidget(new GlyphView(benefit.glyph, wide ? 40 : 32, 0.55, true), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(styledLabel(benefit.title, wide ? AppTypography::itemTitle() : AppTypography::menuTitle()));
    texts->addWidget(styledLabel(benefit.subtitle, wide ? AppTypography::secondary(muted) : AppTypography::caption()));
    layout->addLayout(texts, 1);
    return line;
}

QWidget *brandRow(int markSide)
{
    auto *row = new QWidget();
    row->setObjectName(QStringLiteral("loginBrandRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new VelmorandaMark(markSide));
    layout->addWidget(styledLabel(QStringLiteral("VELMORANDA"),
                                  AppTypography::sectionTitle().withFontWeight(700)));
    layout->addStretch(1);
    return row;
}

QLabel *footer(Qt::Alignment alignment)
{
    auto *label = styledLabel(QStringLiteral("© Velmoranda. Все права защищены.\n"
                                             "Платформа для спортивных клубов и команд."),
                              AppTypography::commentMeta(muted));
    label->setObjectName(QStringLiteral("loginFooter"));
    label->setAlignment(alignment);
    return label;
}

QString loginStyleSheet()
{
    return QStringLiteral(
               "LoginScreen, #loginPage { background: #F3F5F7; }"
               "#loginScroll { border: none; background: transparent; }"
               "#loginCard { background: #FFFFFF; border: 1px solid %1; border-radius: 18px; }"
               "#loginInfoPane { background: #F4FAF7; border: none; border-top-left-radius: 18px;"
               " border-bottom-left-radius: 18px; }"
               "#loginDivider { background: %1; border: none; }"
               "QLineEdit { background: #F7F8FA; border: 1px solid %1; border-radius: 12px; padding: 0 12px; }"
               "QLineEdit:focus { border-color: %2; }"
               "QLineEdit[error=\"true\"] { border-color: %3; }")
        .arg(hairline.name(), accent.name(), errorRed.name());
}

} // namespace

LoginScreen::Layout LoginScreen::layoutForWidth(int availableWidth)
{
    if (availableWidth >= desktopFrom)
        return Layout::Desktop;
    if (availableWidth >= tabletFrom)
        return Layout::Tablet;
    return Layout::Mobile;
}

LoginScreen::LoginScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loginScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(loginStyleSheet());

    // The page's controller comes from its route's binding; a screen built without one
    // registers its own.
    auto &registry = toolkit::DependencyRegistry::instance();
    if (!registry.find<LoginController>())
        registry.put(std::make_shared<LoginController>());
    m_controller = registry.find<LoginController>();

    m_scroll = verticalScrollArea(QStringLiteral("loginScroll"), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    buildFormPane();
    connect(&m_obscurePassword, &toolkit::ObservableNotifier::changed, this, &LoginScreen::refreshPasswordVisibility);
    connect(&m_agreeChecked, &toolkit::ObservableNotifier::changed, this, &LoginScreen::refreshAgreement);

    loadAgreement();
    // A screen built by its route has no parent yet, and so no width of its own: choose the
    // layout for the window it will fill, so the first page built is the one that stays.
    const int expectedWidth = parent ? width() : int(MediaQueryData::ofMainView().size.width());
    m_layout = layoutForWidth(expectedWidth);
    rebuild();
}

LoginScreen::~LoginScreen() = default;

LoginController *LoginScreen::controller() const
{
    return m_controller;
}

void LoginScreen::loadAgreement()
{
    m_agreedEula = PrefUtils::getAgreedEula();
    m_agreeChecked.set(m_agreedEula);
    refreshAgreement();
}

void LoginScreen::buildFormPane()
{
    auto *pane = new CappedWidth();
    pane->setObjectName(QStringLiteral("loginFormPane"));
    pane->setMaximumWidth(formMaxWidth);
    pane->setMinimumWidth(240);
    m_formPane = pane;
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *title = styledLabel(QStringLiteral("Вход"), AppTypography::screenTitle());
    title->setObjectName(QStringLiteral("loginTitle"));
    layout->addWidget(title);
    layout->addSpacing(6);
    layout->addWidget(styledLabel(QStringLiteral("Введите email или логин и пароль"), AppTypography::body(muted)));
    layout->addSpacing(22);

    layout->addWidget(styledLabel(QStringLiteral("Email или логин"), AppTypography::formLabel()));
    layout->addSpacing(6);
    // The texts live in the controller, so they outlive a rebuild of the page.
    const auto fieldOptions = [](const QString &hint, FormTextField::Validator validator) {
        return FormTextField::Options{.hint = hint,
                                      .validator = std::move(validator),
                                      .minimumHeight = 44,
                                      .errorStyle = AppTypography::commentMeta(errorRed)};
    };
    m_identifierField = new FormTextField(QStringLiteral("loginIdentifierField"),
                                          m_controller ? m_controller->identifierController() : nullptr,
                                          fieldOptions(QStringLiteral("Введите email или логин"),
                                                       &LoginController::validateIdentifier));
    layout->addWidget(m_identifierField);
    layout->addSpacing(14);

    layout->addWidget(styledLabel(QStringLiteral("Пароль"), AppTypography::formLabel()));
    layout->addSpacing(6);
    m_passwordField = new FormTextField(QStringLiteral("loginPasswordField"),
                                        m_controller ? m_controller->passwordController() : nullptr,
                                        fieldOptions(QStringLiteral("Введите пароль"), &LoginController::validatePassword));
    auto *eye = m_passwordField->lineEdit()->addAction(QIcon(), QLineEdit::TrailingPosition);
    eye->setObjectName(QStringLiteral("loginPasswordToggle"));
    connect(eye, &QAction::triggered, this, [this] { m_obscurePassword.set(!m_obscurePassword.value()); });
    layout->addWidget(m_passwordField);
    layout->addSpacing(12);

    m_agreementRow = new AgreementRow([this] { m_agreeChecked.set(!m_agreeChecked.value()); },
                                      [this](const QString &page) { openUrl(page); });
    layout->addWidget(m_agreementRow);
    layout->addSpacing(18);

    m_loginButton = new LoginButton();
    connect(m_loginButton, &QAbstractButton::clicked, this, [this] {
        if (!m_isLoading)
            submitLogin();
    });
    layout->addWidget(m_loginButton);
    layout->addSpacing(16);

    auto *signUpRow = new QHBoxLayout();
    signUpRow->setSpacing(6);
    signUpRow->addStretch(1);
    signUpRow->addWidget(styledLabel(QStringLiteral("Нет аккаунта?"), AppTypography::secondary(muted)));
    auto *signUp = new LinkText(QStringLiteral("Зарегистрироваться"), [this] { openSignUp(); });
    signUp->setObjectName(QStringLiteral("loginSignUpLink"));
    m_signUpLink = signUp;
    signUpRow->addWidget(signUp);
    signUpRow->addStretch(1);
    layout->addLayout(signUpRow);

    QLineEdit *identifier = m_identifierField->lineEdit();
    QLineEdit *password = m_passwordField->lineEdit();
    connect(identifier, &QLineEdit::returnPressed, this, [password] { password->setFocus(Qt::TabFocusReason); });
    connect(password, &QLineEdit::returnPressed, this, [this] {
        if (!m_isLoading)
            submitLogin();
    });
    refreshPasswordVisibility();
}

void LoginScreen::refreshPasswordVisibility()
{
    const bool hidden = m_obscurePassword.value();
    m_passwordField->lineEdit()->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    auto *eye = m_passwordField->lineEdit()->findChild<QAction *>(QStringLiteral("loginPasswordToggle"));
    if (!eye)
        return;
    eye->setIcon(glyphIcon(hidden ? Glyph::EyeOff : Glyph::Eye, muted));
    eye->setToolTip(hidden ? QStringLiteral("Показать пароль") : QStringLiteral("Скрыть пароль"));
    eye->setText(eye->toolTip());
}

void LoginScreen::refreshAgreement()
{
    m_agreementRow->setChecked(m_agreeChecked.value());
}

void LoginScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const Layout wanted = layoutForWidth(width());
    if (wanted != m_layout) {
        m_layout = wanted;
        rebuild();
        return;
    }
    ResponsiveExtension::storeMetricsOf(this);
    fitToSize();
}

void LoginScreen::rebuild()
{
    ResponsiveExtension::storeMetricsOf(this);
    QWidget *focused = QApplication::focusWidget();
    if (focused && !m_formPane->isAncestorOf(focused))
        focused = nullptr;
    // The form pane moves into the new page before the old page goes, so it keeps its state.
    QWidget *page = m_layout == Layout::Mobile ? buildMobilePage() : buildTwoPanePage(m_layout);
    m_scroll->setWidget(page);
    m_formPane->show();
    if (focused)
        focused->setFocus();
    fitToSize();
}

void LoginScreen::fitToSize()
{
    if (!m_card)
        return;
    const int available = height();
    switch (m_layout) {
    case Layout::Desktop:
        m_card->setMinimumHeight(qMax(650, available - 2 * 24));
        break;
    case Layout::Tablet:
        m_card->setMinimumHeight(qMax(620, available - 2 * 16));
        break;
    case Layout::Mobile:
        m_card->setMinimumHeight(qMax(0, available - 36));
        break;
    }
}

QWidget *LoginScreen::buildTwoPanePage(Layout layout)
{
    const bool desktop = layout == Layout::Desktop;
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("loginPage"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(desktop ? 28 : 18, desktop ? 24 : 16, desktop ? 28 : 18, desktop ? 24 : 16);

    auto *card = new CappedWidth();
    card->setObjectName(QStringLiteral("loginCard"));
    card->setMaximumWidth(desktop ? 1180 : 900);
    card->setProperty("layout", desktop ? QStringLiteral("desktop") : QStringLiteral("tablet"));
    card->setGraphicsEffect(softShadow(card, 28, 6, 20));
    m_card = card;
    auto *cardLayout = new QHBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);

    auto *info = new QFrame();
    info->setObjectName(QStringLiteral("loginInfoPane"));
    auto *infoLayout = new QVBoxLayout(info);
    infoLayout->setContentsMargins(desktop ? 40 : 28, desktop ? 40 : 30, desktop ? 40 : 28, desktop ? 32 : 24);
    infoLayout->setSpacing(0);
    infoLayout->addWidget(brandRow(40));
    infoLayout->addSpacing(desktop ? 36 : 28);
    auto *heading = styledLabel(QStringLiteral("Добро пожаловать\nв Velmoranda"),
                                AppTypography::screenTitle(ink, desktop ? 1.75 : 1.5));
    heading->setObjectName(QStringLiteral("loginHeading"));
    infoLayout->addWidget(heading);
    infoLayout->addSpacing(12);
    auto *lead = styledLabel(QStringLiteral("Войдите в аккаунт. После авторизации Velmoranda откроет ваш профиль и "
                                            "доступные рабочие пространства."),
                             AppTypography::body(muted));
    lead->setMaximumWidth(390);
    infoLayout->addWidget(lead);
    infoLayout->addSpacing(desktop ? 32 : 24);
    for (const Benefit &benefit : wideBenefits()) {
        infoLayout->addWidget(benefitLine(benefit, true));
        infoLayout->addSpacing(18);
    }
    infoLayout->addStretch(1);
    infoLayout->addWidget(footer(Qt::AlignLeft));

    auto *formHolder = new QWidget();
    auto *formLayout = new QVBoxLayout(formHolder);
    formLayout->setContentsMargins(desktop ? 40 : 28, 28, desktop ? 40 : 28, 28);
    formLayout->addStretch(1);
    formLayout->addWidget(m_formPane, 0, Qt::AlignHCenter);
    formLayout->addStretch(1);

    cardLayout->addWidget(info, desktop ? 10 : 9);
    cardLayout->addWidget(divider(Qt::Vertical));
    cardLayout->addWidget(formHolder, desktop ? 11 : 10);

    pageLayout->addWidget(card, 0, Qt::AlignHCenter);
    pageLayout->addStretch(1);
    return page;
}

QWidget *LoginScreen::buildMobilePage()
{
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("loginPage"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(12, 18, 12, 18);

    auto *card = new CappedWidth();
    card->setObjectName(QStringLiteral("loginCard"));
    card->setMaximumWidth(520);
    card->setProperty("layout", QStringLiteral("mobile"));
    m_card = card;
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(20, 20, 20, 18);
    cardLayout->setSpacing(18);
    cardLayout->addWidget(brandRow(34));
    cardLayout->addWidget(divider(Qt::Horizontal));
    cardLayout->addWidget(m_formPane, 0, Qt::AlignHCenter);
    cardLayout->addWidget(divider(Qt::Horizontal));
    auto *benefits = new QWidget();
    benefits->setObjectName(QStringLiteral("loginMobileBenefits"));
    auto *benefitsLayout = new QVBoxLayout(benefits);
    benefitsLayout->setContentsMargins(0, 0, 0, 0);
    benefitsLayout->setSpacing(12);
    for (const Benefit &benefit : shortBenefits())
        benefitsLayout->addWidget(benefitLine(benefit, false));
    cardLayout->addWidget(benefits);
    cardLayout->addWidget(divider(Qt::Horizontal));
    cardLayout->addStretch(1);
    cardLayout->addWidget(footer(Qt::AlignHCenter));

    pageLayout->addWidget(card, 0, Qt::AlignHCenter);
    pageLayout->addStretch(1);
    return page;
}

void LoginScreen::setLoading(bool loading)
{
    m_isLoading = loading;
    m_loginButton->setEnabled(!loading);
    m_loginButton->setBusy(loading);
    m_agreementRow->setInert(loading);
    m_signUpLink->setInert(loading);
}

void LoginScreen::submitLogin()
{
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();

    if (!m_agreeChecked.value() && !m_agreedEula) {
        toolkit::SnackBar::show(this, QStringLiteral("Требуется согласие"),
                                QStringLiteral("Подтвердите Условия и Политику, чтобы продолжить"));
        return;
    }
    const bool identifierValid = m_identifierField->validate();
    const bool passwordValid = m_passwordField->validate();
    if (!identifierValid || !passwordValid)
        return;
    if (m_agreeChecked.value() && !m_agreedEula) {
        // Stored before the request goes out, whatever its outcome.
        PrefUtils::setAgreedEula();
        m_agreedEula = true;
    }
    onTapLogIn();
}

QCoro::Task<> LoginScreen::onTapLogIn()
{
    // One request at a time: a second tap while one is in flight sends nothing.
    if (m_isLoading)
        co_return;
    QPointer guard(this);
    const QString identifier = m_identifierField->lineEdit()->text();
    const QString password = m_passwordField->lineEdit()->text();
    setLoading(true);
    const Result<qint64> outcome = co_await LoginController::signIn(identifier, password);
    if (!guard)
        co_return;
    setLoading(false);
    if (!outcome.ok()) {
        toolkit::SnackBar::show(this, QStringLiteral("Ошибка"), outcome.error());
        co_return;
    }
    // The hub opens after the frame that shows this screen idle again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (auto *navigator = toolkit::Navigator::of(this))
                navigator->offAllNamed(QString::fromLatin1(hubRoute), {}, toolkit::PageTransition::Default);
            else
                qDebug().noquote() << "[LOGIN] no navigator to open the workspace hub";
        },
        Qt::QueuedConnection);
}

void LoginScreen::openUrl(const QString &sitePath)
{
    openSitePage(this, sitePath);
}

void LoginScreen::openSignUp()
{
    if (m_isLoading)
        return;
    if (auto *navigator = toolkit::Navigator::of(this))
        navigator->pushNamed(QString::fromLatin1(signUpRoute));
}
