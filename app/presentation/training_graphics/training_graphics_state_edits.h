#pragma once

#include "presentation/training_graphics/tg_models.h"

#include <QPointF>
#include <QString>

#include <optional>

// The named arguments of the editor state's update operations. Every field is optional: an
// absent one leaves its element field as it is. The property panels pass only what one
// control changes.

struct TgLineUpdate
{
    std::optional<QPointF> a;
    std::optional<QPointF> b;
    std::optional<TgColor> color;
    std::optional<double> width;
    std::optional<LineKind> kind;
    std::optional<LineEnd> end;
    std::optional<double> arrow; // arrow size
    std::optional<double> opacity;
    std::optional<TgLineCurve> curveMode;
    std::optional<double> curveAmount;
};

struct TgStampUpdate
{
    std::optional<double> size; // kept within 20 ... 260
    std::optional<double> rotation;
    std::optional<TgColor> color;
    std::optional<PlayerColors> playerColors;
};

struct TgTextUpdate
{
    std::optional<QString> text;
    std::optional<TgColor> color;
    std::optional<double> opacity;
    std::optional<double> size;
    std::optional<TgTextStyle> style;
    std::optional<int> weight; // 100 ... 900
    std::optional<TgTextAlign> align;
};

struct TgShapeUpdate
{
    std::optional<TgColor> fill;
    std::optional<double> opacity;
    std::optional<TgColor> border;
    std::optional<double> borderW;
    std::optional<double> borderRadius;
};

struct TgCurveUpdate
{
    std::optional<double> arrowSize;
    std::optional<TgColor> color;
    std::optional<CurveType> curveType;
    std::optional<LineEnd> end;
    std::optional<LineKind> kind;
    std::optional<double> opacity;
    std::optional<double> width;
};

struct TgWavyUpdate
{
    std::optional<double> amplitude;
    std::optional<double> arrowSize;
    std::optional<TgColor> color;
    std::optional<LineKind> kind;
    std::optional<LineEnd> lineEnd;
    std::optional<double> opacity;
    std::optional<double> phase;
    std::optional<double> wavelength;
    std::optional<double> width;
};

// Springs and zigzags.
struct TgOscillationUpdate
{
    std::optional<double> amplitude;
    std::optional<TgColor> color;
    std::optional<double> frequency;
    std::optional<double> opacity;
    std::optional<double> width;
};

struct TgSpiralUpdate
{
    std::optional<double> amplitude;
    std::optional<TgColor> color;
    std::optional<double> fadeEdge;
    std::optional<double> opacity;
    std::optional<double> turns;
    std::optional<double> width;
};
