#include "widgets/page_title_bar.h"

#include "core/theme/app_typography.h"
#include "toolkit/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

PageTitleBar::PageTitleBar(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
{
    setObjectName(u"pageTitleBar"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 16, 8);
    auto *back = new QToolButton(this);
    back->setObjectName(u"pageBack"_s);
    back->setText(u"‹"_s);
    back->setToolTip(u"Назад"_s);
    back->setAutoRaise(true);
    layout->addWidget(back);
    m_title->setObjectName(u"pageTitle"_s);
    m_title->setTextFormat(Qt::PlainText);
    AppTypography::sectionTitle().applyTo(m_title);
    layout->addWidget(m_title, 1);
    connect(back, &QToolButton::clicked, this, [this] {
        if (auto *navigator = toolkit::Navigator::of(this))
            navigator->requestBack();
    });
}
