#include "widgets/placeholder_page.h"

#include "toolkit/navigator.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(QString screenName, QString routeName, QVariant arguments, QWidget *parent)
    : QWidget(parent)
    , m_screenName(std::move(screenName))
    , m_routeName(std::move(routeName))
    , m_arguments(std::move(arguments))
{
    setObjectName(QStringLiteral("placeholderPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);

    auto *heading = new QLabel(QStringLiteral("Раздел «%1» ещё в разработке").arg(m_screenName), this);
    heading->setObjectName(QStringLiteral("placeholderHeading"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);

    auto *route = new QLabel(QStringLiteral("Маршрут: %1").arg(m_routeName), this);
    route->setObjectName(QStringLiteral("placeholderRoute"));
    route->setAlignment(Qt::AlignCenter);
    route->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(route);

    const QString described = describeArguments(m_arguments);
    auto *args = new QLabel(described.isEmpty() ? QStringLiteral("Без аргументов")
                                                : QStringLiteral("Аргументы: %1").arg(described),
                            this);
    args->setObjectName(QStringLiteral("placeholderArguments"));
    args->setAlignment(Qt::AlignCenter);
    args->setWordWrap(true);
    args->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(args);

    auto *back = new QPushButton(QStringLiteral("Назад"), this);
    back->setObjectName(QStringLiteral("placeholderBack"));
    connect(back, &QPushButton::clicked, this, [this] {
        if (auto *navigator = toolkit::Navigator::of(this))
            navigator->pop();
    });
    layout->addWidget(back, 0, Qt::AlignCenter);
}

QString PlaceholderPage::describeArguments(const QVariant &arguments)
{
    if (!arguments.isValid() || arguments.isNull())
        return {};
    const QJsonDocument document = QJsonDocument::fromVariant(arguments);
    if (!document.isNull())
        return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
    return arguments.toString();
}
