#pragma once

// The kit index's model: it holds nothing.
struct AppNavigationModel
{
};
