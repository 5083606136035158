#pragma once

#include "presentation/workspace_os/velmoranda_workspace_icon.h"
#include "presentation/workspace_os/workspace_entity_data_bridge.h"
#include "presentation/workspace_os/workspace_entity_property.h"

#include <QCborMap>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

// The sections of a team's project. The member names are part of stored keys (scope keys,
// legacy note keys, entity types), so they keep their spelling.
enum class TeamSection { card, roster, matches, calendar, plans, attendance, testing, documents, reports };

// One folder of the team project: its section, title, one-line description and icon.
struct TeamSectionFile
{
    TeamSection section;
    QString title;
    QString description;
    VelmorandaWorkspaceIconKind iconKind;
};

// How a team's records are found and described, section by section: the reads behind each
// folder and the title, subtitle, date, property rows and key of one record. Values are read as
// the workspace reads server text (trimmed, null and "null" empty), and a key chain a|b takes b
// only when a is absent or null.
class TeamSectionRecords
{
public:
    using Rows = WorkspaceEntityDataBridge::Rows;

    // The nine folders in the order they are shown.
    static const QList<TeamSectionFile> &files();
    static const TeamSectionFile &file(TeamSection section);
    // The member name: "card", "roster", …
    static QString key(TeamSection section);

    // The first of "category", "sport", "age_group", "stage" that is present and not null.
    static QString category(const QCborMap &team);

    // The section's records; a failed read gives none (the browser shows its empty text).
    static QCoro::Task<Rows> load(TeamSection section, qint64 clubId, QCborMap team, Rows players);
    // The team's "documents" list, else its "files" list when "documents" is absent or null:
    // the elements that are objects.
    static Rows documents(const QCborMap &team);
    // The three fixed report records that open the club cabinet's modules.
    static Rows reports();

    static QString title(TeamSection section, const QCborMap &record);
    static QString subtitle(TeamSection section, const QCborMap &record);
    // The first date field whose text is not empty, as stored.
    static QString date(const QCborMap &record);
    static WorkspaceEntityProperties properties(TeamSection section, const QCborMap &record);
    // The team card's five rows, empty values included (the document hides them).
    static WorkspaceEntityProperties cardProperties(const QCborMap &team);
    static QString recordKey(const QCborMap &record);
};
