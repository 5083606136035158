#pragma once

#include "widgets/placeholder_page.h"

// The parent's family screen (children, invite codes), not built yet: a labelled page. It
// takes no arguments; the screen will read the signed-in user by itself.
class ParentFamilyScreen : public PlaceholderPage
{
    Q_OBJECT

public:
    explicit ParentFamilyScreen(QWidget *parent = nullptr);
};
