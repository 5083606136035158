#pragma once

// The faces the application's styles name. "Inter" and "Roboto" come with the system's
// font packages; faces that no package carries ("SF Pro Display", "SF Pro Text",
// "Segoe UI", "Outfit") are substituted by packaged ones, and the application's default
// font becomes Inter.
class AppFonts
{
public:
    // Registers the substitutions and the default font; calling it again changes nothing.
    static void install();
};
