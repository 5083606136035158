#include "presentation/training_graphics/tg_models.h"

#include <QHashFunctions>

#include <array>

namespace {

template <class E, size_t N>
struct EnumNames
{
    std::array<const char16_t *, N> names;

    QString name(E value) const
    {
        const auto index = static_cast<size_t>(value);
        return index < N ? QString::fromUtf16(names[index]) : QString();
    }

    std::optional<E> fromName(QStringView text) const
    {
        for (size_t i = 0; i < N; ++i) {
            if (text == QStringView(names[i]))
                return static_cast<E>(i);
        }
        return std::nullopt;
    }
};

constexpr EnumNames<LineKind, 5> lineKindNames{{u"normal", u"dashed", u"dotted", u"wavy", u"zigzag"}};
constexpr EnumNames<LineEnd, 4> lineEndNames{{u"none", u"arrow", u"diamond", u"circle"}};
constexpr EnumNames<BorderKind, 4> borderKindNames{{u"solid", u"dashed", u"dotted", u"doubleLine"}};
constexpr EnumNames<TgTextStyle, 3> textStyleNames{{u"normal", u"underline", u"italic"}};
constexpr EnumNames<TgStrokeCap, 3> strokeCapNames{{u"butt", u"round", u"square"}};
constexpr EnumNames<TgStrokeJoin, 3> strokeJoinNames{{u"miter", u"round", u"bevel"}};
constexpr EnumNames<TgLineCurve, 2> lineCurveNames{{u"straight", u"curved"}};
constexpr EnumNames<CurveType, 3> curveTypeNames{{u"line", u"quadratic", u"cubic"}};
constexpr EnumNames<TgTool, 12> toolNames{{u"select", u"line", u"rect", u"circle", u"text", u"stamp",
    u"curve", u"zigzag", u"spring", u"spiral", u"editPoints", u"wavy"}};
constexpr EnumNames<TgFieldView, 5> fieldViewNames{{u"full", u"topHalf", u"bottomHalf", u"leftHalf", u"rightHalf"}};
constexpr EnumNames<TgTextAlign, 6> textAlignNames{{u"left", u"right", u"center", u"justify", u"start", u"end"}};

constexpr std::array<const char16_t *, 18> typeTags{u"line", u"rect", u"circle", u"text", u"stamp",
    u"polyline", u"zone", u"group", u"curve", u"editable_curve", u"wavy", u"editable_wavy", u"spring",
    u"editable_spring", u"spiral", u"editable_spiral", u"zigzag", u"editable_zigzag"};

template <class T>
void take(T &field, const std::optional<T> &value)
{
    if (value)
        field = *value;
}

// A dash list given to copyWith replaces the element's; the field itself may be absent.
void take(TgDash &field, const std::optional<QList<double>> &value)
{
    if (value)
        field = *value;
}

void take(std::optional<QString> &field, const std::optional<QString> &value)
{
    if (value)
        field = value;
}

void take(std::optional<qint64> &field, const std::optional<qint64> &value)
{
    if (value)
        field = value;
}

// The plain and editable forms of a kind share its copy rules.
template <class T, class C>
void copyWavy(T &copy, const C &changes)
{
    take(copy.id, changes.id);
    take(copy.start, changes.start);
    take(copy.endPoint, changes.endPoint);
    take(copy.controlPoints, changes.controlPoints);
    take(copy.color, changes.color);
    take(copy.width, changes.width);
    take(copy.kind, changes.kind);
    take(copy.opacity, changes.opacity);
    take(copy.amplitude, changes.amplitude);
    take(copy.wavelength, changes.wavelength);
    take(copy.phase, changes.phase);
    take(copy.lineEnd, changes.lineEnd);
    take(copy.arrowSize, changes.arrowSize);
}

template <class T, class C>
void copyOscillation(T &copy, const C &changes)
{
    take(copy.start, changes.start);
    take(copy.endPoint, changes.endPoint);
    take(copy.color, changes.color);
    take(copy.width, changes.width);
    take(copy.opacity, changes.opacity);
    take(copy.amplitude, changes.amplitude);
    take(copy.frequency, changes.frequency);
    take(copy.phase, changes.phase);
    take(copy.arrowSize, changes.arrowSize);
}

template <class T, class C>
void copySpiral(T &copy, const C &changes)
{
    take(copy.start, changes.start);
    take(copy.endPoint, changes.endPoint);
    take(copy.color, changes.color);
    take(copy.width, changes.width);
    take(copy.opacity, changes.opacity);
    take(copy.amplitude, changes.amplitude);
    take(copy.turns, changes.turns);
    take(copy.phase, changes.phase);
    take(copy.fadeEdge, changes.fadeEdge);
    take(copy.lineEnd, changes.lineEnd);
    take(copy.arrowSize, changes.arrowSize);
}

// The point-editing state of the editable forms.
template <class T, class C>
void copySelection(T &copy, const C &changes)
{
    take(copy.selectedPointIndex, changes.selectedPointIndex);
    take(copy.showControlPoints, changes.showControlPoints);
}

template <class T, class C>
void copyEditing(T &copy, const C &changes)
{
    take(copy.id, changes.id);
    copySelection(copy, changes);
    take(copy.controlPoints, changes.controlPoints);
}

} // namespace

QString tgEnumName(LineKind value) { return lineKindNames.name(value); }
QString tgEnumName(LineEnd value) { return lineEndNames.name(value); }
QString tgEnumName(BorderKind value) { return borderKindNames.name(value); }
QString tgEnumName(TgTextStyle value) { return textStyleNames.name(value); }
QString tgEnumName(TgStrokeCap value) { return strokeCapNames.name(value); }
QString tgEnumName(TgStrokeJoin value) { return strokeJoinNames.name(value); }
QString tgEnumName(TgLineCurve value) { return lineCurveNames.name(value); }
QString tgEnumName(CurveType value) { return curveTypeNames.name(value); }
QString tgEnumName(TgTool value) { return toolNames.name(value); }
QString tgEnumName(TgFieldView value) { return fieldViewNames.name(value); }
QString tgEnumName(TgTextAlign value) { return textAlignNames.name(value); }

template <>
std::optional<LineKind> tgEnumFromName<LineKind>(QStringView name) { return lineKindNames.fromName(name); }
template <>
std::optional<LineEnd> tgEnumFromName<LineEnd>(QStringView name) { return lineEndNames.fromName(name); }
template <>
std::optional<BorderKind> tgEnumFromName<BorderKind>(QStringView name) { return borderKindNames.fromName(name); }
template <>
std::optional<TgTextStyle> tgEnumFromName<TgTextStyle>(QStringView name) { return textStyleNames.fromName(name); }
template <>
std::optional<TgStrokeCap> tgEnumFromName<TgStrokeCap>(QStringView name) { return strokeCapNames.fromName(name); }
template <>
std::optional<TgStrokeJoin> tgEnumFromName<TgStrokeJoin>(QStringView name) { return strokeJoinNames.fromName(name); }
template <>
std::optional<TgLineCurve> tgEnumFromName<TgLineCurve>(QStringView name) { return lineCurveNames.fromName(name); }
template <>
std::optional<CurveType> tgEnumFromName<CurveType>(QStringView name) { return curveTypeNames.fromName(name); }
template <>
std::optional<TgTool> tgEnumFromName<TgTool>(QStringView name) { return toolNames.fromName(name); }
template <>
std::optional<TgFieldView> tgEnumFromName<TgFieldView>(QStringView name) { return fieldViewNames.fromName(name); }
template <>
std::optional<TgTextAlign> tgEnumFromName<TgTextAlign>(QStringView name) { return textAlignNames.fromName(name); }

int tgFontWeightIndex(int weight)
{
    return qBound(0, weight / 100 - 1, 8);
}

std::optional<int> tgFontWeightFromIndex(qint64 index)
{
    if (index < 0 || index > 8)
        return std::nullopt;
    return int(index + 1) * 100;
}

PlayerColors PlayerColors::copyWith(const Changes &changes) const
{
    PlayerColors copy = *this;
    take(copy.jersey, changes.jersey);
    take(copy.shorts, changes.shorts);
    take(copy.skin, changes.skin);
    take(copy.socks, changes.socks);
    take(copy.isProp, changes.isProp);
    return copy;
}

size_t qHash(const PlayerColors &colors, size_t seed)
{
    return qHashMulti(seed, colors.jersey, colors.shorts, colors.skin, colors.socks, colors.isProp);
}

TgElement::~TgElement() = default;

QString TgElement::typeTag() const
{
    return QString::fromUtf16(typeTags[static_cast<size_t>(elementKind())]);
}

TgLine TgLine::copyWith(const Changes &changes) const
{
    TgLine copy = *this;
    take(copy.id, changes.id);
    take(copy.name, changes.name);
    take(copy.createdAt, changes.createdAt);
    take(copy.a, changes.a);
    take(copy.b, changes.b);
    take(copy.color, changes.color);
    take(copy.width, changes.width);
    take(copy.kind, changes.kind);
    take(copy.end, changes.end);
    take(copy.arrowSize, changes.arrowSize);
    take(copy.opacity, changes.opacity);
    take(copy.cap, changes.cap);
    take(copy.join, changes.join);
    take(copy.dash, changes.dash);
    take(copy.curveMode, changes.curveMode);
    take(copy.curveAmount, changes.curveAmount);
    return copy;
}

TgRect TgRect::copyWith(const Changes &changes) const
{
    TgRect copy = *this;
    take(copy.id, changes.id);
    take(copy.position, changes.position);
    take(copy.width, changes.width);
    take(copy.height, changes.height);
    take(copy.rotation, changes.rotation);
    take(copy.fill, changes.fill);
    take(copy.opacity, changes.opacity);
    take(copy.border, changes.border);
    take(copy.borderWidth, changes.borderWidth);
    take(copy.borderKind, changes.borderKind);
    take(copy.borderRadius, changes.borderRadius);
    return copy;
}

TgCircle TgCircle::copyWith(const Changes &changes) const
{
    TgCircle copy = *this;
    take(copy.id, changes.id);
    take(copy.name, changes.name);
    take(copy.createdAt, changes.createdAt);
    take(copy.position, changes.position);
    take(copy.radius, changes.radius);
    take(copy.rotation, changes.rotation);
    take(copy.fill, changes.fill);
    take(copy.opacity, changes.opacity);
    take(copy.border, changes.border);
    take(copy.borderWidth, changes.borderWidth);
    take(copy.borderKind, changes.borderKind);
    return copy;
}

TgText TgText::copyWith(const Changes &changes) const
{
    TgText copy = *this;
    take(copy.id, changes.id);
    take(copy.position, changes.position);
    take(copy.text, changes.text);
    take(copy.size, changes.size);
    take(copy.color, changes.color);
    take(copy.opacity, changes.opacity);
    take(copy.rotation, changes.rotation);
    take(copy.weight, changes.weight);
    take(copy.alignment, changes.alignment);
    take(copy.style, changes.style);
    return copy;
}

TgStamp TgStamp::copyWith(const Changes &changes) const
{
    TgStamp copy = *this;
    take(copy.id, changes.id);
    take(copy.pos, changes.pos);
    take(copy.size, changes.size);
    take(copy.rotation, changes.rotation);
    take(copy.opacity, changes.opacity);
    if (changes.color)
        copy.color = changes.color;
    if (changes.playerColors)
        copy.playerColors = changes.playerColors;
    return copy;
}

TgPolyline TgPolyline::copyWith(const Changes &changes) const
{
    TgPolyline copy = *this;
    take(copy.points, changes.points);
    take(copy.color, changes.color);
    take(copy.width, changes.width);
    take(copy.kind, changes.kind);
    take(copy.arrowSize, changes.arrowSize);
    return copy;
}

TgZone TgZone::copyWith(const Changes &changes) const
{
    TgZone copy = *this;
    take(copy.points, changes.points);
    take(copy.fill, changes.fill);
    take(copy.border, changes.border);
    take(copy.borderWidth, changes.borderWidth);
    return copy;
}

TgEditableCurve TgEditableCurve::copyWith(const Changes &changes) const
{
    TgEditableCurve copy = *this;
    take(copy.id, changes.id);
    take(copy.points, changes.points);
    take(copy.color, changes.color);
    take(copy.width, changes.width);
    take(copy.kind, changes.kind);
    take(copy.curveType, changes.curveType);
    take(copy.opacity, changes.opacity);
    take(copy.end, changes.end);
    take(copy.arrowSize, changes.arrowSize);
    copySelection(copy, changes);
    return copy;
}

TgWavy TgWavy::copyWith(const Changes &changes) const
{
    TgWavy copy = *this;
    copyWavy(copy, changes);
    return copy;
}

TgEditableWavy TgEditableWavy::copyWith(const Changes &changes) const
{
    TgEditableWavy copy = *this;
    copyWavy(copy, changes);
    copySelection(copy, changes);
    return copy;
}

TgSpring TgSpring::copyWith(const Changes &changes) const
{
    TgSpring copy = *this;
    copyOscillation(copy, changes);
    return copy;
}

TgEditableSpring TgEditableSpring::copyWith(const Changes &changes) const
{
    TgEditableSpring copy = *this;
    copyOscillation(copy, changes);
    copyEditing(copy, changes);
    return copy;
}

TgZigzag TgZigzag::copyWith(const Changes &changes) const
{
    TgZigzag copy = *this;
    copyOscillation(copy, changes);
    return copy;
}

TgEditableZigzag TgEditableZigzag::copyWith(const Changes &changes) const
{
    TgEditableZigzag copy = *this;
    copyOscillation(copy, changes);
    copyEditing(copy, changes);
    return copy;
}

TgSpiral TgSpiral::copyWith(const Changes &changes) const
{
    TgSpiral copy = *this;
    copySpiral(copy, changes);
    return copy;
}

TgEditableSpiral TgEditableSpiral::copyWith(const Changes &changes) const
{
    TgEditableSpiral copy = *this;
    copySpiral(copy, changes);
    copyEditing(copy, changes);
    return copy;
}
