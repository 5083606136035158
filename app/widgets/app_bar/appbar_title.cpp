#include "widgets/app_bar/appbar_title.h"

#include "theme/theme_helper.h"

AppbarTitle::AppbarTitle(const QString &text, const QMargins &margin, QWidget *parent)
    : QLabel(text, parent)
{
    setObjectName(QStringLiteral("appbarTitle"));
    setContentsMargins(margin);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    theme().textTheme.headlineMedium.withColor(appTheme().black900()).applyTo(this);
}
