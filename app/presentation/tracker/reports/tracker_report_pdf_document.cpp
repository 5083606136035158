#include "presentation/tracker/reports/tracker_report_pdf_document_p.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

using namespace Qt::Literals::StringLiterals;

namespace report_pdf {

namespace {

constexpr double headerSize = 9;
constexpr double headerGap = 10;
constexpr double footerSize = 8;
constexpr double footerGap = 9;

QByteArray xmpMetadata(const DocumentText &text)
{
    const QString xmp =
        u"<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>"
        "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>"
        "<xmp:CreatorTool>%3</xmp:CreatorTool>"
        "</rdf:Description></rdf:RDF></x:xmpmeta>"
        "<?xpacket end=\"w\"?>"_s.arg(text.title.toHtmlEscaped(), text.author.toHtmlEscaped(),
                                        text.creator.toHtmlEscaped());
    return xmp.toUtf8();
}

} // namespace

Result<QByteArray> writeDocument(const DocumentText &text, const QFont &regular, const QFont &bold,
                                 const std::function<QList<FlowItem>(const Typesetter &)> &content)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setTitle(text.title);
        writer.setCreator(text.creator);
        writer.setDocumentXmpMetadata(xmpMetadata(text));

        QPainter painter;
        if (!painter.begin(&writer))
            return Result<QByteArray>::failure(u"Не удалось создать PDF."_s);
        const double unitsPerPoint = writer.logicalDpiY() / 72.0;
        painter.scale(unitsPerPoint, unitsPerPoint);
        painter.setRenderHint(QPainter::Antialiasing);

        const Typesetter typesetter(regular, bold, &writer);
        const QList<FlowItem> items = content(typesetter);

        const double width = a4Width - 2 * pageMargin;
        const BlockPtr header = report_pdf::text(typesetter, text.laterPageHeader, {headerSize, false, text.headerColour});
        const double headerHeight = header->heightFor(width);
        const double footerHeight = typesetter.textHeight(u"0"_s, typesetter.font(footerSize, false), width);
        const PageFrame frame{pageMargin, width, pageMargin, pageMargin + headerHeight + headerGap,
                              a4Height - pageMargin - footerHeight - footerGap};

        int pageCount = 1;
        const QList<Placement> placements = layOut(items, frame, &pageCount);

        qsizetype next = 0;
        for (int page = 0; page < pageCount; ++page) {
            if (page > 0 && !writer.newPage())
                return Result<QByteArray>::failure(u"Не удалось создать страницу PDF."_s);
            if (page > 0)
                header->paint(painter, QRectF(pageMargin, pageMargin, width, headerHeight));
            for (; next < placements.size() && placements.at(next).page == page; ++next)
                placements.at(next).block->paint(painter, placements.at(next).area);

            const TextStyle footerStyle{footerSize, false, text.footerColour};
            const BlockPtr count = report_pdf::text(typesetter, QString::number(page + 1) + u" / "_s + QString::number(pageCount),
                                                    footerStyle, Qt::AlignRight);
            const QFontMetricsF metrics(typesetter.font(footerSize, false), &writer);
            const double countWidth =
                metrics.horizontalAdvance(QString::number(pageCount) + u" / "_s + QString::number(pageCount)) + 2;
            const BlockPtr footer = rowWithWidths({report_pdf::text(typesetter, text.footer, footerStyle), count},
                                                  {std::nullopt, countWidth}, 8);
            footer->paint(painter, QRectF(pageMargin, frame.bottom + footerGap, width, footer->heightFor(width)));
        }
        if (!painter.end())
            return Result<QByteArray>::failure(u"Не удалось записать PDF."_s);
    }
    return bytes;
}

} // namespace report_pdf
