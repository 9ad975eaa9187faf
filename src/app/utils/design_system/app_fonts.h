#pragma once

// Registers the bundled font files under the design's family name. Safe to
// call more than once.
class AppFonts {
public:
    static void install();
    // Whether the bundled files could be registered.
    static bool installed();
};
