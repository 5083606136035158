#pragma once

#include "presentation/tracker/reports/tracker_report_svg_picture.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPaintDevice;
class QPainter;

// The page machinery of the local PDF report: blocks that measure themselves for a width
// and paint into a rectangle, and a flow that lays them over A4 pages. Lengths are points;
// the painter is scaled so that one unit is one point on any device resolution.
namespace report_pdf {

// Fonts and the device whose metrics every text is measured with.
class Typesetter
{
public:
    Typesetter(QFont regular, QFont bold, const QPaintDevice *device);

    // The font at `points` in the flow's units (the painter's scale applies on top).
    QFont font(double points, bool strong) const;
    const QPaintDevice *device() const { return m_device; }
    TrackerReportSvgPicture::Fonts pictureFonts() const { return {m_regular, m_bold}; }
    double textHeight(const QString &text, const QFont &font, double width) const;

private:
    QFont m_regular;
    QFont m_bold;
    const QPaintDevice *m_device;
    double m_pointsPerUnit;
};

class Block
{
public:
    virtual ~Block() = default;
    virtual double heightFor(double width) const = 0;
    virtual void paint(QPainter &painter, const QRectF &area) const = 0;
};
using BlockPtr = std::shared_ptr<const Block>;

struct TextStyle
{
    double size = 10;
    bool strong = false;
    QColor colour;
};

BlockPtr text(const Typesetter &typesetter, const QString &content, const TextStyle &style,
              Qt::Alignment alignment = Qt::AlignLeft);
BlockPtr space(double height);
// Children top to bottom.
BlockPtr column(QList<BlockPtr> children);
// Children side by side with equal widths and `gap` between them, aligned at the top.
BlockPtr row(QList<BlockPtr> children, double gap);
// Children side by side: fixed widths first, the free width shared by the others.
BlockPtr rowWithWidths(QList<BlockPtr> children, QList<std::optional<double>> widths, double gap);
struct BoxStyle
{
    double padding = 0;
    std::optional<QColor> background;
    std::optional<QColor> border;
    double borderWidth = 0;
    double radius = 0;
};
BlockPtr box(BlockPtr child, const BoxStyle &style);
// A filled circle of `diameter`.
BlockPtr dot(double diameter, const QColor &colour);
// The whole width at a fixed height: the picture scaled to fit and centred, or, without a
// picture, the note centred.
BlockPtr figure(const Typesetter &typesetter, std::optional<TrackerReportSvgPicture> picture, double height,
                const QString &note, const TextStyle &noteStyle);
// One line of a table: cells left-aligned and vertically centred in equal columns with
// `padding` around each, on `background` when given, a rule of `ruleWidth` below.
BlockPtr tableRow(const Typesetter &typesetter, const QStringList &cells, const TextStyle &style,
                  std::optional<QColor> background, double padding, const QColor &rule, double ruleWidth);

// What the flow is given: a block, a page break, or a break only when less than `minimum`
// points are left on the current page.
struct FlowItem
{
    enum class Kind { Block, PageBreak, BreakIfLess };
    Kind kind = Kind::Block;
    BlockPtr block;
    double minimum = 0;
};

// Where each block landed.
struct Placement
{
    int page = 0;
    QRectF area;
    BlockPtr block;
};

// Lays the items over pages whose content runs from `firstTop` (page 1) or `laterTop`
// (later pages) down to `bottom`, at `left` with `width`. A block that does not fit the
// rest of a page that already holds something starts the next page; one taller than a page
// is placed on a page of its own.
struct PageFrame
{
    double left = 0;
    double width = 0;
    double firstTop = 0;
    double laterTop = 0;
    double bottom = 0;
};
QList<Placement> layOut(const QList<FlowItem> &items, const PageFrame &frame, int *pageCount);

} // namespace report_pdf
