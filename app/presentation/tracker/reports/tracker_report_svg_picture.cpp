#include "presentation/tracker/reports/tracker_report_svg_picture.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

using Picture = TrackerReportSvgPicture;

// Attributes that carry no drawing and are read nowhere.
const QSet<QString> &inertAttributes()
{
    static const QSet<QString> names{u"xmlns"_s, u"role"_s, u"id"_s, u"aria-label"_s};
    return names;
}

const QSet<QString> &paintAttributes()
{
    static const QSet<QString> names{u"fill"_s,           u"fill-opacity"_s,    u"stroke"_s,
                                     u"stroke-opacity"_s, u"stroke-width"_s,    u"stroke-linecap"_s,
                                     u"stroke-linejoin"_s, u"opacity"_s};
    return names;
}

// Reads one element: its attributes are checked against what the element may carry, so an
// attribute the painter would silently drop fails the picture instead.
class ElementReader
{
public:
    ElementReader(const QXmlStreamAttributes &attributes, QSizeF viewBox, QString *error)
        : m_attributes(attributes)
        , m_viewBox(viewBox)
        , m_error(error)
    {
    }

    bool onlyKnown(const QString &element, const QSet<QString> &geometry, bool paints)
    {
        for (const QXmlStreamAttribute &attribute : m_attributes) {
            const QString name = attribute.qualifiedName().toString();
            if (inertAttributes().contains(name) || geometry.contains(name)
                || (paints && paintAttributes().contains(name)) || name.startsWith(u"xmlns:"))
                continue;
            return fail(u"атрибут «"_s + name + u"» элемента «"_s + element + u"»"_s);
        }
        return true;
    }

    bool has(const QString &name) const { return m_attributes.hasAttribute(name); }
    QString text(const QString &name) const { return m_attributes.value(name).toString().trimmed(); }

    // A length along x, along y, or for a radius ("50%" of the view box's width, height or
    // normalised diagonal).
    enum class Axis { X, Y, Diagonal };
    double length(const QString &name, Axis axis, double fallback = 0.0)
    {
        if (!has(name))
            return fallback;
        QString value = text(name);
        double scale = 1.0;
        if (value.endsWith(u'%')) {
            value.chop(1);
            const double w = m_viewBox.width(), h = m_viewBox.height();
            scale = (axis == Axis::X ? w : axis == Axis::Y ? h : std::sqrt((w * w + h * h) / 2.0)) / 100.0;
        }
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok || !std::isfinite(number)) {
            fail(u"число «"_s + text(name) + u"»"_s);
            return fallback;
        }
        return number * scale;
    }

    double number(const QString &name, double fallback)
    {
        if (!has(name))
            return fallback;
        bool ok = false;
        const double value = text(name).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            fail(u"число «"_s + text(name) + u"»"_s);
        return ok ? value : fallback;
    }

    std::optional<QColor> colour(const QString &name, std::optional<QColor> inherited)
    {
        if (!has(name))
            return inherited;
        const QString value = text(name);
        if (value == u"none")
            return std::nullopt;
        static const QRegularExpression hex(u"^#([0-9a-fA-F]{3}|[0-9a-fA-F]{6})$"_s);
        if (!hex.match(value).hasMatch()) {
            fail(u"цвет «"_s + value + u"»"_s);
            return inherited;
        }
        return QColor::fromString(value);
    }

    Picture::Paint paint(const Picture::Paint &inherited)
    {
        Picture::Paint paint = inherited;
        paint.fill = colour(u"fill"_s, inherited.fill);
        paint.fillOpacity = number(u"fill-opacity"_s, inherited.fillOpacity);
        paint.stroke = colour(u"stroke"_s, inherited.stroke);
        paint.strokeOpacity = number(u"stroke-opacity"_s, inherited.strokeOpacity);
        paint.strokeWidth = number(u"stroke-width"_s, inherited.strokeWidth);
        paint.opacity = inherited.opacity * number(u"opacity"_s, 1.0);
        if (has(u"stroke-linecap"_s)) {
            const QString cap = text(u"stroke-linecap"_s);
            if (cap == u"round")
                paint.cap = Qt::RoundCap;
            else if (cap == u"square")
                paint.cap = Qt::SquareCap;
            else if (cap == u"butt")
                paint.cap = Qt::FlatCap;
            else
                fail(u"stroke-linecap «"_s + cap + u"»"_s);
        }
        if (has(u"stroke-linejoin"_s)) {
            const QString join = text(u"stroke-linejoin"_s);
            if (join == u"round")
                paint.join = Qt::RoundJoin;
            else if (join == u"bevel")
                paint.join = Qt::BevelJoin;
            else if (join == u"miter")
                paint.join = Qt::MiterJoin;
            else
                fail(u"stroke-linejoin «"_s + join + u"»"_s);
        }
        return paint;
    }

    bool fail(const QString &what)
    {
        if (m_error->isEmpty())
            *m_error = what;
        return false;
    }

private:
    const QXmlStreamAttributes &m_attributes;
    QSizeF m_viewBox;
    QString *m_error;
};

// "x,y x,y …" or "x y x y …": the numbers of a points list or of path coordinates.
std::optional<QList<double>> numbersOf(QStringView text)
{
    QList<double> numbers;
    static const QRegularExpression separators(u"[\\s,]+"_s);
    for (const QString &part : text.toString().split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        numbers.append(value);
    }
    return numbers;
}

std::optional<QPainterPath> polygonPath(const QString &points)
{
    const auto numbers = numbersOf(points);
    if (!numbers || numbers->size() < 4 || numbers->size() % 2 != 0)
        return std::nullopt;
    QPainterPath path;
    path.moveTo(numbers->at(0), numbers->at(1));
    for (qsizetype i = 2; i < numbers->size(); i += 2)
        path.lineTo(numbers->at(i), numbers->at(i + 1));
    path.closeSubpath();
    return path;
}

// Path data with absolute M and L commands only; a command letter may be followed by
// several coordinate pairs.
std::optional<QPainterPath> linePath(const QString &data)
{
    QPainterPath path;
    qsizetype at = 0;
    bool started = false;
    while (at < data.size()) {
        const QChar command = data.at(at);
        if (command.isSpace()) {
            ++at;
            continue;
        }
        if (command != u'M' && command != u'L')
            return std::nullopt;
        qsizetype end = at + 1;
        while (end < data.size() && data.at(end) != u'M' && data.at(end) != u'L')
            ++end;
        const auto numbers = numbersOf(QStringView(data).mid(at + 1, end - at - 1));
        if (!numbers || numbers->isEmpty() || numbers->size() % 2 != 0)
            return std::nullopt;
        for (qsizetype i = 0; i < numbers->size(); i += 2) {
            const QPointF point(numbers->at(i), numbers->at(i + 1));
            if ((command == u'M' && i == 0) || !started)
                path.moveTo(point);
            else
                path.lineTo(point);
            started = true;
        }
        at = end;
    }
    if (!started)
        return std::nullopt;
    return path;
}

struct Scope
{
    QString element;
    Picture::Paint paint;
    std::optional<QPainterPath> clip;
    QString clipId; // inside a clipPath: the id it defines
};

} // namespace

QString TrackerReportSvgPicture::svgOf(const QString &chartText)
{
    const qsizetype start = chartText.indexOf(u"<svg"_s);
    const qsizetype end = chartText.indexOf(u"</svg>"_s, start < 0 ? 0 : start);
    if (start < 0 || end < 0)
        return {};
    return chartText.mid(start, end + 6 - start);
}

Result<TrackerReportSvgPicture> TrackerReportSvgPicture::parse(const QString &svg)
{
    TrackerReportSvgPicture picture;
    QString error;
    QHash<QString, QPainterPath> clips;
    QList<Scope> scopes;
    QXmlStreamReader xml(svg);
    bool sawRoot = false;

    const auto failure = [](const QString &what) {
        return Result<TrackerReportSvgPicture>::failure(u"Не удалось прочитать график: "_s + what);
    };

    while (!xml.atEnd() && error.isEmpty()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (!scopes.isEmpty())
                scopes.removeLast();
            continue;
        }
        if (token == QXmlStreamReader::Characters) {
            if (!xml.isWhitespace())
                error = u"текст вне элемента text"_s;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;

        const QString name = xml.name().toString();
        const QXmlStreamAttributes attributes = xml.attributes();
        const Scope parent = scopes.isEmpty() ? Scope{} : scopes.constLast();
        ElementReader read(attributes, picture.m_viewBox, &error);

        if (!sawRoot) {
            if (name != u"svg")
                return failure(u"корневой элемент «"_s + name + u"»"_s);
            sawRoot = true;
            if (!read.onlyKnown(name, {u"viewBox"_s}, false))
                break;
            const auto box = numbersOf(read.text(u"viewBox"_s));
            if (!box || box->size() != 4 || box->at(2) <= 0 || box->at(3) <= 0 || box->at(0) != 0 || box->at(1) != 0)
                return failure(u"viewBox «"_s + read.text(u"viewBox"_s) + u"»"_s);
            picture.m_viewBox = QSizeF(box->at(2), box->at(3));
            scopes.append(Scope{name, Paint{}, std::nullopt, QString()});
            continue;
        }

        Scope scope{name, parent.paint, parent.clip, parent.clipId};
        const bool inDefs = parent.element == u"defs";
        const bool inClip = parent.element == u"clipPath";
        if (name == u"defs") {
            read.onlyKnown(name, {}, false);
        } else if (name == u"clipPath") {
            if (!inDefs)
                error = u"clipPath вне defs"_s;
            read.onlyKnown(name, {}, false);
            scope.clipId = read.text(u"id"_s);
            if (scope.clipId.isEmpty())
                error = u"clipPath без id"_s;
            clips.insert(scope.clipId, QPainterPath());
        } else if (name == u"g") {
            if (inDefs || inClip)
                error = u"g внутри defs"_s;
            read.onlyKnown(name, {u"clip-path"_s}, true);
            scope.paint = read.paint(parent.paint);
            if (read.has(u"clip-path"_s)) {
                static const QRegularExpression reference(u"^url\\(#([^)]+)\\)$"_s);
                const auto match = reference.match(read.text(u"clip-path"_s));
                if (!match.hasMatch() || !clips.contains(match.captured(1))) {
                    error = u"clip-path «"_s + read.text(u"clip-path"_s) + u"»"_s;
                } else {
                    const QPainterPath clip = clips.value(match.captured(1));
                    scope.clip = parent.clip ? parent.clip->intersected(clip) : clip;
                }
            }
        } else if (name == u"text") {
            if (inDefs || inClip)
                error = u"text внутри defs"_s;
            read.onlyKnown(name,
                           {u"x"_s, u"y"_s, u"text-anchor"_s, u"dominant-baseline"_s, u"font-size"_s, u"font-weight"_s},
                           true);
            Text text;
            text.anchorPoint = QPointF(read.length(u"x"_s, ElementReader::Axis::X),
                                       read.length(u"y"_s, ElementReader::Axis::Y));
            const QString anchor = read.has(u"text-anchor"_s) ? read.text(u"text-anchor"_s) : u"start"_s;
            if (anchor == u"middle")
                text.horizontal = Qt::AlignHCenter;
            else if (anchor == u"end")
                text.horizontal = Qt::AlignRight;
            else if (anchor != u"start")
                error = u"text-anchor «"_s + anchor + u"»"_s;
            const QString baseline = read.text(u"dominant-baseline"_s);
            text.middleBaseline = baseline == u"middle" || baseline == u"central";
            if (!baseline.isEmpty() && !text.middleBaseline && baseline != u"auto" && baseline != u"alphabetic")
                error = u"dominant-baseline «"_s + baseline + u"»"_s;
            text.fontSize = read.number(u"font-size"_s, 16.0);
            bool numericWeight = false;
            const int weight = read.text(u"font-weight"_s).toInt(&numericWeight);
            text.weight = numericWeight ? weight : 400;
            const Paint paint = read.paint(parent.paint);
            text.content = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (xml.hasError())
                error = u"вложенный элемент в text"_s;
            picture.m_items.append(Item{QPainterPath(), text, paint, parent.clip});
            continue; // readElementText consumed the end element
        } else {
            QPainterPath shape;
            if (name == u"rect") {
                read.onlyKnown(name, {u"x"_s, u"y"_s, u"width"_s, u"height"_s, u"rx"_s}, !inClip);
                const QRectF rect(read.length(u"x"_s, ElementReader::Axis::X), read.length(u"y"_s, ElementReader::Axis::Y),
                                  read.length(u"width"_s, ElementReader::Axis::X),
                                  read.length(u"height"_s, ElementReader::Axis::Y));
                const double radius = read.length(u"rx"_s, ElementReader::Axis::X);
                if (radius > 0)
                    shape.addRoundedRect(rect, radius, radius);
                else
                    shape.addRect(rect);
            } else if (name == u"circle") {
                read.onlyKnown(name, {u"cx"_s, u"cy"_s, u"r"_s}, !inClip);
                const double radius = read.length(u"r"_s, ElementReader::Axis::Diagonal);
                shape.addEllipse(QPointF(read.length(u"cx"_s, ElementReader::Axis::X),
                                         read.length(u"cy"_s, ElementReader::Axis::Y)),
                                 radius, radius);
            } else if (name == u"line") {
                read.onlyKnown(name, {u"x1"_s, u"y1"_s, u"x2"_s, u"y2"_s}, !inClip);
                shape.moveTo(read.length(u"x1"_s, ElementReader::Axis::X), read.length(u"y1"_s, ElementReader::Axis::Y));
                shape.lineTo(read.length(u"x2"_s, ElementReader::Axis::X), read.length(u"y2"_s, ElementReader::Axis::Y));
            } else if (name == u"polygon") {
                read.onlyKnown(name, {u"points"_s}, !inClip);
                const auto polygon = polygonPath(read.text(u"points"_s));
                if (!polygon)
                    error = u"points «"_s + read.text(u"points"_s) + u"»"_s;
                shape = polygon.value_or(QPainterPath());
            } else if (name == u"path") {
                read.onlyKnown(name, {u"d"_s}, !inClip);
                const auto path = linePath(read.text(u"d"_s));
                if (!path)
                    error = u"d «"_s + read.text(u"d"_s).left(40) + u"»"_s;
                shape = path.value_or(QPainterPath());
            } else {
                error = u"элемент «"_s + name + u"»"_s;
                break;
            }
            if (inClip) {
                QPainterPath &clip = clips[parent.clipId];
                clip = clip.united(shape);
            } else if (inDefs) {
                error = u"«"_s + name + u"» прямо в defs"_s;
            } else {
                Paint paint = read.paint(parent.paint);
                if (name == u"line")
                    paint.fill.reset(); // a line encloses nothing
                picture.m_items.append(Item{shape, std::nullopt, paint, parent.clip});
            }
        }
        scopes.append(scope);
    }

    if (error.isEmpty() && xml.hasError())
        error = xml.errorString();
    if (error.isEmpty() && !sawRoot)
        error = u"нет элемента svg"_s;
    if (!error.isEmpty())
        return failure(error);
    return picture;
}

void TrackerReportSvgPicture::paint(QPainter &painter, const QRectF &target, const Fonts &fonts) const
{
    if (m_viewBox.isEmpty() || target.isEmpty())
        return;
    const double scale = std::min(target.width() / m_viewBox.width(), target.height() / m_viewBox.height());
    const QPointF origin(target.x() + (target.width() - m_viewBox.width() * scale) / 2.0,
                         target.y() + (target.height() - m_viewBox.height() * scale) / 2.0);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(origin);
    painter.scale(scale, scale);
    // Font sizes are in view box units; the device turns points into its own pixels.
    const double unitsPerPoint = painter.device() ? painter.device()->logicalDpiY() / 72.0 : 1.0;

    for (const Item &item : m_items) {
        painter.save();
        if (item.clip)
            painter.setClipPath(*item.clip, Qt::IntersectClip);
        const Paint &paint = item.paint;
        if (item.text) {
            const Text &text = *item.text;
            QFont font = text.weight >= 600 ? fonts.bold : fonts.regular;
            font.setPointSizeF(text.fontSize / unitsPerPoint);
            const QFontMetricsF metrics(font, painter.device());
            const double width = metrics.horizontalAdvance(text.content);
            double x = text.anchorPoint.x();
            if (text.horizontal == Qt::AlignHCenter)
                x -= width / 2.0;
            else if (text.horizontal == Qt::AlignRight)
                x -= width;
            const double y = text.anchorPoint.y() + (text.middleBaseline ? metrics.xHeight() / 2.0 : 0.0);
            if (paint.fill) {
                QColor colour = *paint.fill;
                colour.setAlphaF(float(std::clamp(colour.alphaF() * paint.fillOpacity * paint.opacity, 0.0, 1.0)));
                painter.setFont(font);
                painter.setPen(colour);
                painter.drawText(QPointF(x, y), text.content);
            }
        } else {
            if (paint.fill) {
                QColor colour = *paint.fill;
                colour.setAlphaF(float(std::clamp(paint.fillOpacity * paint.opacity, 0.0, 1.0)));
                painter.fillPath(item.shape, colour);
            }
            if (paint.stroke && paint.strokeWidth > 0) {
                QColor colour = *paint.stroke;
                colour.setAlphaF(float(std::clamp(paint.strokeOpacity * paint.opacity, 0.0, 1.0)));
                QPen pen(colour, paint.strokeWidth, Qt::SolidLine, paint.cap, paint.join);
                painter.strokePath(item.shape, pen);
            }
        }
        painter.restore();
    }
    painter.restore();
}
