#include "presentation/sign_up_screen/widgets/sign_up_widgets.h"

#include "core/theme/app_typography.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include "widgets/unit_glyph.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace sign_up_screen_detail {

void paintGlyph(QPainter &painter, const QRectF &box, Glyph glyph, const QColor &color)
{
    painter.save();
    const UnitGlyph g(painter, box, color, 1.2, 0.08);
    const auto person = [&](qreal x, qreal top, qreal scale) {
        g.circle(x, top + 0.12 * scale, 0.11 * scale);
        g.shoulders(x, top + 0.32 * scale, 0.2 * scale, top + 0.62 * scale);
    };

    switch (glyph) {
    case Glyph::Football: {
        g.circle(0.5, 0.5, 0.4);
        QPolygonF patch;
        for (int corner = 0; corner < 5; ++corner) {
            const qreal angle = -M_PI / 2 + corner * 2 * M_PI / 5;
            const QPointF inner = g.at(0.5 + 0.15 * std::cos(angle), 0.5 + 0.15 * std::sin(angle));
            patch << inner;
            painter.drawLine(inner, g.at(0.5 + 0.4 * std::cos(angle), 0.5 + 0.4 * std::sin(angle)));
        }
        painter.drawPolygon(patch);
        break;
    }
    case Glyph::Whistle: {
        g.circle(0.36, 0.6, 0.22);
        QPainterPath mouth(g.at(0.5, 0.43));
        mouth.lineTo(g.at(0.9, 0.38));
        mouth.lineTo(g.at(0.9, 0.52));
        mouth.lineTo(g.at(0.58, 0.56));
        painter.drawPath(mouth);
        painter.drawLine(g.at(0.2, 0.22), g.at(0.3, 0.38));
        break;
    }
    case Glyph::Family:
        person(0.3, 0.12, 0.9);
        person(0.7, 0.12, 0.9);
        person(0.5, 0.46, 0.6);
        break;
    case Glyph::VerifiedUser: {
        QPainterPath shield(g.at(0.5, 0.08));
        shield.lineTo(g.at(0.86, 0.22));
        shield.lineTo(g.at(0.86, 0.48));
        shield.cubicTo(g.at(0.86, 0.72), g.at(0.68, 0.86), g.at(0.5, 0.94));
        shield.cubicTo(g.at(0.32, 0.86), g.at(0.14, 0.72), g.at(0.14, 0.48));
        shield.lineTo(g.at(0.14, 0.22));
        shield.closeSubpath();
        painter.drawPath(shield);
        QPainterPath tick(g.at(0.34, 0.5));
        tick.lineTo(g.at(0.46, 0.62));
        tick.lineTo(g.at(0.67, 0.4));
        painter.drawPath(tick);
        break;
    }
    case Glyph::Organisation:
        painter.drawRect(g.rect(0.16, 0.14, 0.6, 0.88));
        painter.drawRect(g.rect(0.6, 0.42, 0.86, 0.88));
        for (const qreal y : {0.3, 0.5, 0.68}) {
            painter.drawPoint(g.at(0.3, y));
            painter.drawPoint(g.at(0.46, y));
        }
        painter.drawPoint(g.at(0.73, 0.6));
        painter.drawPoint(g.at(0.73, 0.75));
        break;
    case Glyph::ChevronRight:
        painter.drawPolyline(QPolygonF{g.at(0.38, 0.22), g.at(0.66, 0.5), g.at(0.38, 0.78)});
        break;
    case Glyph::Groups:
        person(0.5, 0.14, 0.9);
        person(0.18, 0.3, 0.62);
        person(0.82, 0.3, 0.62);
        break;
    case Glyph::Calendar:
        painter.drawRoundedRect(g.rect(0.12, 0.2, 0.88, 0.88), 0.08 * g.side(), 0.08 * g.side());
        painter.drawLine(g.at(0.12, 0.4), g.at(0.88, 0.4));
        painter.drawLine(g.at(0.32, 0.1), g.at(0.32, 0.28));
        painter.drawLine(g.at(0.68, 0.1), g.at(0.68, 0.28));
        painter.drawPoint(g.at(0.34, 0.6));
        painter.drawPoint(g.at(0.5, 0.6));
        painter.drawPoint(g.at(0.66, 0.6));
        painter.drawPoint(g.at(0.34, 0.74));
        break;
    case Glyph::Statistics:
        painter.drawLine(g.at(0.1, 0.88), g.at(0.9, 0.88));
        painter.drawLine(g.at(0.25, 0.88), g.at(0.25, 0.6));
        painter.drawLine(g.at(0.5, 0.88), g.at(0.5, 0.3));
        painter.drawLine(g.at(0.75, 0.88), g.at(0.75, 0.46));
        painter.drawPolyline(QPolygonF{g.at(0.15, 0.42), g.at(0.42, 0.2), g.at(0.6, 0.3), g.at(0.88, 0.12)});
        break;
    case Glyph::Eye:
    case Glyph::EyeOff: {
        QPainterPath lid(g.at(0.05, 0.5));
        lid.quadTo(g.at(0.5, 0.08), g.at(0.95, 0.5));
        lid.quadTo(g.at(0.5, 0.92), g.at(0.05, 0.5));
        painter.drawPath(lid);
        g.circle(0.5, 0.5, 0.14);
        if (glyph == Glyph::EyeOff)
            painter.drawLine(g.at(0.12, 0.12), g.at(0.88, 0.88));
        break;
    }
    case Glyph::Close:
        painter.drawLine(g.at(0.24, 0.24), g.at(0.76, 0.76));
        painter.drawLine(g.at(0.76, 0.24), g.at(0.24, 0.76));
        break;
    case Glyph::ArrowDown:
        painter.drawPolyline(QPolygonF{g.at(0.24, 0.38), g.at(0.5, 0.64), g.at(0.76, 0.38)});
        break;
    }
    painter.restore();
}

QIcon glyphIcon(Glyph glyph, const QColor &color)
{
    QPixmap pixmap(48, 48);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintGlyph(painter, QRectF(2, 2, 20, 20), glyph, color);
    return QIcon(pixmap);
}

GlyphBadge::GlyphBadge(Glyph glyph, int side, QWidget *parent)
    : GlyphBadge(glyph, side, Look(), parent)
{
}

GlyphBadge::GlyphBadge(Glyph glyph, int side, const Look &look, QWidget *parent)
    : QWidget(parent)
    , m_glyph(glyph)
    , m_look(look)
{
    setFixedSize(side, side);
}

void GlyphBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = 0.25 * width();
    painter.setPen(m_look.border.isValid() ? QPen(m_look.border, 1) : QPen(Qt::NoPen));
    painter.setBrush(m_look.fill);
    painter.drawRoundedRect(box, radius, radius);
    const qreal glyphSide = m_look.glyphShare * width();
    paintGlyph(painter, QRectF(box.center() - QPointF(glyphSide / 2, glyphSide / 2), QSizeF(glyphSide, glyphSide)),
               m_glyph, m_look.glyph);
}

QWidget *brand(bool compact)
{
    auto *row = new QWidget();
    row->setObjectName(QStringLiteral("signUpBrand"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new GlyphBadge(Glyph::Football, compact ? 34 : 40));
    TextStyle wordMark = AppTypography::screenTitle(QColor(AppTypography::ink), compact ? 0.92 : 1);
    wordMark.height = 1;
    wordMark.letterSpacing = 0.15;
    auto *name = styledLabel(QStringLiteral("VELMORANDA"), wordMark);
    name->setWordWrap(false);
    layout->addWidget(name);
    layout->addStretch(1);
    return row;
}

QFrame *divider(Qt::Orientation orientation)
{
    return account_widgets::divider(orientation, QStringLiteral("signUpDivider"));
}

QIcon passwordEyeIcon(bool hidden)
{
    return glyphIcon(hidden ? Glyph::Eye : Glyph::EyeOff, QColor(AppTypography::muted));
}

ClickableFrame::ClickableFrame(std::function<void()> onClick, QWidget *parent)
    : QFrame(parent)
    , m_onClick(std::move(onClick))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ClickableFrame::mousePressEvent(QMouseEvent *event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

void ClickableFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
        m_onClick();
}

void ClickableFrame::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        && m_onClick) {
        m_onClick();
        return;
    }
    QFrame::keyPressEvent(event);
}

FormButton::FormButton(const QString &text, int height, QWidget *parent)
    : QPushButton(text, parent)
{
    setFixedHeight(height);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(AppTypography::actionStrong().font(font()));
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: #FFFFFF; border: none; border-radius: 12px; }"
                                 "QPushButton:hover { background: %2; }"
                                 "QPushButton:pressed { background: %3; }")
                      .arg(accent.name(), accent.lighter(112).name(), accent.darker(115).name()));
}

ConsentRow::ConsentRow(const QString &objectName, toolkit::Observable<bool> *accepted,
                       std::function<void(const QString &)> onLink, QWidget *parent)
    : LinkedCheckRow(10, std::move(onLink), parent)
    , m_accepted(accepted)
{
    setObjectName(objectName);
    box()->setObjectName(objectName + QStringLiteral("Check"));
    box()->setFixedSize(22, 22);
    text()->setObjectName(objectName + QStringLiteral("Text"));

    const QString grey = QColor(AppTypography::muted).name();
    const QString link = QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:none\">%3</a>");
    text()->setText(QStringLiteral("<p style=\"line-height:142%; color:%1\">Я согласен с ").arg(grey)
                    + link.arg(QStringLiteral("terms"), accent.name(), QStringLiteral("Условиями использования"))
                    + QStringLiteral(" и ")
                    + link.arg(QStringLiteral("privacy"), accent.name(), QStringLiteral("Политикой конфиденциальности"))
                    + QStringLiteral(".</p>"));
    text()->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    AppTypography::captionMedium().applyTo(text());
    connect(box(), &QCheckBox::clicked, this, [this](bool checked) {
        if (m_accepted)
            m_accepted->set(checked);
        else
            refresh();
    });
    connect(m_accepted, &toolkit::ObservableNotifier::changed, this, [this] { refresh(); });
    refresh();
}

void ConsentRow::refresh()
{
    box()->setChecked(m_accepted && m_accepted->value());
}

void ConsentRow::toggle()
{
    if (m_accepted)
        m_accepted->set(!m_accepted->value());
}

QString pageStyleSheet()
{
    return QStringLiteral(
               "#signUpPage { background: %1; }"
               "#signUpScroll, #signUpFormScroll, #clubFormScroll { border: none; background: transparent; }"
               "#signUpFormScroll > QWidget, #clubFormScroll > QWidget, #signUpFormScroll > QWidget > QWidget,"
               " #clubFormScroll > QWidget > QWidget { background: transparent; }"
               "#signUpCard, #clubDialogCard { background: #FFFFFF; border: 1px solid %2; border-radius: 18px; }"
               "#signUpIntroPane { background: #FFFFFF; border: none; border-top-left-radius: 18px;"
               " border-bottom-left-radius: 18px; }"
               "#clubInfoPane { background: %1; border: none; border-top-left-radius: 18px;"
               " border-bottom-left-radius: 18px; }"
               "#signUpDivider { background: %2; border: none; }"
               "QLineEdit, QPlainTextEdit { background: %3; border: 1px solid %4; border-radius: 12px;"
               " padding: 0 12px; }"
               "QPlainTextEdit { padding: 8px 8px; }"
               "QLineEdit:focus, QPlainTextEdit:focus { border-color: %5; }"
               "QLineEdit[error=\"true\"], QPlainTextEdit[error=\"true\"] { border-color: %6; }"
               "QComboBox#signUpRoleDropdown { background: %3; border: 1px solid %4; border-radius: 12px;"
               " padding: 0 12px; min-height: 44px; }"
               "QComboBox#signUpRoleDropdown:focus { border-color: %5; }"
               "QComboBox#signUpRoleDropdown::drop-down { border: none; width: 32px; }"
               "#signUpParentHint { background: %7; border: 1px solid %4; border-radius: 12px; }"
               "#signUpClubBanner { background: #F8FAF9; border: 1px solid %2; border-radius: 14px; }"
               "#signUpClubBanner:hover, #signUpClubBanner:focus { border-color: %4; }"
               "QPushButton#signUpLoginLink { border: none; background: transparent; padding: 0 2px; color: %5; }"
               "QToolButton#clubDialogClose { border: none; background: transparent; border-radius: 8px; }"
               "QToolButton#clubDialogClose:hover { background: %1; }")
        .arg(pageGrey.name(), hairline.name(), fieldFill.name(), lightAccent.name(), accent.name(), errorRed.name(),
             paleAccent.name());
}

} // namespace sign_up_screen_detail
