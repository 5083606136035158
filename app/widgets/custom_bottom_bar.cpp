#include "widgets/custom_bottom_bar.h"

#include "core/json/ordered_json.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "core/theme/app_typography.h"
#include "core/utils/pref_utils.h"
#include "widgets/placeholder_page.h"
#include "toolkit/clock.h"
#include "toolkit/navigator.h"

#include <QAbstractButton>
#include <QCborMap>
#include <QDebug>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include "widgets/unit_glyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

const QColor accentBlue(0x25, 0x63, 0xEB);
const QColor idleCircle(0xF1, 0xF3, 0xF6);
const QColor idleInk(0x8A, 0x93, 0xA3);
const QColor badgeRed(0xE5, 0x39, 0x35);

constexpr int buttonWidth = 72;
constexpr int circleSide = 44;
constexpr int selectionMs = 180;

const char *const chatRouteName = "/ChatScreen";

enum class Glyph { Article, ChatBubble, AppsGrid, Person };

struct ButtonEntry
{
    const char *objectName;
    QString label;
    Glyph glyph;
};

const QList<ButtonEntry> &buttonEntries()
{
    static const QList<ButtonEntry> entries{
        {"bottomBarNewsButton", QStringLiteral("Новости"), Glyph::Article},
        {"bottomBarChatButton", QStringLiteral("Чат"), Glyph::ChatBubble},
        {"bottomBarServicesButton", QStringLiteral("Сервисы"), Glyph::AppsGrid},
        {"bottomBarProfileButton", QStringLiteral("Профиль"), Glyph::Person},
    };
    return entries;
}

QColor blend(const QColor &from, const QColor &to, qreal level)
{
    const auto mix = [level](int a, int b) { return int(a + (b - a) * level + 0.5); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

void paintGlyph(QPainter &painter, const QRectF &box, Glyph glyph, const QColor &color)
{
    painter.save();
    const UnitGlyph g(painter, box, color, 1.4, 0.09);
    switch (glyph) {
    case Glyph::Article:
        painter.drawRoundedRect(g.rect(0.16, 0.1, 0.84, 0.9), 0.08 * g.side(), 0.08 * g.side());
        painter.drawLine(g.at(0.32, 0.32), g.at(0.68, 0.32));
        painter.drawLine(g.at(0.32, 0.5), g.at(0.68, 0.5));
        painter.drawLine(g.at(0.32, 0.68), g.at(0.54, 0.68));
        break;
    case Glyph::ChatBubble: {
        QPainterPath bubble;
        bubble.addRoundedRect(g.rect(0.1, 0.14, 0.9, 0.72), 0.14 * g.side(), 0.14 * g.side());
        QPainterPath tail(g.at(0.28, 0.7));
        tail.lineTo(g.at(0.24, 0.9));
        tail.lineTo(g.at(0.48, 0.72));
        tail.closeSubpath();
        painter.drawPath(bubble.united(tail));
        break;
    }
    case Glyph::AppsGrid:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const qreal x = 0.14 + column * 0.27;
                const qreal y = 0.14 + row * 0.27;
                painter.drawRoundedRect(g.rect(x, y, x + 0.18, y + 0.18), 0.04 * g.side(), 0.04 * g.side());
            }
        }
        break;
    case Glyph::Person: {
        painter.drawEllipse(g.rect(0.33, 0.1, 0.67, 0.44));
        g.shoulders(0.5, 0.56, 0.36, 0.9);
        break;
    }
    }
    painter.restore();
}

// The text a badge shows for a count above zero.
QString badgeText(qint64 count)
{
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

// The chat list, opened over the home container for the user. The chat subsystem is not
// built yet, so its page says so plainly.
QWidget *buildChatList(qint64 userId)
{
    return new PlaceholderPage(QStringLiteral("ChatScreen"), QString::fromLatin1(chatRouteName),
                               QVariantMap{{QStringLiteral("userId"), userId}});
}

} // namespace

namespace custom_bottom_bar_detail {

// One button of the bar: a circular icon button over its label, with an optional badge on
// the circle's top-right corner. The whole column takes the tap.
class RoundNavButton : public QAbstractButton
{
public:
    RoundNavButton(const ButtonEntry &entry, QWidget *parent = nullptr)
        : QAbstractButton(parent)
        , m_glyph(entry.glyph)
        , m_badge(new QLabel(this))
    {
        setObjectName(QString::fromLatin1(entry.objectName));
        setText(entry.label);
        setToolTip(entry.label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFixedWidth(buttonWidth);
        setFixedHeight(circleSide + 22);
        setProperty("selected", false);

        m_badge->setObjectName(objectName() + QStringLiteral("Badge"));
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_badge->setAlignment(Qt::AlignCenter);
        AppTypography::badge(Qt::white).applyTo(m_badge);
        m_badge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 9px; padding: 0 5px;")
                                   .arg(badgeRed.name()));
        m_badge->hide();

        m_fade.setDuration(selectionMs);
        QObject::connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_level = value.toReal();
            update();
        });
    }

    bool isSelected() const { return m_selected; }

    void setSelected(bool selected, bool animated)
    {
        if (selected == m_selected)
            return;
        m_selected = selected;
        setProperty("selected", selected);
        m_fade.stop();
        if (!animated) {
            m_level = selected ? 1.0 : 0.0;
            update();
            return;
        }
        m_fade.setStartValue(m_level);
        m_fade.setEndValue(selected ? 1.0 : 0.0);
        m_fade.start();
    }

    void setBadgeCount(qint64 count)
    {
        m_badge->setVisible(count > 0);
        if (count <= 0)
            return;
        m_badge->setText(badgeText(count));
        m_badge->adjustSize();
        m_badge->resize(qMax(18, m_badge->width()), 18);
        placeBadge();
    }

    QSize sizeHint() const override { return QSize(buttonWidth, circleSide + 22); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF round = circleRect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(blend(idleCircle, accentBlue, m_level));
        painter.drawEllipse(round);
        const qreal glyph = 20;
        paintGlyph(painter, QRectF(round.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)), m_glyph,
                   blend(idleInk, Qt::white, m_level));

        const QColor ink = blend(idleInk, accentBlue, m_level);
        const QFont font = AppTypography::caption(ink).withFontWeight(m_selected ? 700 : 500).font(this->font());
        painter.setFont(font);
        painter.setPen(ink);
        const QRect label(0, circleSide + 2, width(), height() - circleSide - 2);
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
                         QFontMetrics(font).elidedText(text(), Qt::ElideRight, label.width()));
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractButton::resizeEvent(event);
        placeBadge();
    }

private:
    Glyph m_glyph;
    QLabel *m_badge;
    QRectF circleRect() const
    {
        const qreal side = circleSide - 4;
        return QRectF((width() - side) / 2.0, 2, side, side);
    }

    // Over the circle's top-right corner.
    void placeBadge()
    {
        const QRectF circle = circleRect();
        m_badge->move(int(circle.right()) - m_badge->width() + 8, 0);
    }

    bool m_selected = false;
    qreal m_level = 0;
    QVariantAnimation m_fade;
};

} // namespace custom_bottom_bar_detail

using custom_bottom_bar_detail::RoundNavButton;

CustomBottomBar::CustomBottomBar(BottomBarTab currentTab, TabChanged onTabChanged, QWidget *parent)
    : QWidget(parent)
    , m_currentTab(currentTab)
    , m_onTabChanged(std::move(onTabChanged))
    , m_pollTimer(toolkit::Clock::instance().createTimer(this))
{
    setObjectName(QStringLiteral("customBottomBar"));
    connect(m_pollTimer, &toolkit::ClockTimer::timeout, this, [this] {
        if (isActive())
            refreshUnreadFromServer();
    });
    // The lifecycle is watched from the start, so a bar started while the application is in
    // the background does not poll.
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &CustomBottomBar::onApplicationStateChanged);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 6, 12, 10);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("bottomBarPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(
        QStringLiteral("#bottomBarPanel { background: #FFFFFF; border: 1px solid #E6E8EC; border-radius: 22px; }"));
    auto *shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(15, 23, 42, 24));
    panel->setGraphicsEffect(shadow);
    outer->addWidget(panel);

    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(8, 8, 8, 6);
    row->setSpacing(0);
    row->addStretch(1);
    for (int position = 0; position < buttonEntries().size(); ++position) {
        auto *button = new RoundNavButton(buttonEntries().at(position), panel);
        connect(button, &QAbstractButton::clicked, this, [this, position] { onTap(position); });
        m_buttons.append(button);
        row->addWidget(button);
        row->addStretch(1);
    }
    refreshSelection(false);
    refreshVisibility();
}

CustomBottomBar::~CustomBottomBar()
{
    stopPolling();
}

bool CustomBottomBar::isShownFor(BottomBarTab tab, int availableWidth)
{
    if (availableWidth >= wideFrom)
        return false;
    return tab == BottomBarTab::Booking || tab == BottomBarTab::Profile;
}

BottomBarTab CustomBottomBar::tabAt(int position)
{
    switch (position) {
    case 1:
        return BottomBarTab::Booking;
    case 2:
        return BottomBarTab::Add;
    case 3:
        return BottomBarTab::Profile;
    default:
        return BottomBarTab::Home;
    }
}

void CustomBottomBar::setCurrentTab(BottomBarTab tab)
{
    m_currentTab = tab;
    refreshSelection(true);
    refreshVisibility();
}

void CustomBottomBar::setAvailableWidth(int width)
{
    m_availableWidth = width;
    refreshVisibility();
}

void CustomBottomBar::refreshSelection(bool animated)
{
    for (int position = 0; position < m_buttons.size(); ++position) {
        // The news button also stands for the tabs that have no button of their own.
        const BottomBarTab tab = tabAt(position);
        const bool selected = tab == m_currentTab
                              || (tab == BottomBarTab::Home && m_currentTab == BottomBarTab::Community);
        m_buttons.at(position)->setSelected(selected, animated);
    }
}

void CustomBottomBar::refreshVisibility()
{
    setVisible(isShownFor(m_currentTab, m_availableWidth));
}

void CustomBottomBar::start()
{
    if (m_started)
        return;
    m_started = true;
    showUnreadTotal(PrefUtils::getUnreadChatsCount().value_or(0));
    refreshUnreadFromServer();
    startPolling();
}

bool CustomBottomBar::isPolling() const
{
    return m_pollTimer->isActive();
}

void CustomBottomBar::startPolling()
{
    if (!m_started || !isActive())
        return;
    m_pollTimer->stop();
    m_pollTimer->start(pollInterval);
}

void CustomBottomBar::stopPolling()
{
    m_pollTimer->stop();
}

void CustomBottomBar::resume()
{
    if (!m_started || !isActive())
        return;
    startPolling();
    refreshUnreadFromServer();
}

void CustomBottomBar::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        // Only a return from the background counts: the window's first activation after
        // start-up changes nothing.
        if (m_foreground)
            return;
        m_foreground = true;
        resume();
        return;
    }
    m_foreground = false;
    stopPolling();
}

QCoro::Task<> CustomBottomBar::refreshUnreadFromServer()
{
    const qint64 userId = PrefUtils::getUserId().value_or(0);
    if (userId <= 0)
        co_return;
    QPointer guard(this);
    const QUrl url = Endpoints::api(QStringLiteral("get_unread_total.php"));
    const QueryItems query{{QStringLiteral("user_id"), QString::number(userId)}};
    const HttpResponse response = co_await HttpClient::get(url, query, requestTimeout);
    // A reply that comes back after the bar is gone changes nothing.
    if (!guard)
        co_return;
    const std::optional<qint64> total = readUnreadTotal(response);
    if (!total) {
        qDebug().noquote() << "[UNREAD_TOTAL] refresh failed:"
                           << (response.hasReply() ? QStringLiteral("HTTP %1").arg(response.status)
                                                   : response.errorText);
        co_return;
    }
    PrefUtils::setUnreadChatsCount(*total);
    showUnreadTotal(*total);
}

std::optional<qint64> CustomBottomBar::readUnreadTotal(const HttpResponse &response)
{
    if (!response.hasReply() || response.status != 200)
        return std::nullopt;
    const std::optional<QCborValue> document = OrderedJson::parse(response.body);
    if (!document || !document->isMap())
        return std::nullopt;
    const QCborMap reply = document->toMap();
    if (reply.value(QStringLiteral("success")).type() != QCborValue::True)
        return std::nullopt;

    // The total arrives as a whole number or as a text holding one; anything else,
    // a real number among them, counts as none.
    const QCborValue total = reply.value(QStringLiteral("unread_total"));
    if (total.isInteger())
        return total.toInteger();
    if (total.isString()) {
        bool ok = false;
        const qint64 parsed = total.toString().trimmed().toLongLong(&ok, 10);
        return ok ? parsed : 0;
    }
    return 0;
}

void CustomBottomBar::handleUnreadChanged(qint64 total)
{
    showUnreadTotal(total);
    PrefUtils::setUnreadChatsCount(total);
}

void CustomBottomBar::showUnreadTotal(qint64 total)
{
    if (total == m_unreadTotal)
        return;
    m_unreadTotal = total;
    m_buttons.at(1)->setBadgeCount(total);
}

void CustomBottomBar::onTap(int position)
{
    const BottomBarTab tab = tabAt(position);
    if (tab != BottomBarTab::Booking) {
        if (m_onTabChanged)
            m_onTabChanged(tab);
        return;
    }
    const qint64 userId = PrefUtils::getUserId().value_or(0);
    if (userId <= 0 || m_chatOpen)
        return;
    openChat(userId);
}

QCoro::Task<> CustomBottomBar::openChat(qint64 userId)
{
    auto *navigator = toolkit::Navigator::of(this);
    if (!navigator) {
        qDebug().noquote() << "[UNREAD_TOTAL] no navigator to open the chat list";
        co_return;
    }
    QPointer guard(this);
    m_chatOpen = true;
    stopPolling();
    co_await navigator->pushForResult(buildChatList(userId), QString::fromLatin1(chatRouteName));
    if (!guard)
        co_return;
    m_chatOpen = false;
    // The chat list may have closed because everything under it went too.
    if (isStillOnNavigator())
        resume();
}

bool CustomBottomBar::isStillOnNavigator() const
{
    const auto *navigator = toolkit::Navigator::of(this);
    if (!navigator || !navigator->layout())
        return false;
    const QWidget *page = this;
    while (page && page->parentWidget() != navigator)
        page = page->parentWidget();
    return page && navigator->layout()->indexOf(page) >= 0;
}
