#include "presentation/tracker/workspace/tracker_start_roster_dialog.h"

#include "presentation/tracker/workspace/tracker_fullscreen_host.h"
#include "toolkit/content_dialog.h"
#include "toolkit/modal_layer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int dialogWidth = 560;
constexpr int dialogMaxHeight = 620;
constexpr int screenMargin = 48;

QLabel *plainLabel(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The dialog's body; it keeps the selection and rebuilds its list after every change.
class RosterPanel : public QWidget
{
public:
    RosterPanel(bool locked, QList<TrackerStartRosterPlayer> players, QList<qint64> selection)
        : m_locked(locked)
        , m_players(std::move(players))
        , m_selection(std::move(selection))
    {
        setObjectName(QStringLiteral("trackerStartRoster"));
        auto *layout = new QVBoxLayout(this);
        auto *title = plainLabel(QStringLiteral("Состав перед стартом LIVE"), QStringLiteral("rosterTitle"), this);
        QFont font = title->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.2);
        title->setFont(font);
        layout->addWidget(title);
        auto *explanation = plainLabel(
            locked ? QStringLiteral("Основной состав получен из матча. Изменить его можно в настройке матча перед этим шагом.")
                   : QStringLiteral("Отметьте основных игроков. Остальные остаются в запасе. Датчики запаса можно заранее "
                                    "подключить на любом устройстве."),
            QStringLiteral("rosterExplanation"), this);
        explanation->setWordWrap(true);
        explanation->setStyleSheet(QStringLiteral("color: #64748B;"));
        layout->addWidget(explanation);
        m_counter = plainLabel({}, QStringLiteral("rosterCounter"), this);
        m_counter->setStyleSheet(QStringLiteral("color: #00A750; font-weight: 600;"));
        layout->addWidget(m_counter);

        auto *scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        m_list = new QWidget(scroll);
        m_listLayout = new QVBoxLayout(m_list);
        scroll->setWidget(m_list);
        layout->addWidget(scroll, 1);

        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
        cancel->setObjectName(QStringLiteral("rosterCancel"));
        cancel->setFlat(true);
        m_confirm = new QPushButton(QStringLiteral("Подтвердить состав"), this);
        m_confirm->setObjectName(QStringLiteral("rosterConfirm"));
        m_confirm->setStyleSheet(QStringLiteral("QPushButton { background: #00A750; color: white; border-radius: 8px; padding: 8px 14px; }"
                                                "QPushButton:disabled { background: #A7D9BC; }"));
        buttons->addWidget(cancel);
        buttons->addWidget(m_confirm);
        layout->addLayout(buttons);

        connect(cancel, &QPushButton::clicked, this, [this] { toolkit::ModalLayer::finishFrom(this, QVariant()); });
        connect(m_confirm, &QPushButton::clicked, this, [this] {
            QVariantList ids;
            for (const qint64 id : std::as_const(m_selection))
                ids.append(id);
            toolkit::ModalLayer::finishFrom(this, QVariant(ids));
        });
        rebuild();
    }

private:
    void toggle(qint64 id, bool checked)
    {
        if (checked && !m_selection.contains(id))
            m_selection.append(id);
        if (!checked)
            m_selection.removeAll(id);
        rebuild();
    }

    void addHeading(const QString &text, const QString &objectName)
    {
        auto *heading = plainLabel(text, objectName, m_list);
        heading->setStyleSheet(QStringLiteral("font-weight: 700; margin-top: 6px;"));
        m_listLayout->addWidget(heading);
    }

    void addRow(const TrackerStartRosterPlayer &player, bool starter)
    {
        auto *row = new QWidget(m_list);
        row->setObjectName(QStringLiteral("rosterRow_%1").arg(player.id));
        auto *rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 2, 0, 2);
        auto *check = new QCheckBox(row);
        check->setObjectName(QStringLiteral("rosterCheck_%1").arg(player.id));
        check->setText(QStringLiteral("№") + player.number + QStringLiteral(" · ") + player.name);
        check->setChecked(starter);
        check->setEnabled(!m_locked);
        rowLayout->addWidget(check);
        const bool ready = player.readyOnThisDevice || player.readyOnOtherDevice;
        auto *subtitle = plainLabel(player.readyOnThisDevice    ? QStringLiteral("Датчики на этом устройстве")
                                        : player.readyOnOtherDevice ? QStringLiteral("Датчики на другом устройстве")
                                                                    : QStringLiteral("Датчики пока не подключены"),
                                    QStringLiteral("rosterStatus_%1").arg(player.id), row);
        subtitle->setStyleSheet(ready ? QStringLiteral("color: #00A750;") : QStringLiteral("color: #94A3B8;"));
        rowLayout->addWidget(subtitle);
        m_listLayout->addWidget(row);
        const qint64 id = player.id;
        // The rebuild only schedules the old rows' deletion, so the sender outlives its signal.
        connect(check, &QCheckBox::toggled, this, [this, id](bool checked) { toggle(id, checked); });
    }

    void rebuild()
    {
        while (QLayoutItem *item = m_listLayout->takeAt(0)) {
            if (QWidget *widget = item->widget())
                widget->deleteLater();
            delete item;
        }
        int starters = 0;
        addHeading(QStringLiteral("Основной состав"), QStringLiteral("rosterStartersHeading"));
        for (const TrackerStartRosterPlayer &player : std::as_const(m_players)) {
            if (m_selection.contains(player.id)) {
                addRow(player, true);
                ++starters;
            }
        }
        if (starters == 0) {
            auto *empty = plainLabel(QStringLiteral("Выберите игроков из списка запаса."), QStringLiteral("rosterNoStarters"), m_list);
            empty->setStyleSheet(QStringLiteral("color: #94A3B8;"));
            m_listLayout->addWidget(empty);
        }
        addHeading(QStringLiteral("Запас"), QStringLiteral("rosterBenchHeading"));
        for (const TrackerStartRosterPlayer &player : std::as_const(m_players)) {
            if (!m_selection.contains(player.id))
                addRow(player, false);
        }
        m_listLayout->addStretch();
        m_counter->setText(QStringLiteral("Основной: %1 · запас: %2").arg(starters).arg(m_players.size() - starters));
        m_confirm->setEnabled(!m_selection.isEmpty());
    }

    bool m_locked;
    QList<TrackerStartRosterPlayer> m_players;
    QList<qint64> m_selection;
    QLabel *m_counter = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QPushButton *m_confirm = nullptr;
};

} // namespace

QCoro::Task<std::optional<QList<qint64>>> chooseTrackerStartRoster(QWidget *context, bool lockedByMatch,
                                                                   QList<TrackerStartRosterPlayer> players,
                                                                   QList<qint64> initialStarterIds,
                                                                   bool onRootNavigator)
{
    if (!context)
        co_return std::nullopt;
    auto *panel = new RosterPanel(lockedByMatch, std::move(players), std::move(initialStarterIds));
    const int windowHeight = context->window()->height();
    panel->setFixedHeight(qMax(200, qMin(windowHeight - screenMargin, dialogMaxHeight)));
    toolkit::ContentDialogOptions options;
    options.objectName = QStringLiteral("trackerStartRosterDialog");
    options.barrierDismissible = false;
    options.maxWidth = dialogWidth;
    QPointer<toolkit::ModalLayer> layer = toolkit::ContentDialog::open(context, panel, options);
    // A dialog opened from inside a full-screen host belongs to it: views in it ask the host.
    if (!onRootNavigator)
        TrackerFullscreenHost::markOpenedInside(layer);
    const QVariant result = co_await toolkit::ModalLayer::result(layer);
    if (result.typeId() != QMetaType::QVariantList)
        co_return std::nullopt;
    QList<qint64> starters;
    for (const QVariant &id : result.toList())
        starters.append(id.toLongLong());
    co_return starters;
}
