#include "engine/engine_view.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QVBoxLayout>

namespace engine {

EngineView::EngineView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("engineView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

EngineView::~EngineView()
{
    // The library stays mapped until the process ends: its widgets live in this view and
    // static objects of the library are destroyed at exit.
    delete m_library;
}

QString EngineView::applicationLibraryPath()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("libApp.so"));
}

bool EngineView::run(const QString &libraryPath)
{
    if (!QFileInfo(libraryPath).isAbsolute()) {
        showFailure(QStringLiteral("Путь к библиотеке приложения должен быть абсолютным: %1").arg(libraryPath));
        return false;
    }
    m_library = new QLibrary(libraryPath);
    m_library->setLoadHints(QLibrary::PreventUnloadHint);
    if (!m_library->load()) {
        showFailure(QStringLiteral("Не удалось загрузить библиотеку приложения: %1").arg(m_library->errorString()));
        return false;
    }
    const auto entry = reinterpret_cast<EntryPoint>(m_library->resolve(entryPointName));
    if (!entry) {
        showFailure(QStringLiteral("В библиотеке приложения нет точки входа %1").arg(QLatin1String(entryPointName)));
        return false;
    }
    entry(this);
    return true;
}

void EngineView::showFailure(const QString &message)
{
    qWarning().noquote() << "[ENGINE]" << message;
    auto *label = new QLabel(message, this);
    label->setObjectName(QStringLiteral("engineFailure"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout()->addWidget(label);
}

} // namespace engine
