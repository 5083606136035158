#pragma once

#include <QByteArray>
#include <QFont>

// The two fonts of the local PDF report, DejaVu Sans Book and Bold (from fonts-dejavu-core,
// compiled in as resources), so that the Russian texts render on any machine. The PDF
// embeds subsets of both holding the glyphs it uses. Call from the interface thread first:
// the fonts are registered with the application on the first call.
class TrackerReportPdfFonts
{
public:
    // The TrueType files.
    static QByteArray regularData();
    static QByteArray boldData();

    // The fonts at 10 points; null fonts (family empty) when the files could not be registered.
    static QFont regular();
    static QFont bold();
};
