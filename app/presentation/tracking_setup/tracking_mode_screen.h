#pragma once

#include <QWidget>

// The entry of the tracking set-up: the user picks the team or the individual format, and the
// device set-up opens on the same navigator with that mode.
class TrackingModeScreen : public QWidget
{
    Q_OBJECT

public:
    explicit TrackingModeScreen(QWidget *parent = nullptr);
};
