#include "presentation/sign_up_screen/sign_up_screen.h"

#include "core/theme/app_typography.h"
#include "core/utils/size_utils.h"
#include "core/utils/validation_functions.h"
#include "presentation/account_widgets/account_widgets.h"
#include "presentation/sign_up_screen/controller/sign_up_controller.h"
#include "presentation/sign_up_screen/widgets/sign_up_widgets.h"
#include "toolkit/dependency_registry.h"
#include "toolkit/navigator.h"
#include "toolkit/snack_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace sign_up_screen_detail {

// The modal layer of the club application dialog: a barrier of black at 42 % over the whole
// window, with the dialog's card centred on it. A click on the barrier or Escape closes it.
class ClubApplicationSheet : public QWidget
{
public:
    static constexpr int sideMargin = 14;
    static constexpr int verticalMargin = 18;

    ClubApplicationSheet(QWidget *window, std::function<void()> onWindowResized)
        : QWidget(window)
        , m_onWindowResized(std::move(onWindowResized))
    {
        setObjectName(QStringLiteral("clubApplicationSheet"));
        setAttribute(Qt::WA_DeleteOnClose);
        setFocusPolicy(Qt::StrongFocus);
        setStyleSheet(pageStyleSheet());
        setGeometry(window->rect());
        window->installEventFilter(this);
        show();
        raise();
        setFocus(Qt::PopupFocusReason);
    }

    QWidget *card() const { return m_card; }

    void setCard(QWidget *card, QSize maximum)
    {
        delete m_card;
        m_card = card;
        m_maximum = maximum;
        card->setParent(this);
        place();
        card->show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            if (m_onWindowResized)
                m_onWindowResized();
            place();
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, qRound(0.42 * 255)));
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressedOnBarrier = onBarrier(event->position().toPoint());
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_pressedOnBarrier && onBarrier(event->position().toPoint()))
            close();
        m_pressedOnBarrier = false;
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    bool onBarrier(const QPoint &point) const { return !m_card || !m_card->geometry().contains(point); }

    void place()
    {
        if (!m_card)
            return;
        const QRect area = rect().adjusted(sideMargin, verticalMargin, -sideMargin, -verticalMargin);
        const QSize size(qMin(m_maximum.width(), area.width()), qMin(m_maximum.height(), area.height()));
        m_card->setGeometry(QRect(QPoint(area.x() + (area.width() - size.width()) / 2,
                                         area.y() + (area.height() - size.height()) / 2),
                                  size));
    }

    std::function<void()> m_onWindowResized;
    QPointer<QWidget> m_card;
    QSize m_maximum;
    bool m_pressedOnBarrier = false;
};

// The role drop-down: the form's input look with a down arrow at its end.
class RoleDropdown : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QComboBox::paintEvent(event);
        QPainter painter(this);
        const int side = 18;
        paintGlyph(painter, QRectF(width() - side - 14, (height() - side) / 2.0, side, side), Glyph::ArrowDown,
                   QColor(AppTypography::muted));
    }
};

} // namespace sign_up_screen_detail

using namespace sign_up_screen_detail;

namespace {

constexpr int largeFrom = 980;
constexpr int mediumFrom = 700;
constexpr int formMaxWidth = 520;

const char *const loginRoute = "/login_screen";

QWidget *fieldLabel(const QString &text)
{
    return styledLabel(text, AppTypography::formLabel());
}

QString required(const QString &text, const QString &message)
{
    return text.trimmed().isEmpty() ? message : QString();
}

// The fields' checks, run when a form is submitted; an empty text means the value passes.
QString validateFirstName(const QString &text)
{
    return required(text, QStringLiteral("Введите имя"));
}

QString validateLastName(const QString &text)
{
    return required(text, QStringLiteral("Введите фамилию"));
}

// The e-mail and password checks look at the text as typed; the controller trims it later.
QString validateEmail(const QString &text)
{
    return isValidEmail(text) ? QString() : QStringLiteral("Введите корректный email");
}

QString validatePassword(const QString &text)
{
    return text.size() >= SignUpController::minimumPasswordLength
        ? QString()
        : QStringLiteral("Пароль должен быть минимум 6 символов");
}

QString validateClubName(const QString &text)
{
    return required(text, QStringLiteral("Введите наименование"));
}

QString validateClubDescription(const QString &text)
{
    return required(text, QStringLiteral("Введите описание"));
}

QString validateClubAddress(const QString &text)
{
    return required(text, QStringLiteral("Введите адрес"));
}

} // namespace

SignUpScreen::Layout SignUpScreen::layoutForWidth(int availableWidth)
{
    if (availableWidth >= largeFrom)
        return Layout::WideLarge;
    if (availableWidth >= mediumFrom)
        return Layout::WideMedium;
    return Layout::SingleColumn;
}

const QList<SignUpScreen::RoleOption> &SignUpScreen::roleOptions()
{
    static const QList<RoleOption> options{
        {QStringLiteral("Тренер"), QStringLiteral("coach")},
        {QStringLiteral("Пользователь"), QStringLiteral("user")},
        {QStringLiteral("Игрок"), QStringLiteral("player")},
        {QStringLiteral("Родитель"), QStringLiteral("parent")},
    };
    return options;
}

SignUpScreen::SignUpScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("signUpScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(pageStyleSheet());

    // The page's controller comes from its route's binding; a screen built without one
    // registers its own.
    auto &registry = toolkit::DependencyRegistry::instance();
    if (!registry.find<SignUpController>())
        registry.put(std::make_shared<SignUpController>());
    m_controller = registry.find<SignUpController>();
    m_controller->setView(this);
    if (m_controller->selectedRole()->value().isEmpty())
        m_controller->selectedRole()->set(QStringLiteral("coach"));

    m_scroll = account_widgets::verticalScrollArea(QStringLiteral("signUpScroll"), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    m_form = buildRegistrationFormPane();
    connect(m_controller->selectedRole(), &toolkit::ObservableNotifier::changed, this, &SignUpScreen::refreshRole);
    refreshRole();

    m_layout = layoutForWidth(width());
    rebuild();
}

SignUpScreen::~SignUpScreen()
{
    // The dialog lives in the window, beside the navigator; it goes with its page.
    delete m_clubSheet;
}

SignUpController *SignUpScreen::controller() const
{
    return m_controller;
}

QWidget *SignUpScreen::clubApplicationSheet() const
{
    return m_clubSheet;
}

void SignUpScreen::resizeEvent(QResizeEvent *event)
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

void SignUpScreen::rebuild()
{
    ResponsiveExtension::storeMetricsOf(this);
    QWidget *focused = QApplication::focusWidget();
    if (focused && !m_form->isAncestorOf(focused))
        focused = nullptr;
    // The form moves into the new page before the old page goes, so it keeps its messages.
    QWidget *oldFormHolder = m_formScroll ? m_formScroll->takeWidget() : nullptr;
    m_formScroll = nullptr;
    m_card = nullptr;
    QWidget *page = m_layout == Layout::SingleColumn ? buildMobileRegistration()
                                                     : buildWideRegistration(m_layout == Layout::WideLarge);
    m_scroll->setWidget(page);
    delete oldFormHolder;
    m_form->show();
    if (focused)
        focused->setFocus();
    fitToSize();
}

void SignUpScreen::fitToSize()
{
    if (!m_card)
        return;
    const int available = height();
    switch (m_layout) {
    case Layout::WideLarge:
        m_card->setFixedHeight(qMax(720, available - 48));
        break;
    case Layout::WideMedium:
        m_card->setFixedHeight(qMax(680, available - 32));
        break;
    case Layout::SingleColumn:
        m_card->setMinimumHeight(qMax(0, available - 36));
        break;
    }
}

QWidget *SignUpScreen::buildWideRegistration(bool isLarge)
{
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("signUpPage"));
    auto *pageLayout = new QVBoxLayout(page);
    const int margin = isLarge ? 24 : 16;
    pageLayout->setContentsMargins(margin, margin, margin, margin);
    pageLayout->setSpacing(0);

    auto *card = new CappedWidth();
    card->setObjectName(QStringLiteral("signUpCard"));
    card->setProperty("layout", isLarge ? QStringLiteral("large") : QStringLiteral("medium"));
    card->setMaximumWidth(isLarge ? 1180 : 900);
    card->setGraphicsEffect(account_widgets::softShadow(card, 28, 6, 20));
    m_card = card;
    auto *cardLayout = new QHBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);

    QWidget *intro = buildRegistrationIntro(isLarge);
    intro->setFixedWidth(isLarge ? 360 : 300);
    cardLayout->addWidget(intro);
    cardLayout->addWidget(divider(Qt::Vertical));

    // The form pane scrolls on its own inside the fixed-height card.
    m_formScroll = account_widgets::verticalScrollArea(QStringLiteral("signUpFormScroll"));
    auto *holder = new QWidget();
    auto *holderLayout = new QVBoxLayout(holder);
    const int side = isLarge ? 40 : 28;
    holderLayout->setContentsMargins(side, 28, side, 28);
    holderLayout->setSpacing(0);
    // Centred across without an alignment flag, which would make the layout misjudge the
    // height of the wrapped texts at the form's width.
    auto *row = new QHBoxLayout();
    row->setSpacing(0);
    row->addStretch(1);
    row->addWidget(m_form, 100);
    row->addStretch(1);
    holderLayout->addStretch(1);
    holderLayout->addLayout(row);
    holderLayout->addStretch(1);
    m_formScroll->setWidget(holder);
    cardLayout->addWidget(m_formScroll, 1);

    pageLayout->addWidget(card, 0, Qt::AlignHCenter);
    pageLayout->addStretch(1);
    return page;
}

QWidget *SignUpScreen::buildMobileRegistration()
{
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("signUpPage"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(12, 18, 12, 18);
    pageLayout->setSpacing(0);

    auto *card = new CappedWidth();
    card->setObjectName(QStringLiteral("signUpCard"));
    card->setProperty("layout", QStringLiteral("single"));
    card->setMaximumWidth(520);
    m_card = card;
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(20, 20, 20, 18);
    cardLayout->setSpacing(18);
    cardLayout->addWidget(brand(true));
    cardLayout->addWidget(divider(Qt::Horizontal));
    cardLayout->addWidget(m_form, 0, Qt::AlignHCenter);
    cardLayout->addWidget(divider(Qt::Horizontal));
    cardLayout->addWidget(buildRegistrationMobileInfo());
    cardLayout->addWidget(divider(Qt::Horizontal));
    cardLayout->addStretch(1);
    cardLayout->addWidget(buildRegistrationFooter(true));

    pageLayout->addWidget(card, 0, Qt::AlignHCenter);
    pageLayout->addStretch(1);
    return page;
}

QWidget *SignUpScreen::buildRegistrationIntro(bool isLarge)
{
    auto *pane = new QFrame();
    pane->setObjectName(QStringLiteral("signUpIntroPane"));
    auto *layout = new QVBoxLayout(pane);
    const int side = isLarge ? 36 : 28;
    layout->setContentsMargins(side, side, side, isLarge ? 30 : 24);
    layout->setSpacing(0);
    layout->addWidget(brand(false));
    layout->addSpacing(isLarge ? 88 : 62);
    auto *title = styledLabel(QStringLiteral("Создайте аккаунт\nVelmoranda"),
                              AppTypography::screenTitle(QColor(AppTypography::ink), isLarge ? 1.18 : 1.08));
    title->setObjectName(QStringLiteral("signUpIntroTitle"));
    layout->addWidget(title);
    layout->addSpacing(12);
    layout->addWidget(styledLabel(QStringLiteral("Выберите свою роль. После регистрации Velmoranda покажет только "
                                                 "доступные вашему аккаунту рабочие пространства."),
                                  AppTypography::body(QColor(AppTypography::muted))));
    layout->addSpacing(28);
    layout->addWidget(buildRoleInfo(Glyph::Football, QStringLiteral("Профиль, команда, дневник и личный прогресс"),
                                    QStringLiteral("Игрок")));
    layout->addSpacing(16);
    layout->addWidget(buildRoleInfo(Glyph::Whistle, QStringLiteral("Команда, состав, календарь и рабочие модули"),
                                    QStringLiteral("Тренер")));
    layout->addSpacing(16);
    layout->addWidget(buildRoleInfo(Glyph::Family, QStringLiteral("Доступ к ребёнку через персональный Parent Key"),
                                    QStringLiteral("Родитель")));
    layout->addStretch(1);
    layout->addWidget(buildRegistrationFooter(false));
    return pane;
}

QWidget *SignUpScreen::buildRoleInfo(Glyph glyph, const QString &description, const QString &title)
{
    auto *row = new QWidget();
    row->setObjectName(QStringLiteral("signUpRoleInfo"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new GlyphBadge(glyph, 36), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(styledLabel(title, AppTypography::menuTitle()));
    texts->addWidget(styledLabel(description, AppTypography::caption()));
    layout->addLayout(texts, 1);
    return row;
}

QWidget *SignUpScreen::buildRegistrationFooter(bool centred)
{
    auto *footer = styledLabel(QStringLiteral("© Velmoranda. Все права защищены."),
                               AppTypography::commentMeta(QColor(AppTypography::muted)));
    footer->setObjectName(QStringLiteral("signUpFooter"));
    footer->setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft);
    return footer;
}

QWidget *SignUpScreen::buildRegistrationMobileInfo()
{
    auto *note = new QWidget();
    note->setObjectName(QStringLiteral("signUpRoleNote"));
    auto *layout = new QHBoxLayout(note);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    GlyphBadge::Look bare;
    bare.fill = Qt::transparent;
    bare.border = QColor();
    bare.glyphShare = 0.9;
    layout->addWidget(new GlyphBadge(Glyph::VerifiedUser, 22, bare), 0, Qt::AlignTop);
    layout->addWidget(styledLabel(QStringLiteral("Роль определяет доступные кабинеты. Родитель связывается с "
                                                 "конкретным ребёнком только через Parent Key."),
                                  AppTypography::captionMedium()),
                      1);
    return note;
}

QWidget *SignUpScreen::buildRegistrationFormPane()
{
    auto *pane = new CappedWidth();
    pane->setObjectName(QStringLiteral("signUpFormPane"));
    pane->setMaximumWidth(formMaxWidth);
    pane->setMinimumWidth(240);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *title = styledLabel(QStringLiteral("Регистрация"), AppTypography::screenTitle());
    title->setObjectName(QStringLiteral("signUpTitle"));
    layout->addWidget(title);
    layout->addSpacing(6);
    layout->addWidget(styledLabel(QStringLiteral("Заполните данные учётной записи"),
                                  AppTypography::secondary(QColor(AppTypography::muted))));
    layout->addSpacing(18);
    layout->addWidget(buildClubCtaBanner());
    layout->addSpacing(20);

    SignUpController *controller = m_controller;
    const auto addField = [&](const QString &label, const QString &name, toolkit::Observable<QString> *text,
                              FormTextField::Options options) {
        layout->addWidget(fieldLabel(label));
        layout->addSpacing(6);
        auto *field = new FormTextField(name, text, options);
        m_registrationFields.append(field);
        layout->addWidget(field);
        layout->addSpacing(14);
    };
    addField(QStringLiteral("Имя"), QStringLiteral("signUpFirstNameField"), controller->firstNameController(),
             {.hint = QStringLiteral("Имя"), .validator = &validateFirstName});
    addField(QStringLiteral("Фамилия"), QStringLiteral("signUpLastNameField"), controller->lastNameController(),
             {.hint = QStringLiteral("Фамилия"), .validator = &validateLastName});
    addField(QStringLiteral("Эл. почта"), QStringLiteral("signUpEmailField"), controller->emailController(),
             {.hint = QStringLiteral("Email"), .validator = &validateEmail, .email = true});
    addField(QStringLiteral("Пароль"), QStringLiteral("signUpPasswordField"), controller->passwordController(),
             {.hint = QStringLiteral("Пароль"),
              .validator = &validatePassword,
              .hidden = controller->isPasswordHidden(),
              .eyeIcon = &passwordEyeIcon});

    layout->addWidget(fieldLabel(QStringLiteral("Роль")));
    layout->addSpacing(6);
    layout->addWidget(buildRoleDropdown());
    layout->addSpacing(14);
    layout->addWidget(buildParentAccessHint());
    layout->addSpacing(4);

    layout->addWidget(new ConsentRow(QStringLiteral("signUpConsent"), &m_termsAccepted,
                                     [this](const QString &page) { openUrl(page); }));
    layout->addSpacing(18);

    auto *button = new FormButton(QStringLiteral("Зарегистрироваться"), 48);
    button->setObjectName(QStringLiteral("signUpRegisterButton"));
    connect(button, &QPushButton::clicked, this, &SignUpScreen::onRegisterPressed);
    layout->addWidget(button);
    layout->addSpacing(14);
    layout->addWidget(buildAlreadyHaveAccount());
    return pane;
}

QWidget *SignUpScreen::buildClubCtaBanner()
{
    auto *banner = new ClickableFrame([this] { openClubApplicationSheet(); });
    banner->setObjectName(QStringLiteral("signUpClubBanner"));
    auto *layout = new QHBoxLayout(banner);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(12);
    GlyphBadge::Look white;
    white.fill = Qt::white;
    white.border = hairline;
    layout->addWidget(new GlyphBadge(Glyph::Organisation, 38, white));
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(styledLabel(QStringLiteral("Клуб / ДЮСШ / СДЮШОР"), AppTypography::menuTitle()));
    texts->addWidget(styledLabel(QStringLiteral("Отдельная регистрация клуба по заявке"),
                                 AppTypography::menuSubtitle(QColor(AppTypography::muted))));
    layout->addLayout(texts, 1);
    GlyphBadge::Look bare;
    bare.fill = Qt::transparent;
    bare.border = QColor();
    bare.glyph = QColor(AppTypography::muted);
    bare.glyphShare = 0.8;
    layout->addWidget(new GlyphBadge(Glyph::ChevronRight, 20, bare));
    // The labels let clicks through to the banner.
    for (auto *label : banner->findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return banner;
}

QWidget *SignUpScreen::buildAlreadyHaveAccount()
{
    auto *row = new QWidget();
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addStretch(1);
    auto *question = styledLabel(QStringLiteral("Уже есть аккаунт?"), AppTypography::secondary(QColor(AppTypography::muted)));
    question->setWordWrap(false);
    layout->addWidget(question);
    auto *login = new QPushButton(QStringLiteral("Войти"));
    login->setObjectName(QStringLiteral("signUpLoginLink"));
    login->setCursor(Qt::PointingHandCursor);
    login->setFlat(true);
    AppTypography::action(accent).applyTo(login);
    connect(login, &QPushButton::clicked, this, &SignUpScreen::goBack);
    layout->addWidget(login);
    layout->addStretch(1);
    return row;
}

QWidget *SignUpScreen::buildRoleDropdown()
{
    auto *dropdown = new RoleDropdown();
    dropdown->setObjectName(QStringLiteral("signUpRoleDropdown"));
    dropdown->setPlaceholderText(QStringLiteral("Выберите роль"));
    dropdown->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    AppTypography::formText().applyTo(dropdown);
    for (const RoleOption &option : roleOptions())
        dropdown->addItem(option.label, option.code);
    connect(dropdown, &QComboBox::activated, this, [this](int index) {
        if (m_controller && index >= 0 && index < roleOptions().size())
            m_controller->selectedRole()->set(roleOptions().at(index).code);
    });
    m_roleDropdown = dropdown;
    return dropdown;
}

QWidget *SignUpScreen::buildParentAccessHint()
{
    auto *hint = new QFrame();
    hint->setObjectName(QStringLiteral("signUpParentHint"));
    auto *layout = new QHBoxLayout(hint);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    GlyphBadge::Look white;
    white.fill = Qt::white;
    layout->addWidget(new GlyphBadge(Glyph::Family, 32, white), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(4);
    texts->addWidget(styledLabel(QStringLiteral("Доступ родителя к ребёнку"), AppTypography::secondaryMedium()));
    texts->addWidget(styledLabel(QStringLiteral("После регистрации откройте «Мои дети» и введите Parent Key, "
                                                "который клуб выдаёт именно для вашего ребёнка."),
                                 AppTypography::caption()));
    layout->addLayout(texts, 1);
    m_parentHint = hint;
    return hint;
}

void SignUpScreen::refreshRole()
{
    const QString role = m_controller ? m_controller->selectedRole()->value() : QString();
    int shown = 0;
    for (int i = 0; i < roleOptions().size(); ++i) {
        if (roleOptions().at(i).code == role)
            shown = i;
    }
    m_roleDropdown->setCurrentIndex(shown);
    m_parentHint->setVisible(role.trimmed().toLower() == u"parent");
}

void SignUpScreen::onRegisterPressed()
{
    if (!m_termsAccepted.value()) {
        showConsentRequired(QStringLiteral("Вы должны подтвердить Условия и Политику, чтобы продолжить"));
        return;
    }
    bool valid = true;
    for (FormTextField *field : std::as_const(m_registrationFields))
        valid = field->validate() && valid;
    // Taps while a submission is out reach the controller, which ignores them.
    if (valid && m_controller)
        m_controller->registerUser();
}

void SignUpScreen::showConsentRequired(const QString &message)
{
    toolkit::SnackBarStyle style;
    style.position = toolkit::SnackBarStyle::Position::Bottom;
    style.margin = 12;
    toolkit::SnackBar::show(this, QStringLiteral("Требуется согласие"), message, style);
}

void SignUpScreen::openUrl(const QString &sitePath)
{
    account_widgets::openSitePage(this, sitePath);
}

void SignUpScreen::goBack()
{
    auto *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        return;
    // Opened on its own, with nothing behind it, the page leads to the login screen.
    if (navigator->canPop())
        navigator->pop();
    else
        navigator->offAllNamed(QString::fromLatin1(loginRoute));
}

void SignUpScreen::openClubApplicationSheet()
{
    if (!m_controller)
        return;
    m_controller->resetClubForm();
    delete m_clubSheet;
    m_clubSheet = new ClubApplicationSheet(window(), [this] { refreshClubApplicationSheet(); });
    m_controller->setOpenDialog(m_clubSheet);
    refreshClubApplicationSheet();
}

void SignUpScreen::refreshClubApplicationSheet()
{
    if (!m_clubSheet)
        return;
    const bool compact = window()->width() < compactDialogBelow;
    const QString variant = compact ? QStringLiteral("compact") : QStringLiteral("wide");
    if (m_clubSheet->card() && m_clubSheet->card()->property("variant").toString() == variant)
        return;
    // The texts and the consent live in the controller, so a new card shows them again.
    QWidget *card = compact ? buildClubApplicationMobile() : buildClubApplicationWide();
    card->setProperty("variant", variant);
    m_clubSheet->setCard(card, compact ? QSize(540, 760) : QSize(920, 720));
}

QWidget *SignUpScreen::closeButton()
{
    auto *close = new QToolButton();
    close->setObjectName(QStringLiteral("clubDialogClose"));
    close->setToolTip(QStringLiteral("Закрыть"));
    close->setIcon(glyphIcon(Glyph::Close, QColor(AppTypography::ink)));
    close->setIconSize(QSize(20, 20));
    close->setFixedSize(36, 36);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_clubSheet)
            m_clubSheet->close();
    });
    return close;
}

QWidget *SignUpScreen::buildClubApplicationWide()
{
    auto *card = new QFrame();
    card->setObjectName(QStringLiteral("clubDialogCard"));
    card->setGraphicsEffect(account_widgets::softShadow(card, 36, 10, 60));
    auto *layout = new QHBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *info = new QFrame();
    info->setObjectName(QStringLiteral("clubInfoPane"));
    info->setFixedWidth(290);
    auto *infoLayout = new QVBoxLayout(info);
    infoLayout->setContentsMargins(24, 26, 24, 24);
    infoLayout->setSpacing(0);
    infoLayout->addWidget(brand(false));
    infoLayout->addSpacing(32);
    infoLayout->addWidget(new GlyphBadge(Glyph::Organisation, 48));
    infoLayout->addSpacing(16);
    TextStyle heading = AppTypography::screenTitle(QColor(AppTypography::ink), 1.08);
    heading.height = 1.08;
    auto *title = styledLabel(QStringLiteral("КЛУБ\nДЮСШ\nСДЮШОР"), heading);
    title->setObjectName(QStringLiteral("clubInfoHeading"));
    infoLayout->addWidget(title);
    infoLayout->addSpacing(22);
    infoLayout->addWidget(buildClubApplicationInfoRow(Glyph::Groups, QStringLiteral("Команды и состав")));
    infoLayout->addSpacing(10);
    infoLayout->addWidget(buildClubApplicationInfoRow(Glyph::Calendar, QStringLiteral("Календарь и тренировки")));
    infoLayout->addSpacing(10);
    infoLayout->addWidget(buildClubApplicationInfoRow(Glyph::Statistics, QStringLiteral("Аналитика и развитие")));
    infoLayout->addStretch(1);

    layout->addWidget(info);
    layout->addWidget(divider(Qt::Vertical));
    layout->addWidget(buildClubApplicationForm(false), 1);
    return card;
}

QWidget *SignUpScreen::buildClubApplicationMobile()
{
    auto *card = new QFrame();
    card->setObjectName(QStringLiteral("clubDialogCard"));
    card->setGraphicsEffect(account_widgets::softShadow(card, 36, 10, 60));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget();
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(18, 12, 12, 12);
    headerLayout->addWidget(brand(true), 1);
    headerLayout->addWidget(closeButton());
    layout->addWidget(header);
    layout->addWidget(divider(Qt::Horizontal));
    layout->addWidget(buildClubApplicationForm(true), 1);
    return card;
}

QWidget *SignUpScreen::buildClubApplicationInfoRow(Glyph glyph, const QString &text)
{
    auto *row = new QWidget();
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    GlyphBadge::Look white;
    white.fill = Qt::white;
    white.border = hairline;
    white.glyphShare = 0.58;
    layout->addWidget(new GlyphBadge(glyph, 30, white));
    layout->addWidget(styledLabel(text, AppTypography::captionMedium(QColor(AppTypography::ink))), 1);
    return row;
}

QWidget *SignUpScreen::buildClubApplicationForm(bool compact)
{
    QScrollArea *scroll = account_widgets::verticalScrollArea(QStringLiteral("clubFormScroll"));
    auto *form = new QWidget();
    form->setObjectName(QStringLiteral("clubForm"));
    auto *layout = new QVBoxLayout(form);
    const int side = compact ? 18 : 28;
    layout->setContentsMargins(side, compact ? 16 : 24, side, compact ? 18 : 24);
    layout->setSpacing(0);

    auto *titleRow = new QHBoxLayout();
    titleRow->setSpacing(12);
    auto *titles = new QVBoxLayout();
    titles->setSpacing(6);
    titles->addWidget(styledLabel(QStringLiteral("Заявка: КЛУБ / ДЮСШ / СДЮШОР"), AppTypography::screenTitle()));
    titles->addWidget(styledLabel(QStringLiteral("Заполните данные организации"),
                                  AppTypography::secondary(QColor(AppTypography::muted))));
    titleRow->addLayout(titles, 1);
    if (!compact)
        titleRow->addWidget(closeButton(), 0, Qt::AlignTop);
    layout->addLayout(titleRow);
    layout->addSpacing(20);

    SignUpController *controller = m_controller;
    m_clubFields.clear();
    const auto addField = [&](const QString &label, const QString &name, toolkit::Observable<QString> *text,
                              FormTextField::Options options) {
        layout->addWidget(fieldLabel(label));
        layout->addSpacing(6);
        auto *field = new FormTextField(name, text, options);
        m_clubFields.append(field);
        layout->addWidget(field);
        layout->addSpacing(14);
    };
    addField(QStringLiteral("Наименование КЛУБА / ДЮСШ / СДЮШОР"), QStringLiteral("clubNameField"),
             controller->clubNameController(),
             {.hint = QStringLiteral("Например: ФК Rovazedodo"), .validator = &validateClubName});
    addField(QStringLiteral("Краткое описание"), QStringLiteral("clubDescriptionField"),
             controller->clubDescriptionController(),
             {.hint = QStringLiteral("Расскажите об организации"),
              .validator = &validateClubDescription,
              .maxLines = 4});
    addField(QStringLiteral("Адрес"), QStringLiteral("clubAddressField"), controller->clubAddressController(),
             {.hint = QStringLiteral("Город, улица, дом"), .validator = &validateClubAddress});
    addField(QStringLiteral("E-mail организации"), QStringLiteral("clubEmailField"), controller->clubEmailController(),
             {.hint = QStringLiteral("info@club.ru"), .validator = &validateEmail, .email = true});
    addField(QStringLiteral("Пароль"), QStringLiteral("clubPasswordField"), controller->clubPasswordController(),
             {.hint = QStringLiteral("Минимум 6 символов"),
              .validator = &validatePassword,
              .hidden = controller->isClubPasswordHidden(),
              .eyeIcon = &passwordEyeIcon});

    layout->addWidget(new ConsentRow(QStringLiteral("clubConsent"), controller->clubTermsAccepted(),
                                     [this](const QString &page) { openUrl(page); }));
    layout->addSpacing(18);
    auto *button = new FormButton(QStringLiteral("Отправить заявку"), 46);
    button->setObjectName(QStringLiteral("clubSubmitButton"));
    connect(button, &QPushButton::clicked, this, [this] { onClubSubmitPressed(); });
    layout->addWidget(button);
    layout->addStretch(1);

    scroll->setWidget(form);
    return scroll;
}

QCoro::Task<> SignUpScreen::onClubSubmitPressed()
{
    if (!m_controller)
        co_return;
    if (!m_controller->clubTermsAccepted()->value()) {
        showConsentRequired(QStringLiteral("Подтвердите Условия и Политику, чтобы продолжить"));
        co_return;
    }
    bool valid = true;
    for (const auto &field : std::as_const(m_clubFields)) {
        if (field)
            valid = field->validate() && valid;
    }
    if (!valid)
        co_return;
    // On success the controller closes the dialog and leaves this page; on failure the
    // dialog stays open with its input.
    co_await m_controller->submitClubApplication();
}
