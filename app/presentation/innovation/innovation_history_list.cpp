#include "presentation/innovation/innovation_history_list.h"

#include "core/theme/app_typography.h"

#include <QEvent>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

constexpr int rowHeight = 72;
constexpr int rowGap = 6;

QString badgeFor(InnovationKind kind)
{
    switch (kind) {
    case InnovationKind::Ai:
        return u"📈"_s;
    case InnovationKind::Ar:
        return u"🖌"_s;
    case InnovationKind::Plan:
        return u"📅"_s;
    case InnovationKind::Heatmap:
        return u"🗺"_s;
    }
    return {};
}

// A flat rounded card per entry: the history's icon, the title over the subtitle, a chevron.
// Painted rather than built from widgets, so a list of a thousand entries stays light.
class CardDelegate : public QStyledItemDelegate
{
public:
    CardDelegate(InnovationKind kind, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_badge(badgeFor(kind))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), rowHeight + rowGap};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(option.rect).adjusted(0, 0, 0, -rowGap);
        QPainterPath path;
        path.addRoundedRect(card, 12, 12);
        painter->fillPath(path, (option.state & QStyle::State_MouseOver) ? QColor(0xF3F4F6) : QColor(Qt::white));
        painter->setPen(QColor(0xE5E7EB));
        painter->drawPath(path);

        const QRectF icon(card.left() + 12, card.center().y() - 16, 32, 32);
        painter->setPen(QColor(0x7C3AED));
        painter->drawText(icon, Qt::AlignCenter, m_badge);

        const qreal textLeft = icon.right() + 12;
        const qreal textWidth = card.right() - 36 - textLeft;
        QFont titleFont = option.font;
        titleFont.setWeight(QFont::DemiBold);
        painter->setFont(titleFont);
        painter->setPen(QColor(AppTypography::ink));
        const QString title = QFontMetrics(titleFont).elidedText(index.data(Qt::DisplayRole).toString(),
                                                                  Qt::ElideRight, int(textWidth));
        painter->drawText(QRectF(textLeft, card.top() + 12, textWidth, 24), Qt::AlignLeft | Qt::AlignVCenter, title);
        painter->setFont(option.font);
        painter->setPen(QColor(AppTypography::muted));
        const QString subtitle = QFontMetrics(option.font).elidedText(
            index.data(InnovationRowsModel::SubtitleRole).toString(), Qt::ElideRight, int(textWidth));
        painter->drawText(QRectF(textLeft, card.top() + 36, textWidth, 24), Qt::AlignLeft | Qt::AlignVCenter,
                          subtitle);
        painter->drawText(QRectF(card.right() - 32, card.top(), 24, card.height()), Qt::AlignCenter, u"›"_s);
        painter->restore();
    }

private:
    QString m_badge;
};

} // namespace

InnovationRowsModel::InnovationRowsModel(InnovationKind kind, QObject *parent)
    : QAbstractListModel(parent)
    , m_kind(kind)
{
}

int InnovationRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant InnovationRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return row.title;
    if (role == SubtitleRole)
        return row.subtitle;
    return {};
}

void InnovationRowsModel::append(const QList<QCborMap> &records)
{
    if (records.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + records.size() - 1));
    for (const QCborMap &record : records) {
        m_records << record;
        m_rows << Row{innovation_texts::rowTitle(m_kind, record), innovation_texts::rowSubtitle(m_kind, record)};
    }
    endInsertRows();
}

void InnovationRowsModel::replace(const QList<QCborMap> &records)
{
    beginResetModel();
    m_records.clear();
    m_rows.clear();
    endResetModel();
    append(records);
}

InnovationHistoryList::InnovationHistoryList(InnovationKind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_model(new InnovationRowsModel(kind, this))
    , m_view(new QListView(this))
    , m_loadMore(new QPushButton(u"⌄  Загрузить ещё"_s, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);

    auto *refresh = new QToolButton(this);
    refresh->setObjectName(u"innovationRefresh"_s);
    refresh->setText(u"⟳"_s);
    refresh->setToolTip(u"Обновить"_s);
    refresh->setAutoRaise(true);
    layout->addWidget(refresh, 0, Qt::AlignRight);

    m_view->setObjectName(u"innovationList"_s);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new CardDelegate(kind, m_view));
    // Every card has the same height: the view lays out a long list without measuring it.
    m_view->setUniformItemSizes(true);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setMouseTracking(true);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->viewport()->installEventFilter(this);
    layout->addWidget(m_view, 1);

    m_loadMore->setObjectName(u"innovationLoadMore"_s);
    layout->addWidget(m_loadMore, 0, Qt::AlignHCenter);

    connect(refresh, &QToolButton::clicked, this, &InnovationHistoryList::refreshRequested);
    connect(m_loadMore, &QPushButton::clicked, this, &InnovationHistoryList::loadMoreRequested);
    connect(m_view, &QListView::clicked, this, [this](const QModelIndex &index) {
        Q_EMIT entryActivated(m_model->record(index.row()));
    });
}

void InnovationHistoryList::setHasMore(bool hasMore)
{
    m_hasMore = hasMore;
    m_loadMore->setVisible(hasMore);
}

bool InnovationHistoryList::eventFilter(QObject *watched, QEvent *event)
{
    // Scrolling up while already at the top is the desktop's pull to refresh.
    if (watched == m_view->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->angleDelta().y() > 0 && m_view->verticalScrollBar()->value() == 0)
            Q_EMIT refreshRequested();
    }
    return QWidget::eventFilter(watched, event);
}
