#include "presentation/workspace_os/workspace_entity_record_document.h"

#include <QVariantMap>

namespace {

QVariantMap describe(const WorkspaceEntityRecordDocument::Inputs &inputs)
{
    QStringList rows;
    for (const auto &property : inputs.properties)
        rows.append(property.label + QStringLiteral(": ") + property.value);
    return {
        {QStringLiteral("entityName"), inputs.entityName},
        {QStringLiteral("sectionTitle"), inputs.sectionTitle},
        {QStringLiteral("title"), inputs.title},
        {QStringLiteral("properties"), rows},
        {QStringLiteral("noteKey"), inputs.noteKey},
        {QStringLiteral("legacyNoteKeys"), inputs.legacyNoteKeys},
        {QStringLiteral("entityType"), inputs.entityType},
        {QStringLiteral("entityId"), inputs.entityId},
        {QStringLiteral("editable"), bool(inputs.onEdit)},
        {QStringLiteral("fileUrl"), inputs.fileUrl},
        {QStringLiteral("clubId"), inputs.clubId},
        {QStringLiteral("workspaceScopeKey"), inputs.workspaceScopeKey},
        {QStringLiteral("userId"), inputs.userId},
    };
}

} // namespace

WorkspaceEntityRecordDocument::WorkspaceEntityRecordDocument(Inputs inputs, QWidget *parent)
    : PlaceholderPage(QStringLiteral("WorkspaceEntityRecordDocument"), QString(), describe(inputs), parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("workspaceEntityRecordDocument"));
}
