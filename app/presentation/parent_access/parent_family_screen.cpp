#include "presentation/parent_access/parent_family_screen.h"

ParentFamilyScreen::ParentFamilyScreen(QWidget *parent)
    : PlaceholderPage(QStringLiteral("ParentFamilyScreen"), QString(), QVariant(), parent)
{
}
