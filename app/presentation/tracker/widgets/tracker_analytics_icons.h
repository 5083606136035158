#pragma once

// The icons that the analytics results name. Views map each to their own glyph (rounded
// style); the computations only say which one is meant.
enum class AnalyticsIcon {
    walk,          // a walking figure
    run,           // a running figure
    flash,         // a lightning flash
    flame,
    trendingUp,    // a rising trend line
    trendingDown,  // a falling trend line
    changeCircle,  // circular change arrows
    pause,         // a pause sign
    pauseCircle,   // a pause circle
    bolt,
    timeline,      // a route line
    gpsOff,
    battery,
    wifiOff,
    expand,        // expanding arrows
    heart,
    verified,      // a check badge
    sun,
    waterDrop,
    wind,
    precipitation,
    thermometer,
};
