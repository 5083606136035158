#include "presentation/workspace_os/workspace_entity_property.h"

#include <QVariant>

bool WorkspaceEntityProperty::isShown() const
{
    const QString trimmed = value.trimmed();
    return !trimmed.isEmpty() && trimmed != u"—";
}

bool WorkspaceEntityProperty::isProperty(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<WorkspaceEntityProperty>();
}

QList<WorkspaceEntityProperty> WorkspaceEntityProperty::shownRows(const QList<WorkspaceEntityProperty> &rows)
{
    QList<WorkspaceEntityProperty> shown;
    for (const auto &row : rows) {
        if (row.isShown())
            shown.append(row);
    }
    return shown;
}
