#pragma once

#include "presentation/app_navigation_screen/models/app_navigation_model.h"

// The kit index's page controller; the screen keeps no values in it.
class AppNavigationController
{
public:
    explicit AppNavigationController(AppNavigationModel model = {})
        : m_model(model)
    {
    }

    AppNavigationModel &model() { return m_model; }

private:
    AppNavigationModel m_model;
};
