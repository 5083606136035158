#pragma once

#include "core/result.h"
#include "presentation/tracker/reports/tracker_report_pdf_layout_p.h"

#include <QByteArray>
#include <QFont>
#include <QString>

#include <functional>

namespace report_pdf {

// What the document says about itself and on its pages.
struct DocumentText
{
    QString title;
    QString author;  // written into the document's XMP metadata
    QString creator;
    QString laterPageHeader; // above the content of every page but the first
    QString footer;          // at the foot of every page, with "page / count" at the right
    QColor headerColour;
    QColor footerColour;
};

inline constexpr double a4Width = 595.28;
inline constexpr double a4Height = 841.89;
inline constexpr double pageMargin = 28;

// Lays the content out over A4 portrait pages and writes the PDF: a first pass places every
// block and counts the pages, a second paints them with "page / count" in each footer.
// Runs on any thread; the fonts must have been registered before.
Result<QByteArray> writeDocument(const DocumentText &text, const QFont &regular, const QFont &bold,
                                 const std::function<QList<FlowItem>(const Typesetter &)> &content);

} // namespace report_pdf
