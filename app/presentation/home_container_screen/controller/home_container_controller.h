#pragma once

#include "presentation/home_container_screen/models/home_container_model.h"

// The home container's page controller, registered by the route's binding with an empty
// model.
class HomeContainerController
{
public:
    HomeContainerController() = default;
    explicit HomeContainerController(HomeContainerModel model);

    HomeContainerModel &model() { return m_model; }

private:
    HomeContainerModel m_model;
};
