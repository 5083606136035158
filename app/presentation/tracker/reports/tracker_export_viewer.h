#pragma once

#include "presentation/tracker/reports/tracker_export_payload.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QBuffer;
class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;
class QVBoxLayout;

namespace platform {
class WebView;
}

// Shows one exported training report and saves it: a server export fetched over HTTP (PDF,
// printable HTML or CSV) or a local export in a data address (PDF, CSV, HTML). PDF goes to
// an embedded PDF view, HTML to a web view that may only move within the export's own host,
// CSV to a plain-text preview. Failures show a panel with "Повторить", never a blank view.
// The host supplies the frame; in full-screen mode the toolbar is compact and hides while
// the user reads down a PDF.
class TrackerExportViewer : public QWidget
{
    Q_OBJECT

public:
    TrackerExportViewer(QUrl uri, bool fullScreen, std::function<void()> onClose = {}, QWidget *parent = nullptr);
    ~TrackerExportViewer() override;

    QUrl uri() const { return m_uri; }
    // Shows another export; the same address keeps everything as it is.
    void setUri(const QUrl &uri);

    bool isLoading() const { return m_loading; }
    bool isToolbarHidden() const { return m_toolbarHidden; }
    bool isSavingPdf() const { return m_savingPdf; }

Q_SIGNALS:
    // A load finished, with a payload or a failure panel.
    void loadFinished();
    // A save ended, whatever its outcome.
    void saveFinished();

private:
    QCoro::Task<> load();
    QCoro::Task<> savePdf();
    QCoro::Task<> downloadCsv();

    void show(QWidget *content);
    void showStatePanel(const QString &title, const QString &text, bool progress, bool failed);
    void showPayload(const TrackerExportPayload &payload);
    QWidget *pdfView(const QByteArray &bytes);
    QWidget *htmlView(const QString &html);
    QWidget *csvView(const QString &text);
    QWidget *documentToolbar(const QString &title, const QString &hint);
    QWidget *compactToolbar();
    QWidget *collapsedControls(QWidget *over);
    void setToolbarHidden(bool hidden);
    void applyToolbarHidden();
    void refreshSaveButtons();
    void showPdfInformation();
    void close();
    void notify(const QString &message, int milliseconds = 3000);

    QUrl m_uri;
    bool m_fullScreen;
    std::function<void()> m_onClose;

    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_toolbar;
    QPointer<QWidget> m_floating;
    QList<QPointer<QPushButton>> m_saveButtons;
    std::optional<TrackerExportPayload> m_payload;
    std::unique_ptr<platform::WebView> m_webView;
    std::unique_ptr<platform::WebView> m_pendingWebView;
    QPointer<QPdfDocument> m_document;
    int m_loadGeneration = 0;
    bool m_loading = false;
    bool m_savingPdf = false;
    bool m_toolbarHidden = false;
    bool m_toolbarChangePending = false;
    int m_lastScroll = 0;
};
