#pragma once

// The splash page's model: it holds nothing.
struct SplashModel
{
};
