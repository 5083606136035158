#pragma once

// The start-up binding: registers the one PrefUtils object in the dependency registry.
class InitialBindings
{
public:
    void dependencies();
};
