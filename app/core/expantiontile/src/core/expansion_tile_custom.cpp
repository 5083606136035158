#include "core/expantiontile/src/core/expansion_tile_custom.h"

#include "theme/theme_helper.h"
#include "toolkit/clock.h"
#include "toolkit/page_state_store.h"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {

constexpr qint64 fullRunMs = 200;
constexpr auto frameInterval = 16ms;

// The ease-in curve every tile shares: slow out of rest, quick at the end.
qreal easeIn(qreal t)
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(1.0, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

QColor mix(const QColor &from, const QColor &to, qreal t)
{
    const auto channel = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

// The header's tap area: shows the press within its rounded corners.
class HeaderButton : public QAbstractButton
{
public:
    HeaderButton(qreal radius, QWidget *parent)
        : QAbstractButton(parent)
        , m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!isDown())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 20));
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }

private:
    qreal m_radius;
};

// The downward chevron, always in the palette's black900, turned by the tile's animation.
class ExpansionArrow : public QWidget
{
public:
    explicit ExpansionArrow(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("expansionTileArrow"));
        setFixedSize(24, 24);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setTurns(qreal turns)
    {
        m_turns = turns;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(m_turns * 360.0);
        QPen pen(PrimaryColors().black900(), 2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        const QPointF chevron[] = {{-6, -3}, {0, 3}, {6, -3}};
        painter.drawPolyline(chevron, 3);
    }

private:
    qreal m_turns = 0;
};

} // namespace

ExpansionTileCustom::ExpansionTileCustom(ExpansionTileItem values, QWidget *parent)
    : QWidget(parent)
    , m_values(std::move(values))
    , m_frames(toolkit::Clock::instance().createTimer(this))
{
    setObjectName(QStringLiteral("expansionTile"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new HeaderButton(m_values.borderRadius, this);
    header->setObjectName(QStringLiteral("expansionTileHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 16, 8);
    m_title = new QLabel(m_values.title, header);
    m_title->setObjectName(QStringLiteral("expansionTileTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_title, 1);
    m_arrow = new ExpansionArrow(header);
    row->addWidget(m_arrow, 0, Qt::AlignVCenter);
    connect(header, &QAbstractButton::clicked, this, &ExpansionTileCustom::toggle);
    m_header = header;
    column->addWidget(header);

    m_childrenClip = new QWidget(this);
    m_childrenClip->setObjectName(QStringLiteral("expansionTileClip"));
    m_childrenClip->setFixedHeight(0);
    column->addWidget(m_childrenClip);

    m_frames->setSingleShot(false);
    connect(m_frames, &toolkit::ClockTimer::timeout, this, &ExpansionTileCustom::step);
    readThemeColors();
    apply();
}

ExpansionTileCustom::~ExpansionTileCustom()
{
    m_frames->stop();
}

qreal ExpansionTileCustom::heightFactor() const
{
    return easeIn(m_value);
}

qreal ExpansionTileCustom::iconTurns() const
{
    return 0.5 * easeIn(m_value);
}

QColor ExpansionTileCustom::headerColor() const
{
    return mix(m_headerRange.begin, m_headerRange.end, easeIn(m_value));
}

QColor ExpansionTileCustom::iconColor() const
{
    return mix(m_iconRange.begin, m_iconRange.end, easeIn(m_value));
}

void ExpansionTileCustom::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The identifier is only whole once the tile sits in its page, so the page is asked on
    // the first show rather than at construction.
    if (!m_restored) {
        m_restored = true;
        restoreFromPage();
    }
}

void ExpansionTileCustom::restoreFromPage()
{
    const auto *store = toolkit::PageStateStore::of(this);
    if (!store || !store->read(this).toBool())
        return;
    m_expanded = true;
    m_value = 1;
    buildChildren();
    apply();
}

void ExpansionTileCustom::toggle()
{
    m_expanded = !m_expanded;
    if (m_expanded)
        buildChildren();
    runTo(m_expanded ? 1 : 0);
    if (auto *store = toolkit::PageStateStore::of(this))
        store->write(this, m_expanded);
    Q_EMIT expansionChanged(m_expanded);
}

void ExpansionTileCustom::runTo(qreal target)
{
    m_runFrom = m_value;
    m_runTarget = target;
    m_runStartMs = toolkit::Clock::instance().elapsedMs();
    m_frames->start(frameInterval);
}

void ExpansionTileCustom::step()
{
    // A run from part way takes its share of the full time, as a reversed run does.
    const qreal span = std::abs(m_runTarget - m_runFrom) * fullRunMs;
    const qreal elapsed = qreal(toolkit::Clock::instance().elapsedMs() - m_runStartMs);
    const qreal progress = span <= 0 ? 1.0 : std::min(1.0, elapsed / span);
    m_value = m_runFrom + (m_runTarget - m_runFrom) * progress;
    if (progress >= 1.0) {
        m_frames->stop();
        if (!m_expanded)
            dropChildren();
    }
    apply();
}

void ExpansionTileCustom::apply()
{
    static_cast<ExpansionArrow *>(m_arrow)->setTurns(iconTurns());
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, headerColor());
    m_title->setPalette(palette);
    placeChildren();
}

void ExpansionTileCustom::buildChildren()
{
    if (m_childrenBlock)
        return;
    m_childrenBlock = new QWidget(m_childrenClip);
    m_childrenBlock->setObjectName(QStringLiteral("expansionTileChildren"));
    auto *column = new QVBoxLayout(m_childrenBlock);
    column->setContentsMargins(m_values.childrenPadding);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    if (m_values.children) {
        for (QWidget *child : m_values.children())
            column->addWidget(child, 0, Qt::AlignLeft);
    }
    m_childrenBlock->show();
}

void ExpansionTileCustom::dropChildren()
{
    delete m_childrenBlock;
    m_childrenBlock = nullptr;
}

void ExpansionTileCustom::placeChildren()
{
    if (!m_childrenBlock) {
        m_childrenClip->setFixedHeight(0);
        return;
    }
    const int width = m_childrenClip->width();
    const int natural = m_childrenBlock->hasHeightForWidth() ? m_childrenBlock->heightForWidth(width)
                                                             : m_childrenBlock->sizeHint().height();
    // Anchored at the top left: the clip shows the block's top part as it grows.
    m_childrenBlock->setGeometry(0, 0, width, natural);
    m_childrenClip->setFixedHeight(qRound(heightFactor() * natural));
}

void ExpansionTileCustom::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_values.decoration.paint(painter, QRectF(rect()));
}

void ExpansionTileCustom::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const qreal radius = m_values.decoration.borderRadius;
    if (radius > 0) {
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()), radius, radius);
        setMask(QRegion(outline.toFillPolygon().toPolygon()));
    }
    placeChildren();
}

void ExpansionTileCustom::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        readThemeColors();
        apply();
    }
}

void ExpansionTileCustom::readThemeColors()
{
    const ThemeData theme = ThemeHelper().getThemeData();
    const QColor collapsedText = theme.textTheme.titleMedium.color.value_or(palette().color(QPalette::WindowText));
    m_headerRange = {collapsedText, theme.colorScheme.primary};
    m_iconRange = {theme.radioUnselectedColor, m_values.iconColor};
}
