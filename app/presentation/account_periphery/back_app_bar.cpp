#include "presentation/account_periphery/back_app_bar.h"

#include "toolkit/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

BackAppBar::BackAppBar(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 16, 8);
    auto *back = new QToolButton(this);
    back->setObjectName(QStringLiteral("appBarBack"));
    back->setArrowType(Qt::LeftArrow);
    back->setAutoRaise(true);
    back->setAccessibleName(QStringLiteral("Назад"));
    connect(back, &QToolButton::clicked, this, [this] {
        if (auto *navigator = toolkit::Navigator::of(this))
            navigator->requestBack();
    });
    auto *label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("appBarTitle"));
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setWeight(QFont::Black);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    layout->addWidget(back);
    layout->addWidget(label, 1);
}
