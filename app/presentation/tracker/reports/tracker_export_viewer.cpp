#include "presentation/tracker/reports/tracker_export_viewer.h"

#include "engine/plugin_registry.h"
#include "platform/file_dialogs.h"
#include "platform/url_opener.h"
#include "platform/web_view.h"
#include "presentation/tracker/reports/tracker_report_data_uri.h"
#include "toolkit/clock.h"
#include "toolkit/dialogs.h"
#include "toolkit/snack_bar.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QLabel *plainLabel(const QString &text, const QString &objectName, int pointSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QToolButton *iconButton(const QString &icon, const QString &tooltip, const QString &objectName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon::fromTheme(icon));
    button->setText(tooltip);
    button->setToolTip(tooltip);
    button->setObjectName(objectName);
    return button;
}

bool sameHost(const QUrl &a, const QUrl &b)
{
    return !a.host().isEmpty() && a.host().toLower() == b.host().toLower();
}

} // namespace

TrackerExportViewer::TrackerExportViewer(QUrl uri, bool fullScreen, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , m_uri(std::move(uri))
    , m_fullScreen(fullScreen)
    , m_onClose(std::move(onClose))
{
    setObjectName(u"trackerExportViewer"_s);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    load();
}

TrackerExportViewer::~TrackerExportViewer() = default;

void TrackerExportViewer::setUri(const QUrl &uri)
{
    if (uri == m_uri)
        return;
    m_uri = uri;
    m_toolbarHidden = false;
    load();
}

QCoro::Task<> TrackerExportViewer::load()
{
    const int generation = ++m_loadGeneration;
    QPointer guard(this);
    m_payload.reset();
    m_loading = true;
    showStatePanel(u"Формируем документ"_s, u"PDF загружается во встроенный просмотр Велморанды."_s, true, false);
    const Result<TrackerExportPayload> payload = co_await tracker_export::loadPayload(m_uri);
    // A load that finishes after the address changed is no longer shown.
    if (!guard || generation != m_loadGeneration)
        co_return;
    m_loading = false;
    if (!payload)
        showStatePanel(u"Не удалось открыть отчёт"_s, payload.error(), false, true);
    else
        showPayload(*payload);
    Q_EMIT loadFinished();
}

void TrackerExportViewer::show(QWidget *content)
{
    m_saveButtons.removeAll(nullptr);
    // The web view belongs to the page being shown, when that is an HTML page.
    m_webView = std::move(m_pendingWebView);
    if (m_content) {
        // The old view may be running the click that replaces it: out of the tree now,
        // deleted once the event is done.
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = content;
    m_layout->addWidget(content);
}

void TrackerExportViewer::showStatePanel(const QString &title, const QString &text, bool progress, bool failed)
{
    auto *panel = new QWidget(this);
    panel->setObjectName(failed ? u"exportFailedPanel"_s : u"exportLoadingPanel"_s);
    auto *outer = new QVBoxLayout(panel);
    auto *column = new QWidget(panel);
    column->setMaximumWidth(520);
    auto *layout = new QVBoxLayout(column);
    if (progress) {
        auto *spinner = new QProgressBar(column);
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        layout->addWidget(spinner);
    } else {
        auto *badge = new QLabel(column);
        badge->setPixmap(QIcon::fromTheme(u"dialog-error"_s).pixmap(40, 40));
        badge->setAlignment(Qt::AlignHCenter);
        layout->addWidget(badge);
    }
    auto *titleLabel = plainLabel(title, u"exportStateTitle"_s, 14, true, column);
    auto *textLabel = plainLabel(text, u"exportStateText"_s, 10, false, column);
    titleLabel->setAlignment(Qt::AlignHCenter);
    textLabel->setAlignment(Qt::AlignHCenter);
    textLabel->setWordWrap(true);
    layout->addWidget(titleLabel);
    layout->addWidget(textLabel);
    if (failed) {
        auto *retry = new QPushButton(u"Повторить"_s, column);
        retry->setObjectName(u"exportRetry"_s);
        connect(retry, &QPushButton::clicked, this, [this] { load(); });
        layout->addWidget(retry, 0, Qt::AlignHCenter);
    }
    outer->addStretch();
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch();
    show(panel);
}

void TrackerExportViewer::showPayload(const TrackerExportPayload &payload)
{
    QWidget *view = nullptr;
    switch (payload.kind) {
    case TrackerExportPayload::Kind::Pdf: view = pdfView(payload.bytes); break;
    case TrackerExportPayload::Kind::Html: view = htmlView(payload.text); break;
    case TrackerExportPayload::Kind::Csv: view = csvView(payload.text); break;
    }
    if (view) {
        m_payload = payload;
        show(view);
    }
}

QWidget *TrackerExportViewer::pdfView(const QByteArray &bytes)
{
    auto *document = new QPdfDocument(this);
    auto *buffer = new QBuffer(document);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    document->load(buffer);
    if (document->status() == QPdfDocument::Status::Error || document->pageCount() < 1) {
        document->deleteLater();
        showStatePanel(u"Не удалось открыть отчёт"_s, u"Некорректный PDF отчёта."_s, false, true);
        return nullptr;
    }

    auto *page = new QWidget(this);
    page->setObjectName(u"exportPdfPage"_s);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *view = new QPdfView(page);
    view->setObjectName(u"exportPdfView"_s);
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    view->setDocument(document);
    document->setParent(page); // not the view: a document dying inside the view signals it
    m_document = document;
    layout->addWidget(m_fullScreen ? compactToolbar()
                                   : documentToolbar(u"PDF отчёт готов"_s,
                                                     u"Сохранение идёт напрямую на устройство, без сайта"_s));
    layout->addWidget(view, 1);

    if (m_fullScreen) {
        m_floating = collapsedControls(view);
        m_lastScroll = 0;
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            const int delta = value - m_lastScroll;
            m_lastScroll = value;
            if (delta > 2)
                setToolbarHidden(true);
            else if (delta < -7)
                setToolbarHidden(false);
        });
        connect(view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, [this](int page) {
            if (page + 1 > 1)
                setToolbarHidden(true);
        });
    }
    return page;
}

QWidget *TrackerExportViewer::htmlView(const QString &html)
{
    auto *factory = engine::PluginRegistry::instance().facility<platform::WebViewFactory>();
    auto *page = new QWidget(this);
    page->setObjectName(u"exportHtmlPage"_s);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_fullScreen ? compactToolbar()
                                   : documentToolbar(u"Печатная версия отчёта"_s,
                                                     u"Если сервер отдаст PDF — файл сохранится напрямую"_s));

    platform::WebViewOptions options;
    options.objectName = u"exportWebView"_s;
    options.logTag = u"[REPORT_EXPORT]"_s;
    const QUrl exportUri = m_uri;
    options.navigationPolicy = [exportUri](const platform::WebNavigation &navigation) {
        if (navigation.byApplication)
            return true;
        const QUrl &url = navigation.url;
        if (!url.isValid())
            return false;
        const QString scheme = url.scheme().toLower();
        if (scheme == u"about" || scheme == u"data")
            return true;
        return (scheme == u"http" || scheme == u"https") && sameHost(url, exportUri);
    };
    std::unique_ptr<platform::WebView> view = factory ? factory->create(options, page) : nullptr;
    const QUrl base = m_uri.authority().isEmpty() ? QUrl() : QUrl(m_uri.scheme() + u"://"_s + m_uri.authority() + u'/');
    if (!view || !view->loadHtml(html, base)) {
        const bool tooLarge = view != nullptr;
        view.reset();
        delete page;
        showStatePanel(u"Не удалось открыть отчёт"_s,
                       tooLarge ? u"Отчёт слишком большой для встроенного просмотра."_s
                            : u"Встроенный просмотр страниц недоступен."_s,
                       false, true);
        return nullptr;
    }
    layout->addWidget(view->widget(), 1);
    m_pendingWebView = std::move(view);
    return page;
}

QWidget *TrackerExportViewer::csvView(const QString &text)
{
    auto *page = new QWidget(this);
    page->setObjectName(u"exportCsvPage"_s);
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    auto *icon = new QLabel(page);
    icon->setPixmap(QIcon::fromTheme(u"x-office-spreadsheet"_s).pixmap(20, 20));
    bar->addWidget(icon);
    bar->addWidget(plainLabel(u"Предпросмотр Excel / CSV"_s, u"exportCsvTitle"_s, 11, true, page), 1);
    auto *download = new QPushButton(QIcon::fromTheme(u"document-save"_s), u"Выгрузить файл"_s, page);
    download->setObjectName(u"exportCsvDownload"_s);
    download->setFlat(true);
    connect(download, &QPushButton::clicked, this, [this] { downloadCsv(); });
    bar->addWidget(download);
    layout->addLayout(bar);
    auto *preview = new QPlainTextEdit(page);
    preview->setObjectName(u"exportCsvPreview"_s);
    preview->setReadOnly(true);
    preview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont small = preview->font();
    small.setPointSize(9);
    preview->setFont(small);
    preview->setPlainText(text);
    layout->addWidget(preview, 1);
    return page;
}

QWidget *TrackerExportViewer::documentToolbar(const QString &title, const QString &hint)
{
    auto *bar = new QWidget(this);
    bar->setObjectName(u"exportDocumentToolbar"_s);
    auto *layout = new QHBoxLayout(bar);
    auto *badge = plainLabel(u"PDF"_s, u"exportPdfBadge"_s, 9, true, bar);
    layout->addWidget(badge);
    auto *texts = new QVBoxLayout;
    auto *titleLabel = plainLabel(title, u"exportToolbarTitle"_s, 11, true, bar);
    titleLabel->setMinimumWidth(1);
    texts->addWidget(titleLabel);
    texts->addWidget(plainLabel(hint, u"exportToolbarHint"_s, 9, false, bar));
    layout->addLayout(texts, 1);
    auto *save = new QPushButton(bar);
    save->setObjectName(u"exportSavePdf"_s);
    connect(save, &QPushButton::clicked, this, [this] { savePdf(); });
    layout->addWidget(save);
    m_saveButtons.append(save);
    refreshSaveButtons();
    m_toolbar = bar;
    return bar;
}

QWidget *TrackerExportViewer::compactToolbar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(u"exportCompactToolbar"_s);
    auto *layout = new QHBoxLayout(bar);
    auto *back = iconButton(u"go-previous"_s, u"Закрыть отчёт"_s, u"exportClose"_s, bar);
    connect(back, &QToolButton::clicked, this, &TrackerExportViewer::close);
    layout->addWidget(back);
    layout->addWidget(plainLabel(u"Отчёт PDF"_s, u"exportToolbarTitle"_s, 11, true, bar), 1);
    auto *info = iconButton(u"help-about"_s, u"Информация о документе"_s, u"exportInfo"_s, bar);
    connect(info, &QToolButton::clicked, this, &TrackerExportViewer::showPdfInformation);
    layout->addWidget(info);
    auto *save = new QPushButton(bar);
    save->setObjectName(u"exportSavePdf"_s);
    save->setToolTip(u"Сохранить PDF"_s);
    connect(save, &QPushButton::clicked, this, [this] { savePdf(); });
    layout->addWidget(save);
    m_saveButtons.append(save);
    refreshSaveButtons();
    m_toolbar = bar;
    return bar;
}

QWidget *TrackerExportViewer::collapsedControls(QWidget *over)
{
    auto *group = new QWidget(over);
    group->setObjectName(u"exportCollapsedControls"_s);
    auto *layout = new QHBoxLayout(group);
    auto *showBar = iconButton(u"go-down"_s, u"Показать панель"_s, u"exportShowToolbar"_s, group);
    connect(showBar, &QToolButton::clicked, this, [this] {
        m_toolbarHidden = false;
        applyToolbarHidden();
    });
    layout->addWidget(showBar);
    auto *save = new QPushButton(QIcon::fromTheme(u"document-save"_s), QString(), group);
    save->setObjectName(u"exportFloatingSave"_s);
    save->setToolTip(u"Сохранить PDF"_s);
    connect(save, &QPushButton::clicked, this, [this] { savePdf(); });
    layout->addWidget(save);
    m_saveButtons.append(save);
    auto *closeButton = iconButton(u"window-close"_s, u"Закрыть отчёт"_s, u"exportFloatingClose"_s, group);
    connect(closeButton, &QToolButton::clicked, this, &TrackerExportViewer::close);
    layout->addWidget(closeButton);
    group->adjustSize();
    group->move(std::max(0, over->width() - group->width() - 12), 12);
    group->setVisible(m_toolbarHidden);
    refreshSaveButtons();
    return group;
}

void TrackerExportViewer::setToolbarHidden(bool hidden)
{
    if (!m_fullScreen || hidden == m_toolbarHidden || m_toolbarChangePending)
        return;
    // Applied after the current frame, and only when still a change, so a burst of scroll
    // events rebuilds once.
    m_toolbarChangePending = true;
    QTimer::singleShot(0, this, [this, hidden] {
        m_toolbarChangePending = false;
        if (hidden == m_toolbarHidden)
            return;
        m_toolbarHidden = hidden;
        applyToolbarHidden();
    });
}

void TrackerExportViewer::applyToolbarHidden()
{
    if (m_floating) {
        if (auto *over = m_floating->parentWidget())
            m_floating->move(std::max(0, over->width() - m_floating->width() - 12), 12);
        m_floating->setVisible(m_toolbarHidden);
        m_floating->raise();
    }
    if (!m_toolbar)
        return;
    auto *animation = new QPropertyAnimation(m_toolbar, "maximumHeight", m_toolbar);
    animation->setDuration(190);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(m_toolbar->height());
    animation->setEndValue(m_toolbarHidden ? 0 : m_toolbar->sizeHint().height());
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TrackerExportViewer::refreshSaveButtons()
{
    m_saveButtons.removeAll(nullptr);
    for (const QPointer<QPushButton> &button : std::as_const(m_saveButtons)) {
        button->setEnabled(!m_savingPdf);
        if (button->objectName() == u"exportSavePdf") {
            button->setText(m_savingPdf ? u"Сохраняю…"_s : m_fullScreen ? QString() : u"Сохранить PDF"_s);
            button->setIcon(QIcon::fromTheme(m_savingPdf ? u"view-refresh"_s : u"document-save"_s));
        }
    }
}

QCoro::Task<> TrackerExportViewer::savePdf()
{
    if (m_savingPdf || !m_payload)
        co_return;
    QPointer guard(this);
    m_savingPdf = true;
    refreshSaveButtons();
    const TrackerExportPayload payload = *m_payload;

    // No `?:` with a co_await in one branch: GCC 12 gets that expression's temporaries wrong
    // and released the PDF's bytes once too often.
    QByteArray bytes = payload.bytes;
    if (payload.kind != TrackerExportPayload::Kind::Pdf) {
        bytes = co_await tracker_export::loadPdfForSave(m_uri);
        if (!guard)
            co_return;
    }
    if (!bytes.isEmpty()) {
        auto *dialog = engine::PluginRegistry::instance().facility<platform::FileDialogs>();
        if (!dialog) {
            notify(u"Не удалось сохранить PDF: диалог сохранения недоступен"_s);
        } else {
            const QString name = tracker_export::defaultPdfFileName(m_uri, toolkit::Clock::instance().now().toLocalTime().date());
            platform::SaveFileRequest request;
            request.title = u"Сохранить отчёт Велморанды"_s;
            request.allowedExtensions = QStringList{u"pdf"_s};
            request.suggestedName = name;
            request.bytes = bytes;
            const auto saved = co_await dialog->saveFile(this, std::move(request));
            if (!guard)
                co_return;
            if (!saved.ok())
                notify(u"Не удалось сохранить PDF: "_s + saved.error());
            else if (!saved.value().isEmpty())
                notify(u"PDF сохранён: "_s + saved.value());
        }
    } else {
        if (payload.kind == TrackerExportPayload::Kind::Html && m_webView)
            m_webView->runScript(u"window.print();"_s);
        notify(u"Сервер вернул HTML вместо PDF. Открыта печать — выберите «Сохранить как PDF»."_s, 4000);
    }
    m_savingPdf = false;
    refreshSaveButtons();
    Q_EMIT saveFinished();
}

QCoro::Task<> TrackerExportViewer::downloadCsv()
{
    QPointer guard(this);
    const auto data = TrackerReportDataUri::fromUrl(m_uri);
    if (data && data->mediaType == u"text/csv") {
        const QString fileName = data->parameter(u"filename"_s);
        const QString name = fileName.isEmpty() ? u"velmoranda_report.csv"_s : tracker_export::safeFilePart(fileName);
        auto *dialog = engine::PluginRegistry::instance().facility<platform::FileDialogs>();
        if (!dialog) {
            notify(u"Не удалось сохранить таблицу: диалог сохранения недоступен"_s, 4000);
            co_return;
        }
        platform::SaveFileRequest request;
        request.title = u"Сохранить таблицу отчёта"_s;
        request.allowedExtensions = QStringList{u"csv"_s};
        request.suggestedName = name;
        request.bytes = data->bytes;
        const auto saved = co_await dialog->saveFile(this, std::move(request));
        if (!guard)
            co_return;
        // A save that did not happen must not pass for one that did.
        if (!saved.ok())
            notify(u"Не удалось сохранить таблицу: "_s + saved.error(), 4000);
        Q_EMIT saveFinished();
        co_return;
    }
    auto *opener = engine::PluginRegistry::instance().facility<platform::UrlOpener>();
    if (!opener || !opener->openUrl(m_uri))
        notify(u"Не удалось выгрузить Excel / CSV."_s, 4000);
    Q_EMIT saveFinished();
}

void TrackerExportViewer::showPdfInformation()
{
    const auto data = TrackerReportDataUri::fromUrl(m_uri);
    const QString name = data && !data->parameter(u"filename"_s).isEmpty() ? data->parameter(u"filename"_s)
                                                                          : u"PDF / печать"_s;
    toolkit::Dialogs::inform(this, u"Отчёт Велморанды"_s,
                             name + u"\n\nДокумент открыт внутри приложения. Пролистывайте страницы, увеличивайте их "
                                    "жестом и сохраняйте PDF на устройство."_s);
}

void TrackerExportViewer::close()
{
    if (m_onClose)
        m_onClose();
    else if (QWidget *top = window(); top && top != this)
        top->close();
}

void TrackerExportViewer::notify(const QString &message, int milliseconds)
{
    toolkit::SnackBarStyle style;
    style.duration = std::chrono::milliseconds(milliseconds);
    toolkit::SnackBar::show(this, QString(), message, style);
}
