#pragma once

#include "presentation/tracker/widgets/tracker_2gis_map_types.h"

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

// The small line glyphs of the map controls, drawn rather than shipped as files.
enum class TrackerMapGlyph {
    pitch,     // a football pitch
    map,       // a folded map
    satellite,
    layers,    // stacked sheets
    arrowDown,
    close,
    gpsOff,    // a crossed-out location target
    cloudOff,  // no network
};

namespace TrackerMapStyle {
inline const QColor green = QColor(0x0E795D);
inline const QColor lightGreen = QColor(0xE3F4EC);
inline const QColor ink = QColor(0x1D201F);
inline const QColor muted = QColor(0x6B7270);
inline const QColor placeholderBackground = QColor(0xF3F6F4);
} // namespace TrackerMapStyle

TrackerMapGlyph trackerMapGlyphFor(TrackerGeoBaseLayer layer);
void paintTrackerMapGlyph(QPainter &painter, const QRectF &rect, TrackerMapGlyph glyph, const QColor &color);
QIcon trackerMapIcon(TrackerMapGlyph glyph, const QColor &color, int size = 20);
