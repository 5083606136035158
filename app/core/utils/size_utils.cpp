#include "core/utils/size_utils.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWidget>

#include <cmath>
#include <optional>

namespace {

std::optional<MediaQueryData> &storedMetrics()
{
    static std::optional<MediaQueryData> metrics;
    return metrics;
}

bool isMainViewCandidate(const QWidget *widget)
{
    if (!widget->isWindow() || !widget->isVisible())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Widget;
}

} // namespace

MediaQueryData MediaQueryData::of(const QWidget *widget)
{
    if (!widget)
        return ofMainView();
    MediaQueryData metrics;
    metrics.size = QSizeF(widget->window()->size());
    return metrics;
}

MediaQueryData MediaQueryData::ofMainView()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        if (const QWidget *active = QApplication::activeWindow())
            return of(active);
        const auto windows = QApplication::topLevelWidgets();
        for (const QWidget *window : windows) {
            if (isMainViewCandidate(window))
                return of(window);
        }
    }
    MediaQueryData metrics;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            metrics.size = QSizeF(screen->availableGeometry().size());
            return metrics;
        }
    }
    metrics.size = QSizeF(ResponsiveExtension::designWidth, ResponsiveExtension::designHeight);
    return metrics;
}

const MediaQueryData &ResponsiveExtension::mediaQueryData()
{
    auto &metrics = storedMetrics();
    if (!metrics)
        metrics = MediaQueryData::ofMainView();
    return *metrics;
}

void ResponsiveExtension::setMediaQueryData(const MediaQueryData &metrics)
{
    storedMetrics() = metrics;
}

void ResponsiveExtension::storeMetricsOf(const QWidget *screen)
{
    setMediaQueryData(MediaQueryData::of(screen));
}

void ResponsiveExtension::resetMediaQueryData()
{
    storedMetrics().reset();
}

qreal ResponsiveExtension::width()
{
    return mediaQueryData().size.width();
}

qreal ResponsiveExtension::height()
{
    const MediaQueryData &metrics = mediaQueryData();
    return metrics.size.height() - metrics.topInset - metrics.bottomInset;
}

qreal ResponsiveExtension::h(qreal value)
{
    return value * width() / designWidth;
}

qreal ResponsiveExtension::v(qreal value)
{
    return value * height() / designHeight;
}

qreal ResponsiveExtension::adaptSize(qreal value)
{
    const qreal height = v(value);
    const qreal width = h(value);
    return FormatExtension::toDoubleValue(height < width ? height : width);
}

qreal FormatExtension::toDoubleValue(qreal value)
{
    if (!std::isfinite(value))
        return value;
    return QString::number(value, 'f', 2).toDouble();
}
