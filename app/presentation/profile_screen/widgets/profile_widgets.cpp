#include "presentation/profile_screen/widgets/profile_widgets.h"

#include "core/theme/app_typography.h"
#include "presentation/profile_screen/controller/profile_controller.h"
#include "presentation/profile_screen/widgets/profile_palette.h"
#include "toolkit/dialogs.h"
#include "toolkit/navigator.h"
#include "toolkit/snack_bar.h"

#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

namespace profile_screen_detail {

namespace {

const QColor hairline(0xE6, 0xE8, 0xEC);

} // namespace

QLabel *styledLabel(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    style.applyTo(label);
    return label;
}

ProfileCard::ProfileCard(qreal radius, bool shadow, QWidget *parent)
    : QFrame(parent)
    , m_column(new QVBoxLayout(this))
{
    m_decoration.color = QColor(Qt::white);
    m_decoration.borderRadius = radius;
    m_decoration.border = BorderSide{hairline, 1};
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(12);
    if (shadow) {
        const BoxShadow look = ProfilePalette::cardShadow();
        m_decoration.boxShadow = {look};
        auto *effect = new QGraphicsDropShadowEffect(this);
        effect->setColor(look.color);
        effect->setOffset(look.offset);
        effect->setBlurRadius(look.blurRadius);
        setGraphicsEffect(effect);
    }
}

void ProfileCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_decoration.paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

ElidedLabel::ElidedLabel(const QString &text, int maxLines, QWidget *parent)
    : QLabel(text, parent)
    , m_maxLines(qMax(1, maxLines))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (m_maxLines > 1) {
        QSizePolicy policy = sizePolicy();
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
}

int ElidedLabel::lineCountFor(int width) const
{
    if (m_maxLines == 1 || width <= 0)
        return 1;
    QTextLayout layout(text(), font());
    layout.beginLayout();
    int lines = 0;
    while (lines < m_maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return qMax(1, lines);
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int natural = metrics.horizontalAdvance(text()) + 2;
    const int width = qMin(natural, maximumWidth());
    return QSize(width, metrics.height() * (m_maxLines > 1 ? lineCountFor(width) : 1));
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(qMin(metrics.horizontalAdvance(QStringLiteral("W…")), maximumWidth()), metrics.height());
}

int ElidedLabel::heightForWidth(int width) const
{
    return QFontMetrics(font()).height() * lineCountFor(width);
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int width = contentsRect().width();
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;

    QTextLayout layout(text(), font());
    layout.beginLayout();
    QStringList lines;
    int lastStart = 0;
    while (lines.size() < m_maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lastStart = line.textStart();
        lines << text().mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (lines.isEmpty())
        return;
    // The last line shown carries the rest of the text, cut with an ellipsis where it overflows.
    lines.last() = metrics.elidedText(text().mid(lastStart).simplified(), Qt::ElideRight, width);
    int y = contentsRect().top();
    const int blockHeight = metrics.height() * lines.size();
    if (alignment() & Qt::AlignVCenter)
        y += (contentsRect().height() - blockHeight) / 2;
    for (const QString &line : std::as_const(lines)) {
        painter.drawText(QRect(contentsRect().left(), y, width, metrics.height()),
                         int(horizontal ? horizontal : Qt::AlignLeft) | Qt::AlignVCenter, line.trimmed());
        y += metrics.height();
    }
}

TapTile::TapTile(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize TapTile::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QSize(120, 44);
}

QSize TapTile::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QSize(60, 44);
}

void TapTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_fill;
    if (isDown() && fill.alpha() > 0)
        fill = fill.darker(104);
    else if (isDown())
        fill = QColor(0, 0, 0, 10);
    painter.setPen(m_border.alpha() > 0 ? QPen(m_border, 1) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    if (!isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 110));
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }
}

IconBox::IconBox(ProfileGlyph glyph, const QColor &iconColor, const QColor &background, const QColor &border,
                 int side, QWidget *parent)
    : QFrame(parent)
    , m_glyph(new ProfileGlyphView(glyph, iconColor, qRound(side * 0.5), this))
    , m_background(background)
    , m_border(border)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_glyph, 0, Qt::AlignCenter);
}

QColor IconBox::iconColor() const
{
    return m_glyph->color();
}

void IconBox::setColors(const QColor &iconColor, const QColor &background, const QColor &border)
{
    m_glyph->setColor(iconColor);
    m_background = background;
    m_border = border;
    update();
}

void IconBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_border.alpha() > 0 ? QPen(m_border, 1) : Qt::NoPen);
    painter.setBrush(m_background);
    const qreal radius = width() * 0.3;
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

Pill::Pill(const QString &text, const QColor &foreground, const QColor &background, int maxTextWidth, QWidget *parent)
    : QFrame(parent)
    , m_label(new ElidedLabel(text, 1, this))
    , m_background(background)
{
    AppTypography::captionMedium(foreground).applyTo(m_label);
    m_label->setMaximumWidth(maxTextWidth);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 4);
    layout->addWidget(m_label);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString Pill::text() const
{
    return m_label->text();
}

void Pill::setText(const QString &text)
{
    m_label->setText(text);
    m_label->updateGeometry();
}

void Pill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
}

QWidget *dangerIconBadge(ProfileGlyph glyph)
{
    const QColor red(ProfilePalette::red);
    return new IconBox(glyph, red, ProfilePalette::softFor(red), Qt::transparent, 38);
}

DeleteAccountSheet::DeleteAccountSheet(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("deleteAccountSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Удалить аккаунт?"));
    setStyleSheet(QStringLiteral(
        "#deleteAccountSheet { background: #FFFFFF; border-top-left-radius: 24px; border-top-right-radius: 24px; }"
        "#deleteAccountSheet QPushButton { min-height: 40px; border-radius: 12px; padding: 0 16px; }"
        "#deleteAccountCancel { background: #F1F3F5; color: #1F2937; border: none; }"
        "#deleteAccountSubmit { background: #DC2626; color: #FFFFFF; border: none; }"
        "#deleteAccountSubmit:disabled { background: rgba(220, 38, 38, 89); }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 16);
    layout->setSpacing(12);

    auto *handle = new QFrame(this);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: #D1D5DB; border-radius: 2px;"));
    layout->addWidget(handle, 0, Qt::AlignHCenter);
    layout->addWidget(dangerIconBadge(ProfileGlyph::Warning));

    auto *title = new QLabel(QStringLiteral("Удалить аккаунт?"), this);
    title->setObjectName(QStringLiteral("deleteAccountTitle"));
    AppTypography::sectionTitle().applyTo(title);
    layout->addWidget(title);
    auto *text = new QLabel(
        QStringLiteral("Это действие необратимо. Профиль и связанные данные будут удалены навсегда."), this);
    text->setWordWrap(true);
    AppTypography::body(QColor(AppTypography::muted)).applyTo(text);
    layout->addWidget(text);

    m_row = new QWidget(this);
    m_row->setObjectName(QStringLiteral("deleteAccountConfirmRow"));
    m_row->setCursor(Qt::PointingHandCursor);
    m_row->installEventFilter(this);
    auto *rowLayout = new QHBoxLayout(m_row);
    rowLayout->setContentsMargins(0, 4, 0, 4);
    rowLayout->setSpacing(8);
    m_box = new QCheckBox(m_row);
    m_box->setObjectName(QStringLiteral("deleteAccountConfirm"));
    m_box->setStyleSheet(QStringLiteral("QCheckBox::indicator:checked { background: #DC2626; border-radius: 3px; }"));
    auto *rowText = new QLabel(QStringLiteral("Я понимаю последствия и хочу удалить аккаунт навсегда."), m_row);
    rowText->setObjectName(QStringLiteral("deleteAccountConfirmText"));
    rowText->setWordWrap(true);
    AppTypography::secondaryMedium(QColor(AppTypography::ink)).applyTo(rowText);
    rowLayout->addWidget(m_box, 0, Qt::AlignTop);
    rowLayout->addWidget(rowText, 1);
    layout->addWidget(m_row);
    connect(m_box, &QCheckBox::clicked, this, [this](bool checked) { setConfirmed(checked); });

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("deleteAccountCancel"));
    m_delete = new QPushButton(QStringLiteral("Удалить"), this);
    m_delete->setObjectName(QStringLiteral("deleteAccountSubmit"));
    buttons->addWidget(cancel, 1);
    buttons->addWidget(m_delete, 1);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (m_confirmed)
            accept();
    });
    setConfirmed(false);
}

void DeleteAccountSheet::setConfirmed(bool confirmed)
{
    m_confirmed = confirmed;
    m_box->setChecked(confirmed);
    m_delete->setEnabled(confirmed);
}

bool DeleteAccountSheet::eventFilter(QObject *watched, QEvent *event)
{
    // A tap anywhere on the row flips the confirmation; the box itself reports its own state.
    if (watched == m_row && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_row->childAt(mouse->position().toPoint()) != m_box) {
            setConfirmed(!m_confirmed);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DeleteAccountSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    place();
}

void DeleteAccountSheet::place()
{
    QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
    if (!window)
        return;
    const int width = qMin(window->width(), 560);
    setFixedWidth(width);
    adjustSize();
    const QPoint topLeft = window->mapToGlobal(QPoint((window->width() - width) / 2, window->height() - height()));
    move(topLeft);
}

QCoro::Task<bool> DeleteAccountSheet::ask(QWidget *parent)
{
    // The sheet is deleted only after its answer was taken: deleting it on close could drop
    // the queued answer together with the sheet.
    QPointer<QDialog> sheet = new DeleteAccountSheet(parent);
    sheet->open();
    const int result = co_await qCoro(sheet.data(), &QDialog::finished);
    if (sheet)
        sheet->deleteLater();
    co_return result == QDialog::Accepted;
}

QCoro::Task<> confirmLogout(QWidget *page, bool *asked)
{
    if (*asked)
        co_return;
    QPointer guard(page);
    *asked = true;
    toolkit::ConfirmOptions options;
    options.title = QStringLiteral("Выйти из аккаунта?");
    options.text = QStringLiteral("После выхода потребуется снова войти в приложение.");
    options.confirmText = QStringLiteral("Выйти");
    options.cancelText = QStringLiteral("Отмена");
    options.destructive = true;
    const bool confirmed = co_await toolkit::Dialogs::confirm(page, options);
    // The flag lives in the page: it is touched only while the page is there.
    if (!guard)
        co_return;
    *asked = false;
    if (!confirmed)
        co_return;
    if (!ProfileController::clearLocalAuth()) {
        toolkit::SnackBar::show(page, QStringLiteral("Ошибка"),
                                QStringLiteral("Не удалось завершить сеанс на этом устройстве."));
        co_return;
    }
    if (auto *navigator = toolkit::Navigator::of(page))
        navigator->offAllNamed(QStringLiteral("/login_screen"));
}

} // namespace profile_screen_detail
