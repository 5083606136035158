#include "presentation/workspace_os/workspace_entity_record_browser.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantMap>

namespace {

QVariantMap describe(const WorkspaceEntityRecordBrowser::Inputs &inputs)
{
    return {
        {QStringLiteral("entityName"), inputs.entityName},
        {QStringLiteral("sectionTitle"), inputs.sectionTitle},
        {QStringLiteral("emptyText"), inputs.emptyText},
        {QStringLiteral("localStorageKey"), inputs.localStorageKey},
        {QStringLiteral("entityLabel"), inputs.entityLabel},
        {QStringLiteral("clubId"), inputs.clubId},
        {QStringLiteral("scopeKey"), inputs.scopeKey},
        {QStringLiteral("attachmentEntityType"), inputs.attachmentEntityType},
        {QStringLiteral("attachmentEntityId"), inputs.attachmentEntityId},
        {QStringLiteral("attachmentSectionKey"), inputs.attachmentSectionKey},
        {QStringLiteral("uploads"), bool(inputs.onUpload)},
        {QStringLiteral("allowCreate"), inputs.allowCreate},
        {QStringLiteral("showBack"), inputs.showBack},
        {QStringLiteral("userId"), inputs.userId},
    };
}

} // namespace

WorkspaceEntityRecordBrowser::WorkspaceEntityRecordBrowser(Inputs inputs, QWidget *parent)
    : PlaceholderPage(QStringLiteral("WorkspaceEntityRecordBrowser"), QString(), describe(inputs), parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("workspaceEntityRecordBrowser"));
    auto *records = new QWidget(this);
    m_list = new QVBoxLayout(records);
    static_cast<QVBoxLayout *>(layout())->insertWidget(layout()->count() - 1, records);
}

void WorkspaceEntityRecordBrowser::showEvent(QShowEvent *event)
{
    PlaceholderPage::showEvent(event);
    if (m_loadedOnce)
        return;
    m_loadedOnce = true;
    reload();
}

QCoro::Task<void> WorkspaceEntityRecordBrowser::reload()
{
    if (!m_inputs.loadRecords)
        co_return;
    QPointer guard(this);
    const QList<QCborMap> records = co_await m_inputs.loadRecords();
    if (guard)
        showRecords(records);
}

void WorkspaceEntityRecordBrowser::showRecords(const QList<QCborMap> &records)
{
    while (QLayoutItem *item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (records.isEmpty()) {
        auto *empty = new QLabel(m_inputs.emptyText);
        empty->setObjectName(QStringLiteral("recordBrowserEmpty"));
        empty->setTextFormat(Qt::PlainText);
        m_list->addWidget(empty);
        return;
    }
    for (const QCborMap &record : records) {
        auto *entry = new QPushButton(m_inputs.titleFor ? m_inputs.titleFor(record) : QString());
        entry->setObjectName(QStringLiteral("recordBrowserEntry"));
        connect(entry, &QPushButton::clicked, this, [this, record] {
            if (m_inputs.openRecord)
                m_inputs.openRecord(record);
        });
        m_list->addWidget(entry);
    }
}
