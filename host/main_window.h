#pragma once

#include <QMainWindow>

namespace engine {
class EngineView;
}

// The program's one window. It keeps the frame it was given, hosts the engine's view and
// registers the native plugins before the application library runs.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(const QRect &frame);

    engine::EngineView *engineView() const { return m_engineView; }

    // Loads and runs the application library inside the engine's view.
    bool runApplication();

private:
    engine::EngineView *m_engineView = nullptr;
};
