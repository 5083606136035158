#pragma once

#include <QList>
#include <QString>

// The activity types a player records, in the order the screen offers them.
struct PersonalActivityType
{
    QString key;
    QString label;
};

namespace personal_training {

inline const QString footballField = QStringLiteral("football_field");
inline const QString outdoorRun = QStringLiteral("outdoor_run");
inline const QString indoorGym = QStringLiteral("indoor_gym");
inline const QString polarOnly = QStringLiteral("polar_only");

const QList<PersonalActivityType> &activityTypes();
// The label of a known key; an unknown key reads as itself.
QString activityLabel(const QString &key);

// "999 м" below a kilometre (whole metres, rounded), "1.50 км" from there.
QString formatDistance(double metres);
// "59с", "1м 1с", "1ч 2м".
QString formatDuration(qint64 seconds);
// One decimal with a point: "12.5".
QString formatOneDecimal(double value);

} // namespace personal_training
