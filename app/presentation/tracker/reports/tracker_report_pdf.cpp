#include "presentation/tracker/reports/tracker_report_pdf.h"

#include "presentation/tracker/reports/tracker_report_pdf_document_p.h"
#include "presentation/tracker/reports/tracker_report_pdf_fonts.h"
#include "presentation/tracker/reports/tracker_report_svg_picture.h"
#include "presentation/tracker/reports/tracker_training_report_models.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace report_pdf;

namespace {

const QColor dark(0x0B0F14);
const QColor muted(0x6B7280);
const QColor brand(0x067A46);
const QColor rule(0xE9ECEA);
const QColor tileBackground(0xF4F6F4);
const QString noData = u"Нет данных"_s;

QString noDecimals(double value)
{
    return QString::number(std::floor(value + 0.5), 'f', 0);
}

QString oneDecimal(double value)
{
    const double rounded = std::floor(value * 10 + 0.5) / 10;
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 1);
}

QString whole(double value)
{
    return QString::number(qint64(std::round(value)));
}

QString distanceText(double metres)
{
    return (metres >= 100 ? noDecimals(metres) : oneDecimal(metres)) + u" м"_s;
}

// What every part of the document derives once from the report.
struct Facts
{
    QList<TrackerTrainingPlayerRow> rows;
    QString subject;
    QString sessions;
    bool gps = false;
    bool heartRate = false;

    explicit Facts(const TrackerTrainingReport &report)
        : rows(report.rows())
    {
        if (rows.size() == 1) {
            const TrackerTrainingPlayerRow &row = rows.constFirst();
            subject = row.name + (row.number.isEmpty() ? QString() : u" · №"_s + row.number);
        } else {
            subject = rows.isEmpty() ? u"Нет данных выбранного игрока"_s : QString::number(rows.size()) + u" игроков"_s;
        }
        QList<qint64> ids;
        for (qint64 id : QList<qint64>{report.sessionId} + report.sessionIds) {
            if (id > 0 && !ids.contains(id))
                ids.append(id);
        }
        QStringList texts;
        for (qint64 id : ids)
            texts.append(QString::number(id));
        sessions = texts.join(u", "_s);
        gps = !report.routePoints.isEmpty() || std::any_of(rows.cbegin(), rows.cend(), [](const auto &row) {
            return row.gpsPointsCount >= 1 || row.distanceM > 0;
        });
        heartRate = report.summary.avgBpm > 0 || !report.heartRatePoints.isEmpty();
    }
};

// The document's building blocks over one typesetter and chart set.
class Builder
{
public:
    Builder(const Typesetter &typesetter, const QHash<QString, std::optional<TrackerReportSvgPicture>> &pictures)
        : m_typesetter(typesetter)
        , m_pictures(pictures)
    {
    }

    BlockPtr text(const QString &value, double size = 10, bool strong = false, const QColor &colour = dark) const
    {
        return report_pdf::text(m_typesetter, value, {size, strong, colour});
    }

    BlockPtr note(const QString &value) const { return text(value, 10, false, muted); }

    BlockPtr tile(const QString &label, const QString &value) const
    {
        return box(column({text(label, 9, false, muted), space(5), text(value, 16, true, value == noData ? muted : dark)}),
                   {10, tileBackground, std::nullopt, 0, 9});
    }

    BlockPtr card(const QString &title, BlockPtr child) const
    {
        return column({box(column({text(title, 10, true), space(8), std::move(child)}), {10, std::nullopt, rule, 0.5, 9}),
                       space(8)});
    }

    BlockPtr figure(const QString &key, double height, const QString &noteText) const
    {
        return report_pdf::figure(m_typesetter, m_pictures.value(key), height, noteText, {10, false, muted});
    }

    BlockPtr heading(const QString &value) const { return column({space(12), text(value, 13, true), space(8)}); }

    // A table as one block per line, so that a long one runs over pages.
    QList<BlockPtr> table(const QStringList &headers, const QList<QStringList> &rows) const
    {
        if (rows.isEmpty())
            return {note(u"Нет данных выбранного игрока / сессии"_s)};
        QList<BlockPtr> lines{tableRow(m_typesetter, headers, {8, true, dark}, tileBackground, 6, rule, 0.4)};
        for (qsizetype i = 0; i < rows.size(); ++i)
            lines.append(tableRow(m_typesetter, rows.at(i), {8, false, dark}, std::nullopt, 6, rule,
                                  i + 1 < rows.size() ? 0.4 : 0));
        return lines;
    }

private:
    const Typesetter &m_typesetter;
    const QHash<QString, std::optional<TrackerReportSvgPicture>> &m_pictures;
};

class Content
{
public:
    Content(const TrackerTrainingReport &report, const Facts &facts, const Builder &build, const QStringList &sections)
        : m_report(report)
        , m_facts(facts)
        , m_build(build)
        , m_sections(sections)
    {
    }

    QList<FlowItem> items()
    {
        header();
        if (included(u"summary"_s))
            summary();
        if (included(u"maps"_s))
            add(m_build.card(u"Маршрут"_s, m_build.figure(u"route"_s, 190, u"GPS-точки в этой сессии отсутствуют"_s)));
        if (included(u"speed"_s))
            add(m_build.card(u"Скорость"_s, m_build.figure(u"speed"_s, 100, u"Нет временного ряда скорости"_s)));
        if (included(u"mechanics"_s) || included(u"hr"_s) || included(u"internal"_s))
            mechanicsAndCardio();
        if (included(u"heatmap"_s)) {
            breakIfLess(180);
            add(m_build.heading(u"Тепловая карта"_s));
            add(m_build.card(u"Перемещения выбранного игрока / игроков"_s,
                             m_build.figure(u"heatmap"_s, 210, u"Нет GPS-точек"_s)));
        }
        if (included(u"players"_s) || included(u"performance_matrix"_s))
            playersTable();
        if (included(u"locomotor"_s))
            locomotorTable();
        if (included(u"events"_s))
            eventsTable();
        if ((included(u"hr"_s) || included(u"internal"_s)) && !m_report.heartRatePoints.isEmpty()) {
            add(m_build.heading(u"Пульс по времени"_s));
            add(m_build.card(u"Измерения кардиодатчика"_s, m_build.figure(u"hr"_s, 155, u"Нет временного ряда ЧСС"_s)));
        }
        if (included(u"rating"_s)) {
            breakIfLess(180);
            add(m_build.heading(u"Профиль и сравнение"_s));
            add(m_build.card(u"Радар показателей"_s, m_build.figure(u"radar"_s, 190, u"Нет данных для сравнения"_s)));
        }
        if (included(u"periods"_s))
            periodsTable();
        if (included(u"microcycle"_s)) {
            breakIfLess(180);
            add(m_build.heading(u"Микроцикл"_s));
            add(m_build.card(u"Динамика нагрузки"_s,
                             m_build.figure(u"microcycle"_s, 155, u"Нет данных микроцикла выбранного игрока"_s)));
        }
        if (included(u"player_pages"_s)) {
            for (const TrackerTrainingPlayerRow &row : m_facts.rows)
                playerPage(row);
        }
        if (included(u"ai"_s)) {
            breakIfLess(180);
            add(m_build.heading(u"ИИ-анализ"_s));
            add(m_build.note(u"ИИ-анализ выполняется отдельно в приложении. Здесь показаны измеренные показатели "
                             "выбранной сессии."_s));
        }
        return m_items;
    }

private:
    bool included(const QString &id) const { return m_sections.isEmpty() || m_sections.contains(id); }
    void add(BlockPtr block) { m_items.append(FlowItem{FlowItem::Kind::Block, std::move(block), 0}); }
    void addAll(const QList<BlockPtr> &blocks)
    {
        for (const BlockPtr &block : blocks)
            add(block);
    }
    void breakIfLess(double minimum) { m_items.append(FlowItem{FlowItem::Kind::BreakIfLess, nullptr, minimum}); }

    void header()
    {
        QList<BlockPtr> brandRow;
        QList<std::optional<double>> widths;
        for (int i = 0; i < 4; ++i) {
            brandRow.append(dot(7, brand));
            widths.append(7.0);
        }
        brandRow.append(space(0));
        widths.append(5.0); // with the 3 pt gaps: 8 pt before the word
        brandRow.append(m_build.text(u"VELMORANDA"_s, 10, true, brand));
        widths.append(std::nullopt);
        add(rowWithWidths(brandRow, widths, 3));
        add(space(12));
        add(m_build.text(m_facts.rows.size() == 1 ? u"Отчёт игрока"_s : u"Отчёт сессии"_s, 22, true));
        add(space(5));
        add(m_build.text(m_facts.subject, 13, true));
        add(space(5));
        add(m_build.text(m_report.teamName + u" · "_s + m_report.dateLabel + u" · сессия #"_s + m_facts.sessions, 9,
                         false, muted));
        add(space(12));
    }

    void summary()
    {
        const TrackerReportSummary &summary = m_report.summary;
        const QString distance = m_facts.gps ? distanceText(summary.totalDistanceM) : noData;
        const QString speed = m_facts.gps ? oneDecimal(summary.maxSpeedKmh) + u" км/ч"_s : noData;
        const QString pulse = m_facts.heartRate && summary.avgBpm > 0 ? whole(summary.avgBpm) + u" уд/мин"_s : noData;
        add(row({m_build.tile(u"Дистанция"_s, distance), m_build.tile(u"Длительность"_s, m_report.durationLabel)}, 8));
        add(space(8));
        add(row({m_build.tile(u"Макс. скорость"_s, speed), m_build.tile(u"Средний пульс"_s, pulse)}, 8));
        add(space(10));
    }

    void mechanicsAndCardio()
    {
        QList<BlockPtr> cards;
        if (included(u"mechanics"_s)) {
            QList<QStringList> rows;
            if (m_facts.gps) {
                const TrackerReportSummary &s = m_report.summary;
                rows = {{u"Ускорения"_s, QString::number(s.accelerationCount)},
                        {u"Торможения"_s, QString::number(s.decelerationCount)},
                        {u"Спринты"_s, QString::number(s.sprintCount)},
                        {u"Нагрузка"_s, noDecimals(s.playerLoad)}};
            }
            cards.append(m_build.card(u"Механика"_s, column(m_build.table({u"Показатель"_s, u"Значение"_s}, rows))));
        }
        if (included(u"hr"_s) || included(u"internal"_s)) {
            const TrackerReportSummary &s = m_report.summary;
            const QString cardio = m_facts.heartRate
                                       ? u"Средний: "_s + whole(s.avgBpm) + u" уд/мин\nМаксимум: "_s + whole(s.maxBpm)
                                             + u" уд/мин\nИзмерений: "_s + QString::number(s.heartRateSamplesCount)
                                       : u"Пульсовые данные в этой сессии отсутствуют"_s;
            cards.append(m_build.card(u"Кардио"_s, m_build.note(cardio)));
        }
        add(row(cards, 8));
    }

    void playersTable()
    {
        breakIfLess(110);
        add(m_build.heading(u"Игроки и показатели"_s));
        QList<QStringList> rows;
        for (const TrackerTrainingPlayerRow &row : m_facts.rows)
            rows.append({row.name, row.duration, noDecimals(row.distanceM), oneDecimal(row.maxSpeedKmh),
                         row.avgBpm > 0 ? whole(row.avgBpm) : noData});
        addAll(m_build.table({u"Игрок"_s, u"Время"_s, u"Дист., м"_s, u"Макс., км/ч"_s, u"ЧСС ср."_s}, rows));
    }

    void locomotorTable()
    {
        breakIfLess(110);
        add(m_build.heading(u"Локомоторика"_s));
        QList<QStringList> rows;
        for (const TrackerTrainingPlayerRow &row : m_facts.rows)
            rows.append({row.name, noDecimals(row.v3RunM), noDecimals(row.v4HsrM), noDecimals(row.v5SprintM),
                         oneDecimal(row.metersPerMin)});
        addAll(m_build.table({u"Игрок"_s, u"Бег, м"_s, u"ВСБ, м"_s, u"Спринт, м"_s, u"м/мин"_s}, rows));
    }

    void eventsTable()
    {
        breakIfLess(110);
        add(m_build.heading(u"Журнал событий"_s));
        QList<QStringList> rows;
        for (const TrackerReportEvent &event : m_report.events)
            rows.append({event.playerName, event.title.isEmpty() ? event.kind : event.title, event.detail});
        addAll(m_build.table({u"Игрок"_s, u"Событие"_s, u"Описание"_s}, rows));
    }

    void periodsTable()
    {
        breakIfLess(110);
        add(m_build.heading(u"Периоды / упражнения"_s));
        QList<QStringList> rows;
        for (const TrackerExercisePeriod &period : m_report.periods)
            rows.append({period.title, period.startLabel, period.endLabel, noDecimals(period.distanceM)});
        addAll(m_build.table({u"Период"_s, u"Начало"_s, u"Конец"_s, u"Дист., м"_s}, rows));
    }

    void playerPage(const TrackerTrainingPlayerRow &row)
    {
        m_items.append(FlowItem{FlowItem::Kind::PageBreak, nullptr, 0});
        breakIfLess(110);
        add(m_build.heading(row.name + (row.number.isEmpty() ? QString() : u" · №"_s + row.number)));
        addAll(m_build.table({u"Показатель"_s, u"Значение"_s},
                             {{u"Время"_s, row.duration},
                              {u"Дистанция"_s, distanceText(row.distanceM)},
                              {u"Максимальная скорость"_s, oneDecimal(row.maxSpeedKmh) + u" км/ч"_s},
                              {u"Ускорения / торможения"_s,
                               QString::number(row.accelerations) + u" / "_s + QString::number(row.decelerations)},
                              {u"Спринты"_s, QString::number(row.sprintCount)},
                              {u"Средний пульс"_s, row.avgBpm > 0 ? whole(row.avgBpm) + u" уд/мин"_s : noData}}));
        add(space(8));
        const QString player = row.playerId ? QString::number(*row.playerId) : row.name;
        add(m_build.card(u"Маршрут"_s, m_build.figure(u"route:"_s + player, 200, u"Нет GPS-точек игрока"_s)));
        add(m_build.card(u"Скорость"_s,
                         m_build.figure(u"speed:"_s + player, 130, u"Нет временного ряда скорости игрока"_s)));
    }

    const TrackerTrainingReport &m_report;
    const Facts &m_facts;
    const Builder &m_build;
    const QStringList &m_sections;
    QList<FlowItem> m_items;
};

} // namespace

using Pictures = QHash<QString, std::optional<TrackerReportSvgPicture>>;

// Every chart is read before anything is laid out: one the reader cannot take fails the
// whole export rather than leaving a hole in the document.
static Result<Pictures> readCharts(const QHash<QString, QString> &charts)
{
    Pictures pictures;
    for (auto it = charts.cbegin(); it != charts.cend(); ++it) {
        if (it.value().trimmed().isEmpty())
            continue;
        Result<TrackerReportSvgPicture> picture = TrackerReportSvgPicture::parse(it.value());
        if (!picture)
            return Result<Pictures>::failure(picture.error());
        pictures.insert(it.key(), std::move(picture).value());
    }
    return pictures;
}

static Result<QByteArray> renderPictures(const TrackerTrainingReport &report, const Pictures &pictures,
                                  const QStringList &sections)
{
    const Facts facts(report);
    DocumentText text;
    text.title = u"Rovazedodo · "_s + facts.subject + u" · сессия "_s + facts.sessions;
    text.author = u"Rovazedodo"_s;
    text.creator = u"Rovazedodo"_s;
    text.laterPageHeader = facts.subject + u" · сессия #"_s + facts.sessions;
    text.footer = u"Rovazedodo · "_s + facts.subject + u" · #"_s + facts.sessions;
    text.headerColour = muted;
    text.footerColour = muted;

    return writeDocument(text, TrackerReportPdfFonts::regular(), TrackerReportPdfFonts::bold(),
                         [&](const Typesetter &typesetter) {
                             const Builder builder(typesetter, pictures);
                             return Content(report, facts, builder, sections).items();
                         });
}

Result<QByteArray> TrackerReportPdf::render(const TrackerTrainingReport &report, const QHash<QString, QString> &charts,
                                            const QStringList &sections)
{
    const Result<Pictures> pictures = readCharts(charts);
    if (!pictures)
        return Result<QByteArray>::failure(pictures.error());
    return renderPictures(report, *pictures, sections);
}

QCoro::Task<Result<QByteArray>> TrackerReportPdf::build(TrackerTrainingReport report, QHash<QString, QString> charts,
                                                        QStringList sections)
{
    // Registers the fonts here, on the interface thread, before the worker sets any text.
    TrackerReportPdfFonts::regular();
    TrackerReportPdfFonts::bold();
    // The job and its future are named locals, not temporaries inside the co_await: GCC 12
    // mishandles the lifetime of temporaries built within a co_await expression.
    auto job = [report = std::move(report), charts = std::move(charts), sections = std::move(sections)] {
        return render(report, charts, sections);
    };
    QFuture<Result<QByteArray>> rendered = QtConcurrent::run(std::move(job));
    Result<QByteArray> document = co_await rendered;
    co_return document;
}
