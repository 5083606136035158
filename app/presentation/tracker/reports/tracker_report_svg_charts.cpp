#include "presentation/tracker/reports/tracker_report_svg_charts.h"

#include "core/json/json_value.h"
#include "presentation/tracker/reports/tracker_report_selection.h"
#include "presentation/tracker/reports/tracker_report_values.h"
#include "presentation/tracker/reports/tracker_training_report_models.h"

#include <QCborValue>
#include <QPointF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace {

using Chart = PrintableTrainingReportHtml;

const QString svgOpen = u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\"%3>"_s;

QString openSvg(int width, int height, bool image)
{
    return svgOpen.arg(width).arg(height).arg(image ? u" role=\"img\""_s : QString());
}

QString background(int width, int height, const QString &fill)
{
    return u"<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" rx=\"16\" fill=\"%3\"/>"_s.arg(
        Chart::fixed1(width), Chart::fixed1(height), fill);
}

double clamp01(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

// A stable number for a point list, so that two maps of one document get different clip ids
// and the same report always gives the same text.
quint64 listIdentity(const QList<TrackerReportPoint> &points)
{
    quint64 hash = 1469598103934665603ULL;
    const auto mix = [&hash](quint64 value) {
        for (int i = 0; i < 8; ++i) {
            hash ^= (value >> (8 * i)) & 0xFF;
            hash *= 1099511628211ULL;
        }
    };
    mix(quint64(points.size()));
    for (const TrackerReportPoint &point : points) {
        mix(quint64(point.timeMs));
        mix(quint64(std::llround(point.x * 1e6)));
        mix(quint64(std::llround(point.y * 1e6)));
        mix(quint64(point.playerId.value_or(0)));
    }
    return hash % 1000000007ULL;
}

struct SpeedClass
{
    enum Kind { Sprint, Hir, Run, Walk } kind;
    QString colour;
};

SpeedClass speedClass(double speed, double hir, double sprint)
{
    if (speed >= sprint)
        return {SpeedClass::Sprint, u"#DC2626"_s};
    if (speed >= hir)
        return {SpeedClass::Hir, u"#F59E0B"_s};
    if (speed >= 7)
        return {SpeedClass::Run, u"#00A750"_s};
    return {SpeedClass::Walk, u"#2563EB"_s};
}

QPointF onPitch(double x, double y)
{
    return {10 + 960 * clamp01(x), 10 + 550 * clamp01(y)};
}

QString pitch(const QString &clipId)
{
    QString svg = u"<defs><clipPath id=\"%1\"><rect x=\"8\" y=\"8\" width=\"964\" height=\"554\" rx=\"8\"/></clipPath></defs>"_s
                      .arg(clipId);
    svg += background(980, 570, u"#CBDDD0"_s);
    svg += u"<g clip-path=\"url(#%1)\">"_s.arg(clipId);
    for (int i = 0; i < 14; ++i) {
        svg += u"<rect x=\"%1\" y=\"8\" width=\"%2\" height=\"554\" fill=\"%3\"/>"_s.arg(
            Chart::fixed1(8 + i * 980.0 / 12), Chart::fixed1(980.0 / 12), i % 2 == 0 ? u"#C7DACC"_s : u"#D4E4D8"_s);
    }
    svg += u"</g>"_s;
    const QString marking = u" fill=\"none\" stroke=\"#fff\" stroke-opacity=\".78\" stroke-width=\"1.5\"/>"_s;
    svg += u"<rect x=\"10\" y=\"10\" width=\"960\" height=\"550\" rx=\"12\""_s + marking;
    svg += u"<line x1=\"490\" y1=\"10\" x2=\"490\" y2=\"560\""_s + marking;
    svg += u"<circle cx=\"490\" cy=\"285\" r=\"68.4\""_s + marking;
    svg += u"<rect x=\"10\" y=\"159.6\" width=\"166.6\" height=\"250.8\""_s + marking;
    svg += u"<rect x=\"10\" y=\"216.6\" width=\"78.4\" height=\"136.8\""_s + marking;
    svg += u"<rect x=\"803.4\" y=\"159.6\" width=\"166.6\" height=\"250.8\""_s + marking;
    svg += u"<rect x=\"891.6\" y=\"216.6\" width=\"78.4\" height=\"136.8\""_s + marking;
    svg += u"<circle cx=\"127.4\" cy=\"285\" r=\"3\" fill=\"#fff\" fill-opacity=\".75\"/>"_s;
    svg += u"<circle cx=\"852.6\" cy=\"285\" r=\"3\" fill=\"#fff\" fill-opacity=\".75\"/>"_s;
    return svg;
}

QString circle(QPointF centre, double radius, const QString &fill, const QString &opacity)
{
    return u"<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\" opacity=\"%5\"/>"_s.arg(
        Chart::fixed1(centre.x()), Chart::fixed1(centre.y()), Chart::fixed1(radius), fill, opacity);
}

QString heatBlobs(const QList<TrackerReportPoint> &points)
{
    const auto weight = [](const TrackerReportPoint &point) { return point.value > 0 ? point.value : 1.0; };
    double scale = 1.0;
    for (const TrackerReportPoint &point : points)
        scale = std::max(scale, weight(point));
    QString svg;
    for (const TrackerReportPoint &point : points) {
        const double t = clamp01(weight(point) / scale);
        const QString colour = Chart::heatHex(t);
        const double radius = points.size() > 2 ? 12 + 26 * t : 18;
        const QPointF at = onPitch(point.x, point.y);
        svg += circle(at, radius, colour, u".08"_s);
        svg += circle(at, 0.62 * radius, colour, u".20"_s);
        svg += circle(at, 0.3 * radius, colour, u".46"_s);
    }
    return svg;
}

QString routeLines(const QList<TrackerReportPoint> &points, double hir, double sprint)
{
    QString svg;
    const qsizetype n = points.size();
    for (qsizetype i = 1; i < n; ++i) {
        const TrackerReportPoint &a = points.at(i - 1);
        const TrackerReportPoint &b = points.at(i);
        if (b.breakBefore || std::abs(b.timeMs - a.timeMs) > 60000)
            continue;
        const SpeedClass band = speedClass(b.speedKmh, hir, sprint);
        const bool isSprint = band.kind == SpeedClass::Sprint;
        const bool isHir = band.kind == SpeedClass::Hir;
        const QPointF from = onPitch(a.x, a.y), to = onPitch(b.x, b.y);
        const QString line = u"<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\" "
                             "stroke-opacity=\"%7\" stroke-linecap=\"round\"/>"_s;
        const QString ends[] = {Chart::fixed1(from.x()), Chart::fixed1(from.y()), Chart::fixed1(to.x()),
                                Chart::fixed1(to.y())};
        svg += line.arg(ends[0], ends[1], ends[2], ends[3], band.colour, Chart::plain(isSprint ? 8.0 : 5.0),
                        Chart::plain(isSprint ? 0.18 : 0.08));
        svg += line.arg(ends[0], ends[1], ends[2], ends[3], band.colour,
                        Chart::plain(isSprint ? 3.2 : isHir ? 2.7 : 1.9), Chart::plain(isSprint ? 0.97 : 0.84));
        const QPointF d = to - from;
        const double length = std::hypot(d.x(), d.y());
        if ((i % 14 == 0 || isSprint) && length >= 4) {
            const QPointF u = d / length;
            const QPointF p(-u.y(), u.x());
            const QPointF left = to - 7 * u + 3.4 * p, right = to - 7 * u - 3.4 * p;
            svg += u"<polygon points=\"%1,%2 %3,%4 %5,%6\" fill=\"%7\" opacity=\".92\"/>"_s.arg(
                Chart::fixed1(to.x()), Chart::fixed1(to.y()), Chart::fixed1(left.x()), Chart::fixed1(left.y()),
                Chart::fixed1(right.x()), Chart::fixed1(right.y()), band.colour);
        }
    }
    const qsizetype step = std::max<qsizetype>(1, qsizetype(std::ceil(double(n) / 120.0)));
    for (qsizetype i = 0; i < n; i += step) {
        const TrackerReportPoint &point = points.at(i);
        const SpeedClass band = speedClass(point.speedKmh, hir, sprint);
        const double radius = band.kind == SpeedClass::Sprint ? 4.8 : band.kind == SpeedClass::Walk ? 3.0 : 3.8;
        const QPointF at = onPitch(point.x, point.y);
        svg += circle(at, radius + 2.8, band.colour, u".08"_s);
        svg += circle(at, radius, band.colour, u".95"_s);
    }
    return svg;
}

QString eventMarkers(const QList<TrackerReportEvent> &events)
{
    QList<TrackerReportEvent> placed;
    std::copy_if(events.cbegin(), events.cend(), std::back_inserter(placed),
                 [](const TrackerReportEvent &event) { return event.hasPoint; });
    std::stable_sort(placed.begin(), placed.end(), [](const TrackerReportEvent &a, const TrackerReportEvent &b) {
        const int pa = tracker_report::eventPriority(a), pb = tracker_report::eventPriority(b);
        return pa != pb ? pa < pb : a.timeMs > b.timeMs;
    });
    QString svg;
    for (const TrackerReportEvent &event : placed.mid(0, 90)) {
        const QPointF at = onPitch(event.x, event.y);
        svg += u"<circle cx=\"%1\" cy=\"%2\" r=\"10\" fill=\"#fff\" opacity=\".98\"/>"_s.arg(Chart::fixed1(at.x()),
                                                                                           Chart::fixed1(at.y()));
        svg += u"<circle cx=\"%1\" cy=\"%2\" r=\"7.2\" fill=\"%3\"/>"_s.arg(Chart::fixed1(at.x()), Chart::fixed1(at.y()),
                                                                           Chart::eventHex(event));
        svg += u"<text x=\"%1\" y=\"%2\" text-anchor=\"middle\" fill=\"#fff\" font-size=\"7\" font-weight=\"900\">%3</text>"_s
                   .arg(Chart::fixed1(at.x()), Chart::fixed1(at.y() + 2.6), Chart::h(tracker_report::eventGlyph(event)));
    }
    return svg;
}

// The grid, value labels, time labels and axis title shared by the heart-rate and speed charts.
QString timeGrid(const std::function<double(int)> &valueAt, qint64 spanMs)
{
    QString svg;
    for (int i = 0; i <= 4; ++i) {
        const double y = 306 - i * 268.0 / 4;
        svg += u"<line x1=\"58.0\" y1=\"%1\" x2=\"958.0\" y2=\"%1\" stroke=\"#E5E7EB\"/>"_s.arg(Chart::plain(y));
        svg += u"<text x=\"10\" y=\"%1\" fill=\"#667085\" font-size=\"12\" font-weight=\"800\">%2</text>"_s.arg(
            Chart::plain(y + 4), Chart::integer(valueAt(i)));
        svg += u"<text x=\"%1\" y=\"340.0\" text-anchor=\"middle\" fill=\"#667085\" font-size=\"11\" font-weight=\"800\">%2</text>"_s
                   .arg(Chart::plain(58 + 900.0 * i / 4),
                        tracker_report::elapsedLabel(qint64(std::round(double(spanMs) * i / 4))));
    }
    svg += u"<text x=\"958.0\" y=\"355.0\" text-anchor=\"end\" fill=\"#667085\" font-size=\"11\" font-weight=\"800\">время</text>"_s;
    return svg;
}

QString lineTitle(const QString &text)
{
    return u"<text x=\"58.0\" y=\"21\" fill=\"#111827\" font-size=\"13\" font-weight=\"900\">%1</text>"_s.arg(text);
}

QString wholeOrDash(double value)
{
    return value > 0 ? Chart::integer(value) : u"—"_s;
}

} // namespace

QString PrintableTrainingReportHtml::fixed1(double value)
{
    const double rounded = std::floor(value * 10 + 0.5) / 10;
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 1);
}

QString PrintableTrainingReportHtml::plain(double value)
{
    return json::textForm(QCborValue(value));
}

QString PrintableTrainingReportHtml::integer(double value)
{
    return QString::number(qint64(std::round(value)));
}

QString PrintableTrainingReportHtml::h(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': escaped += u"&amp;"_s; break;
        case '<': escaped += u"&lt;"_s; break;
        case '>': escaped += u"&gt;"_s; break;
        case '"': escaped += u"&quot;"_s; break;
        case '\'': escaped += u"&#39;"_s; break;
        case '/': escaped += u"&#47;"_s; break;
        default: escaped += c;
        }
    }
    return escaped;
}

QString PrintableTrainingReportHtml::eventHex(const TrackerReportEvent &event)
{
    return u'#' + QString::number(tracker_report::eventColor(event) & 0xFFFFFF, 16).rightJustified(6, u'0').toUpper();
}

QString PrintableTrainingReportHtml::heatHex(double t)
{
    const auto channel = [](double value) {
        return QString::number(std::clamp(int(std::floor(value + 0.5)), 0, 255), 16).rightJustified(2, u'0');
    };
    return u'#' + channel(34 + 186 * t) + channel(197 - 159 * t) + channel(94 - 56 * t);
}

QString PrintableTrainingReportHtml::mapSvg(const QList<TrackerReportPoint> &points, bool heat,
                                            const TrackerTrainingReport &report, const QList<TrackerReportEvent> &events)
{
    const QList<TrackerReportPoint> sampled = tracker_report::sampleEvenly(points, heat ? 900 : 1200);
    const double hir = tracker_report::hsrThreshold(report);
    const double sprint = tracker_report::sprintThreshold(report);
    const QString clipId = u"reportPitch"_s + QString::number(listIdentity(points)) + (heat ? u"h"_s : u"r"_s);

    QString svg = u"<div class=\"svg-wrap\">"_s + openSvg(980, 570, true) + pitch(clipId);
    if (sampled.isEmpty()) {
        svg += u"<text x=\"50%\" y=\"50%\" text-anchor=\"middle\" fill=\"#ffffff\" opacity=\".78\" font-size=\"20\" "
               "font-weight=\"900\">Нет GPS-точек</text>"_s;
    } else if (heat) {
        svg += heatBlobs(sampled);
    } else {
        svg += routeLines(sampled, hir, sprint);
        svg += eventMarkers(events);
    }
    return svg + u"</svg></div>"_s;
}

QString PrintableTrainingReportHtml::radarSvg(const QList<TrackerTrainingPlayerRow> &rows)
{
    QList<TrackerTrainingPlayerRow> taken;
    std::copy_if(rows.cbegin(), rows.cend(), std::back_inserter(taken), [](const TrackerTrainingPlayerRow &row) {
        return row.distanceM > 0 || row.maxSpeedKmh > 0 || row.playerLoad > 0 || row.sprintCount > 0
            || row.highSpeedWorkM > 0;
    });
    const auto average = [&taken](const std::function<double(const TrackerTrainingPlayerRow &)> &measure) {
        if (taken.isEmpty())
            return 0.0;
        double sum = 0;
        for (const TrackerTrainingPlayerRow &row : taken)
            sum += measure(row);
        return sum / double(taken.size());
    };
    const double values[5] = {
        clamp01(average([](const auto &r) { return r.distanceM; }) / 6000),
        clamp01(average([](const auto &r) { return r.maxSpeedKmh; }) / 34),
        clamp01(average([](const auto &r) { return double(r.sprintCount); }) / 25),
        clamp01(average([](const auto &r) { return r.highSpeedWorkM; }) / 1200),
        clamp01(average([](const auto &r) { return r.playerLoad; }) / 1000),
    };
    const QString labels[5] = {u"Объём"_s, u"Скорость"_s, u"Спринты"_s, u"HIR"_s, u"Нагрузка"_s};
    const auto angle = [](int k) { return k * 2 * std::numbers::pi / 5 - std::numbers::pi / 2; };
    const auto pointAt = [&angle](int k, double radius) {
        return fixed1(490 + radius * std::cos(angle(k))) + u',' + fixed1(300 + radius * std::sin(angle(k)));
    };

    QString svg = u"<div class=\"svg-wrap radar-large\">"_s + openSvg(980, 600, true) + background(980, 600, u"#FAFBFC"_s);
    for (int i = 1; i <= 4; ++i) {
        QStringList ring;
        for (int k = 0; k < 5; ++k)
            ring.append(pointAt(k, i * 215.0 / 4));
        svg += u"<polygon points=\"%1\" fill=\"none\" stroke=\"#E5E7EB\" stroke-width=\"1.5\"/>"_s.arg(ring.join(u' '));
    }
    for (int k = 0; k < 5; ++k) {
        svg += u"<line x1=\"490.0\" y1=\"300.0\" x2=\"%1\" y2=\"%2\" stroke=\"#E5E7EB\" stroke-width=\"1.5\"/>"_s.arg(
            fixed1(490 + 215 * std::cos(angle(k))), fixed1(300 + 215 * std::sin(angle(k))));
        svg += u"<text x=\"%1\" y=\"%2\" text-anchor=\"middle\" dominant-baseline=\"middle\" fill=\"#5F6670\" "
               "font-size=\"15\" font-weight=\"850\">%3</text>"_s.arg(fixed1(490 + 273 * std::cos(angle(k))),
                                                                       fixed1(300 + 257 * std::sin(angle(k))),
                                                                       h(labels[k]));
    }
    if (!taken.isEmpty()) {
        QStringList area;
        for (int k = 0; k < 5; ++k)
            area.append(pointAt(k, 215 * values[k]));
        svg += u"<polygon points=\"%1\" fill=\"#00A750\" fill-opacity=\".17\" stroke=\"#00A750\" stroke-width=\"4\" "
               "stroke-linejoin=\"round\"/>"_s.arg(area.join(u' '));
    } else {
        svg += u"<text x=\"490.0\" y=\"300.0\" text-anchor=\"middle\" fill=\"#667085\" font-size=\"17\" "
               "font-weight=\"850\">Нет данных для радара</text>"_s;
    }
    return svg + u"</svg></div>"_s;
}

QString PrintableTrainingReportHtml::microcycleSvg(const TrackerTrainingReport &report)
{
    const QList<TrackerMicrocyclePoint> &days = report.microcycle;
    if (days.isEmpty())
        return u"<div class=\"muted\">Микроцикл не пришёл с сервера.</div>"_s;
    double scale = 1;
    for (const TrackerMicrocyclePoint &day : days)
        scale = std::max({scale, day.distanceM, day.highSpeedRunningM, 100 * day.accDec});
    const auto xAt = [&days](qsizetype i) { return days.size() == 1 ? 54.0 : 54 + 906.0 * double(i) / double(days.size() - 1); };

    QString svg = u"<div class=\"svg-wrap\">"_s + openSvg(980, 340, false) + background(980, 340, u"#FAFBFC"_s);
    const auto poly = [&](const std::function<double(const TrackerMicrocyclePoint &)> &value, const QString &colour) {
        QString d;
        for (qsizetype i = 0; i < days.size(); ++i) {
            const double y = 22 + 272 - 272 * std::clamp(value(days.at(i)), 0.0, scale) / scale;
            d += (i == 0 ? u"M"_s : u"L"_s) + fixed1(xAt(i)) + u',' + fixed1(y) + u' ';
        }
        return u"<path d=\"%1\" fill=\"none\" stroke=\"%2\" stroke-width=\"4\" stroke-linecap=\"round\" "
               "stroke-linejoin=\"round\"/>"_s.arg(d, colour);
    };
    svg += poly([](const auto &day) { return day.distanceM; }, u"#00A750"_s);
    svg += poly([](const auto &day) { return day.highSpeedRunningM; }, u"#F59E0B"_s);
    svg += poly([](const auto &day) { return 100 * day.accDec; }, u"#2563EB"_s);
    for (qsizetype i = 0; i < days.size(); ++i) {
        svg += u"<text x=\"%1\" y=\"322.0\" text-anchor=\"middle\" fill=\"#667085\" font-size=\"11\" "
               "font-weight=\"850\">%2</text>"_s.arg(plain(xAt(i)), h(days.at(i).label));
    }
    svg += u"</svg></div>"_s;
    svg += u"<div class=\"legend\">"_s;
    for (const auto &[colour, word] : {std::pair{u"#00A750"_s, u"дистанция"_s}, std::pair{u"#F59E0B"_s, u"ВСБ"_s},
                                       std::pair{u"#2563EB"_s, u"уск/торм"_s}})
        svg += u"<span><i class=\"dot\" style=\"background:%1\"></i>%2</span>"_s.arg(colour, word);
    return svg + u"</div>"_s;
}

QString PrintableTrainingReportHtml::hrSvg(const TrackerTrainingReport &report, const QList<TrackerHeartRatePoint> &points)
{
    QList<TrackerHeartRatePoint> beating;
    std::copy_if(points.cbegin(), points.cend(), std::back_inserter(beating),
                 [](const TrackerHeartRatePoint &point) { return point.bpm > 0; });
    std::stable_sort(beating.begin(), beating.end(), [](const auto &a, const auto &b) {
        return tracker_report::hrPointSortKey(a) < tracker_report::hrPointSortKey(b);
    });
    const QList<TrackerHeartRatePoint> sampled = tracker_report::sampleEvenly(beating, 900);

    qint64 t0 = 0, t1 = 60000;
    double low = 40, high = 130;
    if (!sampled.isEmpty()) {
        t0 = tracker_report::hrPointSortKey(sampled.constFirst());
        t1 = tracker_report::hrPointSortKey(sampled.constLast());
        if (std::abs(t1 - t0) < 1)
            t1 = t0 + 60000;
        qint64 smallest = sampled.constFirst().bpm, largest = smallest;
        for (const TrackerHeartRatePoint &point : sampled) {
            smallest = std::min(smallest, point.bpm);
            largest = std::max(largest, point.bpm);
        }
        low = std::max(40.0, double(smallest) - 10);
        high = std::max(130.0, double(largest) + 14);
    }
    const double span = double(t1 - t0);
    const double range = high - low;

    QString svg = u"<div class=\"svg-wrap\">"_s + openSvg(980, 360, false) + background(980, 360, u"#FAFBFC"_s);
    svg += lineTitle(u"ЧСС, уд/мин · Кардиодатчик"_s);
    svg += timeGrid([low, range](int i) { return low + range * i / 4; }, t1 - t0);
    if (!sampled.isEmpty()) {
        const auto at = [&](const TrackerHeartRatePoint &point) {
            return QPointF(58 + 900 * clamp01(double(tracker_report::hrPointSortKey(point) - t0) / span),
                           306 - 268 * clamp01((double(point.bpm) - low) / range));
        };
        QString d;
        for (qsizetype i = 0; i < sampled.size(); ++i) {
            const QPointF p = at(sampled.at(i));
            d += (i == 0 ? u"M"_s : u"L"_s) + fixed1(p.x()) + u',' + fixed1(p.y()) + u' ';
        }
        svg += u"<path d=\"%1\" fill=\"none\" stroke=\"#EF4444\" stroke-width=\"4\" stroke-linecap=\"round\" "
               "stroke-linejoin=\"round\"/>"_s.arg(d);
        const qsizetype step = std::max<qsizetype>(1, qsizetype(std::ceil(double(sampled.size()) / 12.0)));
        for (qsizetype i = 0; i < sampled.size(); i += step) {
            const QPointF p = at(sampled.at(i));
            svg += u"<circle cx=\"%1\" cy=\"%2\" r=\"5\" fill=\"#EF4444\"/>"_s.arg(fixed1(p.x()), fixed1(p.y()));
        }
    } else {
        svg += u"<text x=\"50%\" y=\"50%\" text-anchor=\"middle\" fill=\"#667085\" font-size=\"16\" "
               "font-weight=\"900\">Нет данных ЧСС</text>"_s;
    }
    svg += u"</svg></div>"_s;
    svg += u"<div class=\"legend\">%1 точек ЧСС · средняя %2 уд/мин · максимум %3 уд/мин</div>"_s.arg(
        QString::number(points.size()), wholeOrDash(report.summary.avgBpm), wholeOrDash(report.summary.maxBpm));
    return svg;
}

QString PrintableTrainingReportHtml::speedSvg(const TrackerTrainingReport &source)
{
    // One player's line: the first row that has route points.
    TrackerTrainingReport report = source;
    const QList<TrackerTrainingPlayerRow> &rows = source.rows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TrackerTrainingPlayerRow &row = rows.at(i);
        const bool byId = row.playerId && *row.playerId >= 1;
        const bool hasPoints = std::any_of(source.routePoints.cbegin(), source.routePoints.cend(), [&](const auto &p) {
            return byId ? p.playerId == row.playerId : p.playerName == row.name;
        });
        if (hasPoints) {
            report = TrackerReportSelection::filter(source, {TrackerReportSelection::playerKey(row, i)});
            break;
        }
    }

    QList<TrackerReportPoint> moving;
    std::copy_if(report.routePoints.cbegin(), report.routePoints.cend(), std::back_inserter(moving),
                 [](const TrackerReportPoint &point) { return std::isfinite(point.speedKmh) && point.speedKmh >= 0; });
    std::stable_sort(moving.begin(), moving.end(), [](const auto &a, const auto &b) { return a.timeMs < b.timeMs; });
    const QList<TrackerReportPoint> sampled = tracker_report::sampleEvenly(moving, 900);
    const QList<double> ratios = TrackerReportSelection::speedRatios(sampled);

    double fastest = report.summary.maxSpeedKmh;
    for (const TrackerReportPoint &point : sampled)
        fastest = std::max(fastest, point.speedKmh);
    const double top = std::max(24.0, fastest + 3);
    const qint64 duration = tracker_report::timelineDurationMs(report);

    QString svg = u"<div class=\"svg-wrap\">"_s + openSvg(980, 360, false) + background(980, 360, u"#FAFBFC"_s);
    svg += lineTitle(u"Скорость, км/ч · "_s + (report.players.isEmpty() ? QString() : h(report.players.constFirst().name)));
    svg += timeGrid([top](int i) { return top * i / 4; }, std::max<qint64>(duration, 60000));
    const auto threshold = [&svg, top](double value, const QString &colour, const QString &name) {
        if (!(value > 0) || value > top)
            return;
        const double y = 38 + 268 - 268 * value / top;
        svg += u"<line x1=\"58.0\" y1=\"%1\" x2=\"958.0\" y2=\"%1\" stroke=\"%2\" stroke-width=\"2\" stroke-opacity=\".65\"/>"_s
                   .arg(plain(y), colour);
        svg += u"<text x=\"835.0\" y=\"%1\" fill=\"%2\" font-size=\"13\" font-weight=\"900\">%3 %4 км/ч</text>"_s.arg(
            plain(y - 7), colour, name, fixed1(value));
    };
    threshold(tracker_report::hsrThreshold(report), u"#F59E0B"_s, u"HIR"_s);
    threshold(tracker_report::sprintThreshold(report), u"#DC2626"_s, u"SPR"_s);
    if (!sampled.isEmpty()) {
        QString d;
        for (qsizetype i = 0; i < sampled.size(); ++i) {
            const double x = 58 + 900 * ratios.at(i);
            const double y = 306 - 268 * std::clamp(sampled.at(i).speedKmh, 0.0, top) / top;
            d += (i == 0 || sampled.at(i).breakBefore ? u"M"_s : u"L"_s) + fixed1(x) + u',' + fixed1(y) + u' ';
        }
        svg += u"<path d=\"%1\" fill=\"none\" stroke=\"#00A750\" stroke-width=\"4\" stroke-linecap=\"round\" "
               "stroke-linejoin=\"round\"/>"_s.arg(d);
    }
    return svg + u"</svg></div>"_s;
}
