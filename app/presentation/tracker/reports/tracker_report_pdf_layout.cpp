#include "presentation/tracker/reports/tracker_report_pdf_layout_p.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <numeric>

namespace report_pdf {

Typesetter::Typesetter(QFont regular, QFont bold, const QPaintDevice *device)
    : m_regular(std::move(regular))
    , m_bold(std::move(bold))
    , m_device(device)
    , m_pointsPerUnit(device ? 72.0 / device->logicalDpiY() : 1.0)
{
}

QFont Typesetter::font(double points, bool strong) const
{
    QFont font = strong ? m_bold : m_regular;
    font.setPointSizeF(points * m_pointsPerUnit);
    return font;
}

double Typesetter::textHeight(const QString &text, const QFont &font, double width) const
{
    const QFontMetricsF metrics(font, const_cast<QPaintDevice *>(m_device));
    if (text.isEmpty())
        return metrics.height();
    return metrics.boundingRect(QRectF(0, 0, std::max(width, 1.0), 1e6), Qt::TextWordWrap, text).height();
}

namespace {

class TextBlock final : public Block
{
public:
    TextBlock(QFont font, QColor colour, QString content, Qt::Alignment alignment, const Typesetter &typesetter)
        : m_font(std::move(font))
        , m_colour(std::move(colour))
        , m_content(std::move(content))
        , m_alignment(alignment)
        , m_typesetter(typesetter)
    {
    }

    double heightFor(double width) const override { return m_typesetter.textHeight(m_content, m_font, width); }

    void paint(QPainter &painter, const QRectF &area) const override
    {
        painter.setFont(m_font);
        painter.setPen(m_colour);
        painter.drawText(area, int(m_alignment | Qt::AlignTop | Qt::TextWordWrap), m_content);
    }

private:
    QFont m_font;
    QColor m_colour;
    QString m_content;
    Qt::Alignment m_alignment;
    const Typesetter &m_typesetter;
};

class SpaceBlock final : public Block
{
public:
    explicit SpaceBlock(double height)
        : m_height(height)
    {
    }
    double heightFor(double) const override { return m_height; }
    void paint(QPainter &, const QRectF &) const override {}

private:
    double m_height;
};

class ColumnBlock final : public Block
{
public:
    explicit ColumnBlock(QList<BlockPtr> children)
        : m_children(std::move(children))
    {
    }

    double heightFor(double width) const override
    {
        return std::accumulate(m_children.cbegin(), m_children.cend(), 0.0,
                               [width](double sum, const BlockPtr &child) { return sum + child->heightFor(width); });
    }

    void paint(QPainter &painter, const QRectF &area) const override
    {
        double top = area.top();
        for (const BlockPtr &child : m_children) {
            const double height = child->heightFor(area.width());
            child->paint(painter, QRectF(area.left(), top, area.width(), height));
            top += height;
        }
    }

private:
    QList<BlockPtr> m_children;
};

class RowBlock final : public Block
{
public:
    RowBlock(QList<BlockPtr> children, QList<std::optional<double>> widths, double gap)
        : m_children(std::move(children))
        , m_widths(std::move(widths))
        , m_gap(gap)
    {
    }

    double heightFor(double width) const override
    {
        const QList<double> widths = widthsFor(width);
        double height = 0;
        for (qsizetype i = 0; i < m_children.size(); ++i)
            height = std::max(height, m_children.at(i)->heightFor(widths.at(i)));
        return height;
    }

    void paint(QPainter &painter, const QRectF &area) const override
    {
        const QList<double> widths = widthsFor(area.width());
        double left = area.left();
        for (qsizetype i = 0; i < m_children.size(); ++i) {
            const double height = m_children.at(i)->heightFor(widths.at(i));
            m_children.at(i)->paint(painter, QRectF(left, area.top(), widths.at(i), height));
            left += widths.at(i) + m_gap;
        }
    }

private:
    QList<double> widthsFor(double width) const
    {
        double fixed = m_gap * std::max<qsizetype>(0, m_children.size() - 1);
        int flexible = 0;
        for (const auto &w : m_widths) {
            if (w)
                fixed += *w;
            else
                ++flexible;
        }
        const double share = flexible > 0 ? std::max(0.0, width - fixed) / flexible : 0.0;
        QList<double> widths;
        for (const auto &w : m_widths)
            widths.append(w.value_or(share));
        return widths;
    }

    QList<BlockPtr> m_children;
    QList<std::optional<double>> m_widths;
    double m_gap;
};

class BoxBlock final : public Block
{
public:
    BoxBlock(BlockPtr child, BoxStyle style)
        : m_child(std::move(child))
        , m_style(std::move(style))
    {
    }

    double heightFor(double width) const override
    {
        return m_child->heightFor(width - 2 * m_style.padding) + 2 * m_style.padding;
    }

    void paint(QPainter &painter, const QRectF &area) const override
    {
        QPainterPath outline;
        const double inset = m_style.border ? m_style.borderWidth / 2.0 : 0.0;
        outline.addRoundedRect(area.adjusted(inset, inset, -inset, -inset), m_style.radius, m_style.radius);
        if (m_style.background)
            painter.fillPath(outline, *m_style.background);
        if (m_style.border && m_style.borderWidth > 0)
            painter.strokePath(outline, QPen(*m_style.border, m_style.borderWidth));
        const QRectF inner = area.adjusted(m_style.padding, m_style.padding, -m_style.padding, -m_style.padding);
        m_child->paint(painter, QRectF(inner.topLeft(), QSizeF(inner.width(), m_child->heightFor(inner.width()))));
    }

private:
    BlockPtr m_child;
    BoxStyle m_style;
};

class DotBlock final : public Block
{
public:
    DotBlock(double diameter, QColor colour)
        : m_diameter(diameter)
        , m_colour(std::move(colour))
    {
    }
    double heightFor(double) const override { return m_diameter; }
    void paint(QPainter &painter, const QRectF &area) const override
    {
        QPainterPath circle;
        circle.addEllipse(QRectF(area.topLeft(), QSizeF(m_diameter, m_diameter)));
        painter.fillPath(circle, m_colour);
    }

private:
    double m_diameter;
    QColor m_colour;
};

class FigureBlock final : public Block
{
public:
    FigureBlock(std::optional<TrackerReportSvgPicture> picture, double height, BlockPtr note,
                TrackerReportSvgPicture::Fonts fonts)
        : m_picture(std::move(picture))
        , m_height(height)
        , m_note(std::move(note))
        , m_fonts(std::move(fonts))
    {
    }

    double heightFor(double) const override { return m_height; }

    void paint(QPainter &painter, const QRectF &area) const override
    {
        if (m_picture) {
            m_picture->paint(painter, area, m_fonts);
            return;
        }
        const double noteHeight = m_note->heightFor(area.width());
        m_note->paint(painter, QRectF(area.left(), area.center().y() - noteHeight / 2, area.width(), noteHeight));
    }

private:
    std::optional<TrackerReportSvgPicture> m_picture;
    double m_height;
    BlockPtr m_note;
    TrackerReportSvgPicture::Fonts m_fonts;
};

class TableRowBlock final : public Block
{
public:
    TableRowBlock(QList<BlockPtr> cells, std::optional<QColor> background, double padding, QColor rule,
                  double ruleWidth)
        : m_cells(std::move(cells))
        , m_background(std::move(background))
        , m_padding(padding)
        , m_rule(std::move(rule))
        , m_ruleWidth(ruleWidth)
    {
    }

    double heightFor(double width) const override
    {
        const double cellWidth = this->cellWidth(width);
        double height = 0;
        for (const BlockPtr &cell : m_cells)
            height = std::max(height, cell->heightFor(cellWidth - 2 * m_padding));
        return height + 2 * m_padding + m_ruleWidth;
    }

    void paint(QPainter &painter, const QRectF &area) const override
    {
        const double rowHeight = area.height() - m_ruleWidth;
        if (m_background)
            painter.fillRect(QRectF(area.left(), area.top(), area.width(), rowHeight), *m_background);
        const double cellWidth = this->cellWidth(area.width());
        for (qsizetype i = 0; i < m_cells.size(); ++i) {
            const double inner = cellWidth - 2 * m_padding;
            const double height = m_cells.at(i)->heightFor(inner);
            const double top = area.top() + (rowHeight - height) / 2.0;
            m_cells.at(i)->paint(painter, QRectF(area.left() + i * cellWidth + m_padding, top, inner, height));
        }
        if (m_ruleWidth > 0)
            painter.fillRect(QRectF(area.left(), area.top() + rowHeight, area.width(), m_ruleWidth), m_rule);
    }

private:
    double cellWidth(double width) const { return m_cells.isEmpty() ? width : width / m_cells.size(); }

    QList<BlockPtr> m_cells;
    std::optional<QColor> m_background;
    double m_padding;
    QColor m_rule;
    double m_ruleWidth;
};

} // namespace

BlockPtr text(const Typesetter &typesetter, const QString &content, const TextStyle &style, Qt::Alignment alignment)
{
    return std::make_shared<TextBlock>(typesetter.font(style.size, style.strong), style.colour, content, alignment,
                                       typesetter);
}

BlockPtr space(double height)
{
    return std::make_shared<SpaceBlock>(height);
}

BlockPtr column(QList<BlockPtr> children)
{
    return std::make_shared<ColumnBlock>(std::move(children));
}

BlockPtr row(QList<BlockPtr> children, double gap)
{
    QList<std::optional<double>> widths(children.size());
    return std::make_shared<RowBlock>(std::move(children), std::move(widths), gap);
}

BlockPtr rowWithWidths(QList<BlockPtr> children, QList<std::optional<double>> widths, double gap)
{
    return std::make_shared<RowBlock>(std::move(children), std::move(widths), gap);
}

BlockPtr box(BlockPtr child, const BoxStyle &style)
{
    return std::make_shared<BoxBlock>(std::move(child), style);
}

BlockPtr dot(double diameter, const QColor &colour)
{
    return std::make_shared<DotBlock>(diameter, colour);
}

BlockPtr figure(const Typesetter &typesetter, std::optional<TrackerReportSvgPicture> picture, double height,
                const QString &note, const TextStyle &noteStyle)
{
    return std::make_shared<FigureBlock>(std::move(picture), height, text(typesetter, note, noteStyle, Qt::AlignHCenter),
                                         typesetter.pictureFonts());
}

BlockPtr tableRow(const Typesetter &typesetter, const QStringList &cells, const TextStyle &style,
                  std::optional<QColor> background, double padding, const QColor &rule, double ruleWidth)
{
    QList<BlockPtr> blocks;
    for (const QString &cell : cells)
        blocks.append(text(typesetter, cell, style));
    return std::make_shared<TableRowBlock>(std::move(blocks), std::move(background), padding, rule, ruleWidth);
}

QList<Placement> layOut(const QList<FlowItem> &items, const PageFrame &frame, int *pageCount)
{
    QList<Placement> placements;
    int page = 0;
    double top = frame.firstTop;
    bool pageHoldsSomething = false;
    const auto topOf = [&frame](int pageIndex) { return pageIndex == 0 ? frame.firstTop : frame.laterTop; };
    const auto newPage = [&] {
        ++page;
        top = topOf(page);
        pageHoldsSomething = false;
    };

    for (const FlowItem &item : items) {
        switch (item.kind) {
        case FlowItem::Kind::PageBreak:
            newPage();
            break;
        case FlowItem::Kind::BreakIfLess:
            if (frame.bottom - top < item.minimum)
                newPage();
            break;
        case FlowItem::Kind::Block: {
            const double height = item.block->heightFor(frame.width);
            if (top + height > frame.bottom && pageHoldsSomething)
                newPage();
            placements.append(Placement{page, QRectF(frame.left, top, frame.width, height), item.block});
            top += height;
            pageHoldsSomething = pageHoldsSomething || height > 0;
            break;
        }
        }
    }
    if (pageCount)
        *pageCount = page + 1;
    return placements;
}

} // namespace report_pdf
