#pragma once

#include "core/result.h"

#include <QCborMap>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>

class QPainterPath;

// The tactics board's content: an ordered list of immutable board elements. An edit never
// changes an element in place; it builds a changed copy (copyWith, or a round trip through the
// model encoding) and the owner puts the copy where the old value was. Lists and snapshots
// share the values through TgElementPtr.

// A 32-bit ARGB colour: alpha in the top byte, then red, green, blue.
using TgColor = quint32;
using TgPoints = QList<QPointF>;
// A custom dash pattern carried unchanged through copies and the model encoding.
using TgDash = std::optional<QList<double>>;

enum class LineKind { normal, dashed, dotted, wavy, zigzag };
enum class LineEnd { none, arrow, diamond, circle };
enum class BorderKind { solid, dashed, dotted, doubleLine };
enum class TgTextStyle { normal, underline, italic };
enum class TgStrokeCap { butt, round, square };
enum class TgStrokeJoin { miter, round, bevel };
enum class TgLineCurve { straight, curved };
enum class CurveType { line, quadratic, cubic };
enum class TgTool { select, line, rect, circle, text, stamp, curve, zigzag, spring, spiral, editPoints, wavy };
enum class TgFieldView { full, topHalf, bottomHalf, leftHalf, rightHalf };
enum class TgTextAlign { left, right, center, justify, start, end };

// The bare member name of an enumeration member ("dashed", "editPoints", "doubleLine").
QString tgEnumName(LineKind value);
QString tgEnumName(LineEnd value);
QString tgEnumName(BorderKind value);
QString tgEnumName(TgTextStyle value);
QString tgEnumName(TgStrokeCap value);
QString tgEnumName(TgStrokeJoin value);
QString tgEnumName(TgLineCurve value);
QString tgEnumName(CurveType value);
QString tgEnumName(TgTool value);
QString tgEnumName(TgFieldView value);
QString tgEnumName(TgTextAlign value);

// The member whose bare name equals `name` exactly (case-sensitive), or nothing.
template <class E>
std::optional<E> tgEnumFromName(QStringView name);

// Font weights are the nine steps 100 ... 900; the encodings store the step index 0 ... 8.
constexpr int tgDefaultTextWeight = 700;
int tgFontWeightIndex(int weight);
// The weight of a step index, or nothing for an index outside 0 ... 8.
std::optional<int> tgFontWeightFromIndex(qint64 index);

// Colours of a player figure (shirt, shorts, skin, socks) or of a prop picture (only jersey).
struct PlayerColors
{
    TgColor jersey = 0xFF0068B4;
    TgColor shorts = 0xFFFFFFFF;
    TgColor skin = 0xFFFBCDAA;
    TgColor socks = 0xFFFFFFFF;
    bool isProp = false;

    struct Changes
    {
        std::optional<TgColor> jersey;
        std::optional<TgColor> shorts;
        std::optional<TgColor> skin;
        std::optional<TgColor> socks;
        std::optional<bool> isProp;
    };
    PlayerColors copyWith(const Changes &changes) const;

    QCborMap toJson() const;
    // Fails when a colour is not an integer or "isProp" is not a truth value.
    static Result<PlayerColors> fromJson(const QCborMap &map);

    friend bool operator==(const PlayerColors &, const PlayerColors &) = default;
};
size_t qHash(const PlayerColors &colors, size_t seed = 0);

enum class TgElementKind {
    line,
    rect,
    circle,
    text,
    stamp,
    polyline,
    zone,
    group,
    curve,
    editableCurve,
    wavy,
    editableWavy,
    spring,
    editableSpring,
    spiral,
    editableSpiral,
    zigzag,
    editableZigzag,
};

class TgElement;
using TgElementPtr = std::shared_ptr<const TgElement>;

// The fields every board element has, and the questions every element answers.
class TgElement
{
public:
    virtual ~TgElement();

    QString id;
    QString layer = QStringLiteral("default");
    bool locked = false;
    bool hidden = false;
    std::optional<QString> name;
    std::optional<qint64> createdAt;

    virtual TgElementKind elementKind() const = 0;
    // The kind's type tag in the model encoding ("line", "editable_spring", ...).
    QString typeTag() const;

    // The element as a map of the model encoding, keys in their written order.
    virtual QCborMap toJson() const = 0;
    // The six base keys: "id", "layer", "locked", "hidden", "name", "createdAt".
    QCborMap metaJson() const;
    // Reads any kind of the model encoding. Fails (with a message) only for the malformed
    // values that the encoding does not tolerate; every other bad value takes its default.
    static Result<TgElementPtr> fromJson(const QCborMap &map);

    // The bounding rectangle in scene units; rotation is never taken into account.
    QRectF bounds() const;
    // Whether a scene point touches the element. Thresholds count as hits; boxes hold
    // their left and top edges but not their right and bottom ones.
    virtual bool hitTest(QPointF point, double tolerance = 0) const;

    // The bounds as left, top, right and bottom, exactly as computed.
    struct Box
    {
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;

        bool contains(QPointF point) const
        {
            return left <= point.x() && point.x() < right && top <= point.y() && point.y() < bottom;
        }
        QRectF toRect() const { return QRectF(left, top, right - left, bottom - top); }
        // The smallest box that holds this one and the other.
        Box united(const Box &other) const
        {
            return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
        }
    };
    virtual Box boundsBox() const = 0;

protected:
    TgElement() = default;
    TgElement(const TgElement &) = default;
    TgElement &operator=(const TgElement &) = default;

    // Whether a bounds box grown by `tolerance` on every side holds the point.
    bool boxHit(QPointF point, double tolerance) const;
};

// Casts an element pointer to a kind; null when the element is of another kind.
template <class T>
const T *tgAs(const TgElementPtr &element)
{
    return dynamic_cast<const T *>(element.get());
}

class TgLine : public TgElement
{
public:
    QPointF a;
    QPointF b;
    TgColor color = 0xFF000000;
    double width = 4;
    LineKind kind = LineKind::normal;
    LineEnd end = LineEnd::none;
    double arrowSize = 16;
    double opacity = 1;
    TgStrokeCap cap = TgStrokeCap::round;
    TgStrokeJoin join = TgStrokeJoin::round;
    TgDash dash;
    TgLineCurve curveMode = TgLineCurve::straight;
    double curveAmount = 0;

    struct Changes
    {
        std::optional<QString> id;
        std::optional<QString> name;
        std::optional<qint64> createdAt;
        std::optional<QPointF> a;
        std::optional<QPointF> b;
        std::optional<TgColor> color;
        std::optional<double> width;
        std::optional<LineKind> kind;
        std::optional<LineEnd> end;
        std::optional<double> arrowSize;
        std::optional<double> opacity;
        std::optional<TgStrokeCap> cap;
        std::optional<TgStrokeJoin> join;
        std::optional<QList<double>> dash;
        std::optional<TgLineCurve> curveMode;
        std::optional<double> curveAmount;
    };
    TgLine copyWith(const Changes &changes) const;

    TgElementKind elementKind() const override { return TgElementKind::line; }
    QCborMap toJson() const override;
    Box boundsBox() const override;
    bool hitTest(QPointF point, double tolerance = 0) const override;
};

class TgRect : public TgElement
{
public:
    QPointF position;
    double width = 140;
    double height = 90;
    double rotation = 0;
    TgColor fill = 0x00000000;
    double opacity = 1;
    TgColor border = 0xFF000000;
    double borderWidth = 2;
    BorderKind borderKind = BorderKind::solid;
    double borderRadius = 0;

    struct Changes
    {
        std::optional<QString> id;
        std::optional<QPointF> position;
        std::optional<double> width;
        std::optional<double> height;
        std::optional<double> rotation;
        std::optional<TgColor> fill;
        std::optional<double> opacity;
        std::optional<TgColor> border;
        std::optional<double> borderWidth;
        std::optional<BorderKind> borderKind;
        std::optional<double> borderRadius;
    };
    TgRect copyWith(const Changes &changes) const;

    TgElementKind elementKind() const override { return TgElementKind::rect; }
    QCborMap toJson() const override;
    Box boundsBox() const override;
};

class TgCircle : public TgElement
{
public:
    QPointF position;
    double radius = 45;
    double rotation = 0;
    TgColor fill = 0x00000000;
    double opacity = 1;
    TgColor border = 0xFF000000;
    double borderWidth = 2;
    BorderKind borderKind = BorderKind::solid;

    struct Changes
    {
        std::optional<QString> id;
        std::optional<QString> name;
        std::optional<qint64> createdAt;
        std::optional<QPointF> position;
        std::optional<double> radius;
        std::optional<double> rotation;
        std::optional<TgColor> fill;
        std::optional<double> opacity;
        std::optional<TgColor> border;
        std::optional<double> borderWidth;
        std::optional<BorderKind> borderKind;
    };
    TgCircle copyWith(const Changes &changes) const;

    TgElementKind elementKind() const override { return TgElementKind::circle; }
    QCborMap toJson() const override;
    Box boundsBox() const override;
};

class TgText : public TgElement
{
public:
    QPointF position;
    QString text;
    double size = 18;
    TgColor color = 0xFF000000;
    double opacity = 1;
    double rotation = 0;
    std::optional<QString> fontFamily;
    int weight = tgDefaultTextWeight; // 100 ... 900
    TgTextAlign alignment = TgTextAlign::center;
    TgTextStyle style = TgTextStyle::normal;

    struct Changes
    {
        std::optional<QString> id;
        std::optional<QPointF> position;
        std::optional<QString> text;
        std::optional<double> size;
        std::optional<TgColor> color;
        std::optional<double> opacity;
        std::optional<double> rotation;
        std::optional<int> weight;
        std::optional<TgTextAlign> alignment;
        std::optional<TgTextStyle> style;
    };
    TgText copyWith(const Changes &changes) const;

    TgElementKind elementKind() const override { return TgElementKind::text; }
    QCborMap toJson() const override;
    Box boundsBox() const override;
    bool hitTest(QPointF point, double tolerance = 0) const override;
};

class TgStamp : public TgElement
{
public:
    // An asset picture path (SVG or PNG) or a virtual stamp address "velmoranda://...".
    QString asset;
    QPointF pos;
    double size = 72;
    double rotation = 0;
    double opacity = 1;
    std::optional<TgColor> color;
    std::optional<PlayerColors> playerColors;

    struct Changes
    {
        std::optional<QString> id;
        std::optional<QPointF> pos;
        std::optional<double> size;
        std::optional<double> rotation;
        std::optional<double> opacity;
        std::optional<TgColor> color;
        std::optional<PlayerColors> playerColors;
    };
    TgStamp copyWith(const Changes &changes) const;

    TgElementKind elementKind() const override { return TgElementKind::stamp; }
    QCborMap toJson() const override;
    Box boundsBox() const override;
};

// The free drawing of the annotation overlay.
class TgPolyline : public TgElement
{
public:
    TgPoints points;
    TgColor color = 0xFF000000;
    double width = 4;
    LineKind kind = LineKind::normal;
    LineEnd end = LineEnd::none;
    double arrowSize = 16;
    double opacity = 1;
    TgStrokeCap cap = TgStrokeCap::round;
    TgStrokeJoin join = TgStrokeJoin::round;
    TgDash dash;

    struct Changes
    {
        std::optional<TgPoints> points;
        std::optional<TgColor> color;
        std::optional<double> width;
        std::optional<LineKind> kind;
        std::optional<double> arrowSize;
    };
    TgPolyline copyWith(const Changes &changes) const;

    TgElementKind elementKind() const override { return TgElementKind::polyline; }
    QCborMap toJson() const override;
    Box boundsBox() const override;
    bool hitTest(QPointF point, double tolerance = 0) const override;
};

// A closed, filled polygon of the annotation overlay.
class TgZone : public TgElement
{
public:
    TgPoints points;
    TgColor fill = 0xFF4CAF50;
    double opacity = 0.25;
    TgColor border = 0xFF000000;
    double borderWidth = 2;
    BorderKind borderKind = BorderKind::solid;

    struct Changes
    {
        std::optional<TgPoints> points;
        std::optional<TgColor> fill;
        std::optional<TgColor> border;
        std::optional<double> borderWidth;
    };
    TgZone copyWith(const Changes &changes) const;

    TgElementKind elementKind() const override { return TgElementKind::zone; }
    QCborMap toJson() const override;
    Box boundsBox() const override;
    bool hitTest(QPointF point, double tolerance = 0) const override;

    // Even-odd containment of the polygon (no threshold).
    bool contains(QPointF point) const;
};

// A named set of other elements by id; it owns nothing and has no geometry.
class TgGroup : public TgElement
{
public:
    QStringList childrenIds;

    TgElementKind elementKind() const override { return TgElementKind::group; }
    QCborMap toJson() const override;
    Box boundsBox() const override;
};

class TgCurve : public TgElement
{
public:
    TgPoints points;
    TgColor color = 0xFFFFFFFF;
    double width = 4;
    LineKind kind = LineKind::normal;
    CurveType curveType = CurveType::line;
    double opacity = 1;
    LineEnd end = LineEnd::none;
    double arrowSize = 16;
    TgStrokeCap cap = TgStrokeCap::round;
    TgStrokeJoin join = TgStrokeJoin::round;
    TgDash dash;

    TgElementKind elementKind() const override { return TgElementKind::curve; }
    QCborMap toJson() const override;
    Box boundsBox() const override;
    bool hitTest(QPointF point, double tolerance = 0) const override;

    // The point at curve parameter t (not clamped).
    QPointF pointAt(double t) const;

    static QPointF quadraticBezier(QPointF p0, QPointF p1, QPointF p2, double t);
    static QPointF cubicBezier(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double t);
};

class TgEditableCurve : public TgCurve
{
public:
    int selectedPointIndex = -1; // into points; -1 = none
    bool showControlPoints = false;

    struct Changes
    {
        std::optional<QString> id;
        std::optional<TgPoints> points;
        std::optional<TgColor> color;
        std::optional<double> width;
        std::optional<LineKind> kind;
        std::optional<CurveType> curveType;
        std::optional<double> opacity;
        std::optional<LineEnd> end;
        std::optional<double> arrowSize;
        std::optional<int> selectedPointIndex;
        std::optional<bool> showControlPoints;
    };
    TgEditableCurve copyWith(const Changes &changes) const;

    TgElementKind elementKind() const override { return TgElementKind::editableCurve; }
    QCborMap toJson() const override;
};

// A smoothed stroke through start, the control points and the end point.
class TgWavy : public TgElement
{
public:
    QPointF start;
    QPointF endPoint;
    TgPoints controlPoints;
    TgColor color = 0xFF000000;
    double width = 4;
    LineKind kind = LineKind::wavy;
    double opacity = 1;
    double amplitude = 15;
    double wavelength = 25;
    double phase = 0;
    LineEnd lineEnd = LineEnd::none;
    double arrowSize = 16;
    TgStrokeCap cap = TgStrokeCap::round;
    TgStrokeJoin join = TgStrokeJoin::round;
    TgDash dash;

    struct Changes
    {
        std::optional<QString> id;
        std::optional<QPointF> start;
        std::optional<QPointF> endPoint;
        std::optional<TgPoints> controlPoints;
        std::optional<TgColor> color;
        std::optional<double> width;
        std::optional<LineKind> kind;
        std::optional<double> opacity;
        std::optional<double> amplitude;
        std::optional<double> wavelength;
        std::optional<double> phase;
        std::optional<LineEnd> lineEnd;
        std::optional<double> arrowSize;
    };
    TgWavy copyWith(const Changes &changes) const;

    TgElementKind elementKind() const override { return TgElementKind::wavy; }
    QCborMap toJson() const override;
    Box boundsBox() const override;
    bool hitTest(QPointF point, double tolerance = 0) const override;

    QPainterPath getPath() const;

    // start, the control points and the end point, smoothed by Catmull-Rom segments.
    TgPoints generateBasePoints() const;
    static QPointF catmullRomSpline(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double t);
    QPainterPath smoothPathFromPoints(const TgPoints &points) const;
    static double polyLen(const TgPoints &points);
};

class TgEditableWavy : public TgWavy
{
public:
    int selectedPointIndex = -1; // into controlPoints; -1 = none
    bool showControlPoints = false;

    struct Changes
    {
        std::optional<QString> id;
        std::optional<QPointF> start;
        std::optional<QPointF> endPoint;
        std::optional<TgPoints> controlPoints;
        std::optional<TgColor> color;
        std::optional<double> width;
        std::optional<LineKind> kind;
        std::optional<double> opacity;
        std::optional<double> amplitude;
        std::optional<double> wavelength;
        std::optional<double> phase;
        std::optional<LineEnd> lineEnd;
        std::optional<double> arrowSize;
        std::optional<int> selectedPointIndex;
        std::optional<bool> showControlPoints;
    };
    TgEditableWavy copyWith(const Changes &changes) const;

    TgElementKind elementKind() const override { return TgElementKind::editableWavy; }
    QCborMap toJson() const override;
};

// The fields and copy rules that springs and zigzags share; the two kinds differ only in the
// defaults of their swing and in their geometry.
class TgOscillation : public TgElement
{
public:
    QPointF start;
    QPointF endPoint;
    TgColor color = 0xFF000000;
    double width = 4;
    LineKind kind = LineKind::normal;
    double opacity = 1;
    double amplitude;
    double frequency;
    double phase = 0;
    LineEnd lineEnd = LineEnd::none;
    double arrowSize = 16;

    // Copies keep the element's id.
    struct Changes
    {
        std::optional<QPointF> start;
        std::optional<QPointF> endPoint;
        std::optional<TgColor> color;
        std::optional<double> width;
        std::optional<double> opacity;
        std::optional<double> amplitude;
        std::optional<double> frequency;
        std::optional<double> phase;
        std::optional<double> arrowSize;
    };

    // The changes of the editable forms.
    struct EditableChanges
    {
        std::optional<QString> id;
        std::optional<QPointF> start;
        std::optional<QPointF> endPoint;
        std::optional<TgColor> color;
        std::optional<double> width;
        std::optional<double> opacity;
        std::optional<double> amplitude;
        std::optional<double> frequency;
        std::optional<double> phase;
        std::optional<double> arrowSize;
        std::optional<int> selectedPointIndex;
        std::optional<bool> showControlPoints;
        std::optional<TgPoints> controlPoints;
    };

protected:
    TgOscillation(double defaultAmplitude, double defaultFrequency)
        : amplitude(defaultAmplitude)
        , frequency(defaultFrequency)
    {
    }
};

// A coil line from start to endPoint whose swing shrinks to half at the end.
class TgSpring : public TgOscillation
{
public:
    TgSpring()
        : TgOscillation(30, 8)
    {
    }

    TgSpring copyWith(const Changes &changes) const;

    TgElementKind elementKind() const override { return TgElementKind::spring; }
    QCborMap toJson() const override;
    Box boundsBox() const override;
    bool hitTest(QPointF point, double tolerance = 0) const override;

    virtual QPainterPath getPath() const;
    // count + 1 points along the wave, or none when start and end lie less than 1 apart.
    TgPoints generateSpringPoints(int count) const;
};

class TgEditableSpring : public TgSpring
{
public:
    int selectedPointIndex = -1; // into controlPoints; -1 = none
    bool showControlPoints = false;
    TgPoints controlPoints;

    using Changes = EditableChanges;
    TgEditableSpring copyWith(const Changes &changes) const;

    TgElementKind elementKind() const override { return TgElementKind::editableSpring; }
    QCborMap toJson() const override;
    QPainterPath getPath() const override;
};

// A square-wave line from start to endPoint.
class TgZigzag : public TgOscillation
{
public:
    TgZigzag()
        : TgOscillation(20, 5)
    {
    }

    TgZigzag copyWith(const Changes &changes) const;

    TgElementKind elementKind() const override { return TgElementKind::zigzag; }
    QCborMap toJson() const override;
    Box boundsBox() const override;
    bool hitTest(QPointF point, double tolerance = 0) const override;

    virtual QPainterPath getPath() const;
    // The step count follows the length (one step per 5 units, 20 ... 200); `count` is unused.
    TgPoints generateZigzagPoints(int count = 50) const;
};

class TgEditableZigzag : public TgZigzag
{
public:
    int selectedPointIndex = -1; // into controlPoints; -1 = none
    bool showControlPoints = false;
    TgPoints controlPoints;

    using Changes = EditableChanges;
    TgEditableZigzag copyWith(const Changes &changes) const;

    TgElementKind elementKind() const override { return TgElementKind::editableZigzag; }
    QCborMap toJson() const override;
    QPainterPath getPath() const override;
};

// A wave from start to endPoint that fades in and out at its ends and may grow along the way.
class TgSpiral : public TgElement
{
public:
    QPointF start;
    QPointF endPoint;
    TgColor color = 0xFF000000;
    double width = 4;
    LineKind kind = LineKind::normal;
    double opacity = 1;
    double amplitude = 10;
    double turns = 14;
    double phase = 0;
    double fadeEdge = 0.12; // 0 ... 0.49
    double grow = 0; // 0 ... 4
    LineEnd lineEnd = LineEnd::none;
    double arrowSize = 16;

    // Copies keep the element's id.
    struct Changes
    {
        std::optional<QPointF> start;
        std::optional<QPointF> endPoint;
        std::optional<TgColor> color;
        std::optional<double> width;
        std::optional<double> opacity;
        std::optional<double> amplitude;
        std::optional<double> turns;
        std::optional<double> phase;
        std::optional<double> fadeEdge;
        std::optional<LineEnd> lineEnd;
        std::optional<double> arrowSize;
    };
    TgSpiral copyWith(const Changes &changes) const;

    TgElementKind elementKind() const override { return TgElementKind::spiral; }
    QCborMap toJson() const override;
    Box boundsBox() const override;
    bool hitTest(QPointF point, double tolerance = 0) const override;

    virtual QPainterPath getPath() const;
    // 181 points along the wave, or none when start and end lie less than 1 apart.
    TgPoints generateSpiralPoints() const;
};

class TgEditableSpiral : public TgSpiral
{
public:
    int selectedPointIndex = -1; // into controlPoints; -1 = none
    bool showControlPoints = false;
    TgPoints controlPoints;

    struct Changes
    {
        std::optional<QString> id;
        std::optional<QPointF> start;
        std::optional<QPointF> endPoint;
        std::optional<TgColor> color;
        std::optional<double> width;
        std::optional<double> opacity;
        std::optional<double> amplitude;
        std::optional<double> turns;
        std::optional<double> phase;
        std::optional<double> fadeEdge;
        std::optional<LineEnd> lineEnd;
        std::optional<double> arrowSize;
        std::optional<int> selectedPointIndex;
        std::optional<bool> showControlPoints;
        std::optional<TgPoints> controlPoints;
    };
    TgEditableSpiral copyWith(const Changes &changes) const;

    TgElementKind elementKind() const override { return TgElementKind::editableSpiral; }
    QCborMap toJson() const override;
    QPainterPath getPath() const override;
};
