#include "presentation/workspace_os/trainer_work_locations.h"

#include "presentation/workspace_os/trainer_project_records.h"
#include "presentation/workspace_os/workspace_entity_data_bridge.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using Bridge = WorkspaceEntityDataBridge;

// Display texts, each normal form once, in the order first met.
class DistinctPlaces
{
public:
    void add(const QString &display, const QString &place)
    {
        const QString key = TrainerProjectRecords::normalizedPlace(place);
        if (key.isEmpty() || m_seen.contains(key))
            return;
        m_seen.insert(key);
        m_texts.append(display);
    }

    const QStringList &texts() const { return m_texts; }

private:
    QSet<QString> m_seen;
    QStringList m_texts;
};

} // namespace

TrainerWorkLocations::TrainerWorkLocations(const QCborMap &trainer, qint64 clubId)
    : m_stored(TrainerProjectRecords::presentText(trainer, {"work_locations", "locations"}))
    , m_clubId(clubId)
{
}

QString TrainerWorkLocations::prefix() const
{
    return u"#club:"_s + QString::number(m_clubId) + u'|';
}

QStringList TrainerWorkLocations::lines() const
{
    static const QRegularExpression breaks(u"[\\r\\n]+"_s);
    QStringList result;
    for (const QString &line : m_stored.split(breaks)) {
        if (!line.trimmed().isEmpty())
            result.append(line.trimmed());
    }
    return result;
}

QStringList TrainerWorkLocations::visiblePlaces() const
{
    QStringList places;
    for (const QString &line : lines()) {
        if (line.startsWith(prefix()))
            places.append(line.mid(prefix().size()).trimmed());
        else if (!line.startsWith(u"#club:"))
            places.append(line);
    }
    return places;
}

QString TrainerWorkLocations::ownText() const
{
    QStringList own;
    for (const QString &line : lines()) {
        if (!line.startsWith(prefix()))
            continue;
        const QString place = line.mid(prefix().size()).trimmed();
        if (!place.isEmpty() && !own.contains(place))
            own.append(place);
    }
    return own.join(u'\n');
}

QString TrainerWorkLocations::withOwnText(const QString &ownText) const
{
    QStringList result;
    for (const QString &line : lines()) {
        if (!line.startsWith(prefix()))
            result.append(line);
    }
    static const QRegularExpression separators(u"[\\r\\n;]+"_s);
    DistinctPlaces typed;
    for (const QString &piece : ownText.split(separators))
        typed.add(piece.trimmed(), piece);
    for (const QString &place : typed.texts())
        result.append(prefix() + place);
    return result.join(u'\n');
}

QString TrainerWorkLocations::automaticText(const QList<QCborMap> &teams, const QList<QCborMap> &schedule)
{
    DistinctPlaces places;
    for (const QCborMap &team : teams) {
        const QString name = Bridge::teamName(team);
        for (const char *key : {"location", "venue", "address", "training_base", "base", "stadium"}) {
            const QString place = Bridge::asString(team.value(QLatin1String(key)));
            if (!place.isEmpty())
                places.add(name + u" — "_s + place, name + u" — "_s + place);
        }
    }
    for (const QCborMap &event : schedule) {
        const QString team = Bridge::asString(event.value(u"team_name"_s));
        const QString place = TrainerProjectRecords::presentText(event, {"location", "venue", "address", "place"});
        if (place.isEmpty())
            continue;
        const QString display = team.isEmpty() ? place : team + u" — "_s + place;
        places.add(display, display);
    }
    return places.texts().isEmpty() ? u"Автоматические локации пока не найдены"_s : places.texts().join(u'\n');
}
