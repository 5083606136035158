#pragma once

#include <QCborMap>
#include <QList>
#include <QString>
#include <QStringList>

// A trainer's stored work places: one place a line; a line that begins "#club:" + club id + "|"
// belongs to that club, a line without such a prefix to every club.
class TrainerWorkLocations
{
public:
    // The profile's "work_locations", else "locations".
    TrainerWorkLocations(const QCborMap &trainer, qint64 clubId);

    // The places the club sees: its own lines without their prefix and the lines for every club.
    QStringList visiblePlaces() const;
    // The club's own places, without prefix, each once, one a line: what the club edits.
    QString ownText() const;
    // The stored text with the club's own lines replaced by the places typed in `ownText`
    // (split at line breaks and ";", each place once by its normal form); other lines stay.
    QString withOwnText(const QString &ownText) const;

    // The places named by the trainer's teams and schedule, each once by its normal form, one
    // a line; "Автоматические локации пока не найдены" when there are none.
    static QString automaticText(const QList<QCborMap> &teams, const QList<QCborMap> &schedule);

private:
    QStringList lines() const;
    QString prefix() const;

    QString m_stored;
    qint64 m_clubId;
};
