#include "presentation/tracking_setup/tracking_mode_screen.h"

#include "presentation/tracking_setup/tracking_device_setup_screen.h"
#include "toolkit/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel *text(const QString &value, QWidget *parent, const QString &style = {})
{
    auto *label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

// A whole card is one tap target.
class ModeCard : public QFrame
{
public:
    ModeCard(const QString &icon, const QString &badge, const QString &title, const QString &description,
             std::function<void()> onTap, QWidget *parent)
        : QFrame(parent)
        , m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("ModeCard, QFrame { background: #F8FAFC; border-radius: 14px; }"));
        auto *row = new QHBoxLayout(this);
        row->addWidget(text(icon, this, QStringLiteral("font-size: 26px;")), 0, Qt::AlignTop);
        auto *column = new QVBoxLayout;
        column->addWidget(text(badge, this, QStringLiteral("color: #00A750; font-size: 11px; font-weight: 600;")));
        column->addWidget(text(title, this, QStringLiteral("font-size: 16px; font-weight: 700;")));
        column->addWidget(text(description, this, QStringLiteral("color: #64748B;")));
        row->addLayout(column, 1);
        row->addWidget(text(QStringLiteral("›"), this, QStringLiteral("font-size: 22px; color: #94A3B8;")));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

TrackingModeScreen::TrackingModeScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("trackingModeScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#trackingModeScreen { background: white; }"));
    auto *outer = new QVBoxLayout(this);
    auto *title = text(QStringLiteral("Трекинг"), this, QStringLiteral("font-size: 18px; font-weight: 700;"));
    title->setObjectName(QStringLiteral("trackingModeTitle"));
    outer->addWidget(title);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto *hero = new QFrame(body);
    hero->setAttribute(Qt::WA_StyledBackground);
    hero->setStyleSheet(QStringLiteral("background: #ECFDF3; border-radius: 16px;"));
    auto *heroColumn = new QVBoxLayout(hero);
    heroColumn->addWidget(text(QStringLiteral("♥ Velmoranda Tracking"), hero, QStringLiteral("font-size: 18px; font-weight: 700;")));
    heroColumn->addWidget(text(QStringLiteral("Живой мониторинг устройств, пульса и пространственных данных тренировки."), hero));
    column->addWidget(hero);

    column->addWidget(text(QStringLiteral("Выберите формат работы"), body, QStringLiteral("font-size: 16px; font-weight: 700;")));
    column->addWidget(text(QStringLiteral("Подключайте трекеры и пульсометры, запускайте тренировку и записывайте телеметрию в Velmoranda."),
                           body, QStringLiteral("color: #64748B;")));

    const auto open = [this](TrackingMode mode) {
        if (auto *navigator = toolkit::Navigator::of(this))
            navigator->push(new TrackingDeviceSetupScreen(mode), QStringLiteral("tracking_device_setup"));
    };
    auto *team = new ModeCard(QStringLiteral("👥"), QStringLiteral("Тренер / клуб"), QStringLiteral("Командная тренировка"),
                              QStringLiteral("Подключение датчиков для нескольких игроков команды, привязка устройств и запуск общей тренировки."),
                              [open] { open(TrackingMode::team); }, body);
    team->setObjectName(QStringLiteral("teamModeCard"));
    column->addWidget(team);
    auto *individual = new ModeCard(QStringLiteral("👤"), QStringLiteral("Игрок / тренер"), QStringLiteral("Индивидуальная тренировка"),
                                    QStringLiteral("Подключение трекера и пульсометра для одного спортсмена с персональной записью метрик."),
                                    [open] { open(TrackingMode::individual); }, body);
    individual->setObjectName(QStringLiteral("individualModeCard"));
    column->addWidget(individual);

    column->addWidget(text(QStringLiteral("Что будет доступно после подключения"), body, QStringLiteral("font-weight: 700;")));
    for (const QString &point : {QStringLiteral("Сканирование и подключение BLE-устройств"),
                                 QStringLiteral("Привязка трекера и пульсометра к игроку"),
                                 QStringLiteral("Запуск командной или индивидуальной тренировки"),
                                 QStringLiteral("Live-метрики и запись сессии"),
                                 QStringLiteral("Тепловая карта после получения координат")}) {
        auto *row = new QHBoxLayout;
        row->addWidget(text(QStringLiteral("●"), body, QStringLiteral("color: #00A750; font-size: 8px;")));
        row->addWidget(text(point, body), 1);
        column->addLayout(row);
    }
    column->addStretch();
}
