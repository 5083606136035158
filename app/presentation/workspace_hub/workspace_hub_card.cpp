#include "presentation/workspace_hub/workspace_hub_card.h"

#include "core/theme/app_typography.h"
#include "presentation/workspace_hub/workspace_hub_widgets.h"
#include "widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace workspace_hub_widgets {

namespace {

int imageSide(bool compact)
{
    return compact ? 50 : 56;
}

// A long subtitle stops after six lines on the narrow tile and four on the wide card.
int subtitleHeight(const QLabel *subtitle, bool compact)
{
    return subtitle->fontMetrics().lineSpacing() * (compact ? 6 : 4) + 4;
}

} // namespace

TapFrame::TapFrame(QWidget *parent)
    : QFrame(parent)
{
}

void TapFrame::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TapFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
    QFrame::mouseReleaseEvent(event);
}

CardHead::CardHead(const QString &imageUrl, bool circularImage, QWidget *parent)
    : TapFrame(parent)
    , m_imageUrl(imageUrl)
    , m_circularImage(circularImage)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    m_image = new IdentityImage(m_imageUrl, imageSide(false), m_circularImage);
    row->addWidget(m_image);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto *titleRow = new QHBoxLayout();
    m_title = plainLabel(QString());
    m_title->setObjectName(u"cardTitle"_s);
    AppTypography::custom(QColor(AppTypography::ink), 16, {.weight = 600}).applyTo(m_title);
    m_status = plainLabel(QString());
    m_status->hide();
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_status);
    m_subtitle = plainLabel(QString());
    m_subtitle->setObjectName(u"cardSubtitle"_s);
    m_subtitle->setWordWrap(true);
    AppTypography::custom(QColor(AppTypography::muted), 13).applyTo(m_subtitle);
    texts->addLayout(titleRow);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    setCompact(false);
}

void CardHead::setTrailing(QWidget *mark)
{
    layout()->addWidget(mark);
}

void CardHead::setCompact(bool compact)
{
    m_image->setSide(imageSide(compact));
    m_subtitle->setMaximumHeight(subtitleHeight(m_subtitle, compact));
}

CardFrame::CardFrame(bool compact, QColor barColor, const QString &imageUrl, bool circularImage, QWidget *parent)
    : TapFrame(parent)
    , m_barColor(barColor)
    , m_column(new QVBoxLayout(this))
    , m_head(new CardHead(imageUrl, circularImage))
{
    setAttribute(Qt::WA_StyledBackground, false);
    m_column->setSpacing(10);
    m_column->addWidget(m_head);
    setCompact(compact);
}

void CardFrame::setBarColor(QColor color)
{
    m_barColor = color;
    update();
}

void CardFrame::setCompact(bool compact)
{
    m_compact = compact;
    setMinimumHeight(compact ? 96 : 112);
    m_column->setContentsMargins(compact ? 14 : 18, 14, 14, 14);
    m_head->setCompact(compact);
    update();
}

void CardFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_compact) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xF3, 0xF4, 0xF6));
        painter.drawRoundedRect(box, 14, 14);
        return;
    }
    painter.setPen(QPen(QColor(0xE6, 0xE8, 0xEC), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 12, 12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_barColor);
    painter.drawRoundedRect(QRectF(0, (height() - 64) / 2.0, 3, 64), 1.5, 1.5);
}

KeyEntry::KeyEntry(const QString &placeholder, const Names &names, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(thinDivider());
    m_prompt = plainLabel(QString());
    m_prompt->hide();
    column->addWidget(m_prompt);
    auto *row = new QHBoxLayout();
    m_field = new QLineEdit();
    m_field->setObjectName(names.field);
    m_field->setPlaceholderText(placeholder);
    m_field->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    m_field->setFixedHeight(42);
    m_button = new QPushButton(u"Активировать"_s);
    m_button->setObjectName(names.button);
    m_button->setFixedHeight(42);
    row->addWidget(m_field, 1);
    row->addWidget(m_button);
    column->addLayout(row);
    m_error = plainLabel(QString());
    m_error->setObjectName(names.error);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(u"color: %1;"_s.arg(red().name()));
    m_error->hide();
    column->addWidget(m_error);
    connect(m_field, &QLineEdit::returnPressed, this, &KeyEntry::submit);
    connect(m_button, &QPushButton::clicked, this, &KeyEntry::submit);
}

QString KeyEntry::key() const
{
    return m_field->text().trimmed();
}

void KeyEntry::clear()
{
    m_field->clear();
}

void KeyEntry::setPrompt(const QString &prompt)
{
    m_prompt->setText(prompt);
    m_prompt->setVisible(!prompt.isEmpty());
}

void KeyEntry::setBusy(bool busy)
{
    m_field->setEnabled(!busy);
    m_button->setEnabled(!busy);
    m_button->setText(busy ? u"…"_s : u"Активировать"_s);
}

void KeyEntry::showError(const QString &error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
}

void KeyEntry::setOnSubmit(std::function<void()> onSubmit)
{
    m_onSubmit = std::move(onSubmit);
}

void KeyEntry::submit()
{
    if (m_onSubmit)
        m_onSubmit();
}

QFrame *thinDivider()
{
    auto *line = new QFrame();
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: #E6E8EC; border: none;"_s);
    return line;
}

CardFrame *choiceCard(const HubCardData &data, bool compact, std::function<void()> onTap)
{
    auto *card = new CardFrame(compact, brandGreen(), data.imageUrl, data.circularImage);
    card->setOnTap(std::move(onTap));
    card->head()->title()->setText(data.title);
    card->head()->subtitle()->setText(data.subtitle);
    card->head()->setTrailing(new BrandDots(darkGreen(), 0.72));
    return card;
}

} // namespace workspace_hub_widgets
