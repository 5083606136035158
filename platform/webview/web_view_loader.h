#pragma once

#include "platform/web_view.h"

#include <QString>

class QLibrary;

namespace platform {

// This platform's web view facility. The views over Qt WebEngine live in a library of their
// own that is loaded from beside the program only when the first view is asked for: mapping
// the browser engine costs tens of milliseconds, and a start that shows no web page should
// not pay for it.
class LibraryWebViewFactory final : public WebViewFactory
{
public:
    static constexpr const char *libraryFileName = "libvelmoranda_webview.so";

    // `libraryPath` must be absolute; empty means the library beside the running program.
    explicit LibraryWebViewFactory(QString libraryPath = {});
    ~LibraryWebViewFactory() override;

    // The library's absolute path in the running program's folder (never the working folder).
    static QString besideProgramPath();

    // Loads the library on the first call; null with a log line when it cannot be loaded (a
    // later call tries again).
    std::unique_ptr<WebView> create(const WebViewOptions &options, QWidget *parent) override;

    bool isLoaded() const { return m_factory != nullptr; }

private:
    WebViewFactory *load(const QString &logTag);

    QString m_libraryPath;
    std::unique_ptr<QLibrary> m_library;
    WebViewFactory *m_factory = nullptr;
};

} // namespace platform
