#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;
class QSvgRenderer;

// The picture of one of the board's stamp images (an application asset under
// "assets/training/stamps/"), read once per process and drawn fitted into a box. An SVG is
// drawn as a vector; a raster image with smooth filtering. A raster image that cannot be read
// is drawn as the category icon in a given colour; an SVG that cannot be read draws nothing.
class TgAnalyticsStampPicture
{
public:
    enum class Kind { raster, svg };

    // The picture of the asset; the first call reads it, later calls share that result.
    static std::shared_ptr<const TgAnalyticsStampPicture> of(const QString &asset);

    Kind kind() const { return m_kind; }
    bool isLoaded() const;
    QSizeF naturalSize() const;

    // Draws the picture inside `box`, keeping its aspect ratio, centred; a broken raster image
    // shows the category icon in `fallback` instead.
    void paint(QPainter &painter, const QRectF &box, const QColor &fallback) const;

    ~TgAnalyticsStampPicture();

private:
    explicit TgAnalyticsStampPicture(const QString &asset);

    Kind m_kind = Kind::raster;
    QImage m_image;
    std::unique_ptr<QSvgRenderer> m_svg;
};
