#pragma once

#include "presentation/tracker/widgets/tracker_2gis_map_types.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;

// A compact row of chips for choosing the base layer; no state of its own.
class TrackerGeoLayerStrip : public QWidget
{
    Q_OBJECT

public:
    struct Parameters
    {
        TrackerGeoBaseLayer baseLayer = TrackerGeoBaseLayer::dgis;
        std::function<void(TrackerGeoBaseLayer)> onChanged;
        bool compact = false;
        bool includePitch = false;
    };

    explicit TrackerGeoLayerStrip(Parameters parameters, QWidget *parent = nullptr);

    void setParameters(Parameters parameters);
    const Parameters &parameters() const { return m_parameters; }

private:
    void rebuild();

    Parameters m_parameters;
    QHBoxLayout *m_row = nullptr;
};
