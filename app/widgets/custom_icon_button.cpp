#include "widgets/custom_icon_button.h"

#include "core/utils/pref_utils.h"
#include "core/utils/size_utils.h"
#include "widgets/kit_layout.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QVBoxLayout>

CustomIconButton::CustomIconButton(const Options &options, QWidget *parent)
    : QAbstractButton(parent)
    , m_options(options)
    , m_onTap(options.onTap)
{
    setObjectName(QStringLiteral("customIconButton"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(qRound(m_options.width), qRound(m_options.height));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_options.iconPadding);
    if (m_options.child) {
        m_options.child->setParent(this);
        m_options.child->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(m_options.child, 1);
    }

    // Qt draws a widget's shadow outside its box through an effect; the first shadow of
    // the decoration is the one shown.
    if (!m_options.decoration.boxShadow.isEmpty()) {
        const BoxShadow &shadow = m_options.decoration.boxShadow.constFirst();
        auto *effect = new QGraphicsDropShadowEffect(this);
        effect->setColor(shadow.color);
        effect->setOffset(shadow.offset);
        effect->setBlurRadius(shadow.blurRadius + shadow.spreadRadius);
        setGraphicsEffect(effect);
    }

    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
}

QSize CustomIconButton::sizeHint() const
{
    return QSize(qRound(m_options.width), qRound(m_options.height));
}

void CustomIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_options.decoration.paint(painter, QRectF(rect()));
    if (isDown()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 20));
        const qreal radius = qMin(m_options.decoration.borderRadius, qMin(width(), height()) / 2.0);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
}

void CustomIconButton::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    if (m_options.alignment)
        KitLayout::alignInParent(this, *m_options.alignment);
}

BoxDecoration IconButtonStyleHelper::fillPrimaryContainerTL24()
{
    const bool primary = PrefUtilsInstanceCompat::getThemeData() == ThemeHelper::primaryThemeName;
    return BoxDecoration{
        .color = primary ? QColor(0xFFFFFE) : appTheme().lightgraynightMode(),
        .borderRadius = ResponsiveExtension::h(24),
    };
}

BoxDecoration IconButtonStyleHelper::outlineBlack()
{
    const ColorScheme scheme = theme().colorScheme;
    QColor shadow = appTheme().black900();
    shadow.setAlphaF(0.08f);
    return BoxDecoration{
        .color = scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary,
        .borderRadius = ResponsiveExtension::h(20),
        .boxShadow = {BoxShadow{
            .color = shadow,
            .offset = QPointF(0, 4),
            .blurRadius = ResponsiveExtension::h(2),
            .spreadRadius = ResponsiveExtension::h(2),
        }},
    };
}

BoxDecoration IconButtonStyleHelper::fillGrayTL16()
{
    return BoxDecoration{
        .color = appTheme().gray100(),
        .borderRadius = ResponsiveExtension::h(16),
    };
}

BoxDecoration IconButtonStyleHelper::fillPrimary()
{
    return BoxDecoration{
        .color = theme().colorScheme.primary,
        .borderRadius = ResponsiveExtension::h(16),
    };
}
