#pragma once

#include <QSizeF>
#include <QtGlobal>

class QWidget;

// The screen metrics that design lengths are scaled against: the logical size of the view
// and the insets of system bars at its top and bottom (none on the desktop).
struct MediaQueryData
{
    QSizeF size;
    qreal topInset = 0;
    qreal bottomInset = 0;

    // The metrics of the window that shows `widget`.
    static MediaQueryData of(const QWidget *widget);
    // The metrics of the application's main window: the active window, else the first
    // visible top-level window, else the primary screen, else the design frame itself.
    static MediaQueryData ofMainView();

    friend bool operator==(const MediaQueryData &, const MediaQueryData &) = default;
};

// Lengths of the 428 × 926 design frame converted to the current window. The metrics are
// one process-wide record: taken from the main window at the first use, then replaced by
// every screen that stores its own (`storeMetricsOf`) when it builds.
class ResponsiveExtension
{
public:
    static constexpr qreal designWidth = 428;
    static constexpr qreal designHeight = 926;

    // value × width / 428
    static qreal h(qreal value);
    // value × usable height / 926 (the height less the top and bottom insets)
    static qreal v(qreal value);
    // The smaller of v and h, rounded to two decimals.
    static qreal adaptSize(qreal value);

    static const MediaQueryData &mediaQueryData();
    static void setMediaQueryData(const MediaQueryData &metrics);
    // What a scaling screen does at the start of every build.
    static void storeMetricsOf(const QWidget *screen);
    // Forgets the stored record; the next use takes the main window's metrics again.
    static void resetMediaQueryData();

private:
    static qreal width();
    static qreal height();
};

class FormatExtension
{
public:
    // The value written with exactly two fraction digits and read back.
    static qreal toDoubleValue(qreal value);
};
