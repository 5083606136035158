// The smallest Qt Widgets program that shows a window, as the yardstick for start-up time.
#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Hello")));
    window.resize(1280, 820);
    window.show();
    QTimer::singleShot(0, &window, [] { qDebug().noquote() << "[STARTUP] first screen shown"; });
    return application.exec();
}
