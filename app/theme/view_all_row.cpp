// The view-all row lives in a file of its own: it needs the text table, which only the
// programs that show kit screens link.
#include "theme/app_decoration.h"
#include "theme/theme_helper.h"

#include "localization/app_localization.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QWidget *getViewAllRow(const QString &title, std::function<void()> onTap, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("viewAllRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *heading = new QLabel(title, row);
    heading->setObjectName(QStringLiteral("viewAllTitle"));
    theme().textTheme.titleLarge.withColor(appTheme().black900()).applyTo(heading);
    layout->addWidget(heading);
    layout->addStretch(1);

    auto *viewAll = new QPushButton(AppLocalization::tr(QStringLiteral("lbl_view_all")), row);
    viewAll->setObjectName(QStringLiteral("viewAllButton"));
    viewAll->setFlat(true);
    viewAll->setCursor(Qt::PointingHandCursor);
    viewAll->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0px; }"));
    CustomTextStyles::bodyLargeGray60001().withColor(QColor(0x7B7676)).applyTo(viewAll);
    QObject::connect(viewAll, &QPushButton::clicked, row, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    layout->addWidget(viewAll);
    return row;
}
