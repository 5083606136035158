#include "presentation/training_graphics/tg_analytics_stamp_picture.h"

#include "presentation/training_graphics/tg_analytics_icons.h"
#include "widgets/custom_image_view.h"

#include <QDebug>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace {

QRectF fitted(QSizeF natural, const QRectF &box)
{
    if (natural.isEmpty() || box.isEmpty())
        return box;
    natural.scale(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center() - QPointF(natural.width() / 2, natural.height() / 2), natural);
}

} // namespace

TgAnalyticsStampPicture::TgAnalyticsStampPicture(const QString &asset)
{
    const QString resource = CustomImageView::resourcePath(asset);
    if (asset.toLower().endsWith(u".svg")) {
        m_kind = Kind::svg;
        m_svg = std::make_unique<QSvgRenderer>(resource);
        if (!m_svg->isValid())
            qDebug().noquote() << "❌ [TG_ANALYTICS_OVERLAY] stamp SVG not loaded:" << asset;
    } else {
        m_kind = Kind::raster;
        m_image = QImage(resource);
        if (m_image.isNull())
            qDebug().noquote() << "❌ [TG_ANALYTICS_OVERLAY] stamp image not loaded:" << asset;
    }
}

TgAnalyticsStampPicture::~TgAnalyticsStampPicture() = default;

std::shared_ptr<const TgAnalyticsStampPicture> TgAnalyticsStampPicture::of(const QString &asset)
{
    // The board has a fixed set of stamp images, so the pictures are kept for the process.
    static QHash<QString, std::shared_ptr<const TgAnalyticsStampPicture>> pictures;
    auto found = pictures.constFind(asset);
    if (found != pictures.constEnd())
        return *found;
    std::shared_ptr<const TgAnalyticsStampPicture> picture(new TgAnalyticsStampPicture(asset));
    pictures.insert(asset, picture);
    return picture;
}

bool TgAnalyticsStampPicture::isLoaded() const
{
    return m_kind == Kind::svg ? m_svg && m_svg->isValid() : !m_image.isNull();
}

QSizeF TgAnalyticsStampPicture::naturalSize() const
{
    if (m_kind == Kind::svg)
        return m_svg && m_svg->isValid() ? QSizeF(m_svg->defaultSize()) : QSizeF();
    return m_image.isNull() ? QSizeF() : m_image.deviceIndependentSize();
}

void TgAnalyticsStampPicture::paint(QPainter &painter, const QRectF &box, const QColor &fallback) const
{
    if (box.isEmpty())
        return;
    if (m_kind == Kind::svg) {
        if (m_svg && m_svg->isValid())
            m_svg->render(&painter, fitted(naturalSize(), box));
        return;
    }
    if (m_image.isNull()) {
        const double side = 0.6 * std::min(box.width(), box.height());
        TgAnalyticsIcons::paint(painter, TgAnalyticsIcon::category,
                                QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), fallback);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fitted(naturalSize(), box), m_image);
    painter.restore();
}
