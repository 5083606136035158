#include "widgets/base_button.h"

#include "core/utils/size_utils.h"
#include "theme/app_decoration.h"
#include "widgets/kit_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

QString rgba(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QString px(qreal value)
{
    return QString::number(qMax<qreal>(0, value), 'f', 2) + QStringLiteral("px");
}

} // namespace

BaseButton::BaseButton(Kind kind, const QString &text, const Options &options, QWidget *parent)
    : QPushButton(text, parent)
    , m_kind(kind)
    , m_options(options)
    , m_onPressed(options.onPressed)
{
    m_row = new QHBoxLayout(this);
    m_row->setSpacing(0);
    m_row->addStretch(1);
    if (m_options.leftIcon) {
        m_options.leftIcon->setParent(this);
        m_options.leftIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (m_kind == Kind::elevated)
            m_row->addWidget(m_options.leftIcon, 0, Qt::AlignVCenter);
        else
            m_options.leftIcon->hide(); // outlined buttons show no icon; it is still ours to free
    }
    m_label = new QLabel(text, this);
    m_label->setObjectName(QStringLiteral("buttonLabel"));
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->addWidget(m_label, 0, Qt::AlignVCenter);
    m_row->addStretch(1);

    connect(this, &QPushButton::clicked, this, [this] {
        if (m_onPressed)
            m_onPressed();
    });
    build();
}

BaseButton::~BaseButton() = default;

ButtonStyle BaseButton::effectiveStyle() const
{
    const ThemeData data = theme();
    const ButtonStyle base = m_kind == Kind::elevated ? data.elevatedButtonStyle : data.outlinedButtonStyle;
    return m_options.buttonStyle ? base.merge(*m_options.buttonStyle) : base;
}

TextStyle BaseButton::effectiveTextStyle() const
{
    if (m_options.buttonTextStyle)
        return *m_options.buttonTextStyle;
    return m_kind == Kind::elevated ? CustomTextStyles::titleMediumPrimaryContainer()
                                    : CustomTextStyles::titleMediumPrimaryBold();
}

void BaseButton::build()
{
    const ButtonStyle style = effectiveStyle();
    const QMargins margin = m_options.margin;
    const QMarginsF padding = style.padding.value_or(QMarginsF());
    const qreal border = style.borderColor ? style.borderWidth.value_or(1) : 0;
    m_row->setContentsMargins(qRound(margin.left() + padding.left() + border),
                              qRound(margin.top() + padding.top() + border),
                              qRound(margin.right() + padding.right() + border),
                              qRound(margin.bottom() + padding.bottom() + border));

    QString sheet = QStringLiteral("QPushButton { margin: %1px %2px %3px %4px; padding: 0px; border-radius: %5; ")
                        .arg(margin.top())
                        .arg(margin.right())
                        .arg(margin.bottom())
                        .arg(margin.left())
                        .arg(px(style.cornerRadius.value_or(0)));
    sheet += style.borderColor ? QStringLiteral("border: %1 solid %2; }").arg(px(border), rgba(*style.borderColor))
                               : QStringLiteral("border: none; }");
    if (style.backgroundColor) {
        const QColor background = *style.backgroundColor;
        sheet += QStringLiteral(" QPushButton:enabled { background-color: %1; }").arg(rgba(background));
        // The press shows as a light shade over the button.
        const QColor pressed = background.alpha() == 0 ? QColor(0, 0, 0, 20) : background.darker(112);
        sheet += QStringLiteral(" QPushButton:pressed { background-color: %1; }").arg(rgba(pressed));
    }
    // Disabled buttons keep the usual look of a disabled button: a faint fill.
    sheet += QStringLiteral(" QPushButton:disabled { background-color: rgba(0, 0, 0, 31); }");
    setStyleSheet(sheet);

    TextStyle textStyle = effectiveTextStyle();
    if (style.foregroundColor && !m_options.buttonTextStyle)
        textStyle = textStyle.withColor(*style.foregroundColor);
    textStyle.applyTo(m_label);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0, 0, 0, 97));
    m_label->setPalette(palette);

    const int height = qRound(m_options.height.value_or(ResponsiveExtension::v(56)));
    setFixedHeight(height + margin.top() + margin.bottom());
    if (m_options.width) {
        setFixedWidth(qRound(*m_options.width) + margin.left() + margin.right());
    } else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void BaseButton::paintEvent(QPaintEvent *)
{
    // The box only: the label and the icon are child widgets with their own styles.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);
}

void BaseButton::showEvent(QShowEvent *event)
{
    QPushButton::showEvent(event);
    if (m_options.alignment)
        KitLayout::alignInParent(this, *m_options.alignment);
}

void BaseButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        m_label->update();
}
