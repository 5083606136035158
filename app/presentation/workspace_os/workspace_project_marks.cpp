#include "presentation/workspace_os/workspace_project_marks.h"

#include "core/theme/app_typography.h"
#include "presentation/workspace_os/velmoranda_workspace_icon.h"
#include "presentation/workspace_os/workspace_project_palette.h"
#include "widgets/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;
namespace palette = WorkspaceProjectPalette;

namespace {

constexpr int dotSize = 6;
constexpr int dotGap = 4;

} // namespace

WorkspaceBrandDots::WorkspaceBrandDots(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(3 * dotSize + 2 * dotGap, dotSize);
}

void WorkspaceBrandDots::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(i == 1 ? palette::accentGreen : palette::paleGreen);
        painter.drawEllipse(QRectF(i * (dotSize + dotGap), 0, dotSize, dotSize));
    }
}

WorkspaceDotGridMark::WorkspaceDotGridMark(int size, QList<int> litDots, bool onCircle, QWidget *parent)
    : QWidget(parent)
    , m_lit(std::move(litDots))
    , m_onCircle(onCircle)
{
    setFixedSize(size, size);
}

void WorkspaceDotGridMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal side = width();
    if (m_onCircle) {
        painter.setBrush(palette::paleGreen.lighter(104));
        painter.drawEllipse(rect());
    }
    // The grid fills the middle half of a circle, most of a bare square.
    const qreal grid = m_onCircle ? side * 0.5 : side * 0.8;
    const qreal step = grid / 3;
    const qreal origin = (side - grid) / 2;
    const qreal radius = step * 0.32;
    for (int dot = 0; dot < 9; ++dot) {
        const QPointF centre(origin + step * (dot % 3 + 0.5), origin + step * (dot / 3 + 0.5));
        painter.setBrush(m_lit.contains(dot) ? palette::accentGreen : palette::paleGreen.darker(108));
        painter.drawEllipse(centre, radius, radius);
    }
}

WorkspaceProjectTile::WorkspaceProjectTile(QWidget *mark, const QString &title, const QString &description,
                                           bool brandDots, bool hover, QWidget *parent)
    : QAbstractButton(parent)
    , m_hoverEnabled(hover)
{
    setCursor(Qt::PointingHandCursor);
    setText(title);
    auto *row = new QHBoxLayout(this);
    mark->setParent(this);
    row->addWidget(mark);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto *titleLabel = new WorkspaceElidedLabel(title, this);
    titleLabel->setObjectName(u"tileTitle"_s);
    AppTypography::itemTitle().applyTo(titleLabel);
    titleRow->addWidget(titleLabel, 0);
    if (brandDots)
        titleRow->addWidget(new WorkspaceBrandDots(this), 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    auto *descriptionLabel = new WorkspaceElidedLabel(description, this);
    descriptionLabel->setObjectName(u"tileDescription"_s);
    AppTypography::caption().applyTo(descriptionLabel);
    texts->addWidget(descriptionLabel);
    row->addLayout(texts, 1);

    row->addWidget(new VelmorandaWorkspaceIcon(VelmorandaWorkspaceIconKind::chevronRight, 18, palette::muted,
                                               palette::accentGreen, this));
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCompact(false);

    if (m_hoverEnabled) {
        m_hoverAnimation = new QVariantAnimation(this);
        m_hoverAnimation->setDuration(120);
        connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_hoverLevel = value.toReal();
            update();
        });
    }
}

void WorkspaceProjectTile::setCompact(bool compact)
{
    layout()->setContentsMargins(compact ? 10 : 16, compact ? 8 : 12, compact ? 10 : 16, compact ? 8 : 12);
    layout()->setSpacing(compact ? 10 : 14);
}

void WorkspaceProjectTile::paintEvent(QPaintEvent *)
{
    if (m_hoverLevel <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = palette::hoverGreen;
    tint.setAlphaF(float(m_hoverLevel));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 10, 10);
}

void WorkspaceProjectTile::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void WorkspaceProjectTile::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void WorkspaceProjectTile::setHovered(bool hovered)
{
    if (!m_hoverEnabled || hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_hoverAnimation->stop();
    m_hoverAnimation->setStartValue(m_hoverLevel);
    m_hoverAnimation->setEndValue(hovered ? 1.0 : 0.0);
    m_hoverAnimation->start();
}

WorkspaceElidedLabel::WorkspaceElidedLabel(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void WorkspaceElidedLabel::setText(const QString &text)
{
    m_text = text;
    updateGeometry();
    update();
}

QSize WorkspaceElidedLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_text) + 2, fontMetrics().height()};
}

QSize WorkspaceElidedLabel::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

void WorkspaceElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // Drawn as plain text: names come from the server.
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
}

namespace workspace_project_parts {

QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: %1; border: none;"_s.arg(palette::rule.name()));
    return line;
}

QWidget *footer(const QString &count, const QString &mark, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(rule(bar));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 16, 0);
    row->addWidget(plainLabel(count, AppTypography::menuGroup(palette::muted), bar));
    row->addStretch();
    row->addWidget(plainLabel(mark, AppTypography::menuGroup(palette::muted), bar));
    column->addLayout(row, 1);
    bar->setFixedHeight(30);
    return bar;
}

QToolButton *backButton(const QString &objectName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(u"Назад"_s);
    button->setAutoRaise(true);
    button->setFixedSize(32, 32);
    auto *arrow = new VelmorandaWorkspaceIcon(VelmorandaWorkspaceIconKind::back, 20, palette::ink,
                                              palette::accentGreen, button);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrow->move(6, 6);
    return button;
}

void applyHeaderMode(QWidget *header, bool compact, int fullHeight)
{
    header->setFixedHeight(compact ? 62 : fullHeight);
    header->layout()->setContentsMargins(compact ? 8 : 14, 0, compact ? 10 : 18, 0);
    header->layout()->setSpacing(compact ? 8 : 12);
}

FolderList folderList(QWidget *parent)
{
    FolderList list;
    list.scroll = new QScrollArea(parent);
    list.scroll->setFrameShape(QFrame::NoFrame);
    list.scroll->setWidgetResizable(true);
    list.body = new QWidget(list.scroll);
    list.rows = new QVBoxLayout(list.body);
    list.rows->setContentsMargins(0, 8, 0, 8);
    list.rows->setSpacing(0);
    return list;
}

} // namespace workspace_project_parts
