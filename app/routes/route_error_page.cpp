#include "routes/route_error_page.h"

#include <QLabel>
#include <QVBoxLayout>

RouteErrorPage::RouteErrorPage(const QString &title, const QString &message, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("routeErrorPage"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("routeErrorTitle"));
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    heading->setFont(font);
    layout->addWidget(heading);
    auto *body = new QLabel(message, this);
    body->setObjectName(QStringLiteral("routeErrorMessage"));
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    layout->addWidget(body, 1);
}
