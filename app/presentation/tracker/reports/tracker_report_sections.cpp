#include "presentation/tracker/reports/tracker_report_sections.h"

using namespace Qt::Literals::StringLiterals;

namespace tracker_report {

const QList<TrackerReportSection> &reportSections()
{
    static const QList<TrackerReportSection> sections{
        {u"summary"_s, u"Обзор"_s, u"KPI, длительность и нагрузка сессии"_s, u"view-grid"_s},
        {u"maps"_s, u"Карта"_s, u"маршрут, события и тепловая карта"_s, u"map-flat"_s},
        {u"events"_s, u"Журнал"_s, u"ключевые моменты, время и точки на поле"_s, u"view-calendar-timeline"_s},
        {u"speed"_s, u"Скорость"_s, u"график, зоны, HIR и спринты"_s, u"speedometer"_s},
        {u"internal"_s, u"Пульс"_s, u"Кардиодатчик, зоны ЧСС и нагрузка"_s, u"emblem-favorite"_s},
        {u"players"_s, u"Команда"_s, u"состав, карточки и Performance Matrix"_s, u"system-users"_s},
        {u"rating"_s, u"Рейтинг"_s, u"радар и сравнение игроков"_s, u"view-statistics"_s},
        {u"locomotor"_s, u"Локомоторика"_s, u"дистанция, V3/V4/V5 и интенсивность"_s, u"run-build"_s},
        {u"mechanics"_s, u"Механика"_s, u"ускорения, торможения и взрывные действия"_s, u"transform-move-horizontal"_s},
        {u"microcycle"_s, u"Микроцикл"_s, u"динамика нагрузки и сравнение дней"_s, u"view-calendar-week"_s},
        {u"periods"_s, u"Периоды"_s, u"таймы, упражнения и интервалы сессии"_s, u"view-split-left-right"_s},
        {u"player_pages"_s, u"Листы игроков"_s, u"карта, скорость и ЧСС по каждому игроку"_s, u"user-identity"_s},
        {u"ai"_s, u"ИИ-анализ"_s, u"выводы и акценты для тренера"_s, u"tools-wizard"_s},
    };
    return sections;
}

QStringList defaultSectionIds()
{
    QStringList ids;
    for (const TrackerReportSection &section : reportSections())
        ids.append(section.id);
    return ids;
}

QStringList normalizeSections(const QStringList &choice)
{
    QStringList ids;
    for (const QString &id : choice.isEmpty() ? defaultSectionIds() : choice) {
        if (!ids.contains(id))
            ids.append(id);
    }
    if (ids.contains(u"internal"_s) && !ids.contains(u"hr"_s))
        ids.append(u"hr"_s);
    if (ids.contains(u"maps"_s) && !ids.contains(u"heatmap"_s))
        ids.append(u"heatmap"_s);
    return ids;
}

QString sectionsLabel(const QStringList &choice)
{
    const qsizetype count = choice.isEmpty() ? reportSections().size() : choice.size();
    if (count >= reportSections().size())
        return u"Все разделы"_s;
    if (count == 1) {
        for (const TrackerReportSection &section : reportSections()) {
            if (section.id == choice.constFirst())
                return section.label;
        }
        return reportSections().constFirst().label;
    }
    return QString::number(count) + u" раздел(ов)"_s;
}

QStringList toggleSection(QStringList choice, const QString &id)
{
    if (choice.contains(id)) {
        if (choice.size() > 1)
            choice.removeAll(id);
    } else {
        choice.append(id);
    }
    return choice;
}

} // namespace tracker_report
