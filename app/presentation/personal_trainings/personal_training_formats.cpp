#include "presentation/personal_trainings/personal_training_formats.h"

#include <cmath>

namespace personal_training {

const QList<PersonalActivityType> &activityTypes()
{
    static const QList<PersonalActivityType> types{
        {footballField, QStringLiteral("Поле")},
        {outdoorRun, QStringLiteral("Бег")},
        {indoorGym, QStringLiteral("Зал")},
        {QStringLiteral("strength"), QStringLiteral("Сила")},
        {polarOnly, QStringLiteral("Кардиодатчик")},
    };
    return types;
}

QString activityLabel(const QString &key)
{
    for (const auto &type : activityTypes()) {
        if (type.key == key)
            return type.label;
    }
    return key;
}

QString formatDistance(double metres)
{
    if (metres >= 1000.0)
        return QString::number(metres / 1000.0, 'f', 2) + QStringLiteral(" км");
    return QString::number(std::llround(metres)) + QStringLiteral(" м");
}

QString formatDuration(qint64 seconds)
{
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    const qint64 rest = seconds % 60;
    if (hours > 0)
        return QStringLiteral("%1ч %2м").arg(hours).arg(minutes);
    if (minutes < 1)
        return QStringLiteral("%1с").arg(rest);
    return QStringLiteral("%1м %2с").arg(minutes).arg(rest);
}

QString formatOneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace personal_training
