#include "presentation/innovation/innovation_entry_texts.h"

#include "core/json/json_value.h"

#include <QCborArray>

using namespace Qt::StringLiterals;

namespace innovation_texts {

namespace {

// The value as sent, or `fallback` when it is missing or null.
QString valueOr(const QCborMap &record, QStringView key, const QString &fallback)
{
    return json::textOf(record.value(key)).value_or(fallback);
}

QString zonesLine(const QCborMap &item)
{
    const QCborValue zones = item.value(u"zones"_s);
    if (!zones.isMap() || zones.toMap().isEmpty())
        return {};
    QStringList parts;
    const QCborMap map = zones.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        parts << json::textForm(it.key()) + u':' + json::textForm(it.value()) + u's';
    return u"Зоны: "_s + parts.join(u", "_s);
}

} // namespace

QString tabTitle(InnovationKind kind)
{
    switch (kind) {
    case InnovationKind::Ai:
        return u"AI"_s;
    case InnovationKind::Ar:
        return u"AR"_s;
    case InnovationKind::Plan:
        return u"Планы"_s;
    case InnovationKind::Heatmap:
        return u"Heatmap"_s;
    }
    return {};
}

QString rowTitle(InnovationKind kind, const QCborMap &record)
{
    switch (kind) {
    case InnovationKind::Ai:
    case InnovationKind::Heatmap:
        return u"Старт: "_s + valueOr(record, u"started_at", u"-"_s);
    case InnovationKind::Ar:
        return u"Overlay: "_s + valueOr(record, u"overlay_path", {});
    case InnovationKind::Plan:
        return valueOr(record, u"goal", u"План"_s);
    }
    return {};
}

QString rowSubtitle(InnovationKind kind, const QCborMap &record)
{
    switch (kind) {
    case InnovationKind::Ai:
        return u"Повторы: "_s + valueOr(record, u"reps", u"0"_s) + u" • Длительность: "_s
            + valueOr(record, u"duration_sec", u"0"_s) + u's';
    case InnovationKind::Ar:
        return u"Создано: "_s + valueOr(record, u"created_at", {});
    case InnovationKind::Plan:
        return u"Сессий/нед: "_s + valueOr(record, u"sessions_per_week", u"-"_s) + u" • Недель: "_s
            + valueOr(record, u"weeks", u"-"_s);
    case InnovationKind::Heatmap:
        return u"Дист: "_s + valueOr(record, u"distance_km", u"0"_s) + u" км • Темп: "_s
            + valueOr(record, u"pace", u"--"_s);
    }
    return {};
}

qint64 entryId(const QCborMap &record)
{
    return json::wholeByText(record.value(u"id"_s)).value_or(0);
}

Detail detail(InnovationKind kind, qint64 id, const QCborMap &item)
{
    const QString number = QString::number(id);
    switch (kind) {
    case InnovationKind::Ai: {
        const QCborValue samples = item.value(u"samples"_s);
        return {u"AI сессия #"_s + number,
                {u"Старт: "_s + valueOr(item, u"started_at", u"-"_s),
                 u"Длительность: "_s + valueOr(item, u"duration_sec", u"0"_s) + u's',
                 u"Повторы: "_s + valueOr(item, u"reps", u"0"_s),
                 u"Замеров: "_s + QString::number(samples.isArray() ? samples.toArray().size() : 0)},
                {}};
    }
    case InnovationKind::Ar:
        return {u"AR Overlay #"_s + number,
                {u"Overlay: "_s + valueOr(item, u"overlay_path", {}),
                 u"Composite: "_s + valueOr(item, u"composite_path", u"-"_s),
                 u"Заметки: "_s + valueOr(item, u"notes", {}),
                 u"Создано: "_s + valueOr(item, u"created_at", {})},
                {}};
    case InnovationKind::Heatmap: {
        Detail result{u"Heatmap #"_s + number,
                      {u"Старт: "_s + valueOr(item, u"started_at", u"-"_s),
                       u"Время: "_s + valueOr(item, u"duration_sec", u"0"_s) + u's',
                       u"Дистанция: "_s + valueOr(item, u"distance_km", u"0"_s) + u" км"_s,
                       u"Темп: "_s + valueOr(item, u"pace", u"--"_s)},
                      {}};
        const QString zones = zonesLine(item);
        if (!zones.isEmpty())
            result.lines << zones;
        return result;
    }
    case InnovationKind::Plan:
        // A missing count shows as "-", as in the plan's row.
        return {u"План #"_s + number,
                {u"Цель: "_s + valueOr(item, u"goal", u"-"_s),
                 u"Сессий/нед: "_s + valueOr(item, u"sessions_per_week", u"-"_s) + u" • Недель: "_s
                     + valueOr(item, u"weeks", u"-"_s)},
                valueOr(item, u"plan_text", {})};
    }
    return {};
}

} // namespace innovation_texts
