#include "widgets/custom_search_view.h"

#include "core/utils/image_constant.h"
#include "core/utils/size_utils.h"
#include "theme/app_decoration.h"
#include "widgets/custom_image_view.h"
#include "widgets/input_decorator.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CustomSearchView::CustomSearchView(QWidget *parent)
    : CustomSearchView(Options(), parent)
{
}

CustomSearchView::CustomSearchView(const Options &options, QWidget *parent)
    : QWidget(parent)
    , m_onSubmitted(options.onSubmitted)
{
    setObjectName(QStringLiteral("customSearchView"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const PrimaryColors colors = appTheme();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_decorator = new InputDecorator(colors.textfieldFillColor(), ResponsiveExtension::h(16),
                                     InputDecorator::Borders{.focused = BorderSide{QColor(0x0E795D), 1}}, this);
    column->addWidget(m_decorator);

    auto *row = new QHBoxLayout(m_decorator);
    row->setContentsMargins(0, 0, qRound(ResponsiveExtension::h(18)), 0);
    row->setSpacing(0);

    const qreal iconSide = ResponsiveExtension::adaptSize(24);
    m_icon = new CustomImageView(ImageConstant::imgIcSearch,
                                 CustomImageView::Options{
                                     .height = iconSide,
                                     .width = iconSide,
                                     .margin = QMargins(qRound(ResponsiveExtension::h(16)),
                                                        qRound(ResponsiveExtension::v(16)),
                                                        qRound(ResponsiveExtension::h(12)),
                                                        qRound(ResponsiveExtension::v(16))),
                                 },
                                 m_decorator);
    m_icon->setObjectName(QStringLiteral("searchIcon"));
    m_icon->setMaximumHeight(qRound(ResponsiveExtension::v(56)));
    row->addWidget(m_icon, 0, Qt::AlignVCenter);

    m_lineEdit = new QLineEdit(m_decorator);
    m_lineEdit->setObjectName(QStringLiteral("searchEdit"));
    m_lineEdit->setFrame(false);
    m_lineEdit->setClearButtonEnabled(false);
    m_lineEdit->setPlaceholderText(options.hintText);
    m_lineEdit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0px; }"));
    m_lineEdit->setTextMargins(0, qRound(ResponsiveExtension::v(18)), 0, qRound(ResponsiveExtension::v(18)));
    theme().textTheme.bodyLarge.withColor(colors.black900()).applyTo(m_lineEdit);
    QPalette palette = m_lineEdit->palette();
    const QColor hint = CustomTextStyles::bodyLargeGray60001().color.value_or(QColor(0x7B7676));
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::PlaceholderText, hint);
    m_lineEdit->setPalette(palette);
    row->addWidget(m_lineEdit, 1);
    m_decorator->watch(m_lineEdit);

    connect(m_lineEdit, &QLineEdit::returnPressed, this, [this] {
        const QString text = m_lineEdit->text();
        if (m_onSubmitted)
            m_onSubmitted(text);
        Q_EMIT submitted(text);
    });
}

QString CustomSearchView::text() const
{
    return m_lineEdit->text();
}

void CustomSearchView::setText(const QString &text)
{
    m_lineEdit->setText(text);
}
