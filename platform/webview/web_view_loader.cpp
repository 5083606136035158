#include "platform/webview/web_view_loader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>

#if QT_CONFIG(opengl)
#include <QOpenGLContext>
#include <QSurfaceFormat>

// Qt GUI's setter of the application-wide shared context (exported, declared in its private headers).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
#endif

namespace platform {

namespace {

#if QT_CONFIG(opengl)
QOpenGLContext *ownShareContext = nullptr;

void deleteShareContext()
{
    if (QOpenGLContext::globalShareContext() == ownShareContext)
        qt_gl_set_global_share_context(nullptr);
    delete ownShareContext;
    ownShareContext = nullptr;
}
#endif

// Qt WebEngine draws into the window through OpenGL contexts shared with the application's
// global share context, which Qt makes when the application starts only if asked to
// (Qt::AA_ShareOpenGLContexts). Making it costs tens of milliseconds on every start, as the
// system's OpenGL driver loads, so it is made here instead, once the engine is loaded and
// before its first view (and so before any context that must share with it), the way Qt
// makes it.
void makeShareContext()
{
#if QT_CONFIG(opengl)
    if (QOpenGLContext::globalShareContext() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    ownShareContext = new QOpenGLContext;
    ownShareContext->setFormat(QSurfaceFormat::defaultFormat());
    ownShareContext->create();
    qt_gl_set_global_share_context(ownShareContext);
    qAddPostRoutine(deleteShareContext);
#endif
}

} // namespace

LibraryWebViewFactory::LibraryWebViewFactory(QString libraryPath)
    : m_libraryPath(std::move(libraryPath))
{
}

// Forgetting the handle keeps the library mapped (it is never unloaded): views it made may
// outlive this factory.
LibraryWebViewFactory::~LibraryWebViewFactory() = default;

QString LibraryWebViewFactory::besideProgramPath()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QLatin1String(libraryFileName));
}

std::unique_ptr<WebView> LibraryWebViewFactory::create(const WebViewOptions &options, QWidget *parent)
{
    WebViewFactory *factory = m_factory ? m_factory : load(options.logTag);
    if (!factory)
        return nullptr;
    return factory->create(options, parent);
}

WebViewFactory *LibraryWebViewFactory::load(const QString &logTag)
{
    const QString path = m_libraryPath.isEmpty() ? besideProgramPath() : m_libraryPath;
    if (!QFileInfo(path).isAbsolute()) {
        qWarning().noquote() << logTag << "the web view library path must be absolute:" << path;
        return nullptr;
    }
    if (!QFileInfo::exists(path)) {
        qWarning().noquote() << logTag << "no web view library at" << path << "- web pages cannot be shown";
        return nullptr;
    }
    // Loaded after the application started, the engine asks whether contexts are to be shared;
    // they are, from the share context made below.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    auto library = std::make_unique<QLibrary>(path);
    library->setLoadHints(QLibrary::PreventUnloadHint);
    if (!library->load()) {
        qWarning().noquote() << logTag << "the web view library could not be loaded:" << library->errorString();
        return nullptr;
    }
    const auto entry = reinterpret_cast<WebViewEntryPoint>(library->resolve(webViewEntryPointName));
    if (entry)
        makeShareContext();
    WebViewFactory *factory = entry ? entry(webViewInterfaceVersion) : nullptr;
    if (!factory) {
        qWarning().noquote() << logTag << "the web view library at" << path << "offers no usable factory";
        return nullptr;
    }
    m_library = std::move(library);
    m_factory = factory;
    return m_factory;
}

} // namespace platform
