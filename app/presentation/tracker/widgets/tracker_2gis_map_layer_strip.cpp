#include "presentation/tracker/widgets/tracker_2gis_map_layer_strip.h"

#include "presentation/tracker/widgets/tracker_2gis_map_icons_p.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace {

const QList<TrackerGeoBaseLayer> stripLayers = {TrackerGeoBaseLayer::pitch, TrackerGeoBaseLayer::dgis,
                                                TrackerGeoBaseLayer::satellite};

QString chipName(TrackerGeoBaseLayer layer)
{
    switch (layer) {
    case TrackerGeoBaseLayer::pitch:
        return QStringLiteral("trackerGeoLayerStripChipPitch");
    case TrackerGeoBaseLayer::satellite:
        return QStringLiteral("trackerGeoLayerStripChipSatellite");
    case TrackerGeoBaseLayer::dgis:
        break;
    }
    return QStringLiteral("trackerGeoLayerStripChipMap");
}

} // namespace

TrackerGeoLayerStrip::TrackerGeoLayerStrip(Parameters parameters, QWidget *parent)
    : QWidget(parent)
    , m_parameters(std::move(parameters))
{
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("trackerGeoLayerStrip"));
    setStyleSheet(QStringLiteral("#trackerGeoLayerStrip { background: white; border-radius: 14px; }"));
    m_row = new QHBoxLayout(this);
    for (const TrackerGeoBaseLayer layer : stripLayers) {
        auto *chip = new QToolButton(this);
        chip->setObjectName(chipName(layer));
        chip->setText(trackerGeoBaseLayerLabel(layer));
        chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QToolButton::clicked, this, [this, layer] {
            // Copied first: the screen usually answers by handing in new parameters.
            const auto onChanged = m_parameters.onChanged;
            if (onChanged)
                onChanged(layer);
        });
        m_row->addWidget(chip);
    }
    rebuild();
}

void TrackerGeoLayerStrip::setParameters(Parameters parameters)
{
    m_parameters = std::move(parameters);
    rebuild();
}

void TrackerGeoLayerStrip::rebuild()
{
    const bool compact = m_parameters.compact;
    m_row->setContentsMargins(compact ? 3 : 4, compact ? 3 : 4, compact ? 3 : 4, compact ? 3 : 4);
    m_row->setSpacing(compact ? 2 : 4);
    const int iconSize = compact ? 14 : 18;
    for (const TrackerGeoBaseLayer layer : stripLayers) {
        auto *chip = findChild<QToolButton *>(chipName(layer), Qt::FindDirectChildrenOnly);
        const bool selected = layer == m_parameters.baseLayer;
        chip->setVisible(layer != TrackerGeoBaseLayer::pitch || m_parameters.includePitch);
        chip->setProperty("selected", selected);
        chip->setIconSize(QSize(iconSize, iconSize));
        chip->setIcon(trackerMapIcon(trackerMapGlyphFor(layer),
                                     selected ? TrackerMapStyle::green : TrackerMapStyle::muted, iconSize));
        chip->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 10px; padding: %1px %2px;"
                                           " font-size: %3px; background: %4; color: %5; font-weight: %6; }")
                                .arg(compact ? 3 : 6)
                                .arg(compact ? 7 : 11)
                                .arg(compact ? 11 : 13)
                                .arg(selected ? TrackerMapStyle::lightGreen.name() : QStringLiteral("transparent"),
                                     selected ? TrackerMapStyle::green.name() : TrackerMapStyle::ink.name(),
                                     selected ? QStringLiteral("700") : QStringLiteral("500")));
    }
}
