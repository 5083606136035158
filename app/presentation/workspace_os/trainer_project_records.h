#pragma once

#include "presentation/workspace_os/velmoranda_workspace_icon.h"
#include "presentation/workspace_os/workspace_entity_property.h"

#include <QCborMap>
#include <QList>
#include <QString>

// The sections of a trainer's project, in the order of their tiles. The member name is the
// section key inside stored keys.
enum class TrainerSection { card, work, schedule, attendance, plans, testing, health, documents };

struct TrainerSectionFile
{
    TrainerSection section;
    QString title;
    QString subtitle;
    VelmorandaWorkspaceIconKind iconKind;
};

// How the records of a trainer's sections are named, dated, keyed, described and grouped
// into folders. Pure rules over one trainer record; the screen and its browsers share them.
class TrainerProjectRecords
{
public:
    explicit TrainerProjectRecords(QCborMap trainer, qint64 clubId = 0);

    static const QList<TrainerSectionFile> &sectionFiles();
    static const TrainerSectionFile &sectionFile(TrainerSection section);
    static QString sectionKey(TrainerSection section);

    const QCborMap &trainer() const { return m_trainer; }
    qint64 trainerId() const;
    QString trainerName() const;
    QString role() const;

    QString titleFor(TrainerSection section, const QCborMap &record) const;
    QString subtitleFor(TrainerSection section, const QCborMap &record) const;
    WorkspaceEntityProperties propertiesFor(TrainerSection section, const QCborMap &record) const;

    static QString dateFor(const QCborMap &record);
    // Names a record within its section, the same in every run: the first of the trainer
    // sections' id and date keys, else a hash of the record's content.
    static QString recordKey(const QCborMap &record);
    static bool isLocationRecord(const QCborMap &record);

    // Automatic folders of the section browser.
    QString folderKeyFor(TrainerSection section, const QCborMap &record) const;
    QString folderTitleFor(TrainerSection section, const QList<QCborMap> &records) const;
    QString folderSubtitleFor(TrainerSection section, const QList<QCborMap> &records) const;
    // A group key as a folder key: like a slug, but keeping the ":" of the group keys.
    static QString safeFolderKey(const QString &key);

    // The text of the first key whose value is present (not null).
    static QString presentText(const QCborMap &record, std::initializer_list<const char *> keys);
    // The first text among the keys that is not empty.
    static QString firstNonEmpty(const QCborMap &record, std::initializer_list<const char *> keys);
    // Lower case, "ё" as "е", quotes dropped, blanks collapsed: two places with one form are one.
    static QString normalizedPlace(const QString &text);

private:
    QCborMap m_trainer;
    qint64 m_clubId;
};
