#include "presentation/app_navigation_screen/app_navigation_screen.h"

#include "core/utils/size_utils.h"
#include "localization/app_localization.h"
#include "toolkit/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

const QStringList &labels()
{
    static const QStringList all = {
        QStringLiteral("Login"), QStringLiteral("Splash screen"), QStringLiteral("Onboarding One"),
        QStringLiteral("Onboarding Two"), QStringLiteral("Onboarding Three"), QStringLiteral("Login error"),
        QStringLiteral("Login filled"), QStringLiteral("Sign up"), QStringLiteral("Forgot password?"),
        QStringLiteral("Verification"), QStringLiteral("Reset password"), QStringLiteral("Password changed! popup"),
        QStringLiteral("Home - Container"), QStringLiteral("Notification empty"), QStringLiteral("Notification "),
        QStringLiteral("Search"), QStringLiteral("Search fill"), QStringLiteral("Filter"),
        QStringLiteral("Search result"), QStringLiteral("Categories"), QStringLiteral("Foot ball"),
        QStringLiteral("Popular ground"), QStringLiteral("Nearby You"), QStringLiteral("Detail screen"),
        QStringLiteral("Review"), QStringLiteral("Write a review"), QStringLiteral("Select date & time"),
        QStringLiteral("Booking details One"), QStringLiteral("Payment "), QStringLiteral("Add new card"),
        QStringLiteral("Order placed"), QStringLiteral("My booking / Upcoming - Tab Container"),
        QStringLiteral("Booking details"), QStringLiteral("Reason to cancel? popup"),
        QStringLiteral("Confirm delete popup"), QStringLiteral("Events empty"), QStringLiteral("Events detail"),
        QStringLiteral("Events detail Two"), QStringLiteral("History detail"), QStringLiteral("History complate detail"),
        QStringLiteral("Profile"), QStringLiteral("My profile"), QStringLiteral("Edit profile"),
        QStringLiteral("Settings"), QStringLiteral("Privacy policy"), QStringLiteral("Help"),
        QStringLiteral("About us"), QStringLiteral("Rate us experirnce"), QStringLiteral("My grounds"),
        QStringLiteral("Add ground"), QStringLiteral("Ground category"), QStringLiteral("Add photos"),
        QStringLiteral("Success popup"),
    };
    return all;
}

QFont roboto(qreal pixelSize)
{
    QFont font(QStringLiteral("Roboto"));
    font.setWeight(QFont::Normal);
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    return font;
}

QWidget *line(const QColor &color, QWidget *parent)
{
    auto *rule = new QWidget(parent);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
    return rule;
}

} // namespace

QString AppNavigationScreen::routeNameFor(const QString &label)
{
    static const QRegularExpression notAlphanumeric(QStringLiteral("[^a-z0-9]+"));
    QString name = label.toLower().replace(notAlphanumeric, QStringLiteral("_"));
    while (name.startsWith(u'_'))
        name.remove(0, 1);
    while (name.endsWith(u'_'))
        name.chop(1);
    if (!name.endsWith(QStringLiteral("_screen")))
        name += QStringLiteral("_screen");
    return u'/' + name;
}

const QList<AppNavigationEntry> &AppNavigationScreen::entries()
{
    static const QList<AppNavigationEntry> all = [] {
        QList<AppNavigationEntry> list;
        for (const QString &label : labels()) {
            // The first onboarding page of the kit is the login screen itself.
            const QString route = label == QStringLiteral("Onboarding One") ? QStringLiteral("/login_screen")
                                                                            : routeNameFor(label);
            list.append({label, route});
        }
        return list;
    }();
    return all;
}

AppNavigationScreen::AppNavigationScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appNavigationScreen"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    // The column is placed by hand on resize: as a layout item its scaled width would become
    // the window's minimum and stop the window from shrinking.
    m_column = new QWidget(this);
    m_column->setObjectName(QStringLiteral("appNavigationColumn"));
    QWidget *column = m_column;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);

    m_title = new QLabel(AppLocalization::tr(QStringLiteral("App Navigation")), column);
    m_title->setObjectName(QStringLiteral("appNavigationTitle"));
    m_subtitle = new QLabel(AppLocalization::tr(QStringLiteral("Check your app's UI from the below demo screens of your app.")),
                            column);
    m_subtitle->setObjectName(QStringLiteral("appNavigationSubtitle"));
    m_subtitle->setWordWrap(true);
    m_subtitle->setStyleSheet(QStringLiteral("color: #888888;"));
    m_headerLine = line(Qt::black, column);
    m_headerLayout = new QVBoxLayout;
    m_headerLayout->addWidget(m_title);
    m_headerLayout->addWidget(m_subtitle);
    m_headerLayout->addWidget(m_headerLine);
    columnLayout->addLayout(m_headerLayout);

    auto *scroll = new QScrollArea(column);
    scroll->setObjectName(QStringLiteral("appNavigationList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget(scroll);
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    for (const auto &entry : entries()) {
        auto *box = new QPushButton(list);
        box->setObjectName(QStringLiteral("appNavigationEntry"));
        box->setFlat(true);
        box->setCursor(Qt::PointingHandCursor);
        box->setAccessibleName(entry.label);
        box->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; }"));
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setSpacing(0);
        auto *text = new QLabel(AppLocalization::tr(entry.label), box);
        text->setObjectName(QStringLiteral("appNavigationEntryLabel"));
        text->setTextFormat(Qt::PlainText);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *rule = line(QColor(0x888888), box);
        boxLayout->addWidget(text);
        boxLayout->addWidget(rule);
        connect(box, &QPushButton::clicked, this, [this, route = entry.routeName] { onTapScreenTitle(route); });
        m_texts.append(text);
        m_lines.append(rule);
        m_entryLayouts.append(boxLayout);
        listLayout->addWidget(box);
    }
    listLayout->addStretch();
    scroll->setWidget(list);
    columnLayout->addWidget(scroll, 1);
}

void AppNavigationScreen::onTapScreenTitle(const QString &routeName)
{
    if (auto *navigator = toolkit::Navigator::of(this))
        navigator->pushNamed(routeName);
}

void AppNavigationScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rescale();
}

void AppNavigationScreen::rescale()
{
    using RE = ResponsiveExtension;
    RE::storeMetricsOf(this);
    const int gap10 = qRound(RE::v(10));
    const int side = qRound(RE::h(20));
    const int thick = qMax(1, qRound(RE::v(1)));
    m_column->setGeometry(0, 0, qRound(RE::h(375)), height());
    m_title->setFont(roboto(RE::adaptSize(20)));
    m_title->setContentsMargins(side, 0, side, 0);
    m_subtitle->setFont(roboto(RE::adaptSize(16)));
    m_subtitle->setContentsMargins(side, 0, 0, 0);
    m_headerLine->setFixedHeight(thick);
    m_headerLayout->setContentsMargins(0, gap10, 0, 0);
    m_headerLayout->setSpacing(gap10);
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        m_texts[i]->setFont(roboto(RE::adaptSize(20)));
        m_texts[i]->setContentsMargins(side, 0, side, 0);
        m_lines[i]->setFixedHeight(thick);
        m_entryLayouts[i]->setContentsMargins(0, gap10, 0, qRound(RE::v(5)));
        m_entryLayouts[i]->setSpacing(gap10);
    }
}
