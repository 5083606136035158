#pragma once

#include "presentation/tracker/widgets/tracker_2gis_map_types.h"

#include <QList>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;
class QVariantAnimation;

// A round button in a corner of the map that opens a panel for choosing the base layer,
// turning the map by hand and switching the GPS lines. It holds no map and no data: it
// shows what the screen hands in and reports the user's choices through the callbacks,
// synchronously from the tap or drag that made them.
class TrackerGeoMapDock : public QWidget
{
    Q_OBJECT

public:
    struct Parameters
    {
        TrackerGeoBaseLayer baseLayer = TrackerGeoBaseLayer::dgis;
        std::function<void(TrackerGeoBaseLayer)> onLayerChanged;
        std::optional<double> rotationDeg; // absent: automatic orientation
        std::function<void(std::optional<double>)> onRotationChanged;
        std::optional<bool> showTrace;
        std::function<void(bool)> onShowTraceChanged;
        bool compact = false;      // narrower panel
        bool includePitch = false; // offer "Поле"
    };

    // Degrees of rotation per pixel of horizontal drag on the orbit pad.
    static constexpr double degreesPerPixel = 0.55;
    static constexpr int orbitPadSize = 76;
    static constexpr int orbitThumbSize = 30;
    static constexpr double orbitThumbReach = 19.0;

    explicit TrackerGeoMapDock(Parameters parameters, QWidget *parent = nullptr);

    void setParameters(Parameters parameters);
    const Parameters &parameters() const { return m_parameters; }

    bool isOpen() const { return m_open; }
    // The orbit pad's thumb, from the pad's centre.
    QPointF thumbOffset() const;

    // "Авто по GPS", or the manual rotation rounded half away from zero + "° от авто".
    static QString rotationText(std::optional<double> rotationDeg);
    // A rotation brought into (-180, 180].
    static double normalizedRotation(double degrees);

private:
    void buildPanel();
    void setOpen(bool open);
    void refresh();
    void dragRotation(double deltaX);

    Parameters m_parameters;
    bool m_open = false;
    QWidget *m_panel = nullptr;
    QToolButton *m_toggle = nullptr;
    QWidget *m_rotationBlock = nullptr;
    QLabel *m_rotationValue = nullptr;
    QToolButton *m_resetRotation = nullptr;
    QToolButton *m_traceToggle = nullptr;
    QWidget *m_orbitPad = nullptr;
    QList<QToolButton *> m_layerButtons; // pitch, dgis, satellite
    QVariantAnimation *m_sizeAnimation = nullptr;
};
