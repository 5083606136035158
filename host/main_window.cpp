#include "main_window.h"

#include "generated_plugin_registrant.h"

#include "engine/engine_view.h"
#include "engine/plugin_registry.h"

MainWindow::MainWindow(const QRect &frame)
{
    setObjectName(QStringLiteral("mainWindow"));
    setMinimumSize(360, 560);
    setGeometry(frame);

    m_engineView = new engine::EngineView(this);
    const QRect given = geometry();
    setCentralWidget(m_engineView);
    // Taking the view as content may resize the window to the view; keep the given frame.
    setGeometry(given);
    RegisterGeneratedPlugins(engine::PluginRegistry::instance());
}

bool MainWindow::runApplication()
{
    return m_engineView->run();
}
