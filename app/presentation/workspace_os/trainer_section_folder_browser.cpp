#include "presentation/workspace_os/trainer_section_folder_browser.h"

#include "presentation/workspace_os/trainer_project_records.h"
#include "presentation/workspace_os/velmoranda_workspace_folder_icon.h"
#include "presentation/workspace_os/velmoranda_workspace_icon.h"
#include "presentation/workspace_os/workspace_page.h"
#include "presentation/workspace_os/workspace_server_storage.h"

#include <QCborValue>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include <algorithm>

namespace {

const QColor folderOutline(0x8D, 0x94, 0x90);
const QColor folderFill(0xF2, 0xF3, 0xF2);
const QColor brandGreen(0x0B, 0x8F, 0x55);
constexpr int compactBelow = 620;

QWidget *folderIcon(int size, QWidget *parent)
{
    return new VelmorandaWorkspaceFolderIcon(size, folderOutline, folderFill, brandGreen, true, parent);
}

bool isStoredFolder(const WorkspaceFinderNode &node, const QString &parentKey)
{
    return node.parentId() == parentKey && node.payload()
           && node.payload()->value(QStringLiteral("_trainer_auto_folder")) == QCborValue(true);
}

// Date folders first, latest day first; then the others by title, case aside.
void orderFolders(QList<TrainerAutoFolder> &folders)
{
    std::stable_sort(folders.begin(), folders.end(), [](const TrainerAutoFolder &a, const TrainerAutoFolder &b) {
        const bool aDate = a.folderKey.startsWith(QLatin1String("date:"));
        const bool bDate = b.folderKey.startsWith(QLatin1String("date:"));
        if (aDate != bDate)
            return aDate;
        if (aDate)
            return a.folderKey > b.folderKey;
        return a.title.toLower() < b.title.toLower();
    });
}

} // namespace

TrainerSectionFolderBrowser::TrainerSectionFolderBrowser(Inputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("trainerSectionFolderBrowser"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("folderBrowserHeader"));
    auto *header = new QHBoxLayout(m_header);
    auto *back = new QToolButton(m_header);
    back->setObjectName(QStringLiteral("folderBrowserBack"));
    auto *backIcon = new VelmorandaWorkspaceIcon(VelmorandaWorkspaceIconKind::back, 20, QColor(0x29, 0x33, 0x2D), brandGreen, back);
    backIcon->move(2, 2);
    back->setFixedSize(24, 24);
    connect(back, &QToolButton::clicked, this, [this] { closeWorkspacePage(this); });
    header->addWidget(back);
    header->addWidget(folderIcon(38, m_header));
    auto *titles = new QVBoxLayout;
    auto *title = new QLabel(m_inputs.sectionTitle, m_header);
    title->setObjectName(QStringLiteral("folderBrowserTitle"));
    title->setTextFormat(Qt::PlainText);
    auto *name = new QLabel(m_inputs.trainerName, m_header);
    name->setTextFormat(Qt::PlainText);
    titles->addWidget(title);
    titles->addWidget(name);
    header->addLayout(titles, 1);
    m_documents = new QPushButton(QStringLiteral("Документ"), m_header);
    m_documents->setObjectName(QStringLiteral("folderBrowserDocuments"));
    connect(m_documents, &QPushButton::clicked, this, &TrainerSectionFolderBrowser::openDocuments);
    header->addWidget(m_documents);
    m_refresh = new QPushButton(QStringLiteral("↻"), m_header);
    m_refresh->setObjectName(QStringLiteral("folderBrowserRefresh"));
    m_refresh->setToolTip(QStringLiteral("Обновить"));
    connect(m_refresh, &QPushButton::clicked, this, [this] { load(); });
    header->addWidget(m_refresh);
    layout->addWidget(m_header);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);
    m_addDocument = new QPushButton(QStringLiteral("Добавить документ"), this);
    m_addDocument->setObjectName(QStringLiteral("folderBrowserAddDocument"));
    connect(m_addDocument, &QPushButton::clicked, this, &TrainerSectionFolderBrowser::openDocuments);
    layout->addWidget(m_addDocument, 0, Qt::AlignRight);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("folderBrowserMessage"));
    m_message->hide();
    layout->addWidget(m_message);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    m_body = new QVBoxLayout(content);
    m_body->setAlignment(Qt::AlignTop);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    auto *footer = new QHBoxLayout;
    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("folderBrowserCount"));
    footer->addWidget(m_footer);
    footer->addStretch();
    footer->addWidget(new QLabel(QStringLiteral("VELMORANDA OS · FOLDER"), this));
    layout->addLayout(footer);

    applyCompact(width() < compactBelow);
    rebuild();
    load();
}

void TrainerSectionFolderBrowser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyCompact(width() < compactBelow);
}

void TrainerSectionFolderBrowser::applyCompact(bool compact)
{
    m_compact = compact;
    m_header->setFixedHeight(compact ? 62 : 70);
    m_documents->setVisible(!compact);
    m_addDocument->setVisible(compact);
}

void TrainerSectionFolderBrowser::openDocuments()
{
    if (m_inputs.onOpenDocuments)
        m_inputs.onOpenDocuments();
}

QString TrainerSectionFolderBrowser::folderNodeId(qint64 trainerId, const QString &sectionKey, const QString &folderKey)
{
    return QStringLiteral("local-folder:trainer-auto:") + QString::number(trainerId) + u':' + sectionKey + u':' + folderKey;
}

QString TrainerSectionFolderBrowser::sectionParentKey() const
{
    return QStringLiteral("trainer:") + QString::number(m_inputs.trainerId) + u':' + m_inputs.sectionKey;
}

QCoro::Task<void> TrainerSectionFolderBrowser::load()
{
    QPointer guard(this);
    const int run = ++m_loadRun;
    m_loading = true;
    m_error.clear();
    rebuild();

    const Result<QList<QCborMap>> loaded = co_await m_inputs.loadRecords();
    if (!guard || run != m_loadRun)
        co_return;
    if (!loaded.ok()) {
        m_loading = false;
        m_error = loaded.error();
        rebuild();
        co_return;
    }
    const QList<QCborMap> &records = loaded.value();
    QList<QString> order;
    QHash<QString, QList<QCborMap>> groups;
    for (const QCborMap &record : records) {
        QString key = m_inputs.folderKeyFor ? m_inputs.folderKeyFor(record).trimmed() : QString();
        if (key.isEmpty())
            key = QStringLiteral("folder");
        if (!groups.contains(key))
            order.append(key);
        groups[key].append(record);
    }
    QList<TrainerAutoFolder> computed;
    for (const QString &key : order) {
        const QList<QCborMap> &group = groups.value(key);
        const QString folderKey = TrainerProjectRecords::safeFolderKey(key);
        computed.append({folderKey, m_inputs.folderTitleFor(group), m_inputs.folderSubtitleFor(group),
                         folderNodeId(m_inputs.trainerId, m_inputs.sectionKey, folderKey), group});
    }
    QList<TrainerAutoFolder> merged = co_await mergePersistedFolders(computed);
    if (!guard || run != m_loadRun)
        co_return;
    orderFolders(merged);
    m_folders = merged;
    m_loading = false;
    rebuild();
    Q_EMIT foldersChanged();
    syncFolders(merged);
}

QCoro::Task<QList<TrainerAutoFolder>> TrainerSectionFolderBrowser::mergePersistedFolders(QList<TrainerAutoFolder> folders)
{
    if (!hasScope())
        co_return folders;
    const QString parentKey = sectionParentKey();
    const auto snapshot = co_await WorkspaceServerStorage(m_inputs.clubId, m_inputs.userId).load();
    if (!snapshot.ok())
        co_return folders;
    QList<WorkspaceFinderNode> stored;
    for (const auto &node : snapshot->nodes) {
        if (isStoredFolder(node, parentKey))
            stored.append(node);
    }
    QSet<QString> seen;
    for (TrainerAutoFolder &folder : folders) {
        seen.insert(folder.nodeId);
        for (const auto &node : stored) {
            if (node.id() != folder.nodeId)
                continue;
            const bool custom = node.payload()->value(QStringLiteral("_trainer_custom_title")) == QCborValue(true);
            if (custom && !node.title().trimmed().isEmpty())
                folder.title = node.title().trimmed();
            break;
        }
    }
    for (const auto &node : stored) {
        if (seen.contains(node.id()))
            continue;
        seen.insert(node.id());
        const QString storedKey = node.payload()->value(QStringLiteral("folder_key")).toString();
        const QString subtitle = node.subtitle().trimmed().isEmpty() ? QStringLiteral("Сохранённая папка тренера")
                                                                     : node.subtitle();
        folders.append({TrainerProjectRecords::safeFolderKey(storedKey.isEmpty() ? node.id() : storedKey).trimmed(),
                        node.title(), subtitle, node.id(), {}});
    }
    co_return folders;
}

QCborMap TrainerSectionFolderBrowser::folderPayload(const TrainerAutoFolder &folder,
                                                    const std::optional<QCborMap> &stored) const
{
    QCborMap payload = stored.value_or(QCborMap());
    payload.insert(QStringLiteral("_trainer_auto_folder"), true);
    payload.insert(QStringLiteral("trainer_id"), m_inputs.trainerId);
    payload.insert(QStringLiteral("section_key"), m_inputs.sectionKey);
    payload.insert(QStringLiteral("folder_key"), folder.folderKey);
    payload.insert(QStringLiteral("record_count"), qint64(folder.records.size()));
    return payload;
}

QCoro::Task<void> TrainerSectionFolderBrowser::syncFolders(QList<TrainerAutoFolder> folders)
{
    if (!hasScope())
        co_return;
    QPointer guard(this);
    auto turn = co_await m_writes.acquire();
    if (!guard)
        co_return;
    const QString parentKey = sectionParentKey();
    const WorkspaceServerStorage storage(m_inputs.clubId, m_inputs.userId);
    const auto snapshot = co_await storage.load();
    if (!guard || !snapshot.ok())
        co_return;
    // A rename that ended while this run waited for its turn has its title in m_folders.
    for (TrainerAutoFolder &folder : folders) {
        for (const auto &shown : std::as_const(m_folders)) {
            if (shown.nodeId == folder.nodeId)
                folder.title = shown.title;
        }
    }
    for (const TrainerAutoFolder &folder : folders) {
        const WorkspaceFinderNode *stored = nullptr;
        for (const auto &node : snapshot->nodes) {
            if (node.id() == folder.nodeId && isStoredFolder(node, parentKey)) {
                stored = &node;
                break;
            }
        }
        const QCborMap payload = folderPayload(folder, stored ? stored->payload() : std::nullopt);
        if (stored) {
            const QCborMap &old = *stored->payload();
            const bool unchanged = stored->title() == folder.title && stored->subtitle() == folder.subtitle
                                   && old.value(QStringLiteral("record_count")).toInteger(-1) == folder.records.size()
                                   && old.value(QStringLiteral("folder_key")).toString() == folder.folderKey
                                   && old.value(QStringLiteral("section_key")).toString() == m_inputs.sectionKey;
            if (unchanged)
                continue;
        }
        const WorkspaceFinderNode node(folder.nodeId, folder.title, folder.subtitle, WorkspaceFinderNodeKind::folder,
                                       {.payload = payload, .parentId = parentKey});
        // GCC 12 mishandles co_await inside a conditional expression: one await per statement.
        Status written = success();
        if (stored)
            written = co_await storage.updateNode(node);
        else
            written = co_await storage.createNode(node);
        if (!guard || !written.ok())
            co_return;
    }
}

QCoro::Task<void> TrainerSectionFolderBrowser::renameFolder(QString nodeId, QString newTitle)
{
    newTitle = newTitle.trimmed();
    auto entry = std::find_if(m_folders.begin(), m_folders.end(),
                              [&nodeId](const TrainerAutoFolder &folder) { return folder.nodeId == nodeId; });
    if (entry == m_folders.end() || newTitle.isEmpty() || newTitle == entry->title)
        co_return;
    const QString oldTitle = entry->title;
    TrainerAutoFolder renamed = *entry;
    renamed.title = newTitle;
    *entry = renamed;
    rebuild();

    QPointer guard(this);
    auto turn = co_await m_writes.acquire();
    if (!guard)
        co_return;
    const WorkspaceServerStorage storage(m_inputs.clubId, m_inputs.userId);
    const auto snapshot = co_await storage.load();
    bool saved = false;
    if (snapshot.ok() && guard) {
        const WorkspaceFinderNode *stored = nullptr;
        for (const auto &node : snapshot->nodes) {
            if (node.id() == nodeId) {
                stored = &node;
                break;
            }
        }
        QCborMap payload = folderPayload(renamed, stored ? stored->payload() : std::nullopt);
        payload.insert(QStringLiteral("_trainer_custom_title"), true);
        const WorkspaceFinderNode node(nodeId, newTitle, renamed.subtitle, WorkspaceFinderNodeKind::folder,
                                       {.payload = payload, .parentId = sectionParentKey()});
        Status written = success();
        if (stored)
            written = co_await storage.updateNode(node);
        else
            written = co_await storage.createNode(node);
        saved = written.ok();
    }
    if (!guard || saved)
        co_return;
    for (TrainerAutoFolder &folder : m_folders) {
        if (folder.nodeId == nodeId && folder.title == newTitle)
            folder.title = oldTitle;
    }
    rebuild();
    m_message->setText(QStringLiteral("Не удалось переименовать папку. Прежнее название восстановлено."));
    m_message->show();
}

QCoro::Task<void> TrainerSectionFolderBrowser::settled()
{
    auto turn = co_await m_writes.acquire();
}

QCoro::Task<void> TrainerSectionFolderBrowser::askRename(QString nodeId)
{
    QString current;
    for (const auto &folder : std::as_const(m_folders)) {
        if (folder.nodeId == nodeId)
            current = folder.title;
    }
    QPointer guard(this);
    // Not deleted on close: the awaited signal would be dropped with the dialog before it
    // reaches this coroutine.
    QPointer dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("renameFolderDialog"));
    dialog->setWindowTitle(QStringLiteral("Переименовать папку"));
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("Название папки"), dialog));
    auto *field = new QLineEdit(current, dialog);
    field->setObjectName(QStringLiteral("renameFolderField"));
    field->setMaxLength(80);
    layout->addWidget(field);
    auto *buttons = new QDialogButtonBox(dialog);
    auto *cancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    auto *save = buttons->addButton(QStringLiteral("Сохранить"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("dialogConfirm"));
    layout->addWidget(buttons);
    auto accept = [dialog = dialog.data(), field] {
        if (!field->text().trimmed().isEmpty())
            dialog->accept();
    };
    connect(buttons, &QDialogButtonBox::accepted, dialog, accept);
    connect(field, &QLineEdit::returnPressed, dialog, accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    field->setFocus();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!guard || !dialog)
        co_return;
    const QString typed = field->text();
    dialog->deleteLater();
    if (result == QDialog::Accepted)
        co_await renameFolder(nodeId, typed);
}

void TrainerSectionFolderBrowser::rebuild()
{
    m_refresh->setEnabled(!m_loading);
    m_footer->setText(QString::number(m_folders.size()) + QStringLiteral(" папок"));
    while (QLayoutItem *item = m_body->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_loading) {
        auto *progress = new QLabel(QStringLiteral("Загрузка…"));
        progress->setObjectName(QStringLiteral("folderBrowserLoading"));
        m_body->addWidget(progress, 0, Qt::AlignCenter);
        return;
    }
    if (!m_error.isEmpty()) {
        m_body->addWidget(new QLabel(QStringLiteral("Не удалось загрузить данные раздела")));
        auto *error = new QLabel(m_error);
        error->setObjectName(QStringLiteral("folderBrowserError"));
        error->setTextFormat(Qt::PlainText);
        m_body->addWidget(error);
        auto *retry = new QPushButton(QStringLiteral("Повторить"));
        retry->setObjectName(QStringLiteral("folderBrowserRetry"));
        connect(retry, &QPushButton::clicked, this, [this] { load(); });
        m_body->addWidget(retry);
        return;
    }
    if (m_folders.isEmpty()) {
        m_body->addWidget(folderIcon(52, nullptr), 0, Qt::AlignCenter);
        auto *empty = new QLabel(QStringLiteral("Автоматических папок пока нет."));
        empty->setObjectName(QStringLiteral("folderBrowserEmpty"));
        m_body->addWidget(empty, 0, Qt::AlignCenter);
        auto *create = new QPushButton(QStringLiteral("Создать документ"));
        create->setObjectName(QStringLiteral("folderBrowserCreateDocument"));
        connect(create, &QPushButton::clicked, this, &TrainerSectionFolderBrowser::openDocuments);
        m_body->addWidget(create, 0, Qt::AlignCenter);
        return;
    }
    for (const TrainerAutoFolder &folder : std::as_const(m_folders)) {
        auto *row = new QPushButton;
        row->setObjectName(QStringLiteral("folderRow"));
        row->setProperty("nodeId", folder.nodeId);
        row->setMinimumHeight(56);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->addWidget(folderIcon(38, row));
        auto *texts = new QVBoxLayout;
        auto *title = new QLabel(folder.title, row);
        title->setObjectName(QStringLiteral("folderRowTitle"));
        title->setTextFormat(Qt::PlainText);
        auto *subtitle = new QLabel(folder.subtitle, row);
        subtitle->setTextFormat(Qt::PlainText);
        texts->addWidget(title);
        texts->addWidget(subtitle);
        rowLayout->addLayout(texts, 1);
        auto *actions = new QToolButton(row);
        actions->setObjectName(QStringLiteral("folderRowActions"));
        actions->setToolTip(QStringLiteral("Действия с папкой"));
        actions->setText(QStringLiteral("⋯"));
        actions->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(actions);
        QAction *rename = menu->addAction(QStringLiteral("Переименовать"));
        rename->setData(QStringLiteral("rename"));
        rename->setObjectName(QStringLiteral("folderRowRename"));
        connect(rename, &QAction::triggered, this, [this, id = folder.nodeId] { askRename(id); });
        actions->setMenu(menu);
        rowLayout->addWidget(actions);
        connect(row, &QPushButton::clicked, this, [this, folder] {
            if (m_inputs.onOpenFolder)
                m_inputs.onOpenFolder(folder);
        });
        m_body->addWidget(row);
    }
}
