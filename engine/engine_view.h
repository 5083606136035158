#pragma once

#include "engine/engine_export.h"

#include <QWidget>

class QLibrary;

namespace engine {

// The view the host puts into its window. It loads the application library from the
// program's own folder and runs the library's entry point, which fills this view.
class VELMORANDA_ENGINE_EXPORT EngineView : public QWidget
{
    Q_OBJECT

public:
    // The entry point every application library exports, called once with the view to fill.
    static constexpr const char *entryPointName = "velmoranda_app_main";
    using EntryPoint = void (*)(QWidget *view);

    explicit EngineView(QWidget *parent = nullptr);
    ~EngineView() override;

    // The absolute path of the application library beside the running program.
    static QString applicationLibraryPath();

    // Loads the library and runs its entry point; false (and an explanatory page) when the
    // library or its entry point is missing.
    bool run(const QString &libraryPath = applicationLibraryPath());

private:
    void showFailure(const QString &message);

    QLibrary *m_library = nullptr;
};

} // namespace engine
