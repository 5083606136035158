#pragma once

#include <QObject>

class QApplication;

// Answers the application's questions about its life: the process ends when its last
// window closes.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    explicit AppDelegate(QApplication &application);

    static bool applicationShouldTerminateAfterLastWindowClosed() { return true; }
};
