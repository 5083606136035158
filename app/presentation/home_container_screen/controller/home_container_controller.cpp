#include "presentation/home_container_screen/controller/home_container_controller.h"

HomeContainerController::HomeContainerController(HomeContainerModel model)
    : m_model(std::move(model))
{
}
