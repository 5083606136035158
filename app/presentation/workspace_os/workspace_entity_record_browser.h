#pragma once

#include "presentation/workspace_os/velmoranda_workspace_icon.h"
#include "presentation/workspace_os/workspace_entity_property.h"
#include "presentation/workspace_os/workspace_page.h"
#include "widgets/placeholder_page.h"

class QVBoxLayout;

// The page that lists the records of one section of an entity. Search, local documents and
// attachments come with its real page; until then this stand-in keeps everything it was
// opened with, loads the records once it is shown and lists their titles, each opening its
// record.
class WorkspaceEntityRecordBrowser : public PlaceholderPage
{
    Q_OBJECT

public:
    using RecordsLoader = std::function<QCoro::Task<QList<QCborMap>>()>;
    using RecordText = std::function<QString(const QCborMap &record)>;
    using RecordProperties = std::function<WorkspaceEntityProperties(const QCborMap &record)>;

    struct Inputs
    {
        QString entityName;
        QString sectionTitle;
        VelmorandaWorkspaceIconKind iconKind = VelmorandaWorkspaceIconKind::folder;
        RecordsLoader loadRecords;
        RecordText titleFor;
        RecordText subtitleFor;
        RecordText dateFor;
        RecordProperties propertiesFor;
        WorkspaceRecordAction openRecord;
        QString emptyText;
        QString localStorageKey;
        QString entityLabel;
        qint64 clubId = 0;
        QString scopeKey;
        QString attachmentEntityType;
        qint64 attachmentEntityId = 0;
        QString attachmentSectionKey;
        WorkspaceUploadAction onUpload;
        bool allowCreate = false;
        bool showBack = false;
        qint64 userId = 0;
    };

    explicit WorkspaceEntityRecordBrowser(Inputs inputs, QWidget *parent = nullptr);

    const Inputs &inputs() const { return m_inputs; }
    // Awaits the records loader and lists what it gives.
    QCoro::Task<void> reload();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showRecords(const QList<QCborMap> &records);

    Inputs m_inputs;
    QVBoxLayout *m_list = nullptr;
    bool m_loadedOnce = false;
};
