#pragma once

#include "presentation/tracker/models/action_tracker_protocol.h"
#include "presentation/tracker/services/polar_heart_rate_ble_service.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QWidget>

class QPainter;

// What the route box of the personal trainings screen draws when it shows no geographic map:
// the route on a drawn pitch or running area, the same points as heat dots, or the live
// heart-rate curve. Coordinates are fitted into the box by a flat local projection, north up.
struct PlayerRouteInputs
{
    QList<ActionTrackerGpsPoint> points;
    QList<HeartRateSample> samples;
    bool running = false;   // a running area instead of the pitch
    bool heat = false;      // dots instead of lines
    bool heartRate = false; // the curve instead of the route
};

class PlayerRoutePainter
{
public:
    static void paint(QPainter &painter, const QSizeF &size, const PlayerRouteInputs &inputs);

    // One screen position per point inside `target`; a route under 55 m keeps the 55 m scale.
    static QList<QPointF> routePositions(const QList<ActionTrackerGpsPoint> &points, const QRectF &target);
    // The text shown instead of a route or curve, empty when there is something to draw.
    static QString emptyText(const PlayerRouteInputs &inputs);
};

// The 210 px box that shows the painter; redrawn whenever the screen rebuilds.
class PlayerRouteView : public QWidget
{
    Q_OBJECT

public:
    explicit PlayerRouteView(QWidget *parent = nullptr);

    void setInputs(PlayerRouteInputs inputs);
    const PlayerRouteInputs &inputs() const { return m_inputs; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PlayerRouteInputs m_inputs;
};
