#pragma once

// The kit's bundled images (":/assets/..."). Resources compiled into a static library
// register only when something names them, so every kit control that reads one asks first.
class KitAssets
{
public:
    static void ensureRegistered();
};
