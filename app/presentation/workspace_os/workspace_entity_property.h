#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

class QVariant;

// One caption and value row of an entity record's properties ("Тип" / "Файл"). The producer
// formats the value and chooses the rows; consumers show them in list order, duplicates
// included, and hide the rows that carry nothing.
struct WorkspaceEntityProperty
{
    QString label;
    QString value;

    // A value that is blank or exactly "—" after trimming stands for "nothing to show".
    bool isShown() const;
    // What the row adds to the searchable text of its record.
    QString searchText() const { return label + u' ' + value; }

    // True when a loosely typed value holds a row.
    static bool isProperty(const QVariant &value);
    static QList<WorkspaceEntityProperty> shownRows(const QList<WorkspaceEntityProperty> &rows);
};

using WorkspaceEntityProperties = QList<WorkspaceEntityProperty>;

Q_DECLARE_METATYPE(WorkspaceEntityProperty)
