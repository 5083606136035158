#include "app_delegate.h"
#include "main_window.h"

#include <QApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

QRect initialFrame()
{
    const QSize size(1280, 820);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(QPoint(80, 60), size);
    const QRect available = screen->availableGeometry();
    const QSize fitted = size.boundedTo(available.size());
    return QRect(available.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted);
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("velmoranda"));
    QApplication::setApplicationName(QStringLiteral("velmoranda"));
    // The desktop matches the window to velmoranda.desktop, its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("velmoranda"));
    AppDelegate delegate(application);

    MainWindow window(initialFrame());
    window.show();
    // Without the application library the window shows why, and the engine has logged it.
    if (window.runApplication()) {
        QTimer::singleShot(0, &window, [&sinceStart] {
            qDebug().noquote() << "[STARTUP] first screen shown after" << sinceStart.elapsed() << "ms";
        });
    }
    return application.exec();
}
