#pragma once

// The home container's page model. The container keeps its state (current tab, user id) in
// the screen itself, so the model holds nothing yet.
class HomeContainerModel
{
};
